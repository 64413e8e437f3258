/*
 * Builds and updates one row of the friends list from a friend record. Creation loads the layout,
 * whose nodes are bound to members by name, and setData keeps the record and triggers onResetWnd,
 * which fills in the whole row. Between redraws, tick refreshes just the gold and badge marks,
 * whose state can change with time alone. The click handlers read the role id or name from the
 * kept record and pass it to the friend manager, the shared row helpers or the mail editor.
 */
#include "features/social/JN_NodeFriendInformation.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/social/QD_MailEdit.h"
#include "model/main/JN_FunctionConfigure.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/detail/FriendCell.h"
#include "features/social/detail/FriendRows.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr engine::ccColor3B kFriendInfoGrey{0x44, 0x44, 0x44};
constexpr engine::ccColor3B kFriendInfoWhite{255, 255, 255};
constexpr int kHomeLandFunction = 401;

}  // namespace

JN_NodeFriendInformation* JN_NodeFriendInformation::create(QD_DataFriend* record)
{
    return friendcell::create<JN_NodeFriendInformation>(record);
}

engine::CCSize JN_NodeFriendInformation::getUISize()
{
    // Static, so one measured size serves all rows of this type; the starting value of -1 cannot
    // be mistaken for a real size.
    static engine::CCSize cached(-1, -1);
    return friendcell::measure<JN_NodeFriendInformation>(cached);
}

JN_NodeFriendInformation::~JN_NodeFriendInformation()
{
    // Gives back the reference taken when the record was stored in setData. The record is null if
    // the row never received one.
    if (m_pData) m_pData->release();
    releaseMember(size);
    releaseMember(roleIcon);
    releaseMember(m_pSprite_level);
    releaseMember(roleLevel);
    releaseMember(m_pBtHeadInfo);
    releaseMember(roleName);
    releaseMember(fightPower);
    releaseMember(m_pNodeMail);
    releaseMember(m_pBtMail);
    releaseMember(m_pNodeSend);
    releaseMember(m_pBtSendEnergy);
    releaseMember(m_pTTFSendEnergy);
    releaseMember(NodeJiaYuan);
    releaseMember(IconMonster);
    releaseMember(IconFrame);
    for (engine::CCSprite*& star : m_stars) releaseMember(star);
    releaseMember(m_pBtGoFriendHome);
    releaseMember(gold);
    releaseMember(badge);
    releaseMember(m_pGiveEnergyIcon);
}

bool JN_NodeFriendInformation::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

void JN_NodeFriendInformation::setData(QD_DataFriend* record)
{
    // Redraws only when the helper reports that the record was taken, so an ignored null leaves
    // the row as it was.
    if (friendcell::keep(m_pData, record)) onResetWnd();
}

// Fills the row from the record and does nothing until there is one. The optional nodes used
// directly are checked for null, so a layout without some of them still works.
void JN_NodeFriendInformation::onResetWnd()
{
    if (!m_pData) return;
    NSGameHelper::setRoleIcon(roleIcon, m_pData->getIsMale(), m_pData->getHead(), m_pData->getTitle());
    nodetext::setText(fightPower, std::to_string(m_pData->getFightPower()));
    nodetext::setText(roleLevel, std::to_string(m_pData->getLevel()));
    nodetext::setText(roleName, friendrows::nameWithLocation(*m_pData));
    const uint8_t sendState = m_pData->getCanSendEnergy();
    // State 1 means energy can be sent. States 0 and 2 share the disabled look and the
    // already-sent label; any other value leaves the button and label untouched.
    if (sendState == 1) {
        if (m_pBtSendEnergy) m_pBtSendEnergy->setEnabled(true);
        nodetext::setText(m_pTTFSendEnergy, "送体力");
    } else if (sendState == 0 || sendState == 2) {
        if (m_pBtSendEnergy) m_pBtSendEnergy->setEnabled(false);
        nodetext::setText(m_pTTFSendEnergy, "已赠送");
        if (m_pGiveEnergyIcon) m_pGiveEnergyIcon->setColor(kFriendInfoGrey);
    }
    if (m_pBtMail) m_pBtMail->setVisible(m_bIsMail);
    if (NodeJiaYuan) NodeJiaYuan->setVisible(friendrows::homeLandShown(m_pData->getLevel()));
    // A logout time other than 0 marks the friend as offline, shown by a grey head.
    if (m_pData->getLogoutTime() != 0 && roleIcon) roleIcon->setColor(kFriendInfoGrey);
    // Sets the marks at once, so a fresh row is right before its first tick.
    updateAddStatus();
    showGeneral();
}

