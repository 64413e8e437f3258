/*
 * Shows the entrances of functions 303 and 304 in a strip that scrolls sideways. initWithList
 * reads a frame layout and a list layout, both binding through onAssignCCBMemberVariable, and
 * fills the slots once both are in. Closing takes two stages: onClose plays "close", and its end
 * callback onCloseEnded takes the layer off its parent. m_bClosing carries an unfinished close
 * across leaving and re-entering the stage. A touch beside or above the strip asks the main scene
 * to close it.
 */
#include "features/campaign/JN_FunctionPveMain.h"

#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/frame/MainSceneNavigator.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {
constexpr const char* kPveMainLayout = "ccbfiles/gui_main_command_2.ccbi";
constexpr const char* kPveList = "ccbfiles/obj_command_list_pve.ccbi";
}  // namespace

JN_FunctionPveMain* JN_FunctionPveMain::create() { return createWithInit<JN_FunctionPveMain>(); }

JN_FunctionPveMain::~JN_FunctionPveMain()
{
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    for (engine::CCNode*& slot : m_pSlots) releaseMember(slot);
    releaseMember(m_pCommandList);
    releaseMember(m_pScrollSize);
}

bool JN_FunctionPveMain::init() { return initWithList(kPveList); }

bool JN_FunctionPveMain::initWithList(const char* listLayout)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kPveMainLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // The frame layout has to supply this node, since the scroll view takes its size from it and
    // lives inside it.
    if (!m_pCommandList) return false;
    auto* scroll = engine::extension::CCScrollView::create(m_pCommandList->getContentSize());
    m_pCommandList->addChild(scroll);
    scroll->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    scroll->setTouchPriority(kTouchPriority);
    // Ahead of the entrances' own menus: it lets their touches through.
    scroll->setSwaller(false);
    engine::CCNode* list = readLayout(listLayout, this);
    if (!list) return false;
    // The container's size decides how far the strip scrolls. Without a bound "scrollsize" node
    // the list keeps the size from its own layout.
    if (m_pScrollSize) list->setContentSize(m_pScrollSize->getContentSize());
    list->setPosition(engine::CCPoint(0, 0));
    scroll->setContainer(list);
    setTouchEnabled(true);
    initFunctions();
    return true;
}

engine::CCNode* JN_FunctionPveMain::getSlot(int index) const
{
    return index >= 0 && index < kSlotCount ? m_pSlots[index] : nullptr;
}

void JN_FunctionPveMain::fillSlot(int index, int type)
{
    engine::CCNode* slot = getSlot(index);
    NSGameFunction::CCFunctionInterface* function = nullptr;
    // An index out of range, an unbound slot or an unknown function type leaves the slot's present
    // content untouched.
    if (!slot || !JN_FunctionManager::getInstance()->queryFunctionByType(type, &function)) return;
    slot->removeAllChildrenWithCleanup(true);
    // Entrances handle their own lock, so they go in whatever the role's level.
    if (QD_LayerWindow* entrance = function->createEntryDialog()) slot->addChild(entrance, 0, index);
}

void JN_FunctionPveMain::initFunctions()
{
    fillSlot(0, 303);
    fillSlot(1, 304);
}

void JN_FunctionPveMain::onOpen()
{
    if (m_pTimelines) {
        // A callback left over from "close" would otherwise fire at the end of "open" and remove
        // the window.
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->runAnimationsForSequenceNamed("open");
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
}

void JN_FunctionPveMain::onClose()
{
    m_bClosing = true;
    // With no animation to wait for, the window is removed at once.
    if (!m_pTimelines) {
        onCloseEnded();
        return;
    }
    m_pTimelines->setAnimationCompletedCallback(this,
                                                static_cast<engine::CallFuncSelector>(&JN_FunctionPveMain::onCloseEnded));
    m_pTimelines->runAnimationsForSequenceNamed("close");
    // This waiting message goes up for the length of the animation; onCloseEnded clears it.
    QD_Message::sharedQD_Message()->showMessage(kCloseWaitSeconds);
}

void JN_FunctionPveMain::onCloseEnded()
{
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_Message::sharedQD_Message()->removeALLMessage();
    // The parent may hold the last reference, so the layer keeps itself alive until its own
    // removal has returned.
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

void JN_FunctionPveMain::onEnter()
{
    QD_LayerWindow::onEnter();
    // Leaving the stage dropped the end of "close" (onExit): close again.
    if (m_bClosing && m_pTimelines) onClose();
}

void JN_FunctionPveMain::onExit()
{
    QD_LayerWindow::onExit();
    // The timeline player retains the callback's target.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void JN_FunctionPveMain::onResetWnd()
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (!m_pSlots[i]) continue;
        // Only a child tagged with its slot's index is refreshed; an empty slot is passed over.
        if (auto* window = dynamic_cast<QD_LayerWindow*>(m_pSlots[i]->getChildByTag(i))) window->onResetWnd();
    }
}

void JN_FunctionPveMain::registerWithTouchDispatcher()
{
    // Registered without swallowing, so touches also reach the delegates after this one.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool JN_FunctionPveMain::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!m_pScrollSize || !touch) return false;
    const engine::CCPoint at = m_pScrollSize->convertToNodeSpace(touch->getLocation());
    const engine::CCSize size = m_pScrollSize->getContentSize();
    // Below the strip is the command bar: its buttons work on.
    if (at.x < 0 || at.x > size.width || at.y > size.height) {
        if (MainSceneNavigator* main = MainSceneNavigator::running()) main->onCloseCommander();
    }
    // Refusing the touch in every case means this layer only watches where touches begin and never
    // follows one.
    return false;
}

bool JN_FunctionPveMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (bindMember(name, "m_pCommandList", node, m_pCommandList) || bindMember(name, "scrollsize", node, m_pScrollSize))
        return true;
    // The layout counts slots from 1 and the array from 0, so the node named "1" goes to
    // m_pSlots[0].
    for (int i = 0; i < kSlotCount; ++i)
        if (bindMember(name, std::to_string(i + 1).c_str(), node, m_pSlots[i])) return true;
    return false;
}
