#pragma once

#include "cocoa/CCObject.h"

#include <map>
#include <string>

class DescriptionCommonUnit;
class QD_DescriptionCommon;

// The registry of every description table listed by
// "xml/description/config.xml", keyed by the file name as listed
// ("background_music.xml"). Built once, on first use, and never rebuilt:
// tables downloaded later are read at the next start. Main thread only.
class QD_DescriptionCommonTable : public engine::CCObject {
public:
    /// The registry, built on the first call.
    static QD_DescriptionCommonTable* getInstance();
    /// Releases the registry and its tables; the next getInstance() builds a
    /// new one from the files then present. Also run at process exit.
    static void destroyInstance();

    ~QD_DescriptionCommonTable() override;

    /// Loads every table the configuration file lists, in document order: each
    /// child element of its root whose first attribute is named "path" names
    /// one. A missing configuration leaves the registry empty.
    void loadConfig(std::string path);
    /// Loads "xml/description/" + key under `key`; a key already present keeps
    /// its first table. A missing file registers an empty table.
    void loadDesCommon(std::string key);

    /// The entry, owned by its table; null when the key or the id is absent.
    DescriptionCommonUnit* getDesCommon(std::string key, unsigned short id) const;
    /// The table, owned by the registry; null when the key is absent.
    QD_DescriptionCommon* getTable(const std::string& key) const;

private:
    QD_DescriptionCommonTable();

    /// Each table retained once; released in the destructor.
    std::map<std::string, QD_DescriptionCommon*> m_mapTables;
};
