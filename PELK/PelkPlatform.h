#pragma once

// The publisher SDK's entry: the game sets the SDK's screen orientation,
// opens its login screen and recharge centre, asks for the logged-in name and
// logs out through this one object. The project identity comes from the
// bundle file "RadudirRes.bundle/projectInfo.txt" ("project:product:server")
// at the first login call. Result codes: 0 done, -2 no usable project, -4
// nobody logged in, -5 the project is not an online game. Main thread only.

#include <memory>
#include <string>

class PelkProject;
class PelkRechargeParameters;

class PelkPlatform {
public:
    static constexpr const char* kLoginSuccessNotification = "kNotificationUserLoginSuccess";

    static PelkPlatform* defaultPlatform();

    /// The orientation mask of the SDK's screens (2 portrait).
    void setViewOrientation(unsigned mask);
    unsigned viewOrientation() const;

    /// Accepts a usable project, fetches the pay-cancel messages; false and
    /// no change for an unusable one.
    bool setaProject(const PelkProject& project);
    /// Does nothing: projects come in through setaProject.
    void setProject(const PelkProject&) {}
    int enterLoginView();
    int logout();
    int enterRechargeCenterView(std::shared_ptr<PelkRechargeParameters> parameters);
    /// The account name while logged in; "" otherwise.
    std::string getUserName() const;
    /// The session token of that login, which the game's account server
    /// checks the session by; "" when logged out.
    std::string getSessionToken() const;
    int loginWithUserName(const std::string& userName, const std::string& password) const;
    int registerWithUserName(const std::string& userName, const std::string& password) const;
    int changePasswordWithUserName(const std::string& userName, const std::string& oldPassword,
                                   const std::string& newPassword) const;
    void standAloneGame();
    void standAloneGameAutoregist();
    void startMonitor() {}
    std::string getSDKVersion() const { return "V1.0.0"; }

    /// One turn of the SDK's run loop: delivers what the workers posted and
    /// moves the window's slide on. The host calls it once per frame.
    static void runFrame(float seconds);

    /// The stand-alone keeper's registration attempts so far.
    int standAloneRetries() const { return m_standAloneRetries; }
    /// Forgets the project and the retries (tests).
    void resetForTests() { m_standAloneRetries = 0; }

    /// Registered names of the SDK's first screens.
    static constexpr const char* kLoginScreen = "PelkLoginViewController";
    static constexpr const char* kRechargeScreen = "PelkChooseRechargeTypeViewController";

private:
    PelkPlatform() = default;
    int m_standAloneRetries = 0;
};
