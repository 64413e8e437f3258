#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CCObject;
}  // namespace engine

class PelkRechargeParameters;

/// The game's one door to the publisher SDK: it opens the SDK's login
/// screen, receives the account name of an SDK login (the application
/// controller calls login on the SDK's login notification), logs out of the
/// SDK and the game, and starts a payment. SDK result codes are not looked
/// at. Main thread only.
class QD_VKManager {
public:
    static QD_VKManager* getInstance();

    /// Stores the SDK account name and hands it, with the session token of
    /// that SDK login (what the account server checks the session by), to the
    /// registered receiver when it is a first-login panel (onLoginStart). With no receiver the
    /// login state is reset first: back to the root scene (unless the main
    /// scene runs), role record, server list and game-server connection
    /// dropped, "isGameInitOver" false, a new login background.
    void login(const char* userName, const std::string& sessionToken = std::string());
    /// Opens the SDK's login screen.
    void goLogin();
    /// Logs out of the SDK, then out of the game: after an SDK login through
    /// logout, else through the reset of a login without a receiver; a new
    /// login background runs either way. Each call is counted.
    void goLogout();
    int logoutCalls() const { return m_nLogoutCalls; }
    /// The game-side logout, only after an SDK login: the name is forgotten,
    /// role record, server list and connection dropped, "isGameInitOver"
    /// false, back to the root scene replaced by a new login background, and
    /// the login music (the first entry of "background_music.xml") loops.
    void logout();
    /// Opens the publisher's recharge centre for the top-up package whose id
    /// is the leading decimal number of `packageId`: its price from the
    /// role's package list (0 when none), the role as "{server id},{role id}".
    /// The SDK refuses (-2 without a usable project, -4 with nobody logged
    /// in); nothing shows then.
    void setPay(const char* packageId);
    /// The parameters of the last setPay and the SDK's answer to them
    /// (0 the recharge screen opened); null and 0 before any.
    const std::shared_ptr<PelkRechargeParameters>& lastRecharge() const { return m_lastRecharge; }
    int lastRechargeResult() const { return m_lastRechargeResult; }
    /// The receiver of SDK logins; the last one registered wins.
    void registDelegate(engine::CCObject* receiver) { m_pDelegate = receiver; }
    /// Forgets the receiver when it is the registered one.
    void unregistDelegate(engine::CCObject* receiver);

    /// The name of the last SDK login; "" at start and after logout.
    const std::string& userName() const { return m_sUserName; }
    engine::CCObject* getDelegate() const { return m_pDelegate; }
    /// Forgets every name and hand-over, and puts the SDK back to no
    /// window, no project and nobody logged in (tests).
    void clearForTests();

private:
    std::string m_sUserName;
    int m_nLogoutCalls = 0;
    std::shared_ptr<PelkRechargeParameters> m_lastRecharge;
    int m_lastRechargeResult = 0;
    /// Not owned: the receiver unregisters itself when it goes.
    engine::CCObject* m_pDelegate = nullptr;
};
