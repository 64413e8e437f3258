#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// What one explore yielded ("ccbfiles/gui_main_adventure_2.ccbi"), shown
// over the exploration window while its timeline runs; it swallows every
// touch (priority -128). When the timeline ends it opens the next step: the
// collect reward for a levy due within 15 s, the encounter detail for any
// other new encounter, the level-up pop-up after a level gain (auto explore
// off), or the next explore while auto explore is on; then it closes.
class QD_LayerAdventureReward : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_adventure_2.ccbi";
    static constexpr int kTouchPriority = -128;
    /// Z-order of the windows it opens on the running scene.
    static constexpr int kNextZOrder = 4;
    /// A levy whose collect time is further away than this goes to the detail.
    static constexpr int kCollectSoonSeconds = 15;

    /// Autoreleased window; null when the layout cannot be read.
    static QD_LayerAdventureReward* create();
    ~QD_LayerAdventureReward() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    /// Every touch is taken.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    void setRoleExp(int exp);
    void setGerExp(int exp);
    void setConin(int coins);
    /// Above 1: "%d倍暴击"; otherwise the crit line is hidden.
    void setCrit(uint8_t crit);
    /// Whether the explore opened an encounter; shows "m_pNodeFull" by the
    /// active count against the role's free encounter count.
    void setHasNext(bool hasNext);
    /// The snapshots before the explore.
    void setIsUpdate(int preLevel, int preDis, int preEnergy);
    /// End of the timeline: the next step, then the window closes.
    void onAnimationOver();

    bool getHasNext() const { return m_bHasNext; }
    engine::CCLabelTTF* getRoleExpLabel() const { return m_pRoleExp; }
    engine::CCLabelTTF* getGerExpLabel() const { return m_pGerExp; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pCoin; }
    engine::CCLabelTTF* getCritLabel() const { return m_pCrit; }
    engine::CCNode* getNodeFull() const { return m_pNodeFull; }
    engine::CCNode* getNodeCrit() const { return m_pNodeCrit; }

private:
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    bool m_bHasNext = false;
    int m_nPreLevel = 0;
    int m_nPreDis = 0;
    int m_nPreEnergy = 0;
    engine::CCLabelTTF* m_pRoleExp = nullptr;
    engine::CCLabelTTF* m_pGerExp = nullptr;
    engine::CCLabelTTF* m_pCoin = nullptr;
    engine::CCLabelTTF* m_pCrit = nullptr;
    engine::CCNode* m_pNodeFull = nullptr;
    engine::CCNode* m_pNodeCrit = nullptr;
};
