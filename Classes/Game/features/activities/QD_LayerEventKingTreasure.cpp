#include "features/activities/QD_LayerEventKingTreasure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCHide.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "features/treasurehouse/CPropBox.h"
#include "features/treasurehouse/CStatusButton.h"
#include "features/treasurehouse/QD_LayerKingBoxInfo.h"
#include "features/treasurehouse/QD_LayerKingStoreHouseRank.h"
#include "features/tasks/detail/PanelText.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageList.h"
#include "ui/frame/QD_MessageTitleWithDetail.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/MainSceneNavigator.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "model/player/QD_RewardData.h"
#include "sprite_nodes/CCSprite.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr const char* kRowTitle = "恭喜训练师获得:";
constexpr float kFlyTarget = 40.0f;

// The bar's full rectangle, taken from the layout the first time.
paneltext::Bar g_kingTreasureBar;

QD_KingTreasuresEventManager* kingTreasureStore() { return QD_KingTreasuresEventManager::getInstance(); }

void enableTreasureItem(engine::CCMenuItemImage* item, bool on)
{
    if (item) item->setEnabled(on);
}

}  // namespace

QD_LayerEventKingTreasure* QD_LayerEventKingTreasure::create() { return createWithInit<QD_LayerEventKingTreasure>(); }

QD_LayerEventKingTreasure::QD_LayerEventKingTreasure()
{
    kingTreasureStore();  // registered before the panel, so it reads each reply first
    for (uint16_t id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventKingTreasure::onServerMsgRecv), this);
    // The ranks and the boxes the store asks for when the event opens may
    // come in after the panel shows: it shows them once they do.
    for (uint16_t id : {kRankReply, kBoxesReply})
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventKingTreasure::onServerMsgRecv), this);
}

QD_LayerEventKingTreasure::~QD_LayerEventKingTreasure()
{
    if (SocketClient::isAlive()) {
        for (uint16_t id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
        SocketClient::getInstance()->unregisterResponseObject(kRankReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kBoxesReply, this);
    }
    m_shownCards.clear();
    // A panel closed while prizes fly drops the references their flights held.
    for (engine::CCNode* icon : m_flyingIcons) icon->release();
    m_flyingIcons.clear();
    // The pending turns go with the panel; their new cards stay on the board.
    // (A store released before the panel, at a new login, is not made again.)
    if (QD_KingTreasuresEventManager::hasInstance()) kingTreasureStore()->releaseAllTurnInfo();
    releaseMember(FreeNode);
    releaseMember(HonoreeNode);
    releaseMember(ExpendNode);
    releaseMember(pass_node);
    releaseMember(currentRank);
    releaseMember(SearchValue);
    releaseMember(stopTime);
    releaseMember(m_pParticle);
    releaseMember(explore_free);
    releaseMember(explore_one);
    releaseMember(explore_ten);
    releaseMember(reward_get);
    releaseMember(rank_bar);
    releaseMember(refresh_menu);
    releaseMember(refresh_needCoin);
    releaseMember(oneTime_needGold);
    releaseMember(tenTimes_needGold);
    releaseMember(free_times);
    releaseMember(prograss_bar);
    for (auto& n : m_pHolders) releaseMember(n);
    for (auto& n : m_pOpenNodes) releaseMember(n);
    for (auto& n : m_pCloseNodes) releaseMember(n);
    for (auto& n : m_pOpenBoxes) releaseMember(n);
    for (auto& n : m_pCloseBoxes) releaseMember(n);
    for (auto& n : m_pBoxValues) releaseMember(n);
    for (auto& n : m_pOpenedBoxes) releaseMember(n);
    for (auto& n : m_pHighlights) releaseMember(n);
    for (auto& n : m_pMarks) releaseMember(n);
    for (auto& n : m_pBoxLooks) releaseMember(n);
}

bool QD_LayerEventKingTreasure::init()
{
    if (!QD_LayerWindow::init()) return false;
    for (auto& mark : m_pMarks) mark = new CStatusButton();
    for (auto& look : m_pBoxLooks) look = new CStatusButton();
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    setContentSize(root->getContentSize());
    addChild(root);
    for (int k = 0; k < 6; ++k) {
        m_pMarks[k]->setFirstNode(m_pOpenNodes[k]);
        m_pMarks[k]->setSecondNode(m_pCloseNodes[k]);
    }
    for (int k = 0; k < 5; ++k) {
        m_pBoxLooks[k]->setFirstNode(m_pOpenBoxes[k]);
        m_pBoxLooks[k]->setSecondNode(m_pCloseBoxes[k]);
    }
    for (int k = 0; k < kCells; ++k) {
        engine::CCNode* highlight = readLayout(kHighlightLayout, this);
        if (!highlight) highlight = engine::CCNode::create();
        if (m_pHolders[k]) highlight->setPosition(m_pHolders[k]->getPosition());
        highlight->retain();
        m_pHighlights[k] = highlight;
        addChild(highlight);
    }
    for (int k = 0; k < kCells; ++k) {
        CPropBox* cell = CPropBox::create();
        if (!cell || !m_pHolders[k]) continue;
        cell->setVisible(true);
        m_pHolders[k]->setVisible(true);
        m_pHolders[k]->addChild(cell, 0, k);
    }
    for (engine::CCNode* highlight : m_pHighlights) highlight->setVisible(false);
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventKingTreasure::updateEndTime), 1.0f);
    // The step tick runs with the per-frame updates, before the timers that
    // hand replies over, as the action manager would.
    scheduleUpdateWithPriority(0);
    if (m_pParticle) {
        m_pParticle->stopSystem();
        m_pParticle->resetSystem();
    }
    m_nCurrentPos = kNoPosition;
    m_nRunningPos = 0;
    m_nSpeedMode = 1;
    m_nStepsDone = 0;
    m_shownCards.clear();
    // Turns a closing panel left are its own: their new cards go to the
    // board before the cells read it.
    kingTreasureStore()->releaseAllTurnInfo();
    refreshCells();
    onResetWnd();
    // The highlight rests on position 1.
    nodetext::show(m_pHighlights[0], true);
    if (!m_bBlink[kCells - 1]) nodetext::show(m_pHighlights[kCells - 1], false);
    return true;
}

