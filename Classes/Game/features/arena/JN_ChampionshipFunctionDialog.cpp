/*
 * Runs the arena's front page by joining two parts: the shared ArenaPage, which handles lists,
 * badge and challenges, and the title reward, which is handled here. Taps change the page or send
 * a request through the JN_Championship source, and the replies come back through onMsgDeliver(),
 * which updates only the part concerned. A one-second tick drives both countdowns. setDataSource()
 * has to succeed before the top-eight and replay requests can be sent.
 */
#include "features/arena/JN_ChampionshipFunctionDialog.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "features/arena/JN_Championship.h"
#include "model/arena/detail/TitleReward.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/mail/QD_MailData.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/RewardTempleteValue.h"

namespace {

constexpr float kChampionshipTickSeconds = 1.0f;
constexpr time_t kChampionshipDay = 86400;
constexpr uint16_t kClaimReply = 11006;
/// The daily reward of titles in the item store's daily list.
constexpr uint8_t kTitleRewardType = 1;

}  // namespace

// Used both to register and to unregister, so the two cannot drift apart. Each id has its case in
// onMsgDeliver(); a new one needs a case there and a larger array size in the header.
const uint16_t JN_ChampionshipFunctionDialog::kReplyIds[7] = {
        arena::ArenaPage::kChallengesPush, arena::ArenaPage::kBuyReply, JN_Championship::kReplayReply,
        JN_Championship::kTopEightReply,   kClaimReply,                 QD_MailData::kUnreadPush,
        kReportListReply};

JN_ChampionshipFunctionDialog::JN_ChampionshipFunctionDialog()
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_ChampionshipFunctionDialog::onServerMsgRecv);
    for (uint16_t id : kReplyIds) socket->registerResponseObject(id, handler, this);
}

JN_ChampionshipFunctionDialog::~JN_ChampionshipFunctionDialog()
{
    // The socket client may be destroyed before this page; while it lives, it must not keep
    // pointers to a page that is gone.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pNodeTime);
    releaseMember(m_pRewardButton);
    releaseMember(m_pRewardTime);
    releaseMember(m_pTitle);
    releaseMember(m_pRoleReputation);
}

bool JN_ChampionshipFunctionDialog::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // The cast gives null for a null source as well as for one of another class, so a single test
    // refuses both. m_pSource is only a typed view; holdDataSource() keeps the object alive.
    auto* championship = dynamic_cast<JN_Championship*>(source);
    if (!championship) return false;
    m_pSource = championship;
    holdDataSource(source);
    return true;
}

time_t JN_ChampionshipFunctionDialog::nextLocalMidnight(time_t serverTime)
{
    // The reward's day turns at local midnight: take the local calendar day
    // of the server time, its start, and one day on.
    struct tm day {};
    localtime_r(&serverTime, &day);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Lets mktime() work out whether daylight saving applies at midnight, instead of reusing the
    // flag of the time of day passed in.
    day.tm_isdst = -1;
    // A server time of 15:30 local goes back to 00:00 of that day and then on by 86400 seconds.
    // Exactly at midnight the result is a whole day ahead, so the countdown does not start at 0.
    return mktime(&day) + kChampionshipDay;
}

bool JN_ChampionshipFunctionDialog::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (engine::CCNode* container = m_page.getContainer()) NSGameHelper::adjustScrollNode(container);
    m_page.prepareTabs();
    // Opens the page on the challenge list through the same path as a tap; the handler ignores its
    // sender, so null will do.
    OnClickScramble(nullptr);
    dirty();
    schedule(static_cast<engine::ScheduleSelector>(&JN_ChampionshipFunctionDialog::timeTick), kChampionshipTickSeconds);
    updateRewardState();
    if (m_pTitle)
        if (QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(QD_RoleData::getInstance()->getTitle()))
            m_pTitle->setString(title->getTitleName());
    // Must be set before the first timeTick(): from its initial 0 the time left would be far below
    // zero, and the tick would treat the reward's day as over.
    m_nextRewardTime = nextLocalMidnight(static_cast<time_t>(SocketClient::getInstance()->getServerTime()));
    // Fills the countdowns at once rather than a second after the page opens.
    timeTick(0);
    return true;
}

// Refreshes only the arena part; the reward widgets have their own path through
// updateRewardState().
void JN_ChampionshipFunctionDialog::onResetWnd()
{
    m_page.refreshTabs(true);
    m_page.refreshBadge();
    m_page.refreshChallenges();
}

bool JN_ChampionshipFunctionDialog::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                              engine::CCNode* node)
{
    // The base window is asked first, even for other targets; only then are names meant for this
    // page matched, with ArenaPage taking its own before the reward widgets.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return m_page.bind(name, node) || bindMember(name, "node_time", node, m_pNodeTime)
           || bindMember(name, "rewardButton", node, m_pRewardButton)
           || bindMember(name, "reward_time", node, m_pRewardTime) || bindMember(name, "ttf_title", node, m_pTitle)
           || bindMember(name, "roleReputation", node, m_pRoleReputation);
}

