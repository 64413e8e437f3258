#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_PerfectRaceInterface;

// The perfect race's sign-up window ("ccbfiles/gui_kingrace_apply.ccbi"),
// shown instead of the main window while sign-up is open (step 1): the time
// left to sign up (every second from the server clock), the sign-up button
// or the signed-up mark, the automatic sign-up toggle and the last champion.
// It reads the sign-up result (13411), the toggle's answers (13424, 13426)
// and the info (13413), whose step 2 hands over to the main window.
class JN_LayerPerfectRaceApply : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_apply.ccbi";
    static constexpr float kTimeStep = 1.0f;

    JN_LayerPerfectRaceApply();
    ~JN_LayerPerfectRaceApply() override;

    /// The toast of a sign-up result 1-6; null for any other.
    static const char* errorText(int code);

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    /// Last champion, sign-up state, toggle look, countdown.
    void onResetWnd() override;
    void updateTime(float dt = 0);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    void onCloseClick(engine::CCObject* sender);
    /// The waiting indicator and the toggle's request (13425 when on, else 13423).
    void onAutoSignClicked(engine::CCObject* sender);
    void onPreRaceRecordClicked(engine::CCObject* sender, unsigned int event);
    void onRaceRuleClicked(engine::CCObject* sender, unsigned int event);
    /// The history of group 1, as the race's main window opens it.
    void onGroupRecordClicked(engine::CCObject* sender, unsigned int event);
    void onSignClicked(engine::CCObject* sender, unsigned int event);

    engine::CCMenuItemImage* getAutoToggle() const { return m_pMenuAuto; }
    engine::CCLabelTTF* getTimeTitle() const { return m_pTimeTitle; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }
    engine::CCLabelTTF* getSignedLabel() const { return m_pSigned; }
    engine::extension::CCControlButton* getSignButton() const { return m_pBtnSign; }
    engine::CCNode* getLastKing() const { return m_pLastKing; }
    engine::CCLabelTTF* getLastKingName() const { return m_pLastKingName; }

private:
    void showToggle();

    /// Init marked the interface's race window open.
    bool m_bMarkedOpen = false;
    JN_PerfectRaceInterface* m_pInterface = nullptr;             // held by the window base
    engine::CCMenuItemImage* m_pMenuAuto = nullptr;               // retained
    engine::CCLabelTTF* m_pTimeTitle = nullptr;                   // retained
    engine::CCLabelTTF* m_pTime = nullptr;                        // retained
    engine::CCLabelTTF* m_pSigned = nullptr;                      // retained
    engine::extension::CCControlButton* m_pBtnSign = nullptr;     // retained
    engine::CCNode* m_pLastKing = nullptr;                        // retained
    engine::CCLabelTTF* m_pLastKingName = nullptr;                // retained
};
