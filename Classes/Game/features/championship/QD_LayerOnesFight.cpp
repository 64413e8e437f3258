/*
 * Shows the championship's knock-out bracket for one of two types, sky (0) or earth (1), and opens
 * the report, replay, support and guess windows. Clicks send requests behind a waiting indicator,
 * and the replies reach onServerMsgRecv, which hands them on by message id. onResetWnd redraws the
 * window from the shared QD_OnesData, and buildBracket sorts the fights into m_pSlots, from which
 * openSlot takes the replay. tickTime counts down to the next stage and asks for fresh state at
 * its end; the answer goes to onStateReply, which restarts the timer or hands over to the hub.
 */
#include "features/championship/QD_LayerOnesFight.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "features/emperor/QD_LayerEmperorGuess.h"
#include "features/championship/QD_LayerOnesHelp.h"
#include "features/championship/QD_LayerOnesReplay.h"
#include "features/championship/QD_LayerOnesReport.h"
#include "features/championship/QD_LayerOnesSupport.h"
#include "features/championship/QD_NodeOnesBet.h"
#include "model/championship/QD_OnesData.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "ui/widgets/NodeText.h"

// Counts the windows made so far. Each one takes the current value as its own number, so the
// newest has LayerId - 1.
int QD_LayerOnesFight::LayerId = 0;

namespace {

constexpr uint16_t kGuessListReply = QD_EmperorDataManager::kGuessListReply;
// The constructor and the destructor both walk this list, so an id added here is registered and
// unregistered alike.
constexpr uint16_t kOnesFightReplyIds[] = {QD_OnesData::kInfoReply, QD_OnesData::kHistoryReply,
                                           QD_OnesData::kPriceListReply, kGuessListReply};
// First slot of each round in m_pSlots: quarter-finals in 0 to 3, semi-finals in 4 and 5, the
// final in 6.
constexpr int kQuarter = 0, kSemi = 4, kFinal = 6;
// Indexes into m_pFrames, where init keeps the tab pictures.
enum Frame { kSkySelected = 0, kEarthSelected = 1, kSkyNormal = 2, kEarthNormal = 3 };

// In slot order: entry 4 is the first semi-final's button, matching kSemi. The number of buttons
// shown in onResetWnd relies on this order.
constexpr const char* kOnesFightReplayNames[] = {"m_pReplay1_1Bt", "m_pReplay1_2Bt", "m_pReplay1_3Bt", "m_pReplay1_4Bt",
                                                 "m_pReplay2_1Bt", "m_pReplay2_2Bt", "m_pReplay3_1Bt"};

struct OnesFightControl {
    const char* name;
    engine::ControlSelector selector;
};

// Gives each replay button its own handler with the slot number fixed at compile time.
template <int S>
constexpr engine::ControlSelector onesFightReplayAt()
{
    return static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onReplayClick<S>);
}

const OnesFightControl kOnesFightControls[] = {
        {"onDetailClick", static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onDetailClick)},
        {"onBetResultClick", static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onBetResultClick)},
        {"onReplay1_1Click", onesFightReplayAt<0>()},
        {"onReplay1_2Click", onesFightReplayAt<1>()},
        {"onReplay1_3Click", onesFightReplayAt<2>()},
        {"onReplay1_4Click", onesFightReplayAt<3>()},
        {"onReplay2_1Click", onesFightReplayAt<4>()},
        {"onReplay2_2Click", onesFightReplayAt<5>()},
        {"onReplay3_1Click", onesFightReplayAt<6>()},
        {"onPreClick", static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onPreClick)},
        {"onPriceClick", static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onPriceClick)},
        {"onEightClick", static_cast<engine::ControlSelector>(&QD_LayerOnesFight::onEightClick)}};

// Null when the menu image is missing or is not a sprite.
engine::CCSpriteFrame* onesFightFrame(engine::CCNode* image)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    return sprite ? sprite->displayFrame() : nullptr;
}

