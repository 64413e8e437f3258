/*
 * Connects the platform SDK's account to the game's own login state. An SDK login stores the
 * account name and passes the session token to the registered panel; with no receiver registered,
 * the old game state is dropped first and the login scene starts anew. Both ways out drop that
 * same state, and the stored name decides which one runs. Payments branch on the channel type,
 * going either to the store or to the SDK's recharge centre, whose parameters and result are kept
 * for later queries.
 */
#include "features/login/QD_VKManager.h"

#include <cstdio>
#include <cstdlib>

#include "CCDirector.h"
#include "Model/PelkConfig.h"
#include "Model/PelkUserService.h"
#include "PelkPlatform.h"
#include "PelkRechargeParameters.h"
#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "model/login/QD_ServerList.h"
#include "model/base/QD_Audio.h"
#include "ui/frame/MainSceneNavigator.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "UIWindow/PelkKeyWindow.h"
#include "model/base/NSGameHelper.h"
#include "model/base/PayMentViewBridge.h"
#include "model/base/QD_Message.h"
#include "model/publisher/PaymentViewController.h"

namespace {

/// The publisher's answer when no account is logged in to it.
constexpr int kNotLoggedIn = -4;
constexpr const char* kRechargeNeedsLogin = "请先登录平台账号，再进行充值";
constexpr const char* kRechargeUnavailable = "充值中心暂时无法打开，请稍后再试";

/// A login with no panel waiting for it: the game's login state is dropped
/// and the login road starts again for the new account.
void dropGameLogin()
{
    QD_RoleData::destroyInstance();
    QD_ServerList::destroyInstance();
    if (SocketClient::isAlive()) SocketClient::destroyInstance();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The flag is written to the user defaults and flushed at once, so that a later start reads
    // false even if the game ends right after this.
    defaults->setBoolForKey("isGameInitOver", false);
    defaults->flush();
}

void restartLoginRoad()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // While the main scene runs, the scene stack is left alone here and the running scene is
    // simply replaced below.
    if (!MainSceneNavigator::running() && director->getRunningScene()) director->popToRootScene();
    dropGameLogin();
    // If no background can be built, the running scene stays, although the login state has already
    // been dropped.
    if (engine::CCScene* background = QD_SceneLoginBackground::scene()) {
        if (director->getRunningScene()) director->replaceScene(background);
        else director->runWithScene(background);
    }
}

}  // namespace

QD_VKManager* QD_VKManager::getInstance() {
    static QD_VKManager manager;
    return &manager;
}

void QD_VKManager::login(const char* userName, const std::string& sessionToken) {
    m_sUserName = userName ? userName : "";
    // The name is stored before this and survives the restart, because dropGameLogin does not
    // touch it.
    if (!m_pDelegate) restartLoginRoad();
    // The receiver is read after the restart, so a panel that registers while the new scene is
    // built still gets this login. A null receiver or one of another type fails the cast and is
    // passed over.
    if (auto* panel = dynamic_cast<QD_LayerFirstLogin*>(m_pDelegate))
        panel->onLoginStart(userName ? userName : "", sessionToken);
}

void QD_VKManager::goLogin() {
    PelkPlatform::defaultPlatform()->enterLoginView();
}

void QD_VKManager::goLogout() {
    ++m_nLogoutCalls;
    PelkPlatform::defaultPlatform()->logout();
    // logout returns at once when the name is empty, so a session without an SDK name has to be
    // reset through restartLoginRoad instead.
    if (m_sUserName.empty()) restartLoginRoad();
    else logout();
}

void QD_VKManager::logout() {
    if (m_sUserName.empty()) return;
    // The name is cleared before the scenes change, so a nested or repeated call stops at the
    // check above.
    m_sUserName.clear();
    dropGameLogin();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* background = QD_SceneLoginBackground::scene();
    if (director->getRunningScene()) {
        // Scenes pushed on top are popped first, because replaceScene swaps just the topmost one
        // and would leave the others beneath the login background.
        director->popToRootScene();
        if (background) director->replaceScene(background);
    } else if (background) {
        director->runWithScene(background);
    }
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
}

void QD_VKManager::setPay(const char* packageId) {
    // The leading decimal number; 0 when there is none (or it overflows).
    long long id = 0;
    if (packageId != nullptr) {
        // The bound is tested before each digit is added, so id stays at or below 21474836479 and
        // fits a long long. "12a" gives 12 and "a12" gives 0.
        for (const char* c = packageId; *c >= '0' && *c <= '9' && id <= 0x7FFFFFFF; ++c) id = id * 10 + (*c - '0');
    }
    // A build on the game's own accounts (channel types 0 and 1) has no
    // publisher account to pay with: it pays through the platform store,
    // whose products are the pay items' ids.
    const int channel = NSGameHelper::getSrcType();
    if (channel == 0 || channel == 1) {
        // The record of an earlier SDK recharge is cleared, so the getters do not report it as
        // belonging to this store payment.
        m_lastRecharge.reset();
        m_lastRechargeResult = 0;
        PaymentViewController* store = PayMentViewBridge::sharedPayMentView()->paymentController();
        if (store) store->setPayment(std::to_string(id));
        else QD_Message::sharedQD_Message()->showMessage(kRechargeUnavailable);
        return;
    }
    QD_RoleData* role = QD_RoleData::getInstance();
    int price = 0;
    // The first package with a matching id sets the price; with no match the price stays 0 and the
    // request still goes out with amount "0".
    for (unsigned int i = 0; i < role->getPayTempletes()->count(); ++i) {
        auto* package = static_cast<QD_PayTemplete*>(role->getPayTempletes()->objectAtIndex(i));
        if (package != nullptr && static_cast<long long>(package->getID()) == id) {
            price = package->getPrice();
            break;
        }
    }
    char roleName[48];
    // Server 3 and role 1001 give "{3},{1001}". Two ints of at most 11 characters each need 28
    // bytes with the terminator, so the buffer suffices.
    std::snprintf(roleName, sizeof roleName, "{%d},{%d}", static_cast<int>(QD_ServerList::m_nSelectServerid),
                  role->getUID());
    auto parameters = std::make_shared<PelkRechargeParameters>();
    parameters->roleName = roleName;
    parameters->setRechargeAmount(std::to_string(price));
    // The shared pointer is copied here because the local one is moved into the call below.
    m_lastRecharge = parameters;
    m_lastRechargeResult = PelkPlatform::defaultPlatform()->enterRechargeCenterView(std::move(parameters));
    if (m_lastRechargeResult != 0) {
        std::fprintf(stderr, "publisher recharge centre not opened (%d): amount %d\n", m_lastRechargeResult, price);
        // The player is told why nothing opens.
        QD_Message::sharedQD_Message()->showMessage(m_lastRechargeResult == kNotLoggedIn ? kRechargeNeedsLogin
                                                                                          : kRechargeUnavailable);
    }
}

void QD_VKManager::unregistDelegate(engine::CCObject* receiver) {
    // If panel A registers, then panel B, a late unregister from A leaves B in place.
    if (m_pDelegate == receiver) m_pDelegate = nullptr;
}

void QD_VKManager::clearForTests() {
    m_sUserName.clear();
    m_nLogoutCalls = 0;
    m_lastRecharge.reset();
    m_lastRechargeResult = 0;
    PelkKeyWindow::sharedInstance()->resetForTests();
    PelkConfig::sharedInstance()->resetForTests();
    PelkUserService::sharedInstance()->resetForTests();
}
