#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;

namespace playermsg {
class WireReader;
}

/// A feature the main scene opens when it is next entered (0: none; 1 to 8
/// name the features of the main scene's table).
enum kSceneTipLayerType : int {
    kSceneTipLayerType_None = 0,
};

/// Currency kinds of getCurrency: 1 diamonds (without the bonus), 2 coins,
/// 3 badges, 4 spending points.
enum kmCurrency_Type { kmCurrency_Gold = 1, kmCurrency_Coin = 2, kmCurrency_Reputation = 3, kmCurrency_GoldUsed = 4 };
/// Purchase kinds: 1 energy, 2 exploration counts, 3 ladder fights,
/// 4 plunders, 5 coins.
enum kBuyTimesType { kBuyTimes_Energy = 1, kBuyTimes_Discovery = 2, kBuyTimes_Pvp = 3, kBuyTimes_Plunder = 4,
                     kBuyTimes_Coin = 5 };

// The player's own role: identity, level and experience, the four currencies,
// VIP level, energy and the other daily counters with their purchase counts
// and next-recovery server seconds, feature level limits, title, head portrait
// and a few flags. Filled by the role info reply 10102 and kept current by the
// role pushes; it decides nothing by itself and never advances a counter on
// its own. It owns the role tables (VIP rows, top-up packages, first-top-up
// rewards) and the purchase flows built on them.
//
// Process-wide singleton; the constructor registers the 30 reply ids before
// any window does, so a window listening to the same push reads the stored
// value. Main thread only.
class QD_RoleData : public engine::CCObject {
public:
    /// The record, made on first call (registers its replies, reads the level
    /// limits; the other tables are read at their first lookup).
    static QD_RoleData* getInstance();
    /// Releases the record; the next getInstance() makes a fresh one.
    static void destroyInstance();
    /// True while a record exists.
    static bool hasInstance();
    ~QD_RoleData() override;

    /// The 30 reply ids, in registration order (10181 is registered and ignored).
    static const uint16_t kReplyIds[30];

