/*
 * Opens a small board of actions for one chat speaker above the chat window. The name and role id
 * given at creation are stored and used by every action: the letter and the mute go by name, the
 * friend request and the line-up comparison by role id. Touch levels keep the board above the chat
 * list, and a letter opened from it above the board. The letter is pushed on the chat list found
 * among the board's parents, so the board has to sit inside that list for mail to work.
 */
#include "features/social/QD_LayerChatBoard.h"

#include <cstring>

#include "CCDirector.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/social/QD_MailEdit.h"
#include "model/social/QD_ChatDataManager.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/detail/TouchShield.h"
#include "model/player/QD_TeamData.h"

namespace {
constexpr float kChatBoardWaitSeconds = 15.0f;
}

// The new board starts with one reference. If init fails, that reference is released at once and
// the caller gets null; otherwise autorelease hands it over, and the caller must add or retain the
// board to keep it.
QD_LayerChatBoard* QD_LayerChatBoard::create(const char* name, uint32_t roleId)
{
    auto* board = new QD_LayerChatBoard();
    if (!board->init(name, roleId)) {
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

QD_LayerChatBoard::~QD_LayerChatBoard() { releaseMember(m_pRoleName); }

bool QD_LayerChatBoard::init(const char* name, uint32_t roleId)
{
    if (!QD_LayerWindow::init()) return false;
    // The name is copied, so the caller's buffer may go away afterwards. A null name becomes an
    // empty one, because a std::string cannot be built from a null pointer.
    m_name = name ? name : "";
    m_nRoleId = roleId;
    // One level above the chat list, so the board takes touches before the window under it.
    socialui::addTouchShield(this, socialui::kChatLevel + 1);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    socialui::raiseTouches(root, socialui::kChatLevel + 1);
    // The label is bound while the layout loads, so the name cannot be set before loadResource.
    if (m_pRoleName) m_pRoleName->setString(m_name.c_str());
    return true;
}

void QD_LayerChatBoard::onCloseClick(engine::CCObject*) { popLayer(false); }

// Climbs the parent chain to the nearest chat list and pushes the letter there instead of on the
// board. The letter gets level +2, one above the board's +1. With no chat list among the parents
// nothing opens.
void QD_LayerChatBoard::onMailClick(engine::CCObject*, unsigned int)
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        auto* list = dynamic_cast<QD_LayerChatList*>(node);
        if (!list) continue;
        if (QD_MailEdit* letter = QD_MailEdit::create(m_name)) {
            socialui::raiseTouches(letter, socialui::kChatLevel + 2);
            list->pushLayer(letter, false);
        }
        return;
    }
}

void QD_LayerChatBoard::onAddFriendClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", kChatBoardWaitSeconds);
    QD_FriendManager::getInstance()->cs_friend_add(m_nRoleId);
}

void QD_LayerChatBoard::onCompareClick(engine::CCObject*, unsigned int)
{
    QD_TeamData::getInstance()->cs_ger_view_other(m_nRoleId, 0);
}

// Mutes by name, the same key the chat list uses when it filters muted speakers. The board closes
// right after the request, without waiting for an answer.
void QD_LayerChatBoard::onGagClick(engine::CCObject*, unsigned int)
{
    QD_ChatDataManager::getInstance()->cs_gag_one(m_name.c_str());
    popLayer(true);
}

bool QD_LayerChatBoard::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindMember(name, "m_pRoleName", node, m_pRoleName);
}

// The close button is a menu item, whose handler takes just the sender. The other four are
// controls, whose handlers also take an event number, so they are resolved in
// onResolveCCBCCControlSelector. A handler listed in the wrong function would not be found.
engine::CallFuncOSelector QD_LayerChatBoard::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerChatBoard::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerChatBoard::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onMailClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatBoard::onMailClick);
    if (std::strcmp(name, "onAddFriendClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatBoard::onAddFriendClick);
    if (std::strcmp(name, "onCompareClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatBoard::onCompareClick);
    if (std::strcmp(name, "onGagClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatBoard::onGagClick);
    return nullptr;
}
