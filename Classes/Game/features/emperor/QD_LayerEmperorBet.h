#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSpriteFrame;
}  // namespace engine

// A guess on one match of the emperor tournament ("ccbfiles/gui_kingup.ccbi"):
// one of the match's two players and one of three stakes in gold coins. The
// page fills it from the bet offer; the guess goes out for the position whose
// offer was asked last, and its result closes the window.
//
// The checks use the stored amounts, never the label texts, and add in 64
// bits: a total near the cap plus a stake never wraps past the cap. Main
// thread only.
class QD_LayerEmperorBet : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingup.ccbi";
    /// The most a player may have staked on him, coins.
    static constexpr uint64_t kStakeCap = 2000000000ull;

    /// Null when the layout cannot be read.
    static QD_LayerEmperorBet* create();
    QD_LayerEmperorBet();
    ~QD_LayerEmperorBet() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Stake level i (0-2): its id and amount.
    void setIDAndMoney(int i, uint8_t id, uint32_t money);
    /// Candidate i (0-1): the role id and what is staked on him already.
    void setRoleID(int i, uint32_t roleId, uint32_t total);
    void onResetRole();
    void onResetMoney();

    void onCloseClick(engine::CCObject* sender);
    void oFiCoin1Click(engine::CCObject* sender);
    void oFiCoin2Click(engine::CCObject* sender);
    void oFiCoin3Click(engine::CCObject* sender);
    void onRoleOneClick(engine::CCObject* sender);
    void onRoleTwoClick(engine::CCObject* sender);
    /// The cap and coin checks, then the guess.
    void onBetClick(engine::CCObject* sender, unsigned int event);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    uint8_t getSelectedRole() const { return m_nSelectedRole; }
    uint8_t getSelectedCoin() const { return m_nSelectedCoin; }
    engine::CCLabelTTF* getRoleName(int i) const { return i == 0 ? m_pRoleOneName : m_pRoleTwoName; }
    engine::CCLabelTTF* getRoleCoin(int i) const { return i == 0 ? m_pCoinOne : m_pCoinTwo; }
    engine::CCLabelTTF* getStakeLabel(int i) const { return m_pFiCoin[i]; }
    engine::CCMenuItemImage* getRoleButton(int i) const { return m_pRoleBt[i]; }
    engine::CCMenuItemImage* getStakeButton(int i) const { return m_pFiCoinBt[i]; }

private:
    void selectRole(uint8_t role);
    void selectCoin(uint8_t coin);
    static void showSelected(engine::CCMenuItemImage* button, engine::CCSpriteFrame* normal,
                             engine::CCSpriteFrame* selected, bool on);

    engine::CCMenuItemImage* m_pRoleBt[2] = {};  // retained: m_pRoleOne, m_pRoleTwo
    engine::CCLabelTTF* m_pRoleOneName = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleTwoName = nullptr;  // retained
    engine::CCLabelTTF* m_pCoinOne = nullptr;      // retained
    engine::CCLabelTTF* m_pCoinTwo = nullptr;      // retained
    engine::CCLabelTTF* m_pFiCoin[3] = {};         // retained
    engine::CCMenuItemImage* m_pFiCoinBt[3] = {};  // retained
    engine::CCSpriteFrame* m_pRoleNormal[2] = {};    // retained
    engine::CCSpriteFrame* m_pRoleSelected[2] = {};  // retained
    engine::CCSpriteFrame* m_pCoinNormal[3] = {};    // retained
    engine::CCSpriteFrame* m_pCoinSelected[3] = {};  // retained
    uint8_t m_coinIds[3] = {};
    uint32_t m_coinMoney[3] = {};
    uint32_t m_roleIds[2] = {};
    uint32_t m_roleValues[2] = {};
    bool m_roleListed[2] = {};
    uint8_t m_nSelectedRole = 0;
    uint8_t m_nSelectedCoin = 0;
};
