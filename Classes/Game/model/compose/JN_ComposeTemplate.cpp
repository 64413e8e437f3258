/*
 * Fills one formula from the attributes of its XML node, splitting the comma-separated material
 * list into a fixed array of slots.
 */
#include "model/compose/JN_ComposeTemplate.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

#include <cstdlib>
#include <string>

bool JN_ComposeTemplate::init(QD_XmlNode* node)
{
    if (node == nullptr) return false;
    m_composeId = static_cast<uint16_t>(node->queryAttributeByName("id")->intValue());
    m_composeType = static_cast<uint16_t>(node->queryAttributeByName("type")->intValue());
    m_costCoin = static_cast<uint32_t>(node->queryAttributeByName("coin")->intValue());
    const std::string list = node->queryAttributeByName("material")->getCString();
    m_materialCount = 0;
    std::size_t start = 0;
    // An empty part still takes a slot: "12,,7" gives 12, 0, 7 with a count of 3, and "12," gives
    // 12, 0 with a count of 2. An empty list gives a count of 0.
    while (!list.empty() && m_materialCount < kMaxMaterials && start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        m_materials[m_materialCount++] = static_cast<uint16_t>(std::atoi(part.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Clears what an earlier init may have left, so unused slots read 0.
    for (int i = m_materialCount; i < kMaxMaterials; ++i) m_materials[i] = 0;
    m_targetId = static_cast<uint16_t>(node->queryAttributeByName("target")->intValue());
    return true;
}
