#pragma once

#include <cstdint>

namespace engine {
class CCArray;
}
class QD_DungeonData;

// The dungeon list of one chapter, "xml/chapter/chapter_<id>.xml": every
// "Dungeon" child of the root, its attributes in the file's fixed order. The
// campaign and the exploration keep their own record kinds of the same rows.
namespace campaign_detail {

/// Makes one empty record (reference count 1, owned by the caller).
using DungeonMaker = QD_DungeonData* (*)();

/// The chapter's dungeons in file order, each made by `make` and filled from
/// its row, with LeftTime = MaxTimes; a retained array the caller releases, or
/// null when the file cannot be read. Morale is not kept here.
engine::CCArray* readChapterDungeons(uint16_t chapterId, DungeonMaker make);

}  // namespace campaign_detail
