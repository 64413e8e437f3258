#include "CCDirector.h"
#include "shaders/ccSpriteQuadQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <array>
#include <cmath>
#include <utility>

#ifndef NDEBUG
#include <cxxabi.h>
#endif

#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/mat4.h"
#include "kazmath/vec3.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCApplication.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCPlatformMacros.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCDrawingPrimitives.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "support/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine {

unsigned int g_uNumberOfDraws = 0;

namespace {

CCDisplayLinkDirector* g_sharedDirector = nullptr;

CCSharedCacheHooks g_cacheHooks[static_cast<unsigned>(CCSharedCache::Count)];

const CCSharedCacheHooks& hooksOf(CCSharedCache cache) {
    return g_cacheHooks[static_cast<unsigned>(cache)];
}

void purgeCache(CCSharedCache cache) {
    if (hooksOf(cache).purge) hooksOf(cache).purge();
}

/// Cleans up a scene the stack let go of when it is not the running scene
/// and the stack holds it no more: no scene switch will clean it up, and a
/// node of it with an action would keep itself and the action manager alive
/// for good (each holds the other).
void cleanupDroppedScene(CCScene* dropped, const CCScene* running, CCArray* stack) {
    if (dropped != running && !stack->containsObject(dropped)) dropped->cleanup();
}

#ifndef NDEBUG
/// Names every target only the action manager holds: a node game code
/// dropped without cleanup(), which lives on (holding the manager) until its
/// actions end; forever for a repeating one.
void logTargetsOnlyTheActionManagerHolds(const CCActionManager* manager) {
    if (!manager) return;
    manager->visitTargetsHeldOnlyHere(
        [](CCObject* target, unsigned int actions, void*) {
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(*target).name(), nullptr, nullptr, &status);
            const auto* node = dynamic_cast<const CCNode*>(target);
            CCLog("Director: only the action manager holds %s (tag %d, %u actions): dropped "
                  "without cleanup(), it lives on until its actions end",
                  status == 0 && name ? name : typeid(*target).name(),
                  node ? node->getTag() : kCCNodeTagInvalid, actions);
            std::free(name);
        },
        nullptr);
}
#endif

/// A transition scene enters and exits the scenes on either side itself.
bool isTransitionScene(const CCScene* scene) {
    return dynamic_cast<const CCTransitionScene*>(scene) != nullptr;
}

/// Seconds from `from` to `to`; negative when the clock went backwards.
float secondsBetween(const cc_timeval& from, const cc_timeval& to) {
    return static_cast<float>(to.tv_sec - from.tv_sec) +
           static_cast<float>(to.tv_usec - from.tv_usec) / 1000000.0f;
}

template <typename Node>
void releaseAndClear(Node*& node) {
    if (node) node->release();
    node = nullptr;
}

/// A column-major 4x4 matrix in double precision: the perspective of the 3D
/// projection loses most of a point of accuracy when inverted in float.
using Mat4d = std::array<double, 16>;

void multiply(Mat4d& out, const kmMat4& a, const kmMat4& b) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<double>(a.mat[k * 4 + row]) * b.mat[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
}

/// Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool invert(Mat4d& out, const Mat4d& in) {
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = in[column * 4 + row];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) pivot = row;
        }
        if (std::fabs(work[pivot][column]) < 1e-300) return false;
        if (pivot != column) std::swap(work[pivot], work[column]);
        const double scale = 1.0 / work[column][column];
        for (double& value : work[column]) value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            const double factor = work[row][column];
            if (factor == 0.0) continue;
            for (int k = 0; k < 8; ++k) work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out[column * 4 + row] = work[row][column + 4];
    }
    return true;
}

}  // namespace

// Director life -----------------------------------------------------------------

CCDirector* CCDirector::sharedDirector() {
    if (!g_sharedDirector) {
        g_sharedDirector = new CCDisplayLinkDirector();
        g_sharedDirector->init();
    }
    return g_sharedDirector;
}

