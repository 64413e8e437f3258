/*
 * Reads the rewarded stage counts from XML into a list and finds the next one past a given stage.
 */
#include "model/endless/QD_HuarongPassTable.h"

#include <string>

#include "Common/QD_XmlReader.h"
#include "model/player/detail/XmlRows.h"

bool QD_HuarongPassTable::load()
{
    // Emptied before the file is opened, so after a failed load nextAfter returns -1.
    m_levels.clear();
    xmlDoc* doc = QD_XmlReader::readXml("xml/huarong_pass_reward.xml");
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "pass")) continue;
        const xmlAttr* first = node->properties;
        if (!first || std::string(playerxml::name(first)) != "levelreward") continue;
        m_levels.push_back(playerxml::toInt(playerxml::text(first)));
    }
    xmlFreeDoc(doc);
    return true;
}

int QD_HuarongPassTable::nextAfter(int stage) const
{
    // Takes the first match in file order, which is the nearest only when the rows ascend: with 5,
    // 10, 15, stage 10 gives 15.
    for (int level : m_levels)
        if (level > stage) return level;
    return -1;
}
