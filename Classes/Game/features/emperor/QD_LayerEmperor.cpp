/*
 * Shows the tournament page: bracket, countdown, replay and bet buttons, the player's guess and a
 * live fight panel. Taps and timers send requests through the shared tournament manager, and
 * replies come back through onServerMsgRecv, which either redraws the page, opens a window or
 * feeds the live list. The page draws from the manager's state, so onResetWnd can be run again at
 * any moment. The countdown timer stops itself when time runs out and is started again by the next
 * state reply. The live list and its table are built by the first fight of a broadcast and dropped
 * when the panel closes.
 */
#include "features/emperor/QD_LayerEmperor.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/base/NSGameHelper.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingData.h"
#include "features/emperor/QD_LayerEmperorBet.h"
#include "features/emperor/QD_LayerEmperorGuess.h"
#include "features/emperor/QD_LayerEmperorHelp.h"
#include "features/emperor/QD_LayerEmperorReplay.h"
#include "features/emperor/QD_NodeEmperorHead.h"
#include "features/emperor/QD_NodeEmperorRpUnit.h"
#include "features/emperor/detail/EmperorTables.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "ui/widgets/NodeText.h"
#include "ui/nav/JN_FunctionManager.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

// Number the next page will get. Each page keeps the value it found and raises the counter, which
// lets the destructor tell whether a newer page has been made since.
int QD_LayerEmperor::LayerId = 0;

namespace {

/// The world menu, where the PVP pages are opened from.
constexpr int kWorldMenuFunction = 402;

using EmperorManager = QD_EmperorDataManager;

// The constructor registers and the destructor unregisters from this one list, so the two stay
// matched. An id added here also needs a case in onServerMsgRecv.
constexpr uint16_t kEmperorReplyIds[] = {EmperorManager::kOfferReply,        EmperorManager::kGuessListReply,
                                         EmperorManager::kReplayListReply,   EmperorManager::kLiveFightPush,
                                         EmperorManager::kBroadcastOverPush, EmperorManager::kStateReply};

// The order fixes the bracket positions: index 0 to 3 is the first stage, 4 and 5 the second, 6
// the final, and a position is its index plus one. The bet names below follow the same order, and
// the layout binding, button display and click table all rely on it.
constexpr const char* kEmperorReplayNames[] = {"m_pReplay1_1Bt", "m_pReplay1_2Bt", "m_pReplay1_3Bt", "m_pReplay1_4Bt",
                                               "m_pReplay2_1Bt", "m_pReplay2_2Bt", "m_pReplay3_1Bt"};
constexpr const char* kEmperorBetNames[] = {"m_pBet1_1Bt", "m_pBet1_2Bt", "m_pBet1_3Bt", "m_pBet1_4Bt",
                                            "m_pBet2_1Bt", "m_pBet2_2Bt", "m_pBet3_1Bt"};

struct EmperorControl {
    const char* name;
    engine::ControlSelector selector;
};

// A control selector receives just the sender and the event, so the position is built into the
// handler as a template argument. "onReplay2_1Click", for example, resolves to the handler for
// position 5.
template <int P>
constexpr engine::ControlSelector emperorReplayAt()
{
    return static_cast<engine::ControlSelector>(&QD_LayerEmperor::onReplayClick<P>);
}
template <int P>
constexpr engine::ControlSelector emperorBetAt()
{
    return static_cast<engine::ControlSelector>(&QD_LayerEmperor::onBetClick<P>);
}

const EmperorControl kEmperorControls[] = {
        {"onDetailClick", static_cast<engine::ControlSelector>(&QD_LayerEmperor::onDetailClick)},
        {"onBetResultClick", static_cast<engine::ControlSelector>(&QD_LayerEmperor::onBetResultClick)},
        {"onReplay1_1Click", emperorReplayAt<1>()}, {"onReplay1_2Click", emperorReplayAt<2>()},
        {"onReplay1_3Click", emperorReplayAt<3>()}, {"onReplay1_4Click", emperorReplayAt<4>()},
        {"onReplay2_1Click", emperorReplayAt<5>()}, {"onReplay2_2Click", emperorReplayAt<6>()},
        {"onReplay3_1Click", emperorReplayAt<7>()}, {"onBet1_1Click", emperorBetAt<1>()},
        {"onBet1_2Click", emperorBetAt<2>()},       {"onBet1_3Click", emperorBetAt<3>()},
        {"onBet1_4Click", emperorBetAt<4>()},       {"onBet2_1Click", emperorBetAt<5>()},
        {"onBet2_2Click", emperorBetAt<6>()},       {"onBet3_1Click", emperorBetAt<7>()}};

const char* stageWord(uint8_t round)
{
    switch (round) {
    case 1: return "四强赛";
    case 2: return "半决赛";
    case 3: return "决赛";
    default: return "";
    }
}

}  // namespace

