/*
 * Draws an equipment cell with up to four attributes and reports a tap on it. Creation runs
 * through the base's initCell, which stores uid and kind, reads the layout, binding the icon and
 * value pairs here, and then calls onResetWnd. That first lets the base fill in name, stars and
 * icon, then gives the pairs in turn to the attributes that the item's template contains and hides
 * the pairs left over.
 */
#include "features/compose/JN_NodeItemsSelect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Common/DescriptionCommonUnit.h"
#include "ui/frame/MemberBinding.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "sprite_nodes/CCSprite.h"

namespace {

/// The attribute ids a cell looks through, in order.
constexpr int kFirstAttribute = 1;
// Inclusive: an attribute with a higher id is not looked at.
constexpr int kLastAttribute = 16;

}  // namespace

void JN_NodeItemsSelect::AttrPair::show()
{
    // Either half may be unbound, so each is tested by itself.
    if (icon) icon->setVisible(true);
    if (value) value->setVisible(true);
}

void JN_NodeItemsSelect::AttrPair::hide()
{
    if (icon) icon->setVisible(false);
    if (value) value->setVisible(false);
}

void JN_NodeItemsSelect::AttrPair::release()
{
    releaseMember(icon);
    releaseMember(value);
}

JN_NodeItemsSelect* JN_NodeItemsSelect::create(uint64_t uid, uint16_t kind)
{
    auto* cell = new JN_NodeItemsSelect();
    if (!cell->init(uid, kind)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeItemsSelect::~JN_NodeItemsSelect()
{
    // AttrPair has no destructor of its own, so its two nodes must be given up here.
    for (AttrPair& pair : m_pairs) pair.release();
}

// initCell calls the virtual binding and refresh methods, so the overrides of this class run
// before it returns.
bool JN_NodeItemsSelect::init(uint64_t uid, uint16_t kind) { return initCell(kLayout, uid, kind); }

void JN_NodeItemsSelect::onResetWnd()
{
    JN_NodeSelect::onResetWnd();
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nUid);
    ItemTemplete* templ = item ? items->getItemTempleteByID(item->getItemID()) : nullptr;
    // An item that is gone, or has no template, leaves the pairs as they were.
    if (templ == nullptr) return;
    int shown = 0;
    char text[32];
    // Ends after id 16 or once four pairs are filled. A template with attributes 2, 5 and 9 fills
    // pairs 0, 1 and 2, and the loop at the end hides pair 3.
    for (int kind = kFirstAttribute; kind <= kLastAttribute && shown < kPairs; ++kind) {
        if (!templ->containsAtrribute(kind)) continue;
        AttrPair& pair = m_pairs[shown++];
        if (pair.icon) {
            // Without a description row the sprite keeps its former frame, while the value is
            // still written.
            if (DescriptionCommonUnit* row = items->getItemAttributeCommon(static_cast<uint16_t>(kind)))
                items->setSpriteFrame(pair.icon, row->queryValue("Icon")->toString());
        }
        // Shown as the item lists show it: hundredths of a percent for the
        // percentage attributes, so one item reads the same everywhere.
        const float value = templ->getAtrribute(kind, item);
        // Both branches round to a whole number: 1234.6 reaches attributeText as 1235, and a plain
        // 57.6 is printed as 58.
        if (QD_NodeItemUnit::isPercentAttribute(kind))
            std::snprintf(text, sizeof text, "%s",
                          QD_NodeItemUnit::attributeText(kind, static_cast<int>(std::lround(value))).c_str());
        else
            std::snprintf(text, sizeof text, "%.0f", value);
        if (pair.value) pair.value->setString(text);
        pair.show();
    }
    // Needed on a refresh too, when a pair may still show an attribute from the last run.
    for (int i = shown; i < kPairs; ++i) m_pairs[i].hide();
}

bool JN_NodeItemsSelect::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base takes the size node and the names shared by both cell types; the rest falls through
    // to the checks below.
    if (JN_NodeSelect::onAssignCCBMemberVariable(target, name, node)) return true;
    if (!name || !node) return false;
    // The attribute board belongs to equipment cells only.
    if (strcasecmp(name, "equip_attribute_board") == 0) {
        // The board is not kept in a member, so its visibility is settled here once, while the
        // layout is read.
        node->setVisible(m_nKind == kEquipment);
        return true;
    }
    if (target != this) return false;
    char expected[32];
    // The layout counts from 1 and the array from 0: pair 0 takes "EffetType1" and
    // "EffetType1Des", pair 3 "EffetType4" and "EffetType4Des".
    for (int i = 0; i < kPairs; ++i) {
        std::snprintf(expected, sizeof expected, "EffetType%d", i + 1);
        if (bindMember(name, expected, node, m_pairs[i].icon)) return true;
        std::snprintf(expected, sizeof expected, "EffetType%dDes", i + 1);
        if (bindMember(name, expected, node, m_pairs[i].value)) return true;
    }
    return false;
}

engine::CallFuncOSelector JN_NodeItemsSelect::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    // The tap of this cell arrives through the control selector below, so no menu item is
    // resolved.
    return nullptr;
}

engine::ControlSelector JN_NodeItemsSelect::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTreChooseClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeItemsSelect::onTreChooseClicked);
    return nullptr;
}

void JN_NodeItemsSelect::onTreChooseClicked(engine::CCObject*, unsigned int) { report(); }
