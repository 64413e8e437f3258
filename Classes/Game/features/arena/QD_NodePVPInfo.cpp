/*
 * Draws one ladder entry as a list cell and handles its buttons. create passes the tutorial flag
 * and the entry to init, which picks a layout by rank, loads it so that the hooks bind labels and
 * nodes, and then calls refreshData to fill them. refreshData can run again at any time with the
 * same or another entry, and it resets the markers and buttons first. The click handlers read the
 * entry held at that moment and hand the request to the ladder or team manager.
 */
#include "features/arena/QD_NodePVPInfo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "model/arena/detail/TitleReward.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/RewardTempleteValue.h"
#include "model/social/QD_FriendManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"

namespace {

// A head value packs two numbers: the remainder by this constant is the general's ID and the
// quotient is the face variant. 20000123 gives general 123 with face 2.
constexpr unsigned int kPvpInfoFaceVariant = 10000000;
/// The portrait fits a square of this many points, whatever its image: the
/// inside of the layout's frame, which leaves the caption under it room
/// within the cell.
constexpr float kPortraitSize = 64.0f;

void fitPortrait(engine::CCSprite* sprite)
{
    NSGameHelper::fitSprite(sprite, kPortraitSize);
}

}  // namespace

// The results are string literals, so m_layout may keep the bare pointer. Rank 0 falls into the
// default case and, being at most 10, gets the layout of ranks 4 to 10.
const char* QD_NodePVPInfo::layoutFor(unsigned int rank)
{
    switch (rank) {
    case 1: return "ccbfiles/obj_role_unit_top1.ccbi";
    case 2: return "ccbfiles/obj_role_unit_top2.ccbi";
    case 3: return "ccbfiles/obj_role_unit_top3.ccbi";
    default: return rank <= 10 ? "ccbfiles/obj_role_unit_top4.ccbi" : "ccbfiles/obj_role_unitpvp.ccbi";
    }
}

QD_NodePVPInfo* QD_NodePVPInfo::create(QD_DataPVPRank* entry, bool canFight)
{
    auto* cell = new QD_NodePVPInfo();
    // The flag must be set before init, because loading the layout there already calls
    // onAssignCCBMemberVariable, which tests it.
    cell->m_bTutorial = canFight;
    if (!cell->init(entry)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_NodePVPInfo::~QD_NodePVPInfo()
{
    releaseMember(m_pEntry);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pRoleRank);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pFightPower);
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleTitle);
    releaseMember(m_pRoleReputation);
    releaseMember(m_pNodeEnemy);
    releaseMember(m_pNodeFriend);
    releaseMember(m_pNodeBattle);
    releaseMember(m_pNodeCheck);
}

bool QD_NodePVPInfo::init(QD_DataPVPRank* entry)
{
    // Refusing a null entry here lets the other methods use m_pEntry without a check, as
    // refreshData never replaces it with null.
    if (!entry || !QD_LayerWindow::init()) return false;
    entry->retain();
    m_pEntry = entry;
    // The layout is chosen once per cell; a later refreshData with an entry of another rank
    // changes the texts but keeps this layout.
    m_layout = layoutFor(entry->getRoleRank());
    engine::CCNode* root = loadResource(m_layout);
    if (!root) return false;
    addChild(root);
    refreshData(nullptr);
    return true;
}

// The base class sees a member name first when the cell carries the tutorial flag; otherwise the
// names are matched directly against this cell's own members.
bool QD_NodePVPInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // A challengeable cell's anchors lead the tutorial into the list.
    if (m_bTutorial && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // A drag that starts on a button still scrolls the list.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "roleIcon", node, m_pRoleIcon) || bindMember(name, "roleRank", node, m_pRoleRank)
           || bindMember(name, "roleLevel", node, m_pRoleLevel) || bindMember(name, "fightPower", node, m_pFightPower)
           || bindMember(name, "roleName", node, m_pRoleName) || bindMember(name, "ttf_roleTitle", node, m_pRoleTitle)
           || bindMember(name, "roleReputation", node, m_pRoleReputation)
           || bindMember(name, "nodeEnemy", node, m_pNodeEnemy) || bindMember(name, "nodeFriend", node, m_pNodeFriend)
           || bindMember(name, "nodeBattle", node, m_pNodeBattle) || bindMember(name, "nodeCheck", node, m_pNodeCheck);
}

