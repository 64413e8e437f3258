#pragma once

#include <map>
#include <string>

// One entry of a description table: every attribute of the entry's element
// except the first (which is the entry id), by name. queryValue() keeps its
// answer in the entry, so a lookup and the read of its result belong together
// (main thread only).
class DescriptionCommonUnit {
public:
    /// Adds a field unless one of that name exists (the first stays).
    void insertPair(const std::string& name, const std::string& text);
    /// Makes the field's text (empty when absent) the current value; returns
    /// this entry so calls chain: unit->queryValue("rankup")->toInt().
    DescriptionCommonUnit* queryValue(const std::string& name);
    /// atoi of the current value; 0 when empty.
    int toInt() const;
    /// A copy of the current value.
    std::string toString() const { return m_sValue; }

private:
    std::map<std::string, std::string> m_mapFields;
    std::string m_sValue;
};
