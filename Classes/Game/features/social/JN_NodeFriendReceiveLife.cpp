/*
 * Draws one friend's row in the energy tab and sends the requests behind its two buttons. Loading
 * the layout binds the nodes and handlers, and setData keeps a record and fills the row through
 * onResetWnd. Both handlers act on the record held at the moment of the tap and do nothing while
 * there is none.
 */
#include "features/social/JN_NodeFriendReceiveLife.h"

#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/detail/FriendCell.h"
#include "features/social/detail/FriendRows.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

JN_NodeFriendReceiveLife* JN_NodeFriendReceiveLife::create(QD_DataFriend* record)
{
    return friendcell::create<JN_NodeFriendReceiveLife>(record);
}

// The size is kept in a function static shared by all calls, starting at (-1, -1), which no loaded
// layout would have.
engine::CCSize JN_NodeFriendReceiveLife::getUISize()
{
    static engine::CCSize cached(-1, -1);
    return friendcell::measure<JN_NodeFriendReceiveLife>(cached);
}

// The list mirrors the names bound in onAssignCCBMemberVariable; a member added to one must be
// added to the other. The record has its own check because it stays null until setData supplies
// one.
JN_NodeFriendReceiveLife::~JN_NodeFriendReceiveLife()
{
    if (m_pData) m_pData->release();
    releaseMember(size);
    releaseMember(roleIcon);
    releaseMember(m_pSprite_level);
    releaseMember(roleLevel);
    releaseMember(roleName);
    releaseMember(fightPower);
    releaseMember(status);
    releaseMember(m_pBtHeadInfo);
    releaseMember(m_pBtGiveEnergy);
}

// A false result means the base window or the layout failed. The labels are not filled here, since
// a row can exist without a record, as when it is loaded for measuring.
bool JN_NodeFriendReceiveLife::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

// The redraw depends on what friendcell::keep returns, so a null record leaves the row with its
// old record and texts.
void JN_NodeFriendReceiveLife::setData(QD_DataFriend* record)
{
    if (friendcell::keep(m_pData, record)) onResetWnd();
}

// Can be called at any time: without a record it returns and leaves the nodes untouched. The level
// is written as a bare number, so level 30 reads "30" with no prefix.
void JN_NodeFriendReceiveLife::onResetWnd()
{
    if (!m_pData) return;
    NSGameHelper::setRoleIcon(roleIcon, m_pData->getIsMale(), m_pData->getHead(), m_pData->getTitle());
    nodetext::setText(fightPower, std::to_string(m_pData->getFightPower()));
    nodetext::setText(roleLevel, std::to_string(m_pData->getLevel()));
    nodetext::setText(roleName, friendrows::nameWithLocation(*m_pData));
    nodetext::setText(status, friendrows::sinceLogout(*m_pData));
}

void JN_NodeFriendReceiveLife::onRoleInfoClicked(engine::CCObject*)
{
    if (m_pData) friendrows::compareLineUp(m_pData->getRoleID());
}

// The canTakeEnergy check comes first, so a refused tap neither shows the wait nor sends anything.
void JN_NodeFriendReceiveLife::onGiveEnergyClicked(engine::CCObject*)
{
    if (!m_pData || !friendrows::canTakeEnergy()) return;
    friendrows::wait(15);
    // The request takes a list of role ids, and this row passes a list of one. The row and its
    // record are not changed here, so any change in the list has to come from a later redraw.
    QD_FriendManager::getInstance()->cs_friend_give_energy({m_pData->getRoleID()});
}

// Names go to the base window first, then to this row's own members if the row is the target. The
// || chain ends at the first match, and an unknown name returns false.
bool JN_NodeFriendReceiveLife::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "size", node, size) || bindMember(name, "roleIcon", node, roleIcon) ||
           bindMember(name, "m_pSprite_level", node, m_pSprite_level) ||
           bindMember(name, "roleLevel", node, roleLevel) || bindMember(name, "roleName", node, roleName) ||
           bindMember(name, "fightPower", node, fightPower) || bindMember(name, "status", node, status) ||
           bindMember(name, "m_pBtHeadInfo", node, m_pBtHeadInfo) ||
           bindMember(name, "m_pBtGiveEnergy", node, m_pBtGiveEnergy);
}

// Both handlers take a single object, the signature a menu item's selector needs. A null name is
// turned away before strcmp reads it, and an unknown name yields no handler.
engine::CallFuncOSelector JN_NodeFriendReceiveLife::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRoleInfoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendReceiveLife::onRoleInfoClicked);
    if (std::strcmp(name, "onGiveEnergyClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendReceiveLife::onGiveEnergyClicked);
    return nullptr;
}
