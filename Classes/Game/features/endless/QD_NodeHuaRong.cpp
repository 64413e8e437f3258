/*
 * Runs the endless dungeon's screen as a loop of request, reply and refresh around one shared
 * event record. Taps send requests behind a waiting box, and onServerMsgRecv routes the replies,
 * which update the record or the flags and then mark the window dirty. onResetWnd redraws from the
 * record and uses the lost, stopped and bought flags to decide which closing box to show. A fight
 * reply pushes the battle scene on top, so this node stays alive underneath until that scene is
 * popped. The rank and bonus panels block other actions while open.
 */
#include "features/endless/QD_NodeHuaRong.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/battle/QD_SceneGame.h"
#include "features/endless/QD_HuarongBoard.h"
#include "model/endless/QD_HuarongFightReply.h"
#include "features/endless/QD_LayerHuarongReward.h"
#include "model/campaign/QD_DungeonData.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

/// Waiting-indicator limit of the node's requests, seconds.
constexpr float kNodeWait = 600;
// Function number that the close button hands to JN_FunctionManager.
constexpr int kHuarongNodeWorldMap = 402;
/// Z-order of the pass-reward layer the node puts over the scene.
constexpr int kHuarongNodeRewardZOrder = 4;
/// Courage at or below which an open bonus panel closes after a purchase.
constexpr unsigned kLowCourage = 9;

// The format must hold exactly one %lld, since every value is widened to long long on the way in.
// The longest format used here, the courage text, needs at most 27 bytes in UTF-8, so 32 are
// enough.
void setHuarongNumber(engine::CCLabelTTF* label, const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    nodetext::setText(label, text);
}

// Reports the step only while a tutorial is open.
void completeHuarongNodeTutorialStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

QD_NodeHuaRong* QD_NodeHuaRong::create() { return createWithInit<QD_NodeHuaRong>(); }

// Replies are registered before init() runs; the destructor removes them again, also for a node
// whose layout failed to load.
QD_NodeHuaRong::QD_NodeHuaRong() : m_rank(this, kNodeWait) { registerReplies(true); }

QD_NodeHuaRong::~QD_NodeHuaRong()
{
    // Unregistering comes first, so the socket client keeps no pointer to a node being torn down.
    // The bonus panel is not released below because the node holds it only as a child.
    registerReplies(false);
    releaseMember(m_pRecord);
    releaseMember(m_pCurDungeonNum);
    releaseMember(m_pMoroll);
    releaseMember(m_pBuffAttack);
    releaseMember(m_pBuffLife);
    for (int k = 0; k < kChoices; ++k) {
        releaseMember(m_morale[k]);
        releaseMember(m_items[k]);
        releaseMember(m_nodes[k]);
    }
}

void QD_NodeHuaRong::registerReplies(bool on)
{
    // At shutdown the socket client may be gone before this node, and then there is nothing left
    // to unregister.
    if (!on && !SocketClient::isAlive()) return;
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_NodeHuaRong::onServerMsgRecv);
    for (uint16_t id : kReplies) {
        if (on) socket->registerResponseObject(id, handler, this);
        else socket->unregisterResponseObject(id, this);
    }
}

// Succeeds even without a record; the screen then keeps the layout's own texts, and the choice and
// rank buttons do nothing.
bool QD_NodeHuaRong::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_pRecord = boss_detail::huarongRecord();
    if (m_pRecord) m_pRecord->retain();
    // The flags have to be cleared before the first refresh, which reads them.
    m_bLost = m_bStopped = m_bBought = false;
    onResetWnd();
    return true;
}

