#pragma once

#include <cstdint>
#include <map>

#include "ui/nav/CCFunctionInterface.h"

namespace engine {
class CCArray;
}
class JN_ChapterProgress;

// The campaign feature (function type 303): the player's progress per
// difficulty and the set of chapters cleared with three stars on every
// dungeon (reply 10202, newer layout), the difficulty and page the page window
// shows, the page window and the entrance. Registered for 10202 and 10204
// (10204 ignored here) from construction to destruction; destroying it
// destroys the campaign configuration. Main thread only.
class JN_AbsolvedInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 303;

    JN_AbsolvedInterface();
    ~JN_AbsolvedInterface() override;

    /// A new JN_AbsolvedEntranceWnd on this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new JN_LayerAbsolvedPage on this interface, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    /// Sends 10201.
    void onLoadingScene() override;

    virtual int getCurrentType() const { return m_nCurrentType; }
    virtual void setCurrentType(int type) { m_nCurrentType = type; }
    virtual int getCurrentPage() const { return m_nCurrentPage; }
    virtual void setCurrentPage(int page) { m_nCurrentPage = page; }

    /// 10201 (no body), reply 10202.
    static void cs_battle_progress();
    /// 10203 {u8 type, u16 chapter}, reply 10204; registers no handler.
    static void cs_battle_info(uint8_t type, uint16_t chapterId);
    /// 10206 {u8 type, u16 dungeon}, reply 10207; registers no handler.
    static void cs_battle_challenge(uint8_t type, uint16_t dungeonId);

    /// Reply 10202: u16 count x JN_ChapterProgress (replacing the list; only
    /// records read whole are kept), u16 count x u16 perfect chapter ids
    /// (added to the set, which is never emptied), then resetCurrentPageId().
    void sc_battle_progress(SerBuffer* buf);
    /// CurrentPage = the page of CurrentType holding its progress's chapter,
    /// when both exist; otherwise unchanged.
    void resetCurrentPageId();
    /// The first progress record of that difficulty, or null.
    JN_ChapterProgress* getChapterProgressByType(int type) const;
    /// The progress records (JN_ChapterProgress); owned.
    engine::CCArray* getChapterProgressArray() const { return m_pProgress; }
    /// Adds a chapter id to the perfect set.
    void addPerfectDungeonID(uint16_t chapterId);
    /// Whether the chapter id is in the perfect set.
    bool isDungeonPerfect(uint16_t chapterId) const;

private:
    engine::CCArray* m_pProgress = nullptr;  // retained
    std::map<uint16_t, uint16_t> m_perfect;
    int m_nCurrentType = 1;
    int m_nCurrentPage = 0;
};
