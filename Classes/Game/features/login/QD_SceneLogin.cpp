/*
 * Logs a player in with an account and password and hands over to the server list. The boxes are
 * bound while the layout loads and then filled from the account file. A login click checks them
 * and sends a request, keeping a copy of what was sent. The reply handler works from that copy,
 * not from the boxes, when it fills the shared server list and the account file.
 */
#include "features/login/QD_SceneLogin.h"

#include <json/json.h>

#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "model/login/AccountProtocol.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneRegist.h"
#include "features/login/QD_SceneServerList.h"
#include "model/login/QD_ServerList.h"
#include "model/login/detail/AccountForms.h"
#include "platform/CCCommon.h"
#include "features/publisher/WeiboManager.h"

using engine::extension::CCEditBox;

namespace {

constexpr float kLoginWait = 10.0f;
// Applies to the account box only; no length is set for the password box.
constexpr int kAccountMaxLength = 20;
constexpr const char* kLoginConnectFailed = "连接服务器失败,请确认网络连接";

}  // namespace

QD_SceneLogin* QD_SceneLogin::create() {
    auto* window = new QD_SceneLogin();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_SceneLogin::~QD_SceneLogin() {
    // The boxes may outlive this layer through other references, so each one's delegate is cleared
    // before release; otherwise it could call back into a destroyed object.
    unscheduleAllSelectors();
    for (CCEditBox** box : {&m_pAccount, &m_pPassword}) {
        if (*box) (*box)->setDelegate(nullptr);
        releaseMember(*box);
    }
}

bool QD_SceneLogin::init() {
    if (!engine::CCLayer::init()) return false;
    if (engine::CCNode* root = loadResource("ccbfiles/gui_login_login.ccbi")) addChild(root);
    // Must follow loadResource, since the texts can only be put into boxes that are already bound.
    // Its result is ignored, as having no remembered account is a normal start.
    getLocalAccountInfo();
    return true;
}

bool QD_SceneLogin::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    // The base class gets the first look at each name; only names it does not take are matched
    // below.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // The layout also carries the account manager's pages: not this scene's.
    if (name && node && std::strcmp(name, "node_account_mgr") == 0) {
        node->setVisible(false);
        return true;
    }
    if (bindMember(name, "Account", node, m_pAccount)) {
        initAccountEditBox(m_pAccount);
    } else if (bindMember(name, "Password", node, m_pPassword)) {
        initPasswordEditBox(m_pPassword);
    }
    return true;
}

