/*
 * Gets an account session over HTTP, shows the selected game server on the panel, points the
 * socket client at it and lets the server list window go on through cs_version. The session comes
 * from the remembered account, a new guest account or the publisher SDK, and every login reply
 * ends in sc_http_account_verify or onHttpMsgRecv. Both fill the shared QD_ServerList with the
 * list, the account and its id before the socket address is taken from it. m_bLoggedIn turns the
 * login button from asking for a session into going on with the server. Requests go out under a
 * waiting indicator, sometimes with the layout hidden, and the reply handlers have to undo both.
 */
#include "features/login/QD_LayerFirstLogin.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/AccountProtocol.h"
#include "features/login/QD_LayerAccountMgr.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneServerList.h"
#include "model/login/QD_ServerList.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "features/login/QD_VKManager.h"
#include "features/publisher/WeiboManager.h"

namespace {

constexpr const char* kGuestLabel = "游客体验";
constexpr const char* kConnectFailed = "连接服务器失败,请确认网络连接";

/// Waiting-indicator times, in seconds.
constexpr float kFirstLoginShortWait = 15.0f;
// For the flows that hide the layout: the SDK session login, and the guest login, where one
// indicator spans two requests in a row.
constexpr float kFirstLoginLongWait = 600.0f;

QD_Message* popups() { return QD_Message::sharedQD_Message(); }

// True for the channels that log in through the game's account server. For any other type, such as
// 5, the login button goes to QD_VKManager instead.
bool ownAccounts() {
    const int type = NSGameHelper::getSrcType();
    return type == 0 || type == 1;
}

// Casts a pointer to one of this class's methods to the selector type of the base. Such a selector
// may only be called on a QD_LayerFirstLogin, so each send that uses it has to pass this panel as
// its target.
template <typename Handler>
engine::NodeDataSelector firstLoginHandler(Handler method) {
    return static_cast<engine::NodeDataSelector>(method);
}

}  // namespace

// When init fails, the release drops the only reference and runs the destructor at once, so the
// destructor has to cope with members the layout never bound.
QD_LayerFirstLogin* QD_LayerFirstLogin::create() {
    auto* window = new QD_LayerFirstLogin();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Registers as the SDK's delegate before init runs, because init may already call goLogin. A
// socket client left from an earlier session is dropped; setDefaultServerInfo asks for the
// instance again once a server is known.
QD_LayerFirstLogin::QD_LayerFirstLogin() {
    QD_VKManager::getInstance()->registDelegate(this);
    if (SocketClient::isAlive()) SocketClient::destroyInstance();
}

QD_LayerFirstLogin::~QD_LayerFirstLogin() {
    // Pairs with registDelegate in the constructor; without it the manager would be left with a
    // pointer to a destroyed panel. Only the bound members are released below: the layout root and
    // the two windows belong to the node tree, and the server list is borrowed.
    QD_VKManager::getInstance()->unregistDelegate(this);
    releaseMember(m_pGuest);
    releaseMember(m_pLabelAccount);
    releaseMember(m_pServerID);
    releaseMember(m_pServerName);
    releaseMember(m_pServerStatus);
    releaseMember(m_pNodeAccount);
    releaseMember(m_pNodeServerList);
}

bool QD_LayerFirstLogin::init() {
    if (!engine::CCLayer::init()) return false;
    // Loading the layout binds the members used below, so this has to come first. A layout that
    // fails to load does not fail init, which is why each bound member is tested before use.
    m_pRoot = loadResource("ccbfiles/gui_login_first.ccbi");
    if (m_pRoot) addChild(m_pRoot);
    if (m_pNodeAccount) m_pNodeAccount->setVisible(false);
    if (m_pNodeServerList) m_pNodeServerList->setVisible(false);

    // Types 0 and 1 restore the remembered account and fetch the server list before any login.
    // Types 2, 18 and 19 start nothing here: their login begins when the login button reaches
    // goLogin in onLoginClicked.
    const int type = NSGameHelper::getSrcType();
    if (type == 0 || type == 1) {
        LocalAccountRecord record;
        if (QD_LocalAccountFile::load(record)) {
            m_sAccount = record.account;
            m_sPassword = record.password;
            // Only the value 1 marks a guest; any other number loads as a normal account. If no
            // record loads, the account stays empty, the label shows the guest text and the login
            // button will create a guest.
            m_bGuest = record.isGuest == 1;
        }
        setAccountLabel();
        if (m_pNodeAccount) m_pNodeAccount->setVisible(true);
        if (m_pNodeServerList) m_pNodeServerList->setVisible(true);
        cs_http_getServerList();
    } else if (type != 2 && type != 18 && type != 19) {
        QD_VKManager::getInstance()->goLogin();
    }
    // A publisher channel's accounts are the SDK's: a guest account of the
    // game's own account server would play beside the SDK's account, which
    // the channel's payments name. Only the channels with the game's own
    // accounts offer it.
    if (m_pGuest) m_pGuest->setVisible(ownAccounts());
    return true;
}

bool QD_LayerFirstLogin::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                   engine::CCNode* node) {
    // The base class is asked first, and a name it takes never reaches the chain below. The chain
    // stops at the first bindMember that returns true, so each layout name should appear once.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pGuest", node, m_pGuest) || bindMember(name, "LabelAccount", node, m_pLabelAccount) ||
           bindMember(name, "ServerID", node, m_pServerID) || bindMember(name, "ServerName", node, m_pServerName) ||
           bindMember(name, "ServerStatus", node, m_pServerStatus) ||
           bindMember(name, "node_account", node, m_pNodeAccount) ||
           bindMember(name, "m_pNodeServerList", node, m_pNodeServerList);
}

