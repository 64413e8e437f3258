/*
 * Shows the servers in a two-per-row table and runs the socket login on the selected one. Layout
 * callbacks supply the cell size and the node that holds the table, so both layouts are read
 * before the table is made. The login is a chain: cs_version sends the version request, sc_version
 * either asks for an update or goes on to cs_account_login, and sc_account_login picks what opens
 * next. Each reply handler is registered just before its request and unregistered when its reply
 * arrives. The server data and the selected id live in QD_ServerList, not in the window.
 */
#include "features/login/QD_SceneServerList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "OCandCppHelper.h"
#include "features/login/QD_SceneStory.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/login/AccountProtocol.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "features/login/QD_NodeServerInfo.h"
#include "ui/frame/MainSceneNavigator.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "model/login/detail/SocketLogin.h"
#include "model/login/QD_ServerList.h"
#include "model/base/LoginMusic.h"
#include "platform/CCCommon.h"
#include "support/CCUserDefault.h"

namespace {

// Seconds passed with the indicator of both login steps; the account step passes the full 15 again
// after the version reply.
constexpr float kServerLoginWait = 15.0f;
constexpr const char* kLoggingIn = "登陆中...";

// One handler serves both replies and tells them apart by message id. The cast turns a member
// pointer of this class into the base selector type, so it may be registered only with a
// QD_SceneServerList as target.
engine::NodeDataSelector replyHandler() {
    return static_cast<engine::NodeDataSelector>(&QD_SceneServerList::onServerMsgRecv);
}


}  // namespace

// The new window holds one reference: a failed init drops it, and success hands it to the
// autorelease pool, so the caller must add or retain the window before the pool drains.
QD_SceneServerList* QD_SceneServerList::create() {
    auto* window = new QD_SceneServerList();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_SceneServerList::~QD_SceneServerList() {
    // Balances the retain in onAssignCCBMemberVariable. m_pTable gets no release of its own
    // because this class never retains it.
    releaseMember(m_pServerList);
    unscheduleAllSelectors();
    // A login may still be waiting for its reply here, so both registrations are dropped to keep
    // the client from calling a deleted window.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kVersionReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kAccountLoginReply, this);
    }
}

bool QD_SceneServerList::init() {
    if (!engine::CCLayer::init()) return false;
    // The cell layout is read once only for its "CellSize".
    readLayout("ccbfiles/obj_gameserver.ccbi", this);
    if (engine::CCNode* root = loadResource("ccbfiles/gui_login_choosegs.ccbi")) addChild(root);
    // reloadData asks this object for the cell size and row count, so m_cellSize must be filled by
    // now. A layout without a ServerList node leaves m_pTable null, and the window opens without a
    // table.
    if (m_pServerList) {
        m_pTable = engine::extension::CCTableView::create(this, m_pServerList->getContentSize());
        if (m_pTable) {
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pTable->setSwaller(false);
            m_pServerList->addChild(m_pTable);
            m_pTable->reloadData();
        }
    }
    return true;
}

void QD_SceneServerList::reloadServers() {
    if (m_pTable) m_pTable->reloadData();
}

bool QD_SceneServerList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                   engine::CCNode* node) {
    if (target != this || !name || !node) return true;
    if (std::strcmp(name, "ServerList") == 0) {
        // The new node is retained before the old one is released, so assigning the same node
        // twice cannot drop its last reference in between.
        node->retain();
        if (m_pServerList) m_pServerList->release();
        m_pServerList = node;
    } else if (std::strcmp(name, "CellSize") == 0) {
        m_cellSize = node->getContentSize();
    }
    return true;
}

