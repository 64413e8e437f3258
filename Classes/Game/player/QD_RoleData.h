#pragma once

#include <string>

#include "cocoa/CCObject.h"

/// A feature the main scene opens when it is next entered (0: none; 1 to 8
/// name the features of the main scene's table).
enum kSceneTipLayerType : int {
    kSceneTipLayerType_None = 0,
};

// The role record of the logged-in player. For now it holds what the windows,
// the feature registry, the reminders and the fight readers read: the id,
// the name, the level, the experience, the VIP level, the sex, energy and
// exploration counts with their next times, the night mute and the
// first-loss mark.
class QD_RoleData : public engine::CCObject {
public:
    /// The record, made on first call.
    static QD_RoleData* getInstance();
    /// Drops the record; the next getInstance() makes an empty one.
    static void destroyInstance();

    /// The role name (UTF-8); "" before it is known. Owned by the record.
    const char* getName() const { return m_name.c_str(); }
    /// Null is stored as "".
    void setName(const char* name) { m_name = name ? name : ""; }

    /// The role's level (0 before it is known).
    int getLevel() const { return m_nLevel; }
    void setLevel(int level) { m_nLevel = level; }
    /// The role id (0 before it is known).
    int getUID() const { return m_nUID; }
    void setUID(int uid) { m_nUID = uid; }
    /// The role's experience total.
    unsigned long long getEXP() const { return m_nEXP; }
    void setEXP(unsigned long long exp) { m_nEXP = exp; }
    /// True once the player has lost a campaign fight.
    bool getPveHasFailed() const { return m_bPveHasFailed; }
    void setPveHasFailed(bool failed) { m_bPveHasFailed = failed; }
    /// The VIP level (0 before it is known).
    int getVipLevel() const { return m_nVipLevel; }
    void setVipLevel(int level) { m_nVipLevel = level; }
    /// The role's sex: 1 male, anything else female (0 before it is known).
    int getSex() const { return m_nSex; }
    void setSex(int sex) { m_nSex = sex; }

    /// Energy now and its maximum.
    int getEnergy() const { return m_nEnergy; }
    void setEnergy(int energy) { m_nEnergy = energy; }
    int getEnergyMax() const { return m_nEnergyMax; }
    void setEnergyMax(int energy) { m_nEnergyMax = energy; }
    /// Server seconds at which the next energy point arrives.
    unsigned int getNextEnergyTime() const { return m_nNextEnergyTime; }
    void setNextEnergyTime(unsigned int time) { m_nNextEnergyTime = time; }
    /// Exploration count now and its maximum.
    int getDiscoveryTimes() const { return m_nDiscoveryTimes; }
    void setDiscoveryTimes(int times) { m_nDiscoveryTimes = times; }
    int getDiscoveryTimesMax() const { return m_nDiscoveryTimesMax; }
    void setDiscoveryTimesMax(int times) { m_nDiscoveryTimesMax = times; }
    /// Server seconds at which the next exploration count arrives.
    unsigned int getNextDscvTime() const { return m_nNextDscvTime; }
    void setNextDscvTime(unsigned int time) { m_nNextDscvTime = time; }
    /// 1 when reminders must not sound at night.
    int getisPushNightMute() const { return m_nPushNightMute; }
    void setisPushNightMute(int mute) { m_nPushNightMute = mute; }

    // The login's first requests (no bodies).
    /// 10101, reply 10102.
    void cs_role_info();
    /// 11801, reply 11802.
    void cs_invite_info();
    /// 10124, reply 10125.
    void cs_role_setting();
    /// 10128, reply 10129.
    void cs_role_buy_coin_value();
    /// Sends nothing.
    void cs_role_challengegod_info() {}
    // ---- main scene: will-show layer, invite code, location
    /// The feature to open when the main scene is next entered (0: none).
    kSceneTipLayerType getWillShowLayer() const { return m_willShowLayer; }
    void setWillShowLayer(kSceneTipLayerType layer) { m_willShowLayer = layer; }
    /// Whether the role has entered a valid invite code.
    bool getisInputInviteCode() const { return m_bInputInviteCode; }
    void setisInputInviteCode(bool entered) { m_bInputInviteCode = entered; }
    /// The role's invite string (from the invite-code check or the invite info).
    const std::string& getInviteString() const { return m_inviteString; }
    void setInviteString(const std::string& text) { m_inviteString = text; }
    static constexpr int kChangeLocationRequest = 10159;
    /// Sends 10159 carrying NSDataExchange::g_LocationName; no result is used.
    void cs_role_change_location();
    // ---- end main scene

private:
    QD_RoleData() = default;

    std::string m_name;
    int m_nLevel = 0;
    int m_nVipLevel = 0;
    int m_nEnergy = 0;
    int m_nEnergyMax = 0;
    unsigned int m_nNextEnergyTime = 0;
    int m_nDiscoveryTimes = 0;
    int m_nDiscoveryTimesMax = 0;
    unsigned int m_nNextDscvTime = 0;
    int m_nPushNightMute = 0;
    int m_nUID = 0;
    unsigned long long m_nEXP = 0;
    bool m_bPveHasFailed = false;
    int m_nSex = 0;
    kSceneTipLayerType m_willShowLayer = kSceneTipLayerType_None;
    bool m_bInputInviteCode = false;
    std::string m_inviteString;
};