// The new frame is retained before the old one is released, so passing the frame already held is
// harmless. A null frame empties the slot.
void keepOnesFightFrame(engine::CCSpriteFrame*& slot, engine::CCSpriteFrame* frame)
{
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

/// The winner's role id of `fight`, or 0 (no fight, or no winner yet).
uint32_t winnerId(const QD_OnesRec* fight)
{
    const QD_OnesRole* winner = fight ? fight->getWinner() : nullptr;
    return winner ? winner->getRoleID() : 0;
}

}  // namespace

QD_LayerOnesFight* QD_LayerOnesFight::create() { return createWithInit<QD_LayerOnesFight>(); }

QD_LayerOnesFight::QD_LayerOnesFight() : m_nLayerId(LayerId++)
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerOnesFight::onServerMsgRecv);
    for (uint16_t id : kOnesFightReplyIds) socket->registerResponseObject(id, handler, this);
}

// When a second window is made before the first is destroyed, LayerId has moved on. The first then
// no longer counts as the newest and sends no leave message while its successor is in use.
QD_LayerOnesFight::~QD_LayerOnesFight()
{
    // Only the newest finals window leaves the championship's screens.
    if (LayerId == m_nLayerId + 1 && SocketClient::isAlive() && QD_OnesData::hasInstance())
        QD_OnesData::getInstance()->cs_cross_leave();
    // The report keeps a way back to this window as its opener, which has to be cut before the
    // window is gone.
    if (m_pReport) m_pReport->forgetOpener();
    for (int i = 0; i < kSlots; ++i) setSlot(i, nullptr);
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
    releaseMember(m_pNodeGoing);
    releaseMember(m_pDes);
    releaseMember(m_pNodeClose);
    releaseMember(m_pTitle);
    releaseMember(m_pSkyButton);
    releaseMember(m_pEarthButton);
    for (auto*& frame : m_pFrames) keepOnesFightFrame(frame, nullptr);
    if (SocketClient::isAlive())
        for (uint16_t id : kOnesFightReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_LayerOnesFight::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The four pictures are saved before the first onResetWnd, which overwrites the buttons'
    // normal frames; read later, a normal image could already be the selected one.
    if (m_pSkyButton) {
        keepOnesFightFrame(m_pFrames[kSkySelected], onesFightFrame(m_pSkyButton->getSelectedImage()));
        keepOnesFightFrame(m_pFrames[kSkyNormal], onesFightFrame(m_pSkyButton->getNormalImage()));
    }
    if (m_pEarthButton) {
        keepOnesFightFrame(m_pFrames[kEarthSelected], onesFightFrame(m_pEarthButton->getSelectedImage()));
        keepOnesFightFrame(m_pFrames[kEarthNormal], onesFightFrame(m_pEarthButton->getNormalImage()));
    }
    // Scheduled before the direct call below: if the time has already run out, tickTime
    // unschedules itself, and scheduling afterwards would undo that.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesFight::tickTime), kFirstTickSeconds);
    tickTime(0);
    onResetWnd();
    return true;
}

// Retains first, so putting the same fight back into its slot can't free it. Null empties the
// slot.
void QD_LayerOnesFight::setSlot(int slot, QD_OnesRec* fight)
{
    if (fight) fight->retain();
    if (m_pSlots[slot]) m_pSlots[slot]->release();
    m_pSlots[slot] = fight;
}

// Redraws everything from the current data. Whatever an earlier status hid, filled or added is
// reset first, since the window lives through several stages.
void QD_LayerOnesFight::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    QD_OnesData* ones = QD_OnesData::getInstance();
    nodetext::show(m_pTimeCount, true);
    nodetext::show(m_pDes, true);
    // The chosen tab is marked by giving it its selected picture as the normal one. With type 1,
    // earth gets the selected frame and sky its plain one.
    const bool earth = m_nType == 1;
    if (m_pEarthButton && m_pFrames[earth ? kEarthSelected : kEarthNormal])
        m_pEarthButton->setNormalSpriteFrame(m_pFrames[earth ? kEarthSelected : kEarthNormal]);
    if (m_pSkyButton && m_pFrames[earth ? kSkyNormal : kSkySelected])
        m_pSkyButton->setNormalSpriteFrame(m_pFrames[earth ? kSkyNormal : kSkySelected]);
    nodetext::setText(m_pTitle, "第" + std::to_string(ones->getSessionID()) + "届 联盟大赛");

    // Placeholders that stay unless a supported player is known.
    nodetext::setText(m_pBetRole, "--");
    nodetext::setText(m_pBetCoin, "--");
    nodetext::setText(m_pEmperorName, " ");
    if (!ones->supportName.empty()) {
        nodetext::setText(m_pBetCoin, std::to_string(ones->getSupportPrice()));
        nodetext::setText(m_pBetRole,
                        onesui::withServer(ones->supportName, static_cast<uint16_t>(ones->getSupportServerID())));
    }

    // Lines start visible and buildBracket hides those along the winners' paths. Replay buttons
    // start hidden and are shown again by status.
    for (auto* line : m_pLine) nodetext::show(line, true);
    for (auto* line : m_pLine2) nodetext::show(line, true);
    for (auto* line : m_pLine3) nodetext::show(line, true);
    // The heads of the previous redraw are taken off, or new ones would pile up on top of them.
    for (auto* holder : m_pNode)
        if (holder) holder->removeAllChildrenWithCleanup(true);
    if (m_pNodeEmperor) m_pNodeEmperor->removeAllChildrenWithCleanup(true);
    for (auto* button : m_pReplayBt) nodetext::show(button, false);
    // buildBracket fills just the slots it has fights for, so old fights must be cleared here.
    for (int i = 0; i < kSlots; ++i) setSlot(i, nullptr);

    const uint8_t status = ones->getStatus();
    // In these two stages the eight places are not decided yet, so no bracket is built and no
    // replay is offered.
    if (status == 5 || status == 6) {
        nodetext::setText(m_pRound, status == 5 ? "八强资格争夺战" : "距离八强资格争夺战");
    } else {
        buildBracket();
        // Number of replay buttons shown, counted from slot 0: 4 covers the quarter-finals, 6 adds
        // the semi-finals, and kSlots brings in the final.
        int buttons = 0;
        switch (status) {
        case 7: nodetext::setText(m_pRound, "距离四强赛"); break;
        case 8: nodetext::setText(m_pRound, "四强赛"); break;
        case 9: nodetext::setText(m_pRound, "距离半决赛"), buttons = 4; break;
        case 10: nodetext::setText(m_pRound, "半决赛"), buttons = 4; break;
        case 11: nodetext::setText(m_pRound, "距离决赛"), buttons = 6; break;
        case 12: nodetext::setText(m_pRound, "决赛"), buttons = 6; break;
        // Each status without a case of its own is shown as a finished session, with the countdown
        // hidden and the champion named if the final is known.
        default: {
            nodetext::setText(m_pRound, "本届已结束");
            nodetext::show(m_pTimeCount, false);
            nodetext::show(m_pDes, false);
            buttons = kSlots;
            if (QD_OnesRec* final = m_pSlots[kFinal]) {
                QD_OnesRole* champion = final->crowned();
                if (QD_NodeOnesBet* head = QD_NodeOnesBet::create(champion)) {
                    if (m_pNodeEmperor) m_pNodeEmperor->addChild(head);
                    // The head's own name is blanked because m_pEmperorName carries it.
                    head->setRoleName(" ");
                }
                nodetext::setText(m_pEmperorName, champion->name);
                nodetext::show(m_pEmperorName, true);
            }
            break;
        }
        }
        for (int i = 0; i < buttons; ++i) nodetext::show(m_pReplayBt[i], true);
    }
    // Comes last so that the syncing notice replaces whichever round title was set above.
    if (ones->getIsAllServerOK() == 0) {
        nodetext::setText(m_pRound, "正在同步其他服务器");
        nodetext::show(m_pDes, false);
    }
}