QD_LayerEmperor* QD_LayerEmperor::create() { return createWithInit<QD_LayerEmperor>(); }

// Registration passes a raw pointer to this page, which is why the destructor has to take it back.
QD_LayerEmperor::QD_LayerEmperor() : m_nInstanceId(LayerId++)
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerEmperor::onServerMsgRecv);
    for (uint16_t id : kEmperorReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_LayerEmperor::~QD_LayerEmperor()
{
    // Only the newest page leaves the tournament: an older one going while
    // a newer stands leaves nothing.
    if (LayerId == m_nInstanceId + 1 && SocketClient::isAlive() && EmperorManager::hasInstance())
        EmperorManager::getInstance()->cs_emperor_quit();
    releaseMember(m_pTimeCount);
    releaseMember(m_pRound);
    releaseMember(m_pBetRole);
    releaseMember(m_pBetCoin);
    for (auto*& line : m_pLine) releaseMember(line);
    for (auto*& line : m_pLine2) releaseMember(line);
    for (auto*& line : m_pLine3) releaseMember(line);
    for (auto*& holder : m_pNode) releaseMember(holder);
    releaseMember(m_pNodeEmperor);
    releaseMember(m_pEmperorName);
    for (auto*& button : m_pReplayBt) releaseMember(button);
    for (auto*& button : m_pBetBt) releaseMember(button);
    releaseMember(m_pNodeGoing);
    releaseMember(m_pNodeLive);
    releaseMember(m_pNodeClose);
    // The list is made with new when a broadcast starts, so the page holds a reference of its own
    // that must be given back if the page goes while the panel is open.
    if (m_pLiveList) {
        m_pLiveList->removeAllObjects();
        m_pLiveList->release();
    }
    if (SocketClient::isAlive())
        for (uint16_t id : kEmperorReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_LayerEmperor::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    nodetext::show(m_pNodeLive, false);
    // Scheduling comes before the direct call because tickTime may unschedule itself. The other
    // way round, a countdown that had already ended would get its timer back. The direct call
    // fills in the countdown without waiting for the first tick.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEmperor::tickTime), kTickSeconds);
    tickTime(0);
    onResetWnd();
    return true;
}

int64_t QD_LayerEmperor::secondsLeft() const
{
    return EmperorManager::getInstance()->secondsLeft(SocketClient::getInstance()->getServerTime());
}

// Has three outcomes. With time left it writes the countdown and keeps ticking; with the
// tournament over it asks the server for a new state; otherwise a match is running, so it says so,
// hides the bet buttons and stops. `dt` also feeds the pause between two requests.
void QD_LayerEmperor::tickTime(float dt)
{
    m_fSinceReask += dt;
    const int64_t t = secondsLeft();
    EmperorManager* manager = EmperorManager::getInstance();
    if (t > 0) {
        char text[48];
        // From one full day on, whole days are shown, rounded down: 200000 seconds give 200000 /
        // 86400 = 2 days. 86399 seconds already go to the clock format.
        if (t >= 86400)
            std::snprintf(text, sizeof text, "%d天后开启", static_cast<int>(t / 86400));
        else
            std::snprintf(text, sizeof text, "%s", NSGameHelper::formatTimeStringHMS_colon(t).c_str());
        nodetext::setText(m_pTimeCount, text);
        showBetButtonsOfToday();
        return;
    }
    if (manager->getRound() == EmperorManager::kOver) {
        // A refused state leaves the countdown expired: ask again, but not
        // on every reply.
        if (m_fSinceReask < kReaskSeconds) return;
        // Stopped before asking, so that no second request goes out while the first is pending.
        // The state reply schedules the timer again.
        unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerEmperor::tickTime));
        m_fSinceReask = 0;
        QD_Message::sharedQD_Message()->showMessage("", EmperorManager::kWaitSeconds);
        manager->cs_emperor_enter();
        return;
    }
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerEmperor::tickTime));
    nodetext::setText(m_pTimeCount, "比赛中");
    hideBetButtons();
}