bool QD_LayerEventKingTreasure::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                          engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (!name) return false;
    // The numbered members first: "box%dvalue" before the holders "box%d".
    if (std::strncmp(name, "box", 3) == 0 && std::strstr(name, "value")) {
        for (int k = 0; k < 5; ++k) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "box%dvalue", k + 1);
            if (bindMember(name, expected, node, m_pBoxValues[k])) return true;
        }
        return false;
    }
    return bindNumbered(name, "box", node, m_pHolders) || bindNumbered(name, "opennode", node, m_pOpenNodes) ||
           bindNumbered(name, "closenode", node, m_pCloseNodes) || bindNumbered(name, "openbox", node, m_pOpenBoxes) ||
           bindNumbered(name, "closebox", node, m_pCloseBoxes) ||
           bindNumbered(name, "openedbox", node, m_pOpenedBoxes) || bindMember(name, "FreeNode", node, FreeNode) ||
           bindMember(name, "HonoreeNode", node, HonoreeNode) || bindMember(name, "ExpendNode", node, ExpendNode) ||
           bindMember(name, "pass_node", node, pass_node) || bindMember(name, "currentRank", node, currentRank) ||
           bindMember(name, "SearchValue", node, SearchValue) || bindMember(name, "stopTime", node, stopTime) ||
           bindMember(name, "m_pParticle", node, m_pParticle) ||
           bindMember(name, "explore_free", node, explore_free) ||
           bindMember(name, "explore_one", node, explore_one) || bindMember(name, "explore_ten", node, explore_ten) ||
           bindMember(name, "reward_get", node, reward_get) || bindMember(name, "rank_bar", node, rank_bar) ||
           bindMember(name, "refresh_menu", node, refresh_menu) ||
           bindMember(name, "refresh_needCoin", node, refresh_needCoin) ||
           bindMember(name, "oneTime_needGold", node, oneTime_needGold) ||
           bindMember(name, "tenTimes_needGold", node, tenTimes_needGold) ||
           bindMember(name, "free_times", node, free_times) || bindMember(name, "prograss_bar", node, prograss_bar);
}

