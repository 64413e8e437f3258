#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

class JN_BattleInfo;
class JN_ChapterData;
class JN_ChapterPage;
class JN_ChapterProgress;

// The interface of one chapter of one difficulty: it fetches and keeps the
// chapter's battle info (reply 10204, asked the first time the chapter is
// opened), opens the chapter window and answers the chapter's stars and
// completion. Made and cached by the campaign configuration. Main thread only.
class JN_ChapterInterface : public NSGameFunction::CCFunctionInterface {
public:
    /// Autoreleased interface of that difficulty, page and chapter.
    static JN_ChapterInterface* create(int type, int pageId, int chapterId);
    ~JN_ChapterInterface() override;

    /// A new JN_NodeChapterEntry on this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new JN_LayerChapterWnd on this interface, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    /// Nothing while the progress of this difficulty is below the chapter;
    /// the chapter window at once when the battle info is held; else the
    /// waiting indicator (15 s) and 10203, the window following its reply.
    void onEntryClicked(engine::CCObject* sender) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    void onLoadingScene() override {}

    virtual int getType() const { return m_nType; }
    virtual int getChapterId() const { return m_nChapterId; }
    virtual int getPageId() const { return m_nPageId; }

    /// Reply 10204: removes the waiting indicator, stops listening, applies
    /// the body when its type is this interface's, then enterChapter().
    void sc_battle_info(SerBuffer* buf);
    /// Empties the modal queue and puts the chapter window in the main
    /// scene's sub-layer (then its goMessageShow()); 0 with the toast
    /// "尚未开启该章节" when the window cannot be built.
    int enterChapter();

    /// Function 303's progress of this difficulty, or null.
    JN_ChapterProgress* getChapterProgress() const;
    /// The chapter as placed on its page, or null.
    JN_ChapterData* getChapterData() const;
    /// The chapter's page, or null.
    JN_ChapterPage* getChapterPage() const;
    /// The battle info, null before the first 10204.
    JN_BattleInfo* getBattleInfo() const { return m_pBattleInfo; }
    /// 0 without battle info, else its getBattleStar().
    int getChapterStar() const;
    /// 1 when the progress has moved on to a later chapter.
    int complated() const;

protected:
    JN_ChapterInterface(int type, int pageId, int chapterId);

private:
    int m_nType = 0;
    int m_nChapterId = 0;
    int m_nPageId = 0;
    JN_BattleInfo* m_pBattleInfo = nullptr;  // retained
};