// Redraws everything from the record, then raises the boxes and the reward layer that the current
// state calls for. It can run many times, so each step must cope with what an earlier refresh left
// behind.
void QD_NodeHuaRong::onResetWnd()
{
    if (!m_pRecord) return;
    setHuarongNumber(m_pCurDungeonNum, "%lld", m_pRecord->getCurDungeonNum());
    setHuarongNumber(m_pMoroll, "%lld", m_pRecord->getMorale());
    // The doubled percent sign prints one, so a bonus of 15 shows as "+15%".
    setHuarongNumber(m_pBuffAttack, "+%lld%%", m_pRecord->getAttackAdd());
    setHuarongNumber(m_pBuffLife, "+%lld%%", m_pRecord->getHpAdd());
    // The order must match the table in choose(), or a tap would fight another stage than the one
    // displayed.
    const uint16_t ids[kChoices] = {m_pRecord->getDungeonID1(), m_pRecord->getDungeonID2(),
                                    m_pRecord->getDungeonID3()};
    for (int k = 0; k < kChoices; ++k) {
        const QD_DungeonData* row = m_pRecord->getDungeonByID(ids[k]);
        // An unknown stage leaves its slot as it was.
        if (!row) continue;
        setHuarongNumber(m_morale[k], "勇气+%lld", row->getAddMorale());
        if (ItemTemplete* drop = ItemManager::getInstance()->getItemTempleteByID(row->getDropItem1())) {
            nodetext::setText(m_items[k], drop->getName().c_str());
            if (m_items[k]) NSGameHelper::setColorByStar(m_items[k], drop->getItemStar());
        }
        const int icon = row->getDungeon_icon();
        // The range is checked before narrowing to 16 bits; without it an icon of 65537 would wrap
        // to 1 and show the wrong general.
        GerTemplete* general = icon >= 0 && icon <= 0xFFFF
                                       ? QD_GerManager::getInstance()->getGerTempleteByID(static_cast<uint16_t>(icon))
                                       : nullptr;
        if (general && m_nodes[k]) {
            // The old card is removed first, or every refresh would stack another one on the
            // holder. When no general is found, the previous card stays.
            m_nodes[k]->removeAllChildrenWithCleanup(true);
            if (QD_NodeGer* card = QD_NodeGer::create(general->getGerTypeID(), 0, 0)) m_nodes[k]->addChild(card);
        }
    }
    const int passed = m_pRecord->getCurDungeonNum();
    QD_Message* popups = QD_Message::sharedQD_Message();
    const auto back = static_cast<engine::CallFuncOSelector>(&QD_NodeHuaRong::onBackClick);
    // A purchase holds this box back for one refresh only. After a lost fight, reply 11322 sets
    // m_bBought, the refresh skips the box and clears the flag, and the next refresh shows the box
    // again. m_bLost itself lasts until the next accepted fight reply.
    if (m_bLost && !m_bBought) {
        const std::string text = QD_HuarongBoard::lostText(passed, m_pRecord->getBestScore(), m_pRecord->getRank(),
                                                           m_pRecord->getChallengeTimes());
        popups->showMessage("挑战结束", text.c_str(), "确定", this, back);
    }
    m_bBought = false;
    // Once set by reply 11341, the flag stays for the node's life, so each later refresh shows
    // this box again.
    if (m_bStopped) {
        const std::string text =
                QD_HuarongBoard::nodeStopText(passed, m_pRecord->getBestScore(), m_pRecord->getRank());
        popups->showMessage("挑战结束", text.c_str(), "确定", this, back);
    }
    if (m_pRecord->getIsHaveSyccReward() != 0) {
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        // The layer comes autoreleased, so it is simply dropped when no scene is running.
        if (QD_LayerHuarongReward* reward = QD_LayerHuarongReward::create())
            if (scene) scene->addChild(reward, kHuarongNodeRewardZOrder);
    }
}

// Entry point for all the ids in kReplies. A reply whose header cannot be read is ignored. Where a
// case changes the record or a flag, it does so before dirty(), so that the refresh sees the new
// state.
void QD_NodeHuaRong::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    QD_Message* popups = QD_Message::sharedQD_Message();
    switch (messageId) {
    case 11305:
        popups->removeALLMessage();
        dirty();
        break;
    // Both rank replies end in the same panel, which opens only now and not on the tap.
    case 11312:
    case 11314:
        popups->removeALLMessage();
        m_rank.open();
        break;
    case 11322:
        // The courage is taken from the record, not from this reply's body. With 9 left the bonus
        // panel closes; with 10 it stays open for another purchase.
        if (m_pRecord && m_pRecord->getMorale() <= kLowCourage && m_pBuff) closeBuffPanel();
        m_bBought = true;
        dirty();
        break;
    case 11332:
        popups->removeALLMessage();
        sc_hron_fight(body);
        break;
    case 11341:
        popups->removeALLMessage();
        // The best score and rank are stored first because the closing box prints them.
        sc_hron_rank(body);
        m_bStopped = true;
        dirty();
        break;
    case 11352:
        popups->removeALLMessage();
        sc_hron_rank(body);
        dirty();
        break;
    default: break;
    }
}