// Reveals the bet buttons of today's stage and hides none; onResetWnd therefore calls
// hideBetButtons first. The moment comes from the server, but weekday and hour are worked out in
// the device's time zone.
void QD_LayerEmperor::showBetButtonsOfToday()
{
    if (!EmperorManager::getInstance()->betOpen()) return;
    const time_t now = static_cast<time_t>(SocketClient::getInstance()->getServerTime());
    struct tm local {};
    if (!localtime_r(&now, &local) || local.tm_hour >= kBetCloseHour) return;
    // This empty range stands on the other days, so the loop below does not run. On a Friday it
    // becomes 5 to 6, which shows the buttons at index 4 and 5.
    int first = 0, last = -1;
    switch (local.tm_wday) {
    case 4: first = 1, last = 4; break;  // Thursday: the first stage
    case 5: first = 5, last = 6; break;  // Friday: the second
    case 6: first = 7, last = 7; break;  // Saturday: the final
    default: break;
    }
    for (int pos = first; pos <= last; ++pos) nodetext::show(m_pBetBt[pos - 1], true);
}

void QD_LayerEmperor::hideBetButtons()
{
    for (auto* button : m_pBetBt) nodetext::show(button, false);
}

// Redraws the bracket from the manager. Lines are shown and head holders emptied first, because
// the loop over the players only hides lines and adds heads; without that start, the results of an
// earlier draw would remain.
void QD_LayerEmperor::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    nodetext::show(m_pEmperorName, false);
    for (auto* line : m_pLine) nodetext::show(line, true);
    for (auto* line : m_pLine2) nodetext::show(line, true);
    for (auto* line : m_pLine3) nodetext::show(line, true);
    for (auto* holder : m_pNode)
        if (holder) holder->removeAllChildrenWithCleanup(true);

    EmperorManager* manager = EmperorManager::getInstance();
    const uint8_t round = manager->getRound();
    const uint8_t lround = manager->getLround();
    const int64_t t = secondsLeft();

    if (round > 3) {
        nodetext::setText(m_pRound, "下一届开始时间");
    } else {
        char title[64];
        // While time is left, lround counts games already done, so the title names the next one:
        // lround 1 with time left gives game 2. With the countdown at zero, lround 1 is the game
        // being played and the title says 1. An lround of 0 is shown as game 1 either way.
        if (t > 0 || lround == 0)
            std::snprintf(title, sizeof title, "%s  第%d局", stageWord(round), lround + 1);
        else
            std::snprintf(title, sizeof title, "%s 第%d局", stageWord(round), static_cast<int>(lround));
        nodetext::setText(m_pRound, title);
    }

    QD_EmperorData* guessed = nullptr;
    QD_EmperorData* champion = nullptr;
    engine::CCArray* players = manager->getBetArray();
    // The index doubles as the bracket place, so the order of the manager's array matters. Entries
    // beyond kPlaces are ignored, and an entry of another type ends the loop.
    for (unsigned int i = 0; i < players->count() && i < kPlaces; ++i) {
        auto* player = dynamic_cast<QD_EmperorData*>(players->objectAtIndex(i));
        if (!player) break;
        const int place = static_cast<int>(i) + 1;
        if (m_pNode[i])
            if (QD_NodeEmperorHead* head = QD_NodeEmperorHead::create(player)) m_pNode[i]->addChild(head);
        if (player->getRoleID() == manager->getBetRoleID()) guessed = player;
        if (player->getRoleID() == manager->getemperorID()) {
            // The last line depends on the champion's half of the bracket: places 1 to 4 use index
            // 0, the rest index 1.
            nodetext::show(m_pLine3[place <= 4 ? 0 : 1], false);
            champion = player;
        }
        const uint8_t came = player->getRoundNum();
        if (came == 2 || came == 3 || came == 4) nodetext::show(m_pLine[i], false);
        // Neighbouring places share a second-stage line: for place 5, (5 + 1) / 2 - 1 = 2, and
        // place 6 gives 2 as well through integer division.
        if (came == 3 || came == 4) nodetext::show(m_pLine2[(place + 1) / 2 - 1], false);
    }

    // While betting is open both labels show dashes. Once it is closed they are filled from the
    // guessed player found in the loop; if no player matched, they keep the text they had.
    if (manager->betOpen()) {
        nodetext::setText(m_pBetRole, "--");
        nodetext::setText(m_pBetCoin, "--");
    } else if (guessed) {
        nodetext::setText(m_pBetRole, guessed->name.c_str());
        char money[16];
        std::snprintf(money, sizeof money, "%u", manager->getBetMoney());
        nodetext::setText(m_pBetCoin, money);
    }

    if (m_pNodeEmperor) {
        m_pNodeEmperor->removeAllChildrenWithCleanup(true);
        if (champion) {
            if (QD_NodeEmperorHead* head = QD_NodeEmperorHead::create(champion)) {
                m_pNodeEmperor->addChild(head);
                // The head's own name is blanked, as the champion's name has its separate label,
                // m_pEmperorName.
                head->setRoleName(" ");
            }
        }
    }
    if (champion) {
        nodetext::setText(m_pEmperorName, champion->name.c_str());
        nodetext::show(m_pEmperorName, true);
    }

    hideBetButtons();
    for (auto* button : m_pReplayBt) nodetext::show(button, false);
    // True once a game of the current round is finished, read the same way as in the title. In
    // round 2 with lround 1, time left means game 1 is done and six replay buttons show; with the
    // countdown at zero that game is still on, and the four of the first stage show.
    const bool played = lround > 1 || (lround == 1 && t > 0);
    int shown = 0;
    switch (round) {
    case 1: shown = played ? 4 : 0; break;
    case 2: shown = played ? 6 : 4; break;
    case 3: shown = played ? 7 : 6; break;
    case 4: shown = 7; break;
    default: break;
    }
    for (int pos = 0; pos < shown; ++pos) nodetext::show(m_pReplayBt[pos], true);
    // Has to come after hideBetButtons above, which would otherwise wipe out what this reveals.
    showBetButtonsOfToday();
}

