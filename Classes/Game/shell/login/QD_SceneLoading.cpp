/*
 * Throws away one login's per-player stores, rebuilds them through their first requests and holds
 * the player back until enough answers have come. Requests go out at once on a first login; later
 * the version check and the account login run first on the socket, and their success leads to
 * initData. Replies arrive in onServerMsgRecv, which spends a per-id allowance and raises one
 * shared counter. The half-second tick compares that counter and the elapsed time with their
 * limits and ends the wait by completion or time-out, while an update demand suspends both
 * endings.
 */
#include "shell/login/QD_SceneLoading.h"

#include <cstdlib>
#include <string>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "OCandCppHelper.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/championship/QD_OnesData.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/battle/JN_BattleConfigData.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "model/campaign/QD_GodDataManager.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/login/QD_LoginNotice.h"
#include "model/login/QD_PublicNoticeData.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "model/login/QD_ServerList.h"
#include "model/login/detail/SocketLogin.h"
#include "model/mail/QD_MailData.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/LoginMusic.h"
#include "model/main/QD_NotificationManager.h"
#include "platform/CCCommon.h"
#include "model/player/ItemManager.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DataShowPic.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/shop/QD_CallGeneralData.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "model/shop/QD_ShopManager.h"
#include "model/social/QD_ChatDataManager.h"
#include "model/social/QD_FriendManager.h"
#include "support/CCUserDefault.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/activities/QD_FireCrackerManager.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/player/QD_TeamData.h"

namespace {

using socketlogin::kAccountLoginReply;
using socketlogin::kVersionReply;
constexpr uint16_t kRoleInfoReply = 10102;
constexpr uint16_t kKingEnterReply = 12102;
constexpr uint16_t kPvpListReply = 10802;
constexpr uint16_t kHandbookReply = 11602;
constexpr uint16_t kDailyReply = 11002;
// Seconds the wait message of the socket login is given. The barrier's own limit is kTimeout,
// which runs independently of this.
constexpr float kLoginWait = 15.0f;

engine::NodeDataSelector replyHandler()
{
    return static_cast<engine::NodeDataSelector>(&QD_SceneLoading::onServerMsgRecv);
}

// The result doubles as the index into m_allowance. An id outside the table gives -1, which count
// turns into "not counted".
int indexOf(uint16_t id)
{
    for (int i = 0; i < QD_SceneLoading::kCountedIdCount; ++i)
        if (QD_SceneLoading::kCountedIds[i] == id) return i;
    return -1;
}

/// How often this barrier asks for each counted reply before any reply came:
/// 11602 three times, the PVP list only once the role information arrived,
/// 11102 and 12103 (asked for by nothing) once.
int initialAllowance(uint16_t id)
{
    // Matches the three gather-list requests that initData sends for kinds 1, 2 and 3.
    if (id == kHandbookReply) return 3;
    // Starts at zero, so a list reply still under way from before this barrier cannot count; the
    // role information's reply raises it to 1.
    if (id == kPvpListReply) return 0;
    return 1;
}


}  // namespace

// A position here is also the index into m_allowance. An id added to the table, with
// kCountedIdCount raised, is registered, counted and unregistered by the existing loops and gets
// an allowance of 1 unless initialAllowance names it.
const uint16_t QD_SceneLoading::kCountedIds[kCountedIdCount] = {
    10102, 10402, 10602, 10605, 10412, 10202, 10513, 10711, 10702, 10802, 10902, 11102,
    10303, 11602, 10154, 12008, 10519, 12102, 12103, 10451, 10460, 10470, 10638, 11002};

// Raised in the constructor and lowered in the destructor, so an instance whose init failed is
// balanced as well.
int QD_SceneLoading::s_nLive = 0;

