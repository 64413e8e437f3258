/*
 * Runs the king tournament's page as a view of the manager's state. Taps that need the server
 * raise a waiting indicator and send a request through the manager; the answers arrive in
 * onServerMsgRecv, which marks the page dirty, fills the report or rank window, or pushes a battle
 * scene for a replay. onResetWnd picks one of two faces: the live table while fights run, or the
 * countdown with a single panel for the player's standing. The row size must be measured in init
 * before the first onResetWnd, because that call may already build the live table.
 */
#include "features/arena/QD_LayerKing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKingAddBuffer.h"
#include "features/arena/QD_LayerKingHelp.h"
#include "features/arena/QD_LayerKingRank.h"
#include "features/arena/QD_LayerKingReport.h"
#include "features/arena/QD_LayerRpUnit.h"
#include "model/arena/detail/KingLists.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/QD_Message.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

using KingManager = QD_KingDataManager;

// The one list behind both registering in init and unregistering in the destructor, so an id added
// here is covered at both ends.
constexpr uint16_t kKingReplyIds[] = {KingManager::kStateReply,   KingManager::kNotOpenPush,  KingManager::kSignReply,
                                      KingManager::kNewFightPush, KingManager::kHistoryReply, KingManager::kRankReply,
                                      KingManager::kReplayReply};
// The period argument of the rank and report requests; the manager's last request type is later
// handed to the windows along with the rows.
constexpr uint8_t kKingPreviousPeriod = 1, kKingCurrentPeriod = 2;
// Rows asked for in one request; the page itself asks only from position 0, the first page of a
// list.
constexpr uint8_t kPageSize = 64;
// The last place that still has a result text; lastResultText answers "--" beyond it.
constexpr unsigned int kLastPlace = 512;
/// A king replay: fight kind 7, table 0, replay type 1, slid in from the right.
constexpr int kKingReplayKind = 7;
constexpr unsigned char kKingReplayTable = 0, kKingReplayType = 1;
constexpr float kKingReplaySlideSeconds = 0.2f;
constexpr float kKingTickSeconds = 1.0f;

}  // namespace

// Grows by one in each init and is not lowered when a page goes. The first page takes number 0 and
// leaves 1 here; once a second page has taken number 1 the counter is 2, so the first no longer
// matches as the newest.
int QD_LayerKing::ms_nLayerID = 0;

QD_LayerKing* QD_LayerKing::create() { return createWithInit<QD_LayerKing>(); }

QD_LayerKing::~QD_LayerKing()
{
    // Asks whether the client is still alive before touching it, as the page may go after the
    // client during shutdown.
    if (SocketClient::isAlive())
        for (uint16_t id : kKingReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The windows hold this page as their opener and can outlast it, so each one still known is
    // told to drop that link before the page is gone.
    if (m_pReportWindow) m_pReportWindow->forgetOpener();
    if (m_pRankWindow) m_pRankWindow->forgetOpener();
    // The table has this page as its data source and delegate. It leaves the node tree first, and
    // then the page's own retain is given back.
    if (m_pLiveTable) {
        m_pLiveTable->removeFromParentAndCleanup(true);
        m_pLiveTable->release();
    }
    releaseMember(m_pChapterTile);
    releaseMember(m_pRand);
    releaseMember(m_pTimeStr);
    releaseMember(m_pLastRank);
    releaseMember(m_pNowRank);
    releaseMember(m_pLastRankName);
    releaseMember(m_pNodeJoin);
    releaseMember(m_pNodeNeedVip);
    releaseMember(m_pNodeFull);
    releaseMember(m_pNodeJoined);
    releaseMember(m_pNodeRank);
    releaseMember(m_pScore);
    releaseMember(m_pRank);
    releaseMember(m_pAddBuff);
    releaseMember(m_pGoing);
    releaseMember(m_pNodeGoing);
    releaseMember(m_pFightDiscribe);
    releaseMember(m_pNext);
    // Only the newest king page says the player left the event.
    if (m_nLayerID + 1 == ms_nLayerID && KingManager::hasInstance()) KingManager::getInstance()->cs_king_quit();
}

bool QD_LayerKing::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Takes the current counter value and then raises it, which makes this page the newest until
    // another one is initialised.
    m_nLayerID = ms_nLayerID++;
    // The manager reads each reply before this page does.
    KingManager::getInstance();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerKing::onServerMsgRecv);
    for (uint16_t id : kKingReplyIds) socket->registerResponseObject(id, handler, this);

    // Loading the layout binds the labels and panels through onAssignCCBMemberVariable, so it has
    // to precede onResetWnd, which writes to them.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // A row without a fight, made only to read the size of a unit. cellSizeForTable returns that
    // size for every row, and showLiveList computes scroll offsets from its height.
    QD_LayerRpUnit* measure = QD_LayerRpUnit::create(nullptr);
    if (!measure) return false;
    m_rowSize = measure->getUnitSize();
    onResetWnd();
    return true;
}