void QD_LayerEmperor::openReplays(uint8_t pos) { EmperorManager::getInstance()->cs_emperor_replay(pos); }

void QD_LayerEmperor::askOffer(uint8_t pos) { EmperorManager::getInstance()->cs_emperor_bet_info(pos); }

void QD_LayerEmperor::onDetailClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerEmperorHelp* help = QD_LayerEmperorHelp::create()) pushLayer(help, true);
}

void QD_LayerEmperor::onBetResultClick(engine::CCObject*, unsigned int)
{
    EmperorManager* manager = EmperorManager::getInstance();
    // Only the low byte of the flag decides. Without a guess, the tap ends in a toast and no
    // request is sent.
    if ((manager->getIsBet() & 0xFF) == 0) {
        QD_Message::toast("训练师您尚未参与竞猜");
        return;
    }
    QD_Message::sharedQD_Message()->showMessage(" ", EmperorManager::kWaitSeconds);
    manager->cs_emperor_get_bet_info();
}

void QD_LayerEmperor::onCloseLiveClick(engine::CCObject*) { onLiveOver(); }

// openReply yields the message id that picks the branch, and the chosen handler goes on reading
// the same buffer. An id without a case is ignored.
void QD_LayerEmperor::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case EmperorManager::kStateReply:
        QD_Message::sharedQD_Message()->removeALLMessage();
        // tickTime may have unscheduled itself, so a new state has to start the timer again. As in
        // init, the direct call follows the scheduling because it may stop the timer at once.
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEmperor::tickTime), kTickSeconds);
        tickTime(0);
        dirty();
        break;
    case EmperorManager::kLiveFightPush: sc_emperor_broadcast_fightinfo(data); break;
    case EmperorManager::kReplayListReply: sc_emperor_replay(data); break;
    case EmperorManager::kGuessListReply: sc_emperor_get_bet_info(data); break;
    case EmperorManager::kOfferReply: sc_emperor_bet_info(data); break;
    case EmperorManager::kBroadcastOverPush: onBroadcastOver(); break;
    default: break;
    }
}