engine::CallFuncOSelector QD_SceneServerList::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name) {
    if (target != this || !name || std::strcmp(name, "onCloseClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_SceneServerList::onBackClicked);
}

void QD_SceneServerList::onBackClicked(engine::CCObject* sender) {
    // Walks up from the window itself to the nearest first-login panel. The return follows the
    // callback at once, so the walk does not go on through nodes the panel may have removed;
    // without such a panel the click does nothing.
    for (engine::CCNode* node = this; node; node = node->getParent()) {
        if (auto* panel = dynamic_cast<QD_LayerFirstLogin*>(node)) {
            panel->onServerListClosed(sender);
            return;
        }
    }
}

engine::CCSize QD_SceneServerList::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

// Rows are the headings, one recent row if there is any recent server, and the servers in pairs.
// Five servers with a recent one give 3 + 2 + 1 = 6 rows; without a recent one, 1 + 2 + 1 = 4.
// tableCellAtIndex relies on this same layout.
unsigned int QD_SceneServerList::numberOfCellsInTableView(engine::extension::CCTableView*) {
    const QD_ServerList* list = QD_ServerList::getInstance();
    const int servers = list->getServerCount();
    return static_cast<unsigned int>((list->getRecentCount() > 0 ? 3 : 1) + servers / 2 + servers % 2);
}

void QD_SceneServerList::addServerNode(engine::CCNode* row, const ServerListEntry* entry, int slot) {
    if (!entry) return;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%d区", entry->id);
    QD_NodeServerInfo* node =
        QD_NodeServerInfo::create(zone, entry->name.c_str(), entry->state, static_cast<unsigned>(entry->id));
    if (!node) return;
    // Slot 0 sits at the row's origin and slot 1 one node width to the right.
    node->setPosition(engine::CCPoint(static_cast<float>(slot) * node->getNodeSize().width, 0));
    row->addChild(node);
}

engine::extension::CCTableViewCell* QD_SceneServerList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                        unsigned int idx) {
    if (idx >= numberOfCellsInTableView(table)) return nullptr;
    // Each call builds a new cell instead of reusing one from the table, so no content of another
    // row has to be cleared.
    auto* cell = engine::extension::CCTableViewCell::create();
    if (!cell) return nullptr;
    cell->setContentSize(m_cellSize);
    const QD_ServerList* list = QD_ServerList::getInstance();
    const bool withRecent = list->getRecentCount() > 0;
    const char* title = nullptr;
    if (withRecent && idx == 0) title = "最近登陆过的服务器";
    if ((withRecent && idx == 2) || (!withRecent && idx == 0)) title = "全部服务器";
    if (title) {
        engine::CCLabelTTF* label = engine::CCLabelTTF::create(title, "Helvetica", 28, m_cellSize,
                                                               engine::kCCTextAlignmentCenter,
                                                               engine::kCCVerticalTextAlignmentCenter);
        if (label) {
            label->setColor(engine::ccColor3B{255, 255, 0});
            label->setAnchorPoint(engine::CCPoint(0, 0));
            label->setPosition(engine::CCPoint(m_cellSize.width / 2, 0));
            cell->addChild(label);
        }
        return cell;
    }
    engine::CCNode* row = engine::CCNode::create();
    row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
    cell->addChild(row);
    if (withRecent && idx == 1) {
        // A recent server no longer offered leaves its place empty.
        for (int i = 0; i < 2; ++i) {
            // A negative id means no server for this place. It becomes a null entry, which
            // addServerNode skips without moving the other slot.
            const int id = list->getLatestServerIDByIndex(i);
            addServerNode(row, id >= 0 ? list->getServerListByID(id) : nullptr, i);
        }
        return cell;
    }
    // Skips the rows above the servers: with recent ones row 3 starts at server 0 and row 4 at 2;
    // without them row 1 starts at 0. With an odd count the last row also asks for one index past
    // the end, which must come back as null to leave slot 1 empty.
    const int first = withRecent ? 2 * static_cast<int>(idx) - 6 : 2 * static_cast<int>(idx) - 2;
    addServerNode(row, list->getServerListByIndex(first), 0);
    addServerNode(row, list->getServerListByIndex(first + 1), 1);
    return cell;
}

void QD_SceneServerList::cs_version() {
    const unsigned id = QD_ServerList::m_nSelectServerid;
    const ServerListEntry* entry = QD_ServerList::getInstance()->getServerListByID(static_cast<int>(id));
    if (!entry) {
        // No address to log in at: the account reply offered no such server.
        engine::CCLog("socket login: the selected server %u is not offered", id);
        return;
    }
    // State 1 is maintenance; the login stops before anything is registered or sent.
    if (entry->state == 1) {
        QD_Message::sharedQD_Message()->showMessage("服务器维护中,请稍后重试");
        return;
    }
    // Registered before sending, so the reply cannot arrive without a handler.
    SocketClient::getInstance()->registerResponseObject(kVersionReply, replyHandler(), this);
    QD_Message::sharedQD_Message()->showMessage(kLoggingIn, kServerLoginWait);
    socketlogin::sendVersion();
    http_cs_server_info(static_cast<int>(id));
}

void QD_SceneServerList::http_cs_server_info(int serverId) {
    QD_ServerList* list = QD_ServerList::getInstance();
    AccountProtocol::send(AccountProtocol::selectUrl(list->getAccountId(), static_cast<unsigned>(serverId)),
                          AccountProtocol::kTagServerChoice, "", nullptr, nullptr);
    // The selected id is held in 16 bits, so a larger id would be cut here.
    QD_ServerList::m_nSelectServerid = static_cast<uint16_t>(serverId);
    AccountProtocol::send(AccountProtocol::recordDeviceUrl(list->getAccountId()), AccountProtocol::kTagServerChoice,
                          "", nullptr, nullptr);
}

void QD_SceneServerList::cs_account_login() {
    SocketClient::getInstance()->registerResponseObject(kAccountLoginReply, replyHandler(), this);
    QD_Message::sharedQD_Message()->showMessage(kLoggingIn, kServerLoginWait);
    socketlogin::sendAccountLogin();
}

void QD_SceneServerList::onServerMsgRecv(engine::CCNode*, void* data) {
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kVersionReply)
        sc_version(body);
    else if (messageId == kAccountLoginReply)
        sc_account_login(body);
}

