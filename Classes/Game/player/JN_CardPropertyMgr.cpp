/*
 * Loads the card-star table once into a map keyed by star and lends out the rows. The first
 * getInstance() creates the store and runs load(), which fills autoreleased rows and retains the
 * ones it keeps; the destructor gives those references back. After destroyInstance() an earlier
 * row pointer is valid only if its holder retained it.
 */
#include "player/JN_CardPropertyMgr.h"

#include <cstdlib>
#include <string>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "player/JN_CardProperty.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

JN_CardPropertyMgr* g_instance = nullptr;

std::string attribute(QD_XmlNode* node, const char* name) { return node->queryAttributeByName(name)->getCString(); }

/// "r,g,b" with each part read as atoi and held to 0..255; missing parts are 0.
engine::ccColor3B parseColour(const std::string& text)
{
    // For "300,-5" the parts become 255, 0 and 0: after the second part begin is 7, past the
    // text's size of 6, so the loop ends and the third part keeps its initial 0.
    int parts[3] = {0, 0, 0};
    std::size_t begin = 0;
    for (int i = 0; i < 3 && begin <= text.size(); ++i) {
        std::size_t comma = text.find(',', begin);
        if (comma == std::string::npos) comma = text.size();
        const long value = std::strtol(text.substr(begin, comma - begin).c_str(), nullptr, 10);
        parts[i] = static_cast<int>(value < 0 ? 0 : value > 255 ? 255 : value);
        begin = comma + 1;
    }
    return engine::ccColor3B{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                             static_cast<std::uint8_t>(parts[2])};
}

}  // namespace

JN_CardPropertyMgr* JN_CardPropertyMgr::getInstance()
{
    if (!g_instance) {
        g_instance = new JN_CardPropertyMgr();
        g_instance->load();
    }
    return g_instance;
}

void JN_CardPropertyMgr::destroyInstance()
{
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

JN_CardPropertyMgr::~JN_CardPropertyMgr()
{
    for (auto& entry : m_rows) entry.second->release();
}

JN_CardProperty* JN_CardPropertyMgr::getCardPropertyByStar(int star) const
{
    auto found = m_rows.find(star);
    return found == m_rows.end() ? nullptr : found->second;
}

void JN_CardPropertyMgr::load()
{
    // Runs before the table is opened, so the frames are requested even when the table is missing.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("pic_3.plist");
    QD_XmlFile* file = QD_XmlFile::create("xml/car_change.xml");
    if (!file) return;
    engine::CCArray* items = engine::CCArray::create();
    file->queryNodesByName("Property|item", items);
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* node = static_cast<QD_XmlNode*>(items->objectAtIndex(i));
        JN_CardProperty* row = JN_CardProperty::create();
        row->star = std::atoi(attribute(node, "star").c_str());
        // A repeated star is dropped before its other attributes are read; that row was never
        // retained, so the autorelease pool frees it.
        if (m_rows.count(row->star)) continue;
        row->cardFrame = attribute(node, "cardFrame");
        row->headFrameColor = parseColour(attribute(node, "headFrameColor"));
        row->monsterHeadFrame = attribute(node, "MonsterHeadFrame");
        row->itemHeadFrame = attribute(node, "ItemHeadFrame");
        row->rankFrame1 = attribute(node, "rankFrame1");
        row->rankFrame2 = attribute(node, "rankFrame2");
        row->rankFrame3 = attribute(node, "rankFrame3");
        // This is the map's own reference, matched by the release in the destructor. Without it
        // the pool would free the row and leave a dangling pointer in the map.
        row->retain();
        m_rows[row->star] = row;
    }
}
