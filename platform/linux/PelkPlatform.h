#pragma once

// The publisher SDK's platform object, as far as the start-up uses it: the
// view orientation it is given, and the user name it answers after its login
// (setting "publisherUserName"). Its login-success notification travels
// through the engine's notification centre under kLoginSuccessNotification.

#include <string>

class PelkPlatform {
public:
    static constexpr const char* kLoginSuccessNotification = "kNotificationUserLoginSuccess";

    static PelkPlatform* defaultPlatform();

    void setViewOrientation(int orientation) { m_nOrientation = orientation; }
    int viewOrientation() const { return m_nOrientation; }
    /// The logged-in user name; "" when nobody is logged in.
    std::string getUserName() const;

private:
    int m_nOrientation = 0;
};
