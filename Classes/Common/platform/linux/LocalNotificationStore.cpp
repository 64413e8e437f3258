/*
 * Keeps the scheduled notifications in one JSON file, with no copy in memory. Scheduling and
 * cancelling by key load the whole list, edit it and write it all back. Loading replaces a file
 * that parse rejects with an empty list. The result of the final write is what callers get back.
 */
#include "Common/platform/linux/LocalNotificationStore.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include "Common/ClientStateFiles.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

namespace {

constexpr const char* kFileName = ClientStateFiles::kLocalNotifications;

/// Reads the notifications of `text`; false when it is not the file's form.
bool parse(const std::string& text, std::vector<LocalNotification>& out)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) return false;
    const Json::Value& list = root["notifications"];
    if (!list.isArray()) return false;
    for (const Json::Value& entry : list) {
        // fireTime and key are required, and one bad entry rejects the whole file. Entries read
        // before it are already in out, so load clears the list after a failure.
        if (!entry.isObject() || !entry["fireTime"].isIntegral() || !entry["key"].isString()) return false;
        auto text = [&entry](const char* name, const char* fallback) {
            const Json::Value& value = entry[name];
            return value.isString() ? value.asString() : std::string(fallback);
        };
        LocalNotification n;
        // isIntegral also accepts values too large for Int64, such as 2^63; asInt64 then throws,
        // and load handles that as a corrupt file.
        n.fireTime = entry["fireTime"].asInt64();
        n.timeZone = text("timeZone", "");
        n.body = text("body", "");
        n.key = entry["key"].asString();
        // Optional fields fall back instead of rejecting the entry: a badge stored as the text "3"
        // reads as 1.
        n.badge = entry["badge"].isInt() ? entry["badge"].asInt() : 1;
        n.sound = text("sound", "default");
        out.push_back(std::move(n));
    }
    return true;
}

}  // namespace

LocalNotificationStore::LocalNotificationStore(std::string path) : m_path(std::move(path)) {}

LocalNotificationStore LocalNotificationStore::inWritableFolder()
{
    // The name is appended with no separator, so the writable path must end in one.
    return LocalNotificationStore(engine::CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName);
}

std::vector<LocalNotification> LocalNotificationStore::load() const
{
    std::vector<LocalNotification> notifications;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return notifications;  // nothing scheduled yet
    std::ostringstream text;
    text << in.rdbuf();
    bool parsed = false;
    try {
        parsed = parse(text.str(), notifications);
    } catch (const std::exception&) {  // a value out of the integer range
        parsed = false;
    }
    if (!parsed) {
        engine::CCLog("local notifications: %s is corrupt; starting empty", m_path.c_str());
        notifications.clear();
        // The result is ignored because the caller gets an empty list either way; if the write
        // fails, the next load meets the same file and tries again.
        save(notifications);
    }
    return notifications;
}

bool LocalNotificationStore::save(const std::vector<LocalNotification>& notifications) const
{
    Json::Value list(Json::arrayValue);
    for (const LocalNotification& n : notifications) {
        Json::Value entry(Json::objectValue);
        entry["fireTime"] = static_cast<Json::Int64>(n.fireTime);
        entry["timeZone"] = n.timeZone;
        entry["body"] = n.body;
        entry["key"] = n.key;
        entry["badge"] = n.badge;
        entry["sound"] = n.sound;
        list.append(entry);
    }
    Json::Value root(Json::objectValue);
    root["notifications"] = list;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    const std::string text = Json::writeString(writer, root);

    if (engine::platform::writeOwnFile(m_path, text)) return true;
    engine::CCLog("local notifications: cannot write %s; the old file stays", m_path.c_str());
    return false;
}

bool LocalNotificationStore::schedule(const LocalNotification& notification)
{
    // A missing or corrupt file gives an empty list here, so the new notification becomes the only
    // entry.
    std::vector<LocalNotification> notifications = load();
    notifications.push_back(notification);
    return save(notifications);
}

bool LocalNotificationStore::cancelByKey(const std::string& key)
{
    std::vector<LocalNotification> notifications = load();
    for (auto it = notifications.begin(); it != notifications.end(); ++it) {
        if (it->key == key) {
            // erase invalidates the iterator, so the loop must not go on. Later entries with the
            // same key stay scheduled.
            notifications.erase(it);
            return save(notifications);
        }
    }
    return false;
}

bool LocalNotificationStore::cancelAll()
{
    // With no file there is nothing to cancel, and none is created. Otherwise the empty list is
    // written without parsing the old content, so a corrupt file is replaced too.
    std::ifstream probe(m_path);
    if (!probe) return true;  // nothing scheduled
    return save({});
}