// Needs the m_nDungeonID that choose() stored, because the reply is read against that stage's row.
// The row may be null.
void QD_NodeHuaRong::sc_hron_fight(SerBuffer* buffer)
{
    const QD_DungeonData* row = m_pRecord ? m_pRecord->getDungeonByID(m_nDungeonID) : nullptr;
    QD_HuarongFightReply reply;
    // An unreadable reply changes nothing, and m_bLost keeps its value from the fight before.
    if (!reply.read(buffer, row)) return;
    // Only result 1 carries a fight to play. Other results show their refusal text if there is
    // one, and leave m_bLost untouched.
    if (reply.result() != 1) {
        const std::string text = QD_HuarongFightReply::refusalText(reply.result());
        if (!text.empty()) QD_Message::sharedQD_Message()->showMessage("挑战失败", text.c_str(), "确定");
        return;
    }
    // Kept for a later refresh, where it brings up the closing box.
    m_bLost = reply.lost();
    // Both are taken out of the local reply, which ends with this method, while the scene and its
    // result layer still use them afterwards.
    sc_fight* fight = reply.takeFight();
    p_reward* reward = reply.takeReward();
    if (engine::CCScene* battle = QD_SceneGame::scene(fight, reward, 0, nullptr, false))
        engine::CCDirector::sharedDirector()->pushScene(battle);
}

// Reads two 16-bit values, best score first and then rank. A short body leaves the record
// unchanged, so the two never get out of step.
void QD_NodeHuaRong::sc_hron_rank(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint16_t best = 0, rank = 0;
    if (!buffer || !in.u16(best) || !in.u16(rank) || !m_pRecord) return;
    m_pRecord->setBestScore(static_cast<short>(best));
    m_pRecord->setRank(static_cast<short>(rank));
}

// The choice travels as a single byte, counted from 1.
void QD_NodeHuaRong::cs_hron_fight(int choice)
{
    const auto k = static_cast<uint8_t>(choice);
    playermsg::send(11331, 11332, [k](SerBuffer& out) { out.WriteUINT8(k); });
}

// Takes the waiting box's time limit from kNodeWait; the purchase is answered by 11322.
void QD_NodeHuaRong::cs_hron_buy(int bonus)
{
    QD_Message::sharedQD_Message()->showMessage("", kNodeWait);
    QD_EventManager::getInstence()->cs_hron_buy(static_cast<unsigned char>(bonus));
}

// Expects 1 to 3 and does not check it; the three button handlers pass just these. Does nothing
// while a panel is open or without a record.
void QD_NodeHuaRong::choose(int choice)
{
    if (m_rank.isOpen() || m_pBuff || !m_pRecord) return;
    QD_Message::sharedQD_Message()->showMessage("", kNodeWait);
    const uint16_t ids[kChoices] = {m_pRecord->getDungeonID1(), m_pRecord->getDungeonID2(),
                                    m_pRecord->getDungeonID3()};
    // Choices count from 1 and the table from 0, so choice 2 takes ids[1], the second stage. The
    // id is stored before sending because sc_hron_fight looks the stage up by it.
    m_nDungeonID = ids[choice - 1];
    cs_hron_fight(choice);
}

