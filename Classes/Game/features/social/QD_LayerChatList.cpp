/*
 * Runs the chat window: it lists one channel's messages, sends the player's own text and shows the
 * countdown until the next message is allowed. The chat store holds the messages, while this layer
 * keeps its own list without muted speakers and feeds the table from it. Each shown message has
 * one row kept in a map, so table reloads move rows instead of building them again. Replies and
 * pushes arrive through socket handlers registered in the constructor and removed in the
 * destructor, and both end in appendShown.
 */
#include "features/social/QD_LayerChatList.h"

#include <cstring>

#include "CCDirector.h"
#include "Common/NSDataExchange.h"
#include "Common/QD_DirtyWordsCheck.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_ActivatyRestrict.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/social/QD_ChatData.h"
#include "model/social/QD_ChatDataManager.h"
#include "features/social/QD_LayerGagList.h"
#include "features/social/QD_NodeChatInformation.h"
#include "features/social/detail/TouchShield.h"

namespace {

// These two message numbers must stay the same in the constructor, the destructor and the switch
// in onServerMsgRecv: the first answers the player's own message, the second announces a new one
// in a channel.
constexpr uint16_t kTalkReply = 12602;
constexpr uint16_t kChatListTalkPush = 12603;
/// U+2006, which some keyboards put between syllables.
constexpr const char* kChatSixPerEmSpace = "\xE2\x80\x86";

// A control button holds a separate title for each state, so all four are set. Otherwise the old
// text would return when the button is pressed or disabled.
void setTitle(engine::extension::CCControlButton* button, const std::string& title)
{
    if (!button) return;
    for (auto state : {engine::extension::CCControlStateNormal, engine::extension::CCControlStateHighlighted,
                       engine::extension::CCControlStateDisabled, engine::extension::CCControlStateSelected})
        button->setTitleForState(engine::CCString::create(title), state);
}

}  // namespace

QD_LayerChatList* QD_LayerChatList::create() { return createWithInit<QD_LayerChatList>(); }

// The shown list is created before the handlers are registered, because those handlers append to
// it. The array is created with new and released in the destructor.
QD_LayerChatList::QD_LayerChatList() : m_pShown(new engine::CCArray())
{
    m_pShown->init();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerChatList::onServerMsgRecv);
    socket->registerResponseObject(kChatListTalkPush, handler, this);
    socket->registerResponseObject(kTalkReply, handler, this);
}

QD_LayerChatList::~QD_LayerChatList()
{
    // The socket client may already be gone when the game shuts down, so it is asked first. While
    // it lives, both handlers must be removed, or a later message would call into a destroyed
    // layer.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kChatListTalkPush, this);
        SocketClient::getInstance()->unregisterResponseObject(kTalkReply, this);
    }
    if (m_pTable) m_pTable->release();
    // Each map entry holds a reference to its row and to its message, and both are given back
    // here.
    for (auto& [message, cell] : m_cells) {
        cell->cleanup();  // a kept cell out of the table still has its timers
        cell->release();
        message->release();
    }
    m_pShown->release();
    releaseMember(m_pNodeChat);
    releaseMember(m_pLabelMoney);
    releaseMember(m_pMenuItem);
    releaseMember(SendButton);
    releaseMember(node_feedback);
    releaseMember(m_pNodeEdit);
}

