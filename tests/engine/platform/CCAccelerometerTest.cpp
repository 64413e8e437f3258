/*
 * Feeds made-up readings into the process-wide motion source and checks what comes out at a
 * delegate registered through CCAccelerometer. A reading enters at the source's didAccelerate, is
 * turned to the current interface orientation and ends in Tilt, which keeps a copy, the record's
 * address and a count. Orientation and delegate live in the shared source and outlast a test, so
 * the fixture resets both afterwards.
 */
#include "platform/CCAccelerometer.h"

#include <gtest/gtest.h>

#include "platform/CCAccelerometerDelegate.h"
#include "platform/linux/AccelerometerDispatcher.h"

using engine::AccelerometerDispatcher;
using engine::CCAcceleration;
using engine::CCInterfaceOrientation;

namespace {

class Tilt : public engine::CCAccelerometerDelegate {
public:
    void didAccelerate(CCAcceleration* acceleration) override {
        last = *acceleration;
        // The address is kept only to compare identity between readings; values are checked
        // through the copy in last, because the next reading reuses the same record.
        record = acceleration;
        ++count;
    }
    CCAcceleration last;
    CCAcceleration* record = nullptr;
    int count = 0;
};

/// Leaves the shared motion source as it found it.
class AccelerometerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The Tilt objects are locals of the test bodies and are gone by now, so the shared source
        // must not keep pointing at one.
        source()->addDelegate(nullptr);
        source()->setInterfaceOrientation(static_cast<int>(CCInterfaceOrientation::Portrait));
    }
    static AccelerometerDispatcher* source() {
        return AccelerometerDispatcher::sharedAccelerometerDispather();
    }
};

struct OrientationCase {
    int orientation;
    double x, y;
};

class AccelerometerOrientationTest : public AccelerometerTest,
                                     public ::testing::WithParamInterface<OrientationCase> {};

// The reading (0.5, 0.2, -0.8) as each interface orientation turns it.
TEST_P(AccelerometerOrientationTest, ReadingIsRotatedToTheInterfaceOrientation) {
    const OrientationCase& c = GetParam();
    engine::CCAccelerometer accelerometer;
    Tilt tilt;
    accelerometer.setDelegate(&tilt);
    source()->setInterfaceOrientation(c.orientation);
    // For orientation 3 the result is (-y, x) = (-0.2, 0.5), for 4 it is (y, -x) = (0.2, -0.5). z
    // and the timestamp pass through unchanged in each case.
    source()->didAccelerate(0.5, 0.2, -0.8, 12.5);
    ASSERT_EQ(tilt.count, 1);
    EXPECT_DOUBLE_EQ(tilt.last.x, c.x);
    EXPECT_DOUBLE_EQ(tilt.last.y, c.y);
    EXPECT_DOUBLE_EQ(tilt.last.z, -0.8);
    EXPECT_DOUBLE_EQ(tilt.last.timestamp, 12.5);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, AccelerometerOrientationTest,
    ::testing::Values(OrientationCase{1, 0.5, 0.2},    // portrait: unchanged
                      OrientationCase{2, -0.2, -0.5},  // upside down: swapped, both negated
                      OrientationCase{3, -0.2, 0.5},   // landscape right
                      OrientationCase{4, 0.2, -0.5},   // landscape left
                      OrientationCase{0, 0.5, 0.2},    // unknown: unchanged
                      OrientationCase{7, 0.5, 0.2}));

TEST_F(AccelerometerTest, NullDelegateStopsReadingsAndTheRecordIsReused) {
    engine::CCAccelerometer accelerometer;
    Tilt tilt;
    accelerometer.setDelegate(&tilt);
    source()->didAccelerate(0.1, 0.2, 0.3, 1.0);
    CCAcceleration* first = tilt.record;
    source()->didAccelerate(0.4, 0.5, 0.6, 2.0);
    EXPECT_EQ(tilt.record, first) << "one record object for every reading";

    accelerometer.setDelegate(nullptr);
    // With the delegate removed this third reading reaches nobody, so the count stays at 2.
    source()->didAccelerate(0.7, 0.8, 0.9, 3.0);
    EXPECT_EQ(tilt.count, 2);
}

TEST_F(AccelerometerTest, IntervalReachesTheMotionSource) {
    engine::CCAccelerometer accelerometer;
    accelerometer.setAccelerometerInterval(0.05f);
    EXPECT_FLOAT_EQ(source()->getAccelerometerInterval(), 0.05f);
}

}  // namespace
