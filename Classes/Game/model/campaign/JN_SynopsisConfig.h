#pragma once

#include <string>

namespace engine {
class CCArray;
}
class JN_SynopsisItem;

// The campaign plots of "xml/synopsis.xml" ("synopsis|plots"), looked up by
// dungeon id and condition. Main thread only.
class JN_SynopsisConfig {
public:
    /// The configuration, read on first use; a failed read logs
    /// "[Error]:JN_SynopsisConfig init failed" and leaves it empty.
    static JN_SynopsisConfig* getInstance();
    static void destroyInstance();
    /// True while the table exists.
    static bool hasInstance();
    virtual ~JN_SynopsisConfig();

    /// Reads the file; false when it cannot be opened.
    virtual bool init();
    /// The first plot of that dungeon and condition, or null.
    JN_SynopsisItem* querySynopsisItem(int dungeonId, int condition) const;
    /// Appends that plot's lines to *out; false when out or *out is null or no plot matches.
    bool querySynopsisItem(int dungeonId, int condition, engine::CCArray** out) const;

private:
    JN_SynopsisConfig();

    std::string m_name;
    engine::CCArray* m_pItems = nullptr;  // retained, file order
};
