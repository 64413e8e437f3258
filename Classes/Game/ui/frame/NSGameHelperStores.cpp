// Frames and colours by star, icons and cards filled from the player stores,
// and the store queries the windows share.

#include <cstdio>
#include <map>

#include "cocoa/CCArray.h"
#include "ui/frame/NSGameHelperUi.h"

#include "CCBReader/CCBLiveNodes.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/mail/sMailReward.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_GerManager.h"
#include "model/player/RewardTempleteValue.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/JN_CardProperty.h"

namespace NSGameHelper {

namespace {

/// The use filter: -1 all, 1 in use, 2 not in use, anything else none.
bool passes(int filter, bool inUse)
{
    // For worn equipment or a general in the line-up inUse is true, so filter 1 keeps it and
    // filter 2 drops it. Any unlisted value, 0 for example, rejects every candidate, and the query
    // then adds nothing.
    switch (filter) {
    case -1: return true;
    case 1: return inUse;
    case 2: return !inUse;
    default: return false;
    }
}

// Expects the label to hold the plain name already, since it reads the text back and adds the
// rank: "Sword" with rank 3 becomes "Sword+3". A second call without resetting the name would give
// "Sword+3+3".
void appendName(engine::CCLabelTTF* label, int rank)
{
    if (!label) return;
    // The text is built in a separate buffer because the label's own string is an input. snprintf
    // cuts the result to 255 bytes plus the terminator.
    char text[256];
    std::snprintf(text, sizeof text, "%s+%d", label->getString(), rank);
    label->setString(text);
}

// Shared walk behind the equipment queries, each of which passes its own test as `match`. A null
// list is treated as empty.
template <typename Match>
bool collectEquips(std::vector<uint64_t>& out, int filter, Match match)
{
    engine::CCArray* list = ItemManager::getInstance()->m_pEquipArray;
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* item = static_cast<ItemData*>(list->objectAtIndex(i));
        if (match(item) && passes(filter, item->getUsed())) out.push_back(item->getItemUID());
    }
    // `out` is appended to and not cleared, so uids left in it by the caller also make the answer
    // true. Pass an empty vector when the answer must mean "found something".
    return !out.empty();
}

/// Owned generals that are neither experience cards nor in the Home Land and
/// that `match` accepts, filtered by line-up membership.
template <typename Match>
bool collectGenerals(std::vector<uint64_t>& out, int filter, Match match)
{
    engine::CCArray* list = QD_GerManager::getInstance()->getGerDataArray();
    QD_TeamData* team = QD_TeamData::getInstance();
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* ger = static_cast<GerData*>(list->objectAtIndex(i));
        // The exclusions come first, so `match` sees only eligible generals. The cast to int
        // selects the overload that takes a type id; the uint64_t overload would take the number
        // for a uid.
        if (ger->getIsHomelandGer() || checkIsExperienceCard(static_cast<int>(ger->getGerTypeID())) || !match(ger))
            continue;
        if (passes(filter, team->checkInTeam(ger))) out.push_back(ger->getGerID());
    }
    return !out.empty();
}

/// How many of each id a composition needs; false without the composition.
bool materialNeeds(uint16_t composeId, std::map<uint16_t, int>& needs)
{
    // Counts duplicates by id: materials 5, 5, 7 give {5: 2, 7: 1}. A composition with a null list
    // or a count of 0 still answers true and leaves the map as it was.
    JN_ComposeTemplate* compose = JN_ComposeMgr::getInstance()->getComposeTemplateByID(composeId);
    if (!compose) return false;
    const uint16_t* materials = compose->getMaterialsArray();
    for (uint16_t i = 0; materials && i < compose->getMaterialCount(); ++i) ++needs[materials[i]];
    return true;
}

// Expects the map after owned records have been subtracted: {5: 0, 7: 0} is covered, {5: 1, 7: 0}
// is not. An empty map counts as covered.
bool allCovered(const std::map<uint16_t, int>& needs)
{
    for (const auto& need : needs)
        if (need.second > 0) return false;
    return true;
}

}  // namespace

// A star without a configuration row leaves the node's present colour in place. The two frame
// setters below treat such a star the same way and keep the present picture.
void setColorByStar(engine::CCNodeRGBA* node, int star)
{
    if (!node) return;
    if (JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star))
        node->setColor(row->headFrameColor);
}

