/*
 * Shows a bracket player's face and name and starts a comparison when the face is tapped. init
 * retains the player and loads the layout, which binds the sprite, label and menu, and then calls
 * onResetWnd to fill them. Nothing here listens for changes, so new player data appears only after
 * another onResetWnd.
 */
#include "features/race/JN_NodePerfectRacePlayerHead.h"

#include <cstring>

#include "features/race/JN_PerfectRaceProtocol.h"
#include "features/race/detail/RaceFace.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "sprite_nodes/CCSprite.h"

JN_NodePerfectRacePlayerHead* JN_NodePerfectRacePlayerHead::create(JN_RacePos* player)
{
    auto* head = new JN_NodePerfectRacePlayerHead();
    if (!head->init(player)) {
        head->release();
        return nullptr;
    }
    head->autorelease();
    return head;
}

JN_NodePerfectRacePlayerHead::~JN_NodePerfectRacePlayerHead()
{
    releaseMember(m_pPlayer);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pRoleName);
    releaseMember(m_pMenu);
}

bool JN_NodePerfectRacePlayerHead::init(JN_RacePos* player)
{
    // The player is checked before anything is loaded, so a null one fails early and create
    // releases the unused object.
    if (!player || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    player->retain();
    m_pPlayer = player;
    onResetWnd();
    return true;
}

void JN_NodePerfectRacePlayerHead::onResetWnd()
{
    if (!m_pPlayer) return;
    raceface::showFace(m_pRoleIcon, m_pPlayer->getRoleId(), m_pPlayer->getHead(), m_pPlayer->getTitle(),
                       m_pPlayer->getIsMale());
    if (m_pRoleName) m_pRoleName->setString(m_pPlayer->getRoleName().c_str());
}

bool JN_NodePerfectRacePlayerHead::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                             engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Unlike the list cell, this method compares the name with strcmp itself, so a null name has
    // to be turned away first.
    if (target != this || !name) return false;
    if (std::strcmp(name, "roleserver") == 0) {
        // The server name of the championship's heads; the race has one server.
        if (node) node->setVisible(false);
        // True marks the name as handled. The node is not stored, so the destructor has no
        // reference to give back for it.
        return true;
    }
    return bindMember(name, "sp_roleicon", node, m_pRoleIcon) || bindMember(name, "label_rolename", node, m_pRoleName) ||
           bindMember(name, "m_pMenu", node, m_pMenu);
}

engine::CallFuncOSelector JN_NodePerfectRacePlayerHead::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                       const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onIconClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodePerfectRacePlayerHead::onIconClicked);
    return nullptr;
}

void JN_NodePerfectRacePlayerHead::onIconClicked(engine::CCObject*)
{
    if (m_pPlayer) raceface::compareWith(m_pPlayer->getRoleId());
}