// Null means the name is not handled here. The strings are the layout's own handler names, so
// renaming a method is harmless, but changing a string here alone leaves its button without a
// handler.
engine::CallFuncOSelector QD_LayerFirstLogin::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickInputAccount") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerFirstLogin::onClickInputAccount);
    if (std::strcmp(name, "onClickInputAccountGuest") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerFirstLogin::onClickInputAccountGuest);
    if (std::strcmp(name, "onClickServerList") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerFirstLogin::onClickServerList);
    return nullptr;
}

engine::ControlSelector QD_LayerFirstLogin::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGusetLoginClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerFirstLogin::onGusetLoginClicked);
    if (std::strcmp(name, "onLoginClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerFirstLogin::onLoginClicked);
    return nullptr;
}

// Looks the shared list up on first use and keeps the pointer without owning it, so it must never
// be released here.
QD_ServerList* QD_LayerFirstLogin::serverList() {
    if (!m_pServerList) m_pServerList = QD_ServerList::getInstance();
    return m_pServerList;
}

// The kept pointer is not retained; the window lives because it was pushed as a child. That is why
// this class hides the window and does not remove it. A failed create leaves the pointer null, so
// the next call tries again. A new window is not hidden here; callers that want it hidden do that
// themselves.
QD_SceneServerList* QD_LayerFirstLogin::getSceneServerList() {
    if (!m_pSceneServerList) {
        m_pSceneServerList = QD_SceneServerList::create();
        if (m_pSceneServerList) pushLayer(m_pSceneServerList, false);
    }
    return m_pSceneServerList;
}

QD_LayerAccountMgr* QD_LayerFirstLogin::getSceneAccountMgr() {
    if (!m_pSceneAccountMgr) {
        m_pSceneAccountMgr = QD_LayerAccountMgr::create();
        if (m_pSceneAccountMgr) pushLayer(m_pSceneAccountMgr, false);
    }
    return m_pSceneAccountMgr;
}

// A failed write is only logged and the login goes on with the values in memory. The log line must
// not name the account.
void QD_LayerFirstLogin::saveAccount() {
    if (!QD_LocalAccountFile::save(m_sAccount, m_sPassword, m_bGuest))
        engine::CCLog("first login: the account could not be remembered");
}

// The guest text stands for an empty account, which matches onLoginClicked: with no account held,
// the button starts a guest login.
void QD_LayerFirstLogin::setAccountLabel() {
    if (m_pLabelAccount) m_pLabelAccount->setString(m_sAccount.empty() ? kGuestLabel : m_sAccount.c_str());
}

// Toggles the layout root and not the panel node itself, so windows pushed as children can show
// while the layout is hidden.
void QD_LayerFirstLogin::showRoot(bool shown) {
    if (m_pRoot) m_pRoot->setVisible(shown);
}

void QD_LayerFirstLogin::resetRecentlyServerNode() {
    const unsigned id = QD_ServerList::m_nSelectServerid;
    if (id == 0) return;
    // Looked up anew on each call, since initList may have replaced the entries after the id was
    // selected.
    const ServerListEntry* entry = serverList()->getServerListByID(static_cast<int>(id));
    if (!entry) {
        engine::CCLog("first login: the selected server %u is not offered", id);
        return;
    }
    if (m_pServerName) m_pServerName->setString(entry->name.c_str());
    if (m_pServerID) {
        char text[32];
        std::snprintf(text, sizeof text, "%d区", entry->id);
        m_pServerID->setString(text);
    }
    // State 2 shows as new in green and 1 as maintenance in grey. Every other value, 0 included,
    // falls through to full in red.
    if (m_pServerStatus) {
        if (entry->state == 2) {
            m_pServerStatus->setString("新");
            m_pServerStatus->setColor(engine::ccColor3B{0, 255, 0});
        } else if (entry->state == 1) {
            m_pServerStatus->setString("维护");
            m_pServerStatus->setColor(engine::ccColor3B{166, 166, 166});
        } else {
            m_pServerStatus->setString("爆满");
            m_pServerStatus->setColor(engine::ccColor3B{255, 0, 0});
        }
    }
}

// Only stores the address in the client and does not connect. It has to run after initList,
// because host and port are read from the list.
void QD_LayerFirstLogin::setDefaultServerInfo() {
    SocketClient* socket = SocketClient::getInstance();
    socket->setServerIP(serverList()->getSelectHost().c_str());
    socket->setServerPort(serverList()->getSelectPort());
}

// Serves as the button's handler and as the next step after a login: sc_http_account_verify calls
// it with null and 0, which is fine as neither argument is read. The order of the tests matters:
// an existing session wins, then the SDK's login, then the held account, and a new guest comes
// last.
void QD_LayerFirstLogin::onLoginClicked(engine::CCObject*, unsigned int) {
    if (m_bLoggedIn) {
        QD_SceneServerList* window = getSceneServerList();
        if (window) {
            // getSceneServerList may have just created the window, so it is hidden before
            // cs_version runs on it; the panel stays in front.
            window->setVisible(false);
            window->cs_version();
        }
        return;
    }
    if (!ownAccounts()) {
        QD_VKManager::getInstance()->goLogin();
        return;
    }
    if (!m_sAccount.empty()) {
        popups()->showMessage("", kFirstLoginShortWait);
        cs_http_account_verify();
        return;
    }
    // Set before the request because onHttpMsgRecv reads it: with the flag set, the reply goes
    // straight on to cs_version. The guest button leaves the flag as it is.
    m_bGuest = true;
    onGusetLoginStart();
    // onGusetLoginStart has just hidden the layout; this shows it again, so on this path the panel
    // stays visible during the wait.
    showRoot(true);
}

void QD_LayerFirstLogin::onGusetLoginClicked(engine::CCObject*, unsigned int) {
    if (!ownAccounts()) return;  // not offered beside the SDK's accounts
    onGusetLoginStart();
}

void QD_LayerFirstLogin::cs_http_getServerList() {
    popups()->showMessage("", kFirstLoginShortWait);
    AccountProtocol::send(AccountProtocol::serverListUrl(), AccountProtocol::kTagServerList, "", this,
                          firstLoginHandler(&QD_LayerFirstLogin::sc_http_revServerList));
}

void QD_LayerFirstLogin::cs_http_notice_request() {
    AccountProtocol::send(AccountProtocol::noticeUrl(), AccountProtocol::kTagNotice, "", this,
                          firstLoginHandler(&QD_LayerFirstLogin::sc_http_notice));
}

void QD_LayerFirstLogin::cs_http_account_verify() {
    if (m_sAccount.empty()) {
        popups()->showMessage("账号不能为空!");
        return;
    }
    // The key is made from the password and the guest flag together, so m_bGuest has to describe
    // the account held in m_sAccount.
    const std::string key = AccountProtocol::passwordKey(m_sPassword, m_bGuest);
    AccountProtocol::send(AccountProtocol::accountLoginUrl(m_sAccount, key, AccountProtocol::currentTime(), true),
                          AccountProtocol::kTagServerList, "", this,
                          firstLoginHandler(&QD_LayerFirstLogin::sc_http_account_verify));
}

// First of two requests: onGuestHttpMsgRecv receives the new account and logs it in, and
// onHttpMsgRecv takes that login's reply. The layout is hidden from here on, so each failure on
// the way has to show it again.
void QD_LayerFirstLogin::onGusetLoginStart() {
    popups()->showMessage("", kFirstLoginLongWait);
    showRoot(false);
    AccountProtocol::send(AccountProtocol::guestUrl(), AccountProtocol::kTagGuest, "", this,
                          firstLoginHandler(&QD_LayerFirstLogin::onGuestHttpMsgRecv));
}

void QD_LayerFirstLogin::onLoginStart(const char* name, const std::string& sessionToken) {
    // Kept apart from m_sAccount, so an SDK login does not overwrite the remembered account. A
    // null name becomes an empty string.
    m_sSdkAccount = name ? name : "";
    popups()->showMessage("", kFirstLoginLongWait);
    showRoot(false);
    AccountProtocol::send(AccountProtocol::sessionLoginUrl(m_sSdkAccount, sessionToken),
                          AccountProtocol::kTagServerList, "",
                          this, firstLoginHandler(&QD_LayerFirstLogin::onHttpMsgRecv));
}

void QD_LayerFirstLogin::sc_http_revServerList(engine::CCNode*, void* data) {
    // Clears the indicator before anything else, so that a failure text shown below is not removed
    // along with it.
    popups()->removeALLMessage();
    Json::Value reply;
    int result = -1;
    // The result is read only from a reply that parsed, and it starts at -1, so an unread result
    // cannot pass for the success value 0.
    if (!AccountProtocol::readResponse(data, reply) || !AccountProtocol::readResult(reply, result) || result != 0) {
        popups()->showMessage("服务器列表获取失败");
        return;
    }
    if (serverList()->initList(reply)) {
        // A list window the player opened while the list was on its way
        // stays open and shows the servers now; otherwise it waits hidden.
        const bool opened = m_pSceneServerList && m_pSceneServerList->isVisible();
        if (QD_SceneServerList* window = getSceneServerList()) {
            window->reloadServers();
            if (!opened) window->setVisible(false);
        }
        resetRecentlyServerNode();
    }
}

void QD_LayerFirstLogin::sc_http_account_verify(engine::CCNode*, void* data) {
    popups()->removeALLMessage();
    Json::Value reply;
    AccountProtocol::LoginReply login;
    if (!AccountProtocol::readResponse(data, reply) || !AccountProtocol::readLoginReply(reply, login)) {
        popups()->showMessage(kConnectFailed);
        return;
    }
    if (login.result != 0) {
        popups()->showMessage(AccountProtocol::loginFailureText(login.result));
        return;
    }
    QD_ServerList* list = serverList();
    // A login reply carries a server list too. It is stored first because the server line and the
    // socket address below are both taken from it.
    list->initList(reply);
    resetRecentlyServerNode();
    setDefaultServerInfo();
    list->setAccount(m_sAccount);
    list->setPassword(m_sPassword);
    list->setAccountId(login.accountId);
    list->setValidTime(login.validTime);
    list->setIsGuest(m_bGuest);
    WeiboManager::getInstance()->lastUserCheck(m_sAccount.c_str());
    // Must be set before the onLoginClicked call below. With the flag still false, that call would
    // send the account login again, and its reply would come back here in a loop.
    m_bLoggedIn = true;
    showRoot(true);
    if (m_pNodeServerList) m_pNodeServerList->setVisible(true);
    if (ownAccounts()) onLoginClicked(nullptr, 0);
}

void QD_LayerFirstLogin::onGuestHttpMsgRecv(engine::CCNode*, void* data) {
    Json::Value reply;
    int result = 0;
    std::string account;
    std::string password;
    if (!AccountProtocol::readResponse(data, reply) ||
        !AccountProtocol::readGuestReply(reply, result, account, password)) {
        popups()->removeALLMessage();
        popups()->showMessage("连接超时，检查网路");
        showRoot(true);
        return;
    }
    // Here 1 means success, unlike the login and server list replies, where it is 0.
    if (result != 1) {
        popups()->removeALLMessage();
        popups()->showMessage("被禁止使用游客帐号");
        showRoot(true);
        return;
    }
    // The indicator stays up through the guest's account login.
    QD_ServerList* list = serverList();
    list->setIsGuest(true);
    // The guest flag is passed as a fixed true because m_bGuest can still be false when the guest
    // button started this.
    AccountProtocol::send(AccountProtocol::accountLoginUrl(account, AccountProtocol::passwordKey(password, true),
                                                           AccountProtocol::currentTime(), true),
                          AccountProtocol::kTagServerList, "", this,
                          firstLoginHandler(&QD_LayerFirstLogin::onHttpMsgRecv));
    // onHttpMsgRecv reads this name when the login reply comes, so it has to be set by then.
    m_sSdkAccount = account;
    list->setPassword(password);
}

// Ends both the SDK login and the guest login. A missing response or a status other than 200 asks
// for the notice; a 200 reply that cannot be read or carries a failure code gets a text instead.
void QD_LayerFirstLogin::onHttpMsgRecv(engine::CCNode*, void* data) {
    Json::Value reply;
    AccountProtocol::LoginReply login;
    auto* response = static_cast<engine::extension::CCHttpResponse*>(data);
    if (!response || response->getResponseCode() != 200) {
        // The notice's toast replaces the waiting indicator.
        showRoot(true);
        cs_http_notice_request();
        return;
    }
    popups()->removeALLMessage();
    if (!AccountProtocol::readResponse(data, reply) || !AccountProtocol::readLoginReply(reply, login)) {
        popups()->showMessage(kConnectFailed);
        showRoot(true);
        return;
    }
    if (login.result != 0) {
        popups()->showMessage(AccountProtocol::loginFailureText(login.result));
        showRoot(true);
        return;
    }
    QD_ServerList* list = serverList();
    list->initList(reply);
    resetRecentlyServerNode();
    list->setAccountId(login.accountId);
    list->setValidTime(login.validTime);
    // The old client has to go before setDefaultServerInfo. The other way round, the address would
    // be written into the client that is then destroyed.
    if (SocketClient::isAlive()) SocketClient::destroyInstance();
    setDefaultServerInfo();
    list->setAccount(m_sSdkAccount);
    WeiboManager::getInstance()->lastUserCheck(m_sSdkAccount.c_str());
    popups()->removeALLMessage();
    // A guest started for lack of an account goes on at once, without setting m_bLoggedIn.
    // Otherwise the panel returns and the next press of the login button continues.
    if (m_bGuest) {
        if (QD_SceneServerList* window = getSceneServerList()) window->cs_version();
        return;
    }
    m_bLoggedIn = true;
    // The account line names the account the login button now goes on with:
    // after the guest button, the new guest's.
    if (m_pLabelAccount && !m_sSdkAccount.empty()) m_pLabelAccount->setString(m_sSdkAccount.c_str());
    if (m_pNodeServerList) m_pNodeServerList->setVisible(true);
    showRoot(true);
}

// Follows a login whose HTTP call failed; the session is not touched here.
void QD_LayerFirstLogin::sc_http_notice(engine::CCNode*, void* data) {
    Json::Value reply;
    std::string notice;
    if (!AccountProtocol::readResponse(data, reply) || !AccountProtocol::readNotice(reply, notice)) {
        popups()->removeALLMessage();
        popups()->showMessage("公告服务器连接超时，检查网路");
        return;
    }
    popups()->showMessage(notice.c_str());
}

void QD_LayerFirstLogin::onClickInputAccount(engine::CCObject*) {
    QD_LayerAccountMgr* manager = getSceneAccountMgr();
    // Leaves the panel visible when the window cannot be made. Otherwise the window always opens
    // on the existing-account page, whichever page was shown last.
    if (!manager) return;
    manager->setVisible(true);
    manager->onExistAccountLogin(nullptr);
    showRoot(false);
}

void QD_LayerFirstLogin::onAccountMgrReturnBack() {
    // Writes the fields as they stand, so a new account and password have to be set on the panel
    // before this is called.
    saveAccount();
    if (m_pSceneAccountMgr) m_pSceneAccountMgr->setVisible(false);
    showRoot(true);
    setAccountLabel();
}

void QD_LayerFirstLogin::onClickServerList(engine::CCObject*) {
    if (QD_SceneServerList* window = getSceneServerList()) window->setVisible(true);
    showRoot(false);
}

void QD_LayerFirstLogin::onServerNodeTouched(engine::CCNode*) {
    if (!m_pSceneServerList) return;
    m_pSceneServerList->setVisible(false);
    showRoot(true);
    // The touched cell has already set m_nSelectServerid, so the id can go into the recent list,
    // be saved and then be shown on the panel.
    serverList()->addRecentlyServerId(QD_ServerList::m_nSelectServerid);
    serverList()->saveRecentlyServerList();
    resetRecentlyServerNode();
}

// Closing without a choice leaves the selected server and the recent list as they were.
void QD_LayerFirstLogin::onServerListClosed(engine::CCObject*) {
    if (m_pSceneServerList) m_pSceneServerList->setVisible(false);
    showRoot(true);
}
