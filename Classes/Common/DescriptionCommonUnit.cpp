/*
 * Keeps an entry's fields in a map and answers in two steps: queryValue copies the text into the
 * entry, then toInt converts that copy.
 */
#include "Common/DescriptionCommonUnit.h"

#include <cstdlib>

void DescriptionCommonUnit::insertPair(const std::string& name, const std::string& text)
{
    m_mapFields.emplace(name, text);
}

DescriptionCommonUnit* DescriptionCommonUnit::queryValue(const std::string& name)
{
    const auto found = m_mapFields.find(name);
    // A missing name clears the previous answer, so no stale value is read.
    m_sValue = found != m_mapFields.end() ? found->second : std::string();
    return this;
}

int DescriptionCommonUnit::toInt() const
{
    return std::atoi(m_sValue.c_str());
}
