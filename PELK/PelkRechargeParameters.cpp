#include "PelkRechargeParameters.h"

#include <cstdlib>

#include "Model/PelkConfig.h"

PelkRechargeParameters::PelkRechargeParameters()
{
    if (const auto project = PelkConfig::sharedInstance()->project()) serverId = project->serverId;
}

void PelkRechargeParameters::setRechargeAmount(const std::string& amount)
{
    if (amount.empty()) {
        m_rechargeAmount.clear();
        return;
    }
    // Read as a number the way the phone reads text: leading digits, anything
    // after them ignored, no digits at all is 0.
    const double value = std::strtod(amount.c_str(), nullptr);
    m_rechargeAmount = (value >= 0 && value <= 9999) ? amount : std::string("0");
}
