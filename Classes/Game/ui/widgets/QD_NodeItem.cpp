/*
 * Draws an item icon from one of four sources: the uid of an owned stack, the stack itself, a
 * template id, or a picture file with a star. Every init overload calls readIcon first, because
 * reading the layout is what binds the parts through onAssignCCBMemberVariable. Both stack forms
 * meet in showStack, which sets level, count and rank and then leaves the picture to showTemplate.
 * The template form hides those numbers and calls showTemplate directly, and setNum can put an
 * amount on a finished icon.
 */
#include "ui/widgets/QD_NodeItem.h"

#include <cstdio>
#include <cstring>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

// Each factory passes a lambda whose argument type picks the init overload. A failed init releases
// the new icon and gives null; a finished one is autoreleased, so the caller must add or retain
// it.
template <typename Init>
QD_NodeItem* buildItemIcon(Init init)
{
    auto* icon = new QD_NodeItem();
    if (!init(icon)) {
        icon->release();
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

void setItemNumber(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

QD_NodeItem* QD_NodeItem::create(unsigned long long uid)
{
    return buildItemIcon([uid](QD_NodeItem* icon) { return icon->init(uid); });
}

// Only the argument's type separates this 16-bit template id from the 64-bit uid above, so callers
// should pass exactly the type they mean.
QD_NodeItem* QD_NodeItem::create(unsigned short itemId)
{
    return buildItemIcon([itemId](QD_NodeItem* icon) { return icon->init(itemId); });
}

QD_NodeItem* QD_NodeItem::create(ItemData* item)
{
    return buildItemIcon([item](QD_NodeItem* icon) { return icon->init(item); });
}

QD_NodeItem* QD_NodeItem::create(const char* file, unsigned char star)
{
    return buildItemIcon([file, star](QD_NodeItem* icon) { return icon->init(file, star); });
}

QD_NodeItem::~QD_NodeItem()
{
    releaseMember(m_pItemIcon);
    releaseMember(m_pItemLevel);
    releaseMember(m_pItemNum);
    releaseMember(m_pItemRank);
    releaseMember(m_pIconFrame);
    releaseMember(m_pPiece);
    releaseMember(m_pSpriteLevel);
    releaseMember(m_pSpriteRank);
    releaseMember(m_pSpriteNum);
}

// Decides two things in showStack: these types show level 1 as well, and never show a count.
bool QD_NodeItem::isEquipmentType(int type) { return type == 1 || type == 2 || (type >= 33 && type <= 36); }

// Types 20 to 23, both ends included, show the piece mark.
bool QD_NodeItem::isPieceType(int type) { return type >= 20 && type <= 23; }

bool QD_NodeItem::readIcon()
{
    if (!engine::CCLayer::init()) return false;
    if (engine::CCNode* root = readLayout(kLayout, this)) {
        addChild(root);
        // The icon is the layout's size, not the screen's a layer starts
        // with; the layout centres it on the origin, so screens place and
        // scale it about its centre (a screen scaling a screen-sized layer
        // would move the icon away from its holder).
        setContentSize(root->getContentSize());
        setAnchorPoint(engine::CCPointZero);
    }
    return true;
}

bool QD_NodeItem::init(unsigned long long uid)
{
    if (!readIcon()) return false;
    // m_nItemId holds the stack's uid here, while the template form keeps its id in m_nItemType.
    m_nItemId = uid;
    // Uid 0 skips the lookup. Like an unknown uid it gives an icon with its parts hidden, not a
    // failure.
    ItemData* item = uid != 0 ? ItemManager::getInstance()->getItemDataByUID(uid) : nullptr;
    showStack(item, false);
    return true;
}

bool QD_NodeItem::init(ItemData* item)
{
    // Unlike the uid form, a null stack fails, and it does so before any layout is read.
    if (!item || !readIcon()) return false;
    // The flag makes a stack of zero print "0"; the uid form passes false and hides the count
    // instead.
    showStack(item, true);
    return true;
}

void QD_NodeItem::showStack(ItemData* item, bool countZero)
{
    ItemTemplete* templ = item ? ItemManager::getInstance()->getItemTempleteByID(item->getItemID()) : nullptr;
    if (!templ) {
        // The picture and the piece mark are hidden too, but the frame is left alone, so an empty
        // icon still shows the layout's frame.
        hideParts(true);
        return;
    }
    const bool equipment = isEquipmentType(templ->getItemType());
    const int level = item->getItemLevel();
    // Level 1 is shown for equipment only, level 2 and up for every type, and level 0 for none.
    const bool levelShown = level >= 2 || (level == 1 && equipment);
    if (levelShown) setItemNumber(m_pItemLevel, "%d", level);
    nodetext::show(m_pItemLevel, levelShown);
    nodetext::show(m_pSpriteLevel, levelShown);

    if (equipment) {
        showCount(false);
    } else if (item->getItemNumber() != 0 || countZero) {
        setItemNumber(m_pItemNum, "%d", item->getItemNumber());
        showCount(true);
    } else {
        showCount(false);
    }

    // Only the last digit counts: rank 13 shows "+3", and rank 10 hides both the text and its
    // background.
    const int rank = item->getItemRank() % 10;
    if (rank != 0) setItemNumber(m_pItemRank, "+%d", rank);
    nodetext::show(m_pItemRank, rank != 0);
    nodetext::show(m_pSpriteRank, rank != 0);
    showTemplate(item->getItemID());
}

bool QD_NodeItem::init(unsigned short itemId)
{
    if (!readIcon()) return false;
    m_nItemType = itemId;
    if (ItemManager::getInstance()->getItemTempleteByID(itemId)) {
        // Hides only level, rank and count; the picture and the piece mark are left for
        // showTemplate to set.
        hideParts(false);
        showTemplate(itemId);
    } else {
        // With an unknown id only the piece mark is hidden, so the layout's own picture and
        // numbers stay.
        nodetext::show(m_pPiece, false);
    }
    return true;
}

bool QD_NodeItem::init(const char* file, unsigned char star)
{
    if (!readIcon()) return false;
    hideParts(false);
    NSGameHelper::setSpriteFrame(m_pItemIcon, file);
    NSGameHelper::setHeadFrame(m_pIconFrame, star, 1, 0);
    // No template is involved here, so there is no item type that could call for the piece mark.
    nodetext::show(m_pPiece, false);
    return true;
}

void QD_NodeItem::hideParts(bool all)
{
    // The casts give the braced list one element type; labels and sprites are different pointer
    // types and would not compile together.
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_pItemLevel), static_cast<engine::CCNode*>(m_pItemRank),
                                 static_cast<engine::CCNode*>(m_pSpriteLevel),
                                 static_cast<engine::CCNode*>(m_pSpriteRank)})
        nodetext::show(node, false);
    showCount(false);
    if (all) {
        nodetext::show(m_pItemIcon, false);
        nodetext::show(m_pPiece, false);
    }
}

