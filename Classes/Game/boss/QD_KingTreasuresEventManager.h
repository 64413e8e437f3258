#pragma once

// The treasure-house event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_KingTreasuresEventManager {
public:
    /// The store, made on first use.
    static QD_KingTreasuresEventManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

private:
    QD_KingTreasuresEventManager() = default;
};