engine::CallFuncOSelector QD_LayerEventKingTreasure::onResolveCCBCCMenuItemSelector(engine::CCObject*,
                                                                                   const char* name)
{
    using Self = QD_LayerEventKingTreasure;
    struct Entry {
        const char* name;
        void (Self::*handler)(engine::CCObject*);
    };
    static const Entry entries[] = {
        {"onFreeTimesClicked", &Self::onFreeTimesClicked},
        {"onGetRewardClicked", &Self::onGetRewardClicked},
        {"onRankBarClicked", &Self::onRankBarClicked},
        {"onSearchTenTimesClicked", &Self::onSearchTenTimesClicked},
        {"onRefreshCliecked", &Self::onRefreshCliecked},
        {"onSearchOneTimeClicked", &Self::onSearchOneTimeClicked},
        {"onPassAnimationClick", &Self::onPassAnimationClick},
        {"onTreasureBox1Clicked", &Self::onTreasureBox1Clicked},
        {"onTreasureBox2Clicked", &Self::onTreasureBox2Clicked},
        {"onTreasureBox3Clicked", &Self::onTreasureBox3Clicked},
        {"onTreasureBox4Clicked", &Self::onTreasureBox4Clicked},
        {"onTreasureBox5Clicked", &Self::onTreasureBox5Clicked},
    };
    if (!name) return nullptr;
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return static_cast<engine::CallFuncOSelector>(e.handler);
    return nullptr;
}

engine::CCNode* QD_LayerEventKingTreasure::member(const char* name) const
{
    struct Entry {
        const char* name;
        engine::CCNode* node;
    };
    const Entry entries[] = {{"FreeNode", FreeNode},         {"HonoreeNode", HonoreeNode},
                             {"ExpendNode", ExpendNode},     {"pass_node", pass_node},
                             {"currentRank", currentRank},   {"SearchValue", SearchValue},
                             {"stopTime", stopTime},         {"explore_free", explore_free},
                             {"explore_one", explore_one},   {"explore_ten", explore_ten},
                             {"reward_get", reward_get},     {"rank_bar", rank_bar},
                             {"refresh_menu", refresh_menu}, {"refresh_needCoin", refresh_needCoin},
                             {"oneTime_needGold", oneTime_needGold}, {"tenTimes_needGold", tenTimes_needGold},
                             {"free_times", free_times},     {"prograss_bar", prograss_bar}};
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.node;
    int k = 0;
    char rest[16] = {};
    if (std::sscanf(name, "opennode%d", &k) == 1 && k >= 1 && k <= 6) return m_pOpenNodes[k - 1];
    if (std::sscanf(name, "closenode%d", &k) == 1 && k >= 1 && k <= 6) return m_pCloseNodes[k - 1];
    if (std::sscanf(name, "openedbox%d", &k) == 1 && k >= 1 && k <= 5) return m_pOpenedBoxes[k - 1];
    if (std::sscanf(name, "openbox%d", &k) == 1 && k >= 1 && k <= 5) return m_pOpenBoxes[k - 1];
    if (std::sscanf(name, "closebox%d", &k) == 1 && k >= 1 && k <= 5) return m_pCloseBoxes[k - 1];
    if (std::sscanf(name, "box%d%15s", &k, rest) == 2 && std::strcmp(rest, "value") == 0 && k >= 1 && k <= 5)
        return m_pBoxValues[k - 1];
    if (std::sscanf(name, "box%d", &k) == 1 && k >= 1 && k <= kCells) return m_pHolders[k - 1];
    return nullptr;
}

CPropBox* QD_LayerEventKingTreasure::getCell(int index) const
{
    if (index < 0 || index >= kCells || !m_pHolders[index]) return nullptr;
    return dynamic_cast<CPropBox*>(m_pHolders[index]->getChildByTag(index));
}