    // --- Fields with a virtual get/set pair, in their fixed order ---
    QD_RECORD_PROPERTY(int32_t, m_nUID, UID)
    QD_RECORD_PROPERTY(uint8_t, m_nSex, Sex)
    QD_RECORD_PROPERTY(int32_t, m_nClan, Clan)
    QD_RECORD_PROPERTY(uint16_t, m_nLevel, Level)
    QD_RECORD_PROPERTY(uint64_t, m_nEXP, EXP)
    QD_RECORD_PROPERTY(int32_t, m_nCoin, Coin)
    QD_RECORD_PROPERTY(int32_t, m_nReputation, Reputation)
    QD_RECORD_PROPERTY(int32_t, m_nGold, Gold)
    QD_RECORD_PROPERTY(int32_t, m_nGoldBoune, GoldBoune)
    QD_RECORD_PROPERTY(int32_t, m_nGoldUsed, GoldUsed)
    QD_RECORD_PROPERTY(uint8_t, m_nVipLevel, VipLevel)
    QD_RECORD_PROPERTY(int32_t, m_nGoldPay, GoldPay)
    QD_RECORD_PROPERTY(uint16_t, m_nEnergy, Energy)
    QD_RECORD_PROPERTY(uint16_t, m_nEnergyBuyTimes, EnergyBuyTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nDiscoveryBuyTimes, DiscoveryBuyTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nPvpBuyTimes, PvpBuyTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nPlunderBuyTimes, PlunderBuyTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nCoinBuyTimes, CoinBuyTimes)
    // The VIP table's recovery counts: reading or writing one reads the table
    // first (once), so a value set later is kept.
#define QD_VIP_TABLE_PROPERTY(type, member, name)                                   \
protected:                                                                         \
    mutable type member{};                                                         \
                                                                                   \
public:                                                                            \
    virtual type get##name() const                                                 \
    {                                                                              \
        readVipConfig();                                                           \
        return member;                                                             \
    }                                                                              \
    virtual void set##name(type value)                                             \
    {                                                                              \
        readVipConfig();                                                           \
        member = value;                                                            \
    }
    QD_VIP_TABLE_PROPERTY(uint16_t, m_nEnergyRecoveryTimes, EnergyRecoveryTimes)
    QD_VIP_TABLE_PROPERTY(uint16_t, m_nDiscoveryRecoveryTimes, DiscoveryRecoveryTimes)
    QD_VIP_TABLE_PROPERTY(uint16_t, m_nPvpRecoveryTimes, PvpRecoveryTimes)
    QD_VIP_TABLE_PROPERTY(uint16_t, m_nPlunderRecoveryTimes, PlunderRecoveryTimes)
    QD_VIP_TABLE_PROPERTY(int32_t, m_nCoinRecoveryimes, CoinRecoveryimes)
#undef QD_VIP_TABLE_PROPERTY
    QD_RECORD_PROPERTY(uint32_t, m_nNextEnergyTime, NextEnergyTime)
    QD_RECORD_PROPERTY(uint8_t, m_nDiscoveryTimes, DiscoveryTimes)
    QD_RECORD_PROPERTY(uint32_t, m_nNextDscvTime, NextDscvTime)
    QD_RECORD_PROPERTY(uint32_t, m_nNextPvpcvTime, NextPvpcvTime)
    QD_RECORD_PROPERTY(uint32_t, m_nNextPlundercvTime, NextPlundercvTime)
    QD_RECORD_PROPERTY(uint8_t, m_nPVPTimes, PVPTimes)
    QD_RECORD_PROPERTY(uint8_t, m_nPlunderTimes, PlunderTimes)
    QD_RECORD_PROPERTY(uint8_t, m_nRandomPVPTime, RandomPVPTime)
    QD_RECORD_PROPERTY(uint8_t, m_nSinglePVPTime, SinglePVPTime)
    QD_RECORD_PROPERTY(uint16_t, m_nChallengeGodTimes, ChallengeGodTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nChallengePayTimes, ChallengePayTimes)
    QD_RECORD_PROPERTY(uint16_t, m_nChallengeFreeTimes, ChallengeFreeTimes)
    QD_RECORD_PROPERTY(uint8_t, m_nChallengeGerPos, ChallengeGerPos)
    QD_RECORD_PROPERTY(uint16_t, m_nChallengeEachPayPrice, ChallengeEachPayPrice)
    QD_RECORD_PROPERTY(uint16_t, m_nEnergyMax, EnergyMax)
    QD_RECORD_PROPERTY(uint8_t, m_nDiscoveryTimesMax, DiscoveryTimesMax)
    QD_RECORD_PROPERTY(uint8_t, m_nPVPTimesMax, PVPTimesMax)
    QD_RECORD_PROPERTY(uint8_t, m_nPlunderTimesMax, PlunderTimesMax)
    QD_RECORD_PROPERTY(uint8_t, m_nRandomPVPTimeMax, RandomPVPTimeMax)
    QD_RECORD_PROPERTY(uint8_t, m_nSinglePVPTimeMax, SinglePVPTimeMax)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    QD_RECORD_PROPERTY(uint32_t, m_nCurPayID, CurPayID)
    QD_RECORD_PROPERTY(uint8_t, m_nEnCounterFreeNum, EnCounterFreeNum)
    QD_RECORD_PROPERTY(bool, m_bisBindWeibo, isBindWeibo)
    QD_RECORD_PROPERTY(bool, m_bisInputInviteCode, isInputInviteCode)
    QD_RECORD_PROPERTY(uint16_t, m_nInvireNum, InvireNum)
    QD_RECORD_PROPERTY(uint16_t, m_nGetFirstPayRewardNum, GetFirstPayRewardNum)
    QD_RECORD_PROPERTY(bool, m_bisPvpPushopen, isPvpPushopen)
    QD_RECORD_PROPERTY(bool, m_bisPushNightMute, isPushNightMute)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleAdventureLimit, RoleAdventureLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleNormalLimit, RoleNormalLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nCarbonLimit, CarbonLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleHulaoLimit, RoleHulaoLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleHuaRongLimit, RoleHuaRongLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRolePlunderLimit, RolePlunderLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRolePvpLimit, RolePvpLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleKingLimit, RoleKingLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleNanMLimit, RoleNanMLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleChangbanLimit, RoleChangbanLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleChallengeGodLimit, RoleChallengeGodLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleAidLimit, RoleAidLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleOnesLimit, RoleOnesLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleOnesSignLimit, RoleOnesSignLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleWushuangLimit, RoleWushuangLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleAdvanceLimit, RoleAdvanceLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleChatLimit, RoleChatLimit)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleSweepLimit, RoleSweepLimit)
    QD_RECORD_PROPERTY(uint8_t, m_nRoleSweepVip, RoleSweepVip)
    QD_RECORD_PROPERTY(uint8_t, m_nRoleEmperorLimit, RoleEmperorLimit)
    QD_RECORD_PROPERTY(uint32_t, m_nLastWeiXinShareSec, LastWeiXinShareSec)
    /// Feature the main scene opens when next entered (1-8), 0 none.
    QD_RECORD_PROPERTY(kSceneTipLayerType, m_nWillShowLayer, WillShowLayer)
    QD_RECORD_PROPERTY(uint8_t, m_nWeiboCount, WeiboCount)
    QD_RECORD_PROPERTY(uint32_t, m_nBuyConinValue, BuyConinValue)
    /// 0: the title's card frame by sex; else quality * 10000000 + general type id.
    QD_RECORD_PROPERTY(uint32_t, m_nHead, Head)
    QD_RECORD_PROPERTY(bool, m_bPveHasFailed, PveHasFailed)
    QD_RECORD_PROPERTY(uint32_t, m_nPayInfoId, PayInfoId)

