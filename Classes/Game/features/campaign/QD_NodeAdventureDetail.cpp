/*
 * Presents the newest open encounter and carries out the player's choice about it. init copies the
 * record into the layout and keeps just its chapter id; later steps look the record up again,
 * since it may be gone by then. Going on opens a panel through goTo, for type 1 only after the
 * server's reply, and OK arrives by button or, with auto explore, by the end of the timeline. Both
 * end in finish, which uses the values before the exploration to choose between the level-up
 * pop-up and a refresh. The detail may be destroyed on leaving, so close comes last on each path.
 */
#include "features/campaign/QD_NodeAdventureDetail.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCCallFunc.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "model/campaign/QD_ExplorerShop.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "features/campaign/QD_NodeFastCollect.h"
#include "features/campaign/QD_NodeGerShop.h"
#include "features/campaign/QD_NodeQuickSearch.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/campaign/QD_LayerRoleLevelUp.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"

namespace {

// These reply ids are used to register, to send and to tell replies apart in onServerMsgRecv, so
// the three uses must agree.
constexpr int kDungeonListReply = 10505;
constexpr int kGiveUpReply = 10511;
constexpr int kAdventureDetailLevelUpZOrder = 4;

// Takes the last entry of the active list as the newest; null when the list is empty.
QD_ExplorerData* newestEncounter()
{
    engine::CCArray* active = QD_ExplorerManager::getInstance()->getExplorerArray();
    return active->count() ? static_cast<QD_ExplorerData*>(active->lastObject()) : nullptr;
}

}  // namespace

QD_NodeAdventureDetail* QD_NodeAdventureDetail::create() { return createWithInit<QD_NodeAdventureDetail>(); }

QD_NodeAdventureDetail::~QD_NodeAdventureDetail()
{
    // The socket client holds this object as a reply target, so a reply arriving after destruction
    // must not find it. The client itself may already be gone at shutdown, hence the check.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kGiveUpReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kDungeonListReply, this);
    }
    if (m_pTimelines) {
        // Cleared before the release: the timeline player may outlive this object if something
        // else still holds it.
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    releaseMember(m_pChapterCard);
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(m_pChapterName);
    releaseMember(m_pDescribe);
    releaseMember(m_pNodeGoing);
}

bool QD_NodeAdventureDetail::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    // Binds the members and hands back the timeline player, so the code below must still allow for
    // labels or sprites the layout did not supply.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    if (m_pTimelines) {
        m_runTimeline = "find";
        m_pTimelines->runAnimationsForSequenceNamed("find");
    }
    addChild(root);
    QD_ExplorerData* record = newestEncounter();
    if (!record) return true;  // nothing open: a blank panel
    // From here on the id alone identifies the encounter; it stays 0 on a blank panel.
    m_nChapterId = record->getID();
    if (m_pChapterName) m_pChapterName->setString(record->name.c_str());
    if (m_pDescribe) m_pDescribe->setString(record->description.c_str());
    // Hides the stars from the rating upwards: a rating of 3 keeps indices 0 to 2 and hides 3 and
    // 4.
    for (int i = 0; i < kStars; ++i)
        if (m_pStars[i] && !(i < record->getChapterrate())) m_pStars[i]->setVisible(false);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheets must be in the cache before the card is looked up by name. An empty name or an
    // unknown frame leaves the layout's own picture.
    frames->addSpriteFramesWithFile("pic_chapter_1.plist");
    frames->addSpriteFramesWithFile("pic_chapter_2.plist");
    if (m_pChapterCard && !record->getChapterCard().empty())
        if (engine::CCSpriteFrame* card = frames->spriteFrameByName(record->getChapterCard().c_str()))
            m_pChapterCard->setDisplayFrame(card);
    // A levy's collect reward follows by itself; a treasure hunt keeps its go
    // button, the only road to the collect panel with its countdown.
    if (m_pNodeGoing && record->getType() == 4) m_pNodeGoing->setVisible(false);
    return true;
}

bool QD_NodeAdventureDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pChapterCard", node, m_pChapterCard) || bindNumbered(name, "star", node, m_pStars) ||
           bindMember(name, "m_pChapterName", node, m_pChapterName) ||
           bindMember(name, "m_pDescribe", node, m_pDescribe) || bindMember(name, "m_pNodeGoing", node, m_pNodeGoing);
}