void setQualityFrameByStar(engine::CCSprite* sprite, int star)
{
    if (!sprite) return;
    if (JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star))
        setSpriteFrameWithFrameCache(sprite, row->cardFrame.c_str());
}

void setRankFrame(engine::CCSprite* sprite, int star, int rank)
{
    if (!sprite) return;
    if (JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star))
        setSpriteFrameWithFrameCache(sprite, row->getRankFrameByRank(rank).c_str());
}

void setHeadFrame(engine::CCSprite* sprite, int star, int kind, int rank)
{
    if (!sprite) return;
    // Loaded ahead of the frame change below, which looks its picture up by name in the shared
    // frame cache.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("pic_3.plist");
    JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star);
    // The frame goes on before the rank effect, because the effect is centred by the content size
    // the sprite has at that moment.
    if (row) setSpriteFrameWithFrameCache(sprite, row->getHeadFrame(kind == 1 ? 1 : 0).c_str());
    // The rank matters only on this branch; for kind 1 it is not used. A star without a row still
    // gets its rank effect here, as only the frame depends on the row.
    if (kind != 1) getHeadEffectsByRank(sprite, rank);
}

void getHeadEffectsByRank(engine::CCSprite* sprite, int rank)
{
    if (!sprite) return;
    // Done before the rank is examined, so a head reused for a general below rank 10 loses the
    // former glow, and repeated calls do not stack effects. Other children of the sprite go too,
    // so add them after this call.
    sprite->removeAllChildrenWithCleanup(true);
    const char* layout = rank >= 20 ? "ccbfiles/efc_tubiao_02.ccbi" : rank >= 10 ? "ccbfiles/efc_tubiao_01.ccbi" : nullptr;
    if (!layout) return;
    // The reader starts with the one reference from `new` and is released as soon as the node
    // graph is built. The effect is then kept alive by the sprite it is added to.
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* effect = reader->readNodeGraphFromFile(layout);
    reader->release();
    if (!effect) return;
    // Its timeline loops for as long as the head shows: a screen of ranked
    // heads rests all the same.
    engine::extension::CCBLiveNodes::set(effect, "the head's rank glow pulses for ever");
    // A child's position is measured from the parent's lower left corner, so half the size is the
    // middle: a 100 by 80 sprite puts the effect at (50, 40).
    const engine::CCSize& size = sprite->getContentSize();
    effect->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    sprite->addChild(effect);
}


// ---------------------------------------------------------------- icons

bool setItemIconDetailByTid(uint16_t itemId, int rank, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                            engine::CCSprite* headFrame)
{
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(itemId);
    if (!item) return false;
    // Each widget is optional: a null icon or label skips its part, and setHeadFrame checks its
    // own sprite.
    if (icon) {
        setSpriteFrame(icon, item->getIcon().c_str());
        // Clears the effect of the item shown before, so a reused icon carries at most one. The
        // rank is then clamped to the 16 bits the effect call takes: -1 becomes 0 and 70000
        // becomes 65535, where a bare cast would turn them into 65535 and 4464.
        icon->removeAllChildrenWithCleanup(true);
        // The rank-edge effect rides on the picture, centred on it.
        if (engine::CCNode* effect = JN_CardPropertyMgr::getInstance()->creatEffectByRank(
                static_cast<unsigned short>(rank < 0 ? 0 : rank > 0xFFFF ? 0xFFFF : rank))) {
            const engine::CCSize& size = icon->getContentSize();
            effect->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
            icon->addChild(effect);
        }
    }
    if (nameLabel) {
        nameLabel->setString(item->getName().c_str());
        setColorByStar(nameLabel, item->getItemStar());
    }
    // Kind 1 selects the item frame; the rank-edge effect sits on the icon and not on the head
    // frame.
    setHeadFrame(headFrame, item->getItemStar(), 1, rank);
    return true;
}

bool setItemIconDetailByUid(uint64_t uid, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                            engine::CCSprite* headFrame)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(uid);
    if (!item) return false;
    // Must run before appendName, which extends the name this call writes. The star colour set
    // here stays, as only the text changes afterwards.
    setItemIconDetailByTid(item->getItemID(), item->getItemRank(), icon, nameLabel, headFrame);
    appendName(nameLabel, item->getItemRank());
    return true;
}