// The base class gets the first chance at a name; after that only names meant for this page are
// compared, and the first match ends the chain. False tells the loader that the name was not
// taken.
bool QD_LayerKing::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pChapterTile", node, m_pChapterTile) || bindMember(name, "m_pRand", node, m_pRand)
           || bindMember(name, "m_pTimeStr", node, m_pTimeStr) || bindMember(name, "m_pLastRank", node, m_pLastRank)
           || bindMember(name, "m_pNowRank", node, m_pNowRank)
           || bindMember(name, "m_pLastRankName", node, m_pLastRankName)
           || bindMember(name, "m_pNodeJoin", node, m_pNodeJoin)
           || bindMember(name, "m_pNodeNeedVip", node, m_pNodeNeedVip)
           || bindMember(name, "m_pNodeFull", node, m_pNodeFull)
           || bindMember(name, "m_pNodeJoined", node, m_pNodeJoined)
           || bindMember(name, "m_pNodeRank", node, m_pNodeRank) || bindMember(name, "m_pScore", node, m_pScore)
           || bindMember(name, "m_pRank", node, m_pRank) || bindMember(name, "m_pAddBuff", node, m_pAddBuff)
           || bindMember(name, "m_pGoing", node, m_pGoing) || bindMember(name, "m_pNodeGoing", node, m_pNodeGoing)
           || bindMember(name, "m_pFightDiscribe", node, m_pFightDiscribe)
           || bindMember(name, "m_pNext", node, m_pNext);
}

// Looks a node up by the same names the layout binds. A null or unknown name gives null, and so
// does a known name whose node the layout did not supply.
engine::CCNode* QD_LayerKing::member(const char* name) const
{
    const std::pair<const char*, engine::CCNode*> members[] = {
            {"m_pChapterTile", m_pChapterTile}, {"m_pRand", m_pRand},
            {"m_pTimeStr", m_pTimeStr},         {"m_pLastRank", m_pLastRank},
            {"m_pNowRank", m_pNowRank},         {"m_pLastRankName", m_pLastRankName},
            {"m_pNodeJoin", m_pNodeJoin},       {"m_pNodeNeedVip", m_pNodeNeedVip},
            {"m_pNodeFull", m_pNodeFull},       {"m_pNodeJoined", m_pNodeJoined},
            {"m_pNodeRank", m_pNodeRank},       {"m_pScore", m_pScore},
            {"m_pRank", m_pRank},               {"m_pAddBuff", m_pAddBuff},
            {"m_pGoing", m_pGoing},             {"m_pNodeGoing", m_pNodeGoing},
            {"m_pFightDiscribe", m_pFightDiscribe}, {"m_pNext", m_pNext}};
    for (const auto& [memberName, node] : members)
        if (name && std::strcmp(name, memberName) == 0) return node;
    return nullptr;
}