bool CCDirector::hasSharedDirector() { return g_sharedDirector != nullptr; }

bool CCDirector::init() {
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pNotificationNode = nullptr;
    m_dAnimationInterval = m_dOldAnimationInterval = 1.0 / 60;
    m_pobScenesStack = new CCArray();
    m_pobScenesStack->initWithCapacity(15);
    m_lastUpdate = cc_timeval();
    m_bNextDeltaTimeZero = false;
    m_bPaused = false;
    m_bPurgeDirectorInNextLoop = false;
    m_uTotalFrames = m_uFrames = 0;
    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_bDisplayStats = false;
    m_obWinSizeInPoints = CCSize();
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    CCEGLViewProtocol::setDesignResolutionListener(&CCDirector::designResolutionDidChange);
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector() {
    // From here on nothing may reach this director as the shared one: objects
    // destroyed below (a scene's nodes, the pool's contents) ask whether a
    // director exists.
    if (g_sharedDirector == this) g_sharedDirector = nullptr;

    releaseAndClear(m_pFPSLabel);
    releaseAndClear(m_pSPFLabel);
    releaseAndClear(m_pDrawsLabel);
    releaseAndClear(m_pNotificationNode);
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    if (m_pobScenesStack) m_pobScenesStack->release();
    m_pobScenesStack = nullptr;
    if (m_pScheduler) m_pScheduler->release();
    m_pScheduler = nullptr;
    if (m_pActionManager) m_pActionManager->release();
    m_pActionManager = nullptr;
    if (m_pTouchDispatcher) m_pTouchDispatcher->release();
    m_pTouchDispatcher = nullptr;
    if (m_pKeypadDispatcher) m_pKeypadDispatcher->release();
    m_pKeypadDispatcher = nullptr;
    delete m_pAccelerometer;
    m_pAccelerometer = nullptr;

    CCDesignResolutionListener previous = CCEGLViewProtocol::setDesignResolutionListener(nullptr);
    if (previous != &CCDirector::designResolutionDidChange) {
        CCEGLViewProtocol::setDesignResolutionListener(previous);
    }

    // The pool of the run goes with the director.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();
}

void CCDirector::setFrameClock(CCFrameClock clock, void* user) {
    m_pfnClock = clock;
    m_pClockUser = clock ? user : nullptr;
}

void CCDirector::readClock(cc_timeval* now) const {
    if (m_pfnClock) {
        m_pfnClock(now, m_pClockUser);
    } else {
        CCTime::gettimeofdayEngine(now, nullptr);
    }
}

// Frame --------------------------------------------------------------------------

void CCDirector::calculateDeltaTime() {
    cc_timeval now;
    readClock(&now);
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0.0f;
        m_bNextDeltaTimeZero = false;
    } else {
        m_fDeltaTime = std::max(0.0f, secondsBetween(m_lastUpdate, now));
    }
    m_lastUpdate = now;
}

void CCDirector::drawScene() {
    calculateDeltaTime();

    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);

    // Depth is cleared only while depth testing is on: 2D drawing never reads
    // it, and clearing it costs a pass over the whole surface on a software
    // rasteriser. The depth buffer itself stays. Code that turns depth testing
    // on leaves it on across frames (or clears depth itself).
    ccSpriteQuadQueueFlushIfAny();
    m_bFrameDrawn = m_bDrawsFrames;
    if (m_bFrameDrawn) {
        glClear(glIsEnabled(GL_DEPTH_TEST) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                           : GL_COLOR_BUFFER_BIT);
        ++m_uDrawnFrames;
    }

    // After this frame's scheduler step, before this frame's drawing.
    if (m_pNextScene) setNextScene();

    // A frame that is not drawn visits all the same: what a visit does
    // besides drawing (children sorted, windows laid out, views mirrored)
    // is done in every frame.
    kmGLGetMatrix(KM_GL_MODELVIEW, &m_frameModelView);
    m_bFrameModelViewKnown = true;
    const bool skipped = !m_bFrameDrawn;
    if (skipped) ccGLSetDrawsSkipped(true);
    kmGLPushMatrix();
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_pNotificationNode) m_pNotificationNode->visit();
    if (m_bDisplayStats) showStats();
    ccSpriteQuadQueueFlushIfAny();
    kmGLPopMatrix();
    if (skipped) ccGLSetDrawsSkipped(false);

    ++m_uTotalFrames;

    if (m_pobOpenGLView) m_pobOpenGLView->swapBuffers();

    if (m_bDisplayStats) {
        cc_timeval now;
        readClock(&now);
        m_fSecondsPerFrame = secondsBetween(m_lastUpdate, now);
    }
}