std::vector<int> QD_LayerEventKingTreasure::shownHighlights() const
{
    std::vector<int> shown;
    for (int k = 0; k < kCells; ++k)
        if (m_pHighlights[k] && m_pHighlights[k]->isVisible()) shown.push_back(k);
    return shown;
}

QD_LayerAllEvent* QD_LayerEventKingTreasure::eventsScreen() const
{
    for (engine::CCNode* node = const_cast<QD_LayerEventKingTreasure*>(this); node; node = node->getParent())
        if (auto* screen = dynamic_cast<QD_LayerAllEvent*>(node)) return screen;
    return nullptr;
}

// --- showing the state ---------------------------------------------------------

void QD_LayerEventKingTreasure::onResetWnd()
{
    updateUINode();
    updateLabels();
    updateProgressNodes();
    updateOpenedBoxes();
    updateMenuItem();
}

void QD_LayerEventKingTreasure::updatePropBoxByIndes(unsigned short index)
{
    CPropBox* cell = getCell(index);
    p_treaHouse_card card;
    if (cell && kingTreasureStore()->queryCardByPos(card, index + 1)) cell->setCard(&card);
}

void QD_LayerEventKingTreasure::refreshCells()
{
    for (unsigned short k = 0; k < kCells; ++k) updatePropBoxByIndes(k);
}

void QD_LayerEventKingTreasure::visiableBlink(unsigned short index, bool on)
{
    if (CPropBox* cell = getCell(index)) cell->visableBlink(on);
}

void QD_LayerEventKingTreasure::updateUINode()
{
    QD_KingTreasuresEventManager* s = kingTreasureStore();
    if (s->getRewardStage()) {
        nodetext::show(HonoreeNode, true);
        nodetext::show(FreeNode, false);
        nodetext::show(ExpendNode, false);
        nodetext::show(pass_node, false);
        return;
    }
    nodetext::show(HonoreeNode, false);
    nodetext::show(pass_node, m_bAnimating);
    if (s->getFreeTimes() > 0) {
        nodetext::show(FreeNode, !m_bAnimating);
        nodetext::show(ExpendNode, false);
    } else {
        nodetext::show(FreeNode, false);
        nodetext::show(ExpendNode, !m_bAnimating);
        paneltext::setNumber(refresh_needCoin, s->getRefreshNeedCoin());
        paneltext::setNumber(oneTime_needGold, s->getOneTimeNeedGold());
        paneltext::setNumber(tenTimes_needGold, 10LL * s->getOneTimeNeedGold());
    }
}

void QD_LayerEventKingTreasure::updateLabels()
{
    QD_KingTreasuresEventManager* s = kingTreasureStore();
    p_treaHouse_ranker self;
    s->querySelfRankInfo(self);
    if (self.rank == 0) nodetext::setText(currentRank, "200开外");
    else paneltext::setNumber(currentRank, self.rank);
    paneltext::setNumber(SearchValue, s->getMark());
    for (unsigned short k = 1; k <= 5; ++k) {
        unsigned int need = 0;
        if (s->getBoxDetailByPos(k, need)) paneltext::setNumber(m_pBoxValues[k - 1], need);
    }
}

void QD_LayerEventKingTreasure::updateProgressNodes()
{
    QD_KingTreasuresEventManager* s = kingTreasureStore();
    const int p = s->getBoxProgress() > 5 ? 5 : s->getBoxProgress();
    for (int k = 1; k <= 6; ++k) {
        if (k <= p + 1) m_pMarks[k - 1]->open();
        else m_pMarks[k - 1]->close();
    }
    updateOpenedBoxes();
    if (prograss_bar) {
        const float segment = 0.2f * g_kingTreasureBar.fullWidth(prograss_bar);
        // A segment whose two thresholds are equal counts as full; a mark
        // below the lower threshold counts as none of the segment.
        auto part = [s](unsigned int lower, unsigned short upperBox) {
            unsigned int upper = 0;
            if (!s->getBoxDetailByPos(upperBox, upper)) return 0.0f;
            const unsigned int mark = s->getMark();
            if (upper <= lower) return mark >= lower ? 1.0f : 0.0f;
            if (mark <= lower) return 0.0f;
            const float fraction = static_cast<float>(mark - lower) / static_cast<float>(upper - lower);
            return fraction > 1.0f ? 1.0f : fraction;
        };
        float width = 5 * segment;
        if (p == 0) {
            width = segment * part(0, 1);
        } else if (p < 5) {
            unsigned int lower = 0;
            s->getBoxDetailByPos(static_cast<unsigned short>(p), lower);
            width = p * segment + segment * part(lower, static_cast<unsigned short>(p + 1));
        }
        g_kingTreasureBar.showWidth(prograss_bar, width);
    }
    paneltext::setNumber(free_times, s->getFreeTimes(), "%lld次");
}

