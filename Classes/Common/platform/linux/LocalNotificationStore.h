#pragma once

// Local notifications on Linux: nothing is delivered; the scheduled
// notifications are kept as one small JSON file in the writable folder
// ("local_notifications.json"), which tests and tools read. Implements
// schedule, cancel by the user-info "key" and cancel all. A file that cannot
// be parsed reads as empty and is rewritten; a failed write keeps the old
// file (the new content goes to a temporary file that replaces it).
// Main thread only.

#include <string>
#include <vector>

/// One scheduled notification.
struct LocalNotification {
    long long fireTime = 0;  ///< seconds since the epoch
    std::string timeZone;    ///< the device's zone at scheduling ("" when unknown)
    std::string body;        ///< the text shown
    std::string key;         ///< the user-info value under "key"
    int badge = 1;           ///< icon badge number
    std::string sound = "default";
};

class LocalNotificationStore {
public:
    /// The store kept at `path`.
    explicit LocalNotificationStore(std::string path);
    /// The store in the writable folder of the file utilities.
    static LocalNotificationStore inWritableFolder();

    /// The scheduled notifications in scheduling order; empty for a missing
    /// or corrupt file (a corrupt file is rewritten empty).
    std::vector<LocalNotification> load() const;
    /// Appends one; false when the file cannot be written (it stays as it was).
    bool schedule(const LocalNotification& notification);
    /// Cancels the first notification whose key is `key`; false when none or
    /// the file cannot be written.
    bool cancelByKey(const std::string& key);
    /// Cancels every notification; false when the file cannot be written.
    bool cancelAll();

    const std::string& path() const { return m_path; }

private:
    bool save(const std::vector<LocalNotification>& notifications) const;

    std::string m_path;
};
