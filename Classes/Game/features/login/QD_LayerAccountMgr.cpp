/*
 * Runs the account window of the login panel: three tabbed pages for logging in with an existing
 * account, registering a new one and changing a password. Loading the layout binds the pages, tabs
 * and edit boxes and makes this window the delegate of each box. The results are not kept here:
 * the handlers look up the QD_LayerFirstLogin above this window, store account, password and guest
 * state in it and hand control back. Registration takes a detour through an HTTP request, whose
 * reply then follows the same path.
 */
#include "features/login/QD_LayerAccountMgr.h"

#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "model/login/AccountProtocol.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/QD_ServerList.h"
#include "model/login/detail/AccountForms.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"

using engine::extension::CCEditBox;

namespace {

// Passed to showMessage as the duration of the waiting indicator while the registration request is
// under way.
constexpr float kRegistrationWait = 30.0f;

/// Layout names of the pages and their tabs, in page order.
constexpr const char* kPageNames[3] = {"node_exist_login", "node_account_regist", "node_change_password"};
// Index i must mean the same page here, in kPageNames and in the Page values, because showPage
// compares the loop index with the page.
constexpr const char* kTabNames[3] = {"menuimage_login", "menuimage_register", "menuimage_resetpw"};

}  // namespace

QD_LayerAccountMgr* QD_LayerAccountMgr::create() {
    auto* window = new QD_LayerAccountMgr();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerAccountMgr::~QD_LayerAccountMgr() {
    for (engine::CCNode*& page : m_pPages) releaseMember(page);
    for (engine::CCMenuItemImage*& tab : m_pTabs) releaseMember(tab);
    // The loop runs over the addresses of the members, so releaseMember works on the members
    // themselves and not on copies.
    for (CCEditBox** box : {&m_pExistAccount, &m_pExistPassword, &m_pNewAccount, &m_pNewPassword1, &m_pNewPassword2,
                            &m_pMobilephoneNumber, &m_pChangeOfAccount, &m_pChangeOfPassword1, &m_pChangeOfPassword2,
                            &m_pChangeOfPasswordAffirm}) {
        // The node tree still holds the boxes at this point, since the base class lets go of its
        // children only after this destructor. Clearing the delegate first keeps a box from
        // calling into a destroyed window.
        if (*box) (*box)->setDelegate(nullptr);
        releaseMember(*box);
    }
}

bool QD_LayerAccountMgr::init() {
    if (!engine::CCLayer::init()) return false;
    if (engine::CCNode* root = loadResource("ccbfiles/gui_login_login.ccbi")) addChild(root);
    onResetWnd();
    // Has to follow loadResource, which binds the boxes; a box that the layout lacks is still null
    // and is skipped. Account and phone boxes stay readable.
    for (CCEditBox* box : {m_pExistPassword, m_pNewPassword1, m_pNewPassword2, m_pChangeOfPassword1,
                           m_pChangeOfPassword2, m_pChangeOfPasswordAffirm}) {
        if (box) box->setInputFlag(engine::extension::kEditBoxInputFlagPassword);
    }
    return true;
}

void QD_LayerAccountMgr::onResetWnd() {
    // The stored credentials live in the panel, so this only has an effect once the window stands
    // below it; without a panel the boxes keep their text.
    QD_LayerFirstLogin* owner = panel();
    if (!owner) return;
    if (m_pExistAccount) m_pExistAccount->setText(owner->getAccount().c_str());
    if (m_pExistPassword) m_pExistPassword->setText(owner->getPassword().c_str());
}

bool QD_LayerAccountMgr::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                   engine::CCNode* node) {
    // The base class gets the first look, and a name it accepts is not bound again here.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The layout also carries the older login scene's rows: not this window's.
    if (std::strcmp(name, "node_scene_login") == 0) {
        // Hidden but reported as handled, so the name does not count as unassigned.
        if (node) node->setVisible(false);
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        if (bindMember(name, kPageNames[i], node, m_pPages[i])) return true;
        if (bindMember(name, kTabNames[i], node, m_pTabs[i])) return true;
    }
    struct BoxName {
        const char* name;
        CCEditBox** slot;
    };
    // Each slot points at the member itself, so one loop can bind every box. A new box needs an
    // entry here, one in getEditBox and one in the destructor's list.
    const BoxName boxes[] = {
        {"ExistAccount", &m_pExistAccount},
        {"ExistPassword", &m_pExistPassword},
        {"NewAccount", &m_pNewAccount},
        {"NewPassword1", &m_pNewPassword1},
        {"NewPassword2", &m_pNewPassword2},
        {"MobilephoneNumber", &m_pMobilephoneNumber},
        {"ChangeOfAccount", &m_pChangeOfAccount},
        {"ChangeOfPassword1", &m_pChangeOfPassword1},
        {"ChangeOfPassword2", &m_pChangeOfPassword2},
        {"ChangeOfPasswordAffirm", &m_pChangeOfPasswordAffirm},
    };
    for (const BoxName& box : boxes) {
        if (bindMember(name, box.name, node, *box.slot)) {
            // Every box drops the keyboard's U+2006 when editing ends.
            (*box.slot)->setDelegate(this);
            return true;
        }
    }
    return false;
}

