#pragma once

#include <string>
#include <vector>

class QD_LayerFirstLogin;

/// The publisher SDK's login hand-over. No SDK login screen exists on this
/// platform: goLogin only records the call, and a login arrives through
/// login(name) (the start-up's login-success notification, or a test).
class QD_VKManager {
public:
    static QD_VKManager* getInstance();

    /// Hands the SDK account name to the registered panel (onLoginStart);
    /// also records it.
    void login(const char* userName);
    /// Would open the SDK's login screen; counted.
    void goLogin();
    /// The panel that receives SDK logins; the last one registered wins.
    void registDelegate(QD_LayerFirstLogin* panel) { m_pDelegate = panel; }
    /// Forgets the panel when it is the registered one.
    void unregistDelegate(QD_LayerFirstLogin* panel);

    /// Every name passed to login, oldest first.
    const std::vector<std::string>& logins() const { return m_logins; }
    int goLoginCount() const { return m_nGoLogin; }
    QD_LayerFirstLogin* getDelegate() const { return m_pDelegate; }
    void clearForTests() {
        m_logins.clear();
        m_nGoLogin = 0;
    }

private:
    std::vector<std::string> m_logins;
    int m_nGoLogin = 0;
    /// Not owned: the panel unregisters itself when it goes.
    QD_LayerFirstLogin* m_pDelegate = nullptr;
};
