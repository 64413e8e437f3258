/*
 * Builds the scene tree: a node places itself relative to its parent, holds its children and
 * passes stage events and drawing down to them. Transform setters store their values and mark the
 * cached matrix stale, and nodeToParentTransform rebuilds it when next asked. In the same way,
 * adding or reordering a child only marks the order stale, and visit sorts before it draws.
 * Entering the stage resumes the node's actions and schedules, leaving it pauses them, and cleanup
 * removes them. The scheduler and action manager are shared objects held by reference, taken from
 * the director in the constructor or at first use.
 */
#include "shaders/ccSpriteQuadQueue.h"
#include "base_nodes/CCNode.h"

#include <cmath>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCCamera.h"
#include "base_nodes/CCGridBase.h"
#include "cocoa/CCArray.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCPlatformMacros.h"
#include "shaders/CCGLProgram.h"
#include "touch_dispatcher/CCTouch.h"

namespace engine {

namespace {

// A starting size, not a limit: appending grows the storage.
constexpr unsigned int kChildrenCapacity = 4;

/// Next order of arrival handed to an added or reordered child; process-wide.
unsigned int s_globalOrderOfArrival = 1;

float degreesToRadians(float degrees) {
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

// The index must be below the count, as nothing is checked here. The cast relies on insertChild
// putting only nodes into the array.
CCNode* childAt(const _ccArray* children, unsigned int index) {
    return static_cast<CCNode*>(children->items[index]);
}

}  // namespace

CCNode::CCNode() {
    // A plain node draws nothing and touches no GL state: queued quads flow
    // through it, so the sprites of a holder merge with their neighbours.
    m_pQueuedQuadType = &typeid(CCNode);
    // A node made before the director exists has neither; it takes the
    // director's at its first schedule or action (takeDirectorServices).
    if (CCDirector::hasSharedDirector()) {
        CCDirector* director = CCDirector::sharedDirector();
        m_pScheduler = director->getScheduler();
        // The node holds its own reference, given back in the destructor or when the service is
        // replaced. A null service is kept as null and asked for again at first use.
        if (m_pScheduler) m_pScheduler->retain();
        m_pActionManager = director->getActionManager();
        if (m_pActionManager) m_pActionManager->retain();
    }
}

CCNode::~CCNode() {
    if (m_pActionManager) m_pActionManager->release();
    if (m_pScheduler) m_pScheduler->release();
    if (m_pCamera) m_pCamera->release();
    if (m_pGrid) m_pGrid->release();
    if (m_pShaderProgram) m_pShaderProgram->release();
    if (m_pUserObject) m_pUserObject->release();
    if (m_pSoundDelegate) m_pSoundDelegate->release();

    if (m_pChildren) {
        // A child retained elsewhere outlives this node. Clearing its parent keeps it from
        // pointing at freed memory and lets it be added again, as addChild refuses a child that
        // has a parent.
        for (CCObject* child : *m_pChildren) static_cast<CCNode*>(child)->setParent(nullptr);
        m_pChildren->release();
    }
}

CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    if (!node->init()) {
        // Drops the only reference, which destroys the node that failed to initialise.
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCNode::init() { return true; }

// Transform ------------------------------------------------------------------

void CCNode::setZOrder(int z) {
    // Stored even without a parent, so that a later addChild(child) picks it up. With a parent,
    // reorderChild also gives the node a new arrival number, which puts it last among siblings of
    // equal z.
    _setZOrder(z);
    if (m_pParent) m_pParent->reorderChild(this, z);
}

void CCNode::_setZOrder(int z) { m_nZOrder = z; }

void CCNode::setScaleX(float scaleX) {
    m_fScaleX = scaleX;
    setTransformDirty();
}

void CCNode::setScaleY(float scaleY) {
    m_fScaleY = scaleY;
    setTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    setTransformDirty();
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    setTransformDirty();
}

void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }

void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

void CCNode::setSkewX(float degrees) {
    m_fSkewX = degrees;
    setTransformDirty();
}

void CCNode::setSkewY(float degrees) {
    m_fSkewY = degrees;
    setTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& point) {
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    // Cached in points because the matrix needs it in that form: anchor (0.5, 0.5) on a 100 by 40
    // node gives (50, 20). It depends on both anchor and size, so setContentSize has to recompute
    // it as well.
    m_obAnchorPointInPoints =
        CCPoint(point.x * m_obContentSize.width, point.y * m_obContentSize.height);
    setTransformDirty();
}

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    m_obAnchorPointInPoints =
        CCPoint(m_obAnchorPoint.x * size.width, m_obAnchorPoint.y * size.height);
    setTransformDirty();
}

void CCNode::setRotation(float degrees) {
    // Equal angles give a true rotation. Set apart through setRotationX and setRotationY, they
    // turn the two axes by different amounts and so shear the node.
    m_fRotationX = m_fRotationY = degrees;
    setTransformDirty();
}

void CCNode::setRotationX(float degrees) {
    m_fRotationX = degrees;
    setTransformDirty();
}

void CCNode::setRotationY(float degrees) {
    m_fRotationY = degrees;
    setTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

// Children -------------------------------------------------------------------

void CCNode::addChild(CCNode* child) {
    CCAssert(child != nullptr, "addChild: null child");
    if (!child) return;
    // Keeps the z order and tag the child already carries.
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    CCAssert(child != nullptr, "addChild: null child");
    if (!child) return;
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    CCAssert(child != nullptr, "addChild: null child");
    CCAssert(child != this, "addChild: a node cannot be its own child");
    CCAssert(child == nullptr || child->m_pParent == nullptr, "addChild: child already has a parent");
    // Repeats the asserted conditions, so that a bad call changes nothing where the assertion does
    // not stop the program. A child must leave its old parent before it can be added here.
    if (!child || child == this || child->m_pParent) return;

    if (!m_pChildren) {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(kChildrenCapacity);
    }
    insertChild(child, zOrder);
    child->m_nTag = tag;
    // Parent and arrival number are set before the stage events below, so a child's onEnter can
    // already use its parent.
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // A node already on stage has no onEnter of its own to come that would reach the new child, so
    // both events are sent here. Otherwise the child gets them when this node enters.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int zOrder) {
    m_bReorderChildDirty = true;
    // Appended at the end whatever its z order; until the next sort the array is not in drawing
    // order.
    ccArrayAppendObjectWithResize(m_pChildren->data(), child);
    child->_setZOrder(zOrder);
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

CCNode* CCNode::getChildByTag(int tag) const {
    if (!m_pChildren) return nullptr;
    for (CCObject* object : *m_pChildren) {
        CCNode* child = static_cast<CCNode*>(object);
        // The first match in array order wins. Sorting can change that order, so with duplicate
        // tags the child returned may differ between frames.
        if (child->m_nTag == tag) return child;
    }
    return nullptr;
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, in which case this node is destroyed during the
    // call; do not touch its members afterwards.
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!m_pChildren || !child) return;
    // A node that is not a child of this one is ignored, so its parent and stage state stay as
    // they are.
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup) {
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) return;
    _ccArray* children = m_pChildren->data();
    // Children stay in the array, and so stay alive, until all of them have been told. Removing
    // them inside the loop would shift the indexes and skip some.
    for (unsigned int i = 0; i < children->count; ++i) {
        CCNode* child = childAt(children, i);
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    m_pChildren->removeAllObjects();
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // The exit events come first, while the child still has its parent. Without cleanup its
    // actions and schedules are merely paused, and adding it to a running node resumes them.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    // Last, because dropping the array's reference may destroy the child.
    m_pChildren->removeObject(child);
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    CCAssert(child != nullptr, "reorderChild: null child");
    if (!child) return;
    m_bReorderChildDirty = true;
    // The new number counts even when z stays the same: with siblings A and B both at 0,
    // reordering A to 0 draws it after B.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
    // A clean flag ends the call before the array is touched. Past this point the array must
    // exist, which visit checks before calling.
    if (!m_bReorderChildDirty) return;
    // Insertion sort: stable, allocates nothing, and linear on the usual
    // nearly sorted array (a few children added or moved since the last visit).
    _ccArray* children = m_pChildren->data();
    CCObject** items = children->items;
    const int length = static_cast<int>(children->count);
    for (int i = 1; i < length; ++i) {
        CCNode* moving = static_cast<CCNode*>(items[i]);
        int j = i - 1;
        while (j >= 0) {
            const CCNode* other = static_cast<CCNode*>(items[j]);
            // Lower z goes first, and equal z falls back to arrival. For z orders 0, 2, 1 the last
            // child moves past 2, stops at 0 and gives 0, 1, 2. Full ties do not count as before,
            // which is what keeps the sort stable.
            const bool before =
                moving->m_nZOrder < other->m_nZOrder ||
                (moving->m_nZOrder == other->m_nZOrder &&
                 moving->m_uOrderOfArrival < other->m_uOrderOfArrival);
            if (!before) break;
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = moving;
    }
    m_bReorderChildDirty = false;
}

// Attached objects -----------------------------------------------------------

void CCNode::setGrid(CCGridBase* grid) {
    if (grid) grid->retain();
    if (m_pGrid) m_pGrid->release();
    m_pGrid = grid;
}

void CCNode::setUserObject(CCObject* object) {
    // Retain first: setting the object the node already holds must not
    // destroy it.
    if (object) object->retain();
    if (m_pUserObject) m_pUserObject->release();
    m_pUserObject = object;
}

void CCNode::setShaderProgram(CCGLProgram* program) {
    if (program) program->retain();
    if (m_pShaderProgram) m_pShaderProgram->release();
    m_pShaderProgram = program;
}

CCCamera* CCNode::getCamera() {
    // Made on first request. The node owns the reference from new and releases it in its
    // destructor, so callers get a borrowed pointer. From then on transform applies the camera.
    if (!m_pCamera) m_pCamera = new CCCamera();
    return m_pCamera;
}

// Stage events ---------------------------------------------------------------

// The children array is walked by index with the count re-read each round, so
// a callback that adds a child (growing the storage) does not leave the walk
// on freed memory.

void CCNode::onEnter() {
    if (m_pChildren) {
        _ccArray* children = m_pChildren->data();
        for (unsigned int i = 0; i < children->count; ++i) childAt(children, i)->onEnter();
    }
    if (m_pScheduler) m_pScheduler->resumeTarget(this);
    if (m_pActionManager) m_pActionManager->resumeTarget(this);
    // Set only after the children have entered. A sibling added from a child's onEnter is
    // therefore not entered by addChild but reached by the loop above, and so enters once.
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish() {
    if (!m_pChildren) return;
    _ccArray* children = m_pChildren->data();
    for (unsigned int i = 0; i < children->count; ++i) {
        childAt(children, i)->onEnterTransitionDidFinish();
    }
}

void CCNode::onExitTransitionDidStart() {
    if (!m_pChildren) return;
    _ccArray* children = m_pChildren->data();
    for (unsigned int i = 0; i < children->count; ++i) {
        childAt(children, i)->onExitTransitionDidStart();
    }
}

void CCNode::onExit() {
    // Paused and not removed, so that onEnter can resume them. The order mirrors onEnter: the node
    // itself goes first and its children follow.
    if (m_pScheduler) m_pScheduler->pauseTarget(this);
    if (m_pActionManager) m_pActionManager->pauseTarget(this);
    m_bRunning = false;
    if (m_pChildren) {
        _ccArray* children = m_pChildren->data();
        for (unsigned int i = 0; i < children->count; ++i) childAt(children, i)->onExit();
    }
}

void CCNode::cleanup() {
    // Unlike onExit this is final: actions and schedules are dropped throughout the subtree, and
    // entering the stage again does not bring them back.
    stopAllActions();
    unscheduleAllSelectors();
    if (m_pChildren) {
        _ccArray* children = m_pChildren->data();
        for (unsigned int i = 0; i < children->count; ++i) childAt(children, i)->cleanup();
    }
}

// Drawing --------------------------------------------------------------------

void CCNode::visit() {
    // Hides the whole subtree. It returns before grouping begins and before the matrix push, so
    // neither is left without its counterpart at the end.
    if (!m_bVisible) return;

    // Queued sprite quads are drawn before anything that is not a plain
    // sprite visits or draws (it may change GL state first), and before such
    // a node's visit returns to code that may change it after.
    const bool plainSprite = drawsAsQueuedQuad();
    if (m_bGroupsQuadsByTexture) ccSpriteQuadQueueBeginGrouping();
    kmGLPushMatrix();
    // Read once, so that a grid switched off while the children are visited still gets the
    // afterDraw that matches its beforeDraw. The pointer is tested again at the end because a
    // callback may have removed the grid.
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive) {
        ccSpriteQuadQueueFlushIfAny();
        m_pGrid->beforeDraw();
    }

    // Must follow the push, which confines it to this subtree, and precede the children, whose
    // matrices multiply onto it.
    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        // Indexes and the count are re-read every round: a child's visit may
        // add children here (growing the storage).
        _ccArray* children = m_pChildren->data();
        unsigned int i = 0;
        for (; i < children->count; ++i) {
            CCNode* child = childAt(children, i);
            // Children below 0 lie behind the node: with z orders -2, -1, 0, 3 the first two are
            // visited, then the node draws itself, then the other two. The index carries over to
            // the second loop, so none is visited twice.
            if (!child || child->m_nZOrder >= 0) break;
            if (!child->drawsAsQueuedQuad()) ccSpriteQuadQueueFlushIfAny();
            child->visit();
        }
        if (!plainSprite) ccSpriteQuadQueueFlushIfAny();
        draw();
        // A child added during this visit sits at the end of the array and is drawn here whatever
        // its z order. Adding it marked the order stale, so the next visit puts it in place.
        for (; i < children->count; ++i) {
            CCNode* child = childAt(children, i);
            if (!child) continue;
            if (!child->drawsAsQueuedQuad()) ccSpriteQuadQueueFlushIfAny();
            child->visit();
        }
    } else {
        if (!plainSprite) ccSpriteQuadQueueFlushIfAny();
        draw();
    }

    // Children drawn in this frame keep their relative order; one added or
    // reordered later gets a higher order of arrival and goes after them.
    m_uOrderOfArrival = 0;

    if (!plainSprite || gridActive) ccSpriteQuadQueueFlushIfAny();
    if (gridActive && m_pGrid) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
    if (m_bGroupsQuadsByTexture) ccSpriteQuadQueueEndGrouping();
}

void CCNode::transform() {
    kmMat4 matrix;
    const CCAffineTransform t = nodeToParentTransform();
    CGAffineToGL(&t, matrix.mat);
    // Element 14 is the z translation of the column-major matrix. It has to be set after the 2D
    // transform has filled the array.
    matrix.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&matrix);

    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        const bool translate =
            m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f;
        // Moves the origin to the anchor point for the camera and back afterwards, so the view
        // turns about the anchor and not about the node's corner.
        if (translate) kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0.0f);
        m_pCamera->locate();
        if (translate) {
            kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0.0f);
        }
    }
}

