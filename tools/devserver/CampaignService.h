#pragma once

// The campaign side of the game server: per account while the server runs,
// the progress of every difficulty the data names, each fought dungeon's
// attempts left and best score, and the perfect-clear rewards taken. Fights
// are the data's recorded 10207 bodies; a won one (score above 0) costs the
// dungeon's energy, adds the reward's role experience and is followed by the
// role pushes 10114, 10108 and, on a new level, 10107 (pushes before the
// reply, as the exploration side sends them).

#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace devserver {

class CampaignService {
public:
    /// `world` is not owned and outlives the service.
    explicit CampaignService(const World& world);

    /// Answers 10201, 10203, 10206, 10208 and 10214 for the logged-in
    /// account (null before login: no progress and refusals). False for an
    /// id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The dungeons won (fights and sweeps) since the last call.
    uint32_t takeWins() { return std::exchange(m_wins, 0); }
    /// The chapters first cleared (their last dungeon won) since the last call.
    std::vector<uint16_t> takeClearedChapters() { return std::exchange(m_cleared, {}); }

private:
    struct DungeonState {
        uint16_t rest = 0;
        uint8_t best = 0;
    };
    struct ChapterState {
        bool rewarded = false;
        /// Dungeons won at least once.
        std::map<uint16_t, DungeonState> dungeons;
    };
    struct Progress {
        uint16_t dungeon = 0;
        uint16_t chapter = 0;
    };
    struct RoleState {
        std::map<uint8_t, Progress> progress;
        /// By (difficulty, chapter id).
        std::map<std::pair<uint8_t, uint16_t>, ChapterState> chapters;
    };

    RoleState& state(const AccountEntry& account);
    /// The progress of a difficulty, or null (also without a role).
    static Progress* findProgress(RoleState* s, uint8_t type);
    const CampaignChapter* findChapter(uint16_t id) const;
    /// The chapter holding the dungeon, with the dungeon; null when none does.
    const CampaignChapter* findDungeon(uint16_t id, const CampaignDungeon** dungeon) const;
    /// Every dungeon of the chapter won with three stars in that difficulty.
    bool perfect(const RoleState& s, uint8_t type, const CampaignChapter& chapter) const;
    /// The dungeon's record, or null before its first win.
    const DungeonState* findState(const RoleState& s, uint8_t type, uint16_t chapter, uint16_t dungeon) const;
    /// The dungeon's record, made with the day's attempts on its first win.
    DungeonState& dungeonState(RoleState& s, uint8_t type, const CampaignChapter& chapter,
                               const CampaignDungeon& dungeon);

    Bytes progressBody(const RoleState* s) const;
    Bytes battleInfo(RoleState* s, const Bytes& body);
    Bytes challenge(RoleState* s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes perfectReward(RoleState* s, const Bytes& body);
    Bytes sweep(RoleState* s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    /// Adds experience (rising levels by the data's table) and coins, and
    /// pushes the role's energy, experience, coins and, when it rose, level.
    void gainAndPush(Role& role, uint64_t exp, uint64_t coin, peernet::FrameServer::Replier& replier) const;

    const World& m_world;
    std::map<uint32_t, RoleState> m_roles;
    uint32_t m_wins = 0;
    std::vector<uint16_t> m_cleared;
};

}  // namespace devserver
