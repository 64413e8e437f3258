#pragma once

// The publisher SDK's platform object, as far as the start-up uses it: the
// view orientation it is given, and the user name it answers after its login
// (setting "publisherUserName"). Its login-success notification travels
// through the engine's notification centre under kLoginSuccessNotification.
// Its recharge centre is a stand-in: each opening is recorded and logged,
// nothing is paid.

#include <string>
#include <vector>

class PelkPlatform {
public:
    static constexpr const char* kLoginSuccessNotification = "kNotificationUserLoginSuccess";

    static PelkPlatform* defaultPlatform();

    void setViewOrientation(int orientation) { m_nOrientation = orientation; }
    int viewOrientation() const { return m_nOrientation; }
    /// The logged-in user name; "" when nobody is logged in.
    std::string getUserName() const;

    /// What the game hands the recharge centre: the role as "{server},{role}"
    /// and the amount in the package's currency units.
    struct RechargeParams {
        std::string roleName;
        std::string amount;
    };
    /// Opens the publisher's recharge centre; here it records the call and
    /// writes one log line with the amount.
    void enterRechargeCenterView(const RechargeParams& params);
    /// Every recharge-centre opening, oldest first.
    const std::vector<RechargeParams>& rechargeCalls() const { return m_recharges; }
    void clearRechargeCalls() { m_recharges.clear(); }

private:
    int m_nOrientation = 0;
    std::vector<RechargeParams> m_recharges;
};
