/*
 * Presents the result of one explore and, when its timeline ends, decides what the player sees
 * next. The caller fills in the numbers, the encounter flag and the snapshots beforehand, because
 * the end of the timeline acts on them without further input. A new encounter comes before a level
 * gain, and a level gain before the next automatic explore. When an encounter window opens, the
 * snapshots travel on to it, so a level gain can still be reported there.
 */
#include "features/campaign/QD_LayerAdventureReward.h"

#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerAdventureCollectReward.h"
#include "features/campaign/QD_NodeAdventureDetail.h"
#include "features/campaign/QD_NodeQuickSearch.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/campaign/QD_LayerRoleLevelUp.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

constexpr const char* kAdventureRewardBlockingName = "QD_LayerAdventureReward";

// A label missing from the layout is skipped. The buffer holds any 32-bit int: at most eleven
// characters and the terminator.
void writeNumber(engine::CCLabelTTF* label, int value)
{
    if (!label) return;
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// Null without a director or a running scene, so callers test it before adding a child.
engine::CCScene* rewardRunningScene()
{
    return engine::CCDirector::hasSharedDirector() ? engine::CCDirector::sharedDirector()->getRunningScene() : nullptr;
}

}  // namespace

QD_LayerAdventureReward* QD_LayerAdventureReward::create() { return createWithInit<QD_LayerAdventureReward>(); }

QD_LayerAdventureReward::~QD_LayerAdventureReward()
{
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    releaseMember(m_pRoleExp);
    releaseMember(m_pGerExp);
    releaseMember(m_pCoin);
    releaseMember(m_pCrit);
    releaseMember(m_pNodeFull);
    releaseMember(m_pNodeCrit);
}

bool QD_LayerAdventureReward::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // Makes the layer register through registerWithTouchDispatcher once it is on a scene.
    setTouchEnabled(true);
    return true;
}

bool QD_LayerAdventureReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pRoleExp", node, m_pRoleExp) || bindMember(name, "m_pGerExp", node, m_pGerExp) ||
           bindMember(name, "m_pCoin", node, m_pCoin) || bindMember(name, "m_pCrit", node, m_pCrit) ||
           bindMember(name, "m_pNodeFull", node, m_pNodeFull) || bindMember(name, "m_pNodeCrit", node, m_pNodeCrit);
}

void QD_LayerAdventureReward::registerWithTouchDispatcher()
{
    // The last argument makes the delegate swallow what it claims. As ccTouchBegan claims each
    // touch, delegates with a larger priority number receive none while the window is up.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool QD_LayerAdventureReward::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) { return true; }

void QD_LayerAdventureReward::onEnter()
{
    QD_LayerWindow::onEnter();
    QD_TutorialManager::getInstance()->setPopupFlag(kAdventureRewardBlockingName, true);
    // The timeline player holds its callback target: installed while on the
    // scene only, so a window that never shows is not kept alive by it.
    if (m_pTimelines)
        m_pTimelines->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_LayerAdventureReward::onAnimationOver));
}