public:
    /// The role name (UTF-8); "" before it is known. Owned by the record.
    const char* getName() const { return m_name.c_str(); }
    /// Null is stored as "".
    void setName(const char* name) { m_name = name ? name : ""; }
    /// Up to 10 setting bytes of 10125 (owned by the record) and their count.
    const uint8_t* getSettings() const { return m_settings; }
    uint16_t getSettinglength() const { return m_nSettinglength; }
    /// Kind 1 Gold (without the bonus), 2 Coin, 3 Reputation, 4 GoldUsed; else 0.
    int getCurrency(kmCurrency_Type kind) const;

    /// The second text of 10102 (shown by no screen).
    std::string m_strRoleText;
    /// The player's own invite code (11802).
    std::string m_strInviteCode;
    const std::string& getInviteString() const { return m_strInviteCode; }
    void setInviteString(const std::string& text) { m_strInviteCode = text; }
    /// QD_VipConfig rows of "xml/role_vip_config.xml" in file order; owned
    /// (retained) by the record, never null. The table (these rows and the
    /// recovery counts on its root) is read at the first use of either, once;
    /// a missing or unreadable file gives no rows and leaves the counts 0.
    engine::CCArray* getVipConfigs() const;
    /// QD_PayTemplete rows of the top-up table and JN_FirstPayTemplete rows
    /// of "xml/shop/firstpay.xml" in file order; owned by the record, never
    /// null. Each table is read at its first lookup, once; a missing or
    /// unreadable file gives an empty list.
    engine::CCArray* getPayTempletes() const;
    engine::CCArray* getFirstPayTempletes() const;
    /// Body of the first-top-up box (the `desc` of the top-up table, read
    /// with it); "" without one.
    const std::string& getPayDesc() const;

    // --- Requests ---
    /// 10101 -> 10102, empty body.
    void cs_role_info();
    /// 10124 -> 10125, empty body.
    void cs_role_setting();
    /// 10128 -> 10129, empty body.
    void cs_role_buy_coin_value();
    /// 10150 -> 10151: kind 1 ladder reminder, 2 night mute; value 1 on.
    void cs_role_push_setting(uint8_t kind, uint16_t value);
    static constexpr int kChangeLocationRequest = 10159;
    /// 10159 with the located city name; no reply is awaited.
    void cs_role_change_location();
    /// 10190 -> 10191: the store receipt, 1001, `text`, the device address, 0.
    /// Neither the receipt nor the address is ever logged.
    void cs_role_pay_ios(const char* receipt, const char* text);
    /// The same for a receipt held whole: the store's receipt data is sent
    /// byte for byte, a zero byte included.
    void cs_role_pay_ios(const std::string& receipt, const char* text);
    /// 11801 -> 11802, empty body.
    void cs_invite_info();
    /// Sends nothing (the challenge-god counts arrive as 12702 by themselves).
    void cs_role_challengegod_info() {}

    /// The handler of all 30 reply ids.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    // --- Replies (body after the message id) ---
    void sc_role_info(SerBuffer* buf);
    void sc_role_update_level(SerBuffer* buf);
    void sc_role_update_energy(SerBuffer* buf);
    void sc_role_setting(SerBuffer* buf);
    void sc_role_push_setting(SerBuffer* buf);
    void sc_role_base_config(SerBuffer* buf);
    void sc_role_pay_ios(SerBuffer* buf);
    void sc_role_pay_ZZ(SerBuffer* buf);
    void sc_explore_free(SerBuffer* buf);
    void sc_invite_info(SerBuffer* buf);
    void sc_role_update_challengegodtimes(SerBuffer* buf);
    void sc_role_buy_energy(SerBuffer* buf);
    /// When 10102 brings a name: resets the switches for a new player, then
    /// applies music, effects, screen lock and cancels every local reminder.
    void checkIsNewUser();

    // --- Tables and lookups (the level curve and the purchase prices are read
    // from their files at the first lookup and kept for the record's life) ---
    /// Append the rows of the first-top-up / top-up table; the lookups call
    /// them once by themselves, an explicit call reads the file again.
    void initFirstPayTemplete() const;
    void initPayTemplete() const;
    void loadLevelLimit();
    /// Appends the VIP table's rows and sets the recovery counts; the first
    /// use calls it by itself, an explicit call reads the file again.
    void initVipConfig() const;
    /// The `exp` of the level row whose `value` is `level`; 0 when none.
    uint64_t getExpByLevel(int level);
    /// The `value` of the first row whose `exp` exceeds `exp` (the level
    /// being played); 0 when no row exceeds it.
    int getLevelByExp(int64_t exp);
    /// The price of today's next purchase of `kind` (1-5); 0 when none.
    int getNeedGoldByTime(int kind);
    int getNeedGold() { return getNeedGoldByTime(kBuyTimes_Energy); }
    /// Today's purchase limit of `kind` at the current VIP level (the last row
    /// beyond the table); 0 without VIP rows, -1 for another kind.
    int getNowBuyLimit(int kind);
    /// Diamonds still to buy for the next VIP level; 0 above 15 or without a row.
    int getVipLevelUpPay();

    // --- Purchases ---
    /// The energy entry of the header bar and the role detail window.
    void buyEenergy();
    void goBuyEnergy(engine::CCObject* sender);
    void goBuyDiscoveryTimes(engine::CCObject* sender);
    void goBuyPvpTimes(engine::CCObject* sender);
    void goBuyPlunderTimes(engine::CCObject* sender);
    void goBuyCoin(engine::CCObject* sender);
    /// Waiting indicator (2000 s), then 10105 {kind} -> 10106.
    void cs_role_buy_energy(uint8_t kind);
    /// Opens the shop (function 109) on its top-up page.
    void goCharge();
    /// goCharge as a box callback.
    void onGoCharge(engine::CCObject* sender);

