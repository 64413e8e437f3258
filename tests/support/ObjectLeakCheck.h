#pragma once

// Leak checks for reference-counted engine objects: a fixture base that drains
// and destroys the autorelease pools around each test and fails when more
// CCObjects are alive afterwards than before.

#include <gtest/gtest.h>

#include "cocoa/CCObject.h"
#include "cocoa/CCPoolManager.h"

namespace testsupport {

/// Drains every pool, destroys the pool manager (and its pools) and answers
/// how many CCObjects are still alive.
inline unsigned int drainPoolsAndCountLiveObjects() {
    engine::CCPoolManager::purgePoolManager();
    return engine::CCObject::liveObjectCount();
}

/// Base fixture: a test that leaves more live objects than it found fails.
/// Pools are purged before and after each test, so tests start without a pool.
class ObjectLeakTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = drainPoolsAndCountLiveObjects(); }
    void TearDown() override {
        EXPECT_EQ(drainPoolsAndCountLiveObjects(), liveAtStart_) << "CCObjects leaked by the test";
    }

private:
    unsigned int liveAtStart_ = 0;
};

}  // namespace testsupport