void QD_SceneServerList::sc_version(SerBuffer* body) {
    // One registration serves one reply; a new attempt registers again in cs_version.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kVersionReply, this);
    uint8_t result = 0;
    // A reply too short to hold its result is an unknown result: nothing.
    if (!body || !body->ReadUINT8(&result)) return;
    // Result 2 demands an update, 1 goes on to the account login, and other values end the chain
    // here.
    if (result == 2) {
        m_bUpdateRequired = true;
        QD_Message::sharedQD_Message()->showMessage(
            "系统提示", "客户端版本需要更新后才可以继续游戏！", "更新", this,
            static_cast<engine::CallFuncOSelector>(&QD_SceneServerList::goUpdate));
    } else if (result == 1) {
        cs_account_login();
    }
}

void QD_SceneServerList::sc_account_login(SerBuffer* body) {
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kAccountLoginReply, this);
    // Checked before the messages are cleared, since removeALLMessage would otherwise take the
    // update dialogue away as well.
    if (m_bUpdateRequired) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint16_t result = 0;
    // A null body also ends up as 0 and leaves through the branch below, so the later reads can
    // use body without another test.
    if (!body || !body->ReadUINT16(&result)) result = 0;  // unreadable: any other value
    if (result != 1) {
        QD_Message::sharedQD_Message()->showMessage(socketlogin::accountLoginFailureText(result));
        return;
    }
    uint8_t hasRole = 0;
    uint8_t entry = 0;
    uint8_t invite = 0;
    // An accepted login must say where it leads; a short one is refused.
    if (!body->ReadUINT8(&hasRole) || !body->ReadUINT8(&entry) || !body->ReadUINT8(&invite)) {
        engine::CCLog("socket login: the accepted reply is short");
        QD_Message::sharedQD_Message()->showMessage(socketlogin::accountLoginFailureText(0));
        return;
    }
    SocketClient::getInstance()->canAutoConnect(1);
    QD_ServerList* list = QD_ServerList::getInstance();
    list->setIsShowCode(invite == 2 ? 1 : 0);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // With a role, entry 1 goes straight to loading and any other entry to story part 2; any
    // hasRole other than 1 leads to role creation.
    if (hasRole == 1) {
        list->setisCreateRole(true);
        if (entry == 1) {
            if (engine::CCNode* loading = MainSceneNavigator::newLoadingBarrier()) addChild(loading);
        } else if (engine::CCScene* story = QD_SceneStory::scene(2)) {
            director->replaceScene(story);
        }
    } else {
        list->setisCreateRole(false);
        if (engine::CCScene* create = QD_SceneRoleCreate::scene()) director->replaceScene(create);
    }
}

void QD_SceneServerList::goUpdate(engine::CCObject*) {
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", false);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // Unwinding to the root first means replaceScene swaps the last scene on the stack, so no
    // older scene stays beneath the login background.
    director->popToRootScene();
    if (engine::CCScene* background = QD_SceneLoginBackground::scene()) director->replaceScene(background);
    LoginMusic::playEntry(0);
}
