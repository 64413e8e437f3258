/*
 * Turns one chapter's XML file into an array of dungeon records. The reader walks the root's
 * children, has the caller's factory build a record for each matching row, and passes row and
 * record to a fill step that maps attribute positions to setters. The factory lets callers choose
 * the record kind while the parsing stays shared. The returned array belongs to the caller.
 */
#include "model/campaign/detail/DungeonFile.h"

#include <cstdio>

#include "Common/QD_XmlReader.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"
#include "model/player/detail/XmlRows.h"

namespace campaign_detail {

namespace {

void fillDungeon(const xmlNode* node, QD_DungeonData* dungeon)
{
    // The index passed to the callback is the name's position in this list, so the list and the
    // switch must change together.
    playerxml::readOrdered(
            node,
            {"ID", "Number", "Name", "activeneedpass", "costenergy", "maxtimes", "general01", "general02",
             "general03", "general04", "general05", "general06", "coin", "exprole", "expgeneral", "dropitem1",
             "dropitem2", "boss_postion", "addMorale", "dungeon_icon", "dungeon_level"},
            [dungeon](std::size_t index, const std::string& text) {
                const int number = playerxml::toInt(text);
                // Keeps only the low 16 bits, so 65537 would be stored as 1; coin, experience and
                // icon use the full number instead.
                const auto u16 = static_cast<uint16_t>(number);
                switch (index) {
                case 0: dungeon->setID(u16); break;
                case 1: dungeon->setNumber(u16); break;
                case 2: dungeon->name = text; break;
                case 3: dungeon->setActiveNeedPass(u16); break;
                case 4: dungeon->setCostEnergy(u16); break;
                case 5: dungeon->setMaxTimes(u16); break;
                case 6: dungeon->setGeneral1(u16); break;
                case 7: dungeon->setGeneral2(u16); break;
                case 8: dungeon->setGeneral3(u16); break;
                case 9: dungeon->setGeneral4(u16); break;
                case 10: dungeon->setGeneral5(u16); break;
                case 11: dungeon->setGeneral6(u16); break;
                case 12: dungeon->setCoin(number); break;
                case 13: dungeon->setExpRole(number); break;
                case 14: dungeon->setExpGeneral(number); break;
                case 15: dungeon->setDropItem1(u16); break;
                case 16: dungeon->setDropItem2(u16); break;
                case 17: dungeon->bossPosition = text; break;
                case 18: break;  // morale: read by the chapter window's own reader
                case 19: dungeon->setDungeon_icon(number); break;
                case 20: dungeon->setDungeonLevel(u16); break;
                default: break;
                }
            });
}

}  // namespace

engine::CCArray* readChapterDungeons(uint16_t chapterId, DungeonMaker make)
{
    char path[64];
    // The longest path, for chapter 65535, is 29 characters and fits the buffer.
    std::snprintf(path, sizeof path, "xml/chapter/chapter_%d.xml", chapterId);
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (!doc) return nullptr;
    auto* dungeons = new engine::CCArray();
    dungeons->init();
    const xmlNode* root = xmlDocGetRootElement(doc);
    // A document without a root gives an empty array, while an unreadable file gives null.
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "Dungeon")) continue;
        QD_DungeonData* dungeon = make();
        fillDungeon(node, dungeon);
        // Must follow the fill, which is what sets MaxTimes.
        dungeon->setLeftTime(dungeon->getMaxTimes());
        dungeons->addObject(dungeon);
        // Drops the factory's reference, leaving the array as the owner.
        dungeon->release();
    }
    xmlFreeDoc(doc);
    return dungeons;
}

}  // namespace campaign_detail
