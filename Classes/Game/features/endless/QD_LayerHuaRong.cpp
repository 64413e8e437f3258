/*
 * Drives the lobby from the shared dungeon record: replies and user actions lead to onResetWnd,
 * which redraws the whole window from that record. Before the opening, tickCount runs each second
 * and asks for the state at zero; the reply then brings either a refresh or the dungeon node. A
 * start request is answered by 11305, which swaps the lobby for the node, or by 11306, which shows
 * why it was refused. Rank taps are passed on to the rank panel. Handlers that may replace the
 * lobby keep it alive with a retain and autorelease pair.
 */
#include "features/endless/QD_LayerHuaRong.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/endless/QD_HuarongBoard.h"
#include "model/endless/QD_HuarongFightReply.h"
#include "features/endless/QD_LayerHuarongReward.h"
#include "features/endless/QD_NodeHuaRong.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"

namespace {

/// Waiting-indicator limits, seconds.
constexpr float kStartWait = 15;
// An upper limit: the rank replies 11312 and 11314 clear the indicator when they arrive.
constexpr float kRankWait = 600;
/// The world map, where leaving the event goes.
constexpr int kHuarongWorldMap = 402;
/// Z-order of the pass-reward layer the lobby puts over the scene.
constexpr int kHuarongRewardZOrder = 5;

// Completes the current tutorial step, and does nothing while no tutorial is open.
void completeHuarongTutorialStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

// Replies are registered from construction on, before the layout and the record are there, so the
// handlers and onResetWnd have to cope with a null record.
QD_LayerHuaRong::QD_LayerHuaRong() : m_rank(this, 15) { registerReplies(true); }

QD_LayerHuaRong::~QD_LayerHuaRong()
{
    // Unregistering comes first, so that no reply is directed at a lobby whose members are being
    // released. The detail panel is not in this list: it is held as a child, not by a reference of
    // its own.
    registerReplies(false);
    releaseMember(m_pRecord);
    releaseMember(m_pNotActive);
    releaseMember(m_pTimeStart);
    releaseMember(m_pNodeActive);
    releaseMember(m_pNowTotalDamage);
    releaseMember(m_pNowRank);
    for (auto*& star : m_stars) releaseMember(star);
    releaseMember(m_pNext);
    releaseMember(m_pNextGoOn);
    releaseMember(m_pNormal);
    releaseMember(m_pTTFGoOn);
    releaseMember(m_pNodeGoOn);
}

void QD_LayerHuaRong::registerReplies(bool on)
{
    // The lobby may be destroyed after the socket client; unregistering is then skipped.
    if (!on && !SocketClient::isAlive()) return;
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerHuaRong::onServerMsgRecv);
    for (uint16_t id : kReplies) {
        if (on) socket->registerResponseObject(id, handler, this);
        else socket->unregisterResponseObject(id, this);
    }
}

bool QD_LayerHuaRong::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Refuses any other kind of source before anything is stored, so a false return leaves the
    // lobby unchanged.
    auto* dungeon = dynamic_cast<JN_AbssyInterface*>(source);
    if (!dungeon) return false;
    m_pInterface = dungeon;
    holdDataSource(source);
    return true;
}

bool QD_LayerHuaRong::init()
{
    if (!CCFunctionWnd::init()) return false;
    m_bStop = false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_bDirty = false;
    m_pRecord = boss_detail::huarongRecord();
    // Balanced by the releaseMember in the destructor. A missing record does not fail init: the
    // window opens, but onResetWnd leaves it as the layout made it.
    if (m_pRecord) m_pRecord->retain();
    onResetWnd();
    return true;
}

