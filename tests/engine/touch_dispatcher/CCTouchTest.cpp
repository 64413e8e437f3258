#include "touch_dispatcher/CCTouch.h"

#include <gtest/gtest.h>

using engine::CCTouch;

TEST(CCTouch, FirstInfoSetsTheStartPointAndLaterOnesKeepIt) {
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(3, 10, 20);
    EXPECT_EQ(touch->getID(), 3);
    EXPECT_TRUE(touch->getStartLocationInView().equals({10, 20}));
    EXPECT_TRUE(touch->getLocationInView().equals({10, 20}));
    EXPECT_TRUE(touch->getPreviousLocationInView().equals({0, 0}));

    touch->setTouchInfo(3, 15, 25);
    touch->setTouchInfo(3, 30, 40);
    EXPECT_TRUE(touch->getStartLocationInView().equals({10, 20}));
    EXPECT_TRUE(touch->getPreviousLocationInView().equals({15, 25}));
    EXPECT_TRUE(touch->getLocationInView().equals({30, 40}));
    touch->release();
}
