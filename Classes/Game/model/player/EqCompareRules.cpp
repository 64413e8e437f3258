/*
 * Works out the head row's position, the state of destinies and the label texts for comparing
 * equipment. A destiny has four needs, each a template id. IsUnLockDestiny sends each need to the
 * team search or the equipment search according to the destiny's type, and destinyColour adds the
 * lieutenants as a second source. An id without a template counts as an empty need and passes
 * every search, so destinies with fewer than four needs can still be complete.
 */
#include "model/player/EqCompareRules.h"

#include <cstdio>

#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_DataTeamCompare.h"

namespace eqcompare {

namespace {

const char* const kSlotNames[kPositions] = {"武器", "头饰", "战甲", "翅膀", "符石", "图腾"};

// The range is checked before the cast; otherwise 65537 would wrap to 1 and match another
// template.
bool noGeneral(int typeId)
{
    return typeId < 0 || typeId > 0xFFFF ||
           QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(typeId)) == nullptr;
}

bool noItem(int itemId)
{
    return itemId < 0 || itemId > 0xFFFF ||
           ItemManager::getInstance()->getItemTempleteByID(static_cast<uint16_t>(itemId)) == nullptr;
}

int need(const QD_DestinyData* destiny, int index)
{
    switch (index) {
    case 0: return destiny->getDestinyNeed1();
    case 1: return destiny->getDestinyNeed2();
    case 2: return destiny->getDestinyNeed3();
    default: return destiny->getDestinyNeed4();
    }
}

}  // namespace

float headPositionX(int heads, int index, float cellWidth)
{
    // With eight heads, index 3 gives minus two cells and index 4 minus three. From there on the
    // second formula holds the row at minus three, so the last five heads stay in view.
    if (heads - index > kHeadsShown - 1) return index < 1 ? 0.f : cellWidth * static_cast<float>(1 - index);
    return heads < kPositions ? 0.f : cellWidth * static_cast<float>(kHeadsShown - heads);
}

bool IsFindInTeam(int typeId, const TeamDataStruct* positions)
{
    if (noGeneral(typeId)) return true;
    for (int p = 0; p < kPositions; ++p)
        if (positions[p].ger && positions[p].ger->getGerTypeID() == typeId) return true;
    return false;
}

bool IsFindInItem(int itemId, const TeamDataStruct& position)
{
    if (noItem(itemId)) return true;
    for (const ItemData* item : position.items)
        if (item && item->getItemID() == itemId) return true;
    return false;
}

bool isActiveDestinyInLiteam(int typeId, engine::CCArray* lieutenants)
{
    if (noGeneral(typeId)) return true;
    if (!lieutenants) return false;
    for (engine::CCObject* object : *lieutenants)
        if (static_cast<Lieu_ViewData*>(object)->getGerType() == typeId) return true;
    return false;
}

// One missing need is enough to fail. A destiny whose four needs are all empty counts as unlocked.
// `positions` must point to six entries.
bool IsUnLockDestiny(const QD_DestinyData* destiny, const TeamDataStruct* positions, int selected)
{
    if (!destiny || selected < 0 || selected >= kPositions) return false;
    for (int i = 0; i < 4; ++i) {
        const bool found = destiny->getDestinyType() == 1 ? IsFindInTeam(need(destiny, i), positions)
                                                          : IsFindInItem(need(destiny, i), positions[selected]);
        if (!found) return false;
    }
    return true;
}

engine::ccColor3B destinyColour(const QD_DestinyData* destiny, const TeamDataStruct* positions, int selected,
                                engine::CCArray* lieutenants)
{
    if (IsUnLockDestiny(destiny, positions, selected)) return engine::ccColor3B{255, 255, 0};
    if (destiny && destiny->getDestinyType() == 1) {
        bool all = true;
        // Sources are not combined: with one need met only in the line-up and another only among
        // the lieutenants, the result is grey.
        for (int i = 0; i < 4 && all; ++i) all = isActiveDestinyInLiteam(need(destiny, i), lieutenants);
        if (all) return engine::ccColor3B{67, 248, 255};
    }
    return engine::ccColor3B{200, 200, 200};
}

std::string itemSlotText(const ItemData* item, int slot)
{
    if (!item) return slot >= 0 && slot < kPositions ? kSlotNames[slot] : "";
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(item->getItemID());
    // Without a template the name is left out, but the prefix for rank 10 and above remains.
    return std::string(item->getItemRank() > 9 ? "[完美] " : "") + (templ ? templ->getName() : std::string());
}

std::string bonusText(uint16_t hundredths)
{
    char text[32];
    // 1250 becomes "(+12.5%)"; the doubled percent sign prints one.
    std::snprintf(text, sizeof text, "(+%0.1f%%)", hundredths / 100.0);
    return text;
}

}  // namespace eqcompare
