/*
 * Connects the arena page's buttons, server replies and timer to m_page, which holds the tabs and
 * draws their content. A tab button first asks m_page to switch, and the window is marked dirty
 * only when it agrees. Replies come in through onServerMsgRecv and are sorted by message id. The
 * top-eight list is requested when its tab is opened, and a click on one of its rows requests that
 * fight's replay.
 */
#include "features/arena/QD_PvpTable.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/arena/JN_Championship.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/detail/Request.h"

namespace {

constexpr float kPvpTableTickSeconds = 1.0f;
constexpr float kPvpTableTopEightWaitSeconds = 15.0f;
// Replies listened for during the page's whole life: init registers them and the destructor
// removes them. The top-eight reply is not in the list because it is registered when it is
// requested.
constexpr uint16_t kPvpTableConstructionReplies[] = {arena::ArenaPage::kChallengesPush, arena::ArenaPage::kBuyReply,
                                                     JN_Championship::kReplayReply};

}  // namespace

QD_PvpTable* QD_PvpTable::create() { return createWithInit<QD_PvpTable>(); }

QD_PvpTable::~QD_PvpTable()
{
    // At shutdown the socket client may be gone before this page, and then there is nothing to
    // unregister from.
    if (!SocketClient::isAlive()) return;
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kPvpTableConstructionReplies) socket->unregisterResponseObject(id, this);
    socket->unregisterResponseObject(JN_Championship::kTopEightReply, this);
}

bool QD_PvpTable::init()
{
    if (!QD_LayerWindow::init()) return false;
    SocketClient* socket = SocketClient::getInstance();
    // The listeners are added before the layout loads, so a failed load leaves them registered
    // until the destructor takes them out.
    for (uint16_t id : kPvpTableConstructionReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_PvpTable::onServerMsgRecv), this);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The tabs work on nodes bound during loadResource, so they are prepared after it. The
    // challenge list is then opened as if its button had been pressed.
    m_page.prepareTabs();
    OnClickScramble(nullptr);
    dirty();
    // Fills the countdown at once; the scheduled call would leave it untouched for the first
    // second.
    timeTick(0);
    schedule(static_cast<engine::ScheduleSelector>(&QD_PvpTable::timeTick), kPvpTableTickSeconds);
    return true;
}

// Refreshes directly on each entry, so changes made while the page was off the stage show up when
// it returns.
void QD_PvpTable::onEnter()
{
    QD_LayerWindow::onEnter();
    onResetWnd();
}

void QD_PvpTable::onResetWnd()
{
    m_page.refreshTabs(false);
    m_page.refreshBadge();
    m_page.refreshChallenges();
}

bool QD_PvpTable::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && m_page.bind(name, node);
}

engine::CallFuncOSelector QD_PvpTable::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickScramble") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_PvpTable::OnClickScramble);
    if (std::strcmp(name, "OnClickReport") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_PvpTable::OnClickReport);
    if (std::strcmp(name, "OnClickReportTop8") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_PvpTable::OnClickReportTop8);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_PvpTable::onCloseClick);
    return nullptr;
}

void QD_PvpTable::OnClickScramble(engine::CCObject*)
{
    if (m_page.showChallenges()) dirty();
}

void QD_PvpTable::OnClickReport(engine::CCObject*)
{
    if (m_page.showReports(false)) dirty();
}

// When m_page declines to enter the tab, no request is sent and no waiting indicator appears.
void QD_PvpTable::OnClickReportTop8(engine::CCObject*)
{
    if (!m_page.enterTopEight()) return;
    cs_pvp_get_first_eight_replays();
    dirty();
}

void QD_PvpTable::onCloseClick(engine::CCObject* sender) { JN_FunctionManager::getInstance()->goFunction(402, sender); }

void QD_PvpTable::cs_pvp_get_first_eight_replays()
{
    // The listener is in place before the request leaves, so the reply cannot arrive with nobody
    // to take it.
    SocketClient::getInstance()->registerResponseObject(
            JN_Championship::kTopEightReply, static_cast<engine::NodeDataSelector>(&QD_PvpTable::onServerMsgRecv),
            this);
    playermsg::send(JN_Championship::kTopEightRequest, JN_Championship::kTopEightReply);
    QD_Message::sharedQD_Message()->showMessage(" ", kPvpTableTopEightWaitSeconds);
}

// Needs no registration of its own, since init already listens for the replay reply.
void QD_PvpTable::cs_pvp_eight_replay(uint64_t replayId)
{
    playermsg::send(JN_Championship::kReplayRequest, JN_Championship::kReplayReply,
                    [replayId](SerBuffer& data) { data.WriteUINT64(replayId); });
}

void QD_PvpTable::sc_pvp_get_first_eight_replays(SerBuffer* buffer) { m_page.showTopEight(buffer, false); }

void QD_PvpTable::sc_pvp_eight_replay(SerBuffer* buffer) { m_page.playReplay(buffer); }

// The id chosen by m_page goes to two places, the championship function and the server request, so
// both mean the same fight.
void QD_PvpTable::onReplayClicked(QD_NodeReportBox* row)
{
    const uint64_t uid = m_page.chooseReplay(row);
    // The battle scene's replay button asks function 204 for the same fight.
    if (JN_FunctionManager::hasInstance())
        if (auto* arena = JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(JN_Championship::kType))
            arena->setFightReplayUID(uid);
    cs_pvp_eight_replay(uid);
}

void QD_PvpTable::onServerMsgRecv(engine::CCNode*, void* response)
{
    // The socket client hands the reply over as an untyped pointer. openReply yields the message
    // id, and the same buffer is then passed on to the handler that reads the body.
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case JN_Championship::kTopEightReply: sc_pvp_get_first_eight_replays(data); break;
    case JN_Championship::kReplayReply: sc_pvp_eight_replay(data); break;
    case arena::ArenaPage::kChallengesPush:
    // These two messages only trigger a redraw of the challenges; their bodies are not read here.
    case arena::ArenaPage::kBuyReply: m_page.refreshChallenges(); break;
    default: break;
    }
}

// The elapsed time is ignored, which is why init can call this with 0.
void QD_PvpTable::timeTick(float) { m_page.tickRecovery(); }
