/*
 * Builds one row of the friend window that can invite, delete or mail a player, and turns its
 * button taps into friend requests. The row is created around a record; loading the layout binds
 * the named nodes and handlers, and setData then fills labels and icon through onResetWnd. The
 * mode and the record together decide which button group shows and whether the add button can be
 * pressed, and updateMode applies both. Deleting takes two steps: the tap stores the role id and
 * opens a question, and the confirm handler sends the request for that stored id.
 */
#include "features/social/JN_NodeFriendInvite.h"

#include <cstring>

#include "model/base/CheckedFormat.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/detail/FriendCell.h"
#include "features/social/detail/FriendRows.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

JN_NodeFriendInvite* JN_NodeFriendInvite::create(QD_DataFriend* record)
{
    return friendcell::create<JN_NodeFriendInvite>(record);
}

// The static outlives the call, so each call hands friendcell::measure the same object. It starts
// at (-1, -1), a size no real row has.
engine::CCSize JN_NodeFriendInvite::getUISize()
{
    static engine::CCSize cached(-1, -1);
    return friendcell::measure<JN_NodeFriendInvite>(cached);
}

// Every member bound in onAssignCCBMemberVariable has its releaseMember here, so a newly bound
// node has to be added in both places. The record is released separately because it comes from
// setData and may still be null.
JN_NodeFriendInvite::~JN_NodeFriendInvite()
{
    if (m_pData) m_pData->release();
    releaseMember(cellSize);
    releaseMember(roleIcon);
    releaseMember(roleName);
    releaseMember(fightPower);
    releaseMember(roleLevel);
    releaseMember(status);
    releaseMember(invite);
    releaseMember(nodeAdd);
    releaseMember(nodeDel);
    releaseMember(nodeMail);
    releaseMember(btAdd);
    releaseMember(btDel);
    releaseMember(btMail);
}

bool JN_NodeFriendInvite::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The nodes were bound while the layout loaded, so the button groups can be set now. With no
    // record yet, the add button starts disabled.
    updateMode();
    return true;
}

void JN_NodeFriendInvite::setData(QD_DataFriend* record)
{
    if (friendcell::keep(m_pData, record)) onResetWnd();
}

void JN_NodeFriendInvite::setMode(int mode)
{
    m_nMode = mode;
    updateMode();
}

// Each group is compared with the mode on its own, so mode 2 shows nodeDel and hides the other
// two, and a mode of 4 hides all three. The null checks let this run when the layout lacks a node.
void JN_NodeFriendInvite::updateMode()
{
    if (nodeAdd) nodeAdd->setVisible(m_nMode == kInvite);
    if (nodeDel) nodeDel->setVisible(m_nMode == kDelete);
    if (nodeMail) nodeMail->setVisible(m_nMode == kMail);
    // This depends on the record and not on the mode, so changing modes does not re-enable the
    // button for a player already invited.
    if (btAdd) btAdd->setEnabled(m_pData && m_pData->getCanAdd() != 0);
}

// Without a record the row keeps the texts it has. A level of 30 is shown as "Lv.30".
void JN_NodeFriendInvite::onResetWnd()
{
    if (!m_pData) return;
    nodetext::setText(fightPower, std::to_string(m_pData->getFightPower()));
    nodetext::setText(roleLevel, "Lv." + std::to_string(m_pData->getLevel()));
    nodetext::setText(roleName, friendrows::nameWithLocation(*m_pData));
    NSGameHelper::setRoleIcon(roleIcon, m_pData->getIsMale(), m_pData->getHead(), m_pData->getTitle());
    nodetext::setText(status, friendrows::sinceLogout(*m_pData));
    // A new record can have a different getCanAdd value, so the add button has to be worked out
    // again.
    updateMode();
}

// Both refusals come before the wait and the request, so a refused tap leaves the button and the
// record as they were.
void JN_NodeFriendInvite::onAddClicked(engine::CCObject*)
{
    if (!m_pData) return;
    if (static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()) == m_pData->getRoleID()) {
        friendrows::toast("不能添加自己为好友。");
        return;
    }
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    // The size is cast to a signed type to compare cleanly with the limit. Reaching the limit
    // already refuses: with a limit of 50, 49 friends pass and 50 do not.
    if (static_cast<long long>(friends->getFriendList().size()) >= friendrows::friendLimit()) {
        friendrows::toast("好友数量已达到上限，提升vip等级可提高上限。");
        return;
    }
    friendrows::wait(15);
    friends->cs_friend_add(m_pData->getRoleID());
    if (btAdd) btAdd->setEnabled(false);
    // The flag is stored in the record as well as on the button, because updateMode reads it on
    // each redraw and would otherwise enable the button again. Neither waits for the server's
    // answer.
    m_pData->setCanAdd(0);
}

void JN_NodeFriendInvite::onDelClicked(engine::CCObject*)
{
    if (!m_pData) return;
    // The id is copied now because the answer comes later, when setData may have given this row
    // another record. The confirmed deletion then still concerns the player named in the question.
    m_nDeleteRoleId = m_pData->getRoleID();
    const std::string text =
        checkedformat::format("训练师，请确认是否要和%s绝交？", {checkedformat::Arg::text(m_pData->getName())});
    QD_Message::sharedQD_Message()->showMessage(
        "删除好友", text.c_str(), "确定", "取消", this,
        static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInvite::tryDeleteFriend),
        static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInvite::onCancelDelete));
}

// Zero means no deletion is pending. The id is cleared after sending, so a second confirm call
// sends nothing until the delete button is tapped again.
void JN_NodeFriendInvite::tryDeleteFriend(engine::CCObject*)
{
    if (m_nDeleteRoleId == 0) return;
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_delete(QD_FriendManager::kFriendList, m_nDeleteRoleId);
    m_nDeleteRoleId = 0;
}

engine::CCLabelTTF* JN_NodeFriendInvite::getLabel(const std::string& name) const
{
    if (name == "roleName") return roleName;
    if (name == "fightPower") return fightPower;
    if (name == "roleLevel") return roleLevel;
    if (name == "status") return status;
    if (name == "invite") return invite;
    return nullptr;
}

// The mail list's button has nothing to do yet.
void JN_NodeFriendInvite::onMailClicked(engine::CCObject*) {}

// The base class gets the first try at a name. After that the chain stops at the first bindMember
// that accepts it, and false reports a name this row does not bind.
bool JN_NodeFriendInvite::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "cellSize", node, cellSize) || bindMember(name, "roleIcon", node, roleIcon) ||
           bindMember(name, "roleName", node, roleName) || bindMember(name, "fightPower", node, fightPower) ||
           bindMember(name, "roleLevel", node, roleLevel) || bindMember(name, "status", node, status) ||
           bindMember(name, "invite", node, invite) || bindMember(name, "nodeAdd", node, nodeAdd) ||
           bindMember(name, "nodeDel", node, nodeDel) || bindMember(name, "nodeMail", node, nodeMail) ||
           bindMember(name, "btAdd", node, btAdd) || bindMember(name, "btDel", node, btDel) ||
           bindMember(name, "btMail", node, btMail);
}

// The layout loader asks for handlers by name, so these strings must match the names in the
// layout. The null check has to come before strcmp, which cannot take a null pointer.
engine::CallFuncOSelector JN_NodeFriendInvite::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onAddClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInvite::onAddClicked);
    if (std::strcmp(name, "onDelClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInvite::onDelClicked);
    if (std::strcmp(name, "onMailClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInvite::onMailClicked);
    return nullptr;
}
