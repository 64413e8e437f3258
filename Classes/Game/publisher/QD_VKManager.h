#pragma once

#include <string>
#include <vector>

/// The publisher SDK's login hand-over. Until the account road exists it only
/// records the user names it was given.
class QD_VKManager {
public:
    static QD_VKManager* getInstance();
    void login(const char* userName);
    /// Every name passed to login, oldest first.
    const std::vector<std::string>& logins() const { return m_logins; }
    void clearForTests() { m_logins.clear(); }

private:
    std::vector<std::string> m_logins;
};