void QD_NodeItem::showTemplate(uint16_t itemId)
{
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(itemId);
    if (!templ) return;
    NSGameHelper::setSpriteFrame(m_pItemIcon, templ->getIcon().c_str());
    NSGameHelper::setHeadFrame(m_pIconFrame, templ->getItemStar(), 1, 0);
    nodetext::show(m_pPiece, isPieceType(templ->getItemType()));
}

// Call it after init, since readIcon binds the label and the template and file forms hide the
// count. An amount of 0 is shown as "0".
void QD_NodeItem::setNum(int count)
{
    // A reward icon built from a template shows the amount it was given.
    setItemNumber(m_pItemNum, "%d", count);
    showCount(true);
}

// The number and its background change together, so neither is left on screen alone.
void QD_NodeItem::showCount(bool visible)
{
    nodetext::show(m_pItemNum, visible);
    nodetext::show(m_pSpriteNum, visible);
}

engine::CallFuncOSelector QD_NodeItem::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_NodeItem::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_NodeItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // A menu named "itemMenu", whoever owns it, lets touches pass through.
    if (name && std::strcmp(name, "itemMenu") == 0) {
        // Without swallowing, a touch on the menu also reaches the touch handlers that come after
        // it.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        // The name counts as handled even when the node is not a menu. This test comes before the
        // owner check so that it applies to any target.
        return true;
    }
    if (target != this) return false;
    return bindMember(name, "ItemIcon", node, m_pItemIcon) || bindMember(name, "ItemLevel", node, m_pItemLevel) ||
           bindMember(name, "ItemNum", node, m_pItemNum) || bindMember(name, "ItemRank", node, m_pItemRank) ||
           bindMember(name, "IconFrame", node, m_pIconFrame) || bindMember(name, "piece", node, m_pPiece) ||
           bindMember(name, "m_pSprite_level", node, m_pSpriteLevel) ||
           bindMember(name, "m_pSprite_rank", node, m_pSpriteRank) ||
           bindMember(name, "m_pSprite_num", node, m_pSpriteNum);
}