engine::CallFuncOSelector JN_ChampionshipFunctionDialog::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                       const char* name)
{
    // The null test protects strcmp(). A null result means that this page has no handler for the
    // name.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickScramble") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ChampionshipFunctionDialog::OnClickScramble);
    if (std::strcmp(name, "OnClickReport") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ChampionshipFunctionDialog::OnClickReport);
    if (std::strcmp(name, "OnClickReportTop8") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ChampionshipFunctionDialog::OnClickReportTop8);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ChampionshipFunctionDialog::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_ChampionshipFunctionDialog::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                     const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickReward") == 0)
        return static_cast<engine::ControlSelector>(&JN_ChampionshipFunctionDialog::OnClickReward);
    return nullptr;
}

void JN_ChampionshipFunctionDialog::OnClickScramble(engine::CCObject*)
{
    if (m_page.showChallenges()) dirty();
}

void JN_ChampionshipFunctionDialog::OnClickReport(engine::CCObject*)
{
    if (m_page.showReports(true)) dirty();
}

void JN_ChampionshipFunctionDialog::OnClickReportTop8(engine::CCObject*)
{
    // When the page declines to enter the top eight, nothing is sent. Otherwise the list is filled
    // later, when kTopEightReply reaches showTopEight().
    if (!m_page.enterTopEight()) return;
    if (m_pSource) m_pSource->cs_pvp_get_first_eight_replays();
    dirty();
}

void JN_ChampionshipFunctionDialog::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(402, sender);
}

void JN_ChampionshipFunctionDialog::OnClickReward(engine::CCObject*, unsigned int)
{
    // The widgets stay as they are here; the button changes only once kClaimReply runs
    // updateRewardState().
    ItemManager::getInstance()->cs_daily_draw(kTitleRewardType);
}

void JN_ChampionshipFunctionDialog::onReplayClicked(QD_NodeReportBox* row)
{
    const uint64_t uid = m_page.chooseReplay(row);
    if (!m_pSource) return;
    // Stored on the source as well as sent, because JN_Championship::requestReplayAgain() reads it
    // from there when the same fight is wanted again.
    m_pSource->setFightReplayUID(uid);
    m_pSource->cs_pvp_eight_replay(uid);
}

void JN_ChampionshipFunctionDialog::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    switch (messageId) {
    case JN_Championship::kTopEightReply: m_page.showTopEight(buffer, true); break;
    case JN_Championship::kReplayReply: m_page.playReplay(buffer); break;
    case arena::ArenaPage::kChallengesPush:
    case arena::ArenaPage::kBuyReply: m_page.refreshChallenges(); break;
    case kClaimReply: updateRewardState(); break;
    // The mail model has read both before the page (it registered first):
    // the badge shows the count they left, also when the opened list has
    // just marked every report read.
    case QD_MailData::kUnreadPush:
    case kReportListReply: dirty(); break;
    default: break;
    }
}

void JN_ChampionshipFunctionDialog::timeTick(float)
{
    m_page.tickRecovery();
    const time_t now = static_cast<time_t>(SocketClient::getInstance()->getServerTime());
    time_t left = m_nextRewardTime - now;
    // The day has turned: the reward state is read again and the deadline moves on before the
    // label is written, so the countdown does not stop at zero.
    if (left <= 0) {
        updateRewardState();
        // Counts from the old deadline and not from now, so a late tick does not shift midnight:
        // two seconds late, the time left becomes 86398.
        m_nextRewardTime += kChampionshipDay;
        left = m_nextRewardTime - now;
    }
    if (m_pRewardTime) m_pRewardTime->setString(NSGameHelper::formatTimeStringHMS_colon(left).c_str());
}

bool JN_ChampionshipFunctionDialog::hasTitleReward()
{
    engine::CCArray* states = ItemManager::getInstance()->m_pDailyStateArray;
    // A missing list ends the loop before its first step and so counts as no reward.
    for (unsigned int i = 0; states && i < states->count(); ++i) {
        auto* state = static_cast<DailyRewardValue*>(states->objectAtIndex(i));
        if (state->getType() == kTitleRewardType && state->getIsGet() == 0) return true;
    }
    return false;
}

void JN_ChampionshipFunctionDialog::updateRewardState()
{
    const bool claimable = hasTitleReward();
    // The two visibilities are opposites, so the player sees either the countdown node or the
    // claim button, never both.
    if (m_pNodeTime) m_pNodeTime->setVisible(!claimable);
    if (m_pRewardButton) m_pRewardButton->setVisible(claimable);
    const arena::TitleReward reward = arena::findTitleReward(QD_RoleData::getInstance()->getTitle());
    // The number is written only when the title's first reward is of type 1; in other cases the
    // label keeps its earlier text.
    if (m_pRoleReputation && reward.first && reward.first->getType() == 1) {
        // Wide enough for any 32-bit int: "-2147483648" takes 11 characters and the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(reward.first->getNumber()));
        m_pRoleReputation->setString(text);
    }
}
