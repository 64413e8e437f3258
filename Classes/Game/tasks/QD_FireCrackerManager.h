#pragma once

// The firecracker event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_FireCrackerManager {
public:
    /// The store, made on first use.
    static QD_FireCrackerManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

private:
    QD_FireCrackerManager() = default;
};
