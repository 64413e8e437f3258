/*
 * Builds the closing row of a chapter's dungeon list, either with the rewards and a claim button
 * or with a countdown and a give-up button. create stores the type before init, because init
 * chooses the layout and the button rule by it; createGiveUp goes through initGiveup, which starts
 * a one-second timer. Members are bound by name while the layout loads, so the code tests them for
 * null before use. A give-up runs from the click through a confirmation to the request, and its
 * reply leads to delChapter, which takes the whole list off the container.
 */
#include "features/campaign/QD_NodeReword.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/campaign/QD_DungeonData.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/detail/Request.h"

namespace {

constexpr uint16_t kRewardGiveup = 10510;
constexpr uint16_t kRewardGiveupReply = 10511;
constexpr float kRewardLongWait = 600.0f;

// A label that the layout did not bind is null and is skipped.
void showAmount(engine::CCLabelTTF* label, long long amount)
{
    if (label) label->setString(std::to_string(amount).c_str());
}

}  // namespace

QD_NodeReword* QD_NodeReword::create(QD_ChapterData* chapter, uint8_t type)
{
    auto* row = new QD_NodeReword();
    row->setType(type);
    // On failure the release drops the one reference from new, and the destructor then gives back
    // the chapter if init had already retained it.
    if (!row->init(chapter)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeReword* QD_NodeReword::createGiveUp(QD_ChapterData* chapter)
{
    auto* row = new QD_NodeReword();
    if (!row->initGiveup(chapter)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeReword::QD_NodeReword() = default;

QD_NodeReword::~QD_NodeReword()
{
    // A row destroyed while its give-up still waits for an answer must not stay registered as the
    // handler.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRewardGiveupReply, this);
    releaseMember(rewordText);
    releaseMember(rewordNum1);
    releaseMember(rewordNum2);
    releaseMember(m_pNodeCoin);
    releaseMember(m_pNodeReputation);
    releaseMember(m_pNodeGold);
    releaseMember(m_pGetReward);
    releaseMember(closeTime);
    if (m_pChapter) m_pChapter->release();
}

bool QD_NodeReword::init(QD_ChapterData* chapter)
{
    if (!chapter || !QD_LayerWindow::init()) return false;
    // Retained before the layout is read; if a later step fails, the destructor does the release.
    chapter->retain();
    m_pChapter = chapter;
    const bool campaign = m_nType == 0 || m_nType == 12;
    engine::CCNode* root = loadResource(campaign ? (m_nType == 0 ? kLayoutCampaign : kLayoutCampaign12) : kLayoutExplore);
    if (!root) return false;
    addChild(root, 1);
    if (campaign) {
        // The campaign layouts print the amounts as they are, zeros included.
        showAmount(rewordNum1, chapter->getCoin());
        showAmount(rewordNum2, chapter->getGoldBonus());
        showAmount(rewordText, chapter->getReputation());
    } else {
        // Each amount line shows only when there is something to get.
        struct Line {
            engine::CCNode* node;
            engine::CCLabelTTF* label;
            long long amount;
        };
        // With 500 coins and no gold, the coin label reads "500" and the gold node is hidden with
        // its label left unset.
        const Line lines[] = {{m_pNodeCoin, rewordNum1, chapter->getCoin()},
                              {m_pNodeGold, rewordNum2, chapter->getGoldBonus()},
                              {m_pNodeReputation, rewordText, chapter->getReputation()}};
        for (const Line& line : lines) {
            if (line.amount < 1) {
                if (line.node) line.node->setVisible(false);
            } else {
                showAmount(line.label, line.amount);
            }
        }
    }
    // Comes after the layout has loaded, since m_pGetReward is bound there.
    updateRewardButton();
    return true;
}

void QD_NodeReword::updateRewardButton()
{
    if (!m_pGetReward || !m_pChapter) return;
    if (m_nType == 0 || m_nType == 12) {
        // A campaign reward can be claimed after a perfect pass and once; a claimed one stays
        // disabled.
        m_pGetReward->setEnabled(m_pChapter->getIsPerfectPass() && !m_pChapter->getPerfectRewarded());
        // Titles are kept per control state, so the claimed text is set for all four and also
        // shows on the disabled button.
        if (m_pChapter->getPerfectRewarded())
            for (unsigned int state : {1u, 2u, 4u, 8u})
                m_pGetReward->setTitleForState(engine::CCString::create("已领取"), state);
        return;
    }
    // In the exploration types the button follows the last dungeon of the chapter: a best score
    // other than 0 enables it, while a null or empty array leaves it disabled.
    engine::CCArray* dungeons = QD_ExplorerManager::getInstance()->getDungeonArrayByChapterID(m_pChapter->getID());
    auto* last = dungeons && dungeons->count() > 0 ? static_cast<QD_DungeonData*>(dungeons->lastObject()) : nullptr;
    m_pGetReward->setEnabled(last && last->getBestScore() != 0);
}

bool QD_NodeReword::initGiveup(QD_ChapterData* chapter)
{
    if (!chapter || !QD_LayerWindow::init()) return false;
    chapter->retain();
    m_pChapter = chapter;
    engine::CCNode* root = loadResource(kLayoutGiveup);
    if (!root) return false;
    addChild(root, 1);
    // A chapter that is not an explorer record has no close time; it counts as 0 and the label is
    // hidden below.
    auto* record = dynamic_cast<QD_ExplorerData*>(chapter);
    m_nCloseTime = record ? record->getCloseTime() : 0;
    if (!closeTime) return true;
    if (m_nCloseTime < 1) {
        closeTime->setVisible(false);
        return true;
    }
    closeTime->setVisible(true);
    // The first tick fills the label at once. If the close time has passed, it also hides the
    // label, and the visibility test below then keeps the timer from starting.
    tickCount(0);
    if (closeTime->isVisible()) schedule(static_cast<engine::ScheduleSelector>(&QD_NodeReword::tickCount), 1.0f);
    return true;
}

void QD_NodeReword::tickCount(float)
{
    if (!closeTime) return;
    // A close time of 5000 at server time 1339 leaves 3661 s, shown as "1:01:01". At exactly 0 the
    // label still shows; it is hidden from -1 on.
    const int64_t secs = static_cast<int64_t>(m_nCloseTime) - explorepanel::serverTime();
    closeTime->setString(explorepanel::clockText(secs).c_str());
    if (secs < 0) {
        closeTime->setVisible(false);
        // Only the countdown stops: the window base's own tick keeps running.
        unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeReword::tickCount));
    }
}

void QD_NodeReword::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // The test reads the chapter's own type, not the row's m_nType.
    if (m_pChapter && m_pChapter->getType() == 0) updateRewardButton();
}

bool QD_NodeReword::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The layouts carry no tutorial anchors: only the row's own members bind.
    if (target != this) return false;
    // Each member bound here has its releaseMember in the destructor; a new one needs both.
    return bindMember(name, "rewordText", node, rewordText) || bindMember(name, "rewordNum1", node, rewordNum1)
           || bindMember(name, "rewordNum2", node, rewordNum2) || bindMember(name, "m_pNodeCoin", node, m_pNodeCoin)
           || bindMember(name, "m_pNodeReputation", node, m_pNodeReputation)
           || bindMember(name, "m_pNodeGold", node, m_pNodeGold) || bindMember(name, "m_pGetReward", node, m_pGetReward)
           || bindMember(name, "closeTime", node, closeTime);
}