void QD_LayerEventKingTreasure::updateOpenedBoxes()
{
    QD_KingTreasuresEventManager* s = kingTreasureStore();
    const int p = s->getBoxProgress();
    for (int k = 1; k <= 5; ++k) {
        nodetext::show(m_pOpenedBoxes[k - 1], s->getIsBoxOpened(static_cast<unsigned char>(k)));
        if (k <= p) m_pBoxLooks[k - 1]->open();
        else m_pBoxLooks[k - 1]->close();
    }
}

void QD_LayerEventKingTreasure::updateMenuItem()
{
    enableTreasureItem(explore_free, !m_bAnimating);
    enableTreasureItem(explore_one, !m_bAnimating);
    enableTreasureItem(explore_ten, !m_bAnimating);
    enableTreasureItem(rank_bar, !m_bAnimating);
    enableTreasureItem(refresh_menu, !m_bAnimating);
    enableTreasureItem(reward_get, !kingTreasureStore()->getRankRewardTaken());
}

void QD_LayerEventKingTreasure::updateEndTime(float)
{
    QD_KingTreasuresEventManager* s = kingTreasureStore();
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    if (now < s->getStopTime()) {
        nodetext::setText(stopTime,
                           paneltext::countdown("探宝时间:", static_cast<long>(s->getStopTime() - now)).c_str());
    } else if (now >= s->getEndTime()) {
        s->setIsOpen(false);
        unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventKingTreasure::updateEndTime));
        // Rebuilding the events screen destroys this panel: nothing after it.
        if (MainSceneNavigator* main = MainSceneNavigator::running()) main->enterEvents();
        return;
    } else {
        nodetext::setText(stopTime,
                           paneltext::countdown("领奖时间:", static_cast<long>(s->getEndTime() - now)).c_str());
    }
    updateUINode();
}

// --- buttons ---------------------------------------------------------------

void QD_LayerEventKingTreasure::onFreeTimesClicked(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    kingTreasureStore()->cs_treaHouse_explore_one();
}

void QD_LayerEventKingTreasure::onSearchOneTimeClicked(engine::CCObject* sender) { onFreeTimesClicked(sender); }

void QD_LayerEventKingTreasure::onSearchTenTimesClicked(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    kingTreasureStore()->cs_treaHouse_explore_ten();
}

void QD_LayerEventKingTreasure::onRefreshCliecked(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    kingTreasureStore()->cs_treaHouse_refresh();
}

void QD_LayerEventKingTreasure::onGetRewardClicked(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    kingTreasureStore()->cs_treaHouse_get_rank_Reward();
}

void QD_LayerEventKingTreasure::onRankBarClicked(engine::CCObject*)
{
    m_bRankWaited = true;
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    kingTreasureStore()->cs_treaHouse_get_rankInfo();
}

void QD_LayerEventKingTreasure::onPassAnimationClick(engine::CCObject*)
{
    if (m_bAnimating) passAll();
}

