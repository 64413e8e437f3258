#pragma once

// A small persistent dictionary kept as one JSON object in a file. Reading a
// missing file gives an empty store; a file that is not a JSON object is set
// aside under "<name>.corrupt" (never overwritten) with one log line, and the
// store starts empty. Writes go to an exclusively created temporary file
// that does not follow links, then a rename over the file. A private store
// keeps its folder at 0700 and its file at 0600, enciphered (AES Crypt
// format) with a random key made on its first write and kept beside it in
// "<name>.key" (0600); one written as plain JSON before is read and
// enciphered at once, and one that does not decipher (altered, or without
// its key) is set aside as an unreadable one.
// Main thread only.

#include <json/value.h>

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

    const std::string& path() const { return m_path; }

private:
    void load();
    /// Loads the store's key into m_key; with `make`, makes and keeps a new
    /// one when there is none. False when there is no key.
    bool haveKey(bool make);

    std::string m_folder;
    std::string m_path;
    bool m_private = false;
    bool m_loaded = false;
    Json::Value m_values{Json::objectValue};
    /// The private store's key (hexadecimal), wiped with the store.
    std::string m_key;
};
