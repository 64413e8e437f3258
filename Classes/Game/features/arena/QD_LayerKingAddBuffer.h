#pragma once

#include <optional>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The king tournament's encouragement ("ccbfiles/gui_king_addbuff.ccbi"),
// laid over the king page: the bonus bought this round with the level's
// description from "xml/king_buff.xml", and the two purchase buttons. Closing
// refreshes the king page. Main thread only.
class QD_LayerKingAddBuffer : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kBuffFile = "xml/king_buff.xml";

    /// Null when its layout cannot be read.
    static QD_LayerKingAddBuffer* create();
    ~QD_LayerKingAddBuffer() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Shows the bonus and the current level's description.
    virtual void onRestWnd();
    /// The description of the manager's current level: the "buffdiscrble"
    /// right after the "value" of that level in a "buff" element; none when
    /// no element has it or the file cannot be read.
    static std::optional<std::string> getDiscrible();

    void onBufferOneClick(engine::CCObject* sender, unsigned int event);
    void onBufferTowClick(engine::CCObject* sender, unsigned int event);
    void onDetailCloseClick(engine::CCObject* sender);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::CCLabelTTF* getDetail() const { return m_pDetail; }

private:
    engine::CCLabelTTF* m_pDetail = nullptr;  // retained
};