bool setMonsterIconDetailByTid(uint16_t typeId, int rank, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* headFrame)
{
    GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(typeId);
    if (!ger) return false;
    // The rank is used in two ways: turned into a form it picks the face and the name, and
    // unchanged it picks the glow in setHeadFrame.
    const auto shape = static_cast<unsigned short>(getShapeTypeByRank(rank));
    if (icon) setSpriteFrame(icon, ger->getGerFace(shape));
    if (nameLabel) {
        const char* name = ger->getGerName(shape);
        nameLabel->setString(name ? name : "");
        setColorByStar(nameLabel, ger->getGerStar());
    }
    setHeadFrame(headFrame, ger->getGerStar(), 0, rank);
    return true;
}

bool setMonsterIconDetailByUid(uint64_t uid, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* headFrame)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    if (!ger) return false;
    // The general's getGerQuallity value serves as the rank, both for the form and glow here and
    // for the "+" suffix that follows.
    setMonsterIconDetailByTid(ger->getGerTypeID(), ger->getGerQuallity(), icon, nameLabel, headFrame);
    appendName(nameLabel, ger->getGerQuallity());
    return true;
}

bool setMonsterCardDetailByTid(uint16_t typeId, int rank, engine::CCSprite* card, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* qualityFrame, engine::CCSprite* rankFrame)
{
    GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(typeId);
    if (!ger) return false;
    const auto shape = static_cast<unsigned short>(getShapeTypeByRank(rank));
    const char* file = ger->getGerCard(shape);
    // A form without a card image leaves the present picture, while a missing name below empties
    // the label.
    if (card && file) setSpriteFrame(card, file);
    setQualityFrameByStar(qualityFrame, ger->getGerStar());
    setRankFrame(rankFrame, ger->getGerStar(), rank);
    if (nameLabel) {
        const char* name = ger->getGerName(shape);
        nameLabel->setString(name ? name : "");
    }
    return true;
}

bool setMonsterCardDetailByUid(uint64_t uid, engine::CCSprite* card, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* qualityFrame, engine::CCSprite* rankFrame)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    if (!ger) return false;
    // Unlike the icon version, no "+rank" is added to the name, and the template version's result
    // is passed on, so an owned general without a template answers false.
    return setMonsterCardDetailByTid(ger->getGerTypeID(), ger->getGerQuallity(), card, nameLabel, qualityFrame,
                                     rankFrame);
}

// ---------------------------------------------------------------- queries

bool getEquipItemsFromItemManagerByTid(std::vector<uint64_t>& out, uint16_t itemId, int filter)
{
    return collectEquips(out, filter, [itemId](ItemData* item) { return item->getItemID() == itemId; });
}

bool getEquipItemsFromItemManagerByStar(std::vector<uint64_t>& out, int star, int filter)
{
    ItemManager* items = ItemManager::getInstance();
    // Items store only an id, so the star comes from the template. The match is exact, and an item
    // whose template is missing is skipped.
    return collectEquips(out, filter, [star, items](ItemData* item) {
        ItemTemplete* templ = items->getItemTempleteByID(item->getItemID());
        return templ && templ->getItemStar() == star;
    });
}

bool getAllEquipItemsFromItemManager(std::vector<uint64_t>& out, int maxStar, int filter)
{
    // The limit is inclusive: maxStar 3 takes stars up to and including 3.
    return collectEquips(out, filter, [maxStar](ItemData* item) { return item->getTemplateStar() <= maxStar; });
}

bool getMonstersFromGerManagerByTid(std::vector<uint64_t>& out, uint16_t typeId, int filter)
{
    return collectGenerals(out, filter, [typeId](GerData* ger) { return ger->getGerTypeID() == typeId; });
}

bool getMonstersFromGerManagerByStar(std::vector<uint64_t>& out, int star, int filter)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    return collectGenerals(out, filter, [star, gers](GerData* ger) {
        GerTemplete* templ = gers->getGerTempleteByID(ger->getGerTypeID());
        // The experience test is made on the template's own id, in addition to the one
        // collectGenerals makes on the general's id.
        return templ && !checkIsExperienceCard(static_cast<int>(templ->getGerTypeID())) &&
               templ->getGerStar() == star;
    });
}

