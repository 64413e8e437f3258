#pragma once

// The element of the scene graph. A node has a transform relative to its
// parent, children sorted by z order, a running state that follows its scene
// onto and off the stage, and forwards schedules and actions to the scheduler
// and action manager with itself as target.
//
// Geometry is in points. Main thread only.

#include <string>
#include <typeinfo>

#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "shaders/ccGLStateCache.h"

namespace engine {

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCGLProgram;
class CCGridBase;
class CCScheduler;
class CCTouch;

/// Tag of a node that has none.
constexpr int kCCNodeTagInvalid = -1;

class CCNode : public CCObject {
public:
    /// Detached and not running; takes (retains) the director's scheduler and
    /// action manager when a director exists, else has none until
    /// setScheduler / setActionManager or its first schedule or action.
    CCNode();
    /// Releases everything the node holds. Children are detached (parent null)
    /// without getting onExit, then released.
    ~CCNode() override;

    /// Autoreleased node after init(); null when init() fails.
    static CCNode* create();
    virtual bool init();

    /// Does nothing; subclasses that scheduled a per-frame update override it.
    void update(float dt) override {}

    // Transform ---------------------------------------------------------------

    /// Stores z and asks the parent, if any, to reorder this child.
    virtual void setZOrder(int z);
    /// Stores z only (the parent's children are not re-sorted).
    virtual void _setZOrder(int z);
    virtual int getZOrder() const { return m_nZOrder; }
    /// Z translation written into the model-view matrix when visited.
    virtual void setVertexZ(float z) { m_fVertexZ = z; }
    virtual float getVertexZ() const { return m_fVertexZ; }

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return m_fScaleY; }
    /// Both axes.
    virtual void setScale(float scale);
    /// The x scale.
    virtual float getScale() const { return m_fScaleX; }

    /// In the parent's space. Every other position setter goes through this one.
    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() const { return m_obPosition; }
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    float getPositionX() const { return m_obPosition.x; }
    float getPositionY() const { return m_obPosition.y; }

