/*
 * Shows what a finished encounter yields and has the server collect it. Building the window fills
 * the card and labels from the record, then queues the request, so nothing is sent until the
 * window runs on a scene. The server's reply and the end of the timeline can come in either order:
 * whichever comes first leaves a flag, and with auto explore on the later one queues the commit.
 * The commit compares the level snapshot with the current level, picks the follow-up and removes
 * the window. Callers therefore set the snapshots right after creation.
 */
#include "features/campaign/QD_LayerAdventureCollectReward.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCCallFunc.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_NodeQuickSearch.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_ItemCard.h"
#include "features/campaign/QD_LayerRoleLevelUp.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "support/CCUserDefault.h"

namespace {

constexpr int kCollectRewardReply = 10515;
constexpr int kCollectRewardLevelUpZOrder = 4;
constexpr const char* kCollectRewardBlockingName = "QD_LayerAdventureCollectReward";

// Read from the user defaults at each call, so a change made while the window is open counts at
// the next decision.
bool autoExplore() { return engine::CCUserDefault::sharedUserDefault()->getBoolForKey(JN_AdventureWnd::kAutoKey); }

}  // namespace

QD_LayerAdventureCollectReward* QD_LayerAdventureCollectReward::create(QD_ExplorerData* record)
{
    auto* window = new QD_LayerAdventureCollectReward();
    if (!window->init(record)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerAdventureCollectReward::~QD_LayerAdventureCollectReward()
{
    // Takes the registration back, so a reply arriving after the window is gone is not dispatched
    // to it.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kCollectRewardReply, this);
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    releaseMember(card);
    releaseMember(m_pChapterName);
    releaseMember(name);
}

bool QD_LayerAdventureCollectReward::init(QD_ExplorerData* record)
{
    // The null test comes first because everything below reads the record.
    if (!record || !QD_LayerWindow::init()) return false;
    // Added before the layout, so at equal z-order it lies beneath the layout's nodes.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    // Reading the layout calls onAssignCCBMemberVariable for its named nodes, so the labels and
    // card holder are set on return. A node the layout lacks stays null, hence the checks below.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    std::string title;
    // The type decides how the collect value is read: an item id for 1, a general's template id
    // for 2. Any other type gets no card and leaves the name label as the layout wrote it.
    if (record->getCollectType() == 1) {
        if (QD_ItemCard* item = QD_ItemCard::create(0)) {
            item->setItemID(record->getCollectValue());
            if (card) card->addChild(item);
        }
        title = ItemManager::getInstance()->getItemNameByTid(record->getCollectValue());
    } else if (record->getCollectType() == 2) {
        if (QD_NodeGerCard* general = QD_NodeGerCard::createWithType(record->getCollectValue()))
            if (card) card->addChild(general);
        if (GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(record->getCollectValue()))
            title = templete->getGerName(1);
    }
    if (name && (record->getCollectType() == 1 || record->getCollectType() == 2)) {
        // A title "Ore" with count 3 gives "Ore*3". snprintf cuts a longer title at the buffer's
        // end instead of writing past it.
        char text[160];
        std::snprintf(text, sizeof text, "%s*%u", title.c_str(), static_cast<unsigned>(record->getCollectNum()));
        name->setString(text);
    }
    if (m_pChapterName) m_pChapterName->setString(record->description.c_str());
    m_nChapterId = record->getID();
    // An action on a node that is not yet running stays paused, so the request waits for the scene
    // and the caller has time to set the snapshots.
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerAdventureCollectReward::initFinish)));
    return true;
}

bool QD_LayerAdventureCollectReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* member,
                                                               engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(member, "card", node, card) || bindMember(member, "m_pChapterName", node, m_pChapterName) ||
           bindMember(member, "name", node, name);
}

engine::ControlSelector QD_LayerAdventureCollectReward::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                     const char* selector)
{
    if (target != this || !selector) return nullptr;
    if (std::strcmp(selector, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerAdventureCollectReward::onCommitClicked);
    return nullptr;
}

void QD_LayerAdventureCollectReward::onEnter()
{
    QD_LayerWindow::onEnter();
    QD_TutorialManager::getInstance()->setPopupFlag(kCollectRewardBlockingName, true);
    // Installed while on the scene only: the timeline player holds its target.
    if (m_pTimelines && !m_bAnimationOver)
        m_pTimelines->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_LayerAdventureCollectReward::animationOver));
}