engine::CallFuncOSelector QD_NodePVPInfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onFightClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodePVPInfo::onFightClicked);
    if (std::strcmp(name, "onCheckClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodePVPInfo::onCheckClicked);
    if (std::strcmp(name, "onCompareClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodePVPInfo::onCompareClick);
    return nullptr;
}

bool QD_NodePVPInfo::isOwnRow() const
{
    return m_pEntry->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID());
}

void QD_NodePVPInfo::onResetWnd() { refreshData(nullptr); }

void QD_NodePVPInfo::refreshData(QD_DataPVPRank* entry)
{
    // A null or identical entry means a redraw of the current one. The new entry is retained
    // before the old one is released.
    if (entry && entry != m_pEntry) {
        entry->retain();
        releaseMember(m_pEntry);
        m_pEntry = entry;
    }
    // All four nodes are hidden first because the code below can only show them; a redraw would
    // otherwise leave the marker or button of the former state visible.
    for (engine::CCNode* node : {m_pNodeCheck, m_pNodeBattle, m_pNodeFriend, m_pNodeEnemy})
        nodetext::show(node, false);
    drawPortrait();
    // An unknown title ID leaves the label with the text it had before.
    if (QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(m_pEntry->getRoleTitle()))
        nodetext::setText(m_pRoleTitle, title->getTitleName());
    drawTitleReward();

    char text[32];
    // A 64-bit number has at most 20 digits, so it fits the 32-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "%" PRIu64, static_cast<uint64_t>(m_pEntry->getRoleFightPower()));
    nodetext::setText(m_pFightPower, text);
    std::snprintf(text, sizeof text, "Lv.%d", static_cast<int>(m_pEntry->getRoleLevel()));
    nodetext::setText(m_pRoleLevel, text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pEntry->getRoleRank()));
    nodetext::setText(m_pRoleRank, text);
    nodetext::setText(m_pRoleName, m_pEntry->m_sRoleName.c_str());

    QD_FriendManager* friends = QD_FriendManager::getInstance();
    // The friend list is asked first, so a player on both lists is marked as a friend.
    if (friends->isListed(QD_FriendManager::kFriendList, m_pEntry->getRoleID()))
        nodetext::show(m_pNodeFriend, true);
    else if (friends->isListed(QD_FriendManager::kEnemyList, m_pEntry->getRoleID()))
        nodetext::show(m_pNodeEnemy, true);

    // The fight button takes precedence over the view button, so at most one of them is shown.
    if (m_pEntry->getCanFight())
        nodetext::show(m_pNodeBattle, true);
    else if (!isOwnRow())
        nodetext::show(m_pNodeCheck, true);
}

void QD_NodePVPInfo::drawPortrait()
{
    if (!m_pRoleIcon) return;
    // The player's own row takes the portrait from the role data rather than from the ladder
    // entry, so a redraw picks up a changed portrait without a new list.
    const uint32_t head = isOwnRow() ? QD_RoleData::getInstance()->getHead() : m_pEntry->getHead();
    if (head != 0) {
        GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(
                static_cast<unsigned short>(head % kPvpInfoFaceVariant));
        if (general)
            NSGameHelper::setSpriteFrame(m_pRoleIcon,
                                         general->getGerFace(static_cast<unsigned short>(head / kPvpInfoFaceVariant)));
        // The sprite is fitted even when the general is unknown and the former image stays.
        fitPortrait(m_pRoleIcon);
        return;
    }
    // A head of 0 means no general portrait; the title's male or female face is used instead, and
    // without a title the icon is left as it is.
    QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(m_pEntry->getRoleTitle());
    if (!title) return;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The frames of this sheet must be in the cache before the lookup by name below can find them.
    frames->addSpriteFramesWithFile("pic_2.plist");
    const char* face = m_pEntry->getIsMale() ? title->getMFaceFrame() : title->getFFaceFrame();
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(face)) m_pRoleIcon->setDisplayFrame(frame);
    fitPortrait(m_pRoleIcon);
}

void QD_NodePVPInfo::drawTitleReward()
{
    const arena::TitleReward reward = arena::findTitleReward(m_pEntry->getRoleTitle());
    // Without the table, or without the title's row, the label keeps its text.
    if (!m_pRoleReputation || !reward.found) return;
    std::string name;
    // The type of the first reward decides where the name comes from: 1 looks up an item, 2 a
    // general. Any other type, or no first reward, clears the label.
    if (reward.first && reward.first->getType() == 1)
        name = ItemManager::getInstance()->realNameByTypeID(reward.first->getValueID());
    else if (reward.first && reward.first->getType() == 2)
        name = QD_GerManager::getInstance()->getGerRealNameWithType(static_cast<short>(reward.first->getValueID()));
    else {
        m_pRoleReputation->setString("");
        return;
    }
    char text[128];
    // A reward named Gold with number 50 reads "Gold:50"; a text longer than 127 bytes is cut to
    // fit the buffer.
    std::snprintf(text, sizeof text, "%s:%d", name.c_str(), static_cast<int>(reward.first->getNumber()));
    m_pRoleReputation->setString(text);
}

void QD_NodePVPInfo::onFightClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step completes before the attempts are checked, so it counts even when the
    // click ends in the purchase prompt.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // With no attempts left nothing is sent, and the ladder's target stays unchanged.
    if (QD_RoleData::getInstance()->getPVPTimes() == 0) {
        QD_DataPVPManager::showPurchasePrompt();
        return;
    }
    QD_DataPVPManager* ladder = QD_DataPVPManager::getInstance();
    // The request carries both role ID and rank as this cell shows them; the entry is then stored
    // as the target, and the waiting indicator goes up last.
    ladder->cs_pvp_fight(m_pEntry->getRoleID(), m_pEntry->getRoleRank());
    ladder->setTarget(m_pEntry);
    QD_Message::sharedQD_Message()->showMessage(" ", kChallengeWaitSeconds);
}

void QD_NodePVPInfo::onCheckClicked(engine::CCObject*)
{
    // On the player's own row the click is ignored and no request goes out.
    if (!isOwnRow()) QD_TeamData::getInstance()->cs_ger_view_other(m_pEntry->getRoleID(), 0);
}

void QD_NodePVPInfo::onCompareClick(engine::CCObject* sender) { onCheckClicked(sender); }