engine::CallFuncOSelector QD_LayerKing::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKing::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerKing::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // Layout names and methods match except for the last pair: the layout's "onBattleClick" leads
    // to onFullClick, which only shows a notice. Renaming a string here cuts the tie to the layout
    // file.
    const std::pair<const char*, engine::ControlSelector> handlers[] = {
            {"onDetailClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onDetailClick)},
            {"onLastRankClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onLastRankClick)},
            {"onRankClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onRankClick)},
            {"onReportClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onReportClick)},
            {"onJoinClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onJoinClick)},
            {"onChargeClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onChargeClick)},
            {"onAddBuffClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onAddBuffClick)},
            {"onBattleClick", static_cast<engine::ControlSelector>(&QD_LayerKing::onFullClick)}};
    for (const auto& [handlerName, selector] : handlers)
        if (std::strcmp(name, handlerName) == 0) return selector;
    return nullptr;
}

std::string QD_LayerKing::lastResultText(unsigned int rank)
{
    // Place 0 falls under this check too, which also keeps the logarithm below from being taken of
    // zero.
    if (rank < 1 || rank > kLastPlace) return "--";
    if (rank == 1) return "冠军";
    if (rank == 2) return "亚军";
    char text[32];
    // Rounds the place up to a power of two, the size of the round reached. Place 5 has a
    // logarithm of about 2.32, raised to 3, giving "8强"; place 8 stays at 8, and place 9 gives 16.
    std::snprintf(text, sizeof text, "%.0f强", std::pow(2.0f, std::ceil(std::log2(static_cast<float>(rank)))));
    return text;
}

std::string QD_LayerKing::countdownText(long long seconds)
{
    char text[64];
    // Hours are not wrapped at 24 and carry no leading zero: 3725 seconds give "1:02:05", and
    // 90000 seconds give "25:00:00".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60,
                  (seconds % 3600) % 60);
    return text;
}

long long QD_LayerKing::secondsToBegin() const
{
    // Both times become signed before the subtraction, so a start already past gives a negative
    // number, which timeTick needs in order to see that the wait is over.
    return static_cast<long long>(KingManager::getInstance()->getBeginTime())
           - static_cast<long long>(SocketClient::getInstance()->getServerTime());
}

// Redraws the whole page from the manager and can be called again at any time. The heading texts
// are set in both cases; after that, the fight state decides between the live list and the
// countdown.
void QD_LayerKing::onResetWnd()
{
    KingManager* king = KingManager::getInstance();
    // The manager keeps the id of the previous period, so the current one is that plus one: a last
    // id of 4 shows "第5届" here and "第4届" beside the last champion.
    nodetext::setText(m_pChapterTile,
                      "第" + std::to_string(static_cast<long long>(king->getLastPeriodId()) + 1) + "届 彩曜大赛");
    nodetext::setText(m_pRand, "第" + std::to_string(king->getRound()) + "轮");
    if (m_pNext) {
        const char* title = king->getRound() < 2 ? "上届战报" : "本届战报";
        // A control button keeps a title per state; setting only the normal one would let the old
        // text return while the button is pressed, disabled or selected.
        for (unsigned int state : {engine::extension::CCControlStateNormal, engine::extension::CCControlStateHighlighted,
                                   engine::extension::CCControlStateDisabled, engine::extension::CCControlStateSelected})
            m_pNext->setTitleForState(engine::CCString::create(title), state);
    }
    // A last period id of 0 is taken as no earlier tournament, so there is neither a period nor a
    // champion to name.
    if (king->getLastPeriodId() != 0) {
        nodetext::setText(m_pLastRank, "第" + std::to_string(king->getLastPeriodId()) + "届");
        nodetext::setText(m_pLastRankName, king->lastChampionName);
    } else {
        nodetext::setText(m_pLastRank, "--");
        nodetext::setText(m_pLastRankName, "--");
    }
    nodetext::setText(m_pNowRank, lastResultText(king->getMyLastRank()));
    // Hides every panel first, so that whichever branch follows leaves no panel from an earlier
    // state standing.
    for (engine::CCNode* panel : {m_pNodeNeedVip, m_pNodeFull, m_pNodeJoin, m_pNodeJoined, m_pGoing})
        nodetext::show(panel, false);

    // While fights run, the page ends here: no countdown is started and none of the sign-up panels
    // is shown.
    if (king->getState() == KingManager::kFighting) {
        nodetext::show(m_pGoing, true);
        nodetext::setText(m_pFightDiscribe, "战斗进行中");
        nodetext::setText(m_pTimeStr, " ");
        showLiveList();
        return;
    }
    // Outside the fights the live table is taken down, and the pointer is cleared so that the next
    // fight phase builds a new one instead of reloading a released one.
    if (m_pLiveTable) {
        m_pLiveTable->removeFromParentAndCleanup(true);
        m_pLiveTable->release();
        m_pLiveTable = nullptr;
    }
    nodetext::setText(m_pFightDiscribe, "战斗开始倒计时");
    nodetext::setText(m_pTimeStr, countdownText(secondsToBegin()));
    // A timer holds its target: a page not yet on stage starts it as it enters.
    if (isRunning()) schedule(static_cast<engine::ScheduleSelector>(&QD_LayerKing::timeTick), kKingTickSeconds);
    // The VIP limit is checked before the sign-up, so a player below it sees the VIP panel even if
    // marked as joined, and the last result set above is replaced by "--".
    if (QD_RoleData::getInstance()->getVipLevel() < king->getVipLimit()) {
        nodetext::show(m_pNodeNeedVip, true);
        nodetext::setText(m_pNowRank, "--");
    } else if (king->getIsJoin()) {
        nodetext::show(m_pNodeJoined, true);
        nodetext::setText(m_pScore, std::to_string(king->getScore()));
        // In round 1 a dash stands in place of the current rank; from round 2 on the manager's
        // number is shown.
        nodetext::setText(m_pRank, king->getRound() == 1 ? "-" : std::to_string(king->getMyCurRank()));
        // Each encouragement level counts for 10 percent: level 3 shows "+30%战斗力".
        nodetext::setText(m_pAddBuff, "+" + std::to_string(king->getBufferLevel() * 10) + "%战斗力");
    } else {
        // A player who has not joined sees the join panel only while sign-up is open; in any other
        // state outside the fights the full panel takes its place.
        nodetext::show(king->getState() == KingManager::kSignUpOpen ? m_pNodeJoin : m_pNodeFull, true);
    }
}

// Starts the countdown that onResetWnd leaves out when init calls it, since the page is not yet
// running then. During fights there is nothing to count down to.
void QD_LayerKing::onEnter()
{
    QD_LayerWindow::onEnter();
    if (KingManager::getInstance()->getState() != KingManager::kFighting)
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerKing::timeTick), kKingTickSeconds);
}

// Reloads the live table, or builds it on the first call, and keeps the player's reading position
// across the reload.
void QD_LayerKing::showLiveList()
{
    const unsigned int old = m_nLiveRows;
    // The row count must be updated before reloadData, because the table asks
    // numberOfCellsInTableView, which returns this stored number.
    m_nLiveRows = KingManager::getInstance()->getFightList()->count();
    if (m_pLiveTable) {
        const engine::CCPoint offset = m_pLiveTable->getContentOffset();
        const float h = m_pLiveTable->getViewSize().height;
        m_pLiveTable->reloadData();
        const float c = m_rowSize.height;
        // When all rows fit with room to spare there is nothing to scroll, and the position left
        // by reloadData stands.
        if (h > c * static_cast<float>(m_nLiveRows)) return;
        // With the first row on top an offset of 0 shows the newest rows: a
        // player watching them keeps watching, one who scrolled back keeps
        // his rows as one is added.
        float y = 0;
        // With a view 300 high, rows of 100 and 5 old rows, an offset of -100 becomes -200 after a
        // sixth row arrives, so the same rows stay in view. If the old list did not yet fill the
        // view, the offset is 0.
        if (h <= c * static_cast<float>(old) && offset.y != 0) y = offset.y - c;
        m_pLiveTable->setContentOffset(engine::CCPoint(offset.x, y), false);
        return;
    }
    // Without its holder from the layout no table is made; m_pLiveTable stays null and a later
    // call tries again.
    if (!m_pNodeGoing) return;
    m_pLiveTable = engine::extension::CCTableView::create(this, m_pNodeGoing->getContentSize());
    if (!m_pLiveTable) return;
    // The page keeps its own reference beside the parent's, which the destructor and onResetWnd
    // give back after removing the table.
    m_pLiveTable->retain();
    m_pLiveTable->setDelegate(this);
    m_pLiveTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pLiveTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pNodeGoing->addChild(m_pLiveTable);
    m_pLiveTable->reloadData();
}

// Recomputes the time left from the server clock on each tick instead of counting down a number,
// so late or skipped ticks do not add up to an error.
void QD_LayerKing::timeTick(float)
{
    const long long left = secondsToBegin();
    nodetext::setText(m_pTimeStr, countdownText(left));
    if (left > 0) return;
    // Reaching the start sends the request once, because the timer stops in the same tick; left
    // running, it would send it again every second.
    KingManager::getInstance()->cs_king_enter();
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerKing::timeTick));
}

// The message has no text and serves only as the indicator. The replies to sign-up, report and
// rank requests remove it; without a reply it ends after kRequestWait.
void QD_LayerKing::waitForReply() { QD_Message::sharedQD_Message()->showMessage(" ", kRequestWait); }

void QD_LayerKing::onCloseClick(engine::CCObject* sender)
{
    // The hub has no close of its own: the band's close leaves the PVP pages
    // for the world menu, as the arena's does.
    JN_FunctionManager::getInstance()->goFunction(402, sender);
}

void QD_LayerKing::onDetailClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerKingHelp* help = QD_LayerKingHelp::create()) pushLayer(help, true);
}

