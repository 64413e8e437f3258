#pragma once

// DirectorGLTest that also fails when engine objects outlive the director:
// the pools are drained before the director starts, and after it is purged no
// more CCObjects may be alive than before.

#include "support/DirectorGLTest.h"
#include "support/ObjectLeakCheck.h"

namespace testsupport {

class LeakCheckedDirectorTest : public DirectorGLTest {
protected:
    void SetUp() override {
        liveAtStart_ = drainPoolsAndCountLiveObjects();
        DirectorGLTest::SetUp();
    }
    void TearDown() override {
        DirectorGLTest::TearDown();
        EXPECT_EQ(liveAtStart_, engine::CCObject::liveObjectCount()) << "CCObjects leaked";
    }

private:
    unsigned int liveAtStart_ = 0;
};

}  // namespace testsupport