private:
    QD_RoleData();
    /// The shared purchase rule of the five kinds.
    void goBuy(int kind, engine::CCObject* sender);
    /// Result 1 of 10196 (also of 10191 and 10131): GoldPay and the box.
    void payResultSuccess(playermsg::WireReader& in);
    void readLevelLimitRow(const char* element, const std::string& level, const std::string& vip);
    /// Reads the VIP table unless it was read (a failed read counts).
    void readVipConfig() const
    {
        if (!m_bVipRead) initVipConfig();
    }
    /// Reads the level curve and the purchase prices once.
    void readLevelCurve();
    void readPurchasePrices();

    /// A row of the level curve: the level (`value`) and the experience
    /// total that ends it, in file order.
    struct LevelRow {
        int value;
        int32_t exp;
    };
    std::vector<LevelRow> m_levelRows;
    bool m_bLevelRowsRead = false;
    /// The VIP and top-up tables: the record's cache of their files, so a
    /// const lookup may read them.
    engine::CCArray* m_pVipConfigs = nullptr;
    mutable bool m_bVipRead = false;
    engine::CCArray* m_pPayTempletes = nullptr;
    engine::CCArray* m_pFirstPayTempletes = nullptr;
    mutable std::string m_strPayDesc;
    mutable bool m_bPayRead = false;
    mutable bool m_bFirstPayRead = false;
    /// Each purchase kind's prices: the day's purchase count and its price,
    /// in file order.
    struct PriceRow {
        int times;
        int gold;
    };
    std::vector<PriceRow> m_priceRows[5];
    bool m_bPriceRowsRead = false;

    std::string m_name;
    uint8_t m_settings[10] = {};
    uint16_t m_nSettinglength = 0;
};