// Sorts the records into the bracket in two steps: first by round in the order they arrive, then
// by moving fights next to the players or fights that feed them. Round 1 is the final, 2 the
// semi-finals, 3 the quarter-finals, and the winners of round 4 take the places. Works on slots
// that onResetWnd has emptied.
void QD_LayerOnesFight::buildBracket()
{
    engine::CCArray* records = QD_OnesData::getInstance()->getArray();
    QD_OnesRole* players[kPlaces] = {};
    int places = 0, semis = 0, quarters = 0;
    for (unsigned int i = 0; i < records->count(); ++i) {
        auto* fight = static_cast<QD_OnesRec*>(records->objectAtIndex(i));
        switch (fight->getRound()) {
        case 1: setSlot(kFinal, fight); break;
        case 2:
            // The first semi-final goes to slot 4 and the second to slot 5; further ones are
            // ignored, which keeps the final's slot from being overwritten.
            if (semis < 2) setSlot(kSemi + semis++, fight);
            break;
        case 3:
            if (quarters < 4) setSlot(kQuarter + quarters++, fight);
            break;
        case 4:
            if (places < kPlaces) {
                QD_NodeOnesBet* head = QD_NodeOnesBet::create(fight->getWinner());
                if (head && m_pNode[places]) m_pNode[places]->addChild(head);
                // The place is used up even when no head could be made. The null entry keeps later
                // players at their own index, and the matching below skips it.
                players[places++] = head ? head->getData() : nullptr;
            }
            break;
        default: break;
        }
    }
    // Each quarter-final into the slot of the pair of places it was played between.
    for (int i = 0; i < places; ++i) {
        if (!players[i]) continue;
        for (int j = 0; j < 4; ++j) {
            const uint32_t won = winnerId(m_pSlots[kQuarter + j]);
            if (won == 0 || won != players[i]->getRoleID()) continue;
            nodetext::show(m_pLine[i], false);
            if (j != i / 2) std::swap(m_pSlots[kQuarter + i / 2], m_pSlots[kQuarter + j]);
            break;
        }
    }
    // The same step one round up. It needs the quarter-finals in their final order, because i / 2
    // is derived from their slots: the winner of quarter-final 3 belongs in the second semi-final,
    // slot 5.
    for (int i = 0; i < 4; ++i) {
        const uint32_t quarterWon = winnerId(m_pSlots[kQuarter + i]);
        if (quarterWon == 0) continue;
        for (int j = 0; j < 2; ++j) {
            if (winnerId(m_pSlots[kSemi + j]) != quarterWon) continue;
            nodetext::show(m_pLine2[i], false);
            if (j != i / 2) std::swap(m_pSlots[kSemi + i / 2], m_pSlots[kSemi + j]);
            break;
        }
    }
    // There is a single final, so nothing is moved here; just the line from the winner's
    // semi-final is hidden.
    const uint32_t finalWon = winnerId(m_pSlots[kFinal]);
    if (finalWon == 0) return;
    for (int j = 0; j < 2; ++j) {
        if (winnerId(m_pSlots[kSemi + j]) != finalWon) continue;
        nodetext::show(m_pLine3[j], false);
        break;
    }
}

