#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The special rank-up screen: the step of a general from rank 9 into its
// second form (the god step) or from rank 19 into its third (the saint
// step), paid with the items, coin, reputation or diamonds of its kind's cost
// row rather than with another general. It takes the rank-up window's place
// in the window stack and can give it back. Sends the general store's 10424
// with food uid 0 and animates on 10425.
class QD_LayerGerEnhanceSpecial : public QD_LayerWindow,
                                  public engine::extension::CCBMemberVariableAssigner,
                                  public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_gerrank2.ccbi";
    static constexpr const char* kTimeline = "rankup";
    static constexpr float kWaitSeconds = 15.0f;
    static constexpr int kStars = 7;
    static constexpr int kSlots = 4;
    static constexpr int kIconTag = 1;

    /// Autoreleased screen for an owned general; null otherwise or when its
    /// layout cannot be read.
    static QD_LayerGerEnhanceSpecial* create(unsigned long long uid);
    QD_LayerGerEnhanceSpecial();
    ~QD_LayerGerEnhanceSpecial() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long uid);
    void onEnter() override;
    void onExit() override;
    void onResetWnd() override;
    /// Reply 10425.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onCloseClicked(engine::CCObject* sender);
    void on0DetailClick(engine::CCObject* sender);
    void on1DetailClick(engine::CCObject* sender);
    void on2DetailClick(engine::CCObject* sender);
    void on3DetailClick(engine::CCObject* sender);
    void onRankClicked(engine::CCObject* sender, unsigned int event);
    void onGodClicked(engine::CCObject* sender, unsigned int event);
    void onSaintClicked(engine::CCObject* sender, unsigned int event);
    void onGerRestoreClicked(engine::CCObject* sender, unsigned int event);

    unsigned long long getGerUID() const { return m_nUID; }
    int getCurrentBand() const { return m_nBand; }
    int getTargetBand() const { return m_nTargetBand; }
    int getBarStep() const { return m_nBarStep; }
    engine::CCSprite* getExpBar() const { return m_pExpBar; }
    engine::CCLabelTTF* getCostName(int k) const { return k >= 0 && k < kSlots ? m_pTextCostName[k] : nullptr; }
    engine::CCNode* getCover(int k) const { return k >= 0 && k < kSlots ? nodeCover[k] : nullptr; }
    engine::CCNode* getCostIcon(int k) const { return k >= 0 && k < kSlots ? m_pCostIcon[k] : nullptr; }
    engine::CCNode* getCostSlot(int k) const { return k >= 0 && k < kSlots ? NodeCost[k] : nullptr; }
    engine::CCLabelTTF* getGerName() const { return m_pGerName; }
    engine::CCLabelTTF* getGerNextName() const { return m_pGerNextName; }
    engine::CCLabelTTF* getTextLevel() const { return m_pTextLevel; }
    engine::CCLabelTTF* getTextAttack() const { return m_pTextAttack; }
    engine::CCLabelTTF* getTextLife() const { return m_pTextLife; }
    engine::CCNode* getCard() const { return m_pCard; }
    engine::CCNode* getNewCard() const { return m_pNewCard; }
    engine::CCNode* getNodeRank() const { return m_pNodeRank; }
    engine::CCNode* getNodeGod() const { return m_pNodeGod; }
    engine::CCNode* getNodeSaint() const { return m_pNodeSaint; }
    engine::CCNode* getNodeRankMaxTip() const { return m_pNodeRankMaxTip; }
    engine::CCNode* getNodeEff() const { return m_pNodeEff; }
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }

private:
    void showDetail(int slot);
    void performStep();
    /// Empties the four cost slots: no icon, no caption, no cover.
    void clearCostSlots();
    /// End of the success timeline.
    void OnAnimationOver();

    unsigned long long m_nUID = 0;
    int m_nBand = 1;
    int m_nTargetBand = 1;
    int m_nBarStep = 0;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCNode* m_pCard = nullptr;                                // retained
    engine::CCNode* m_pNewCard = nullptr;                             // retained
    engine::CCLabelTTF* m_pGerName = nullptr;                         // retained
    engine::CCLabelTTF* m_pGerNextName = nullptr;                     // retained
    engine::CCSprite* m_pStars[kStars] = {};                          // retained
    engine::CCSprite* m_pExpBar = nullptr;                            // retained
    engine::CCLabelTTF* m_pTextLevel = nullptr;                       // retained
    engine::CCLabelTTF* m_pTextAttack = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextLife = nullptr;                        // retained
    engine::CCNode* m_pCostIcon[kSlots] = {};                         // retained
    engine::CCLabelTTF* m_pTextCostName[kSlots] = {};                 // retained
    engine::CCNode* nodeCover[kSlots] = {};                           // retained
    engine::CCNode* NodeCost[kSlots] = {};                            // retained
    engine::CCNode* m_pNodeRank = nullptr;                            // retained
    engine::CCNode* m_pNodeRankMaxTip = nullptr;                      // retained
    engine::CCNode* m_pNodeGod = nullptr;                             // retained
    engine::CCNode* m_pNodeSaint = nullptr;                           // retained
    engine::CCNode* m_pNodeEff = nullptr;                             // retained
    /// The layout's root (a child; not owned): hidden while the restore window covers it.
    engine::CCNode* m_pLayoutRoot = nullptr;
};
