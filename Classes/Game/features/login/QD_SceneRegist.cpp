/*
 * Runs the registration form in two modes that differ in layout, request and way out. A commit
 * checks the typed texts, keeps the account and password it is about to send, and hands them to
 * AccountProtocol with onHttpMsgRecv as the handler. An accepted reply clears the guest mark,
 * writes the kept account to the account file and leaves by the same path as the close button. The
 * windows alive share one count, which decides when the layout loader's name is given up.
 */
#include "features/login/QD_SceneRegist.h"

#include <cstring>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "model/login/AccountProtocol.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneLogin.h"
#include "features/login/QD_SceneRegistLoader.h"
#include "model/login/QD_ServerList.h"
#include "model/login/detail/AccountForms.h"
#include "platform/CCCommon.h"

using engine::extension::CCEditBox;

namespace {

constexpr float kRegistRequestWait = 30.0f;

/// Registration windows alive that registered the loader: the name is
/// unregistered when the last of them goes.
int g_loaderHolders = 0;

}  // namespace

QD_SceneRegist* QD_SceneRegist::create() { return create(engine::kCCNodeTagInvalid); }

QD_SceneRegist* QD_SceneRegist::create(int tag) {
    auto* window = new QD_SceneRegist();
    window->setTag(tag);
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The flag keeps a window whose init failed before registering out of the count. With two windows
// alive the first to go takes the count from 2 to 1 and the name stays; the second takes it to 0
// and unregisters it.
QD_SceneRegist::~QD_SceneRegist() {
    unscheduleAllSelectors();
    if (m_bLoaderRegistered && --g_loaderHolders == 0)
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->unregisterCCNodeLoader(kLoaderName);
    for (CCEditBox** box : {&m_pAccount, &m_pPassword, &m_pPassword2, &m_pMobilephoneNumber}) {
        // A box can outlive this window if something else still retains it, so it must lose its
        // pointer to the window before the reference is dropped.
        if (*box) (*box)->setDelegate(nullptr);
        releaseMember(*box);
    }
}

// Succeeds even when the layout cannot be read: the window is then empty and the four box members
// stay null.
bool QD_SceneRegist::init() {
    if (!engine::CCLayer::init()) return false;
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->registerCCNodeLoader(
        kLoaderName, QD_SceneRegistLoader::loader());
    // Flag and count change together; the destructor counts down only where the flag is set.
    m_bLoaderRegistered = true;
    ++g_loaderHolders;
    const char* layout = isBinding() ? "ccbfiles/gui_main_regist.ccbi" : "ccbfiles/gui_login_regist.ccbi";
    if (engine::CCNode* root = loadResource(layout)) addChild(root);
    return true;
}

// The base window gets the first pick of a name. The boxes are set up here, as soon as they are
// bound, because this is where their pointers first become known.
bool QD_SceneRegist::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    const engine::ccColor3B white{255, 255, 255};
    if (bindMember(name, "Account", node, m_pAccount)) {
        m_pAccount->setFontColor(white);
        m_pAccount->setInputMode(engine::extension::kEditBoxInputModeAscii);
        m_pAccount->setDelegate(this);
    } else if (bindMember(name, "Password", node, m_pPassword) || bindMember(name, "Password2", node, m_pPassword2)) {
        // Either of the two binds may have matched, so the name is compared again to find the box
        // to set up. Both get the same masked, single-line input.
        CCEditBox* box = std::strcmp(name, "Password") == 0 ? m_pPassword : m_pPassword2;
        box->setFontColor(white);
        box->setInputFlag(engine::extension::kEditBoxInputFlagPassword);
        box->setInputMode(engine::extension::kEditBoxInputModeSingleLine);
        box->setDelegate(this);
    } else if (bindMember(name, "MobilephoneNumber", node, m_pMobilephoneNumber)) {
        m_pMobilephoneNumber->setFontColor(white);
        m_pMobilephoneNumber->setDelegate(this);
    }
    return true;
}

engine::CallFuncOSelector QD_SceneRegist::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                         const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_SceneRegist::onBackClicked);
    return nullptr;
}

engine::ControlSelector QD_SceneRegist::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneRegist::onCommitClicked);
    return nullptr;
}

void QD_SceneRegist::editBoxEditingDidBegin(CCEditBox*) {
    for (CCEditBox* box : {m_pAccount, m_pPassword, m_pPassword2, m_pMobilephoneNumber})
        if (box) box->setPosition(box->getPosition());
}

void QD_SceneRegist::editBoxEditingDidEnd(CCEditBox* editBox) { accountforms::stripSixPerEmSpaces(editBox); }

void QD_SceneRegist::onBackClicked(engine::CCObject*) {
    if (isBinding()) {
        popLayer(true);
        return;
    }
    replaceLayer(QD_SceneLogin::create(), false);
}

void QD_SceneRegist::onCommitClicked(engine::CCObject*, unsigned int) {
    const std::string account = accountforms::textOf(m_pAccount);
    const std::string password = accountforms::textOf(m_pPassword);
    const std::string password2 = accountforms::textOf(m_pPassword2);
    const std::string phone = accountforms::textOf(m_pMobilephoneNumber);
    // The first failing check ends the commit before an indicator is shown or a request is sent,
    // and the boxes keep their texts for another try.
    if (const accountforms::InputError* error = accountforms::firstRegistrationError(account, password, password2)) {
        accountforms::showInputError(*error);
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", kRegistRequestWait);
    // The reply comes later, when the boxes may hold other text, so createAccInfo works from these
    // copies.
    m_sSentAccount = account;
    m_sSentPassword = password;
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_SceneRegist::onHttpMsgRecv);
    if (isBinding()) {
        // The current account logs in with what the last login kept: a
        // guest's key is its guest password itself.
        QD_ServerList* list = QD_ServerList::getInstance();
        const std::string key = AccountProtocol::passwordKey(list->getPassword(), list->getIsGuest());
        // Binding carries its data in the URL and sends an empty body; creation below uses a fixed
        // URL and puts the data in the body.
        AccountProtocol::send(AccountProtocol::bindUrl(list->getAccount(), key, AccountProtocol::currentTime(),
                                                       account, password, phone),
                              AccountProtocol::kTagBind, "", this, handler);
        return;
    }
    AccountProtocol::send(AccountProtocol::createUrl(), AccountProtocol::kTagCreate,
                          AccountProtocol::createBody(account, password, phone), this, handler);
}

void QD_SceneRegist::onHttpMsgRecv(engine::CCNode*, void* data) {
    // A refused reply stops here: nothing is stored and the window stays open.
    if (!accountforms::acceptRegistrationReply(data)) return;
    // Must come before createAccInfo, which reads the mark back from the server list data; the
    // other way round, a guest who has just bound an account would be saved as a guest still.
    QD_ServerList::getInstance()->setIsGuest(false);
    createAccInfo();
    onBackClicked(nullptr);
}

void QD_SceneRegist::createAccInfo() {
    const bool guest = QD_ServerList::getInstance()->getIsGuest();
    // A failed write is only logged. The server has already accepted the account, so the window
    // closes as after a full success.
    if (!QD_LocalAccountFile::save(m_sSentAccount, m_sSentPassword, guest, true))
        engine::CCLog("registration: the account could not be remembered");
}