void QD_LayerOnesFight::tickTime(float)
{
    QD_OnesData* ones = QD_OnesData::getInstance();
    // Despite its name, the value is a point in server time, as the subtraction below shows. 0
    // means there is nothing to count down to.
    if (ones->getLeftSeconds() == 0) {
        nodetext::setText(m_pTimeCount, " ");
        return;
    }
    // Signed 64-bit, so a time already past gives a negative number instead of wrapping. With
    // 90000 s to go the label shows 90000 / 86400 + 1 = 2 days; from 86399 s down it shows the
    // clock.
    int64_t s = static_cast<int64_t>(ones->getLeftSeconds()) -
                static_cast<int64_t>(SocketClient::getInstance()->getServerTime());
    if (s < 0) {
        // Stopped before asking, so that one expiry sends one request and not one per tick.
        // onStateReply starts the timer again.
        unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesFight::tickTime));
        onRequestInfo();
        s = 0;
    }
    // Tested after the expiry check, so fresh state is requested even while the other servers are
    // still syncing.
    if (ones->getIsAllServerOK() == 0) {
        nodetext::setText(m_pTimeCount, " ");
        return;
    }
    // Whole days counted up above a day, else the clock.
    nodetext::setText(m_pTimeCount,
                    s > 86399 ? std::to_string(s / 86400 + 1) + "天后" : NSGameHelper::formatTimeStringHMS_colon(s));
}