void QD_LayerHuaRong::onResetWnd()
{
    if (!m_pRecord) return;
    // Back to a neutral state first, because the branches below just add to it: before the opening
    // the stars and the go-on note stay hidden, and a button disabled for lack of lives becomes
    // usable again once lives are back.
    for (auto* star : m_stars) nodetext::show(star, false);
    if (m_pNext) m_pNext->setEnabled(true);
    if (m_pNextGoOn) m_pNextGoOn->setEnabled(true);
    nodetext::show(m_pTTFGoOn, false);
    if (m_pRecord->getBeginTime() > 0) {
        nodetext::show(m_pNodeActive, false);
        nodetext::show(m_pNotActive, true);
        // The timer is set up before the direct tick, which shows the time without a second's
        // delay. That tick may already find the time over and call stopCount, which needs the flag
        // set to take the timer down again. The flag also keeps later refreshes from scheduling
        // twice.
        if (!m_bCounting) {
            schedule(static_cast<engine::ScheduleSelector>(&QD_LayerHuaRong::tickCount), 1.0f);
            m_bCounting = true;
        }
        tickCount(0);
    } else {
        stopCount();
        nodetext::show(m_pNodeActive, true);
        nodetext::show(m_pNotActive, false);
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_pRecord->getChallengeTimes());
        // The label names mislead here: m_pNowTotalDamage shows the lives left and m_pNowRank the
        // stage.
        nodetext::setText(m_pNowTotalDamage, text);
        nodetext::setText(m_pNowRank, QD_HuarongBoard::stageText(m_pRecord->getCurDungeonNum()));
        // Star level 3 shows m_stars[0] to m_stars[2] and leaves the fourth hidden.
        for (int i = 0; i < 4; ++i) nodetext::show(m_stars[i], i < m_pRecord->getStar());
        if (m_pRecord->getChallengeTimes() == 0) {
            if (m_pNext) m_pNext->setEnabled(false);
            if (m_pNextGoOn) m_pNextGoOn->setEnabled(false);
        }
        // A stage other than 0 means a run is in progress, so the go-on button replaces the normal
        // node. At stage 12 with no lives left, the go-on button is visible but disabled.
        const bool running = m_pRecord->getCurDungeonNum() != 0;
        nodetext::show(m_pNextGoOn, running);
        nodetext::show(m_pNormal, !running);
        nodetext::show(m_pTTFGoOn, running && m_pRecord->getLastFightResult() == 2);
    }
    // Checked in both states of the dungeon. The flag is not cleared after the box, so a further
    // refresh shows it again.
    if (m_bStop) {
        const std::string text = QD_HuarongBoard::lobbyStopText(m_pRecord->getCurDungeonNum(),
                                                               m_pRecord->getBestScore(), m_pRecord->getRank());
        QD_Message::sharedQD_Message()->showMessage(
                "挑战结束", text.c_str(), "确定", this,
                static_cast<engine::CallFuncOSelector>(&QD_LayerHuaRong::onStopConfirm));
    }
}

void QD_LayerHuaRong::stopCount()
{
    if (!m_bCounting) return;
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerHuaRong::tickCount));
    m_bCounting = false;
}

void QD_LayerHuaRong::tickCount(float)
{
    if (!m_pRecord) return;
    // The begin time is on the server's clock. Without a socket client now is 0, which leaves the
    // whole begin time as the rest, so a countdown does not end and no request is sent.
    const long long now = SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0;
    const long long left = static_cast<long long>(m_pRecord->getBeginTime()) - now;
    nodetext::setText(m_pTimeStart, QD_HuarongBoard::countdownText(left > 0 ? static_cast<int>(left) : 0));
    if (left > 0) return;
    // Stopped before asking, so that the next second does not send the same request again.
    stopCount();
    cs_huarong_info();
}

void QD_LayerHuaRong::cs_huarong_info() { QD_EventManager::getInstence()->cs_hron_info(); }

void QD_LayerHuaRong::cs_hron_info_on()
{
    // The empty message is the waiting indicator; sc_hron_info_on removes it when the run starts.
    QD_Message::sharedQD_Message()->showMessage("", kStartWait);
    playermsg::send(11304, 11305);
}

void QD_LayerHuaRong::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // A reply may put the dungeon node in the lobby's place: the lobby lives
    // until the handler is done.
    retain();
    switch (messageId) {
    case 11302:
    case 11303: dirty(); break;
    case 11305: sc_hron_info_on(); break;
    case 11306: sc_hron_info_on_fail(buffer); break;
    case 11312:
    case 11314:
        QD_Message::sharedQD_Message()->removeALLMessage();
        m_rank.open();
        break;
    case 11341: sc_hron_stop(buffer); break;
    default: break;
    }
    // Autorelease instead of release puts the last reference off until the pool is drained, so the
    // code that called this handler can also finish with the lobby still there.
    autorelease();
}

