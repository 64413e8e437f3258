#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/base/QD_DataManager.h"
#include "model/battle/FightRecords.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

/// One treasure of the compose table ("xml/item/compose.xml"): the five piece
/// items it is made of and the treasure it gives, with the server's state of
/// the entry. The counts are kept as the table gives them; owning one piece of
/// each material is what completes an entry.
struct sComposeInformation {
    static constexpr int kMaterials = 5;
    /// Server state (only its low byte travels) and the value that goes with it.
    uint32_t state = 0;
    uint32_t value = 0;
    uint32_t composeId = 0;
    uint32_t count[kMaterials] = {};
    uint32_t material[kMaterials] = {};
    /// The treasure's item id.
    uint32_t productItemId = 0;
};

/// A player who may be robbed (reply 10913).
struct sRoleInformation {
    uint32_t roleId = 0;
    uint8_t isMale = 0;
    uint16_t level = 0;
    std::string name;
    uint8_t titleId = 0;
    uint64_t fightPower = 0;
    /// Kept as received, shown nowhere.
    uint32_t extra = 0;
};

/// A player holding a piece of the asked treasure (reply 10921).
struct sRoleInformation121 : sRoleInformation {
    uint16_t pieceItemId = 0;
};

// Treasure robbing on the client: the compose table and the server's state of
// each treasure, the players holding pieces the player lacks, and the rob
// fight under way (target, piece, name). It sends the mode's requests (109xx),
// reads their replies and pushes, shows failures from the result files, and
// turns a won rob reply into a kind-3 battle.
//
// Made by the loading scene (which destroys the previous one first) before
// any rob window, so a window hearing the same replies finds them decoded.
// A reply cut short changes nothing it could not read whole. Main thread only.
class QD_TreasureScrambleManager : public QD_DataManager {
public:
    /// The fight kind of a rob battle.
    static constexpr uint32_t kFightKind = 3;
    static constexpr uint16_t kInfoRequest = 10901, kInfoReply = 10902;
    static constexpr uint16_t kStopFreeReply = 10905, kProtectionPush = 10906;
    static constexpr uint16_t kBeginRequest = 10907, kBeginReply = 10908;
    static constexpr uint16_t kBreakPush = 10909, kCollectReply = 10911, kTargetReply = 10913;
    static constexpr uint16_t kFightRequest = 10915, kFightReply = 10916;
    static constexpr uint16_t kFinishPush = 10917, kCancelBreakReply = 10919;
    static constexpr uint16_t kTargetByComposeRequest = 10920, kTargetByComposeReply = 10921;

    using ComposeMap = std::map<uint32_t, sComposeInformation>;

    /// The manager, made on first use.
    static QD_TreasureScrambleManager* getInstance();
    /// The toast of a refused target request (10921), or null for codes
    /// that show nothing.
    static const char* targetFailureText(uint8_t code);
    /// Whether one exists.
    static bool hasInstance();
    /// Releases the manager; the next getInstance() makes a new one.
    static void destroyInstance();
    ~QD_TreasureScrambleManager() override;

    virtual bool getIsFightAgain() const { return m_bFightAgain; }
    virtual void setIsFightAgain(bool again) { m_bFightAgain = again; }

    /// The entry of a compose id, or null.
    sComposeInformation* queryComposeInformation(unsigned int composeId);
    /// The whole table, ascending by compose id.
    const ComposeMap& getComposeMap() const { return m_composeMap; }
    /// Pieces held of the entry: `total` is 5, `have` the materials of which
    /// the bag holds at least one (0 for an unknown entry). Always true.
    bool getComposeProgess(unsigned int composeId, unsigned short& have, unsigned short& total) const;

    uint32_t getProtectionValue() const { return m_nProtection; }
    const std::vector<sRoleInformation>& getFightRoleList() const { return m_targets; }
    const std::vector<sRoleInformation121>& getFightRoleList121() const { return m_composeTargets; }
    /// Item ids of "xml/item/treasure_protected_item.xml", read at the first
    /// call and kept; empty when the file is missing or unreadable.
    const std::vector<int>& getProtectedItems() const;
    uint16_t getCurrentRobMaterial() const { return m_nRobMaterial; }
    void setCurrentRobMaterial(uint16_t pieceItemId) { m_nRobMaterial = pieceItemId; }
    uint32_t getCurrentFightRoleID() const { return m_nFightRoleId; }
    const std::string& getFightRoleName() const { return m_sFightRoleName; }
    void fightRoleName(std::string name) { m_sFightRoleName = std::move(name); }

    /// Reads a compose-state list {u16 n; n x (u8 id, u8 state, u32 value)}
    /// into the table; an id the table lacks skips its five bytes. Stops at
    /// the first item the body cannot hold whole; false then.
    bool updateComposeInfo(SerBuffer* buffer);

    /// 10901 (no body), reply 10902.
    void cs_plunder_info();
    /// 10907 {u8 compose id}, reply 10908, under the waiting indicator for 15 s.
    void cs_plunder_begin(unsigned char composeId);
    /// 10915 {u32 role id, u16 piece}, reply 10916, under the waiting
    /// indicator for 10 s. The piece becomes the rob's material; a new target
    /// also forgets the previous target's name (the caller names it after).
    void cs_plunder_fight(unsigned int roleId, unsigned short pieceItemId);

    bool sc_plunder_stop_free(SerBuffer* buffer);
    bool sc_plunder_begin(SerBuffer* buffer);
    bool sc_plunder_break(SerBuffer* buffer);
    bool sc_plunder_collect(SerBuffer* buffer);
    bool sc_plunder_get_target(SerBuffer* buffer);
    /// Starts the rob battle of a won-through 10916 (kind 3); the rob tab's
    /// last clicked slot recounts in every case.
    bool sc_plunder_fight(SerBuffer* buffer);
    bool sc_plunder_finish(SerBuffer* buffer);
    bool sc_plunder_cancel_break(SerBuffer* buffer);
    /// {u16 n; n records}: replaces the compose target list when n > 0.
    bool resetRoleGatherList121(SerBuffer* buffer);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_TreasureScrambleManager();
    void loadComposeTable();
    /// Marks the protected items read, failed or not, and reads them; the
    /// list is the store's cache of the file, so a const lookup may read it.
    void loadProtectedItems() const;
    /// Sets the state of a known entry; unknown ids are ignored.
    void setComposeState(uint32_t composeId, uint32_t state);

    bool m_bFightAgain = false;
    ComposeMap m_composeMap;
    uint32_t m_nProtection = 0;
    std::vector<sRoleInformation> m_targets;
    std::vector<sRoleInformation121> m_composeTargets;
    uint16_t m_nRobMaterial = 0;
    uint32_t m_nFightRoleId = 0;
    mutable std::vector<int> m_protectedItems;
    mutable bool m_bProtectedRead = false;
    std::string m_sFightRoleName;
};
