#pragma once

// The process-wide object that runs the game: it owns the scheduler, the
// action manager, the touch and keypad dispatchers and the accelerometer,
// keeps the stack of scenes and draws the running scene once per frame on the
// GL view.
//
// One frame (mainLoop): time step, scheduler step (actions first), clear,
// scene switch, visit of the running scene, buffer swap, autorelease drain.
// Scene changes asked for between two frames only set the next scene; the
// switch happens in the next frame after its scheduler step. Every scene the
// director drops is cleaned up (its actions and timers removed): a node with
// an action and the action manager hold each other. Builds without NDEBUG
// log, at each switch, the nodes only the action manager still holds.
//
// Main thread only; no locks.

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCTime.h"
#include "kazmath/mat4.h"

namespace engine {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLView;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCLabelTTF;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

/// GL draw calls since the statistics last read it; every draw call of the
/// renderer adds one. Main thread only.
extern unsigned int g_uNumberOfDraws;

enum ccDirectorProjection {
    /// Orthographic, one unit per point.
    kCCDirectorProjection2D = 0,
    /// Perspective with a 60 degree field of view; one unit per point at z = 0.
    kCCDirectorProjection3D = 1,
    /// The projection delegate sets the matrices.
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

/// Sets the projection and model-view matrices for the custom projection.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

/// Shared caches that register their purge functions with the director
/// (CCDirector::setSharedCacheHooks) when they are first made, so the
/// director's purges only reach caches that exist. Listed in the order the
/// director's purge empties them.
enum class CCSharedCache : unsigned {
    AnimationCache,
    SpriteFrameCache,
    TextureCache,
    ShaderCache,
    /// Layout documents the layout reader has read, by full path.
    DocumentCache,
    Count
};

struct CCSharedCacheHooks {
    /// Destroys the cache (director purge). Null: nothing to do.
    void (*purge)() = nullptr;
    /// Drops what can be made again (purgeCachedData, a memory warning). Null:
    /// nothing to do. The texture cache's is called only while a view is set.
    void (*purgeCachedData)() = nullptr;
};

/// Reads the time the frame clock stands at into `now`; `user` is what was
/// given with it to setFrameClock.
using CCFrameClock = void (*)(cc_timeval* now, void* user);

class CCDirector : public CCObject {
public:
    /// The one director, made and initialised on the first call (a
    /// CCDisplayLinkDirector).
    static CCDirector* sharedDirector();
    /// True while a director exists, so code can ask without making one.
    static bool hasSharedDirector();

    /// Releases what the director owns, pops the autorelease pool once more,
    /// purges the pool manager and forgets the shared director.
    ~CCDirector() override;

    /// Makes the scheduler, the action manager (per-frame update at the
    /// system priority), the dispatchers and the accelerometer, and pushes
    /// the autorelease pool of the run. True.
    virtual bool init();

    // Frame loop ---------------------------------------------------------------

    /// Seconds between frames.
    double getAnimationInterval() const { return m_dAnimationInterval; }
    virtual void setAnimationInterval(double interval) = 0;
    /// Ticks do nothing until startAnimation().
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    /// One tick of the frame driver.
    virtual void mainLoop() = 0;

    /// Time step, scheduler, clear, scene switch, visit, swap; no pool drain.
    /// The clear takes the colour buffer, and the depth buffer only while
    /// GL_DEPTH_TEST is enabled.
    void drawScene();

    /// The frame clock; null restores the time of day.
    void setFrameClock(CCFrameClock clock, void* user);

