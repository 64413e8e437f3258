/*
 * Checks the easing wrappers: each takes an inner interval action and hands it a reshaped
 * progress. Tables of factories let one test body cover many curves, with a ProbeAction as the
 * inner action to record what it receives. Other tests look at the class and parameters that
 * reverse() and copy() produce, and at elastic periods that the curve cannot use as given. A few
 * run an eased move through the frame driver, to see the effect on a node's position.
 */
#include "actions/CCActionEase.h"

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCMoveBy.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"

using namespace engine;
using actiontests::ActionTest;
using testsupport::ProbeAction;

namespace {

class EaseTest : public ActionTest {};

using MakeEase = std::function<CCActionEase*(CCActionInterval*)>;

struct CurveCase {
    const char* name;
    MakeEase make;
    float time;
    float expected;
};

/// Values worked out by hand (double precision) from the easing equations.
const CurveCase kCurveCases[] = {
    {"in rate 2", [](auto* a) { return CCEaseIn::create(a, 2); }, 0.5f, 0.25f},
    {"out rate 2", [](auto* a) { return CCEaseOut::create(a, 2); }, 0.25f, 0.5f},
    {"in-out rate 2 first half", [](auto* a) { return CCEaseInOut::create(a, 2); }, 0.25f, 0.125f},
    {"in-out rate 2 second half", [](auto* a) { return CCEaseInOut::create(a, 2); }, 0.75f, 0.875f},
    {"elastic in", [](auto* a) { return CCEaseElasticIn::create(a, 0.3f); }, 0.5f, -0.015625f},
    {"elastic out", [](auto* a) { return CCEaseElasticOut::create(a, 0.3f); }, 0.5f, 1.015625f},
    {"elastic in-out, period 0", [](auto* a) { return CCEaseElasticInOut::create(a, 0); }, 0.25f, 0.0119694f},
    {"elastic in-out second half", [](auto* a) { return CCEaseElasticInOut::create(a, 0); }, 0.75f, 0.9880306f},
    {"bounce out first landing", [](auto* a) { return CCEaseBounceOut::create(a); }, 1 / 2.75f, 1.0f},
    {"bounce out", [](auto* a) { return CCEaseBounceOut::create(a); }, 0.5f, 0.765625f},
    {"bounce in", [](auto* a) { return CCEaseBounceIn::create(a); }, 0.5f, 0.234375f},
    {"bounce in-out first half", [](auto* a) { return CCEaseBounceInOut::create(a); }, 0.25f, 0.1171875f},
    {"bounce in-out second half", [](auto* a) { return CCEaseBounceInOut::create(a); }, 0.8f, 0.88625f},
    {"back in", [](auto* a) { return CCEaseBackIn::create(a); }, 0.5f, -0.0876975f},
    {"back out", [](auto* a) { return CCEaseBackOut::create(a); }, 0.6f, 1.0993517f},
    {"back in-out first half", [](auto* a) { return CCEaseBackInOut::create(a); }, 0.25f, -0.0996818f},
    {"back in-out second half", [](auto* a) { return CCEaseBackInOut::create(a); }, 0.75f, 1.0996818f},
    {"plain", [](auto* a) { return CCActionEase::create(a); }, 0.3f, 0.3f},
};

TEST_F(EaseTest, PassesTheReshapedProgressToTheInnerAction) {
    for (const CurveCase& c : kCurveCases) {
        ProbeAction* inner = ProbeAction::create(1.0f);
        CCActionEase* ease = c.make(inner);
        ease->startWithTarget(nullptr);
        ease->update(c.time);
        // Exactly one update must reach the inner action for one update of the ease; the assert
        // also guards the index below.
        ASSERT_EQ(1u, inner->progress.size()) << c.name;
        // The tolerance covers float arithmetic in the curve and the rounding of the table's
        // decimals.
        EXPECT_NEAR(c.expected, inner->progress[0], 1e-5f) << c.name;
    }
}

// Reuses the table only for its factories; the time and expected columns play no part. Curves may
// leave the range 0 to 1 in between, as elastic and back do, but an eased action must still begin
// and finish where the plain one would.
TEST_F(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const CurveCase& c : kCurveCases) {
        ProbeAction* inner = ProbeAction::create(1.0f);
        CCActionEase* ease = c.make(inner);
        ease->update(0.0f);
        ease->update(1.0f);
        EXPECT_NEAR(0.0f, inner->progress[0], 1e-6f) << c.name;
        EXPECT_NEAR(1.0f, inner->progress[1], 1e-6f) << c.name;
    }
}