engine::ControlSelector QD_SceneLogin::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRegistClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneLogin::onRegistClicked);
    if (std::strcmp(name, "onLoginClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneLogin::onLoginClicked);
    return nullptr;
}

void QD_SceneLogin::initAccountEditBox(CCEditBox* box) {
    box->setFontColor(engine::ccColor3B{255, 255, 255});
    box->setInputMode(engine::extension::kEditBoxInputModeAscii);
    // Without the delegate, edits would neither be stripped of spaces nor clear m_bFileLoaded.
    box->setDelegate(this);
    box->setMaxLength(kAccountMaxLength);
}

void QD_SceneLogin::initPasswordEditBox(CCEditBox* box) {
    box->setFontColor(engine::ccColor3B{255, 255, 255});
    box->setInputFlag(engine::extension::kEditBoxInputFlagPassword);
    box->setInputMode(engine::extension::kEditBoxInputModeSingleLine);
    box->setDelegate(this);
}

int QD_SceneLogin::getLocalAccountInfo() {
    // A file that does not decipher counts as none, so the next accepted
    // login replaces it.
    LocalAccountRecord record;
    if (!QD_LocalAccountFile::load(record)) return -1;
    m_sAccount = record.account;
    m_sPassword = record.password;
    m_bGuest = record.isGuest == 1;
    if (m_pAccount) m_pAccount->setText(m_sAccount.c_str());
    if (m_pPassword) m_pPassword->setText(m_sPassword.c_str());
    // Set after both setText calls, so the flag ends up true even if filling a box were to raise
    // editBoxTextChanged.
    m_bFileLoaded = true;
    return 0;
}

void QD_SceneLogin::editBoxEditingDidBegin(CCEditBox*) {
    for (CCEditBox* box : {m_pAccount, m_pPassword})
        if (box) box->setPosition(box->getPosition());
}

void QD_SceneLogin::editBoxEditingDidEnd(CCEditBox* editBox) { accountforms::stripSixPerEmSpaces(editBox); }

// The guest mark is not touched here; http_cs_account_verify decides it by comparing the account
// name.
void QD_SceneLogin::editBoxTextChanged(CCEditBox*, const std::string&) { m_bFileLoaded = false; }

void QD_SceneLogin::onRegistClicked(engine::CCObject*, unsigned int) {
    engine::CCNode* parent = getParent();
    if (!parent) return;
    // The new window is made before this layer is removed, so a failed creation leaves the player
    // on the login page. The removal comes last because it may destroy this object.
    QD_SceneRegist* window = QD_SceneRegist::create();
    if (!window) return;
    parent->addChild(window);
    removeFromParentAndCleanup(true);
}

void QD_SceneLogin::onLoginClicked(engine::CCObject*, unsigned int) {
    QD_Message* popups = QD_Message::sharedQD_Message();
    if (accountforms::textOf(m_pAccount).empty()) {
        popups->showMessage("", "账号不能为空.", "确定");
        return;
    }
    if (accountforms::textOf(m_pPassword).empty()) {
        popups->showMessage("", "密码不能为空.", "确定");
        return;
    }
    // The waiting message stays up while the request is out; onHttpMsgRecv takes it down first
    // thing.
    popups->showMessage("获取服务器列表...", kLoginWait);
    http_cs_account_verify();
}

void QD_SceneLogin::http_cs_account_verify() {
    const std::string account = accountforms::textOf(m_pAccount);
    // A remembered guest logs in with its stored password as the key; any
    // other account is a registered one.
    if (m_bGuest && account != m_sAccount) m_bGuest = false;
    // The three sent values are fixed here because the boxes can still change before the reply
    // arrives.
    m_sSentAccount = account;
    m_sSentPassword = m_bGuest ? m_sPassword : accountforms::textOf(m_pPassword);
    m_bSentGuest = m_bGuest;
    const std::string key = AccountProtocol::passwordKey(m_sSentPassword, m_bSentGuest);
    AccountProtocol::send(AccountProtocol::accountLoginUrl(account, key, AccountProtocol::currentTime(), false),
                          AccountProtocol::kTagServerList, "", this,
                          static_cast<engine::NodeDataSelector>(&QD_SceneLogin::onHttpMsgRecv));
}

void QD_SceneLogin::onHttpMsgRecv(engine::CCNode*, void* data) {
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    Json::Value reply;
    AccountProtocol::LoginReply login;
    // The transport is checked first, then the login fields, so login is used only once both have
    // been read. Either failure shows the same connection message and leaves the layer ready for
    // another try.
    if (!AccountProtocol::readResponse(data, reply) || !AccountProtocol::readLoginReply(reply, login)) {
        popups->showMessage(kLoginConnectFailed);
        return;
    }
    // Zero means accepted; any other result is turned into a message and nothing is stored.
    if (login.result != 0) {
        popups->showMessage(AccountProtocol::loginFailureText(login.result));
        return;
    }
    m_pServerList = QD_ServerList::getInstance();
    m_pServerList->initList(reply);
    m_pServerList->setAccount(m_sSentAccount);
    m_pServerList->setPassword(m_sSentPassword);
    m_pServerList->setAccountId(login.accountId);
    m_pServerList->setValidTime(login.validTime);
    m_pServerList->setIsGuest(m_bSentGuest);
    // An account taken unedited from the file needs no rewrite. With no file read, or after an
    // edit, the pair just accepted is saved.
    if (!m_bFileLoaded) createAccInfo();
    WeiboManager::getInstance()->lastUserCheck(m_sSentAccount.c_str());
    popups->removeALLMessage();
    replaceLayer(QD_SceneServerList::create(), false);
}

void QD_SceneLogin::createAccInfo() {
    // A failed save is only logged and the login goes on; the player just has to type the account
    // next time.
    if (!QD_LocalAccountFile::save(m_sSentAccount, m_sSentPassword, m_bSentGuest, true))
        engine::CCLog("older login: the account could not be remembered");
}
