#pragma once

#include <string>

// The firecracker event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_FireCrackerManager {
public:
    /// The store, made on first use.
    static QD_FireCrackerManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    // What the events screen reads. The event is not built yet: it is never
    // open and names no button.
    /// 1 while the event is open.
    int getIsOpen() const { return 0; }
    /// The layout or frame name of its button on the events screen.
    std::string getActivityIcon() const { return ""; }
    std::string getActivityName() const { return ""; }

private:
    QD_FireCrackerManager() = default;
};