// Elastic, bounce and back swap "in" for "out" when reversed, since a curve played backwards eases
// at the other end. The in-out forms and the plain wrapper keep their class, and so do the rate
// curves, which invert the rate instead.
TEST_F(EaseTest, ReversesWrapTheReversedInnerActionInTheMirrorCurve) {
    struct Case {
        const char* name;
        MakeEase make;
        // A reference is enough, because the type_info objects that typeid yields live until the
        // program ends.
        const std::type_info& reverseType;
    };
    const Case cases[] = {
        {"in", [](auto* a) { return CCEaseIn::create(a, 2); }, typeid(CCEaseIn)},
        {"out", [](auto* a) { return CCEaseOut::create(a, 2); }, typeid(CCEaseOut)},
        {"in-out", [](auto* a) { return CCEaseInOut::create(a, 2); }, typeid(CCEaseInOut)},
        {"elastic in", [](auto* a) { return CCEaseElasticIn::create(a, 0.3f); }, typeid(CCEaseElasticOut)},
        {"elastic out", [](auto* a) { return CCEaseElasticOut::create(a, 0.3f); }, typeid(CCEaseElasticIn)},
        {"elastic in-out", [](auto* a) { return CCEaseElasticInOut::create(a, 0.3f); }, typeid(CCEaseElasticInOut)},
        {"bounce in", [](auto* a) { return CCEaseBounceIn::create(a); }, typeid(CCEaseBounceOut)},
        {"bounce out", [](auto* a) { return CCEaseBounceOut::create(a); }, typeid(CCEaseBounceIn)},
        {"bounce in-out", [](auto* a) { return CCEaseBounceInOut::create(a); }, typeid(CCEaseBounceInOut)},
        {"back in", [](auto* a) { return CCEaseBackIn::create(a); }, typeid(CCEaseBackOut)},
        {"back out", [](auto* a) { return CCEaseBackOut::create(a); }, typeid(CCEaseBackIn)},
        {"back in-out", [](auto* a) { return CCEaseBackInOut::create(a); }, typeid(CCEaseBackInOut)},
        {"plain", [](auto* a) { return CCActionEase::create(a); }, typeid(CCActionEase)},
    };
    for (const Case& c : cases) {
        CCActionEase* ease = c.make(CCMoveBy::create(2.0f, CCPoint(10, 0)));
        auto* reversed = dynamic_cast<CCActionEase*>(ease->reverse());
        // Must come before the typeid below: applied to a dereferenced null pointer of a
        // polymorphic type, typeid throws std::bad_typeid.
        ASSERT_NE(nullptr, reversed) << c.name;
        EXPECT_EQ(c.reverseType, typeid(*reversed)) << c.name;
        // The wrapper has no duration argument of its own; the 2 seconds come from the move it
        // wraps.
        EXPECT_EQ(2.0f, reversed->getDuration()) << c.name;

        // The inner action is the reversed move.
        CCNode* node = makeNode();
        // Drives the inner action directly, past the ease and the manager, so the curve has no
        // influence on the position: a move by +10 reversed must end at -10.
        reversed->getInnerAction()->startWithTarget(node);
        reversed->getInnerAction()->update(1.0f);
        EXPECT_EQ(-10.0f, node->getPositionX()) << c.name;

        // A scale to an absolute value has no reverse, so the ease must pass the null on and not
        // wrap it.
        EXPECT_EQ(nullptr, c.make(CCScaleTo::create(1.0f, 2.0f))->reverse())
            << c.name << ": no reverse without an inner reverse";
    }
}

