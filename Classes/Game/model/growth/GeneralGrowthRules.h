#pragma once

#include <cstdint>

namespace engine {
class CCArray;
}
class GerData;

// The arithmetic and choices of the general growth windows, kept apart from
// the windows so that what they preview is what the server will do: the
// experience a food list gives, the level and bar it leads to, the generals a
// list may offer, the automatic food of a level-up and of a rank-up, and the
// coin a rank-up costs. Everything reads the general store, the line-up and
// the role as they stand. Main thread only.
namespace generalgrowth {

/// A level-up eats at most this many generals at once.
constexpr unsigned int kMaxFood = 8;
/// Ranks end at 20; the ordinary rank-up stays inside a band of ten.
constexpr int kMaxRank = 20;

/// The experience the first kMaxFood generals of `foods` (GerData) give: each
/// its star's base plus half its own experience, truncated after each
/// addition; a food of an unknown star adds nothing.
unsigned long long foodExperience(engine::CCArray* foods);

/// The level `exp` reaches, never above the role's level.
int previewLevel(unsigned long long exp, int roleLevel);

/// How far (0 to 100) a general of `level` with `exp` stands inside its level;
/// 0 when the table gives the level no span.
float levelProgress(unsigned long long exp, int level);

/// Generals the food list offers for `traineeUid`: the owned generals from the
/// last to the first without Home Land workers, line-up and lieutenant
/// generals and the trainee. Fills `out` (emptied first).
void foodCandidates(unsigned long long traineeUid, engine::CCArray* out);

/// Generals the sale window offers: the owned generals from the last to the
/// first without line-up and lieutenant generals. Fills `out` (emptied first).
void saleCandidates(engine::CCArray* out);

/// Appends to `foods` the level-up foods the automatic choice takes for the
/// trainee, up to the experience that brings it to the role's level and never
/// beyond kMaxFood entries; the number appended.
int autoFill(unsigned long long traineeUid, engine::CCArray* foods, int roleLevel);

/// The rank-up food the window picks by itself for the trainee: same template
/// star, not the trainee, not an experience card, line-up, lieutenant or Home
/// Land general; its own kind first, then rank, level and kind ascending. Null
/// when there is none.
GerData* autoRankUpFood(unsigned long long traineeUid);

/// Rank after eating a food of `foodRank` (negative: no food), kept inside the
/// trainee's band.
int rankAfter(int rank, int foodRank);

/// Coin a rank-up from `rank` to `newRank` of a general of `star` costs, with a
/// food of (`foodStar`, `foodRank`) or without one (`foodRank` negative), from
/// the rank cost table; never below 0.
long long rankUpCost(int star, int rank, int foodStar, int foodRank, int newRank);

}  // namespace generalgrowth
