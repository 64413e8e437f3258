#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The suit block's name row ("ccbfiles/obj_item_suit.ccbi"): the suit's name
// coloured by its star.
class JN_NodeSuitName : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_suit.ccbi";

    /// Null when it cannot be built.
    static JN_NodeSuitName* create();
    ~JN_NodeSuitName() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Keeps the name and colours it by `star`; a null name changes nothing.
    void setName(const char* name, uint8_t star);
    /// The row's size (its "m_pNodeSize").
    engine::CCSize getNodeSize() const;
    engine::CCLabelTTF* getNameLabel() const { return m_pSuitName; }

private:
    std::string m_name;
    engine::CCNode* m_pNodeSize = nullptr;       // retained
    engine::CCLabelTTF* m_pSuitName = nullptr;   // retained
};