void QD_LayerKing::onLastRankClick(engine::CCObject*, unsigned int)
{
    waitForReply();
    KingManager::getInstance()->cs_king_rank(kKingPreviousPeriod, 0, kPageSize);
}

void QD_LayerKing::onRankClick(engine::CCObject*, unsigned int)
{
    waitForReply();
    KingManager::getInstance()->cs_king_rank(kKingCurrentPeriod, 0, kPageSize);
}

void QD_LayerKing::onReportClick(engine::CCObject*, unsigned int)
{
    waitForReply();
    KingManager* king = KingManager::getInstance();
    // In round 1 the current period has no earlier round to report on, so the previous period is
    // asked for.
    king->cs_king_history(king->getRound() == 1 ? kKingPreviousPeriod : kKingCurrentPeriod, 1, 0, kPageSize);
}

void QD_LayerKing::onJoinClick(engine::CCObject*, unsigned int)
{
    waitForReply();
    KingManager::getInstance()->cs_king_sign();
}

void QD_LayerKing::onChargeClick(engine::CCObject*, unsigned int) { QD_RoleData::getInstance()->goCharge(); }

void QD_LayerKing::onAddBuffClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerKingAddBuffer* buffer = QD_LayerKingAddBuffer::create()) pushLayer(buffer, false);
}

