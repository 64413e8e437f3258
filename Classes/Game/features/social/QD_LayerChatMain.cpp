/*
 * Shows the draggable chat button and decides whether a touch on it is a drag, a tap or meant for
 * something else. A pushed chat line sets the flag for unread messages, and the refresh in
 * onResetWnd turns that flag into a pulsing or a still timeline. A tap clears the flag and puts
 * the chat window on the running scene, unless a tutorial step holds it back. The timeline player
 * holds a callback to this layer while the button pulses, so leaving the scene must clear it.
 */
#include "features/social/QD_LayerChatMain.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBLiveNodes.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/ModalDimming.h"
#include "ui/frame/QD_MessageBox4.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/detail/Request.h"
#include "features/social/QD_LayerChatList.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

// Used both to register for the push and to recognise it on arrival, so the two must stay the same
// id.
constexpr uint16_t kTalkPush = 12603;

/// Whether the chat window is on the running scene.
bool chatWindowOpen()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    return scene && scene->getChildByTag(QD_LayerChatList::kTag) != nullptr;
}

/// Whether the tutorial's host shows a dialogue box (its step holds every
/// touch); its pointer alone leaves the rest of the screen to the player.
bool tutorialDialogueShown()
{
    // Only the host's direct children are looked at; a dialogue nested deeper would not be found.
    // No host, or a host without children, counts as no dialogue.
    engine::CCNode* host = QD_TutorialManager::tutorialHost();
    engine::CCArray* children = host ? host->getChildren() : nullptr;
    if (!children) return false;
    for (unsigned int i = 0; i < children->count(); ++i)
        if (dynamic_cast<QD_LayerTutorialDialog*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
            return true;
    return false;
}

}  // namespace

QD_LayerChatMain* QD_LayerChatMain::create() { return createWithInit<QD_LayerChatMain>(); }

QD_LayerChatMain::QD_LayerChatMain()
{
    SocketClient::getInstance()->registerResponseObject(
        kTalkPush, static_cast<engine::NodeDataSelector>(&QD_LayerChatMain::onServerMsgRecv), this);
}

QD_LayerChatMain::~QD_LayerChatMain()
{
    // The socket singleton may be gone by the time the button is destroyed; asking for the
    // instance only while it is alive avoids reaching for it during shutdown.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kTalkPush, this);
    releaseMember(m_pSprite);
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
}

bool QD_LayerChatMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Reading the layout also binds m_pSprite through onAssignCCBMemberVariable and hands over the
    // timeline player, so both must come before onResetWnd plays anything.
    m_pRoot = readLayout(kLayout, this, &m_pTimelines);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    // Chat lines come on the server's clock; the button pulses while one waits.
    engine::extension::CCBLiveNodes::set(m_pRoot, "the button pulses while a new chat line waits");
    setTouchEnabled(true);
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    m_pRoot->setPosition(engine::CCPoint(kStartX * size.width, kStartY * size.height));
    onResetWnd();
    return true;
}

void QD_LayerChatMain::play(const char* timeline)
{
    m_lastTimeline = timeline;
    if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed(timeline);
}

// The pulse is a loop through this method: "active" ends, onTimelineDone marks the window dirty,
// and the next refresh plays "active" again while m_bHasNew holds. Once the flag is false the
// callback is dropped and the loop ends.
void QD_LayerChatMain::onResetWnd()
{
    if (!m_pTimelines) return;
    if (m_bHasNew) {
        // The player holds its callback target: only while on the scene.
        if (isRunning())
            m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_LayerChatMain::onTimelineDone));
        play("active");
    } else {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        play("noactive");
    }
}

void QD_LayerChatMain::onTimelineDone() { dirty(); }

void QD_LayerChatMain::onEnter()
{
    QD_LayerWindow::onEnter();
    ModalDimming::addStrip(this);
}

