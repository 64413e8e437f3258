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

    // What the events screen and its button read. The event is not built
    // yet: it is never open and has no free explorations.
    /// 1 while the event is open.
    int getIsOpen() const { return 0; }
    /// Free explorations left.
    int getFreeTimes() const { return 0; }

private:
    QD_KingTreasuresEventManager() = default;
};