// Draws the friend's general from its template id. Relies on m_pData being set, which onResetWnd
// has checked before calling.
void JN_NodeFriendInformation::showGeneral()
{
    GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(m_pData->getMonsterTID());
    // An id without a template means there is no general to show, so the stars and the portrait
    // are hidden.
    if (!general) {
        setStar(0);
        if (IconMonster) IconMonster->setVisible(false);
        return;
    }
    const int star = general->getGerStar();
    setStar(star);
    const int rank = m_pData->getRank();
    // The face changes with every ten ranks: ranks 0 to 9 ask for face 1, rank 10 for face 2 and
    // rank 23 for face 3, by integer division.
    engine::CCSpriteFrame* face = NSGameHelper::createSpriteFrame(general->getGerFace(rank / 10 + 1));
    // Without a frame the portrait and its border stay as they are, though the stars have already
    // been updated.
    if (!face) return;
    if (IconMonster) {
        IconMonster->setDisplayFrame(face);
        // Grey while the cooldown end lies ahead of the server clock: with an end of 1060, a time
        // of 1000 gives grey and 1060 gives white. White is set explicitly, so an earlier grey
        // does not stick.
        const bool cooling = SocketClient::getInstance()->getServerTime() < m_pData->getMatingCoolSecond();
        IconMonster->setColor(cooling ? kFriendInfoGrey : kFriendInfoWhite);
        IconMonster->setVisible(true);
    }
    NSGameHelper::setHeadFrame(IconFrame, star, 0, rank);
    if (IconFrame) IconFrame->setVisible(true);
}

void JN_NodeFriendInformation::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    updateAddStatus();
}

void JN_NodeFriendInformation::updateAddStatus()
{
    // The tick calls this from the moment the row exists, possibly before a record is set.
    if (!m_pData) return;
    if (gold) gold->setVisible(m_pData->getCanGold());
    if (badge) badge->setVisible(m_pData->getCanBadge());
}

void JN_NodeFriendInformation::setStar(int count)
{
    // A count outside 0 to kStars is ignored and the previous stars remain. A count of 3 shows
    // indexes 0 to 2 and hides 3 to 6.
    if (count < 0 || count > kStars) return;
    for (int i = 0; i < kStars; ++i)
        if (m_stars[i]) m_stars[i]->setVisible(i < count);
}

void JN_NodeFriendInformation::onRoleInfoClicked(engine::CCObject*)
{
    if (m_pData) friendrows::compareLineUp(m_pData->getRoleID());
}

void JN_NodeFriendInformation::onSendEnergyClicked(engine::CCObject*)
{
    // Answers with a toast instead of a request when there is no record or its state is 0.
    if (!m_pData || m_pData->getCanSendEnergy() == 0) {
        friendrows::toast("当前不可赠送体力");
        return;
    }
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_send_energy(m_pData->getRoleID());
    // Disabled right after sending, so a second tap cannot repeat the request before the next
    // redraw sets the button from the record again.
    if (m_pBtSendEnergy) m_pBtSendEnergy->setEnabled(false);
}

void JN_NodeFriendInformation::onGoFriendHomeClicked(engine::CCObject*)
{
    // The redraw decides by the friend's level whether the Home Land node shows; this click also
    // requires that function 401 is open before the visit starts.
    if (!m_pData || !JN_FunctionConfigure::getInstance()->getIsRoleOutOfRestrict(kHomeLandFunction)) return;
    friendrows::visitHomeLand(m_pData->getRoleID());
}

void JN_NodeFriendInformation::onMailClicked(engine::CCObject*, unsigned int)
{
    if (!m_pData) return;
    // The editor is created with the friend's name; if creation fails, nothing is pushed.
    if (QD_MailEdit* editor = QD_MailEdit::create(m_pData->getName())) pushLayer(editor, true);
}

bool JN_NodeFriendInformation::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    // Names the base class does not claim are tried one after another until one matches. The star
    // nodes share one bindNumbered call that fills m_stars. Everything bound here is released in
    // the destructor, and the two lists must stay in step.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "size", node, size) || bindMember(name, "roleIcon", node, roleIcon) ||
           bindMember(name, "m_pSprite_level", node, m_pSprite_level) ||
           bindMember(name, "roleLevel", node, roleLevel) || bindMember(name, "m_pBtHeadInfo", node, m_pBtHeadInfo) ||
           bindMember(name, "roleName", node, roleName) || bindMember(name, "fightPower", node, fightPower) ||
           bindMember(name, "m_pNodeMail", node, m_pNodeMail) || bindMember(name, "m_pBtMail", node, m_pBtMail) ||
           bindMember(name, "m_pNodeSend", node, m_pNodeSend) ||
           bindMember(name, "m_pBtSendEnergy", node, m_pBtSendEnergy) ||
           bindMember(name, "m_pTTFSendEnergy", node, m_pTTFSendEnergy) ||
           bindMember(name, "NodeJiaYuan", node, NodeJiaYuan) || bindMember(name, "IconMonster", node, IconMonster) ||
           bindMember(name, "IconFrame", node, IconFrame) || bindNumbered(name, "star", node, m_stars) ||
           bindMember(name, "m_pBtGoFriendHome", node, m_pBtGoFriendHome) || bindMember(name, "gold", node, gold) ||
           bindMember(name, "badge", node, badge) || bindMember(name, "m_pGiveEnergyIcon", node, m_pGiveEnergyIcon);
}

// Matches the layout's callback names to the handlers of menu items; the mail button is a control
// and is resolved in the method below instead.
engine::CallFuncOSelector JN_NodeFriendInformation::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRoleInfoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInformation::onRoleInfoClicked);
    if (std::strcmp(name, "onSendEnergyClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInformation::onSendEnergyClicked);
    if (std::strcmp(name, "onGoFriendHomeClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFriendInformation::onGoFriendHomeClicked);
    return nullptr;
}

engine::ControlSelector JN_NodeFriendInformation::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onMailClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeFriendInformation::onMailClicked);
    return nullptr;
}