// Asks again for the type on display; the answer comes back through onStateReply.
void QD_LayerOnesFight::onRequestInfo()
{
    onesui::showWaiting(QD_OnesData::kWaitSeconds);
    QD_OnesData::getInstance()->cs_cross_info(m_nType);
}

// A report that is no longer the current one leaves the pointer alone, so a replaced window can't
// clear its successor. Null clears it in any case.
void QD_LayerOnesFight::removeReport(QD_LayerOnesReport* report)
{
    if (!report || report == m_pReport) m_pReport = nullptr;
}

// The rebuild is left to a timer that fires once, with no delay, because it may replace this very
// window and should not do so while it is still entering.
void QD_LayerOnesFight::onEnter()
{
    QD_LayerWindow::onEnter();
    // A state before the finals came while a replay ran over the main scene.
    if (m_bRebuildOnEnter)
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesFight::rebuildOnEnter), 0.0f, 0, 0.0f);
}

void QD_LayerOnesFight::rebuildOnEnter(float)
{
    if (!m_bRebuildOnEnter) return;
    // rebuildHub may drop the last other reference to this window. The matching autorelease puts
    // off the release until after this method has returned. If the rebuild fails, the flag stays
    // set and the next onEnter tries again.
    retain();
    if (onesui::rebuildHub()) m_bRebuildOnEnter = false;
    autorelease();
}

void QD_LayerOnesFight::onStateReply()
{
    const uint8_t status = QD_OnesData::getInstance()->getStatus();
    // States 1 to 4 come before the finals and belong to the hub, not to this window.
    if (status >= 1 && status <= 4) {
        // The hub replaces this window; it stays alive to the end of the call.
        retain();
        // A rebuild that fails now is remembered and tried again in onEnter.
        m_bRebuildOnEnter = !onesui::rebuildHub();
        autorelease();
        return;
    }
    onesui::removePopups();
    // The type changes here, with the reply, and not in the tab click. The window therefore keeps
    // showing the old bracket until the new data has come.
    setType(QD_OnesData::getInstance()->getLastType());
    // Needed because tickTime may have stopped itself at the end of the last stage.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesFight::tickTime), kTickSeconds);
    dirty();
}

void QD_LayerOnesFight::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // Reads the message id and leaves the buffer at the body, where the handlers go on; it must
    // run once and before them.
    switch (playermsg::openReply(data)) {
    case QD_OnesData::kInfoReply: onStateReply(); break;
    case QD_OnesData::kHistoryReply: sc_cross_history(data); break;
    case QD_OnesData::kPriceListReply: sc_cross_price_list(data); break;
    case kGuessListReply: sc_guess_list(data); break;
    default: break;
    }
}

// Reads a page of reports: a type byte, a 16-bit count, then the fights. The page goes into the
// open report window if it shows the same type, else into a new one.
void QD_LayerOnesFight::sc_cross_history(SerBuffer* buffer)
{
    onesui::removePopups();
    playermsg::WireReader in(buffer);
    uint8_t type = 0;
    uint16_t count = 0;
    in.u8(type);
    // Testing the count is enough for both reads: a buffer too short for the type byte can't hold
    // the count either.
    if (!in.u16(count)) {
        engine::CCLog("[Error]:championship reports 12904 cut short; dropped");
        return;
    }
    if (count == 0) {
        onesui::toast("没有更多战报了");
        return;
    }
    engine::CCArray* records = engine::CCArray::create();
    unsigned int fights = 0;
    // Counts the fights really read. A page announcing 10 that breaks off after 6 still shows
    // those 6.
    for (; fights < count; ++fights) {
        QD_OnesRec* fight = QD_OnesRec::create(buffer);
        if (!fight) {
            engine::CCLog("[Error]:championship reports 12904 announce %u fights and carry %u", count, fights);
            break;
        }
        fight->setIsNew(false);
        // Type 0 covers past sessions, so its fights go through addDescribe; the other types are
        // listed as they come.
        if (type == 0) QD_OnesRec::addDescribe(records, fight);
        else records->addObject(fight);
    }
    if (fights == 0) return;
    const int pos = QD_OnesData::getInstance()->getLastPos();
    if (m_pReport && m_pReport->gettype() == type) {
        m_pReport->setPos(pos);
        m_pReport->onResetData(records);
        return;
    }
    QD_LayerOnesReport* report = QD_LayerOnesReport::create(type);
    if (!report) {
        engine::CCLog("[Error]:championship report window cannot be shown; page dropped");
        return;
    }
    report->setPos(pos);
    report->onResetData(records);
    report->setOpener(this);
    if (QD_LayerOnesReport* open = m_pReport) {
        // A late page of another list takes the open window's place.
        open->forgetOpener();
        // m_pReport moves on before the old window is replaced, so nothing that window does on
        // leaving can reset the new pointer.
        m_pReport = report;
        open->replaceLayer(report, false);
        return;
    }
    m_pReport = report;
    pushLayer(report, true);
}