void QD_LayerChatMain::onExit()
{
    ModalDimming::removeStrip(this);
    // Breaks the hold the player has on this layer; otherwise a pulsing button would be kept alive
    // by its own animation after leaving the scene.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

void QD_LayerChatMain::visit()
{
    if (ModalDimming::takeTurn(this) == ModalDimming::Turn::AlreadyDrawn) return;
    QD_LayerWindow::visit();
}

void QD_LayerChatMain::registerWithTouchDispatcher()
{
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool QD_LayerChatMain::answersTaps() const
{
    if (!m_pSprite || !isVisible() || !isTouchEnabled() || chatWindowOpen()) return false;
    // The tutorial's dialogue holds the player: the touch is its own (a tap
    // goes on with the dialogue), not a chat button's that opens nothing.
    if (QD_TutorialManager::getInstance()->getHasTutorialDilog() && tutorialDialogueShown()) return false;
    // A window shown above the button on the scene takes its touches; a
    // toast passing over it is only a text and takes none.
    if (engine::CCNode* parent = getParent())
        if (engine::CCArray* siblings = parent->getChildren())
            for (unsigned int i = 0; i < siblings->count(); ++i) {
                // Only a strictly higher z-order blocks. With the button at 2, the chat window at
                // 6 would take the touch, while a sibling also at 2 would not; the button itself
                // passes for the same reason.
                auto* sibling = static_cast<engine::CCNode*>(siblings->objectAtIndex(i));
                if (sibling->getZOrder() > getZOrder() && sibling->isVisible() &&
                    !dynamic_cast<QD_MessageBox4*>(sibling))
                    return false;
            }
    return true;
}

bool QD_LayerChatMain::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!answersTaps()) return false;
    // The touch is converted into the sprite's own space, so the test stays right wherever the
    // button was dragged. Points exactly on the edge are outside.
    const engine::CCPoint local = m_pSprite->convertToNodeSpace(touch->getLocation());
    const engine::CCSize size = m_pSprite->getContentSize();
    if (!(local.x > 0 && local.x < size.width && local.y > 0 && local.y < size.height)) return false;
    m_bMoved = false;
    return true;
}

void QD_LayerChatMain::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    const engine::CCPoint delta = touch->getDelta();
    if (m_pRoot) m_pRoot->setPosition(m_pRoot->getPosition() + delta);
    // The slop is checked for each event, not for the whole path: five moves of 2 points shift the
    // button by 10 and still end as a tap, while one move of 4 makes it a drag until the next
    // touch begins.
    if (delta.x > kTapSlop || delta.x < -kTapSlop || delta.y > kTapSlop || delta.y < -kTapSlop) m_bMoved = true;
}

void QD_LayerChatMain::ccTouchEnded(engine::CCTouch*, engine::CCEvent*)
{
    if (!m_bMoved) onChatClick();
}

void QD_LayerChatMain::onChatClick()
{
    // The chat opens once the tutorial's step is done; the player is told so.
    if (QD_TutorialManager::getInstance()->getHasTutorialDilog()) {
        QD_Message::sharedQD_Message()->showMessage(kTutorialRefusal);
        return;
    }
    // Cleared before the window is created, so the pulse stops even when no scene is running or
    // the window cannot be built.
    m_bHasNew = false;
    dirty();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return;
    if (QD_LayerChatList* list = QD_LayerChatList::create())
        scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
}

void QD_LayerChatMain::onServerMsgRecv(engine::CCNode*, void* response)
{
    if (playermsg::openReply(static_cast<SocketResponse*>(response)->getData()) != kTalkPush) return;
    // With the window open the line is already in front of the player, so the button does not
    // start to pulse.
    if (chatWindowOpen()) return;
    m_bHasNew = true;
    dirty();
}

bool QD_LayerChatMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    if (name && std::strcmp(name, "scroller") == 0) {
        // The layout's menu must let touches through, so that one landing on it can still reach
        // this layer's own touch handling.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "m_pSprite", node, m_pSprite);
}