void CCDirector::drawFrameIfSkipped() {
    if (m_bFrameDrawn || m_bRedrawing) return;
    m_bRedrawing = true;
    // Quads queued by the skipped visit so far belong to it.
    ccSpriteQuadQueueFlushIfAny();
    const bool skipped = ccGLDrawsSkipped();
    ccGLSetDrawsSkipped(false);
    glClear(glIsEnabled(GL_DEPTH_TEST) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    // From the matrix the frame's visits started from, also when called
    // within one of them.
    if (m_bFrameModelViewKnown) {
        kmGLLoadIdentity();
        kmGLMultMatrix(&m_frameModelView);
    }
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_pNotificationNode) m_pNotificationNode->visit();
    // The statistics as they stand: the frame was counted already.
    if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    ccSpriteQuadQueueFlushIfAny();
    kmGLPopMatrix();
    ccGLSetDrawsSkipped(skipped);
    m_bFrameDrawn = true;
    ++m_uDrawnFrames;
    m_bRedrawing = false;
}

void CCDirector::setNextScene() {
    // A push and a pop (or replacements) that end where they began change
    // nothing: the running scene neither exits nor is cleaned up.
    if (m_pNextScene == m_pRunningScene) {
        m_pNextScene = nullptr;
        return;
    }
    // An outgoing transition has entered its in scene itself; any other
    // next scene (one that cut the transition short or was popped back to)
    // is entered here like after any scene.
    const auto* outgoingTransition = dynamic_cast<const CCTransitionScene*>(m_pRunningScene);
    const bool enteredByTransition = outgoingTransition && outgoingTransition->getInScene() == m_pNextScene;
    const bool nextIsTransition = isTransitionScene(m_pNextScene);

    CCScene* outgoing = m_pRunningScene;
    if (!nextIsTransition && outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (m_bSendCleanupToScene) outgoing->cleanup();
    }

    // Read after the outgoing scene's exit, which runs game code: never retain a null one.
    m_pRunningScene = m_pNextScene;
    m_pNextScene = nullptr;
    if (m_pRunningScene) m_pRunningScene->retain();
    // Released after the new scene is retained: the two may be one object
    // (a scene pushed again), and an exiting scene must outlive its onExit.
    if (outgoing) outgoing->release();
#ifndef NDEBUG
    logTargetsOnlyTheActionManagerHolds(m_pActionManager);
#endif

    if (!enteredByTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::pause() {
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Four frames per second while paused.
    setAnimationInterval(1.0 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    readClock(&m_lastUpdate);
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
}

void CCDirector::end() { m_bPurgeDirectorInNextLoop = true; }

// Scenes --------------------------------------------------------------------------

void CCDirector::runWithScene(CCScene* scene) {
    CCAssert(scene != nullptr, "runWithScene: the scene must not be null");
    CCAssert(m_pRunningScene == nullptr, "runWithScene: a scene is already running");
    if (!scene) return;
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene) {
    CCAssert(scene != nullptr, "pushScene: the scene must not be null");
    if (!scene) return;
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    m_pNextScene = scene;
}

void CCDirector::replaceScene(CCScene* scene) {
    CCAssert(scene != nullptr, "replaceScene: the scene must not be null");
    if (!scene) return;
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        pushScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    auto* replaced = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(count - 1));
    replaced->retain();  // past the stack's release, for the cleanup
    m_pobScenesStack->replaceObjectAtIndex(count - 1, scene);
    m_pNextScene = scene;
    // A replacement that never ran (two replaces before a frame) is dropped
    // here; the running scene is cleaned up at the switch.
    cleanupDroppedScene(replaced, m_pRunningScene, m_pobScenesStack);
    replaced->release();
}

bool CCDirector::holdsScene(const CCScene* scene) const {
    return scene && (scene == m_pRunningScene || scene == m_pNextScene ||
                     (m_pobScenesStack && m_pobScenesStack->containsObject(const_cast<CCScene*>(scene))));
}

void CCDirector::popScene() {
    if (m_pobScenesStack->count() == 0) {
        CCLog("popScene: the scene stack is empty");
        return;
    }
    auto* popped = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    popped->retain();  // past the stack's release, for the cleanup
    m_pobScenesStack->removeLastObject();
    cleanupDroppedScene(popped, m_pRunningScene, m_pobScenesStack);
    popped->release();
    if (m_pobScenesStack->count() == 0) {
        end();
    } else {
        m_bSendCleanupToScene = true;
        m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    }
}

void CCDirector::popToRootScene() {
    if (m_pobScenesStack->count() <= 1) return;
    while (m_pobScenesStack->count() > 1) {
        auto* top = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        if (top->isRunning()) {
            top->onExitTransitionDidStart();
            top->onExit();
        }
        top->cleanup();
        m_pobScenesStack->removeLastObject();
    }
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    m_bSendCleanupToScene = false;
}

void CCDirector::setNotificationNode(CCNode* node) {
    if (node) node->retain();
    if (m_pNotificationNode) m_pNotificationNode->release();
    m_pNotificationNode = node;
}

// View and projection ----------------------------------------------------------------

void CCDirector::setOpenGLView(CCEGLView* view) {
    if (view == m_pobOpenGLView) return;
    // The view is a process-wide object owned by the platform layer; the
    // director only uses it.
    m_pobOpenGLView = view;
    if (!view) return;

    m_obWinSizeInPoints = view->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    view->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
}

void CCDirector::designResolutionDidChange(CCEGLViewProtocol* view) {
    if (!g_sharedDirector || !view) return;
    CCDirector* director = g_sharedDirector;
    director->m_obWinSizeInPoints = view->getDesignResolutionSize();
    director->createStatsLabel();
    director->setGLDefaultValues();
}

void CCDirector::setGLDefaultValues() {
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setViewport() {
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width,
                                             m_obWinSizeInPoints.height);
    }
}

namespace {
/// The 3D projection's vertical field of view, in degrees.
constexpr float kFieldOfView = 60;
}  // namespace

// Half the window's height times the cotangent of half the field of view, as
// the perspective matrix computes it (kazmath's degree-to-radian factor
// included): from there one unit at z = 0 covers exactly one point, so a
// node at whole points lands on whole pixels under the 3D projection as under
// the 2D one. (Height / 1.1566, the nominal distance, puts the camera 0.16 %
// too near: the picture grows from the centre by up to 0.8 pixel at the
// window's edges, and no image lands on the pixel grid.)
float CCDirector::getZEye() const {
    const double halfField = kmDegreesToRadians(kFieldOfView / 2);
    const double cot = static_cast<float>(std::cos(halfField) / std::sin(halfField));
    return static_cast<float>(m_obWinSizeInPoints.height / 2.0 * cot);
}

void CCDirector::setProjection(ccDirectorProjection projection) {
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    switch (projection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 ortho;
            kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&ortho);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            const float zEye = getZEye();
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 perspective;
            // Without a window the aspect is 0, which has no perspective;
            // the projection then stays the identity.
            if (size.height > 0 &&
                kmMat4PerspectiveProjection(&perspective, kFieldOfView, size.width / size.height, 0.1f,
                                            zEye * 2)) {
                kmGLMultMatrix(&perspective);
            }
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            if (size.height > 0) {
                kmVec3 eye, center, up;
                kmVec3Fill(&eye, size.width / 2, size.height / 2, zEye);
                kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
                kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
                kmMat4 lookAt;
                kmMat4LookAt(&lookAt, &eye, &center, &up);
                kmGLMultMatrix(&lookAt);
            }
            break;
        }
        case kCCDirectorProjectionCustom:
            if (m_pProjectionDelegate) m_pProjectionDelegate->updateProjection();
            break;
        default:
            CCLog("setProjection: unknown projection %d", static_cast<int>(projection));
            break;
    }

    m_eProjection = projection;
    ccSetProjectionMatrixDirty();
}

