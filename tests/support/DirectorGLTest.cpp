/*
 * Runs the shared director on the process-wide GL view, which draws into the shared headless
 * surface through a BorrowedSurface. Time comes from now_, which only frame() moves, so each frame
 * sees the same step. Teardown ends the director before the view, then purges the autorelease
 * pools.
 */
#include "support/DirectorGLTest.h"

#include <memory>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CCEGLView.h"
#include "support/BorrowedSurface.h"

namespace testsupport {
namespace {

// Splits seconds into whole seconds and microseconds: 1000.25 becomes 1000 and 250000.
void fixedClock(engine::cc_timeval* now, void* user) {
    const double t = *static_cast<double*>(user);
    now->tv_sec = static_cast<decltype(now->tv_sec)>(t);
    now->tv_usec = static_cast<decltype(now->tv_usec)>((t - static_cast<double>(now->tv_sec)) * 1e6);
}

}  // namespace

void DirectorGLTest::SetUp() {
    HeadlessGLTest::SetUp();
    // A fatal check in the base SetUp() returns only from that function, so this one must stop by
    // itself.
    if (HasFatalFailure()) return;
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::make_unique<BorrowedSurface>(&surface(), nullptr));
    // The view is process-wide: undo what earlier tests made of its design
    // resolution, so one design unit is one pixel of the surface.
    view->setDesignResolutionSize(static_cast<float>(kHeadlessWidth),
                                  static_cast<float>(kHeadlessHeight), engine::kResolutionStretch);
    director()->setFrameClock(&fixedClock, &now_);
    director()->setOpenGLView(view);
}

void DirectorGLTest::TearDown() {
    if (engine::CCDirector::hasSharedDirector()) {
        // end() only asks for the purge; the following mainLoop() carries it out.
        director()->end();
        director()->mainLoop();
    }
    engine::CCEGLView::sharedOpenGLView()->end();
    engine::CCPoolManager::purgePoolManager();
}

engine::CCDirector* DirectorGLTest::director() {
    return engine::CCDirector::sharedDirector();
}

void DirectorGLTest::frame() {
    now_ += 1.0 / 60.0;
    director()->mainLoop();
}

}  // namespace testsupport
