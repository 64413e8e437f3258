#pragma once

#include <string>

namespace engine {
class CCPoint;
}

// Read access to the description tables by file key, entry id and attribute.
class QD_GameInfo {
public:
    /// Name of the attribute holding an entry's text in the one language used.
    static const char* const kLanguage;

    /// The field's text; empty when the table, the entry or the field is
    /// absent. Example: GetConfigValue("background_music.xml", 7, "filepath").
    static std::string GetConfigValue(std::string key, unsigned short id, std::string attribute);
    /// GetConfigValue with the language attribute.
    static std::string GetDescription(std::string key, unsigned short id);
};
