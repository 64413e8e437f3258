/*
 * Shows a window onto a container node and moves or scales that container by touch or by program.
 * One finger drags and may leave a fling that slows frame by frame; two fingers zoom around their
 * midpoint. Drags, flings and zooms go through setContentOffset, which places the container and
 * tells the delegate, while animated changes run as actions with a per-frame report beside them.
 * The touch list, m_bDragging and m_bTouchMoved together decide which gesture is running.
 */
#include "GUI/CCScrollView/CCScrollView.h"

#include <algorithm>
#include <cmath>

#include "CCDirector.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCGridBase.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPointExtension.h"
#include "kazmath/GL/matrix.h"
#include "menu_nodes/CCScrollViewProtocol.h"
#include "platform/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "platform/CCScissorStack.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine::extension {

namespace {

/// Fraction of the view size a bounceable container may overshoot.
constexpr float kInsetRatio = 0.4f;
/// Seconds of an animated offset change.
constexpr float kAnimatedScrollSeconds = 0.15f;
/// Per-frame factor of the fling velocity.
constexpr float kDecelerationRate = 0.8f;
/// A fling ends when both velocity components are at most this (points per frame).
constexpr float kDecelerationStopDistance = 1.0f;
/// A drag starts once the finger has moved this far: 7/160 inch.
constexpr float kMoveThresholdInches = 7.0f / 160.0f;

}  // namespace

// The touch list is the one reference released here; the container lives as a child. The list is
// null when init failed early.
CCScrollView::~CCScrollView() {
    if (m_pTouches) m_pTouches->release();
}