void QD_LayerEventKingTreasure::onTreasureBoxClicked(int box)
{
    if (kingTreasureStore()->getIsBoxOpened(static_cast<unsigned char>(box))) {
        QD_Message::sharedQD_Message()->showMessage("已领取");
        return;
    }
    QD_LayerAllEvent* screen = eventsScreen();
    if (!screen) return;
    QD_LayerKingBoxInfo* info = QD_LayerKingBoxInfo::create(static_cast<unsigned short>(box - 1));
    if (!info) return;
    m_nLastBox = static_cast<unsigned char>(box - 1);
    screen->pushLayer(info, false);
}

void QD_LayerEventKingTreasure::stopWaitingForRanks() { m_bRankWaited = false; }

// --- replies ---------------------------------------------------------------

void QD_LayerEventKingTreasure::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    // The ranks and boxes nobody here waited for only refresh what shows;
    // the pop-ups of others stay.
    if (id == kBoxesReply || (id == kRankReply && !m_bRankWaited)) {
        onResetWnd();
        return;
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    const bool hasResult = buf->ReadUINT8(&result);
    QD_Message* toast = QD_Message::sharedQD_Message();
    auto say = [toast](const char* text) { toast->showMessage(text); };
    switch (id) {
    case 13003:
        // The event's state: the board, free explorations, progress and opened boxes.
        if (hasResult && result == 1) {
            refreshCells();
            onResetWnd();
        }
        break;
    case 13007:
    case 13010:
        if (!hasResult) break;
        if (result == 1) exploreOneTime();
        else if (result == 2) say("活动未开启");
        else if (result == 3) say(id == 13007 ? "钻石不足或次数不足" : "钻石不足");
        else if (result == 4) say("不是活动时间");
        break;
    case 13012:
        if (!hasResult) break;
        if (result == 1) refreshCells();
        else if (result == 2) say("活动未开启");
        else if (result == 3) say("金币不足");
        else if (result == 4) say("不是活动时间");
        break;
    case 13014:
        if (!hasResult) break;
        if (result == 1) {
            if (QD_RewardData* reward = kingTreasureStore()->getRewardDataByIndex(m_nLastBox)) reward->showReward();
            updateOpenedBoxes();
        } else if (result == 2) {
            say("活动未开启");
        } else if (result == 3) {
            say("不满足打开下一个箱子的条件");
        }
        break;
    case kRankReply:
        stopWaitingForRanks();
        if (hasResult && result == 1) {
            updateLabels();
            updateMenuItem();
            QD_LayerKingStoreHouseRank* rank = QD_LayerKingStoreHouseRank::create();
            QD_LayerAllEvent* screen = eventsScreen();
            if (rank && getParent() && screen) screen->addChild(rank, 0, QD_LayerAllEvent::kOverlayTag);
        }
        break;
    case 13019:
        if (!hasResult) break;
        if (result == 1) {
            if (QD_RewardData* reward = kingTreasureStore()->getRankReward()) reward->showReward();
            onResetWnd();
        } else if (result == 2) {
            say("未到领奖时间");
        } else if (result == 3) {
            say("活动未开启");
        } else if (result == 4) {
            say("不满足领奖条件");
        } else if (result == 5) {
            say("奖励已领取");
        }
        break;
    case 13024: updateUINode(); break;
    default: break;
    }
}

// --- the run ---------------------------------------------------------------

float QD_LayerEventKingTreasure::stepDelay(uint32_t s, uint16_t t, int speedMode)
{
    if (speedMode == 2) return 0.015f;
    if (s <= 8) return 0.2f - 0.02f * static_cast<float>(s);
    if (t > 8 && s + 5 < t) return 0.015f;
    return 0.02f + 0.07f * (static_cast<float>(s) - static_cast<float>(t) + 6.0f);
}

uint16_t QD_LayerEventKingTreasure::stepsTo(uint16_t current, uint16_t position, int extraLap)
{
    return static_cast<uint16_t>(position + 31 + 16 * extraLap - current);
}