    /// Seconds of the current frame's time step; never negative.
    virtual float getDeltaTime() const { return m_fDeltaTime; }
    /// When set, the next time step is 0.
    void setNextDeltaTimeZero(bool zero) { m_bNextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    /// Frames run since the director was made, drawn or not.
    unsigned int getTotalFrames() const { return m_uTotalFrames; }

    /// Whether frames are drawn (the default). A frame that is not drawn runs
    /// as a drawn one does (time step, scheduler, scene switch, the visits of
    /// the running scene and the notification node, swap, pool drain) but
    /// neither clears nor draws: its draw calls are skipped
    /// (ccGLDrawsSkipped), so its nodes end it as they would a drawn frame.
    /// For a run that shows no frame and reads back only a few.
    void setDrawsFrames(bool draws) { m_bDrawsFrames = draws; }
    bool drawsFrames() const { return m_bDrawsFrames; }
    /// Whether the current frame (the last one when none runs) is drawn:
    /// by the frame loop, or since by drawFrameIfSkipped.
    bool isFrameDrawn() const { return m_bFrameDrawn; }
    /// Draws the current frame when it was not drawn: clears and visits the
    /// running scene and the notification node as the frame loop does,
    /// without stepping or switching anything, and without a swap. Called
    /// from a node's visit within the frame (a node visited after the scene
    /// that reads the frame back), or between frames. Nodes that act once a
    /// frame in their visit (rather than draw) skip what they do while
    /// isRedrawingFrame() holds. Nothing when the frame is drawn.
    void drawFrameIfSkipped();
    bool isRedrawingFrame() const { return m_bRedrawing; }
    /// Frames drawn since the director was made: by the frame loop or by
    /// drawFrameIfSkipped.
    unsigned int getDrawnFrames() const { return m_uDrawnFrames; }
    /// Seconds the last frame took to draw (measured while statistics are on).
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    /// Frames per second of the last statistics period.
    float getFrameRate() const { return m_fFrameRate; }

    /// Remembers the interval, slows to 4 frames per second and stops
    /// stepping the scheduler (drawing continues). Nothing when paused.
    void pause();
    /// Restores the interval; the next time step measures from now and the
    /// current one is 0. Nothing when not paused.
    void resume();
    bool isPaused() const { return m_bPaused; }

    /// Ends the director at the next tick, as popping its last scene does.
    void end();

    // Scenes -------------------------------------------------------------------

    /// Null until the first frame after runWithScene.
    CCScene* getRunningScene() const { return m_pRunningScene; }
    /// Pushes the first scene and starts the animation. Null is refused.
    void runWithScene(CCScene* scene);
    /// Pushes the scene (retained); it becomes the next scene. The outgoing
    /// scene is not cleaned up. Null is refused.
    void pushScene(CCScene* scene);
    /// The top of the stack is replaced (released); the scene becomes the next
    /// scene and the outgoing one will be cleaned up. A replaced top that
    /// never ran (and is not elsewhere on the stack) is cleaned up now. On an
    /// empty stack the scene is pushed. Null is refused.
    void replaceScene(CCScene* scene);
    /// Removes the top (cleaned up now when it never ran); with none left the
    /// director ends at the next tick, else the new top becomes the next
    /// scene. Nothing on an empty stack.
    void popScene();
    /// Exits and cleans up every scene above the root now; the root becomes
    /// the next scene. Nothing with one scene or none.
    void popToRootScene();
    /// Whether the outgoing scene gets cleanup() at the next switch.
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    /// The scene the next switch runs; null when none is pending.
    CCScene* getNextScene() const { return m_pNextScene; }
    /// Whether the director still has a use for the scene: it runs, is the
    /// next scene or is on the stack. A scene it has no use for that nobody
    /// cleans up keeps its scheduled nodes and actions (and they the
    /// scheduler) alive.
    bool holdsScene(const CCScene* scene) const;
    /// Visited after the running scene; retained; may be null.
    CCNode* getNotificationNode() const { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);

    // View and geometry --------------------------------------------------------

    /// Not owned: the view outlives the director (the director's purge ends it).
    CCEGLView* getOpenGLView() const { return m_pobOpenGLView; }
    /// Takes the view's design resolution as window size, applies the GL
    /// defaults and makes the touch dispatcher the view's touch delegate.
    /// Nothing for the current view.
    void setOpenGLView(CCEGLView* view);

    /// Blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), depth test off, the current
    /// projection, clear colour opaque black.
    void setGLDefaultValues();
    ccDirectorProjection getProjection() const { return m_eProjection; }
    void setProjection(ccDirectorProjection projection);
    /// The view's viewport = the whole window in points; nothing without a view.
    void setViewport();
    /// Distance of the 3D camera from the z = 0 plane, in points.
    float getZEye() const;
    /// Not owned; only the custom projection uses it.
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* delegate) { m_pProjectionDelegate = delegate; }

    /// Points; zero until a view is set.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    /// The view's visible size; the window size without a view.
    CCSize getVisibleSize() const;
    /// The view's visible origin; (0, 0) without a view.
    CCPoint getVisibleOrigin() const;
    /// A point in screen points (origin top left, as touches arrive) in GL
    /// points (origin bottom left) under the current projection.
    CCPoint convertToGL(const CCPoint& uiPoint) const;

    /// Pixels per point; 1 by default. An unchanged value does nothing.
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // Statistics ---------------------------------------------------------------