CCSize CCDirector::getWinSizeInPixels() const {
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCSize CCDirector::getVisibleSize() const {
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : m_obWinSizeInPoints;
}

CCPoint CCDirector::getVisibleOrigin() const {
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPoint();
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) const {
    kmMat4 projection, modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    Mat4d transform;
    multiply(transform, projection, modelView);
    Mat4d inverse;
    const CCSize size =
        m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
    if (size.width <= 0 || size.height <= 0 || !invert(inverse, transform)) {
        // No window to map from: flip nothing rather than divide by zero.
        return uiPoint;
    }
    const double zClip = transform[14] / transform[15];
    const double clip[4] = {2.0 * uiPoint.x / size.width - 1.0,
                            1.0 - 2.0 * uiPoint.y / size.height, zClip, 1.0};
    double gl[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) gl[row] += inverse[k * 4 + row] * clip[k];
    }
    if (gl[3] == 0.0) return uiPoint;
    return CCPoint(static_cast<float>(gl[0] / gl[3]), static_cast<float>(gl[1] / gl[3]));
}

void CCDirector::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor == m_fContentScaleFactor) return;
    m_fContentScaleFactor = scaleFactor;
    createStatsLabel();
}

// Statistics -------------------------------------------------------------------------

void CCDirector::setDisplayStats(bool displayStats) {
    if (displayStats == m_bDisplayStats) return;
    m_bDisplayStats = displayStats;
    createStatsLabel();
}

