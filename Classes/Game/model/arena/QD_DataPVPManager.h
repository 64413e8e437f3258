#pragma once

#include <cstdint>

#include "model/battle/FightRecords.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
struct sc_fight;
class QD_DataPVPRank;

// The ladder arena ("精灵榜") on the client: the player's own rank, the
// opponents of the last list reply, and the target of the current challenge.
// It writes the list and challenge requests, decodes their replies, decides
// whom the player may challenge, and turns a fight reply into a kind-2 battle
// whose result layer shows the rank change.
//
// Made by the loading scene after the role information, released before
// every login; it registers for 10802 and 10805 when made, before any
// window does, so a window hearing the same replies finds the decoded list.
// Main thread only.
class QD_DataPVPManager : public engine::CCObject {
public:
    static constexpr uint16_t kListRequest = 10801;
    static constexpr uint16_t kListReply = 10802;
    static constexpr uint16_t kFightRequest = 10804;
    static constexpr uint16_t kFightReply = 10805;
    /// The fight kind of a ladder battle.
    static constexpr uint32_t kFightKind = 2;
    /// Challenges a full day gives.
    static constexpr int kChallengesPerDay = 15;

    /// The manager, made on first use.
    static QD_DataPVPManager* getInstance();
    /// Whether one exists.
    static bool hasInstance();
    /// Releases the manager; the next getInstance() makes a new one.
    static void destroyInstance();
    ~QD_DataPVPManager() override;

    virtual uint16_t getRoleRank() const { return m_nRoleRank; }
    virtual void setRoleRank(uint16_t rank) { m_nRoleRank = rank; }

    /// The opponents of the last list reply in wire order, possibly followed
    /// by the player's own row.
    engine::CCArray* getRankList() const { return m_pRankList; }
    /// The entry being challenged (never null).
    QD_DataPVPRank* getTarget() const { return m_pTarget; }

    /// The ladder list: 10801 (no body), reply 10802.
    void cs_pvp_get_list();
    /// Decodes 10802 into the own rank and the opponent list; false when the
    /// body is cut (see the .cpp for what is kept).
    bool sc_pvp_get_list(SerBuffer* buffer);
    /// Whether a player at rank `own` may challenge rank `target`.
    static bool canFight(uint16_t own, uint16_t target);

    /// Waiting indicator for 15 s, then 10804 {u32 role id, u16 rank}.
    void cs_pvp_fight(uint32_t roleId, uint16_t rank);
    /// Handles 10805: a fight, a refusal box or the purchase prompt; false
    /// for anything that starts no battle.
    bool sc_pvp_fight(SerBuffer* buffer);
    /// What a 10805 body holds.
    enum class FightReply { kFight, kNoFight, kRankChanged, kNoChallenges, kOther };
    /// Reads a 10805 body; for kFight `fight` is the new record (the caller
    /// owns it) and `newRank` the rank after it. A record the reader refuses
    /// or one without the rank after it reads as kNoFight, nothing kept.
    static FightReply readFightReply(SerBuffer* buffer, sc_fight** fight, uint16_t* newRank);
    /// Copies an entry's fight power, sex, role id, level, name, rank and
    /// title into the target record (its head and can-fight flag stay).
    void setTarget(QD_DataPVPRank* entry);

    /// The prompt for a player without challenges: the refill offer, the
    /// purchase box, the charge box or the toast of the day's limit.
    static void showPurchasePrompt();

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_DataPVPManager();
    /// The player's own row, appended after the list at some ranks.
    void appendOwnRow();

    uint16_t m_nRoleRank = 0;
    engine::CCArray* m_pRankList = nullptr;  // retained
    QD_DataPVPRank* m_pTarget = nullptr;      // owned
};
