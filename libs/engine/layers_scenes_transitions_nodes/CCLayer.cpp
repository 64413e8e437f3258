/*
 * Keeps a layer's input switches in step with the dispatchers and the accelerometer. Each switch
 * is a stored flag: a setter acts on the device at once only while the layer runs, otherwise
 * onEnter reads the flag later. onExit takes the registrations away but leaves the flags, so a
 * layer that enters again gets the same input back. Without a director the helpers return null and
 * the registration steps are skipped.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCAccelerometer.h"
#include "support/CCTouchScriptHandlerEntry.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine {
namespace {

// Asks whether a director exists before fetching it, so a layer that leaves or changes after the
// director is gone simply gets null.
CCTouchDispatcher* touchDispatcher() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getTouchDispatcher()
                                           : nullptr;
}

CCKeypadDispatcher* keypadDispatcher() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getKeypadDispatcher()
                                           : nullptr;
}

CCAccelerometer* accelerometer() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getAccelerometer()
                                           : nullptr;
}

}  // namespace

CCLayer::CCLayer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() {
    // Drops the reference taken in registerScriptTouchHandler.
    if (m_pScriptTouchHandlerEntry) {
        m_pScriptTouchHandlerEntry->release();
    }
}

CCLayer* CCLayer::create() {
    auto* layer = new CCLayer;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // The layer still holds its first reference from new, and this release gives it up.
    layer->release();
    return nullptr;
}

bool CCLayer::init() {
    if (!CCDirector::hasSharedDirector()) {
        return false;
    }
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    // The flags are written directly, not through the setters, so no dispatcher is called. The
    // keypad flag, touch mode and touch priority are left as they are.
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = touchDispatcher();
    if (!dispatcher) {
        return;
    }
    // A script entry takes precedence over both the touch mode and the touch priority of the
    // layer.
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, m_pScriptTouchHandlerEntry->getPriority());
        } else {
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
    } else if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void CCLayer::registerScriptTouchHandler(int handler, bool multiTouches, int priority,
                                         bool swallowsTouches) {
    // Releases an earlier entry first, since the pointer is about to be overwritten.
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry =
        CCTouchScriptHandlerEntry::create(handler, multiTouches, priority, swallowsTouches);
    // Keeps the entry alive beyond the autorelease pool. It is only stored here and is used the
    // next time the layer registers.
    m_pScriptTouchHandlerEntry->retain();
}

void CCLayer::unregisterScriptTouchHandler() {
    if (m_pScriptTouchHandlerEntry) {
        m_pScriptTouchHandlerEntry->release();
        // Cleared so that neither the destructor nor a second call releases the entry again.
        m_pScriptTouchHandlerEntry = nullptr;
    }
}

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) {
        return;
    }
    // Stored before the running check, because onEnter relies on the flag for a layer that is
    // switched on before it enters.
    m_bTouchEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerWithTouchDispatcher();
    } else if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) {
        return;
    }
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        // Switching off and on is needed because setTouchEnabled ignores an unchanged value. The
        // new mode is already stored, so the second call registers with it.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) {
        return;
    }
    // Must be stored before the layer registers again, as registerWithTouchDispatcher reads it. In
    // all-at-once mode the layer still ends up at priority 0.
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (m_bAccelerometerEnabled == enabled) {
        return;
    }
    m_bAccelerometerEnabled = enabled;
    if (isRunning()) {
        if (CCAccelerometer* device = accelerometer()) {
            device->setDelegate(enabled ? this : nullptr);
        }
    }
}

void CCLayer::setAccelerometerInterval(double interval) {
    // The interval is not kept: a value given before the layer runs with the accelerometer enabled
    // is dropped and has to be given again.
    if (m_bAccelerometerEnabled && isRunning()) {
        if (CCAccelerometer* device = accelerometer()) {
            device->setAccelerometerInterval(static_cast<float>(interval));
        }
    }
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled) {
        return;
    }
    // Off the stage only the flag changes; onEnter then adds the layer to the dispatcher.
    m_bKeypadEnabled = enabled;
    if (isRunning()) {
        if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
            if (enabled) {
                dispatcher->addDelegate(this);
            } else {
                dispatcher->removeDelegate(this);
            }
        }
    }
}

void CCLayer::onEnter() {
    // Registered before the children enter, so with equal priorities the
    // children (registered later) are asked first.
    if (m_bTouchEnabled) {
        registerWithTouchDispatcher();
    }
    CCNode::onEnter();
    if (m_bAccelerometerEnabled) {
        if (CCAccelerometer* device = accelerometer()) {
            device->setDelegate(this);
        }
    }
    if (m_bKeypadEnabled) {
        if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
            dispatcher->addDelegate(this);
        }
    }
}

void CCLayer::onEnterTransitionDidFinish() {
    // A layer that leaves after this one entered sets the delegate to null in its own onExit, so
    // the delegate is set once more when the transition is over.
    if (m_bAccelerometerEnabled) {
        if (CCAccelerometer* device = accelerometer()) {
            device->setDelegate(this);
        }
    }
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
    // Tests the same flags as onEnter, so just the enabled inputs are removed, and this happens
    // before the node and its children leave.
    if (m_bTouchEnabled) {
        if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
            dispatcher->removeDelegate(this);
        }
    }
    if (m_bAccelerometerEnabled) {
        if (CCAccelerometer* device = accelerometer()) {
            device->setDelegate(nullptr);
        }
    }
    if (m_bKeypadEnabled) {
        if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
            dispatcher->removeDelegate(this);
        }
    }
    CCNode::onExit();
}

}  // namespace engine
