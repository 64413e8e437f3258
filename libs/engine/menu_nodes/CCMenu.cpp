/*
 * Turns a touch into the selection and activation of a child item. ccTouchBegan() claims a touch
 * only while the menu is waiting, ccTouchMoved() reselects whatever item lies under the finger,
 * and ccTouchEnded() activates the selected one unless a scrolling ancestor has moved. These
 * callbacks share the state, the selected item and the drag flag, which are reset when the touch
 * ends, is cancelled or the menu exits.
 */
#include "menu_nodes/CCMenu.h"

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCScrollViewProtocol.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine {

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::createWithItems(CCMenuItem* const* items, std::size_t count) {
    // The list ends at count or at the first null, whichever comes first: {a, b, null, c} with
    // count 4 gives a and b. The count is tested first, so items may be null when it is 0.
    if (count == 0 || items[0] == nullptr) return createWithArray(nullptr);
    CCArray* array = CCArray::create();
    for (std::size_t i = 0; i < count && items[i] != nullptr; ++i) array->addObject(items[i]);
    return createWithArray(array);
}

CCMenu* CCMenu::createWithArray(CCArray* items) {
    auto* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayer::init()) return false;
    setTouchPriority(0);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    // Items are placed relative to the window's centre.
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    // With the anchor ignored, the position places the menu's lower-left corner: a 480 x 320
    // window puts its origin at (240, 160), where an item at (0, 0) then sits.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    setPosition(CCPoint(size.width / 2, size.height / 2));

    if (items) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<CCMenuItem*>(items->objectAtIndex(i));
            if (!item) break;
            addChild(item, static_cast<int>(i));
        }
    }
    m_eState = kCCMenuStateWaiting;
    m_pSelectedItem = nullptr;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority(), m_bSwallowsTouches);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    // Cleared before the base removes the child, so that later callbacks of the same touch do not
    // reach an item that has left the menu.
    if (child != nullptr && child == m_pSelectedItem) m_pSelectedItem = nullptr;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    m_pSelectedItem = nullptr;
    CCLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::onExit() {
    // Left in the tracking state, the menu would refuse every later touch in ccTouchBegan().
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kCCMenuStateWaiting;
    }
    // A drag that was under way when the menu left must not spoil its next
    // touch.
    m_bDragged = false;
    CCLayerRGBA::onExit();
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    const CCPoint location = touch->getLocation();
    CCArray* children = getChildren();
    if (!children) return nullptr;
    // The first hit in child order wins where items overlap. Hidden and disabled items are
    // skipped, so they do not block another item at the same place.
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* item = dynamic_cast<CCMenuItem*>(children->objectAtIndex(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize& size = item->getContentSize();
        if (CCRect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/) {
    if (m_eState != kCCMenuStateWaiting || !isVisible() || !m_bEnabled) return false;
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;

    if (!touchReachesThroughAncestors(this, touch->getLocation())) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/) {
    CCMenuItem* current = itemForTouch(touch);
    if (current != m_pSelectedItem) {
        if (m_pSelectedItem) m_pSelectedItem->unselected();
        m_pSelectedItem = current;
        if (m_pSelectedItem) m_pSelectedItem->selected();
    }
    // The flag stays set for the rest of the touch: the selection still follows the finger, but
    // lifting it activates nothing, even if the scroll view comes to rest first.
    if (m_bDragged) return;
    for (CCNode* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto* scroll = dynamic_cast<CCScrollViewProtocol*>(ancestor);
        if (scroll && scroll->isTouchMoved()) {
            m_bDragged = true;
            break;
        }
    }
}

void CCMenu::ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/) {
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
        // The state is still tracking while activate() runs, so the menu claims no new touch from
        // inside the item's action.
        if (!m_bDragged) m_pSelectedItem->activate();
    }
    m_bDragged = false;
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/) {
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_bDragged = false;
    m_eState = kCCMenuStateWaiting;
}

}  // namespace engine
