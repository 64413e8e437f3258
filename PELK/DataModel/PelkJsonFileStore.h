#pragma once

// A small persistent dictionary kept as one JSON object in a file (0600).
// Reading a missing file gives an empty store; what is not the store's own
// (a link, something above 1 MiB, a file that is not a JSON object) is set
// aside under "<name>.corrupt" (never overwritten) with one log line, and the
// store starts empty. Writes go through the data folder's writer (a new file
// of this writer's own, then a rename), one at a time across every process
// on the folder (a lock on "<name>.lock"). A private store keeps its folder
// at 0700 and its file enciphered (AES Crypt format) with a random key made
// once, on its first write, and kept beside it in "<name>.key" (0600); a
// file that is not enciphered or does not decipher (altered, or without its
// key) is set aside as an unreadable one.
// The file is read once and kept; a write merges: under the write lock the
// file is read again and only the keys this object set or removed since its
// last write are changed in it, so what other processes on the folder wrote
// meanwhile under other keys is kept. reload() reads the file again.
// One thread per store object.

#include <json/value.h>

#include <map>
#include <string>

class PelkJsonFileStore {
public:
    /// `folder` ends with "/"; it is created when missing.
    PelkJsonFileStore(std::string folder, std::string fileName, bool privateToUser);
    ~PelkJsonFileStore();
    PelkJsonFileStore(const PelkJsonFileStore&) = delete;
    PelkJsonFileStore& operator=(const PelkJsonFileStore&) = delete;

    /// The value under key; null when absent.
    Json::Value objectForKey(const std::string& key);
    void setObject(const std::string& key, const Json::Value& value);
    void removeObjectForKey(const std::string& key);
    /// Writes the file; false (with one log line) when it cannot be written.
    bool synchronize();
    /// Reads the file again (the changes not yet written stay on top).
    void reload();

    const std::string& path() const { return m_path; }

private:
    void load();
    /// The file's values into m_values; `locked`: the caller holds the
    /// store's lock already.
    void readFile(bool locked);
    /// Puts the changes not yet written over m_values.
    void applyChanges();
    /// Reads the store's key into m_key; false when there is none usable.
    bool readKey();
    /// The key on disk into m_key, made and kept when there is none; the
    /// store is locked for writing. False when there is no key.
    bool makeKey();
    /// Moves the file aside as "<name>.corrupt" with one log line.
    void setAside(const std::string& why);

    std::string m_folder;
    std::string m_path;
    bool m_private = false;
    bool m_loaded = false;
    Json::Value m_values{Json::objectValue};
    /// Keys set (true, with the value) or removed (false) since the last write.
    std::map<std::string, std::pair<bool, Json::Value>> m_changes;
    /// The private store's key (hexadecimal), wiped with the store.
    std::string m_key;
};