// The order matters: loadResource binds the nodes used below, the row size and the table must
// exist before onResetWnd fills the list, and touches are raised once the table is in the tree.
bool QD_LayerChatList::init()
{
    if (!QD_LayerWindow::init()) return false;
    socialui::addTouchShield(this, socialui::kChatLevel);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);

    const bool unlocked = JN_FunctionConfigure::getInstance()->getIsRoleOutOfRestrict(kChatFunction);
    // Exactly one of the two is active. An unlocked player can type in the edit box, while a
    // locked one can tap the menu item, whose handler names the level needed.
    if (m_pNodeEdit) m_pNodeEdit->setTouchEnabled(unlocked);
    if (m_pMenuItem) m_pMenuItem->setEnabled(!unlocked);

    QD_RoleData* role = QD_RoleData::getInstance();
    // The two gold amounts are added as long long, so their sum is not limited to int.
    if (m_pLabelMoney)
        m_pLabelMoney->setString(std::to_string(static_cast<long long>(role->getGold()) + role->getGoldBoune()).c_str());

    // A row without a message serves as a sample for the size, which reloadToNewest multiplies by
    // the row count. If it cannot be made, m_cellSize keeps its earlier value.
    if (QD_NodeChatInformation* sample = QD_NodeChatInformation::create(nullptr)) m_cellSize = sample->getNodeSize();
    if (m_pNodeChat) {
        // The node is adjusted first because the table takes its view size from it on the next
        // line.
        NSGameHelper::adjustScrollNode(m_pNodeChat);
        m_pTable = engine::extension::CCTableView::create(this, m_pNodeChat->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pNodeChat->addChild(m_pTable);
        }
    }
    if (node_feedback) JN_FunctionManager::getInstance()->bindEntry2Target(kFeedbackFunction, node_feedback);
    socialui::raiseTouches(root, socialui::kChatLevel);
    if (m_pTable) m_pTable->setTouchPriority(socialui::ownPriority(socialui::kChatLevel));
    onResetWnd();
    return true;
}

// Rebuilds the shown list from the store, skipping muted speakers. Rows of messages that stay are
// kept, and pruneCells drops the rest before the table reloads. A channel without a list leaves
// the display unchanged.
void QD_LayerChatList::onResetWnd()
{
    engine::CCArray* list = QD_ChatDataManager::getInstance()->getChatListByType(m_nChannel);
    if (!list) return;
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    m_pShown->removeAllObjects();
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* message = static_cast<QD_ChatData*>(list->objectAtIndex(i));
        if (!chat->isCheckIsInGAG(message->m_name.c_str())) m_pShown->addObject(message);
    }
    m_nShowCount = m_pShown->count();
    pruneCells();
    reloadToNewest();
    resetStatus();
}

// Returns the kept row of a message or builds one. The map retains both sides: the row must
// survive while it is in no table cell, and the message must live so that its address stays a
// unique key. A failed creation is not stored, so the next call tries again.
QD_NodeChatInformation* QD_LayerChatList::cellFor(QD_ChatData* message)
{
    auto found = m_cells.find(message);
    if (found != m_cells.end()) return found->second;
    QD_NodeChatInformation* row = QD_NodeChatInformation::create(message);
    if (!row) return nullptr;
    socialui::raiseTouches(row, socialui::kChatLevel);
    row->retain();
    message->retain();
    m_cells.emplace(message, row);
    return row;
}

// Drops the rows whose message is no longer in m_pShown, so that list has to be updated before
// this runs.
void QD_LayerChatList::pruneCells()
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (m_pShown->containsObject(it->first)) {
            ++it;
            continue;
        }
        // A row still inside a table cell is detached with cleanup. One without a parent needs a
        // direct cleanup call, or its timers would keep running.
        if (it->second->getParent())
            it->second->removeFromParentAndCleanup(true);
        else
            it->second->cleanup();
        it->second->release();
        it->first->release();
        it = m_cells.erase(it);
    }
}

void QD_LayerChatList::reloadToNewest()
{
    if (!m_pTable) return;
    m_pTable->reloadData();
    // With rows filled from the top, offset (0, 0) lines the end of the content up with the bottom
    // of the view, where the newest message is. With a view 400 high and rows of 90, five rows
    // make 450 and the list jumps to the end; four make 360, all fit, and the offset is left
    // alone.
    if (m_pTable->getViewSize().height < m_cellSize.height * m_nShowCount)
        m_pTable->setContentOffset(engine::CCPoint(0, 0), false);
}

void QD_LayerChatList::resetStatus()
{
    if (QD_ChatDataManager::getInstance()->talkCDFinished()) {
        if (SendButton) SendButton->setEnabled(true);
        setTitle(SendButton, "发送");
        return;
    }
    // Draws the countdown at once, since the first scheduled call comes a second later. With 5
    // seconds left the button reads "发送5S". The m_bCounting flag keeps the timer from being
    // scheduled again while it runs.
    updateStatus(0);
    if (!m_bCounting) {
        m_bCounting = true;
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerChatList::updateStatus), 1.0f);
    }
}

