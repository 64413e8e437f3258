/*
 * Shows one entry of the manager's compose target list as a row and starts a rob fight when the
 * row is tapped. The layout loader hands the named nodes to the row during init, setIndex picks
 * the entry, and onResetWnd copies its data into those nodes. The row keeps just the index, not
 * the entry, so drawing and tapping both read the manager's list again and check the index against
 * its current size.
 */
#include "features/arena/QD_TreasureRobEnemySubItem.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/social/QD_FriendManager.h"
#include "sprite_nodes/CCSprite.h"

QD_TreasureRobEnemySubItem* QD_TreasureRobEnemySubItem::create()
{
    return createWithInit<QD_TreasureRobEnemySubItem>();
}

QD_TreasureRobEnemySubItem::~QD_TreasureRobEnemySubItem()
{
    releaseMember(m_pRoleName);
    releaseMember(m_pFightPower);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pCannotFight);
    releaseMember(m_pCellSize);
    releaseMember(m_pNodeFight);
    releaseMember(m_pNodeFriend);
    releaseMember(m_pNodeEnemy);
    releaseMember(m_pItemName);
}

// Loading the layout is what fills the node members through onAssignCCBMemberVariable, so the row
// size can be read only after loadResource. A layout without a "cellSize" node still loads;
// m_rowSize then keeps its default.
bool QD_TreasureRobEnemySubItem::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (m_pCellSize) m_rowSize = m_pCellSize->getContentSize();
    return true;
}

// The base class gets the first chance at a name. After that the bindings are tried in turn and
// the chain stops at the first that takes the node; an unknown name gives false. Nodes bound here
// are released in the destructor, so a new member needs a line in both places.
bool QD_TreasureRobEnemySubItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // The row's button must let the table's drag through.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "roleName", node, m_pRoleName) || bindMember(name, "fightPower", node, m_pFightPower) ||
           bindMember(name, "roleLevel", node, m_pRoleLevel) || bindMember(name, "roleIcon", node, m_pRoleIcon) ||
           bindMember(name, "CannotFight", node, m_pCannotFight) || bindMember(name, "cellSize", node, m_pCellSize) ||
           bindMember(name, "nodeFight", node, m_pNodeFight) || bindMember(name, "nodeFriend", node, m_pNodeFriend) ||
           bindMember(name, "nodeEnemy", node, m_pNodeEnemy) || bindMember(name, "itemName", node, m_pItemName);
}

engine::CallFuncOSelector QD_TreasureRobEnemySubItem::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                    const char* name)
{
    if (target == this && name && std::strcmp(name, "onClickItem") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobEnemySubItem::onClickItem);
    return nullptr;
}

// Redraws at once, even for an unchanged index, since the list behind it may have been replaced in
// the meantime.
void QD_TreasureRobEnemySubItem::setIndex(unsigned int index)
{
    m_nIndex = index;
    onResetWnd();
}

// An index past the end of the list leaves the row as it was. Otherwise the marks are hidden
// first, because the same row may have shown another player before, and just the fitting ones are
// turned on again below.
void QD_TreasureRobEnemySubItem::onResetWnd()
{
    const auto& list = QD_TreasureScrambleManager::getInstance()->getFightRoleList121();
    if (m_nIndex >= list.size()) return;
    nodetext::show(m_pNodeFight, false);
    nodetext::show(m_pNodeFriend, false);
    nodetext::show(m_pNodeEnemy, false);

    const sRoleInformation121& role = list[m_nIndex];
    nodetext::setText(m_pRoleName, role.name.c_str());
    // Large enough for both texts: the level line needs at most 14 characters, and a 64-bit power
    // at most 20 digits, plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "Lv.%d", static_cast<int>(role.level));
    nodetext::setText(m_pRoleLevel, text);
    // The whole power: its low 32 bits as a signed number turn negative.
    std::snprintf(text, sizeof text, "%" PRIu64, role.fightPower);
    nodetext::setText(m_pFightPower, text);
    nodetext::show(m_pCannotFight, false);

    // The card comes from the player's title, in its male or female form. An id without a template
    // leaves the icon's current frame in place.
    if (const QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(role.titleId))
        if (m_pRoleIcon)
            ItemManager::getInstance()->setSpriteFrame(m_pRoleIcon,
                                                       role.isMale ? title->getMCardFrame() : title->getFCardFrame());

    // The friend list is asked first, so a player on both lists gets the friend mark and never
    // both marks.
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    if (friends->isListed(QD_FriendManager::kFriendList, role.roleId))
        nodetext::show(m_pNodeFriend, true);
    else if (friends->isListed(QD_FriendManager::kEnemyList, role.roleId))
        nodetext::show(m_pNodeEnemy, true);

    nodetext::show(m_pNodeFight, true);
    nodetext::setText(m_pItemName, ItemManager::getInstance()->getItemNameByTid(role.pieceItemId).c_str());
}

void QD_TreasureRobEnemySubItem::onClickItem(engine::CCObject*)
{
    QD_TreasureScrambleManager* manager = QD_TreasureScrambleManager::getInstance();
    const auto& list = manager->getFightRoleList121();
    if (m_nIndex >= list.size()) return;
    // A copy, not a reference: the calls below go into the manager that owns the list, and the id,
    // piece and name must stay valid whatever happens to the list there.
    const sRoleInformation121 role = list[m_nIndex];
    manager->cs_plunder_fight(role.roleId, role.pieceItemId);
    // The piece is remembered for the result layer, whose fight button sends it again. Clearing
    // the flag marks this as a first fight rather than a repeat.
    manager->setCurrentRobMaterial(role.pieceItemId);
    manager->fightRoleName(role.name);
    manager->setIsFightAgain(false);
}