// A list that is cut short is logged, yet the fights read up to that point are still shown. An
// empty list, cut or not, ends in the toast.
void QD_LayerEmperor::sc_emperor_replay(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    engine::CCArray* fights = engine::CCArray::create();
    if (!emperorwire::readReplayList(buffer, fights))
        engine::CCLog("[Error]:emperor replay list 12808 cut short; %u fights read", fights->count());
    if (fights->count() == 0) {
        QD_Message::toast("本轮尚未结束");
        return;
    }
    QD_LayerEmperorReplay* replay = QD_LayerEmperorReplay::create(fights);
    if (!replay) {
        engine::CCLog("[Error]:emperor replay list cannot be shown; dropped");
        return;
    }
    pushLayer(replay, true);
}

// Result 1 means a list follows, and anything else is treated as no guess made. As with the
// replays, a shortened list is shown with what could be read.
void QD_LayerEmperor::sc_emperor_get_bet_info(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    playermsg::WireReader(buffer).u8(result);
    if (result != 1) {
        QD_Message::toast("训练师您尚未参与竞猜");
        return;
    }
    engine::CCArray* guesses = engine::CCArray::create();
    if (!emperorwire::readGuessList(buffer, guesses))
        engine::CCLog("[Error]:emperor guess list 12811 cut short; %u guesses read", guesses->count());
    QD_LayerEmperorGuess* list = QD_LayerEmperorGuess::create(guesses);
    if (!list) {
        engine::CCLog("[Error]:emperor guess list cannot be shown; dropped");
        return;
    }
    pushLayer(list, true);
}

void QD_LayerEmperor::sc_emperor_bet_info(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    playermsg::WireReader(buffer).u8(result);
    switch (result) {
    case 1: break;
    case 2: QD_Message::toast("该位置不存在"); return;
    case 3: QD_Message::toast("已下过注"); return;
    case 4: QD_Message::toast("不在下注时间内"); return;
    default: engine::CCLog("betinfo error code %d", static_cast<int>(result)); return;
    }
    EmperorBetOffer offer;
    // Unlike the lists, a shortened offer is dropped whole, so the bet window never opens with
    // part of its stakes or players.
    if (!emperorwire::readBetOffer(buffer, offer)) {
        engine::CCLog("[Error]:emperor bet offer 12816 cut short; dropped");
        return;
    }
    QD_LayerEmperorBet* bet = QD_LayerEmperorBet::create();
    if (!bet) {
        engine::CCLog("[Error]:emperor bet window cannot be shown; offer dropped");
        return;
    }
    pushLayer(bet, true);
    // The window is created without data, so its three stakes and two players are set first and
    // the onResetWnd that follows draws them.
    for (int i = 0; i < 3; ++i) bet->setIDAndMoney(i, offer.coinIds[i], offer.coinMoney[i]);
    for (int i = 0; i < 2; ++i) bet->setRoleID(i, offer.roleIds[i], offer.roleValues[i]);
    bet->onResetWnd();
}

