#pragma once

#include <cstdint>
#include <vector>

#include "model/social/JN_SystemMailData.h"

// The system-mail templates of "xml/email_system.xml", read once when the
// manager is made (a missing file leaves the table empty); the feature
// registry destroys it when it is destroyed itself. Main thread only.
class JN_SystemDataManager {
public:
    static constexpr const char* kFile = "xml/email_system.xml";

    /// The singleton, made and loaded on first use.
    static JN_SystemDataManager* getInstance();
    /// True while it exists.
    static bool hasInstance();
    /// Destroys it; the next getInstance() makes a fresh one.
    static void destroyInstance();

    /// The system-mail template with that id (the first in table order), or null.
    const JN_SystemMailData* queryMailDataByMailTid(uint16_t templateId) const;
    /// Appends a template to the table.
    void addMailData(const JN_SystemMailData& data) { m_mailData.push_back(data); }

    /// Reads the templates, in file order; true in every case.
    bool init();

private:
    JN_SystemDataManager() = default;

    std::vector<JN_SystemMailData> m_mailData;
};