engine::ControlSelector QD_NodeAdventureDetail::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChapterClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeAdventureDetail::onChapterClick);
    if (std::strcmp(name, "onOKClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeAdventureDetail::onOKClick);
    if (std::strcmp(name, "onGiveUpCilck") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeAdventureDetail::onGiveUpCilck);
    return nullptr;
}

void QD_NodeAdventureDetail::onEnter()
{
    QD_LayerWindow::onEnter();
    // Installed while on the scene only: the timeline player holds its target.
    if (m_pTimelines && !m_bFindOver)
        m_pTimelines->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_NodeAdventureDetail::animationOver));
}

void QD_NodeAdventureDetail::onExit()
{
    QD_LayerWindow::onExit();
    // Breaks the link between the player and its target while the detail is off the scene; onEnter
    // restores it if "find" has not finished.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_NodeAdventureDetail::animationOver()
{
    m_bFindOver = true;
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // OK is queued as an action instead of called here, because finish removes the detail and its
    // layout, which should not happen inside the timeline player's own callback.
    if (engine::CCUserDefault::sharedUserDefault()->getBoolForKey(JN_AdventureWnd::kAutoKey))
        runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_NodeAdventureDetail::queuedOK)));
}

void QD_NodeAdventureDetail::queuedOK() { onOKClick(nullptr, 0); }

// Picks the panel by the record's type: 1 asks the server for the dungeon list, 2 and 3 open the
// shop, 4 and 5 the collect panel. Other types do nothing, and neither does a click when the
// record or the container is gone.
void QD_NodeAdventureDetail::onChapterClick(engine::CCObject*, unsigned int)
{
    QD_ExplorerData* record = QD_ExplorerManager::getInstance()->getExplorerDataByID(m_nChapterId);
    QD_LayerMainCampaign* container = JN_AdventureWnd::currentContainer();
    if (!record || !container) return;
    switch (record->getType()) {
    case 1: {
        // The wait message stays until the reply clears it or its time runs out; the detail also
        // remains up, since goTo runs only in onServerMsgRecv.
        QD_Message::sharedQD_Message()->showMessage("读取章节", kWaitSeconds);
        cs_explore_dungeon_list(m_nChapterId);
        QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
        // The tutorial is notified at the click, without waiting for the server's answer.
        if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
        break;
    }
    case 2:
    case 3:
        // The cast gives null when the record is not a QD_ExplorerShop, and that null goes to
        // create; the detail leaves only if a panel comes back.
        if (QD_NodeGerShop* shop = QD_NodeGerShop::create(dynamic_cast<QD_ExplorerShop*>(record)))
            goTo(container, shop);
        break;
    case 4:
    case 5:
        if (QD_NodeFastCollect* collect = QD_NodeFastCollect::create(m_nChapterId)) goTo(container, collect);
        break;
    default: break;
    }
}

