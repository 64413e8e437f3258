#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/battle/FightRecords.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/widgets/detail/RoleLevelPanel.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

class QD_SceneGame;

// The result window of a kind-1 fight (campaign stage, exploration encounter,
// demo fight), "ccbfiles/gui_result_pve.ccbi". A win shows the stars, the
// amounts and up to five drops and first announces role and general
// level-ups in their panels (role, then general, then the body); a loss shows
// the amounts with coins 0 and shortcuts to the features that strengthen the
// line-up. Every way out pops the battle scene; only the first press acts.
// The fight and reward records stay owned by the battle scene. Main thread only.
class QD_LayerResultPve : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kDrops = 5;
    static constexpr int kGerRows = 6;

    /// Autoreleased window; null when a record is missing or the layout cannot be read.
    static QD_LayerResultPve* create(sc_fight* fight, p_reward* reward, bool firstFailed);
    /// Registers this window as the result layer of kind 1.
    static void registerKind();
    /// What makes the registration window the guest's register button opens
    /// (the login feature's, installed by the shell); unset, it opens nothing.
    static void setRegistrationMaker(QD_LayerWindow* (*make)());
    /// Whether a registration maker is set.
    static bool hasRegistrationMaker();
    ~QD_LayerResultPve() override;

    using QD_LayerWindow::init;
    bool init(sc_fight* fight, p_reward* reward);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Shows the general level-up panel when present, else the result body.
    void onResetWnd() override;
    void onExit() override;

    void onCallGerClick(engine::CCObject* sender);
    void onCallItemClick(engine::CCObject* sender);
    void onGerEntranceClick(engine::CCObject* sender);
    void onGerLevelUpClick(engine::CCObject* sender);
    void onAdventureClick(engine::CCObject* sender);
    void onEquiEntranceClick(engine::CCObject* sender);
    void onBackClick(engine::CCObject* sender);
    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onShareClick(engine::CCObject* sender, unsigned int event);
    void onConfirmClicked2(engine::CCObject* sender, unsigned int event);
    void onShopClick(engine::CCObject* sender, unsigned int event);
    void onPowerUpClicked(engine::CCObject* sender, unsigned int event);
    /// Registration box answers.
    void goReguest(engine::CCObject* sender);
    void goCancel(engine::CCObject* sender);
    /// The stars' timeline ended.
    void starOver();

    engine::CCNode* getRolePanel() const { return m_pRolePanel; }
    engine::CCNode* getGerPanel() const { return m_pGerPanel; }
    engine::CCNode* getFinalResult() const { return m_pNodeFinalResult; }
    engine::CCNode* getStarHolder() const { return m_pStar; }
    engine::CCNode* getDropHolder(int i) const { return i >= 0 && i < kDrops ? m_pItem[i] : nullptr; }
    engine::CCLabelTTF* getDropName(int i) const { return i >= 0 && i < kDrops ? m_pItemName[i] : nullptr; }
    engine::CCNode* getGerRow(int k) const { return k >= 0 && k < kGerRows ? m_pNode[k] : nullptr; }
    engine::CCLabelTTF* getGerName(int k) const { return k >= 0 && k < kGerRows ? m_pGerName[k] : nullptr; }
    engine::CCLabelTTF* getExpPre(int k) const { return k >= 0 && k < kGerRows ? m_pExpPre[k] : nullptr; }
    engine::CCLabelTTF* getExpNow(int k) const { return k >= 0 && k < kGerRows ? m_pExpNow[k] : nullptr; }
    engine::CCLabelTTF* getExpLabel() const { return m_pTextExp; }
    engine::CCLabelTTF* getGerExpLabel() const { return m_pTextGerExp; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pTextCoin; }
    engine::CCLabelTTF* getPreLevel() const { return m_rolePanel.preLevel; }
    engine::CCLabelTTF* getNowLevel() const { return m_rolePanel.nowLevel; }
    engine::CCLabelTTF* getPreEnergy() const { return m_rolePanel.preEnergy; }
    engine::CCLabelTTF* getNextEnergy() const { return m_rolePanel.nextEnergy; }
    engine::CCLabelTTF* getPreDistime() const { return m_rolePanel.preDiscovery; }
    engine::CCLabelTTF* getNowDistime() const { return m_rolePanel.nowDiscovery; }
    engine::CCNode* getNodeDisTime() const { return m_rolePanel.nodeDiscovery; }
    engine::CCNode* getNodeLimit() const { return m_rolePanel.nodeLimit; }
    engine::CCLabelTTF* getPreLimitGer() const { return m_rolePanel.preLimit; }
    engine::CCLabelTTF* getLimitGer() const { return m_rolePanel.limit; }
    engine::CCNode* getNodeTitle() const { return m_rolePanel.nodeTitle; }
    engine::CCLabelTTF* getTitleDetail() const { return m_rolePanel.titleDetail; }
    engine::CCLabelTTF* getTitleNeed() const { return m_rolePanel.titleNeed; }
    engine::CCNode* getNodeTip() const { return m_pNodeTip; }
    engine::CCNode* getShopToy() const { return m_pShopToy; }
    engine::CCNode* getLabelAdventure() const { return m_pLabelAdventure; }
    engine::CCNode* getAdventureTip() const { return m_pAdvenTureTip; }
    engine::CCNode* getPowerUpButton() const { return m_pBtnPowerUp; }
    engine::extension::CCBAnimationManager* getTimelines() const { return m_pTimelines; }
    engine::extension::CCBAnimationManager* getStarTimelines() const { return m_pStarTimelines; }
    bool hasLeft() const { return m_bLeft; }