bool getAllMonstersUidFromGerManager(std::vector<uint64_t>& out, int maxStar, int filter)
{
    return collectGenerals(out, filter, [maxStar](GerData* ger) { return ger->getTemplateStar() <= maxStar; });
}

bool getAllValideMonstersUidFromGerManager(std::vector<uint64_t>& out)
{
    // Filter -1 with a test that accepts everything leaves just the exclusions built into
    // collectGenerals, so generals in the line-up are included.
    return collectGenerals(out, -1, [](GerData*) { return true; });
}

void getOtherItemByTypeID(uint16_t itemId, std::vector<uint64_t>& out)
{
    // Walks a different list from the equipment queries, so equipment is not found here. Nothing
    // is returned, and `out` keeps what it already held.
    engine::CCArray* list = ItemManager::getInstance()->m_pOtherArray;
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* item = static_cast<ItemData*>(list->objectAtIndex(i));
        if (item->getItemID() == itemId) out.push_back(item->getItemUID());
    }
}

bool checkIsExperienceCard(uint64_t uid)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    // Resolves the uid to a type id and hands it to the int overload, which decides.
    return ger && checkIsExperienceCard(static_cast<int>(ger->getGerTypeID()));
}

bool gerHasEquipThisItem(uint64_t uid, uint16_t itemId)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    // The uid leads to a position and the position to its record; without a record the answer is
    // false before any slot is read. Empty slots are null and skipped.
    TeamDataStruct* position = team->getTeamData(team->getGerPosByGerID(uid));
    if (!position) return false;
    for (int slot = 0; slot < 6; ++slot)
        if (position->items[slot] && position->items[slot]->getItemID() == itemId) return true;
    return false;
}

bool getItemMaterialComplateStatus(uint16_t composeId)
{
    std::map<uint16_t, int> needs;
    if (!materialNeeds(composeId, needs)) return false;
    engine::CCArray* bag = ItemManager::getInstance()->m_pItemArray;
    for (unsigned int i = 0; bag && i < bag->count(); ++i) {
        auto* item = static_cast<ItemData*>(bag->objectAtIndex(i));
        auto need = needs.find(item->getItemID());
        // Each free record lowers its need by one and stops at zero, so surplus copies of one
        // material cannot stand in for another. With needs {5: 2, 7: 1}, free records 5, 5, 5, 7
        // cover everything, while 5, 7, 7 leave one 5 open.
        if (!item->getUsed() && need != needs.end() && need->second > 0) --need->second;
    }
    return allCovered(needs);
}

bool getGerMaterialComplateStatus(uint16_t composeId)
{
    std::map<uint16_t, int> needs;
    if (!materialNeeds(composeId, needs)) return false;
    engine::CCArray* gers = QD_GerManager::getInstance()->getGerDataArray();
    QD_TeamData* team = QD_TeamData::getInstance();
    for (unsigned int i = 0; gers && i < gers->count(); ++i) {
        auto* ger = static_cast<GerData*>(gers->objectAtIndex(i));
        auto need = needs.find(ger->getGerTypeID());
        // The line-up is checked last, only for generals still needed. This walk does not use
        // collectGenerals, so its exclusion of experience cards and Home Land generals does not
        // apply here.
        if (need != needs.end() && need->second > 0 && !team->checkInTeam(ger)) --need->second;
    }
    return allCovered(needs);
}

bool mailRewardConvert2ValueTemplateArray(const sMailReward* reward, engine::CCArray* array)
{
    if (!reward || !array || (reward->items.empty() && reward->generals.empty())) return false;
    auto append = [array](uint8_t type, uint32_t id, uint32_t number) {
        auto* value = new RewardTempleteValue();
        value->setType(type);
        value->setValueID(static_cast<uint16_t>(id));
        value->setNumber(number);
        array->addObject(value);
        // The array retains the value when it is added, so giving up the reference from `new`
        // leaves the array as its owner.
        value->release();
    };
    // Items go in before generals, each group in its container's order, behind anything the array
    // already held.
    for (const auto& entry : reward->items) append(1, entry.first, entry.second);
    for (const auto& entry : reward->generals) append(2, entry.first, entry.second);
    return array->count() > 0;
}

}  // namespace NSGameHelper