bool QD_LayerEventKingTreasure::exploreOneTime()
{
    if (m_bAnimating) return false;
    std::vector<p_treaHouse_card> hit;
    // A turn without a hit card on the board plays nothing: the next one goes.
    while (kingTreasureStore()->getFrontOneTimeExplore(hit)) {
        m_shownCards.clear();
        for (const p_treaHouse_card& card : hit)
            if (card.onBoard()) m_shownCards.push_back(card);
        hit.clear();
        if (m_shownCards.empty()) continue;
        m_nCardIndex = 0;
        goStart(m_shownCards.front());
        onResetWnd();
        return true;
    }
    m_shownCards.clear();
    refreshCells();
    onResetWnd();
    return false;
}

void QD_LayerEventKingTreasure::goStart(const p_treaHouse_card& card)
{
    m_nStepsDone = 0;
    m_nRunningPos = m_nCurrentPos;
    m_bAnimating = true;
    const int extraLap = std::rand() % 2;
    m_nStepsTarget = stepsTo(m_nCurrentPos, card.position, extraLap);
    m_nCurrentPos = static_cast<uint16_t>(card.position - 1);
    nextCallAfter(kFirstStepDelay, static_cast<engine::CallFuncSelector>(&QD_LayerEventKingTreasure::nextOne));
}

void QD_LayerEventKingTreasure::nextCallAfter(float delay, engine::CallFuncSelector call)
{
    m_pNextCall = call;
    m_fNextDelay = delay;
    m_fWaited = 0;
    m_bFreshCall = true;
}

void QD_LayerEventKingTreasure::update(float dt)
{
    if (!m_pNextCall) return;
    // The frame a delay was set in does not count towards it.
    if (m_bFreshCall) {
        m_bFreshCall = false;
        return;
    }
    m_fWaited += dt;
    if (m_fWaited < m_fNextDelay) return;
    const engine::CallFuncSelector call = m_pNextCall;
    m_pNextCall = nullptr;
    (this->*call)();
    // A call set by this one waits from the next frame on.
    m_bFreshCall = false;
}

void QD_LayerEventKingTreasure::nextOne()
{
    if (m_nStepsDone >= m_nStepsTarget) {
        onTurnStop();
        return;
    }
    const float delay = stepDelay(m_nStepsDone, m_nStepsTarget, m_nSpeedMode);
    ++m_nRunningPos;
    nodetext::show(m_pHighlights[m_nRunningPos % kCells], true);
    visiablePreOne();
    nextCallAfter(delay, static_cast<engine::CallFuncSelector>(&QD_LayerEventKingTreasure::nextOne));
    ++m_nStepsDone;
}

void QD_LayerEventKingTreasure::visiablePreOne()
{
    const int before = (m_nRunningPos % kCells + kCells - 1) % kCells;
    if (!m_bBlink[before]) nodetext::show(m_pHighlights[before], false);
}

void QD_LayerEventKingTreasure::onTurnStop()
{
    const size_t n = m_shownCards.size();
    if (n >= 2 && m_nCardIndex + 1u < n) {
        m_nSpeedMode = 2;
        const int at = m_nCurrentPos % kCells;
        m_bBlink[at] = true;
        visiableBlink(static_cast<unsigned short>(at), true);
        ++m_nCardIndex;
        goStart(m_shownCards[m_nCardIndex]);
        return;
    }
    onOneRoundFinished();
}

void QD_LayerEventKingTreasure::addRow(const p_treaHouse_card& card, engine::CCArray* rows)
{
    QD_MessageTitleWithDetail* row = QD_MessageTitleWithDetail::create(kRowTitle, "");
    if (row) {
        std::string detail;
        engine::ccColor3B colour;
        kingTreasureStore()->getSampleInfo(card, m_nMultiplier, detail, colour);
        row->setDetail(detail);
        row->setDetailColor(colour);
        row->setTitle(kRowTitle);
        rows->addObject(row);
    }
    if (card.onBoard()) updatePropBoxByIndes(static_cast<unsigned short>(card.position - 1));
    m_nMultiplier = card.kind == p_treaHouse_card::kDouble ? 2 : 1;
}

void QD_LayerEventKingTreasure::showRows(engine::CCArray* rows)
{
    if (rows->count() == 0) return;
    QD_MessageList::showMessageDetail(rows, eventsScreen());
}