QD_SceneLoading* QD_SceneLoading::create()
{
    auto* layer = new QD_SceneLoading();
    if (!layer->init()) {
        // The new object carries one reference, and dropping it here destroys the layer, which
        // also undoes the constructor's registrations.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QD_SceneLoading::QD_SceneLoading()
{
    // The two login replies are registered this early because the socket login runs before
    // initData registers the counted ids.
    ++s_nLive;
    SocketClient* client = SocketClient::getInstance();
    client->registerResponseObject(kAccountLoginReply, replyHandler(), this);
    client->registerResponseObject(kVersionReply, replyHandler(), this);
}

QD_SceneLoading::~QD_SceneLoading()
{
    --s_nLive;
    unscheduleAllSelectors();
    // During shutdown the socket client may be gone before this layer; then there is nothing left
    // to unregister from.
    if (!SocketClient::isAlive()) return;
    SocketClient* client = SocketClient::getInstance();
    client->unregisterResponseObject(kAccountLoginReply, this);
    client->unregisterResponseObject(kVersionReply, this);
    // Runs over the whole table, whether or not initData ever got as far as registering these ids.
    for (uint16_t id : kCountedIds) client->unregisterResponseObject(id, this);
}

bool QD_SceneLoading::init()
{
    if (!engine::CCLayer::init()) return false;
    // Must come before the first request: initData fetches the stores through their getInstance
    // calls, and one left over would carry the previous player's data and an old registration.
    clearData();
    m_nReplyCount = 0;
    // Started before the login branch, so the 600 s limit covers the version check and the account
    // login too.
    schedule(static_cast<engine::ScheduleSelector>(&QD_SceneLoading::tick), kTickInterval);
    // complete raises this level to 2, so a first login goes straight to the requests and a later
    // barrier logs in on the socket again.
    if (SocketClient::getInstance()->getCanAutoConnect() < 2)
        initData();
    else
        cs_version();
    return true;
}

// Every store that registers for replies is released here: the one the next
// barrier makes registers with the socket client of that login, whatever
// became of the client before (a new login through the publisher makes a new
// one).
void QD_SceneLoading::clearData()
{
    // Static, so it leaves the counters and flags of a living barrier alone. A pointer to one of
    // these stores must not be kept across this call; fetch it again through its getInstance.
    QD_NotificationManager::purgeData();
    QD_RoleData::destroyInstance();
    QD_GerManager::destroyInstance();
    ItemManager::destroyInstance();
    QD_TeamData::destroyInstance();
    QD_ChapterManager::destroyInstance();
    QD_ExplorerManager::destroyInstance();
    QD_ShopManager::destroyInstance();
    QD_DataPVPManager::destroyInstance();
    QD_KingDataManager::destroyInstance();
    QD_TreasureScrambleManager::destroyInstance();
    QD_PublicNoticeData::destroyInstance();
    QD_MailData::destroyInstance();
    QD_MoneyEevntManager::destroyInstance();
    QD_EventManager::destroyInstance();
    QD_DataShowPic::destroyInstance();
    QD_FriendManager::destroyInstance();
    QD_ShopManager::destroyInstance();
    QD_TutorialManager::destroyInstance();
    QD_ChatDataManager::destroyInstance();
    QD_EmperorDataManager::destoryInstance();
    QD_OnesData::destroyInstance();
    QD_GodDataManager::destroyInstance();
    QD_KingTreasuresEventManager::destroyInstance();
    QD_FireCrackerManager::destroyInstance();
    QD_GiftMoneyManager::destroyInstance();
    QD_LevelMatchManager::destroy();
    JN_CardPropertyMgr::destroyInstance();
    JN_BattleConfigData::destroyInstance();
    JN_SuitEquipmentMgr::destroyInstance();
    JN_ComposeMgr::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
    JN_FunctionManager::destroyInstance();
    JN_TaskConfigure::destoryInstance();
    QD_CallGeneralData::destroyInstance();
}

void QD_SceneLoading::initData()
{
    // A second account login reply would otherwise refill the allowances while m_nReplyCount keeps
    // its value, and repeated answers could then complete the barrier early.
    if (m_bDataRequested) {
        engine::CCLog("loading barrier: the first requests went out already");
        return;
    }
    m_bDataRequested = true;
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    // Shown for as long as the barrier may last, so the message does not vanish before completion
    // or time-out removes it.
    popups->showMessage("获取数据中...", kTimeout);

    SocketClient* client = SocketClient::getInstance();
    // Allowances are set before the first request leaves, so no answer to it can arrive uncounted.
    for (int i = 0; i < kCountedIdCount; ++i) {
        m_allowance[i] = initialAllowance(kCountedIds[i]);
        // The daily rewards' reply is registered just before its request.
        if (kCountedIds[i] != kDailyReply) client->registerResponseObject(kCountedIds[i], replyHandler(), this);
    }
    QD_NotificationManager::getInstence()->removeTips();
    // Fetched for the creation alone: a store registers for its replies when it is made, so these
    // two listen before the requests start.
    QD_EventManager::getInstence();
    QD_EmperorDataManager::getInstance();

    // The reply to this request also sets off the PVP list request, which is why that one is
    // absent from the sequence below.
    QD_RoleData::getInstance()->cs_role_info();
    QD_RoleData::getInstance()->cs_invite_info();
    QD_GerManager::getInstance()->cs_ger_info();
    ItemManager::getInstance()->cs_item_bag();
    ItemManager::getInstance()->cs_item_equip();
    QD_TeamData::getInstance()->cs_ger_pos_list();
    QD_ChapterManager::getInstance()->cs_battle_progress();
    QD_ExplorerManager::getInstance()->cs_explore_list();
    QD_ShopManager* shops = QD_ShopManager::getInstance();
    shops->cs_shop_encounter();
    shops->cs_shop_buy_num();
    shops->cs_box_shop_info();
    // The card draw's list comes unasked at login.
    QD_CallGeneralData::getInstance();
    // The enter reply is answered with a quit in onServerMsgRecv, so loading the data does not
    // leave the player entered.
    QD_KingDataManager::getInstance()->cs_king_enter();
    QD_TreasureScrambleManager::getInstance()->cs_plunder_info();
    client->registerResponseObject(kDailyReply, replyHandler(), this);
    ItemManager::getInstance()->cs_daily_get_list();
    QD_PublicNoticeData::getInstance()->cs_message_notice();
    QD_MailData::getInstance()->cs_mail_unread_num();
    QD_MoneyEevntManager* activities = QD_MoneyEevntManager::getInstance();
    activities->cs_activity_get_list();
    activities->cs_activity_energy();
    QD_EventManager* events = QD_EventManager::getInstence();
    events->cs_hron_open_time();
    events->cs_hula_open_time();
    events->cs_nanm_open_time();
    events->cs_hron_info();
    // Three requests answered under the same id, 11602; changing the number of kinds means
    // changing initialAllowance with it.
    for (uint8_t kind = 1; kind <= 3; ++kind) QD_DataShowPic::getInstance()->cs_gather_get_list(kind);
    QD_FriendManager::getInstance()->cs_friend_get_list(1);
    QD_ShopManager::getInstance();
    QD_TutorialManager::getInstance()->cs_role_get_guide_state();
    QD_RoleData::getInstance()->cs_role_setting();
    QD_ExplorerManager::getInstance()->cs_explore_auto_explore_check();
    QD_TeamData* team = QD_TeamData::getInstance();
    team->cs_ger_lieu_pos_list();
    team->cs_ger_lieu_info_list();
    team->cs_ger_lieu_tie_info();
    team->cs_ger_lieu_refresh_freetimes();
    QD_ChatDataManager::getInstance()->onLoadingScene();
    QD_EmperorDataManager::getInstance()->cs_emperor_get_open_time();
    activities->cs_activity_sign_emperor_info();
    QD_RoleData::getInstance()->cs_role_buy_coin_value();
    QD_RoleData::getInstance()->cs_role_challengegod_info();
    QD_OnesData::getInstance()->cs_cross_info(0);
    JN_FunctionManager::getInstance()->onLoadingScene();
    ItemManager::getInstance()->cs_item_use_info();
}

bool QD_SceneLoading::count(uint16_t id)
{
    // For 11602 the allowance runs 3, 2, 1, 0: three arrivals count, and a fourth returns false
    // and leaves the counter as it is.
    const int index = indexOf(id);
    if (index < 0 || m_allowance[index] <= 0) return false;
    --m_allowance[index];
    ++m_nReplyCount;
    return true;
}

void QD_SceneLoading::onServerMsgRecv(engine::CCNode*, void* data)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    const auto id = static_cast<uint16_t>(messageId);
    if (id == kAccountLoginReply) {
        sc_account_login(body);
    } else if (id == kVersionReply) {
        sc_version(body);
    } else if (id == kRoleInfoReply) {
        // The PVP list follows the role information the barrier asked for.
        if (count(id)) {
            // Raised before the request goes out. As the role information itself counts once, this
            // allowance never exceeds 1 and the list is requested once per barrier.
            m_allowance[indexOf(kPvpListReply)] += 1;
            QD_DataPVPManager::getInstance()->cs_pvp_get_list();
        }
    } else if (id == kKingEnterReply) {
        // A further enter reply finds its allowance spent and triggers no second quit.
        if (count(id)) QD_KingDataManager::getInstance()->cs_king_quit();
    } else {
        count(id);
    }
}

void QD_SceneLoading::tick(float dt)
{
    m_fElapsed += dt;
    // The allowances add up to 26: 22 ids with one arrival, 11602 with three and the PVP list with
    // one. Without 11102 and 12103 there are 24, so two requested replies may still be missing
    // when the barrier completes at 22.
    if (m_nReplyCount >= kThreshold) {
        // The update box is on screen; completing would remove it and let the player past it, so
        // only the ticking ends.
        if (m_bUpdateRequired) {
            unscheduleAllSelectors();
            return;
        }
        complete();
        return;
    }
    // timeOut clears the pop-ups, so it must not run while the update box waits for its button.
    if (m_fElapsed >= kTimeout && !m_bUpdateRequired) timeOut();
}

void QD_SceneLoading::complete()
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", true);
    // From here on a new barrier takes the path through cs_version.
    SocketClient::getInstance()->canAutoConnect(2);
    unscheduleAllSelectors();
    // Without a notice scene the current scene stays, though the game is already marked as
    // initialised.
    if (engine::CCScene* notice = QD_LoginNotice::scene())
        engine::CCDirector::sharedDirector()->replaceScene(notice);
    LoginMusic::playEntry(0);
}

