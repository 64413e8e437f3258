#pragma once

// What the game asked to pay: the game server, the role text sent as
// "gameRole", and the amount in yuan as text ("" or "0": the player chooses).

#include <string>

class PelkRechargeParameters {
public:
    /// Takes the current project's server id, when there is a project.
    PelkRechargeParameters();

    std::string serverId;
    std::string roleName;

    const std::string& rechargeAmount() const { return m_rechargeAmount; }
    /// Keeps the text when its value is 0 to 9999; any other number stores
    /// "0"; "" stores nothing (clears the amount).
    void setRechargeAmount(const std::string& amount);

private:
    std::string m_rechargeAmount;
};