CCScrollView* CCScrollView::create(CCSize viewSize, CCNode* container) {
    auto* view = new CCScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

CCScrollView* CCScrollView::create() {
    auto* view = new CCScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollView::initWithViewSize(CCSize viewSize, CCNode* container) {
    if (!CCLayer::init()) return false;
    // Set before addChild below, which tells the container from ordinary children by this pointer.
    m_pContainer = container;
    if (!m_pContainer) {
        m_pContainer = CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPoint(0, 0));
    }
    setViewSize(viewSize);
    setTouchEnabled(true);
    if (!m_pTouches) {
        m_pTouches = CCArray::create();
        m_pTouches->retain();
    }
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0.0f;
    addChild(m_pContainer);
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

// Offsets ----------------------------------------------------------------------

void CCScrollView::setContentOffset(CCPoint offset, bool animated) {
    if (animated) {
        // The animated path takes the target as it is, without the clamp below; relocateContainer
        // passes one already limited.
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    if (!m_bBounceable) {
        // A view 200 wide over content 500 wide has a minimum of -300: an offset of -350 becomes
        // -300, and one of 20 becomes 0.
        const CCPoint minOffset = minContainerOffset();
        offset.x = std::max(minOffset.x, std::min(0.0f, offset.x));
        offset.y = std::max(minOffset.y, std::min(0.0f, offset.y));
    }
    m_pContainer->setPosition(offset);
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

CCPoint CCScrollView::getContentOffset() { return m_pContainer->getPosition(); }

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float seconds) {
    // The action moves the container without setContentOffset, so the delegate would hear nothing
    // on the way. performedAnimatedScroll reports each frame until stoppedAnimatedScroll, last in
    // the sequence, unschedules it and reports the final position.
    m_pContainer->runAction(CCSequence::create(
        CCMoveTo::create(seconds, offset),
        CCCallFuncN::create(this, static_cast<CallFuncNSelector>(&CCScrollView::stoppedAnimatedScroll)),
        nullptr));
    schedule(static_cast<ScheduleSelector>(&CCScrollView::performedAnimatedScroll));
}

void CCScrollView::performedAnimatedScroll(float /*dt*/) {
    // A finger on the view ends these reports, since a drag informs the delegate through
    // setContentOffset.
    if (m_bDragging) {
        unschedule(static_cast<ScheduleSelector>(&CCScrollView::performedAnimatedScroll));
        return;
    }
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::stoppedAnimatedScroll(CCNode* /*node*/) {
    unschedule(static_cast<ScheduleSelector>(&CCScrollView::performedAnimatedScroll));
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

// The offset at which the content's right and top edges meet those of the view. View 200 and
// content 500 give -300, or -800 at container scale 2. Content of 100 gives +100, so the minimum
// can lie above the maximum of 0.
CCPoint CCScrollView::minContainerOffset() {
    const CCSize& size = m_pContainer->getContentSize();
    return CCPoint(m_tViewSize.width - size.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - size.height * m_pContainer->getScaleY());
}

// Brings the container back within its limits on the axes that scroll. With view 200 and content
// 100 the minimum is 100: x becomes min(max(x, 100), 0) = 0 and y becomes max(min(y, 0), 100) =
// 100. If nothing changes, the delegate is not called.
void CCScrollView::relocateContainer(bool animated) {
    const CCPoint oldPoint = m_pContainer->getPosition();
    const CCPoint minOffset = minContainerOffset();
    const CCPoint maxOffset(0, 0);
    float x = oldPoint.x;
    float y = oldPoint.y;
    // The order matters when the container is smaller than the view (min
    // above max): it ends at the left edge and at the top.
    if (m_eDirection == kCCScrollViewDirectionBoth ||
        m_eDirection == kCCScrollViewDirectionHorizontal) {
        x = std::min(std::max(x, minOffset.x), maxOffset.x);
    }
    if (m_eDirection == kCCScrollViewDirectionBoth ||
        m_eDirection == kCCScrollViewDirectionVertical) {
        y = std::max(std::min(y, maxOffset.y), minOffset.y);
    }
    if (x != oldPoint.x || y != oldPoint.y) setContentOffset(CCPoint(x, y), animated);
}

// Sets how far a fling may run in a bounceable view. View 200 and content 500 give an inset of 80,
// so the range is -300 - 80 = -380 up to 80.
void CCScrollView::updateInset() {
    if (!m_pContainer) return;
    const CCPoint inset(m_tViewSize.width * kInsetRatio, m_tViewSize.height * kInsetRatio);
    m_fMaxInset = inset;
    m_fMinInset = minContainerOffset() - inset;
}

// The window in world coordinates, used for the clip and the touch tests. The scales of the view
// and its ancestors multiply: a width of 200 under a parent of scale 0.5 comes out as 100.
CCRect CCScrollView::getViewRect() {
    const CCPoint origin = convertToWorldSpace(CCPoint(0, 0));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (CCNode* node = getParent(); node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    return CCRect(origin.x, origin.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

// Keeps one point of the content in place, unless setContentOffset clamps the shift: the middle of
// the view or, with a pinch length set, m_tTouchPoint. The point is noted in container
// coordinates, the scale changes, and the container moves back by as much as the point moved. In
// an unscaled view 200 wide, going from 1 to 2 with the container at 0 takes the point at 100 to
// 200, so the container shifts by -100.
void CCScrollView::setZoomScale(float scale) {
    if (m_pContainer->getScale() == scale) return;
    const CCPoint center = m_fTouchLength == 0.0f
                               ? convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f,
                                                             m_tViewSize.height * 0.5f))
                               : convertToWorldSpace(m_tTouchPoint);
    const CCPoint oldCenter = m_pContainer->convertToNodeSpace(center);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const CCPoint newCenter = m_pContainer->convertToWorldSpace(oldCenter);
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + (center - newCenter));
}

float CCScrollView::getZoomScale() { return m_pContainer->getScale(); }

// Settings ---------------------------------------------------------------------

void CCScrollView::setContentSize(const CCSize& size) {
    // The size is the container's, not the view's; before there is a container the call is
    // dropped.
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const CCSize& CCScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : CCLayer::getContentSize();
}

void CCScrollView::setContainer(CCNode* container) {
    if (!container) return;
    // This removes the old container too. m_pContainer must name the new one before addChild,
    // which would otherwise put it inside the old.
    removeAllChildrenWithCleanup(true);
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContainer);
    setViewSize(m_tViewSize);
}

void CCScrollView::setViewSize(CCSize size) {
    m_tViewSize = size;
    // Calls the base class directly, because the view's own setContentSize would resize the
    // container.
    CCLayer::setContentSize(size);
}

// Children and drawing -----------------------------------------------------------

void CCScrollView::addChild(CCNode* child) {
    addChild(child, child->getZOrder(), child->getTag());
}

void CCScrollView::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

// The other overloads end here. Everything but the container itself goes into the container and so
// scrolls with it. The (0, 0) anchor makes the container's position the offset of its lower-left
// corner, which the limits are worked out from.
void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (child == m_pContainer) {
        CCLayer::addChild(child, zOrder, tag);
    } else {
        m_pContainer->addChild(child, zOrder, tag);
    }
}

void CCScrollView::beforeDraw() {
    // Within any clip around the view (a list in a list, a clipped window),
    // and that clip is put back for what is drawn after the view.
    m_bScissorPushed = m_bClippingToBounds;
    if (m_bScissorPushed) CCScissorStack::push(getViewRect());
}

void CCScrollView::afterDraw() {
    // Goes by the flag from beforeDraw, not by m_bClippingToBounds, so push and pop stay paired if
    // clipping is switched during drawing.
    if (m_bScissorPushed) CCScissorStack::pop();
    m_bScissorPushed = false;
}

// The clip is set after the transform and spans the children and the view's own draw. Children
// below z 0 come first, then draw(), then the rest; i carries on where the first loop stopped,
// which relies on the children standing in rising z order. The clip is popped before an active
// grid finishes.
void CCScrollView::visit() {
    if (!isVisible()) return;
    kmGLPushMatrix();
    CCGridBase* grid = getGrid();
    const bool gridActive = grid && grid->isActive();
    if (gridActive) {
        grid->beforeDraw();
        transformAncestors();
    }
    transform();
    beforeDraw();
    CCArray* children = getChildren();
    unsigned int i = 0;
    const unsigned int count = children ? children->count() : 0;
    for (; i < count; ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) break;
        child->visit();
    }
    draw();
    for (; i < count; ++i) static_cast<CCNode*>(children->objectAtIndex(i))->visit();
    afterDraw();
    if (gridActive) grid->afterDraw(this);
    kmGLPopMatrix();
}

// Touches --------------------------------------------------------------------------

float CCScrollView::pointsToInches(float points) const {
    float factor = 1.0f;
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) {
        factor = (view->getScaleX() + view->getScaleY()) / 2;
    }
    const int dpi = CCDevice::getDPI();
    // At 160 dpi and a GL scale of 1, 7 points make 7/160 inch, the drag threshold. Without a
    // positive dpi the points are returned unchanged.
    return dpi > 0 ? points * factor / static_cast<float>(dpi) : points;
}

bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/) {
    // A view under a hidden parent, or outside an enclosing list's window,
    // is not there for the finger.
    if (!isVisible() || !touchReachesThroughAncestors(this, touch->getLocation())) return false;
    const CCRect frame = getViewRect();
    const CCPoint inContainer = m_pContainer->convertToNodeSpace(touch->getLocation());
    // Once a drag has passed its threshold no further finger is taken, so a pinch has to begin
    // before that.
    if (m_pTouches->count() > 2 || m_bTouchMoved ||
        !frame.containsPoint(m_pContainer->convertToWorldSpace(inContainer))) {
        return false;
    }
    if (!m_pTouches->containsObject(touch)) m_pTouches->addObject(touch);

    // The first finger starts afresh. m_bDragging also makes a running fling stop at its next
    // step, and a touch length of 0 means no pinch.
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertToNodeSpace(touch->getLocation());
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPoint(0, 0);
        m_fTouchLength = 0.0f;
    } else if (m_pTouches->count() == 2) {
        auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        const CCPoint a = convertToNodeSpace(first->getLocation());
        const CCPoint b = convertToNodeSpace(second->getLocation());
        m_tTouchPoint = (a + b) * 0.5f;
        m_fTouchLength = ccpDistance(m_pContainer->convertToNodeSpace(first->getLocation()),
                                     m_pContainer->convertToNodeSpace(second->getLocation()));
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/) {
    if (!isVisible() || !m_pTouches->containsObject(touch)) return;

    // A finger left over from a pinch does not drag: m_bDragging stays false until a touch begins
    // on an empty list.
    if (m_pTouches->count() == 1 && m_bDragging) {
        const CCRect frame = getViewRect();
        auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        const CCPoint newPoint = convertToNodeSpace(first->getLocation());
        CCPoint move = newPoint - m_tTouchPoint;

        float distance = 0.0f;
        // Only travel along the scroll axis counts, so a sideways move does not start a vertical
        // drag.
        if (m_eDirection == kCCScrollViewDirectionVertical) {
            distance = move.y;
        } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            distance = move.x;
        } else {
            distance = std::sqrt(move.x * move.x + move.y * move.y);
        }
        if (!m_bTouchMoved && std::fabs(pointsToInches(distance)) < kMoveThresholdInches) return;
        // The move that passes the threshold only starts the drag, so the
        // content does not jump by the threshold distance.
        if (!m_bTouchMoved) move = CCPoint(0, 0);
        // Updated even while the finger is outside the view, so the content does not jump when it
        // comes back in.
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;

        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kCCScrollViewDirectionVertical) {
                move = CCPoint(0, move.y);
            } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
                move = CCPoint(move.x, 0);
            }
            // The last move is the speed a fling starts with.
            m_tScrollDistance = move;
            setContentOffset(m_pContainer->getPosition() + move);
        }
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        const float length =
            ccpDistance(m_pContainer->convertToNodeSpace(first->getLocation()),
                        m_pContainer->convertToNodeSpace(second->getLocation()));
        // Both lengths are in container units, so the scale already applied cancels out. In an
        // unscaled view, fingers 100 apart at scale 1 and spread to 150 give 1 x 150 / 100 = 1.5;
        // at 200 the length reads 200 / 1.5 = 133.3, and 1.5 x 133.3 / 100 = 2. A starting length
        // of 0 is skipped, as it cannot be divided by.
        if (m_fTouchLength != 0.0f) setZoomScale(getZoomScale() * length / m_fTouchLength);
    }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    // A finger lifted from a view hidden under it ends as a cancelled one: no
    // glide, but the view lets the touch go, or it would refuse every later one.
    if (!isVisible()) {
        ccTouchCancelled(touch, event);
        return;
    }
    if (m_pTouches->containsObject(touch)) {
        // Comes before removeObject, since it asks whether this is the last finger. The flags
        // cleared below let the fling run, as its first step would stop at once if m_bDragging
        // were still set.
        if (m_pTouches->count() == 1 && m_bTouchMoved) schedule(static_cast<ScheduleSelector>(&CCScrollView::deaccelerateScrolling));
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent* /*event*/) {
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// One fling step per frame. A speed of 10 drops to 8, then 6.4, and reaches 0.86 at the eleventh
// step, after about 46 points. There, or on reaching the end of the allowed range, the fling stops
// and relocateContainer slides the container back within its limits.
void CCScrollView::deaccelerateScrolling(float /*dt*/) {
    if (m_bDragging) {
        unschedule(static_cast<ScheduleSelector>(&CCScrollView::deaccelerateScrolling));
        return;
    }
    m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
    // A bounceable view may overshoot by 0.4 of its size before the fling is cut; otherwise the
    // content limits themselves apply.
    const CCPoint maxInset = m_bBounceable ? m_fMaxInset : CCPoint(0, 0);
    const CCPoint minInset = m_bBounceable ? m_fMinInset : minContainerOffset();
    // The stop tests use the position before a non-bounceable clamp.
    const float x = m_pContainer->getPositionX();
    const float y = m_pContainer->getPositionY();
    m_tScrollDistance = m_tScrollDistance * kDecelerationRate;
    // Sets the position again for the clamp of a view that is not bounceable and for the
    // delegate's call.
    setContentOffset(CCPoint(x, y));

    if ((std::fabs(m_tScrollDistance.x) <= kDecelerationStopDistance &&
         std::fabs(m_tScrollDistance.y) <= kDecelerationStopDistance) ||
        y > maxInset.y || y < minInset.y || x > maxInset.x || x < minInset.x ||
        x == maxInset.x || x == minInset.x || y == minInset.y || y == maxInset.y) {
        unschedule(static_cast<ScheduleSelector>(&CCScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void CCScrollView::registerWithTouchDispatcher() {
    // At the priority it was given: a list in a window that shields the
    // screen behind it is asked before the shield.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), m_bSwaller);
}

void CCScrollView::setTouchEnabled(bool enabled) {
    CCLayer::setTouchEnabled(enabled);
    // A view that stops listening may not hear its touches end; left in the list, they would
    // falsify the count in ccTouchBegan. The list is null until init has made it.
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches) m_pTouches->removeAllObjects();
    }
}

}  // namespace engine::extension