void QD_SceneLoading::timeOut()
{
    m_bTimedOut = true;
    // Stops the tick so the box appears once; replies that still come in are counted but no longer
    // complete anything.
    unscheduleAllSelectors();
    engine::CCLog("loading barrier: %d of %d replies after %.0f s", m_nReplyCount, kThreshold, kTimeout);
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    popups->showMessage("", "连接服务器失败,请确认网络连接", "确定", this,
                        static_cast<engine::CallFuncOSelector>(&QD_SceneLoading::goLogin));
}

void QD_SceneLoading::goLogin(engine::CCObject*)
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // Pushed scenes are dropped first, so the login background replaces the root and no game scene
    // remains beneath it.
    director->popToRootScene();
    if (engine::CCScene* background = QD_SceneLoginBackground::scene()) director->replaceScene(background);
    LoginMusic::play();
}

void QD_SceneLoading::cs_version()
{
    QD_Message::sharedQD_Message()->showMessage("登陆中...", kLoginWait);
    // The answer comes back through sc_version, which continues with the account login, whose
    // answer in turn starts initData.
    socketlogin::sendVersion();
}

void QD_SceneLoading::sc_version(SerBuffer* buf)
{
    uint8_t result = 0;
    if (!buf || !buf->ReadUINT8(&result)) return;
    // 2 demands an update and 1 goes on to the account login. Another value sends nothing more,
    // and the wait then ends by the time-out.
    if (result == 2) {
        // Set before the box is shown; from now on account login replies are ignored and the tick
        // neither completes nor times out.
        m_bUpdateRequired = true;
        QD_Message::sharedQD_Message()->showMessage(
            "系统提示", "客户端版本需要更新后才可以继续游戏！", "更新", this,
            static_cast<engine::CallFuncOSelector>(&QD_SceneLoading::goUpdate));
    } else if (result == 1) {
        cs_account_login();
    }
}

void QD_SceneLoading::cs_account_login()
{
    socketlogin::sendAccountLogin();
}

void QD_SceneLoading::sc_account_login(SerBuffer* buf)
{
    if (m_bUpdateRequired || !buf) return;
    uint16_t result = 0;
    if (!buf->ReadUINT16(&result)) result = 0;  // unreadable: any other value
    // A refusal shows its text and leaves the tick running, so the 600 s limit still applies.
    if (result != 1) {
        QD_Message::sharedQD_Message()->showMessage(socketlogin::accountLoginFailureText(result));
        return;
    }
    uint8_t hasRole = 0;
    // The player requests need a role, so they start only when the second field was readable and
    // is 1.
    if (buf->ReadUINT8(&hasRole) && hasRole == 1) initData();
}

void QD_SceneLoading::goUpdate(engine::CCObject*)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", false);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->popToRootScene();
    engine::CCScene* background = QD_SceneLoginBackground::scene();
    director->popToRootScene();
    if (background) director->replaceScene(background);
    LoginMusic::playEntry(0);
}