TEST_F(EaseTest, RateReverseInvertsTheRateOfInAndOut) {
    // Progress to the power 2 is undone by the power 1/2, hence 0.5. The cast relies on "in"
    // reversing to its own class, which the test above checks by typeid.
    auto* in = static_cast<CCEaseIn*>(CCEaseIn::create(CCMoveBy::create(1, CCPoint(1, 0)), 2)->reverse());
    EXPECT_EQ(0.5f, in->getRate());
    auto* inOut = static_cast<CCEaseInOut*>(
        CCEaseInOut::create(CCMoveBy::create(1, CCPoint(1, 0)), 3)->reverse());
    // The in-out curve is already symmetric, so its rate of 3 comes back as it was, not as 1/3.
    EXPECT_EQ(3.0f, inOut->getRate());
}

TEST_F(EaseTest, ElasticInOutWithPeriodZeroKeepsPointFourFive) {
    CCEaseElasticInOut* ease = CCEaseElasticInOut::create(ProbeAction::create(1.0f), 0.0f);
    // The period is read after an update, so the test holds whether the default is set at creation
    // or on first use.
    ease->update(0.5f);
    EXPECT_FLOAT_EQ(0.45f, ease->getPeriod());
}

// Periods come from downloaded documents: a period of 0 (or below) divided
// by zero and left the eased node's position NaN for good.
TEST_F(EaseTest, ElasticInAndOutTakeTheDefaultPeriodForOneThatIsNotPositive) {
    struct Case {
        const char* name;
        // A plain function pointer takes captureless lambdas only, and their return type must
        // match exactly. That is why the lambdas below spell out CCEaseElastic*, though each
        // create returns a derived type.
        CCEaseElastic* (*make)(CCActionInterval*, float);
    };
    const Case cases[] = {
        {"elastic in",
         [](CCActionInterval* a, float p) -> CCEaseElastic* { return CCEaseElasticIn::create(a, p); }},
        {"elastic out",
         [](CCActionInterval* a, float p) -> CCEaseElastic* { return CCEaseElasticOut::create(a, p); }},
    };
    for (const Case& c : cases) {
        for (float period : {0.0f, -0.5f}) {
            SCOPED_TRACE(std::string(c.name) + " period " + std::to_string(period));
            ProbeAction* expected = ProbeAction::create(1.0f);
            // The reference value comes from the same curve with an explicit 0.3, so no number has
            // to be worked out for each class.
            c.make(expected, 0.3f)->update(0.5f);
            ProbeAction* inner = ProbeAction::create(1.0f);
            CCEaseElastic* ease = c.make(inner, period);
            ease->update(0.5f);
            EXPECT_FLOAT_EQ(0.3f, ease->getPeriod());
            ASSERT_EQ(1u, inner->progress.size());
            EXPECT_FLOAT_EQ(expected->progress[0], inner->progress[0]);
        }
    }

    // The node a move eases stays where finite numbers put it.
    CCNode* node = makeNode();
    node->runAction(CCEaseElasticOut::create(CCMoveTo::create(1.0f, CCPoint(100, 0)), 0.0f));
    driver->tick(0.0f);
    driver->tick(0.5f);
    EXPECT_TRUE(std::isfinite(node->getPositionX()));
    // Elapsed time is now 0.5 + 0.5 = 1 s, where the curve gives 1 and the move lands on its end
    // point.
    driver->tick(0.5f);
    EXPECT_FLOAT_EQ(100.0f, node->getPositionX());
}