// The supported player's id follows the candidates, so it can be reached just by reading each of
// them. A cut anywhere therefore drops the whole reply, unlike the history, which keeps what it
// has.
void QD_LayerOnesFight::sc_cross_price_list(SerBuffer* buffer)
{
    onesui::removePopups();
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) {
        engine::CCLog("[Error]:championship candidates 12933 cut short; dropped");
        return;
    }
    engine::CCArray* candidates = engine::CCArray::create();
    for (uint16_t i = 0; i < count; ++i) {
        QD_OnesSupport* candidate = QD_OnesSupport::create(buffer);
        if (!candidate) {
            engine::CCLog("[Error]:championship candidates 12933 cut inside candidate %u; dropped", i);
            return;
        }
        candidates->addObject(candidate);
    }
    uint32_t supported = 0;
    if (!in.u32(supported)) {
        engine::CCLog("[Error]:championship candidates 12933 lack the supported player; dropped");
        return;
    }
    QD_LayerOnesSupport* window = QD_LayerOnesSupport::create();
    if (!window) {
        engine::CCLog("[Error]:championship support window cannot be shown; candidates dropped");
        return;
    }
    // The window joins the stack first and is filled afterwards.
    pushLayer(window, true);
    window->onResetData(supported, candidates);
}

void QD_LayerOnesFight::sc_guess_list(SerBuffer* buffer)
{
    onesui::removePopups();
    uint8_t result = 0;
    // If the byte can't be read, result stays 0 and the reply is treated like one without a bet.
    playermsg::WireReader(buffer).u8(result);
    if (result != 1) {
        onesui::toast("训练师您尚未参与竞猜");
        return;
    }
    engine::CCArray* guesses = engine::CCArray::create();
    // A list cut short is logged, and the guesses read so far are still shown.
    if (!emperorwire::readGuessList(buffer, guesses))
        engine::CCLog("[Error]:emperor guess list 12811 cut short; %u guesses read", guesses->count());
    QD_LayerEmperorGuess* list = QD_LayerEmperorGuess::create(guesses);
    if (!list) {
        engine::CCLog("[Error]:emperor guess list cannot be shown; dropped");
        return;
    }
    pushLayer(list, true);
}

// A slot is empty when its fight has not been reported; the player then gets a notice instead of a
// replay.
void QD_LayerOnesFight::openSlot(int slot)
{
    QD_OnesRec* fight = m_pSlots[slot];
    if (!fight) {
        onesui::toast("没有战报");
        return;
    }
    if (QD_LayerOnesReplay* replay = QD_LayerOnesReplay::create(0, fight)) pushLayer(replay, true);
}

void QD_LayerOnesFight::askWithWait() { onesui::showWaiting(QD_OnesData::kWaitSeconds); }

void QD_LayerOnesFight::onSkyClick(engine::CCObject*)
{
    // The tab already on display sends nothing.
    if (m_nType == 0) return;
    askWithWait();
    QD_OnesData::getInstance()->cs_cross_info(0);
}

void QD_LayerOnesFight::onEarthClick(engine::CCObject*)
{
    if (m_nType == 1) return;
    askWithWait();
    QD_OnesData::getInstance()->cs_cross_info(1);
}