// Called for each named node while a layout loads. Names are offered to the window base, then to
// the rank panel, and last to this node's own members.
bool QD_NodeHuaRong::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (m_rank.bind(target, name, node)) return true;
    for (int k = 0; k < kChoices; ++k) {
        char expected[32];
        // The layout numbers these nodes from 0, unlike the choices sent to the server:
        // "m_pMorale0" belongs to choice 1.
        std::snprintf(expected, sizeof expected, "m_pMorale%d", k);
        if (bindMember(name, expected, node, m_morale[k])) return true;
        std::snprintf(expected, sizeof expected, "m_pItem%d", k);
        if (bindMember(name, expected, node, m_items[k])) return true;
        std::snprintf(expected, sizeof expected, "m_pNode%d", k);
        if (bindMember(name, expected, node, m_nodes[k])) return true;
    }
    return bindMember(name, "m_pCurDungeonNum", node, m_pCurDungeonNum) ||
           bindMember(name, "m_pMoroll", node, m_pMoroll) || bindMember(name, "m_pBuffAttack", node, m_pBuffAttack) ||
           bindMember(name, "m_pBuffLife", node, m_pBuffLife);
}

// Matches by the layout's spelling, which in places differs from the method's, as with
// "onCloseClick" and onColseClicked. The strings must stay as the layouts have them; the methods
// can be renamed freely.
engine::CallFuncOSelector QD_NodeHuaRong::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    using S = engine::CallFuncOSelector;
    static const struct {
        const char* name;
        S selector;
    } kEntries[] = {
            {"onBackClick", static_cast<S>(&QD_NodeHuaRong::onBackClick)},
            {"onRankListClick", static_cast<S>(&QD_NodeHuaRong::onRankListClick)},
            {"onCloseClick", static_cast<S>(&QD_NodeHuaRong::onColseClicked)},
            {"onOneClick", static_cast<S>(&QD_NodeHuaRong::onOneClick)},
            {"onTwoClick", static_cast<S>(&QD_NodeHuaRong::onTwoClick)},
            {"onThreeClick", static_cast<S>(&QD_NodeHuaRong::onThreeClick)},
            {"onBufferOneClick", static_cast<S>(&QD_NodeHuaRong::onBufferOneClick)},
            {"onBufferTwoClick", static_cast<S>(&QD_NodeHuaRong::onBufferTowClick)},
            {"onBufferThreeClick", static_cast<S>(&QD_NodeHuaRong::onBufferThreeClick)},
            {"onBufferFourClick", static_cast<S>(&QD_NodeHuaRong::onBufferFourClick)},
            {"onBufferFiveClick", static_cast<S>(&QD_NodeHuaRong::onBufferFiveClick)},
            {"onBufferSixClick", static_cast<S>(&QD_NodeHuaRong::onBufferSixClick)},
            {"onBufferCloseClick", static_cast<S>(&QD_NodeHuaRong::onBufferCloseClick)},
            {"onStarOneListClick", static_cast<S>(&QD_NodeHuaRong::onStarOneListClick)},
            {"onStarTowListClick", static_cast<S>(&QD_NodeHuaRong::onStarTowListClick)},
            {"onStarThreeListClick", static_cast<S>(&QD_NodeHuaRong::onStarThreeListClick)},
            {"onStarFourListClick", static_cast<S>(&QD_NodeHuaRong::onStarFourListClick)},
            {"onYesTayMenu", static_cast<S>(&QD_NodeHuaRong::onYesTayMenu)},
            {"onTodayClick", static_cast<S>(&QD_NodeHuaRong::onTodayClick)},
            {"onRankCloseClick", static_cast<S>(&QD_NodeHuaRong::onRankCloseClick)},
    };
    for (const auto& entry : kEntries)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

// The bonus button is a control and not a menu item, so its handler takes an event as well and is
// resolved here.
engine::ControlSelector QD_NodeHuaRong::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBuffClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeHuaRong::onBuffClick);
    return nullptr;
}

// Serves both the back button and the confirm button of the closing boxes. It climbs the parents
// to the nearest campaign container and has that reset itself.
void QD_NodeHuaRong::onBackClick(engine::CCObject*)
{
    if (m_rank.isOpen()) return;
    for (engine::CCNode* node = this; node; node = node->getParent()) {
        auto* campaign = dynamic_cast<QD_LayerMainCampaign*>(node);
        if (!campaign) continue;
        if (SocketClient::isAlive()) {
            SocketClient* socket = SocketClient::getInstance();
            // Stops the replies that would refresh this node or open its rank panel after it was
            // left. The other ids stay registered until the destructor.
            for (uint16_t id : {11305, 11312, 11314, 11341}) socket->unregisterResponseObject(id, this);
        }
        campaign->onResetWnd();
        return;
    }
}

