#pragma once

#include <cstdint>
#include <map>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_ChapterData;

// The campaign's chapter and dungeon templates of both chapter lists
// ("xml/chapter/chapterlist.xml" and "chapterlist2.xml", each read at the
// first lookup of its list, once: a missing or unreadable file leaves that
// list empty; each chapter's dungeons from "xml/chapter/chapter_<id>.xml",
// read once per chapter and list on first use) and a progress point per list.
//
// It listens for 10209 (perfect-clear reward: failure boxes) and 10204 (read
// by the chapter interfaces, ignored here). It does not listen for 10202: the
// server speaks the layout the campaign interface reads, and the older layout
// read by sc_battle_progress() would turn it into wrong progress, so the
// progress points stay 0 unless a caller feeds that reader. Main thread only.
class QD_ChapterManager : public engine::CCObject {
public:
    /// The manager, made (replies registered; no list read yet) on first use.
    static QD_ChapterManager* getInstance();
    static void destroyInstance();
    ~QD_ChapterManager() override;

    virtual bool getIssuccess() const { return m_bIssuccess; }
    virtual void setIssuccess(bool value) { m_bIssuccess = value; }

    /// The first list's chapters (QD_ChapterData) in file order; owned.
    engine::CCArray* getChaperArray() const;
    /// The second list's chapters (all Type 12) in file order; owned.
    engine::CCArray* getChaperArray2() const;
    /// The first chapter of the first list with that id, or null.
    QD_ChapterData* getChapterDataByID(uint16_t id) const;
    /// The first chapter of the second list with that id, or null.
    QD_ChapterData* getChapterDataByID2(uint16_t id) const;
    /// The chapter's dungeons (QD_DungeonData) in file order, read first when
    /// absent; null when the chapter's file cannot be read. Owned.
    engine::CCArray* getDungeonArrayByChapterID(uint16_t chapterId);
    /// The same for the second list's cache (same file name pattern).
    engine::CCArray* getDungeonArrayByChapterID2(uint16_t chapterId);
    /// Reads the chapter's dungeon file unless done; 1 when the chapter's
    /// dungeons are known, 0 when the file cannot be read.
    int initDungeonsByChapterID(uint16_t chapterId);
    /// The same for the second list's cache.
    int initDungeonsByChapterID2(uint16_t chapterId);

    uint16_t getNowDungeon() const { return m_nNowDungeon; }
    void setNowDungeon(uint16_t value) { m_nNowDungeon = value; }
    uint16_t getNowChaper() const { return m_nNowChaper; }
    void setNowChaper(uint16_t value) { m_nNowChaper = value; }
    uint16_t getNowDungeon2() const { return m_nNowDungeon2; }
    void setNowDungeon2(uint16_t value) { m_nNowDungeon2 = value; }
    uint16_t getNowChaper2() const { return m_nNowChaper2; }
    void setNowChaper2(uint16_t value) { m_nNowChaper2 = value; }

    /// Marks each list's chapters passed (1, id below the list's NowChaper)
    /// or current (2, id equal; others keep theirs) and resets every dungeon
    /// of those lists (BestScore 0, LeftTime = MaxTimes), reading their files.
    void initChapterPassStatus();

    /// The campaign progress: 10201 (no body), reply 10202.
    void cs_battle_progress();
    /// The older 10202 layout: u16 NowDungeon, u16 NowChaper (0 and nothing
    /// changed when either is missing), u16 NowDungeon2, u16 NowChaper2, u16
    /// count, initChapterPassStatus(), then count u16 chapter ids marked
    /// IsNicePass (first list, else second). 1 when applied.
    int sc_battle_progress(SerBuffer* buf);
    /// Reply 10209: removes the waiting indicator; any result but 1 shows the
    /// "失败" box. True when the result was 1.
    bool sc_battle_perfect_reward(SerBuffer* buf);
    /// Reply handler: 10209 to sc_battle_perfect_reward; 10204 ignored.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_ChapterManager();
    /// Readers of the two lists; each marks its list read first, so a failed
    /// read is not tried again. The arrays are the manager's cache of the
    /// files, so a const lookup may fill them.
    void initChapterTemplete() const;
    void initChapterTemplete2() const;

    static QD_ChapterManager* s_pInstance;

    engine::CCArray* m_pChapters = nullptr;                // retained
    engine::CCArray* m_pChapters2 = nullptr;               // retained
    std::map<uint16_t, engine::CCArray*> m_dungeons;       // each retained
    std::map<uint16_t, engine::CCArray*> m_dungeons2;      // each retained
    uint16_t m_nNowDungeon = 0;
    uint16_t m_nNowChaper = 0;
    uint16_t m_nNowDungeon2 = 0;
    uint16_t m_nNowChaper2 = 0;
    bool m_bIssuccess = false;
    mutable bool m_bChaptersRead = false;
    mutable bool m_bChapters2Read = false;
};