void QD_LayerHuaRong::sc_hron_info_on()
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    // The node reads the run by itself, so the reply's body is not passed on. m_pRecord is still
    // used after the lobby has been replaced, which relies on the retain in onMsgDeliver.
    if (QD_NodeHuaRong* node = QD_NodeHuaRong::create()) replaceLayer(node, false);
    if (m_pRecord && m_pRecord->getIsHaveSyccReward() != 0) {
        // The reward layer goes on the scene, not on the lobby, which has just given up its place.
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        if (QD_LayerHuarongReward* reward = QD_LayerHuarongReward::create())
            if (scene) scene->addChild(reward, kHuarongRewardZOrder);
    }
}

void QD_LayerHuaRong::sc_hron_info_on_fail(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint8_t code = 0;
    if (!buffer || !in.u8(code)) return;
    const std::string text = QD_HuarongFightReply::startRefusalText(code);
    // A code without a text of its own shows no box.
    if (text.empty()) return;
    QD_Message::sharedQD_Message()->showMessage("探险失败", text.c_str(), "确定");
}

void QD_LayerHuaRong::sc_hron_stop(SerBuffer* buffer)
{
    // Set before the body is read: a short or missing body still ends the event on screen, with
    // the record's previous score and rank.
    m_bStop = true;
    playermsg::WireReader in(buffer);
    uint16_t best = 0, rank = 0;
    // Both numbers must be read before either is stored, so a cut reply cannot mix a new score
    // with an old rank.
    if (buffer && in.u16(best) && in.u16(rank) && m_pRecord) {
        m_pRecord->setBestScore(static_cast<short>(best));
        m_pRecord->setRank(static_cast<short>(rank));
    }
    dirty();
}

bool QD_LayerHuaRong::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (CCFunctionWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The rank panel shares this layout's owner and is offered each name before the lobby's own
    // members.
    if (m_rank.bind(target, name, node)) return true;
    for (int i = 0; i < 4; ++i) {
        char star[16];
        std::snprintf(star, sizeof star, "star%d", i);
        if (bindMember(name, star, node, m_stars[i])) return true;
    }
    return bindMember(name, "m_pNotActive", node, m_pNotActive) ||
           bindMember(name, "m_pTimeStart", node, m_pTimeStart) ||
           bindMember(name, "m_pNodeActive", node, m_pNodeActive) ||
           bindMember(name, "m_pNowTotalDamage", node, m_pNowTotalDamage) ||
           bindMember(name, "m_pNowRank", node, m_pNowRank) || bindMember(name, "m_pNext", node, m_pNext) ||
           bindMember(name, "m_pNextGoOn", node, m_pNextGoOn) || bindMember(name, "m_pNormal", node, m_pNormal) ||
           bindMember(name, "m_pTTFGoOn", node, m_pTTFGoOn) || bindMember(name, "m_pNodeGoOn", node, m_pNodeGoOn);
}

engine::CallFuncOSelector QD_LayerHuaRong::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    using S = engine::CallFuncOSelector;
    // Names are compared letter by letter with those in the layout, so odd spellings such as
    // onStarTowListClick must stay as they are.
    static const struct {
        const char* name;
        S selector;
    } kEntries[] = {
            {"onRankClick", static_cast<S>(&QD_LayerHuaRong::onRankClick)},
            {"onCloseClick", static_cast<S>(&QD_LayerHuaRong::onCloseClick)},
            {"onDetailClick", static_cast<S>(&QD_LayerHuaRong::onDetailClick)},
            {"onDetailCloseClick", static_cast<S>(&QD_LayerHuaRong::onDetailCloseClick)},
            {"onStarOneListClick", static_cast<S>(&QD_LayerHuaRong::onStarOneListClick)},
            {"onStarTowListClick", static_cast<S>(&QD_LayerHuaRong::onStarTowListClick)},
            {"onStarThreeListClick", static_cast<S>(&QD_LayerHuaRong::onStarThreeListClick)},
            {"onStarFourListClick", static_cast<S>(&QD_LayerHuaRong::onStarFourListClick)},
            {"onYesTayMenu", static_cast<S>(&QD_LayerHuaRong::onYesTayMenu)},
            {"onTodayClick", static_cast<S>(&QD_LayerHuaRong::onTodayClick)},
            {"onRankCloseClick", static_cast<S>(&QD_LayerHuaRong::onRankCloseClick)},
    };
    for (const auto& entry : kEntries)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerHuaRong::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    using C = engine::ControlSelector;
    if (std::strcmp(name, "onBattleClick") == 0) return static_cast<C>(&QD_LayerHuaRong::onBattleClick);
    // The same name is also in the menu item table; a control needs this second handler because
    // its callback takes an event argument.
    if (std::strcmp(name, "onRankCloseClick") == 0) return static_cast<C>(&QD_LayerHuaRong::onRankCloseControl);
    return nullptr;
}

