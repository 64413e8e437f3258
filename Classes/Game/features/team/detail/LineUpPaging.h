#pragma once

// Rules the equipment page shares with the equipment compare view: which page
// a released drag settles on, the colour of a destiny by its unlock state, and
// the general's number and destiny labels.

#include "ccTypes.h"

class QD_DestinyData;
namespace engine {
class CCLabelTTF;
}

namespace lineup {

/// The page a drag of the paged view settles on. `x` is the container's x,
/// `width` the page width, `current` the page shown before the drag, `step`
/// the last scroll step in x truncated to a whole number (0: released
/// slowly). Past a fifth of a page a flick turns one page; a slow release
/// turns only past half a page. Clamped to 0 .. pages - 1 (0 without pages).
int pageAfterDrag(float x, float width, int current, int step, int pages);

/// Destiny label colour by `IsUnLockDestiny`: 1 yellow (255, 255, 0),
/// 2 (67, 248, 255), anything else grey (200, 200, 200).
engine::ccColor3B destinyColour(int unlock);

/// Writes `value` with `format` (one %llu) into the label; null is skipped.
void setNumber(engine::CCLabelTTF* label, const char* format, unsigned long long value);

/// Shows "[name]" of the destiny in the label, or hides the label when there
/// is no destiny. True when shown (the caller then colours it).
bool showDestinyName(engine::CCLabelTTF* label, const QD_DestinyData* destiny);

}  // namespace lineup