    /// Degrees.
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return m_fSkewY; }

    /// Normalised (0..1 of the content size); an unchanged value does nothing.
    virtual void setAnchorPoint(const CCPoint& point);
    virtual const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    /// Anchor point × content size, in points.
    virtual const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }

    /// Points; an unchanged value does nothing.
    virtual void setContentSize(const CCSize& size);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }

    /// An invisible node draws nothing and its children are not visited.
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }

    /// Degrees, clockwise. Sets both rotation x and rotation y.
    virtual void setRotation(float degrees);
    /// The x rotation.
    virtual float getRotation() const { return m_fRotationX; }
    virtual void setRotationX(float degrees);
    virtual float getRotationX() const { return m_fRotationX; }
    virtual void setRotationY(float degrees);
    virtual float getRotationY() const { return m_fRotationY; }

    /// Tie-break among siblings of equal z order; reset to 0 after each visit.
    virtual void setOrderOfArrival(unsigned int order) { m_uOrderOfArrival = order; }
    virtual unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    virtual void setGLServerState(ccGLServerState state) { m_eGLServerState = state; }
    virtual ccGLServerState getGLServerState() const { return m_eGLServerState; }

    /// When set, the position places the node's lower-left corner instead of
    /// its anchor point.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    // Children ----------------------------------------------------------------

    /// Adds a child that has no parent (one that has is refused with a failed
    /// check). The child is retained, gets the z order, the tag and the next
    /// order of arrival, and enters the stage at once when this node runs.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    /// Children in array order (sorted by z lazily, at the next visit); null
    /// until the first child is added. Owned by the node.
    virtual CCArray* getChildren() const { return m_pChildren; }
    unsigned int getChildrenCount() const;
    /// The first child in array order with that tag; null when none.
    CCNode* getChildByTag(int tag) const;

    /// Not retained.
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual CCNode* getParent() const { return m_pParent; }

    /// The parent's removeChild(this, true); nothing without a parent.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    /// With cleanup, the child's actions and timers go too.
    virtual void removeChild(CCNode* child);
    /// Nothing when child is not a child of this node.
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    /// Removes the first child with the tag; nothing when none has it.
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Gives the child a new z order and the next order of arrival, so it
    /// goes after its equal-z siblings at the next sort.
    virtual void reorderChild(CCNode* child, int zOrder);
    /// Sorts the children by (z order, order of arrival) when a change made
    /// them unsorted; nothing otherwise.
    virtual void sortAllChildren();

    // Attached objects --------------------------------------------------------

    /// Retained; null by default. Only its active flag and draw hooks are used.
    virtual CCGridBase* getGrid() const { return m_pGrid; }
    virtual void setGrid(CCGridBase* grid);
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int tag) { m_nTag = tag; }
    /// Not owned.
    virtual void* getUserData() const { return m_pUserData; }
    virtual void setUserData(void* data) { m_pUserData = data; }
    /// Retained.
    virtual CCObject* getUserObject() const { return m_pUserObject; }
    virtual void setUserObject(CCObject* object);
    /// The program this node draws with; retained; null by default.
    virtual CCGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* program);
    /// Made on first use; owned.
    virtual CCCamera* getCamera();
    /// True while the node is on the stage.
    virtual bool isRunning() const { return m_bRunning; }

    /// Kept for a script binding that this system does not have; they do nothing.
    virtual void registerScriptHandler(int handler) {}
    virtual void unregisterScriptHandler() {}

    // Stage events (subclasses call the base version) ------------------------

    /// Children first, then this node's timers and actions resume; running.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// This node's timers and actions pause; not running; then the children.
    virtual void onExit();
    /// Drops this node's actions, timers and update, then the children's.
    virtual void cleanup();

    // Drawing -----------------------------------------------------------------

    /// Draws the node itself, in its own space; nothing in CCNode.
    virtual void draw() {}
    /// Applies the transform, visits children with negative z, draws, visits
    /// the rest. Allocates nothing.
    virtual void visit();
    /// Multiplies this node's transform onto the model-view matrix.
    void transform();
    /// Applies every ancestor's transform, root first.
    void transformAncestors();

    // Actions and schedules (this node is the target) ------------------------

    /// Retained. When it changes, the old manager drops this node's actions.
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() const { return m_pActionManager; }
    /// Retained. When it changes, the old scheduler drops this node's timers.
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() const { return m_pScheduler; }

    /// Starts the action on this node (paused while the node is off stage);
    /// answers it. Null is refused and answered. A node without an action
    /// manager takes the director's first; with no director the action does
    /// nothing (logged once per node). The schedule calls do the same.
    CCAction* runAction(CCAction* action);
    /// Removes the node's actions without calling their stop().
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    /// The first action of this node with the tag; null when none.
    CCAction* getActionByTag(int tag);

    /// Calls the selector every frame (repeating forever, no delay).
    void schedule(ScheduleSelector selector);
    /// Seconds between calls; 0 calls every frame.
    void schedule(ScheduleSelector selector, float interval);
    /// repeat counts the calls after the first (kCCRepeatForever: no end);
    /// delay in seconds before the first.
    void schedule(ScheduleSelector selector, float interval, unsigned int repeat, float delay);
    /// Nothing for a null selector or one that is not scheduled.
    void unschedule(ScheduleSelector selector);
    /// Every timer of the node and its per-frame update.
    void unscheduleAllSelectors();
    /// update(dt) every frame; lower priorities run earlier.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();

    // Transforms and conversions ---------------------------------------------

    /// Lets sprites refresh their quads; forwards to every child.
    virtual void updateTransform();
    /// Node space to the parent's space; cached until a transform field changes.
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    /// The touch's location in GL points, in this node's space; (0, 0) for null.
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    /// (0, 0, width, height) in the parent's space.
    CCRect boundingBox();

    // Sound hooks (menu items and control buttons override both) -------------

    /// Names the click sound; nothing in CCNode.
    virtual void setSoundFile(std::string name) {}
    /// Plays the click sound; nothing in CCNode.
    virtual void executePlaySound(CCObject* sender) {}

    /// Whether the sprite quads of this node's subtree are drawn grouped by
    /// texture (see ccSpriteQuadQueueBeginGrouping): one draw call per
    /// texture instead of one per change of texture in visiting order. For a
    /// holder of many small overlapping-insensitive children (floating texts);
    /// off by default.
    void setGroupsQuadsByTexture(bool grouped) { m_bGroupsQuadsByTexture = grouped; }
    bool getGroupsQuadsByTexture() const { return m_bGroupsQuadsByTexture; }

    /// Whether this node's visit only queues its quad for merged drawing
    /// (see ccSpriteQuadQueue.h), or draws nothing itself (the plain node): it
    /// is exactly of the class that vouched for it, not a subclass that may
    /// draw or visit in its own way.
    bool drawsAsQueuedQuad() const { return m_pQueuedQuadType && typeid(*this) == *m_pQueuedQuadType; }

protected:
    /// Set by a class whose draw only queues a quad or draws nothing, and
    /// which keeps CCNode's visit (the plain node and sprite): the class's own
    /// type.
    const std::type_info* m_pQueuedQuadType = nullptr;

    /// Transform and inverse must be rebuilt.
    void setTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }
    /// The click-sound object of menu items and control buttons; owned
    /// (released by the destructor).
    CCObject* m_pSoundDelegate = nullptr;

private:
    void detachChild(CCNode* child, bool doCleanup);
    /// Takes the director's scheduler and action manager where the node has
    /// none (it was made before the director); logs once when there is no
    /// director.
    void takeDirectorServices();
    void insertChild(CCNode* child, int zOrder);

    float m_fRotationX = 0.0f;
    float m_fRotationY = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fVertexZ = 0.0f;
    CCPoint m_obPosition;
    float m_fSkewX = 0.0f;
    float m_fSkewY = 0.0f;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    CCCamera* m_pCamera = nullptr;  // owned
    CCGridBase* m_pGrid = nullptr;  // retained
    int m_nZOrder = 0;
    CCArray* m_pChildren = nullptr;  // owned; made with the first child
    CCNode* m_pParent = nullptr;     // not owned
    int m_nTag = kCCNodeTagInvalid;
    void* m_pUserData = nullptr;               // not owned
    CCObject* m_pUserObject = nullptr;         // retained
    CCGLProgram* m_pShaderProgram = nullptr;   // retained
    ccGLServerState m_eGLServerState = CC_GL_ALL;
    unsigned int m_uOrderOfArrival = 0;
    CCScheduler* m_pScheduler = nullptr;          // retained
    CCActionManager* m_pActionManager = nullptr;  // retained
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bVisible = true;
    bool m_bGroupsQuadsByTexture = false;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    /// The missing director was logged.
    bool m_bToldNoDirector = false;
};

}  // namespace engine