void CCNode::transformAncestors() {
    if (!m_pParent) return;
    // Recursion first, so that the outermost ancestor is multiplied first, as in a visit from the
    // root. The node's own transform is not applied.
    m_pParent->transformAncestors();
    m_pParent->transform();
}

// Actions and schedules ------------------------------------------------------

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    // Actions are dropped, not carried over to the new manager. This has to happen while the old
    // manager is still held, since the release may destroy it.
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
    if (actionManager) actionManager->retain();
    if (m_pActionManager) m_pActionManager->release();
    m_pActionManager = actionManager;
}

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    // As with actions, schedules end with the old scheduler; callers must schedule again on the
    // new one.
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
    if (scheduler) scheduler->retain();
    if (m_pScheduler) m_pScheduler->release();
    m_pScheduler = scheduler;
}

void CCNode::takeDirectorServices() {
    if (!CCDirector::hasSharedDirector()) {
        if (!m_bToldNoDirector) {
            CCLog("CCNode: no director to take a scheduler and an action manager from; "
                  "this node's schedules and actions do nothing");
            m_bToldNoDirector = true;
        }
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    // Fills in only what is missing, so a service set by hand is kept. The director may itself
    // return null, which is why callers test the pointer again.
    if (!m_pScheduler) setScheduler(director->getScheduler());
    if (!m_pActionManager) setActionManager(director->getActionManager());
}

CCAction* CCNode::runAction(CCAction* action) {
    CCAssert(action != nullptr, "runAction: null action");
    if (!action) return action;
    if (!m_pActionManager) takeDirectorServices();
    // On a node that is off stage the action is added paused, and onEnter starts it through
    // resumeTarget.
    if (m_pActionManager) m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() {
    // Without a manager no action can have been added, so the stop methods do not need to ask the
    // director for one.
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    if (m_pActionManager) m_pActionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    // Tags are converted to unsigned here and in getActionByTag alike, so a negative tag is looked
    // up under the same large value in both.
    if (m_pActionManager) m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

CCAction* CCNode::getActionByTag(int tag) {
    if (!m_pActionManager) return nullptr;
    return m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this);
}

void CCNode::schedule(ScheduleSelector selector) {
    schedule(selector, 0.0f, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(ScheduleSelector selector, float interval) {
    schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(ScheduleSelector selector, float interval, unsigned int repeat,
                      float delay) {
    CCAssert(selector != nullptr, "schedule: null selector");
    CCAssert(interval >= 0.0f, "schedule: negative interval");
    if (!selector) return;
    if (!m_pScheduler) takeDirectorServices();
    if (!m_pScheduler) return;
    // Added paused while the node is off stage, just as runAction does.
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::unschedule(ScheduleSelector selector) {
    if (!selector || !m_pScheduler) return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    if (!m_pScheduler) takeDirectorServices();
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    if (m_pScheduler) m_pScheduler->unscheduleUpdateForTarget(this);
}

// Transforms and conversions -------------------------------------------------

void CCNode::updateTransform() {
    // Adds nothing for the node itself; it only passes the call on to the children.
    if (!m_pChildren) return;
    _ccArray* children = m_pChildren->data();
    for (unsigned int i = 0; i < children->count; ++i) childAt(children, i)->updateTransform();
}

CCAffineTransform CCNode::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_sTransform;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // Cancels the anchor shift applied below. At scale 1 without rotation or skew the two terms
    // sum to zero, and the position then places the node's lower-left corner.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    // Rotation is clockwise in degrees; GL's is counter-clockwise.
    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        const float radiansX = -degreesToRadians(m_fRotationX);
        const float radiansY = -degreesToRadians(m_fRotationY);
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }

    const bool needsSkew = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    const bool anchored = ax != 0.0f || ay != 0.0f;

    // Without skew the anchor offset folds into the translation; with skew it
    // is applied after the skew below.
    if (!needsSkew && anchored) {
        // Turns and scales the negated anchor, so that the anchor lands on the position. With
        // position (200, 100), anchor (50, 20), scale 2 and no rotation the translation becomes
        // (100, 60), and the anchor maps back to 100 + 50 * 2 = 200 and 60 + 20 * 2 = 100.
        x += cy * -ax * m_fScaleX + -sx * -ay * m_fScaleY;
        y += sy * -ax * m_fScaleX + cx * -ay * m_fScaleY;
    }

    // The x axis takes the Y angle and the y axis the X angle. At 90 degrees for both, the point
    // (1, 0) goes to (0, -1), a clockwise turn with y pointing up.
    m_sTransform = __CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY,
                                           cx * m_fScaleY, x, y);

    if (needsSkew) {
        const CCAffineTransform skew = __CCAffineTransformMake(
            1.0f, std::tan(degreesToRadians(m_fSkewY)), std::tan(degreesToRadians(m_fSkewX)),
            1.0f, 0.0f, 0.0f);
        // The skew acts on the node's own points before scale and rotation. A skewX of 45 has
        // tangent 1 and moves (0, 10) to (10, 10). The anchor shift that follows is applied to
        // points earlier still, so the skew leaves the anchor in place.
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (anchored) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ax, -ay);
    }

    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    // The inverse has a flag of its own, because reading the forward matrix clears the other flag
    // without refreshing this one.
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p != nullptr; p = p->getParent()) {
        // Own matrix first, then each parent's, going up: a child at (10, 0) under a parent at
        // (100, 50) gets (110, 50). Cameras and vertex z are not part of this, so nodes drawn
        // through a camera may appear elsewhere.
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    // Computed on every call and not cached, since it also depends on ancestors whose changes this
    // method would have no flag for.
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return __CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return __CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
    // A null touch gives the same answer as a touch on the node's origin, so callers who care must
    // test for null themselves.
    if (!touch) return CCPointZero;
    return convertToNodeSpace(touch->getLocation());
}

CCRect CCNode::boundingBox() {
    const CCRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    // The upright box around the transformed content, in the parent's space: a 100 by 40 node
    // turned by 90 degrees gives 40 by 100. Children reaching beyond the content size are not
    // counted.
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

}  // namespace engine