// Adds one fight to the live panel and opens the panel if this is the first of a broadcast. A
// message that cannot be read whole changes nothing on the page.
void QD_LayerEmperor::sc_emperor_broadcast_fightinfo(SerBuffer* buffer)
{
    QD_EmperorLiveData* fight = emperorwire::readLiveFight(buffer);
    if (!fight) {
        engine::CCLog("[Error]:emperor live fight 12806 cut short; not listed");
        return;
    }
    // A hidden panel means the earlier broadcast is finished, so rows left from it are dropped and
    // the block below starts afresh.
    if (m_pNodeLive && !m_pNodeLive->isVisible()) clearLive();
    if (!m_pLiveList) {
        // A new broadcast: the panel opens on an empty list.
        nodetext::show(m_pNodeClose, false);
        m_pLiveList = new engine::CCArray();
        m_pLiveList->init();
        nodetext::show(m_pNodeLive, true);
        m_nLiveShownCount = 0;
        // This unit is made without a row just to measure the cell height, which the table and the
        // scrolling in onRestLive depend on.
        if (QD_NodeEmperorRpUnit* probe = QD_NodeEmperorRpUnit::create(nullptr)) m_liveCellSize = probe->getUnitSize();
        if (m_pNodeGoing) {
            // If the layout has no m_pNodeGoing there is no table, but the list still collects the
            // fights.
            m_pLiveTable = engine::extension::CCTableView::create(this, m_pNodeGoing->getContentSize());
            if (m_pLiveTable) {
                m_pLiveTable->setDelegate(this);
                m_pLiveTable->setSwaller(false);
                m_pLiveTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
                m_pLiveTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
                m_pNodeGoing->addChild(m_pLiveTable);
            }
        }
    }
    // Count and last row are taken before the fight is added, as both describe the list without
    // it. With 5 rows ending in game 1, a fight of game 2 lands at index 5; the header is then
    // inserted at 5 and moves the fight to 6.
    const unsigned int count = m_pLiveList->count();
    engine::CCObject* lastRow = m_pLiveList->lastObject();
    m_pLiveList->addObject(fight);
    // A new game opens with its header; after a text line none goes in.
    auto* lastFight = dynamic_cast<QD_EmperorLiveData*>(lastRow);
    if (count == 0 || (lastFight && lastFight->getlround() != fight->getlround())) {
        m_pLiveList->insertObject(
                QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader,
                                                  emperorwire::stageHeader(fight->getPos(), fight->getlround())),
                count);
    }
    onRestLive();
}

// Reloads the table without pulling a reader away from older rows. The offset is read before
// reloadData so that it can be restored afterwards. With no earlier rows, or when the rows do not
// fill the view, the position reloadData leaves is kept.
void QD_LayerEmperor::onRestLive()
{
    const unsigned int before = m_nLiveShownCount;
    m_nLiveShownCount = m_pLiveList ? m_pLiveList->count() : 0;
    if (!m_pLiveTable) return;
    const engine::CCPoint offset = m_pLiveTable->getContentOffset();
    const float viewHeight = m_pLiveTable->getViewSize().height;
    const float rowHeight = m_liveCellSize.height;
    m_pLiveTable->reloadData();
    // Offset 0 is the bottom of the list, so a reader who was there, or whose rows did not yet
    // fill the view, follows the newest row. Someone further up is shifted by one row height: with
    // rows of 100, an offset of -150 becomes -250, which makes up for a row added below.
    if (before == 0 || viewHeight > m_nLiveShownCount * rowHeight) return;
    if (viewHeight > before * rowHeight || offset.y == 0)
        m_pLiveTable->setContentOffset(engine::CCPoint(offset.x, 0), false);
    else
        m_pLiveTable->setContentOffset(engine::CCPoint(offset.x, offset.y - rowHeight), false);
}

engine::extension::CCTableViewCell* QD_LayerEmperor::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                      unsigned int idx)
{
    // A missing list or an index past its end gives a null row, and the cell is then built without
    // a unit.
    engine::CCObject* row = m_pLiveList && idx < m_pLiveList->count() ? m_pLiveList->objectAtIndex(idx) : nullptr;
    return emperorui::cellWithRow(table, row ? QD_NodeEmperorRpUnit::create(row) : nullptr, m_liveCellSize);
}

void QD_LayerEmperor::tableCellWillRecycle(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell)
{
    if (cell) cell->removeAllChildrenWithCleanup(true);
}