void QD_NodeHuaRong::onRankListClick(engine::CCObject*)
{
    // Sends nothing while either panel is open. The record's star selects the list asked for.
    if (m_rank.isOpen() || m_pBuff || !m_pRecord) return;
    QD_Message::sharedQD_Message()->showMessage("", kNodeWait);
    QD_EventManager::getInstence()->cs_hron_cur_rank_list(m_pRecord->getStar());
}

void QD_NodeHuaRong::onColseClicked(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kHuarongNodeWorldMap, sender);
}

void QD_NodeHuaRong::onOneClick(engine::CCObject*)
{
    choose(1);
    // The tutorial step completes even when choose() turned the tap down. Only this choice and the
    // bonus button report a step.
    completeHuarongNodeTutorialStep();
}

void QD_NodeHuaRong::onTwoClick(engine::CCObject*) { choose(2); }
void QD_NodeHuaRong::onThreeClick(engine::CCObject*) { choose(3); }

// Toggles the bonus panel: a second tap closes it. If its layout fails to load, m_pBuff stays null
// and the next tap tries again.
void QD_NodeHuaRong::onBuffClick(engine::CCObject*, unsigned int)
{
    completeHuarongNodeTutorialStep();
    if (m_rank.isOpen()) return;
    if (m_pBuff) {
        closeBuffPanel();
        return;
    }
    m_pBuff = loadResource(kBuffLayout);
    // The z-order of 10 puts the panel above the main layout, which was added with the default
    // order.
    if (m_pBuff) addChild(m_pBuff, 10);
}

void QD_NodeHuaRong::closeBuffPanel()
{
    if (m_pBuff) m_pBuff->removeFromParentAndCleanup(true);
    // Must be cleared, because a non-null m_pBuff also means "panel open" and would go on blocking
    // the stage choices and the rank list.
    m_pBuff = nullptr;
}

// The six bonus buttons differ only in the number sent, 1 to 6. The panel stays open after a tap;
// the reply decides whether it closes.
void QD_NodeHuaRong::onBufferOneClick(engine::CCObject*) { cs_hron_buy(1); }
void QD_NodeHuaRong::onBufferTowClick(engine::CCObject*) { cs_hron_buy(2); }
void QD_NodeHuaRong::onBufferThreeClick(engine::CCObject*) { cs_hron_buy(3); }
void QD_NodeHuaRong::onBufferFourClick(engine::CCObject*) { cs_hron_buy(4); }
void QD_NodeHuaRong::onBufferFiveClick(engine::CCObject*) { cs_hron_buy(5); }
void QD_NodeHuaRong::onBufferSixClick(engine::CCObject*) { cs_hron_buy(6); }
void QD_NodeHuaRong::onBufferCloseClick(engine::CCObject*) { closeBuffPanel(); }
// The remaining handlers pass the tap on to the rank panel, which keeps its own state; the four
// star buttons ask for lists 1 to 4.
void QD_NodeHuaRong::onStarOneListClick(engine::CCObject*) { m_rank.onGetInfo(1); }
void QD_NodeHuaRong::onStarTowListClick(engine::CCObject*) { m_rank.onGetInfo(2); }
void QD_NodeHuaRong::onStarThreeListClick(engine::CCObject*) { m_rank.onGetInfo(3); }
void QD_NodeHuaRong::onStarFourListClick(engine::CCObject*) { m_rank.onGetInfo(4); }
void QD_NodeHuaRong::onYesTayMenu(engine::CCObject*) { m_rank.onYesterday(); }
void QD_NodeHuaRong::onTodayClick(engine::CCObject*) { m_rank.onToday(); }
void QD_NodeHuaRong::onRankCloseClick(engine::CCObject*) { m_rank.close(); }
