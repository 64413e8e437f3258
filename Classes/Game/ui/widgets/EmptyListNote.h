#pragma once

// A line of text in the middle of a list's frame, shown while the list has
// no row: an empty list says so instead of leaving its frame blank. The
// social windows and the race's live feeds share it.

namespace engine {
class CCLabelTTF;
class CCNode;
}  // namespace engine

namespace emptylistnote {

/// A hidden note added to `frame` (drawn over what the frame holds), centred
/// in it; null for a null frame.
engine::CCLabelTTF* add(engine::CCNode* frame, const char* text);

/// Shows `note` with `text` (null: its text as it is) when `rows` is 0,
/// hides it otherwise.
void show(engine::CCLabelTTF* note, unsigned int rows, const char* text);

}  // namespace emptylistnote
