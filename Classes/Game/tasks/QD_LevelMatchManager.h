#pragma once

// The level-match event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_LevelMatchManager {
public:
    /// The store, made on first use.
    static QD_LevelMatchManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroy();

private:
    QD_LevelMatchManager() = default;
};
