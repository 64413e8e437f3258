#pragma once

// The node that receives input: touches through the touch dispatcher, the
// back and menu keys through the keypad dispatcher, and tilt through the
// accelerometer. A layer registers what is enabled when it enters the stage
// and removes it when it leaves, so only layers of the running scene get
// input. Every game window derives from it. Main thread only.

#include "base_nodes/CCNode.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCAccelerometerDelegate.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace engine {

class CCTouchScriptHandlerEntry;

/// How a layer takes touches.
enum ccTouchesMode {
    /// All touches of an event at once (a standard delegate).
    kCCTouchesAllAtOnce = 0,
    /// One touch at a time, claimed in ccTouchBegan (a targeted delegate).
    kCCTouchesOneByOne = 1,
};

class CCLayer : public CCNode,
                public CCTouchDelegate,
                public CCAccelerometerDelegate,
                public CCKeypadDelegate {
public:
    /// Anchor (0.5, 0.5), ignored for positioning; every input off.
    CCLayer();
    /// Releases the script touch entry.
    ~CCLayer() override;

    /// Autoreleased layer after init(); null when init() fails.
    static CCLayer* create();
    /// Window-sized; touch and accelerometer off. False without a director.
    bool init() override;

    /// Registers enabled touch input, enters the children, then the
    /// accelerometer and keypad.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    /// Removes every registration, then leaves like a node.
    void onExit() override;

    /// True: a one-by-one layer that does not override it claims every touch.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override { return true; }
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override {}
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override {}
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override {}
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override {}
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override {}
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override {}
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override {}
    void didAccelerate(CCAcceleration* acceleration) override {}

    /// All at once: a standard delegate at priority 0 (the touch priority is
    /// not used); one by one: a targeted, swallowing delegate at the touch
    /// priority. A script entry registers as it says.
    virtual void registerWithTouchDispatcher();
    /// Keeps a script touch entry (nothing in this program calls it).
    virtual void registerScriptTouchHandler(int handler, bool multiTouches = false,
                                            int priority = 0, bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    /// Registers or removes the layer at once while it runs; else only stored.
    virtual void setTouchEnabled(bool enabled);
    /// A change re-registers an enabled layer (effective while running).
    virtual void setTouchMode(ccTouchesMode mode);
    virtual ccTouchesMode getTouchMode() const { return m_eTouchMode; }
    /// A change re-registers an enabled layer (effective while running).
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_nTouchPriority; }

    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    /// While running, makes this layer the accelerometer's delegate or clears it.
    virtual void setAccelerometerEnabled(bool enabled);
    /// Seconds; passed on only while enabled and running.
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    /// While running, adds the layer to the keypad dispatcher or removes it.
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

private:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
    /// Retained; null unless a script handler was registered.
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    int m_nTouchPriority = 0;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
};

}  // namespace engine
