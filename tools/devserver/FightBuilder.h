#pragma once

// Fights as the game server plays them for the dev server: the role's
// line-up on the first side, a like number of opponents on the second, and
// rows that end with the side the data's record names as the winner. The
// record of a fight reply keeps everything around its fight (result, reward,
// score, the reply's own fields); only the fight body in it is replaced.

#include "WorldData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace devserver {

class FightBuilder {
public:
    /// `world` is not owned and outlives the builder; its general table gives
    /// a general kind's HP where a general carries none.
    explicit FightBuilder(const World& world);

    /// The generals of the role's line-up, each at its position 1 to 6.
    std::vector<FightSeat> lineup(const Role& role) const;

    /// As many opponents as `own` fields, at positions -1, -2, ...: the
    /// record's own second side in turn, then further general kinds of the
    /// general table (without one, the kinds of `own`), each with its kind's HP.
    std::vector<FightSeat> opponents(const RecordedFight& record, const std::vector<FightSeat>& own) const;

    /// A team of {type, level, rank} generals (another player's, as the data
    /// gives it) as second-side fighters at -1, -2, ... (at most six).
    std::vector<FightSeat> team(const std::vector<std::array<uint16_t, 3>>& generals) const;

    /// Monsters of {type, level, rank, position 1-6} as second-side fighters,
    /// each at the negative of its position.
    std::vector<FightSeat> placed(const std::vector<std::array<uint16_t, 4>>& foes) const;

    /// A fight body: every fighter of the losing side strikes once and falls
    /// to the winning side, which keeps every fighter standing. `firstWins`
    /// names the winner. A losing side's strikes share `strikeDamage` when it
    /// is above 0 (else each takes a fifth of the target's HP, never all of it).
    static Bytes build(const std::vector<FightSeat>& first, const std::vector<FightSeat>& second, bool firstWins,
                       uint64_t strikeDamage = 0);

    /// `reply` with its recorded fight (read by readFightRecord) replaced by `fight`.
    static Bytes splice(const Bytes& reply, const RecordedFight& record, const Bytes& fight);

    /// `reply` with the recorded fight at `at` replaced by one between the
    /// role's line-up and as many opponents, with the record's winner. The
    /// reply stays as it is when the role has no line-up or the record holds
    /// no whole fight at `at`. `against`, when given and not empty, is the
    /// second side instead.
    Bytes withLineup(const Bytes& reply, size_t at, const Role& role,
                     const std::vector<FightSeat>* against = nullptr) const;

    /// `reply` with the recorded fight at `at` replaced by one between two
    /// players' teams of {type, level, rank} (the first at 1, 2, ..., the
    /// second at -1, -2, ...), won by the first when `firstWins`. The reply
    /// stays as it is when a team is empty or the record is not whole.
    Bytes between(const Bytes& reply, size_t at, const std::vector<std::array<uint16_t, 3>>& first,
                  const std::vector<std::array<uint16_t, 3>>& second, bool firstWins) const;

private:
    uint32_t kindHp(uint16_t type, uint32_t fallback) const;

    const World& m_world;
};

}  // namespace devserver