// Tiny and huge periods overflowed inside the curve (2π / p, or (u - p/4) ×
// 2π) and the sine of an infinity left the eased position NaN.
TEST_F(EaseTest, ElasticPeriodsOutsideTheWorkingRangeStillGiveFinitePositions) {
    struct Case {
        const char* name;
        CCEaseElastic* (*make)(CCActionInterval*, float);
    };
    const Case cases[] = {
        {"elastic in", [](CCActionInterval* a, float p) -> CCEaseElastic* { return CCEaseElasticIn::create(a, p); }},
        {"elastic out", [](CCActionInterval* a, float p) -> CCEaseElastic* { return CCEaseElasticOut::create(a, p); }},
        {"elastic in-out",
         [](CCActionInterval* a, float p) -> CCEaseElastic* { return CCEaseElasticInOut::create(a, p); }},
    };
    // Covers both ends of float. 2π / 1e-39 is about 6e39, above the float maximum of about
    // 3.4e38, and 3e38 × 2π overflows as well. NaN needs its own entry, because every ordered
    // comparison with it is false and a test such as "period <= 0" lets it through.
    const float periods[] = {1e-39f, 1e-30f, 1e-6f, 3e38f, 1e20f, INFINITY, -3e38f, -1e-39f, NAN};
    for (const Case& c : cases) {
        for (float period : periods) {
            SCOPED_TRACE(std::string(c.name) + " period " + std::to_string(period));
            ProbeAction* inner = ProbeAction::create(1.0f);
            CCEaseElastic* ease = c.make(inner, period);
            // Steps 1 to 99 give 99 samples strictly between 0 and 1; the two ends are covered by
            // the start and end test.
            for (int step = 1; step < 100; ++step) ease->update(static_cast<float>(step) / 100.0f);
            ASSERT_EQ(99u, inner->progress.size());
            for (float progress : inner->progress) ASSERT_TRUE(std::isfinite(progress)) << progress;
            EXPECT_TRUE(std::isfinite(ease->getPeriod()));
            // A period of zero would be finite too, yet still unusable as a divisor, so it is
            // ruled out separately.
            EXPECT_NE(0.0f, ease->getPeriod());
        }
    }
    // A period inside the range is used as given.
    CCEaseElasticOut* kept = CCEaseElasticOut::create(ProbeAction::create(1.0f), 2.5f);
    kept->update(0.5f);
    EXPECT_EQ(2.5f, kept->getPeriod());

    // A node moved by a document's tiny period stays where numbers put it.
    CCNode* node = makeNode();
    node->runAction(CCEaseElasticIn::create(CCMoveTo::create(1.0f, CCPoint(100, 0)), 1e-39f));
    driver->tick(0.0f);
    driver->tick(0.5f);
    EXPECT_TRUE(std::isfinite(node->getPositionX()));
    driver->tick(0.5f);
    EXPECT_FLOAT_EQ(100.0f, node->getPositionX());
}

// The copy must carry the period and own a separate inner action. If two eases shared one,
// starting them on different nodes would make the second target replace the first.
TEST_F(EaseTest, CopyWrapsACopyOfTheInnerActionWithTheSameParameter) {
    CCMoveBy* inner = CCMoveBy::create(1.5f, CCPoint(1, 0));
    CCEaseElasticOut* ease = CCEaseElasticOut::create(inner, 0.4f);
    auto* copy = static_cast<CCEaseElasticOut*>(ease->copy());
    EXPECT_EQ(0.4f, copy->getPeriod());
    EXPECT_EQ(1.5f, copy->getDuration());
    EXPECT_NE(inner, copy->getInnerAction());
    EXPECT_EQ(typeid(CCMoveBy), typeid(*copy->getInnerAction()));
    // copy() hands its reference to the caller, unlike create(), whose results are not released by
    // hand in these tests.
    copy->release();
}

TEST_F(EaseTest, BackOutMoveOvershootsItsEndAndComesBack) {
    CCNode* node = makeNode();
    node->runAction(CCEaseBackOut::create(CCMoveTo::create(1.0f, CCPoint(100, 0))));
    driver->tick(0.0f);
    driver->tick(0.6f);
    // At 0.6 the back-out curve gives 1.0993517, as in the table above, so a move to 100 stands at
    // about 109.935, beyond its end.
    EXPECT_NEAR(109.935f, node->getPositionX(), 1e-3f);
    driver->tick(0.4f);
    EXPECT_FLOAT_EQ(100.0f, node->getPositionX());
    EXPECT_FALSE(hasAction(node));
}

// With nothing to wrap, create must return null and not an ease that would fail later; one curve
// with a rate and one without stand for the two forms of create.
TEST_F(EaseTest, NullInnerActionGivesNull) {
    EXPECT_EQ(nullptr, CCEaseIn::create(nullptr, 2));
    EXPECT_EQ(nullptr, CCEaseBounceOut::create(nullptr));
}

}  // namespace
