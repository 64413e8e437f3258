#pragma once

#include "cocoa/CCArray.h"

class JN_ChapterData;
class JN_ChapterInterface;
class JN_ChapterPage;
class JN_ChapterPageList;
class QD_XmlFile;

// The campaign configuration: one page list per difficulty (1 normal, 2 hard,
// 3 god), each read from "xml/chapter/chapterpage1.xml", and the cache of
// chapter interfaces. Lives from first use until the campaign interface
// (function 303) is destroyed. A query for a difficulty outside 1 to 3, or
// with the file missing, answers 0 (or null). Main thread only.
//
// The cache keeps every interface it made; asked with a page id that is not
// the chapter's own page, queryChapterInterface() makes and caches a new one
// each time (all with the real page id).
class JN_AbsolvedConfigure {
public:
    /// The configuration, made and read on first use (a failed read is logged
    /// and the instance still returned).
    static JN_AbsolvedConfigure* getInstance();
    /// Deletes the configuration (and releases its cache).
    static void destroyInstance();
    /// True while a configuration exists.
    static bool hasInstance();

    virtual ~JN_AbsolvedConfigure();
    /// Reads the page list of each difficulty. True.
    virtual bool init();

    /// Replaces *list with the first "ChapterPages" element of `file` that
    /// initialises; 0 when the file cannot be opened or has no such element.
    int readPageList(const char* file, JN_ChapterPageList** list);

    int queryChapterPage(int type, int pageId, JN_ChapterPage** out) const;
    int queryChapterData(int type, int pageId, int chapterId, JN_ChapterData** out) const;
    int queryPageByTypeAndChapterId(int type, int chapterId, JN_ChapterPage** out) const;
    /// 1 when a page of that difficulty holds the chapter.
    int chapterExist(int type, int chapterId) const;
    /// The cached interface for (type, page id, chapter id), else a new one
    /// (cached); 0 when none can be made.
    int queryChapterInterface(int type, int pageId, int chapterId, JN_ChapterInterface** out);
    /// A new autoreleased interface for the chapter in its own page (the page
    /// id argument is not used), or null.
    JN_ChapterInterface* createChapterInterface(int type, int pageId, int chapterId) const;
    /// Opens the chapter through its interface; 0 without one.
    int goChapter(int type, int pageId, int chapterId);

    /// The page list of a difficulty, or null.
    JN_ChapterPageList* getPageList(int type) const;

protected:
    JN_AbsolvedConfigure();

private:
    /// readPageList() over an open file.
    static int readPageList(QD_XmlFile* file, JN_ChapterPageList** list);

    JN_ChapterPageList* m_pLists[3] = {nullptr, nullptr, nullptr};  // retained
    engine::CCArray* m_pInterfaces = nullptr;                        // retained
};