void QD_LayerEmperor::onBroadcastOver()
{
    QD_Message::toast("1分钟后自动或点按钮关闭");
    nodetext::show(m_pNodeClose, true);
    // A repeated push would otherwise leave two closings pending; the tag keeps it to one, counted
    // from the latest push.
    stopActionByTag(kLiveCloseTag);
    engine::CCAction* close = engine::CCSequence::create(
            engine::CCDelayTime::create(kLiveCloseSeconds),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerEmperor::onLiveOver)),
            nullptr);
    close->setTag(kLiveCloseTag);
    runAction(close);
}

// Nulling the list is what makes the next fight build a new list and table. The table pointer is
// not released here, since the table belongs to its parent node, so it must be cleared once it is
// removed.
void QD_LayerEmperor::clearLive()
{
    if (m_pLiveList) {
        m_pLiveList->removeAllObjects();
        m_pLiveList->release();
        m_pLiveList = nullptr;
    }
    if (m_pLiveTable) m_pLiveTable->removeFromParentAndCleanup(true);
    if (m_pNodeGoing) m_pNodeGoing->removeAllChildrenWithCleanup(true);
    m_pLiveTable = nullptr;
    m_nLiveShownCount = 0;
}

// Reached from the close button and from the delayed action. Stopping the action first keeps a
// manual close from being followed by the timed one, and the visibility check turns a second call
// into nothing. Afterwards the state is asked for again, so the bracket can take in the results.
void QD_LayerEmperor::onLiveOver()
{
    stopActionByTag(kLiveCloseTag);
    if (!m_pNodeLive || !m_pNodeLive->isVisible()) return;
    nodetext::show(m_pNodeLive, false);
    clearLive();
    QD_Message::sharedQD_Message()->showMessage("", EmperorManager::kWaitSeconds);
    EmperorManager::getInstance()->cs_emperor_enter();
}

bool QD_LayerEmperor::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (bindMember(name, "m_pTimeCount", node, m_pTimeCount) || bindMember(name, "m_pRound", node, m_pRound) ||
        bindMember(name, "m_pBetRole", node, m_pBetRole) || bindMember(name, "m_pBetCoin", node, m_pBetCoin) ||
        bindNumbered(name, "m_pLine", node, m_pLine) || bindNumbered(name, "m_pLine2_", node, m_pLine2) ||
        bindNumbered(name, "m_pLine3_", node, m_pLine3) || bindNumbered(name, "m_pNode", node, m_pNode) ||
        bindMember(name, "m_pNodeEmperor", node, m_pNodeEmperor) ||
        bindMember(name, "m_pEmperorName", node, m_pEmperorName) ||
        bindMember(name, "m_pNodeGoing", node, m_pNodeGoing) || bindMember(name, "m_pNodeLive", node, m_pNodeLive) ||
        bindMember(name, "m_pNodeClose", node, m_pNodeClose))
        return true;
    // Buttons are matched by index against the two name tables, so m_pReplayBt[i] and m_pBetBt[i]
    // belong to the same position.
    for (int i = 0; i < kPositions; ++i)
        if (bindMember(name, kEmperorReplayNames[i], node, m_pReplayBt[i]) ||
            bindMember(name, kEmperorBetNames[i], node, m_pBetBt[i]))
            return true;
    return false;
}

engine::CallFuncOSelector QD_LayerEmperor::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseLiveClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEmperor::onCloseLiveClick);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEmperor::onCloseClick);
    return nullptr;
}

void QD_LayerEmperor::onCloseClick(engine::CCObject* sender)
{
    // The hub has no close of its own: the page's close leaves the PVP pages
    // for the world menu, as the other pages' do.
    JN_FunctionManager::getInstance()->goFunction(kWorldMenuFunction, sender);
}

engine::ControlSelector QD_LayerEmperor::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // Names are compared exactly, and one that is not in the table resolves to null. A new button
    // in the layout needs its entry in kEmperorControls.
    for (const EmperorControl& entry : kEmperorControls)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}
