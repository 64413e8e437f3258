#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/base/PortEntries.h"
#include "model/battle/FightRecords.h"

struct SerBuffer;
namespace engine {
class CCScene;
}  // namespace engine

// The fight reader and the player's state before the fight. A reply handler
// builds one on the stack with that state, decodes the reply's fight and
// reward bodies (or a whole campaign or exploration reply) and drops it.
//
// Every read is checked: a body that ends before its last field is refused
// as a whole (null, nothing leaked), counts never allocate beyond what the
// bytes hold, and at most six targets of a row are kept while the rest are
// read and dropped so the stream stays aligned. Main thread only.
class QD_NetStructFight {
public:
    /// Hands a decoded campaign or exploration fight to the battle: the
    /// launcher owns both records from the call on and answers whether it
    /// pushed a battle. Arguments: fight, reward, dungeon level, background
    /// (sprite-frame name or null), first lost fight.
    using BattleLauncher = std::function<bool(sc_fight*, p_reward*, unsigned short, const char*, bool)>;
    /// Sets the launcher the whole-reply readers use (empty: the records are
    /// freed with one log line and the readers answer null).
    static void setBattleLauncher(BattleLauncher launcher);
    /// Whether a launcher is set.
    static bool hasBattleLauncher();

    /// The battle scenes of the fights the stores decode besides campaign
    /// and exploration ones, which the battle installs with its launcher.
    /// Each maker owns the fight (and a ranking outcome) from the call on and
    /// answers null when it cannot build the scene.
    struct SceneMakers {
        /// A replay: names, replay id, mailbox table, replay type.
        engine::CCScene* (*replay)(sc_fight* fight, const char* attacker, const char* defender,
                                   unsigned long long replayId, unsigned char table,
                                   unsigned char replayType) = nullptr;
        /// A ladder or world-king fight with its ranking outcome and background (null: the default).
        engine::CCScene* (*ranking)(sc_fight* fight, p_result_ranking* result, const char* background) = nullptr;
        /// A treasure rob with its outcome (copied).
        engine::CCScene* (*rob)(sc_fight* fight, const sTreasureRobResult* result) = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(SceneMakers) == portentries::pointers(3), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "replay", replay);
            portentries::note(names, "ranking", ranking);
            portentries::note(names, "rob", rob);
            return names;
        }
    };
    static void setSceneMakers(const SceneMakers& makers);
    /// The makers installed.
    static const SceneMakers& sceneMakers();
    /// The scene of each kind through its maker; without one the records
    /// are freed, one line is logged and the answer is null.
    static engine::CCScene* replayScene(sc_fight* fight, const char* attacker, const char* defender,
                                        unsigned long long replayId, unsigned char table, unsigned char replayType);
    static engine::CCScene* rankingScene(sc_fight* fight, p_result_ranking* result, const char* background);
    static engine::CCScene* robScene(sc_fight* fight, const sTreasureRobResult* result);

    /// Context from the role record: its level and experience, no boss
    /// marks, 0 for the rest.
    QD_NetStructFight();
    /// Context given by the caller; `bossMarks` may be null and is copied
    /// (at most seven characters).
    QD_NetStructFight(int32_t level, int64_t exp, const char* bossMarks, int32_t energy, int32_t exploreCount,
                      int32_t bestScore, uint16_t dungeonLevel);
    ~QD_NetStructFight() = default;
    QD_NetStructFight(const QD_NetStructFight&) = delete;
    QD_NetStructFight& operator=(const QD_NetStructFight&) = delete;

    /// A new fight record decoded from the fight body at the read position,
    /// with the context's boss marks; null (nothing allocated) when the body
    /// ends early. The caller owns the record.
    sc_fight* sc_fight_request(SerBuffer* buffer);
    /// Decodes a fight body into `fight` (appending to its lists); false when
    /// the body ends early, leaving what was read in the record.
    bool structDatas(SerBuffer* buffer, sc_fight* fight);
    /// A new reward record from the reward body: all zero when the presence
    /// value is missing or below 1; null when a present body ends early.
    p_reward* sc_fight_reward(SerBuffer* buffer);
    /// Reads the score byte into `reward`; `reward`, or null (record
    /// unchanged) when the byte is missing.
    p_reward* sc_fight_sore(SerBuffer* buffer, p_reward* reward);

    /// The campaign battle reply 10207 from its body: on result 1 decodes
    /// and launches the kind-1 battle and returns the reward (owned by the
    /// battle); refusals show their message and answer null.
    p_reward* sc_battle_challenge(SerBuffer* buffer, const char* background);
    /// The exploration encounter reply 10508 up to its trailing state byte.
    p_reward* sc_explore_challenge_encounter(SerBuffer* buffer);
    /// The trailing state byte of 10508; 0 when missing.
    uint8_t sc_explore_challenge_state(SerBuffer* buffer);

    int32_t getLevel() const { return m_level; }
    int64_t getExp() const { return m_exp; }
    /// The boss-mark copy, or null.
    const char* getBossMarks() const { return m_hasBossMarks ? m_bossMarks : nullptr; }
    int32_t getEnergy() const { return m_energy; }
    int32_t getExploreCount() const { return m_exploreCount; }
    int32_t getBestScore() const { return m_bestScore; }
    uint16_t getDungeonLevel() const { return m_dungeonLevel; }

private:
    /// Decodes fight, reward and score of a whole reply; null pair (all
    /// freed, one log line with `reply` and the offset) when it ends early.
    bool readFightReply(SerBuffer* buffer, const char* reply, sc_fight** fight, p_reward** reward);
    /// Copies the context into the reward after a won or lost fight.
    void fillBefore(const sc_fight* fight, p_reward* reward) const;
    p_reward* launch(sc_fight* fight, p_reward* reward, const char* background, bool firstFailed);

    int32_t m_level = 0;
    int64_t m_exp = 0;
    char m_bossMarks[8] = {};
    bool m_hasBossMarks = false;
    int32_t m_energy = 0;
    int32_t m_exploreCount = 0;
    int32_t m_bestScore = 0;
    uint16_t m_dungeonLevel = 0;
};
