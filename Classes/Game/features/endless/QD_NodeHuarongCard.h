#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// One of the three cards of the endless dungeon's pass reward
// ("ccbfiles/obj_general_card2.ccbi"). It lies face down until tapped; the
// tap asks the server for the draw (once); the draw lays a reward on each
// card, the tapped one turns first ("showcard") and, once it has, the layer
// turns the others. A turned card opens the detail of its general or item.
// Main thread only.
class QD_NodeHuarongCard : public engine::CCNode,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_card2.ccbi";
    /// Z-order of the detail windows a turned card opens on the running scene.
    static constexpr int kDetailZOrder = 4;

    /// An autoreleased card, or null when its layout cannot be read.
    static QD_NodeHuarongCard* create();
    ~QD_NodeHuarongCard() override;

    bool init() override;
    /// Face down, "点击翻开".
    void resetBack();
    /// The front of the reward laid on the card.
    void resetToReward();
    void onResetGeneralFront();
    void onResetItemFront();
    /// Shows the front and plays "showcard".
    void onTurnFronAmination();
    /// The turn ended: the tapped card has the layer turn the others.
    void onAnimationOver();
    void onClickCard(engine::CCObject* sender);
    void onExit() override;
    void cleanup() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    bool isReady() const { return m_bReady; }
    engine::CCLabelTTF* rewardLabel() const { return m_pReward; }
    engine::CCLabelTTF* consumeLabel() const { return m_pConsume; }
    engine::CCSprite* takedMark() const { return m_pTaked; }
    engine::CCNode* front() const { return m_pFront; }
    engine::CCNode* back() const { return m_pBack; }

    QD_RECORD_PROPERTY(int, m_nIndex, Index)
    QD_RECORD_PROPERTY(bool, m_bIsFront, IsFront)
    QD_RECORD_PROPERTY(uint16_t, m_nType, type)
    QD_RECORD_PROPERTY(uint16_t, m_nTypeID, TypeID)
    QD_RECORD_PROPERTY(uint16_t, m_nNum, Num)
    QD_RECORD_PROPERTY(bool, m_bIsGet, IsGet)

private:
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    bool m_bReady = false;
    engine::CCSprite* m_pCardIcon = nullptr;
    engine::CCLabelTTF* m_pConsume = nullptr;
    engine::CCSprite* m_pQualityFrame = nullptr;
    engine::CCLabelTTF* m_pReward = nullptr;
    engine::CCSprite* m_pTaked = nullptr;
    engine::CCSprite* m_pTypeOrCountry = nullptr;
    engine::CCNode* m_pFront = nullptr;
    engine::CCNode* m_pBack = nullptr;
};
