/*
 * Shows one fighter as a list cell and turns taps on it into a line-up comparison. create builds
 * the cell, init loads the layout and keeps the fighter, and onResetWnd copies the fighter's data
 * into the bound labels and marks. While the layout is read, the assigner fills the member
 * pointers and the resolver connects the menu items, so the first refresh has to wait until
 * loading is done.
 */
#include "features/race/JN_NodePerfectRacePlayer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "features/race/JN_PerfectRaceProtocol.h"
#include "features/race/detail/RaceFace.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/social/QD_FriendManager.h"
#include "sprite_nodes/CCSprite.h"

JN_NodePerfectRacePlayer* JN_NodePerfectRacePlayer::create(JN_RaceFighter* fighter)
{
    auto* cell = new JN_NodePerfectRacePlayer();
    if (!cell->init(fighter)) {
        // Dropping the sole reference destroys the half-built cell, and the destructor gives back
        // whatever init had already taken.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodePerfectRacePlayer::~JN_NodePerfectRacePlayer()
{
    releaseMember(m_pFighter);
    releaseMember(m_pNodeEnemy);
    releaseMember(m_pNodeFriend);
    releaseMember(m_pLevel);
    releaseMember(m_pPower);
    releaseMember(m_pName);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pFrame);
}

bool JN_NodePerfectRacePlayer::init(JN_RaceFighter* fighter)
{
    if (!fighter || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    fighter->retain();
    m_pFighter = fighter;
    // The refresh comes last because it returns at once without m_pFighter and skips labels that
    // loading has not bound.
    onResetWnd();
    return true;
}

void JN_NodePerfectRacePlayer::onResetWnd()
{
    if (!m_pFighter) return;
    raceface::showFace(m_pRoleIcon, m_pFighter->getRoleId(), m_pFighter->getHead(), m_pFighter->getTitle(),
                       m_pFighter->getIsMale());
    char text[32];
    if (m_pPower) {
        // PRIu64 keeps the format right on platforms where uint64_t is a different integer type.
        // The largest value has 20 digits, so 32 bytes hold it with its terminator.
        std::snprintf(text, sizeof text, "%" PRIu64, m_pFighter->getFightPower());
        m_pPower->setString(text);
    }
    if (m_pLevel) {
        std::snprintf(text, sizeof text, "Lv.%d", static_cast<int>(m_pFighter->getRoleLevel()));
        m_pLevel->setString(text);
    }
    if (m_pName) m_pName->setString(m_pFighter->getRoleName().c_str());
    // Both marks are hidden first, so a refresh after the relation has changed leaves no old mark,
    // and a role on neither list shows none.
    if (m_pNodeEnemy) m_pNodeEnemy->setVisible(false);
    if (m_pNodeFriend) m_pNodeFriend->setVisible(false);
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    const uint32_t id = m_pFighter->getRoleId();
    // The friend list is asked first, so a role found on both lists is marked as a friend.
    if (friends->isListed(QD_FriendManager::kFriendList, id)) {
        if (m_pNodeFriend) m_pNodeFriend->setVisible(true);
    } else if (friends->isListed(QD_FriendManager::kEnemyList, id)) {
        if (m_pNodeEnemy) m_pNodeEnemy->setVisible(true);
    }
}

bool JN_NodePerfectRacePlayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "node_enemy", node, m_pNodeEnemy) || bindMember(name, "node_friend", node, m_pNodeFriend) ||
           bindMember(name, "ttf_rolelevel", node, m_pLevel) || bindMember(name, "ttf_power", node, m_pPower) ||
           bindMember(name, "ttf_rolename", node, m_pName) || bindMember(name, "sp_roleicon", node, m_pRoleIcon) ||
           bindMember(name, "sp_frame", node, m_pFrame);
}

engine::CallFuncOSelector JN_NodePerfectRacePlayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    // strcmp must not get a null name, so the check comes before both comparisons.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCheckClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodePerfectRacePlayer::onCheckClicked);
    if (std::strcmp(name, "onIconClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodePerfectRacePlayer::onIconClick);
    return nullptr;
}

void JN_NodePerfectRacePlayer::onCheckClicked(engine::CCObject*)
{
    if (m_pFighter) raceface::compareWith(m_pFighter->getRoleId());
}

void JN_NodePerfectRacePlayer::onIconClick(engine::CCObject* sender) { onCheckClicked(sender); }