void CCDirector::createStatsLabel() {
    if (m_pFPSLabel || m_pSPFLabel || m_pDrawsLabel) {
        releaseAndClear(m_pFPSLabel);
        releaseAndClear(m_pSPFLabel);
        releaseAndClear(m_pDrawsLabel);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    const float shorter = std::min(m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    // Without a window there is nothing to size them by; setOpenGLView makes them.
    if (!m_bDisplayStats || shorter <= 0) return;
    const float fontSize = static_cast<float>(static_cast<int>(shorter / 320.0f * 24.0f));
    m_pFPSLabel = CCLabelTTF::create("00.0", "Arial", fontSize);
    m_pSPFLabel = CCLabelTTF::create("0.000", "Arial", fontSize);
    m_pDrawsLabel = CCLabelTTF::create("000", "Arial", fontSize);
    if (!m_pFPSLabel || !m_pSPFLabel || !m_pDrawsLabel) {
        CCLog("Director: the statistics labels could not be made");
        m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
        return;
    }
    m_pFPSLabel->retain();
    m_pSPFLabel->retain();
    m_pDrawsLabel->retain();

    // Stacked upward from the bottom-left corner: frame rate, seconds per
    // frame, draw calls.
    const CCPoint origin = getVisibleOrigin();
    struct Placement {
        CCLabelTTF* label;
        float rows;
    };
    for (const Placement& p : {Placement{m_pFPSLabel, 1}, Placement{m_pSPFLabel, 3},
                               Placement{m_pDrawsLabel, 5}}) {
        const CCSize size = p.label->getContentSize();
        p.label->setPosition(
            CCPoint(size.width / 2 + origin.x, p.rows * size.height / 2 + origin.y));
    }
}

void CCDirector::showStats() {
    ++m_uFrames;
    m_fAccumDt += m_fDeltaTime;
    if (m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        if (m_fAccumDt > 0.5f) {
            char text[16];
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(m_fSecondsPerFrame));
            m_pSPFLabel->setString(text);
            m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0.0f;
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m_fFrameRate));
            m_pFPSLabel->setString(text);
            std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
            m_pDrawsLabel->setString(text);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    g_uNumberOfDraws = 0;
}

// Caches and purge ---------------------------------------------------------------------

CCSharedCacheHooks CCDirector::setSharedCacheHooks(CCSharedCache cache,
                                                   const CCSharedCacheHooks& hooks) {
    if (cache >= CCSharedCache::Count) return CCSharedCacheHooks{};
    const CCSharedCacheHooks previous = g_cacheHooks[static_cast<unsigned>(cache)];
    g_cacheHooks[static_cast<unsigned>(cache)] = hooks;
    return previous;
}

void CCDirector::purgeCachedData() {
    FNTConfigRemoveCache();
    if (m_pobOpenGLView) {
        if (auto fn = hooksOf(CCSharedCache::TextureCache).purgeCachedData) fn();
    }
    if (auto fn = hooksOf(CCSharedCache::DocumentCache).purgeCachedData) fn();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::purgeDirector() {
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
    }
    // The other scenes of the stack (covered by a pushed one, or pushed and
    // never run) go too: cleaned up, so no node of theirs with an action keeps
    // itself, the scheduler and the action manager alive after the director.
    for (CCObject* object : *m_pobScenesStack) {
        if (object != m_pRunningScene) static_cast<CCScene*>(object)->cleanup();
    }
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();

    stopAnimation();

    releaseAndClear(m_pFPSLabel);
    releaseAndClear(m_pSPFLabel);
    releaseAndClear(m_pDrawsLabel);

    FNTConfigRemoveCache();
    ccDrawFree();
    ccSpriteQuadQueuePurge();
    purgeCache(CCSharedCache::AnimationCache);
    purgeCache(CCSharedCache::SpriteFrameCache);
    purgeCache(CCSharedCache::TextureCache);
    purgeCache(CCSharedCache::ShaderCache);
    purgeCache(CCSharedCache::DocumentCache);
    CCFileUtils::purgeFileUtils();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    ccGLInvalidateStateCache();

    if (m_pobOpenGLView) {
        m_pobOpenGLView->setTouchDelegate(nullptr);
        m_pobOpenGLView->end();
    }
    m_pobOpenGLView = nullptr;

    release();
}

// Owned services ------------------------------------------------------------------------

void CCDirector::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    if (scheduler) scheduler->retain();
    if (m_pScheduler) m_pScheduler->release();
    m_pScheduler = scheduler;
}