// Called directly and by the one-second timer. Once the wait is over it enables the button,
// restores the plain title and unschedules itself if the timer was running.
void QD_LayerChatList::updateStatus(float)
{
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    if (!chat->talkCDFinished()) {
        if (SendButton) SendButton->setEnabled(false);
        setTitle(SendButton, "发送" + std::to_string(chat->getLeftCDTime()) + "S");
        return;
    }
    if (SendButton) SendButton->setEnabled(true);
    setTitle(SendButton, "发送");
    if (m_bCounting) {
        m_bCounting = false;
        unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerChatList::updateStatus));
    }
}

// Explains the level requirement to a player who has not unlocked chat. Despite its name it sends
// nothing; onCommitClicked does that.
void QD_LayerChatList::onSendTouch(engine::CCObject*)
{
    JN_ActivatyRestrict* restrict = JN_FunctionConfigure::getInstance()->queryActivatRestrictItemByType(kChatFunction);
    if (!restrict || restrict->isActivated()) return;
    QD_Message::sharedQD_Message()->showMessage(
        ("训练师" + std::to_string(restrict->getRestrictRoleLevel()) + "级才可以使用聊天功能").c_str());
}

void QD_LayerChatList::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }

// Checks the text in steps, and each refusal leaves it in the edit box. The box is cleared later,
// in onTalkReply, so a message the server turns down is not lost either.
void QD_LayerChatList::onCommitClicked(engine::CCObject*, unsigned int)
{
    std::string text = m_pNodeEdit ? m_pNodeEdit->getText() : "";
    if (!NSGameHelper::safeContentChect(text.c_str())) {
        QD_Message::sharedQD_Message()->showMessage("内容包含限制字符");
        return;
    }
    // The replacement can change the length, so the empty and size checks must come after it.
    QD_DirtyWordsCheck::getInstance()->replaceDirtys(&text);
    if (text.empty()) {
        QD_Message::sharedQD_Message()->showMessage("训练师，不能发送空信息哦！");
        return;
    }
    // The limit counts bytes, not characters. A common Chinese character takes three bytes in
    // UTF-8, so 10 of them count as 30.
    if (text.size() > kMaxTextBytes) {
        // A longer text does not fit one frame; the chat model's own refusal.
        QD_Message::sharedQD_Message()->showMessage("内容太长了");
        return;
    }
    // The reply handler reads no text from the server, so the text is kept here to build the
    // player's own message once the reply arrives.
    m_lastSent = text;
    QD_ChatDataManager::getInstance()->cs_talk_world(m_nChannel, text.c_str());
}

void QD_LayerChatList::onGogClicked(engine::CCObject*, unsigned int)
{
    if (QD_LayerGagList* list = QD_LayerGagList::create()) pushLayer(list, false);
}

// Removes every U+2006 space when editing ends. After each erase the search goes on from the same
// position, so neighbouring ones are caught too: "a", two such spaces and "b" shrink from 8 bytes
// to 5 and then to 2.
void QD_LayerChatList::editBoxEditingDidEnd(engine::extension::CCEditBox* editBox)
{
    std::string text = editBox->getText();
    for (std::string::size_type at = text.find(kChatSixPerEmSpace); at != std::string::npos;
         at = text.find(kChatSixPerEmSpace, at))
        text.erase(at, std::strlen(kChatSixPerEmSpace));
    editBox->setText(text.c_str());
}

engine::extension::CCTableViewCell* QD_LayerChatList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                       unsigned int idx)
{
    // Kept cells move between table cells without being stopped.
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(false);
    else
        cell = engine::extension::CCTableViewCell::create();
    // The index is checked against the list itself. If there is no message or its row cannot be
    // built, the table gets an empty cell.
    if (idx < m_pShown->count())
        if (QD_NodeChatInformation* row = cellFor(static_cast<QD_ChatData*>(m_pShown->objectAtIndex(idx)))) {
            // A node can have one parent at a time, so the row leaves its former cell before it is
            // added to this one. The map's reference keeps it alive in between.
            row->removeFromParentAndCleanup(false);
            cell->addChild(row);
        }
    return cell;
}

unsigned int QD_LayerChatList::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nShowCount; }

