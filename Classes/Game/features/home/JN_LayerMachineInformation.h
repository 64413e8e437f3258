#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_HomeLandInterface;
class JN_HomeSteadData;
class JN_HomeSteadMachine;

// The information pop-up of a growing machine
// ("ccbfiles/gui_homeland_jqinformation.ccbi"): the machine itself counting
// down, its seed and what that seed yields at the owner's level, the guardian
// pet's and the charge's bonus and the total. In the own base it offers
// uprooting; in a friend's base charging, or how long the running charge
// still lasts (counted every frame).
class JN_LayerMachineInformation : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_jqinformation.ccbi";

    JN_LayerMachineInformation();
    ~JN_LayerMachineInformation() override;

    /// The touch shield, then the layout; false when the layout fails.
    bool init() override;
    /// Machine, seed, bonuses, buttons.
    void onResetWnd() override;
    /// The window's own frame work, then the charge cool-down.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Shows machine `number` of `stead`; nothing for a null stead or a number
    /// above its highest unlocked one.
    void showMachine(JN_HomeSteadData* stead, uint16_t number);
    void updateMachine();
    void updateSeed();
    void updateMonster();
    void updateButton();

    void onRootUpClicked(engine::CCObject* sender, unsigned int event);
    void onAddEngeryClicked(engine::CCObject* sender, unsigned int event);
    void onCloseClicked(engine::CCObject* sender);

    int getBaseProduct() const { return m_nBaseProduct; }
    JN_HomeSteadMachine* getMachineRecord() const { return m_pMachine; }
    /// A bound member by its layout name, or null.
    engine::CCNode* getMember(const char* name) const;

private:
    JN_HomeLandInterface* m_pInterface = nullptr;  // not retained; held by the window base
    JN_HomeSteadData* m_pStead = nullptr;          // not retained
    JN_HomeSteadMachine* m_pMachine = nullptr;     // not retained
    int m_nNumber = 0;
    int m_nBaseProduct = 0;

    engine::CCNode* m_pNodeMachine = nullptr;
    engine::CCSprite* m_pSeedIcon = nullptr;
    engine::CCSprite* m_pItemFrame = nullptr;
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCSprite* m_pProductIcon = nullptr;
    engine::CCSprite* m_pProductItemIcon = nullptr;
    engine::CCLabelTTF* m_pItemProduct = nullptr;
    engine::CCSprite* m_pNodeMonster = nullptr;
    engine::CCLabelTTF* m_pMonsterAddPersents = nullptr;
    engine::CCLabelTTF* m_pEngeryAddPersents = nullptr;
    engine::CCLabelTTF* m_pTotalProduct = nullptr;
    engine::CCLabelTTF* m_pCountDownText = nullptr;
    engine::extension::CCControlButton* m_pBtnRootUp = nullptr;
    engine::extension::CCControlButton* m_pBtnAddEngery = nullptr;
    engine::CCNode* m_pNodeUnAddEngery = nullptr;
    engine::CCLabelTTF* m_pCoolDownText = nullptr;
    engine::CCNode* m_pNodeProtected = nullptr;
};