void CCDirector::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    if (actionManager) actionManager->retain();
    if (m_pActionManager) m_pActionManager->release();
    m_pActionManager = actionManager;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher) {
    if (touchDispatcher == m_pTouchDispatcher) return;
    if (touchDispatcher) touchDispatcher->retain();
    if (m_pTouchDispatcher) m_pTouchDispatcher->release();
    m_pTouchDispatcher = touchDispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher) {
    if (keypadDispatcher) keypadDispatcher->retain();
    if (m_pKeypadDispatcher) m_pKeypadDispatcher->release();
    m_pKeypadDispatcher = keypadDispatcher;
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer) {
    if (accelerometer == m_pAccelerometer) return;
    delete m_pAccelerometer;
    m_pAccelerometer = accelerometer;
}

// Display-link director --------------------------------------------------------------------

void CCDisplayLinkDirector::mainLoop() {
    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        // Releases this director: nothing of it may be touched afterwards.
        purgeDirector();
        return;
    }
    if (m_bInvalid) return;
    drawScene();
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDisplayLinkDirector::setAnimationInterval(double interval) {
    m_dAnimationInterval = interval;
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation() {
    readClock(&m_lastUpdate);
    m_bInvalid = false;
    if (CCApplication* application = CCApplication::sharedApplication()) {
        application->setAnimationInterval(m_dAnimationInterval);
    }
}

void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

}  // namespace engine
