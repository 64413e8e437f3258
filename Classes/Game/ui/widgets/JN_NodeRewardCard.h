#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class JN_RewardDataDetail;

// One card of a reward card row: an item (kind 1) or a general (kind 2) with
// its name, rank and level, from "ccbfiles/obj_general_rewardcard.ccbi". The
// layout is drawn around the card's origin; "m_pNodeSize" gives its size.
class JN_NodeRewardCard : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_rewardcard.ccbi";

    /// Null for a null detail or when the layout cannot be read.
    static JN_NodeRewardCard* create(JN_RewardDataDetail* detail);
    /// The size of the layout's "m_pNodeSize", measured once with a probe card
    /// (zero when the layout cannot be read; measured again next time then).
    static engine::CCSize getNodeSize();

    ~JN_NodeRewardCard() override;

    /// Stores the four values and refreshes.
    virtual void setDetail(uint16_t type, uint16_t id, uint16_t rank, uint32_t level);
    /// Kind 1: the item icon (with its rank effect) and the item's name, rank
    /// and level in its star's colour; nothing
    /// for an unknown item.
    virtual void updateItem();
    /// Kind 2: the first-form card image and the general's name, rank and
    /// level in its star's colour; nothing for an unknown general.
    virtual void updateGer();

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCLabelTTF* getTextLabel() const { return m_pText; }
    engine::CCNode* getGerNode() const { return m_pNodeGer; }
    engine::CCNode* getItemNode() const { return m_pNodeItem; }

private:
    bool initCard();
    void showText(const char* name, int star);

    uint16_t m_nTemplateID = 0;
    uint16_t m_nType = 0;
    uint16_t m_nRank = 0;
    uint32_t m_nLevel = 0;
    engine::CCNode* m_pNodeSize = nullptr;  // retained
    engine::CCNode* m_pNodeItem = nullptr;  // retained
    engine::CCNode* m_pNodeGer = nullptr;   // retained
    engine::CCLabelTTF* m_pText = nullptr;  // retained
};
