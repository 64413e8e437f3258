#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
namespace extension {
class CCScrollView;
}
}  // namespace engine
struct SerBuffer;

// The settings window: a scrolling list of setting rows whose kinds and
// order come with the role record (microblog, invitation, gift code, music
// and sound, screen lock and night reminders, registration for guests,
// logout). It also sends gift codes (12201) and shows what a code gave. The
// role detail window adds it as a child; the main scene shows it for layer 7.
// The music, sound and lock switches reach the device store when the window
// goes. Main thread only.
class QD_LayerSettingMain : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_setting.ccbi";
    /// The layout whose "size" gives every row's height.
    static constexpr const char* kRowLayout = "ccbfiles/obj_setting_unit01.ccbi";
    static constexpr unsigned short kGiftRequest = 12201;
    static constexpr unsigned short kGiftReply = 12202;

    /// Null when it cannot be built.
    static QD_LayerSettingMain* create();
    QD_LayerSettingMain();
    ~QD_LayerSettingMain() override;
    bool init() override;
    void onEnter() override;
    /// Rebuilds the rows from the role's setting kinds, first kind on top.
    void onResetWnd() override;

    /// Adds the row of `kind` to `layer`, tagged with the row count; kind 8
    /// only for guests; unknown kinds add nothing.
    void addNodeToLayer(engine::CCNode* layer, int kind);
    /// Sends a gift code under a 15 s indicator; an empty code toasts "输入为空" (false).
    bool cs_gift_request(const char* code);
    /// 12202.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    void onSoldClick(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    int getRowCount() const { return m_nRowCount; }
    float getRowHeight() const { return m_fRowHeight; }
    engine::CCNode* getPanel() const { return panel; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    /// The list container of the last refresh (rows tagged 0..count-1), or null.
    engine::CCNode* getRows() const;
    const std::string& getLastGiftCode() const { return m_lastGiftCode; }

private:
    void sc_gift_reply(SerBuffer* data);

    float m_fRowHeight = 0;
    int m_nRowCount = 0;
    std::string m_lastGiftCode;
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
    engine::CCNode* panel = nullptr;
    engine::CCNode* size = nullptr;
};