void QD_LayerHuaRong::onRankClick(engine::CCObject*)
{
    if (m_rank.isOpen() || !m_pRecord) return;
    QD_Message::sharedQD_Message()->showMessage("", kRankWait);
    // Asks for the list of the player's own star level. The panel is opened by onMsgDeliver when
    // the reply comes, not here.
    QD_EventManager::getInstence()->cs_hron_cur_rank_list(m_pRecord->getStar());
}

void QD_LayerHuaRong::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kHuarongWorldMap, sender);
}

void QD_LayerHuaRong::onStopConfirm(engine::CCObject* sender) { onCloseClick(sender); }

void QD_LayerHuaRong::onDetailClick(engine::CCObject*)
{
    if (m_pDetail || m_rank.isOpen()) return;
    m_pDetail = loadResource(kDetailLayout);
    if (!m_pDetail) return;
    // The description is modal over the lobby: a shield takes the taps on
    // the lobby's buttons, its own close comes before the shield.
    JN_LayerShielding::setTouchPriorityOfTree(m_pDetail, JN_LayerShielding::kTouchPriority - 1);
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12()) m_pDetail->addChild(shield, -1);
    addChild(m_pDetail, 10);
}

void QD_LayerHuaRong::onDetailCloseClick(engine::CCObject*)
{
    if (m_pDetail) m_pDetail->removeFromParentAndCleanup(true);
    // Cleared because onDetailClick takes a non-null pointer as an open panel.
    m_pDetail = nullptr;
}

void QD_LayerHuaRong::onBattleClick(engine::CCObject*, unsigned int)
{
    // The step counts as done on the tap itself, even if the tap leads nowhere below.
    completeHuarongTutorialStep();
    if (m_rank.isOpen() || !m_pRecord) return;
    if (m_pRecord->getCurDungeonNum() != 0) {
        // A run in progress continues without a request. Replacing the lobby from its own button's
        // callback could destroy it, so it is held until the pool is drained.
        retain();
        if (QD_NodeHuaRong* node = QD_NodeHuaRong::create()) replaceLayer(node, false);
        autorelease();
        return;
    }
    cs_hron_info_on();
}

// The tabs pass star levels 1 to 4, not indexes from 0.
void QD_LayerHuaRong::onStarOneListClick(engine::CCObject*) { m_rank.onGetInfo(1); }
void QD_LayerHuaRong::onStarTowListClick(engine::CCObject*) { m_rank.onGetInfo(2); }
void QD_LayerHuaRong::onStarThreeListClick(engine::CCObject*) { m_rank.onGetInfo(3); }
void QD_LayerHuaRong::onStarFourListClick(engine::CCObject*) { m_rank.onGetInfo(4); }
void QD_LayerHuaRong::onYesTayMenu(engine::CCObject*) { m_rank.onYesterday(); }
void QD_LayerHuaRong::onTodayClick(engine::CCObject*) { m_rank.onToday(); }
void QD_LayerHuaRong::onRankCloseClick(engine::CCObject*) { m_rank.close(); }
void QD_LayerHuaRong::onRankCloseControl(engine::CCObject*, unsigned int) { m_rank.close(); }
