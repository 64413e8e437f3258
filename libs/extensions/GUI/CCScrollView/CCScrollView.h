#pragma once

// A layer that shows a window ("view") onto a larger node, its container:
// one finger drags the container, a release flings it with a per-frame
// deceleration, a bounceable view springs back into range, two fingers pinch
// it. Drawing is clipped to the view rectangle with the GL scissor test.
//
// Offsets are the container's position in the view's space, in points:
// (0, 0) puts the container's lower-left corner on the view's; offsets
// between minContainerOffset() and (0, 0) keep the view covered.

#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCScrollViewProtocol.h"

namespace engine {
class CCArray;
}

namespace engine::extension {

enum CCScrollViewDirection {
    /// Marker of a direction not yet applied (used by table views).
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical = 1,
    kCCScrollViewDirectionBoth = 2,
};

class CCScrollView;

/// Told of scrolling and zooming; not retained by the view.
class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

class CCScrollView : public CCLayer, public CCScrollViewProtocol {
public:
    CCScrollView() = default;
    /// Releases the touch array; the container goes with the children.
    ~CCScrollView() override;

    /// Autoreleased; null on failure. A null container becomes an empty layer.
    static CCScrollView* create(CCSize viewSize, CCNode* container = nullptr);
    /// A 200 x 200 view with an empty container; autoreleased.
    static CCScrollView* create();
    bool init() override;
    /// Layer init, container (anchor (0, 0), anchor honoured), view size,
    /// touch enabled, bounceable, clipping, both directions, scale 1..1.
    /// False when the layer cannot initialise (no director).
    bool initWithViewSize(CCSize viewSize, CCNode* container = nullptr);

    // Offsets ------------------------------------------------------------------

    /// Animated: a 0.15 s move. Otherwise a non-bounceable view clamps each
    /// coordinate to [minContainerOffset(), 0] first; the delegate is told.
    void setContentOffset(CCPoint offset, bool animated = false);
    CCPoint getContentOffset();
    /// Moves the container there over `seconds` (no clamping), telling the
    /// delegate every frame until a drag begins.
    void setContentOffsetInDuration(CCPoint offset, float seconds);
    /// (view width - scaled container width, view height - scaled container
    /// height); the maximum offset is always (0, 0).
    CCPoint minContainerOffset();
    /// Brings the container back into [minContainerOffset(), 0] along the
    /// view's directions. A container smaller than the view ends at x = 0
    /// and y = the minimum (its top on the view's top).
    void relocateContainer(bool animated);
    /// Bounceable limits: 40 % of the view size beyond each end. Needed after
    /// the container or the view size changes outside setContentSize.
    void updateInset();
    /// The last drag step; the fling velocity in points per frame.
    CCPoint getScrollDistance() const { return m_tScrollDistance; }

    /// The view's window in world coordinates: its origin converted to world
    /// space, its size scaled by its own and every ancestor's scale.
    CCRect getViewRect() override;
    /// Container scale clamped to [min scale, max scale], keeping the pinch
    /// centre (or the view's centre) in place; the delegate is told.
    void setZoomScale(float scale);
    float getZoomScale();

    // Settings -----------------------------------------------------------------

    /// The container's content size, then the insets.
    void setContentSize(const CCSize& size) override;
    /// The container's content size.
    const CCSize& getContentSize() const override;
    CCNode* getContainer() const { return m_pContainer; }
    /// Replaces every child by the container; the insets are not recomputed.
    /// A null container is ignored.
    void setContainer(CCNode* container);
    /// Also the node's own content size; the insets are not recomputed.
    void setViewSize(CCSize size);
    CCSize getViewSize() const { return m_tViewSize; }
    virtual void setDirection(CCScrollViewDirection direction) { m_eDirection = direction; }
    CCScrollViewDirection getDirection() const { return m_eDirection; }
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    void setMinScale(float scale) { m_fMinScale = scale; }
    void setMaxScale(float scale) { m_fMaxScale = scale; }
    CCScrollViewDelegate* getDelegate() const { return m_pDelegate; }
    void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    /// Whether claimed touches are swallowed; read when the view registers
    /// with the touch dispatcher (on entering the stage).
    virtual bool getSwaller() const { return m_bSwaller; }
    virtual void setSwaller(bool swallows) { m_bSwaller = swallows; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const override { return m_bTouchMoved; }

    // Node and input overrides ---------------------------------------------------

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    /// The child honours its anchor, anchored at (0, 0); anything but the
    /// container goes into the container.
    void addChild(CCNode* child, int zOrder, int tag) override;
    /// Draws the children clipped to the view rectangle (children in array
    /// order, negative z first).
    void visit() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    /// Targeted at priority 0, swallowing as the swaller flag says.
    void registerWithTouchDispatcher() override;
    /// Disabling also ends any drag and forgets the tracked touches.
    void setTouchEnabled(bool enabled) override;

private:
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(CCNode* node);
    void beforeDraw();
    void afterDraw();
    /// A distance in points as inches on the device's screen.
    float pointsToInches(float points) const;

    bool m_bSwaller = true;
    CCScrollViewDelegate* m_pDelegate = nullptr;  // not retained
    CCScrollViewDirection m_eDirection = kCCScrollViewDirectionBoth;
    bool m_bDragging = false;
    /// The scrolled content; a child of the view (owned as such only).
    CCNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    /// Whether this draw pushed a clip that afterDraw must pop (clipping may
    /// be switched while the children draw).
    bool m_bScissorPushed = false;
    CCPoint m_tScrollDistance;
    /// Last finger position (or two-finger midpoint) in the view's space.
    CCPoint m_tTouchPoint;
    /// Finger distance at the start of a pinch, in container space.
    float m_fTouchLength = 0.0f;
    CCArray* m_pTouches = nullptr;  // owned
    CCSize m_tViewSize;
    float m_fMinScale = 1.0f;
    float m_fMaxScale = 1.0f;
};

}  // namespace engine::extension