void QD_LayerKing::onFullClick(engine::CCObject*, unsigned int) { QD_Message::toast("所有名额已经饱满，下届请早。"); }

// After this the next report list opens a new window instead of writing to one that is gone;
// removeRank does the same for ranks.
void QD_LayerKing::removeReport() { m_pReportWindow = nullptr; }

void QD_LayerKing::removeRank() { m_pRankWindow = nullptr; }

void QD_LayerKing::sc_King_history(SerBuffer* buffer)
{
    auto* list = engine::CCArray::create();
    // A result of 0 means there are no more rows and is told to the player. A non-zero result with
    // an empty array means rows were announced but none could be read whole, which is only logged.
    if (kinglists::readHistory(buffer, list) == 0) {
        QD_Message::toast("没有更多战报信息");
        return;
    }
    if (list->count() == 0) {
        engine::CCLog("[Error]:king reports 12151 carry no whole fight; nothing shown");
        return;
    }
    // The window is made with the first list and reused while it stands, so further lists go to
    // the same window. It is recorded and given its opener before being pushed.
    if (!m_pReportWindow) {
        QD_LayerKingReport* report = QD_LayerKingReport::create();
        if (!report) {
            engine::CCLog("[Error]:king report window cannot be made; %u rows dropped", list->count());
            return;
        }
        m_pReportWindow = report;
        report->setOpener(this);
        pushLayer(report, true);
    }
    // The type, round and start position come from the manager's record of the last request, so
    // the window can tell which part of the list these rows belong to.
    KingManager* king = KingManager::getInstance();
    m_pReportWindow->reSetData(list, king->getLastRequestType(), king->getLastRequestRound(), king->getLastStartPos());
}

