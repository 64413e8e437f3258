/*
 * Keeps a control's state flags and delivers its events to registered targets. Registration and
 * removal split an event mask into single bits and edit one list per bit in the dispatch table;
 * sending walks the same bits and invokes the entries of each list. The lists are created on first
 * lookup, which needs the table that init() makes. State setters store their value and then call
 * the virtual needsLayout(), through which a derived control redraws itself.
 */
#include "GUI/CCControlExtension/CCControl.h"

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine::extension {

CCControl::~CCControl()
{
    if (m_pDispatchTable) m_pDispatchTable->release();
}

CCControl* CCControl::create()
{
    auto* control = new CCControl;
    if (control->init()) {
        control->autorelease();
        return control;
    }
    // Drops the only reference, which destroys the control that failed to initialise.
    control->release();
    return nullptr;
}

bool CCControl::init()
{
    if (!CCLayer::init()) return false;
    m_eState = CCControlStateNormal;
    // These setters are virtual and call needsLayout(), so a derived class's overrides already run
    // here, before its own init has finished and before the dispatch table below is made.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    m_nDefaultTouchPriority = 1;
    // Releasing the old table lets init() run again without a leak; earlier registrations are lost
    // with it.
    if (m_pDispatchTable) m_pDispatchTable->release();
    m_pDispatchTable = new CCDictionary;
    return true;
}

void CCControl::registerWithTouchDispatcher()
{
    // Without a director or a dispatcher the control is simply not registered, and no error is
    // reported.
    if (!CCDirector::hasSharedDirector()) return;
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, getTouchPriority(), getSwallowsTouches());
    }
}

void CCControl::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    m_eState = enabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

void CCControl::setSelected(bool selected)
{
    m_bSelected = selected;
    needsLayout();
}

void CCControl::setHighlighted(bool highlighted)
{
    m_bHighlighted = highlighted;
    needsLayout();
}

void CCControl::sendActionsForControlEvents(unsigned int controlEvents)
{
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        // Bit i stands for one event: a mask of 33 matches at i = 0 (touch down, 1) and i = 5
        // (touch up inside, 32).
        const unsigned int event = 1u << i;
        if (!(controlEvents & event)) continue;
        CCArray* list = dispatchListforControlEvent(event);
        if (!list || list->count() == 0) continue;
        // A handler may add or remove registrations: walk a snapshot that
        // keeps every invocation alive until the walk ends.
        CCArray* snapshot = CCArray::createWithArray(list);
        for (CCObject* object : *snapshot) static_cast<CCInvocation*>(object)->invoke(this);
    }
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, ControlSelector action,
                                                    unsigned int controlEvents)
{
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        const unsigned int event = 1u << i;
        if (controlEvents & event) addTargetWithActionForControlEvent(target, action, event);
    }
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, ControlSelector action,
                                                       unsigned int controlEvents)
{
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        const unsigned int event = 1u << i;
        if (controlEvents & event) removeTargetWithActionForControlEvent(target, action, event);
    }
}

void CCControl::addTargetWithActionForControlEvent(CCObject* target, ControlSelector action,
                                                   unsigned int controlEvent)
{
    CCArray* list = dispatchListforControlEvent(controlEvent);
    // Before init() there is no list and the registration is silently dropped.
    if (list) list->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeTargetWithActionForControlEvent(CCObject* target, ControlSelector action,
                                                      unsigned int controlEvent)
{
    CCArray* list = dispatchListforControlEvent(controlEvent);
    if (!list) return;
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Walking backwards keeps the indexes still to be visited valid after a removal. The test
    // before the decrement also ends the loop at once for an empty list, although the index is
    // unsigned.
    for (unsigned int i = list->count(); i-- > 0;) {
        auto* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
        // A null target or action matches everything, so a target with a null action removes all
        // of that target's entries.
        const bool targetMatches = !target || target == invocation->getTarget();
        const bool actionMatches = !action || action == invocation->getAction();
        if (targetMatches && actionMatches) list->removeObjectAtIndex(i);
    }
}

CCArray* CCControl::dispatchListforControlEvent(unsigned int controlEvent)
{
    if (!m_pDispatchTable) return nullptr;
    const int key = static_cast<int>(controlEvent);
    auto* list = static_cast<CCArray*>(m_pDispatchTable->objectForKey(key));
    if (!list) {
        list = CCArray::createWithCapacity(1);
        // The table's reference keeps the autoreleased list alive, and later lookups of this bit
        // return the same list.
        m_pDispatchTable->setObject(list, key);
    }
    return list;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch)
{
    return convertTouchToNodeSpace(touch);
}

bool CCControl::isTouchInside(CCTouch* touch)
{
    if (!touch) return false;
    CCPoint location = touch->getLocation();
    // The bounding box is in the parent's space, so the touch has to be converted into that space
    // too. Without a parent the location is compared as it is.
    if (CCNode* parent = getParent()) location = parent->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

void CCControl::setOpacityModifyRGB(bool value)
{
    m_bOpacityModifyRGB = value;
    CCArray* children = getChildren();
    if (!children) return;
    for (CCObject* child : *children) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacityModifyRGB(value);
    }
}

}  // namespace engine::extension
