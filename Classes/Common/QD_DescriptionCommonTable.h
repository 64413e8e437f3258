#pragma once

#include "cocoa/CCObject.h"

#include <map>
#include <string>

class DescriptionCommonUnit;
class QD_DescriptionCommon;

// The registry of every description table listed by
// "xml/description/config.xml", keyed by the file name as listed
// ("background_music.xml"). Built once, on first use, and never rebuilt:
// tables downloaded later are read at the next start. The configuration is
// read when the registry is built; each table it lists is read at the first
// lookup of that table, once. Main thread only.
class QD_DescriptionCommonTable : public engine::CCObject {
public:
    /// The registry, built on the first call.
    static QD_DescriptionCommonTable* getInstance();
    /// Releases the registry and its tables; the next getInstance() builds a
    /// new one from the files then present. Also run at process exit.
    static void destroyInstance();

    ~QD_DescriptionCommonTable() override;

    /// Registers every table the configuration file lists, in document order:
    /// each child element of its root whose first attribute is named "path"
    /// names one. A missing configuration leaves the registry empty.
    void loadConfig(std::string path);
    /// Registers "xml/description/" + key under `key`, to be read at the
    /// table's first lookup; a key already present keeps its first table. A
    /// missing file gives an empty table.
    void loadDesCommon(std::string key);

    /// The entry, owned by its table; null when the key or the id is absent.
    DescriptionCommonUnit* getDesCommon(std::string key, unsigned short id) const;
    /// The table, owned by the registry, read from its file at the first
    /// lookup; null when the key is absent.
    QD_DescriptionCommon* getTable(const std::string& key) const;

private:
    QD_DescriptionCommonTable();

    struct Entry {
        /// Retained once; released in the destructor.
        QD_DescriptionCommon* table = nullptr;
        /// Whether the file has been read (or found missing).
        bool read = false;
    };
    /// Mutable: a lookup reads its table the first time.
    mutable std::map<std::string, Entry> m_mapTables;
};
