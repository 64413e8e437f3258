#pragma once

// The king event's store (it also hears the king-event message 12103).
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_KingDataManager {
public:
    /// The store, made on first use.
    static QD_KingDataManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// Enters the king event: 12101 (no body), reply 12102.
    void cs_king_enter();

    /// Leaves the king event: 12106 (no body), reply id 12106.
    void cs_king_quit();

private:
    QD_KingDataManager() = default;
};
