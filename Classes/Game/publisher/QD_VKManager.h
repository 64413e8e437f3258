#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CCObject;
}  // namespace engine

class PelkRechargeParameters;

/// The publisher SDK's login hand-over. No SDK login screen exists on this
/// platform: goLogin only records the call, and a login arrives through
/// login(name) (the start-up's login-success notification, or a test).
class QD_VKManager {
public:
    static QD_VKManager* getInstance();

    /// Hands the SDK account name to the registered receiver when it is a
    /// first-login panel (onLoginStart); also records it. With no receiver
    /// the login state is reset first: back to the root scene (unless the
    /// main scene runs), role record, server list and game-server connection
    /// dropped, "isGameInitOver" false, a new login background.
    void login(const char* userName);
    /// Would open the SDK's login screen; counted.
    void goLogin();
    /// Opens the publisher's recharge centre for the top-up package whose id
    /// is the decimal `packageId`: its price from the role's package list (0
    /// when none), the role as "{server id},{role id}". The SDK refuses
    /// (-2 without a usable project, -4 with nobody logged in) and the
    /// refusal is logged; the last hand-over and its answer are kept.
    void setPay(const char* packageId);
    /// The parameters of the last setPay and the SDK's answer to them
    /// (0 the recharge screen opened); null and 0 before any.
    const std::shared_ptr<PelkRechargeParameters>& lastRecharge() const { return m_lastRecharge; }
    int lastRechargeResult() const { return m_lastRechargeResult; }
    /// The receiver of SDK logins; the last one registered wins.
    void registDelegate(engine::CCObject* receiver) { m_pDelegate = receiver; }
    /// Forgets the receiver when it is the registered one.
    void unregistDelegate(engine::CCObject* receiver);

    /// Every name passed to login, oldest first.
    const std::vector<std::string>& logins() const { return m_logins; }
    int goLoginCount() const { return m_nGoLogin; }
    engine::CCObject* getDelegate() const { return m_pDelegate; }
    void clearForTests() {
        m_logins.clear();
        m_nGoLogin = 0;
        m_lastRecharge.reset();
        m_lastRechargeResult = 0;
    }

private:
    std::vector<std::string> m_logins;
    int m_nGoLogin = 0;
    std::shared_ptr<PelkRechargeParameters> m_lastRecharge;
    int m_lastRechargeResult = 0;
    /// Not owned: the receiver unregisters itself when it goes.
    engine::CCObject* m_pDelegate = nullptr;
};