engine::CallFuncOSelector QD_LayerAccountMgr::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name) {
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onExistAccountLogin") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerAccountMgr::onExistAccountLogin);
    if (std::strcmp(name, "onNewAccountRegist") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerAccountMgr::onNewAccountRegist);
    if (std::strcmp(name, "onChangePassword") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerAccountMgr::onChangePassword);
    return nullptr;
}

engine::ControlSelector QD_LayerAccountMgr::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) {
    if (target != this || !name) return nullptr;
    // The layout's names differ from the method names in places: "onFilledAccountClick" leads to
    // onFilledAccountClicked, "onReturnBack" to onReturnBackClicked, and "onBackClicked" starts
    // the guest login instead of going back. The strings must match the layout, so renaming a
    // method must leave them alone.
    if (std::strcmp(name, "onFilledAccountClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAccountMgr::onFilledAccountClicked);
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAccountMgr::onCommitClicked);
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAccountMgr::onGuestLoginClicked);
    if (std::strcmp(name, "onChangeAffirmClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAccountMgr::onChangeAffirmClicked);
    if (std::strcmp(name, "onReturnBack") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAccountMgr::onReturnBackClicked);
    return nullptr;
}

// Looked up on each call instead of being stored, so there is no pointer to go stale when the
// window is moved or detached. Callers must expect null.
QD_LayerFirstLogin* QD_LayerAccountMgr::panel() const {
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* found = dynamic_cast<QD_LayerFirstLogin*>(node)) return found;
    return nullptr;
}

// The page serves directly as an array index, so it must be one of the three page values.
engine::CCNode* QD_LayerAccountMgr::getPageNode(Page page) const { return m_pPages[page]; }

engine::CCMenuItemImage* QD_LayerAccountMgr::getTab(Page page) const { return m_pTabs[page]; }

CCEditBox* QD_LayerAccountMgr::getEditBox(const char* name) const {
    if (!name) return nullptr;
    const std::pair<const char*, CCEditBox*> boxes[] = {
        {"ExistAccount", m_pExistAccount},
        {"ExistPassword", m_pExistPassword},
        {"NewAccount", m_pNewAccount},
        {"NewPassword1", m_pNewPassword1},
        {"NewPassword2", m_pNewPassword2},
        {"MobilephoneNumber", m_pMobilephoneNumber},
        {"ChangeOfAccount", m_pChangeOfAccount},
        {"ChangeOfPassword1", m_pChangeOfPassword1},
        {"ChangeOfPassword2", m_pChangeOfPassword2},
        {"ChangeOfPasswordAffirm", m_pChangeOfPasswordAffirm},
    };
    for (const auto& box : boxes)
        if (std::strcmp(name, box.first) == 0) return box.second;
    return nullptr;
}

void QD_LayerAccountMgr::showPage(Page page) {
    m_ePage = page;
    for (int i = 0; i < 3; ++i) {
        // Page 1 shows node_account_regist and hides the other two. Its tab is disabled while it
        // is open, so only the tabs of the other pages can be tapped.
        if (m_pPages[i]) m_pPages[i]->setVisible(i == page);
        if (m_pTabs[i]) m_pTabs[i]->setEnabled(i != page);
    }
}

void QD_LayerAccountMgr::onExistAccountLogin(engine::CCObject*) { showPage(kExistingAccount); }

void QD_LayerAccountMgr::onNewAccountRegist(engine::CCObject*) { showPage(kRegistration); }

void QD_LayerAccountMgr::onChangePassword(engine::CCObject*) { showPage(kChangePassword); }

void QD_LayerAccountMgr::onFilledAccountClicked(engine::CCObject*, unsigned int) {
    const std::string account = accountforms::textOf(m_pExistAccount);
    const std::string password = accountforms::textOf(m_pExistPassword);
    if (account.empty() || password.empty()) {
        QD_Message::sharedQD_Message()->showMessage("账号和密码不能为空");
        return;
    }
    QD_LayerFirstLogin* owner = panel();
    if (!owner) return;
    // Everything is stored before the panel gets control back, so it finds the new credentials in
    // place. No request is sent from here; the password is not checked against the server at this
    // point.
    owner->setAccount(account);
    owner->setPassword(password);
    owner->setGuest(false);
    owner->onAccountMgrReturnBack();
}

// Fills all four outputs from the boxes, even when it returns false, and shows the first error
// found. The phone number takes no part in the check, so an empty one does not stop a
// registration.
bool QD_LayerAccountMgr::checkRegistAccount(std::string& account, std::string& password, std::string& password2,
                                            std::string& phone) {
    account = accountforms::textOf(m_pNewAccount);
    password = accountforms::textOf(m_pNewPassword1);
    password2 = accountforms::textOf(m_pNewPassword2);
    phone = accountforms::textOf(m_pMobilephoneNumber);
    if (const accountforms::InputError* error = accountforms::firstRegistrationError(account, password, password2)) {
        accountforms::showInputError(*error);
        return false;
    }
    return true;
}

void QD_LayerAccountMgr::onCommitClicked(engine::CCObject*, unsigned int) {
    std::string account;
    std::string password;
    std::string password2;
    std::string phone;
    if (!checkRegistAccount(account, password, password2, phone)) {
        engine::CCLog("Input error!");
        return;
    }
    // Shown only after the input has passed, so an input error message is not covered by the
    // waiting indicator.
    QD_Message::sharedQD_Message()->showMessage("", kRegistrationWait);
    cs_http_regist_account(account, password, phone);
}

void QD_LayerAccountMgr::cs_http_regist_account(const std::string& account, const std::string& password,
                                                const std::string& phone) {
    // The reply stores what was registered, whatever the boxes hold by then.
    m_sRegisteredAccount = account;
    m_sRegisteredPassword = password;
    // The call returns without a result; the outcome arrives later in sc_http_regist_account,
    // which is why the credentials are put in members first.
    AccountProtocol::send(AccountProtocol::createUrl(), AccountProtocol::kTagCreate,
                          AccountProtocol::createBody(account, password, phone), this,
                          static_cast<engine::NodeDataSelector>(&QD_LayerAccountMgr::sc_http_regist_account));
}

void QD_LayerAccountMgr::sc_http_regist_account(engine::CCNode*, void* data) {
    // A rejected reply ends here: guest state and stored credentials stay as they were, and the
    // window remains open for another try.
    if (!accountforms::acceptRegistrationReply(data)) return;
    // Set outside the panel check, so the server list learns of the real account even when no
    // panel is found.
    QD_ServerList::getInstance()->setIsGuest(false);
    if (QD_LayerFirstLogin* owner = panel()) {
        owner->setAccount(m_sRegisteredAccount);
        owner->setPassword(m_sRegisteredPassword);
        owner->setGuest(false);
    }
    // Closes the window the way the return button does; the handler ignores both arguments, so
    // null and 0 will do.
    onReturnBackClicked(nullptr, 0);
}

void QD_LayerAccountMgr::onReturnBackClicked(engine::CCObject*, unsigned int) {
    if (QD_LayerFirstLogin* owner = panel()) owner->onAccountMgrReturnBack();
}

void QD_LayerAccountMgr::onGuestLoginClicked(engine::CCObject*, unsigned int) {
    QD_LayerFirstLogin* owner = panel();
    if (!owner) return;
    // The guest flag is set before the panel's login handler runs, so the handler already sees a
    // guest.
    owner->setGuest(true);
    owner->onGusetLoginClicked(nullptr, 0);
}

// Reached because onAssignCCBMemberVariable made this window the delegate; a box bound elsewhere
// would keep those spaces in its text.
void QD_LayerAccountMgr::editBoxEditingDidEnd(CCEditBox* editBox) { accountforms::stripSixPerEmSpaces(editBox); }
