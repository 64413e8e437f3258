#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCParticleSystemQuad;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// The noon and evening energy claims ("ccbfiles/obj_event_en1.ccbi"): the
// energy of a claim, the local hours of both windows and a claim button per
// window whose state follows the server clock every 10 s. Windows of
// another local date are refetched first. Its tick also keeps the four
// "isClickEnergy" user defaults in step with the window that is open.
// Registered for 11944 and 10127, after the activities manager.
class QD_LayerEventRecoveryEnergy : public QD_LayerWindow,
                                    public engine::extension::CCBMemberVariableAssigner,
                                    public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_en1.ccbi";
    static constexpr float kTickSeconds = 10.0f;
    static constexpr float kClaimWaitSeconds = 20.0f;

    static QD_LayerEventRecoveryEnergy* create();
    QD_LayerEventRecoveryEnergy();
    ~QD_LayerEventRecoveryEnergy() override;
    bool init() override;
    void onResetWnd() override;
    /// The buttons and the keys from the windows and the server clock.
    void timeTick(float dt);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Claims whichever window is open (10126 under a 20 s indicator).
    void onNoonClick(engine::CCObject* sender, unsigned int event);
    void onEveningClick(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getRecoveryEnerger() const { return m_pRecoveryEnerger; }
    engine::extension::CCControlButton* getNoonButton() const { return m_pBtNoon; }
    engine::extension::CCControlButton* getEveningButton() const { return m_pBtEvening; }
    engine::CCLabelTTF* getTime1() const { return m_pTime1; }
    engine::CCLabelTTF* getTime2() const { return m_pTime2; }
    engine::CCParticleSystemQuad* getParticle() const { return m_pParticle; }

private:
    engine::CCLabelTTF* m_pRecoveryEnerger = nullptr;
    engine::extension::CCControlButton* m_pBtNoon = nullptr;
    engine::extension::CCControlButton* m_pBtEvening = nullptr;
    engine::CCLabelTTF* m_pTime1 = nullptr;
    engine::CCLabelTTF* m_pTime2 = nullptr;
    engine::CCParticleSystemQuad* m_pParticle = nullptr;
};