void QD_LayerAdventureReward::onExit()
{
    QD_TutorialManager::getInstance()->setPopupFlag(kAdventureRewardBlockingName, false);
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

void QD_LayerAdventureReward::setRoleExp(int exp) { writeNumber(m_pRoleExp, exp); }
void QD_LayerAdventureReward::setGerExp(int exp) { writeNumber(m_pGerExp, exp); }
void QD_LayerAdventureReward::setConin(int coins) { writeNumber(m_pCoin, coins); }

void QD_LayerAdventureReward::setCrit(uint8_t crit)
{
    // A crit of 2 writes "2倍暴击", while 0 and 1 both hide the whole node. Hiding is not undone by a
    // later call with a higher value.
    if (crit > 1) {
        if (!m_pCrit) return;
        char text[32];
        std::snprintf(text, sizeof text, "%d倍暴击", crit);
        m_pCrit->setString(text);
    } else if (m_pNodeCrit) {
        m_pNodeCrit->setVisible(false);
    }
}

void QD_LayerAdventureReward::setHasNext(bool hasNext)
{
    m_bHasNext = hasNext;
    if (!m_pNodeFull) return;
    const unsigned int active = QD_ExplorerManager::getInstance()->getExplorerArray()->count();
    const unsigned int free = QD_RoleData::getInstance()->getEnCounterFreeNum();
    // With 2 free encounters the node shows from 8 active ones, or from 9 when this explore opened
    // one. The extra one allows for the new encounter, which is already in the array.
    m_pNodeFull->setVisible(active >= free + (hasNext ? 7u : 6u));
}

void QD_LayerAdventureReward::setIsUpdate(int preLevel, int preDis, int preEnergy)
{
    m_nPreLevel = preLevel;
    m_nPreDis = preDis;
    m_nPreEnergy = preEnergy;
}

void QD_LayerAdventureReward::onAnimationOver()
{
    // The callback serves once; clearing it also drops the player's hold on this window.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCScene* scene = rewardRunningScene();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    QD_RoleData* role = QD_RoleData::getInstance();
    // Closing removes this window from its parent: keep it alive to the end.
    retain();
    if (m_bHasNext) {
        engine::CCArray* active = QD_ExplorerManager::getInstance()->getExplorerArray();
        // The newest encounter is the last in the array. An empty array gives a null record, which
        // counts as not due and leads to the detail.
        auto* record = active->count() ? static_cast<QD_ExplorerData*>(active->lastObject()) : nullptr;
        // Without a socket the time is 0, so an ordinary end time looks far off and the levy goes
        // to the detail.
        const long long now = SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0;
        // A levy due within a few seconds opens the collect reward; one further
        // away would only be refused by the server, so it goes to the detail,
        // whose collect panel counts down to its collect time.
        const bool levyDue = record && record->getType() == 4 &&
                             static_cast<long long>(record->getCollectEndTime()) - now <= kCollectSoonSeconds;
        QD_LayerWindow* next = nullptr;
        if (levyDue) {
            if (auto* collect = QD_LayerAdventureCollectReward::create(record)) {
                // Set before the window joins the scene, since its commit compares the level with
                // this snapshot.
                collect->setPreLevel(m_nPreLevel);
                collect->setPreDis(m_nPreDis);
                collect->setPreEnergy(m_nPreEnergy);
                next = collect;
            }
        } else if (auto* detail = QD_NodeAdventureDetail::create()) {
            detail->setPreLevel(m_nPreLevel);
            detail->setPreDis(m_nPreDis);
            detail->setPreEnergy(m_nPreEnergy);
            next = detail;
        }
        // Added to the scene and not to this window, so it outlives the close below. Without a
        // scene the autoreleased window is simply dropped.
        if (next && scene) scene->addChild(next, kNextZOrder);
    } else if (m_nPreLevel < role->getLevel()) {
        // A level gain switches auto explore off in the stored setting, so it stays off until
        // something turns it on again.
        defaults->setBoolForKey(JN_AdventureWnd::kAutoKey, false);
        if (auto* levelUp = QD_LayerRoleLevelUp::create(m_nPreLevel, m_nPreDis, m_nPreEnergy))
            if (scene) scene->addChild(levelUp, kNextZOrder);
    } else if (defaults->getBoolForKey(JN_AdventureWnd::kAutoKey)) {
        // No encounter and no level gain: the next explore starts as if its button had been
        // pressed, provided the exploration window and its quick search exist.
        if (JN_AdventureWnd* window = JN_AdventureWnd::current())
            if (QD_NodeQuickSearch* quick = window->getQuick()) quick->onActivityClicked(nullptr);
    }
    popLayer(false);
    // Balances the retain above and may destroy the window, so no member may be used after it.
    release();
}