void QD_LayerEventKingTreasure::onOneRoundFinished()
{
    onStartFly();
    getReady4Next();
    engine::CCArray* rows = engine::CCArray::create();
    for (const p_treaHouse_card& card : m_shownCards) addRow(card, rows);
    showRows(rows);
}

void QD_LayerEventKingTreasure::onStartFly()
{
    for (const p_treaHouse_card& card : m_shownCards) {
        if (card.kind == p_treaHouse_card::kDouble) {
            if (m_pParticle) {
                m_pParticle->stopSystem();
                m_pParticle->resetSystem();
            }
            QD_Message::sharedQD_Message()->showMessage("下次您将获得双倍奖励");
            continue;
        }
        if (card.kind == p_treaHouse_card::kLampBurst) continue;
        CPropBox* cell = getCell(card.position - 1);
        engine::CCSprite* icon = nullptr;
        if (!cell || !cell->copyPropSprite(&icon)) continue;
        icon->retain();
        m_flyingIcons.push_back(icon);
        icon->setPosition(m_pHolders[card.position - 1]->getPosition());
        addChild(icon, 10);
        icon->runAction(engine::CCSequence::create(
            engine::CCMoveTo::create(kFlySeconds, engine::CCPoint(kFlyTarget, kFlyTarget)), engine::CCHide::create(),
            engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_LayerEventKingTreasure::onStopFly))));
    }
}

void QD_LayerEventKingTreasure::onStopFly(engine::CCNode* icon)
{
    const auto flying = std::find(m_flyingIcons.begin(), m_flyingIcons.end(), icon);
    if (!icon || flying == m_flyingIcons.end()) return;
    m_flyingIcons.erase(flying);
    icon->removeFromParentAndCleanup(true);
    icon->release();
}

void QD_LayerEventKingTreasure::getReady4Next()
{
    nextCallAfter(kPauseAfterTurn, static_cast<engine::CallFuncSelector>(&QD_LayerEventKingTreasure::onBeginRefresh));
}

void QD_LayerEventKingTreasure::clearBlinks()
{
    for (int k = 0; k < kCells; ++k) {
        if (!m_bBlink[k]) continue;
        m_bBlink[k] = false;
        visiableBlink(static_cast<unsigned short>(k), false);
    }
}

void QD_LayerEventKingTreasure::showOnlyHighlight(int index)
{
    for (int k = 0; k < kCells; ++k) nodetext::show(m_pHighlights[k], k == index);
}

void QD_LayerEventKingTreasure::onBeginRefresh()
{
    for (const p_treaHouse_card& card : m_shownCards)
        if (card.onBoard()) updatePropBoxByIndes(static_cast<unsigned short>(card.position - 1));
    m_shownCards.clear();
    clearBlinks();
    m_nSpeedMode = 1;
    showOnlyHighlight(m_nCurrentPos == kNoPosition ? -1 : m_nCurrentPos % kCells);
    m_bAnimating = false;
    m_bAnimating = exploreOneTime();
    onResetWnd();
}

void QD_LayerEventKingTreasure::passAll()
{
    stopAllActions();
    m_pNextCall = nullptr;
    engine::CCArray* rows = engine::CCArray::create();
    int last = -1;
    auto play = [&](const std::vector<p_treaHouse_card>& cards) {
        for (const p_treaHouse_card& card : cards) {
            if (!card.onBoard()) continue;
            addRow(card, rows);
            last = card.position;
        }
    };
    play(m_shownCards);
    std::vector<p_treaHouse_card> hit;
    while (kingTreasureStore()->getFrontOneTimeExplore(hit)) {
        play(hit);
        hit.clear();
    }
    m_shownCards.clear();
    if (last > 0) {
        m_nCurrentPos = static_cast<uint16_t>(last - 1);
        m_nStepsDone = m_nCurrentPos;
        m_nStepsTarget = m_nCurrentPos;
    }
    clearBlinks();
    m_bAnimating = false;
    m_nSpeedMode = 1;
    refreshCells();
    onResetWnd();
    if (last > 0) showOnlyHighlight(m_nCurrentPos);
    showRows(rows);
}