void QD_NodeAdventureDetail::close()
{
    // Removal may drop the last outside reference, so this one keeps the object alive until the
    // call has returned. After the release no member may be touched.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

void QD_NodeAdventureDetail::goTo(QD_LayerMainCampaign* container, QD_LayerWindow* panel)
{
    // The panel goes to the container before the detail closes. The detail may be destroyed when
    // this method returns, so callers must leave at once.
    container->pushLayer(panel, false);
    finish(false);
}

void QD_NodeAdventureDetail::onOKClick(engine::CCObject*, unsigned int) { finish(true); }

void QD_NodeAdventureDetail::finish(bool exploreOn)
{
    // The earlier level, times and energy must be set before the player can leave: left at 0, any
    // level from 1 up counts as a gain. Going from 11 to 12 shows the pop-up, and then the
    // exploration window is neither refreshed nor made to explore on here.
    if (m_nPreLevel < QD_RoleData::getInstance()->getLevel()) {
        engine::CCScene* scene =
            engine::CCDirector::hasSharedDirector() ? engine::CCDirector::sharedDirector()->getRunningScene() : nullptr;
        if (auto* levelUp = QD_LayerRoleLevelUp::create(m_nPreLevel, m_nPreDis, m_nPreEnergy))
            if (scene) scene->addChild(levelUp, kAdventureDetailLevelUpZOrder);
    } else if (JN_AdventureWnd* window = JN_AdventureWnd::current()) {
        // Both conditions are needed to explore on: goTo passes false, so opening a panel merely
        // marks the window dirty even with auto explore switched on.
        if (exploreOn && engine::CCUserDefault::sharedUserDefault()->getBoolForKey(JN_AdventureWnd::kAutoKey)) {
            window->onResetWnd();
            if (QD_NodeQuickSearch* quick = window->getQuick()) quick->onActivityClicked(nullptr);
        } else {
            window->dirty();
        }
    }
    close();
}

void QD_NodeAdventureDetail::onGiveUpCilck(engine::CCObject*, unsigned int)
{
    // An encounter that has already gone, or a blank panel whose id matches no record, sends no
    // request and puts up no wait message.
    if (!QD_ExplorerManager::getInstance()->getExplorerDataByID(m_nChapterId)) return;
    QD_Message::sharedQD_Message()->showMessage("放弃关卡...", kWaitSeconds);
    cs_explore_giveup_encounter(m_nChapterId);
}

void QD_NodeAdventureDetail::cs_explore_dungeon_list(uint16_t chapterId)
{
    // Registered before sending, so the handler is in place whenever the reply arrives.
    SocketClient::getInstance()->registerResponseObject(
        kDungeonListReply, static_cast<engine::NodeDataSelector>(&QD_NodeAdventureDetail::onServerMsgRecv), this);
    QD_ExplorerManager::getInstance()->initDungeonsByChapterID(chapterId);
    // The id is captured by value, so the writer does not depend on this call's parameters or on
    // the detail. The body is just the two-byte chapter id.
    playermsg::send(10504, kDungeonListReply, [chapterId](SerBuffer& out) { out.WriteUINT16(chapterId); });
}

void QD_NodeAdventureDetail::cs_explore_giveup_encounter(uint16_t chapterId)
{
    SocketClient::getInstance()->registerResponseObject(
        kGiveUpReply, static_cast<engine::NodeDataSelector>(&QD_NodeAdventureDetail::onServerMsgRecv), this);
    playermsg::send(10510, kGiveUpReply, [chapterId](SerBuffer& out) { out.WriteUINT16(chapterId); });
}

void QD_NodeAdventureDetail::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    QD_Message* message = QD_Message::sharedQD_Message();
    if (messageId == kDungeonListReply) {
        message->removeALLMessage();
        QD_ExplorerData* record = QD_ExplorerManager::getInstance()->getExplorerDataByID(m_nChapterId);
        QD_LayerMainCampaign* container = JN_AdventureWnd::currentContainer();
        // If the record or the container has vanished while waiting, or no list can be made, the
        // wait message is cleared and the detail simply stays.
        if (record && container)
            if (QD_NodeDowninfo* list = QD_NodeDowninfo::create(record, QD_NodeDowninfo::kModeEncounter))
                goTo(container, list);
        return;
    }
    if (messageId != kGiveUpReply) return;
    // Each request to give up registers anew, so the handler is dropped once its reply is here;
    // the player can try again after a refusal.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kGiveUpReply, this);
    message->removeALLMessage();
    playermsg::WireReader in(body);
    uint8_t result = 0;
    in.u8(result);
    // 1 means the encounter was given up, 2 that it failed and 3 that it is not allowed. Any other
    // value, such as the initial 0, only clears the wait message.
    if (result == 3) {
        message->showMessage("放弃", "不能放弃", "确定");
    } else if (result == 2) {
        message->showMessage("放弃", "失败", "确定");
    } else if (result == 1) {
        // Removed before the window is marked dirty, so that a refresh no longer finds the
        // encounter.
        QD_ExplorerManager::getInstance()->removeExplorerByChapterId(m_nChapterId);
        // The encounter's dungeon list, when open under the detail, shows
        // records that are gone: it closes with them.
        QD_NodeDowninfo* list = QD_NodeDowninfo::getCurrent();
        // The list must belong to this chapter and still be attached; a list for another chapter
        // stays open.
        if (list && list->getChapterID() == m_nChapterId && list->getParent()) list->onDowninfoCloseClick(nullptr);
        // The detail stands on the scene, not in the container: it leaves the
        // scene itself, and the exploration window shows the change.
        if (JN_AdventureWnd* window = JN_AdventureWnd::current()) window->dirty();
        close();
    }
}
