#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCSprite;
}

// The small item icon of reward cards, from "ccbfiles/obj_item_icon1.ccbi":
// the picture with the rank-edge effect (ranks from 10) and the item head
// frame of the template's star. Built once.
class JN_NodeItemIcon : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_icon1.ccbi";

    /// Autoreleased; null (nothing left behind) when the layout cannot be read.
    static JN_NodeItemIcon* create(unsigned short itemId, int rank);
    ~JN_NodeItemIcon() override;

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCSprite* getIcon() const { return m_pItemIcon; }
    engine::CCSprite* getFrame() const { return m_pItemFrame; }

private:
    uint16_t m_nRank = 0;
    uint16_t m_nItemID = 0;
    engine::CCSprite* m_pItemIcon = nullptr;   // retained
    engine::CCSprite* m_pItemFrame = nullptr;  // retained
};