void QD_LayerOnesFight::onDetailClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerOnesHelp* help = QD_LayerOnesHelp::create()) pushLayer(help, true);
}

void QD_LayerOnesFight::onPreClick(engine::CCObject*, unsigned int)
{
    askWithWait();
    // List 0 from position 0. The current session's lists start at 1, as onEightClick shows.
    QD_OnesData::getInstance()->cs_cross_history(0, 0);
}

void QD_LayerOnesFight::onEightClick(engine::CCObject*, unsigned int)
{
    const uint8_t status = QD_OnesData::getInstance()->getStatus();
    if (status == 5 || status == 6) {
        onesui::toast("还没产生战斗结果。");
        return;
    }
    askWithWait();
    // Sky asks for list 1 and earth for list 2, since 0 is taken by onPreClick. The reply's type
    // byte later picks the report window.
    QD_OnesData::getInstance()->cs_cross_history(static_cast<uint8_t>(m_nType + 1), 0);
}

void QD_LayerOnesFight::onPriceClick(engine::CCObject*, unsigned int)
{
    askWithWait();
    // Asks for the first page of candidates for the type on display; sc_cross_price_list opens the
    // window.
    QD_OnesData::getInstance()->cs_cross_price_list(0, QD_OnesData::kPageSize, m_nType);
}

void QD_LayerOnesFight::onBetResultClick(engine::CCObject*, unsigned int)
{
    QD_EmperorDataManager* emperor = QD_EmperorDataManager::getInstance();
    // Without a bet the answer is already known, so no request is sent. Otherwise the guess list
    // reply ends in sc_guess_list.
    if (emperor->getIsBet() == 0) {
        onesui::toast("训练师您尚未参与竞猜");
        return;
    }
    onesui::showWaiting(QD_OnesData::kWaitSeconds, " ");
    emperor->cs_emperor_get_bet_info();
}

bool QD_LayerOnesFight::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first try at each name; what it doesn't take is matched against this
    // window's own members.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (bindMember(name, "m_pTimeCount", node, m_pTimeCount) || bindMember(name, "m_pRound", node, m_pRound)
        || bindMember(name, "m_pBetRole", node, m_pBetRole) || bindMember(name, "m_pBetCoin", node, m_pBetCoin)
        || bindNumbered(name, "m_pLine", node, m_pLine) || bindNumbered(name, "m_pLine2_", node, m_pLine2)
        || bindNumbered(name, "m_pLine3_", node, m_pLine3) || bindNumbered(name, "m_pNode", node, m_pNode)
        || bindMember(name, "m_pNodeEmperor", node, m_pNodeEmperor)
        || bindMember(name, "m_pEmperorName", node, m_pEmperorName)
        || bindMember(name, "m_pNodeGoing", node, m_pNodeGoing) || bindMember(name, "m_pDes", node, m_pDes)
        || bindMember(name, "m_pNodeClose", node, m_pNodeClose) || bindMember(name, "m_pTitle", node, m_pTitle)
        || bindMember(name, "m_pSkyButton", node, m_pSkyButton)
        || bindMember(name, "m_pEarthButton", node, m_pEarthButton))
        return true;
    // These names carry round and position, as in "m_pReplay2_1Bt", so they are matched through
    // the table, whose index is the slot.
    for (int i = 0; i < kSlots; ++i)
        if (bindMember(name, kOnesFightReplayNames[i], node, m_pReplayBt[i])) return true;
    return false;
}

engine::CallFuncOSelector QD_LayerOnesFight::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseLiveClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesFight::onCloseLiveClick);
    if (std::strcmp(name, "onSkyClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesFight::onSkyClick);
    if (std::strcmp(name, "onEarthClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesFight::onEarthClick);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesFight::onCloseClick);
    return nullptr;
}

void QD_LayerOnesFight::onCloseClick(engine::CCObject* sender)
{
    onesui::leaveForWorldMenu(sender);
}

// Looks the name up in kOnesFightControls; a new control button needs just an entry there. Unknown
// names and other targets give null.
engine::ControlSelector QD_LayerOnesFight::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    for (const OnesFightControl& entry : kOnesFightControls)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}