void QD_LayerAdventureCollectReward::onExit()
{
    QD_TutorialManager::getInstance()->setPopupFlag(kCollectRewardBlockingName, false);
    // The window retains the player and the player holds the window. Without this the two would
    // keep each other alive and the destructor would not run.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

void QD_LayerAdventureCollectReward::initFinish() { cs_explore_collect(m_nChapterId); }

void QD_LayerAdventureCollectReward::cs_explore_collect(uint16_t chapterId)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kWaitSeconds);
    // Registered before sending, so the reply cannot arrive without a receiver.
    SocketClient::getInstance()->registerResponseObject(
        kCollectRewardReply, static_cast<engine::NodeDataSelector>(&QD_LayerAdventureCollectReward::onServerMsgRecv),
        this);
    playermsg::send(10514, kCollectRewardReply, [chapterId](SerBuffer& out) { out.WriteUINT16(chapterId); });
}

void QD_LayerAdventureCollectReward::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId != kCollectRewardReply) return;
    // One reply is enough: the registration ends with the first message 10515.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kCollectRewardReply, this);
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(body);
    uint16_t chapterId = 0;
    uint8_t status = 0;
    uint16_t outcome = 0;
    if (!in.u16(chapterId) || chapterId != m_nChapterId) return;
    in.u8(status);
    in.u16(outcome);
    // Only the low byte decides: 0x0201 counts as success, 0x0200 does not. Both locals start at
    // 0, which is not success either.
    if ((outcome & 0xFF) == 1) {
        QD_ExplorerManager::getInstance()->removeExplorerByChapterId(chapterId);
        // The timeline has already ended, so this reply is the second of the two events and
        // continues the auto explore.
        if (autoExplore() && m_bAnimationOver) {
            // Queued as an action, so the window is removed on a later tick and not in the middle
            // of the socket's dispatch.
            runAction(engine::CCCallFunc::create(
                this, static_cast<engine::CallFuncSelector>(&QD_LayerAdventureCollectReward::queuedCommit)));
            return;
        }
    }
    // Left for animationOver when the timeline is still running; with auto explore off the
    // player's click commits instead.
    m_bReplyArrived = true;
}

void QD_LayerAdventureCollectReward::animationOver()
{
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // The mirror case of onServerMsgRecv: the reply came first, so the end of the timeline
    // commits.
    if (m_bReplyArrived && autoExplore()) {
        runAction(engine::CCCallFunc::create(
            this, static_cast<engine::CallFuncSelector>(&QD_LayerAdventureCollectReward::queuedCommit)));
        return;
    }
    // Tells onServerMsgRecv that it comes second, and keeps onEnter from installing the callback
    // again.
    m_bAnimationOver = true;
}

// CCCallFunc takes a method without arguments, so this adapts the button handler, which ignores
// both of its own.
void QD_LayerAdventureCollectReward::queuedCommit() { onCommitClicked(nullptr, 0); }

void QD_LayerAdventureCollectReward::onCommitClicked(engine::CCObject*, unsigned int)
{
    // A snapshot of 9 against a current level of 10 opens the pop-up; 10 against 10 goes on to the
    // other branches. The snapshot defaults to 0, which would pass for a level gain if no caller
    // had set it. A level gain takes precedence over auto explore, so no next explore starts from
    // here.
    if (m_nPreLevel < QD_RoleData::getInstance()->getLevel()) {
        engine::CCScene* scene =
            engine::CCDirector::hasSharedDirector() ? engine::CCDirector::sharedDirector()->getRunningScene() : nullptr;
        if (auto* levelUp = QD_LayerRoleLevelUp::create(m_nPreLevel, m_nPreDis, m_nPreEnergy))
            if (scene) scene->addChild(levelUp, kCollectRewardLevelUpZOrder);
    } else if (autoExplore()) {
        if (JN_AdventureWnd* window = JN_AdventureWnd::current()) {
            window->onResetWnd();
            if (QD_NodeQuickSearch* quick = window->getQuick()) quick->onActivityClicked(nullptr);
        }
    } else if (JN_AdventureWnd* window = JN_AdventureWnd::current()) {
        // The collected levy left the list: the window shows it on its next tick.
        window->dirty();
    }
    // Removal drops the parent's reference, which may be the last one; the extra reference keeps
    // the object valid until the call has returned.
    retain();
    removeFromParentAndCleanup(true);
    release();
}