// Adds one message at the end and keeps the shown list within the store's maximum. When it is full
// the oldest goes first, so the count stays the same and pruneCells frees the row that dropped
// out.
void QD_LayerChatList::appendShown(QD_ChatData* message)
{
    const bool full = m_pShown->count() >= QD_ChatDataManager::kMaxMessages;
    if (full) m_pShown->removeObjectAtIndex(0);
    m_pShown->addObject(message);
    m_nShowCount = m_pShown->count();
    if (full) pruneCells();
    // A player dragging the list is not pulled to the end; the new row appears with the next
    // reload. A full list reloads even then, because removing the oldest message has shifted every
    // index.
    if (!full && m_pTable && m_pTable->isDragging()) return;
    reloadToNewest();
}

// Handles the answer to the player's own message. Any result other than 1, or data that is too
// short, returns before the edit box is cleared. On success the message is built from the role's
// data and m_lastSent, stored, and shown if its channel is the open one.
void QD_LayerChatList::onTalkReply(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0, channel = 0;
    if (!in.u8(result) || result != 1 || !in.u8(channel)) return;
    if (m_pNodeEdit) m_pNodeEdit->setText("");
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_ChatData* own = QD_ChatData::createUnowned();
    own->m_name = role->getName();
    own->m_text = m_lastSent;
    own->setLocation(NSDataExchange::g_LocationName);
    own->setTitle(role->getTitle());
    own->setTime(SocketClient::getInstance()->getServerTime());
    own->setRoleID(static_cast<uint32_t>(role->getUID()));
    own->retain();  // kept past the store's release of the creation reference
    QD_ChatDataManager::getInstance()->insertMessage(channel, own);
    if (channel == m_nChannel) appendShown(own);
    // Gives back the reference taken above; the shown list holds its own if the message was
    // appended.
    own->release();
    resetStatus();
}

// Reads just the channel from the push and takes the message from the end of the store's list, so
// the store must have added it already. If that message is already the last one shown, it is not
// added twice. Muted speakers are skipped, as in onResetWnd.
void QD_LayerChatList::onTalkPush(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t channel = 0;
    if (!in.u8(channel) || channel != m_nChannel) return;
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    engine::CCArray* list = chat->getChatListByType(channel);
    if (!list || list->count() == 0) return;
    auto* newest = static_cast<QD_ChatData*>(list->lastObject());
    if (m_pShown->count() > 0 && m_pShown->lastObject() == newest) return;
    if (chat->isCheckIsInGAG(newest->m_name.c_str())) return;
    appendShown(newest);
}

void QD_LayerChatList::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // openReply yields the message number, and the chosen handler then reads the fields from the
    // same buffer. Other numbers are ignored.
    switch (playermsg::openReply(data)) {
    case kTalkReply: onTalkReply(data); break;
    case kChatListTalkPush: onTalkPush(data); break;
    default: break;
    }
}

bool QD_LayerChatList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (bindMember(name, "m_pNodeEdit", node, m_pNodeEdit)) {
        // Bound whoever the owner is.
        m_pNodeEdit->setFontColor(engine::ccColor3B{255, 255, 255});
        m_pNodeEdit->setInputMode(engine::extension::kEditBoxInputModeAny);
        // Without this delegate editBoxEditingDidEnd would not be called and the special spaces
        // would stay in the text.
        m_pNodeEdit->setDelegate(this);
        return true;
    }
    if (target != this) return false;
    return bindMember(name, "m_pNodeChat", node, m_pNodeChat) ||
           bindMember(name, "m_pLabelMoney", node, m_pLabelMoney) ||
           bindMember(name, "m_pMenuItem", node, m_pMenuItem) || bindMember(name, "SendButton", node, SendButton) ||
           bindMember(name, "node_feedback", node, node_feedback);
}

engine::CallFuncOSelector QD_LayerChatList::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSendTouch") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerChatList::onSendTouch);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerChatList::onCloseClick);
    return nullptr;
}

// Commit and the mute list are control buttons, so their handlers also take an event number and
// cannot be returned by the menu item resolver above.
engine::ControlSelector QD_LayerChatList::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatList::onCommitClicked);
    if (std::strcmp(name, "onGogClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerChatList::onGogClicked);
    return nullptr;
}