private:
    void fillGerPanel(const p_reward* reward);
    void fillRolePanel(const p_reward* reward);
    void fillDrops(const p_reward* reward);
    /// The general panel when there is one, else the result body.
    void showNext();
    /// True when the guest-registration box was shown instead of going on.
    bool askGuestRegistration();
    /// Leaves once: music, pop the battle scene, purge; false when already left.
    bool leave();
    void leaveWithCode(int code);
    static void writeCode(int code);

    engine::CCNode* m_pItem[kDrops] = {};              // retained
    engine::CCLabelTTF* m_pItemName[kDrops] = {};      // retained
    engine::CCLabelTTF* m_pTextExp = nullptr;          // retained
    engine::CCLabelTTF* m_pTextGerExp = nullptr;       // retained
    engine::CCLabelTTF* m_pTextCoin = nullptr;         // retained
    engine::CCNode* m_pStar = nullptr;                 // retained
    engine::CCNode* m_pNodeFinalResult = nullptr;      // retained
    engine::CCNode* m_pNode[kGerRows] = {};            // retained
    engine::CCLabelTTF* m_pGerName[kGerRows] = {};     // retained
    engine::CCLabelTTF* m_pExpPre[kGerRows] = {};      // retained
    engine::CCLabelTTF* m_pExpNow[kGerRows] = {};      // retained
    playerpanel::RoleLevelPanel m_rolePanel;  // its members retained
    engine::CCNode* m_pNodeTip = nullptr;              // retained
    engine::CCNode* m_pLabelAdventure = nullptr;       // retained
    engine::CCNode* m_pAdvenTureTip = nullptr;         // retained
    engine::CCNode* m_pShopToy = nullptr;              // retained
    engine::CCNode* m_pBtnPowerUp = nullptr;           // retained
    engine::CCNode* m_pMenuUpger = nullptr;            // retained, unused
    engine::CCLabelTTF* m_pTtfUpger = nullptr;         // retained, unused
    engine::CCNode* m_pGerPanel = nullptr;             // child while shown
    engine::CCNode* m_pRolePanel = nullptr;            // child while shown
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;      // retained
    engine::extension::CCBAnimationManager* m_pStarTimelines = nullptr;  // retained
    bool m_bLeft = false;
};