    bool isDisplayStats() const { return m_bDisplayStats; }
    /// Statistics on: the frame rate, seconds per frame and draw calls are
    /// drawn in the bottom-left corner. Their labels are made when statistics
    /// are turned on and stay null while they are off (no font is loaded).
    void setDisplayStats(bool displayStats);

    // Caches -------------------------------------------------------------------

    /// Empties what the shared caches can make again: bitmap-font
    /// configurations, unused textures (while a view is set), the file
    /// utilities' resolved names.
    void purgeCachedData();
    /// Registers the purge functions of a shared cache (see CCSharedCache) and
    /// answers the ones registered before. Process-wide; they survive the
    /// director.
    static CCSharedCacheHooks setSharedCacheHooks(CCSharedCache cache,
                                                  const CCSharedCacheHooks& hooks);

    // Owned services -----------------------------------------------------------

    virtual CCScheduler* getScheduler() const { return m_pScheduler; }
    /// Retains the new one; nothing for the current one.
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager() const { return m_pActionManager; }
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCTouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
    virtual void setTouchDispatcher(CCTouchDispatcher* touchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() const { return m_pKeypadDispatcher; }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher);
    /// Owned (deleted, not reference counted).
    virtual CCAccelerometer* getAccelerometer() const { return m_pAccelerometer; }
    /// Deletes the old one; nothing for the current one.
    virtual void setAccelerometer(CCAccelerometer* accelerometer);

protected:
    CCDirector() = default;

    /// Exits the running scene, cleans up and releases every scene,
    /// unschedules everything, purges the shared caches, ends the view and
    /// releases the director itself.
    void purgeDirector();
    void setNextScene();
    void calculateDeltaTime();
    void showStats();
    /// Makes the statistics labels again (for a new window size or scale);
    /// none while statistics are off.
    void createStatsLabel();
    /// Reads the frame clock.
    void readClock(cc_timeval* now) const;
    /// Told by the view after its design resolution changed: the window size
    /// becomes the design size, the GL defaults are applied again.
    static void designResolutionDidChange(CCEGLViewProtocol* view);

    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    CCAccelerometer* m_pAccelerometer = nullptr;
    float m_fDeltaTime = 0.0f;
    /// Set when the last scene was popped: the next tick purges the director.
    bool m_bPurgeDirectorInNextLoop = false;
    CCEGLView* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bDisplayStats = false;
    float m_fAccumDt = 0.0f;
    float m_fFrameRate = 0.0f;
    /// Statistics labels; retained; null while statistics are off.
    CCLabelTTF* m_pFPSLabel = nullptr;
    CCLabelTTF* m_pSPFLabel = nullptr;
    CCLabelTTF* m_pDrawsLabel = nullptr;
    bool m_bPaused = false;
    unsigned int m_uTotalFrames = 0;
    unsigned int m_uDrawnFrames = 0;
    bool m_bDrawsFrames = true;
    bool m_bFrameDrawn = false;
    bool m_bRedrawing = false;
    /// The model-view matrix the last frame's visits started from, once a frame ran.
    kmMat4 m_frameModelView;
    bool m_bFrameModelViewKnown = false;
    unsigned int m_uFrames = 0;
    float m_fSecondsPerFrame = 0.0f;
    /// Retained.
    CCScene* m_pRunningScene = nullptr;
    /// Not retained: the stack holds it.
    CCScene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    /// Owned.
    CCArray* m_pobScenesStack = nullptr;
    cc_timeval m_lastUpdate;
    bool m_bNextDeltaTimeZero = false;
    ccDirectorProjection m_eProjection = kCCDirectorProjectionDefault;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.0f;
    /// Retained.
    CCNode* m_pNotificationNode = nullptr;
    /// Not owned.
    CCDirectorDelegate* m_pProjectionDelegate = nullptr;
    CCFrameClock m_pfnClock = nullptr;
    void* m_pClockUser = nullptr;
};

/// The director driven by the frame driver (CCDirectorCaller): one mainLoop
/// per tick.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() = default;

    /// Purges the director when its end was asked for; otherwise, unless the
    /// animation is stopped, draws one frame and drains the autorelease pool.
    void mainLoop() override;
    /// Stops and restarts the animation with the new interval (seconds).
    void setAnimationInterval(double interval) override;
    /// Last update = now; ticks draw again; the driver runs at the interval.
    void startAnimation() override;
    /// Ticks do nothing until startAnimation().
    void stopAnimation() override;
    bool isAnimationStopped() const { return m_bInvalid; }

private:
    bool m_bInvalid = false;
};

}  // namespace engine
