#pragma once

#include <cstdint>

namespace engine {
class CCArray;
}
struct SerBuffer;
class QD_KingFightUnit;

// The readers of the king tournament's report and rank replies, which the
// king page turns into the lists of its report and rank windows.
namespace kinglists {

/// 12151 {u16 n; n x (name A, name B, u8 Type, u64 replay id)} into `list`
/// (row 0 shown at the bottom): each stage's fights under their header, the
/// round's champion line below the final. A reply cut short lists the fights
/// read whole. Answers the count n the reply announced (0 when it is missing).
unsigned int readHistory(SerBuffer* buffer, engine::CCArray* list);

/// Puts the stage header of `fight` into `list`: at `index` when that is
/// inside the list (the header of the stage before the fight's, which closes
/// it above), else at the end (the fight's own stage).
void addDescribe(const QD_KingFightUnit* fight, engine::CCArray* list, unsigned int index);

/// 12161 {u8 unused; u16 n; n x (u32 total, u16 m, m x u16 score, name)} into
/// `list` of QD_KingRankUnit: the first three scores of a row are its round
/// scores, the rest are dropped. A reply cut short lists the rows read whole.
/// Answers the count n the reply announced (0 when it is missing).
unsigned int readRank(SerBuffer* buffer, engine::CCArray* list);

}  // namespace kinglists