engine::CallFuncOSelector QD_NodeReword::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "onGiveUpClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeReword::onGiveUpClick);
    return nullptr;
}

engine::ControlSelector QD_NodeReword::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "getReward") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeReword::onGetRewardClick);
    return nullptr;
}

// The row sends no claim itself: it puts up the waiting message and passes itself to the nearest
// list above it.
void QD_NodeReword::onGetRewardClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("获取完美奖励", kRewardLongWait);
    if (QD_NodeDowninfo* list = explorepanel::nearestAncestor<QD_NodeDowninfo>(this)) list->getReward(this);
}

// Asks for confirmation first; nothing is sent until onGiveUpGo runs, and cancelling has no
// callback.
void QD_NodeReword::onGiveUpClick(engine::CCObject*)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    message->showMessage("放弃探险", "训练师，您将放弃这个探险，放弃后探险将不能再被打开，只能通过以后的探险才能", "确认",
                         "取消", this, static_cast<engine::CallFuncOSelector>(&QD_NodeReword::onGiveUpGo), nullptr);
}

void QD_NodeReword::onGiveUpGo(engine::CCObject*)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    message->showMessage("放弃章节", kRewardLongWait);
    if (m_pChapter) cs_explore_giveup_encounter(m_pChapter->getID());
}

void QD_NodeReword::cs_explore_giveup_encounter(uint16_t chapterId)
{
    // Registered before sending, so that the handler is in place when the reply comes.
    SocketClient::getInstance()->registerResponseObject(
        kRewardGiveupReply, static_cast<engine::NodeDataSelector>(&QD_NodeReword::onServerMsgRecv), this);
    playermsg::send(kRewardGiveup, kRewardGiveupReply, [chapterId](SerBuffer& data) { data.WriteUINT16(chapterId); });
}

void QD_NodeReword::onServerMsgRecv(engine::CCNode*, void* response)
{
    uint16_t id = 0;
    SerBuffer* data = explorepanel::openReply(response, &id);
    if (!data || id != kRewardGiveupReply) return;
    // The give-up closes the list this row lies in; the row lives until done.
    retain();
    sc_explore_giveup_encounter(data);
    // Registration lasts for one request, as the next give-up registers again. It is undone before
    // the release below, which may destroy the row.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRewardGiveupReply, this);
    release();
}

void QD_NodeReword::sc_explore_giveup_encounter(SerBuffer* data)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    // Taken down before the result is read, so the waiting message goes away even when the reply
    // is cut short.
    message->removeALLMessage();
    uint8_t result = 0;
    if (!data->ReadUINT8(&result)) return;
    if (result == 1)
        delChapter();
    else if (result == 2)
        message->showMessage("放弃", "失败", "确定");
    else if (result == 3)
        message->showMessage("放弃", "不能放弃", "确定");
}

void QD_NodeReword::delChapter()
{
    if (!m_pChapter) return;
    QD_ExplorerManager::getInstance()->removeExplorerByChapterId(m_pChapter->getID());
    QD_Message::sharedQD_Message()->showMessage("", 1.0f);
    // Both ancestors are looked up while the row still hangs in the tree; once the list has left,
    // the parent chain no longer leads to the container.
    auto* container = explorepanel::nearestAncestor<QD_LayerMainCampaign>(this);
    auto* list = explorepanel::nearestAncestor<QD_NodeDowninfo>(this);
    if (!container || !list) return;
    // Held across the list's departure because it is still used afterwards. The list itself may be
    // gone by then and is not touched again.
    container->retain();
    explorepanel::leaveContainer(list);
    container->onResetWnd();
    container->release();
}
