#pragma once

#include <ctime>

namespace engine {
class CCArray;
}
class QD_NotificationData;

// The store of named reminders that features record while the game runs and
// that become local notifications when the game goes to the background.
// Main thread only.
class QD_NotificationManager {
public:
    /// The store, made empty on first use.
    static QD_NotificationManager* getInstence();
    /// Destroys the store.
    static void purgeData();
    /// The device clock used for record times (tests replace it; null: time()).
    static void setDeviceClock(std::time_t (*clock)());

    /// Stores a reminder due `seconds` from now (whole seconds) unless one of
    /// that name is stored already (false, the older one keeps its time).
    bool setLocalTips(const char* text, float seconds, const char* name, int type);
    /// Removes the first stored reminder of that name.
    void removeTipsByName(const char* name);
    /// Reminders whose time has come are dropped; those still due are
    /// scheduled as local notifications when they are exploration reminders
    /// (type 0) and the user default "adventure" is on; others stay stored.
    void loadTips();
    /// Cancels the notification of every stored reminder, then empties the store.
    void removeTips();
    /// The stored reminder of that name, or null.
    QD_NotificationData* findTips(const char* name) const;
    /// Stored reminders in insertion order.
    engine::CCArray* getTips() const { return m_pTips; }

private:
    QD_NotificationManager();
    ~QD_NotificationManager();

    engine::CCArray* m_pTips = nullptr;  // QD_NotificationData, insertion order
};
