#pragma once

// HeadlessGLTest for tests of textured nodes without the director: each test
// runs inside an autorelease pool of its own, and afterwards the shared caches
// that hold GL objects (textures, shader programs, the programs the sprite
// quad queue and the drawing primitives keep, the GL configuration) are
// purged, so the next test starts without them.

#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "shaders/CCDrawingPrimitives.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "support/CCNotificationCenter.h"
#include "support/HeadlessGL.h"
#include "textures/CCTextureCache.h"

namespace testsupport {

class PooledGLTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        engine::CCPoolManager::sharedPoolManager()->push();
    }
    /// A fixture that adds its own tear-down lets go of its objects first,
    /// then calls this.
    void TearDown() override {
        engine::CCPoolManager::sharedPoolManager()->pop();
        engine::CCTextureCache::purgeSharedTextureCache();
        // A drawn sprite leaves the queue holding its program and the
        // merged twin, and a drawn primitive its program, until the director
        // purges them.
        engine::ccDrawFree();
        engine::ccSpriteQuadQueuePurge();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
        // A particle system made without a director registers with the
        // notification center; the director purges it when it ends, so a
        // test without one does it here, leaving no center to a later test.
        engine::CCNotificationCenter::purgeNotificationCenter();
    }
};

}  // namespace testsupport
