#pragma once

// The campaign store: chapters, dungeons and the player's progress through them.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_ChapterManager {
public:
    /// The store, made on first use.
    static QD_ChapterManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The campaign progress: 10201 (no body), reply 10202.
    void cs_battle_progress();

private:
    QD_ChapterManager() = default;
};
