#pragma once

#include <cstdint>
#include <map>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class QD_ChapterData;

// The campaign's chapter and dungeon templates. For now: the chapters of the
// first list ("xml/chapter/chapterlist.xml", read when the manager is made)
// and each chapter's dungeons ("xml/chapter/chapter_<id>.xml", read on first
// use), by id and name. Main thread only.
class QD_ChapterManager : public engine::CCObject {
public:
    /// The manager, made (chapter list read) on first use.
    static QD_ChapterManager* getInstance();
    static void destroyInstance();
    ~QD_ChapterManager() override;

    /// The first list's chapters (QD_ChapterData) in file order; owned.
    engine::CCArray* getChaperArray() const { return m_pChapters; }
    /// The first chapter of the first list with that id, or null.
    QD_ChapterData* getChapterDataByID(uint16_t id) const;
    /// The chapter's dungeons (QD_DungeonData) in file order, read first when
    /// absent; null when the chapter's file cannot be read. Owned.
    engine::CCArray* getDungeonArrayByChapterID(uint16_t chapterId);
    /// Reads the chapter's dungeon file unless done; 1 when the chapter's
    /// dungeons are known, 0 when the file cannot be read.
    int initDungeonsByChapterID(uint16_t chapterId);

    /// The campaign progress: 10201 (no body), reply 10202.
    void cs_battle_progress();

private:
    QD_ChapterManager();
    void initChapterTemplete();

    static QD_ChapterManager* s_pInstance;

    engine::CCArray* m_pChapters = nullptr;               // retained
    std::map<uint16_t, engine::CCArray*> m_dungeons;      // each retained
};
