#pragma once

// The god-challenge data.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_GodDataManager {
public:
    /// The store, made on first use.
    static QD_GodDataManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

private:
    QD_GodDataManager() = default;
};
