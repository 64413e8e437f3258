#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_WorldKingInterface;
class JN_WorldKingSignInfo;

// The World King's sign-up window ("ccbfiles/gui_worldking_join.ccbi"),
// shown in the main scene's content slot to a player not yet on the
// battlefield: the VIP level and role level it takes, the sign-up state, the
// time left to sign up (counted down from the server clock every second) and
// the sign-up button, which asks for confirmation first. It reads the
// sign-up answer (13622) itself.
class JN_LayerWorldKingJoin : public NSGameFunction::CCFunctionWnd,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_worldking_join.ccbi";
    /// Seconds between two redraws of the countdown.
    static constexpr float kTimeStep = 1.0f;

    JN_LayerWorldKingJoin();
    ~JN_LayerWorldKingJoin() override;

    /// State, needed levels and the button from the sign-up info.
    void onResetWnd() override;
    /// Redraws the countdown once a second of frames has added up.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Keeps the source only when it is the World King interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Keeps the record (the interface's, not retained), loads the layout and
    /// redraws; false without a record or when the layout fails.
    using NSGameFunction::CCFunctionWnd::init;
    virtual bool init(JN_WorldKingSignInfo* signInfo);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// 13622: the sign-up result.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// Back to the world window (function 402).
    void onCloseClick(engine::CCObject* sender);
    /// A VIP level below the need offers the top-up; a role level below it
    /// toasts "等级不足"; otherwise asks to confirm the sign-up.
    void onSignClicked(engine::CCObject* sender, unsigned int event);
    /// The top-up feature (function 112), when there is one.
    void goCharge(engine::CCObject* sender);
    /// Sends the sign-up (13621).
    void goJoin(engine::CCObject* sender);

    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }
    engine::CCLabelTTF* getSignedLabel() const { return m_pSigned; }
    engine::CCLabelTTF* getVipLabel() const { return m_pViplimit; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevellimit; }
    engine::extension::CCControlButton* getSignButton() const { return m_pBtn_sign; }

private:
    void sc_alien_sign(SerBuffer* buf);
    /// The time left to sign up, "%02d:%02d:%02d", never below zero.
    void showTimeLeft();

    JN_WorldKingSignInfo* m_pSignInfo = nullptr;     // the interface's record
    JN_WorldKingInterface* m_pInterface = nullptr;   // held by the window base
    float m_fElapsed = 0;
    engine::CCLabelTTF* m_pTimetitle = nullptr;          // retained
    engine::CCLabelTTF* m_pTime = nullptr;               // retained
    engine::CCLabelTTF* m_pSigned = nullptr;             // retained
    engine::extension::CCControlButton* m_pBtn_sign = nullptr;  // retained
    engine::CCLabelTTF* m_pViplimit = nullptr;           // retained
    engine::CCLabelTTF* m_pLevellimit = nullptr;         // retained
};
