/*
 * Fetches one field of one table entry through the shared registry, which the first call builds,
 * and turns a missing table or entry into an empty string.
 */
#include "Common/QD_GameInfo.h"

#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_DescriptionCommonTable.h"

const char* const QD_GameInfo::kLanguage = "汉语";

std::string QD_GameInfo::GetConfigValue(std::string key, unsigned short id, std::string attribute)
{
    DescriptionCommonUnit* unit = QD_DescriptionCommonTable::getInstance()->getDesCommon(key, id);
    return unit != nullptr ? unit->queryValue(attribute)->toString() : std::string();
}

std::string QD_GameInfo::GetDescription(std::string key, unsigned short id)
{
    return GetConfigValue(key, id, kLanguage);
}