void QD_LayerKing::sc_king_rank(SerBuffer* buffer)
{
    auto* list = engine::CCArray::create();
    // Follows the same two empty cases as the reports: 0 gives a notice, while announced rows that
    // cannot be read leave only a log line.
    if (kinglists::readRank(buffer, list) == 0) {
        QD_Message::toast("没有更多排名信息");
        return;
    }
    if (list->count() == 0) {
        engine::CCLog("[Error]:king ranks 12161 carry no whole row; nothing shown");
        return;
    }
    if (!m_pRankWindow) {
        QD_LayerKingRank* rank = QD_LayerKingRank::create();
        if (!rank) {
            engine::CCLog("[Error]:king rank window cannot be made; %u rows dropped", list->count());
            return;
        }
        m_pRankWindow = rank;
        rank->setOpener(this);
        pushLayer(rank, true);
    }
    KingManager* king = KingManager::getInstance();
    // As with the reports, the period type and start position are those of the last request.
    m_pRankWindow->resetData(king->getLastRequestType(), list, king->getLastStartPos());
}

// Opens the message and branches on its id. The replies that remove the waiting indicator do so
// before any other work, so it is gone even when nothing can be shown.
void QD_LayerKing::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case KingManager::kStateReply: dirty(); break;
    case KingManager::kNotOpenPush:
        popLayer(false);
        QD_Message::toast("活动未开启");
        break;
    case KingManager::kSignReply:
        QD_Message::sharedQD_Message()->removeALLMessage();
        dirty();
        break;
    case KingManager::kNewFightPush:
        // The manager must take in the new fight before the page is marked dirty, or a redraw
        // would show the list without it.
        KingManager::getInstance()->sc_king_new_fight(data);
        dirty();
        break;
    case KingManager::kReplayReply: {
        QD_Message::sharedQD_Message()->removeALLMessage();
        QD_NetStructFight reader;
        sc_fight* fight = reader.sc_fight_request(data);
        // The record is read before the chosen fight is checked, since the two come from different
        // places: the record from this message, the names and replay id from the manager.
        QD_KingFightUnit* chosen = KingManager::getInstance()->getNowReplayData();
        if (!fight || !chosen) {
            // No fight asked for, or a record cut short: nothing to play.
            engine::CCLog("[Error]:king replay 12141 without %s; no battle", fight ? "a chosen fight" : "a whole record");
            // A record with no chosen fight never reaches a battle scene, so it is given back
            // here.
            if (fight) freeFightRecord(fight);
            break;
        }
        fight->kind = kKingReplayKind;
        engine::CCScene* battle = QD_SceneGame::scene(fight, chosen->nameB.c_str(), chosen->nameA.c_str(),
                                                      chosen->getFightReplayUID(), kKingReplayTable, kKingReplayType);
        if (!battle) break;
        // The transition wraps the battle scene and slides it in; if it cannot be made, the battle
        // is pushed directly and only the animation is lost.
        if (engine::CCScene* slide = engine::CCTransitionSlideInR::create(kKingReplaySlideSeconds, battle))
            engine::CCDirector::sharedDirector()->pushScene(slide);
        else
            engine::CCDirector::sharedDirector()->pushScene(battle);
        break;
    }
    case KingManager::kHistoryReply:
        QD_Message::sharedQD_Message()->removeALLMessage();
        sc_King_history(data);
        break;
    case KingManager::kRankReply:
        QD_Message::sharedQD_Message()->removeALLMessage();
        sc_king_rank(data);
        break;
    default: break;
    }
}

engine::CCSize QD_LayerKing::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

// Gives the count stored by showLiveList rather than the list's present length, so the table's
// idea of its size changes only together with a reload.
unsigned int QD_LayerKing::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nLiveRows; }

engine::extension::CCTableViewCell* QD_LayerKing::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                  unsigned int idx)
{
    engine::CCArray* live = KingManager::getInstance()->getFightList();
    // The list may be shorter than the stored count by the time a cell is asked for; such an index
    // gets a row without a fight instead of a read past the end.
    return QD_LayerRpUnit::tableCell(table, idx < live->count() ? live->objectAtIndex(idx) : nullptr, m_rowSize);
}
