// The rich-text box: labels from the parser's rows, sizing, finger scrolling
// with its glide, which touches it claims, and clipping in the drawn frame.

#include "ui/frame/RichBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/DirectorStage.h"
#include "support/FramePixels.h"
#include "touch_dispatcher/CCTouch.h"

namespace {

using engine::CCLabelTTF;
using engine::CCPoint;

class RichBoxTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override {
        DirectorStageTest::SetUp();
        scene = engine::CCScene::create();
        director()->runWithScene(scene);
        // The director takes up a new scene in its loop, so one frame passes before a test adds
        // boxes to it.
        frame();
    }

    // Fills in the content first and calls reparse afterwards, because the labels and the size are
    // worked out from those fields at that moment. The box then joins the scene, so a test that
    // wants it elsewhere has to remove it first.
    RichBox* makeBox(const std::string& text, float width, float height, int scrollable, int lineSpace = 0) {
        RichBox* box = RichBox::create();
        sRbfContent* content = box->getRbContent();
        content->text = text;
        content->width = width;
        content->height = height;
        content->scrollable = scrollable;
        content->lineSpace = lineSpace;
        box->reparse();
        scene->addChild(box);
        return box;
    }

    // Labels are children in the order of the text runs. Neither the index nor the type is
    // checked, so callers first make sure that enough labels exist.
    static CCLabelTTF* label(RichBox* box, unsigned index) {
        return static_cast<CCLabelTTF*>(box->getContentNode()->getChildren()->objectAtIndex(index));
    }

    // The rows are separated by a slash and the letter n, which is the parser's own row break and
    // not a newline character. The opening tag applies to the rows after it.
    static std::string manyRows(int rows) {
        std::string text = "<prop ffffffff-20>";
        for (int i = 0; i < rows; ++i) text += "row " + std::to_string(i) + "/n";
        return text;
    }

    engine::CCScene* scene = nullptr;
};

TEST_F(RichBoxTest, LabelsTakeColourOpacityAndRowAlignment)
{
    for (int align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        // The first field is read as opacity, red, green, blue: 80112233 gives opacity 0x80 and
        // the colour 11, 22, 33. The last field is the row's alignment: 0 left, 1 centre, 2 right.
        RichBox* box = makeBox("<prop 80112233-20-Helvetica-0-" + std::to_string(align) + ">word", 300, 100, 0);
        ASSERT_EQ(box->getContentNode()->getChildrenCount(), 1u);
        CCLabelTTF* word = label(box, 0);
        EXPECT_STREQ(word->getString(), "word");
        EXPECT_EQ(word->getColor().r, 0x11);
        EXPECT_EQ(word->getColor().g, 0x22);
        EXPECT_EQ(word->getColor().b, 0x33);
        EXPECT_EQ(word->getOpacity(), 0x80);
        // Anchored at its top left corner, a label's position is where its text starts and where
        // its top edge lies. The expected coordinates below depend on this.
        EXPECT_EQ(word->getAnchorPoint().x, 0);
        EXPECT_EQ(word->getAnchorPoint().y, 1);
        const float runWidth = box->calculateRealWidth(0);
        // For a run 60 wide in the box of 300, the three alignments give x = 0, (300 - 60) / 2 =
        // 120 and 300 - 60 = 240.
        const float expectedX = align == 0 ? 0 : align == 1 ? (300 - runWidth) / 2 : 300 - runWidth;
        EXPECT_FLOAT_EQ(word->getPosition().x, expectedX);
        EXPECT_FLOAT_EQ(word->getPosition().y, box->getContentSize().height);
        box->removeFromParent();
    }
}

TEST_F(RichBoxTest, VerticalAlignmentPlacesARunAtTopMiddleOrBottomOfItsRow)
{
    for (int vAlign : {0, 1, 7}) {
        SCOPED_TRACE(vAlign);
        // The large first run sets the row's height and leaves the small second run room to move.
        // The 7 stands for a value other than 0 and 1, which places the run at the bottom.
        RichBox* box = makeBox("<prop ffffffff-40>B<prop ffffffff-12-Helvetica-" + std::to_string(vAlign) + ">s", 300, 100, 0);
        ASSERT_EQ(box->getContentNode()->getChildrenCount(), 2u);
        const auto& row = *box->getParser()->getRowElement()[0];
        const float top = box->getContentSize().height;
        const float free = static_cast<float>(row.height) - row.elements[1]->size.height;
        // With more than 4 points to spare, top, middle and bottom lie clearly apart even after
        // truncation, so one alignment cannot pass for another.
        ASSERT_GT(free, 4);
        // With top at 48 and 33 free, the middle is 48 - 16.5 = 31.5, cut to 31, and the bottom is
        // 15. Leaving out the truncation would make the comparison fail at fractional sizes.
        const float expected = vAlign == 0 ? top : vAlign == 1 ? std::trunc(top - free / 2) : std::trunc(top - free);
        EXPECT_FLOAT_EQ(label(box, 1)->getPosition().y, expected);
        EXPECT_FLOAT_EQ(label(box, 1)->getPosition().x, row.elements[0]->size.width);
        box->removeFromParent();
    }
}

TEST_F(RichBoxTest, SizingFollowsTheScrollSwitch)
{
    const std::string text = manyRows(10);
    RichBox* scrolling = makeBox(text, 250, 60, 1, 3);
    const float real = scrolling->calculateRealHeight();
    float sum = 0;
    // The line space is added to each row, the last one included. Ten rows of height 24 with a
    // space of 3 come to 270, which leaves 210 to scroll in a box of 60.
    for (const auto& row : scrolling->getParser()->getRowElement()) sum += static_cast<float>(row->height + 3);
    EXPECT_FLOAT_EQ(real, sum);
    EXPECT_FLOAT_EQ(scrolling->getContentSize().width, 250);
    EXPECT_FLOAT_EQ(scrolling->getContentSize().height, 60);
    EXPECT_FLOAT_EQ(scrolling->getMaxScroll(), real - 60);
    EXPECT_TRUE(scrolling->isTouchEnabled());

    // With scrolling off, the given height of 60 does not limit the box: it grows to the full
    // text, so there is nothing to scroll and touches stay disabled.
    RichBox* growing = makeBox(text, 250, 60, 0, 3);
    EXPECT_FLOAT_EQ(growing->getContentSize().height, real);
    EXPECT_FLOAT_EQ(growing->getMaxScroll(), 0);
    EXPECT_FALSE(growing->isTouchEnabled());

    RichBox* shortText = makeBox("one row", 250, 60, 1);
    // Text shorter than the box gives a range of 0 and not a negative one, which would let the
    // content move the wrong way.
    EXPECT_FLOAT_EQ(shortText->getMaxScroll(), 0);
}

TEST_F(RichBoxTest, DragMovesTheContentWithinItsRange)
{
    RichBox* box = makeBox(manyRows(20), 300, 100, 1);
    box->setPosition(CCPoint(100, 100));
    frame();
    const float maxScroll = box->getMaxScroll();
    // The range must be well above the 50 points of the first drag, or that drag would already be
    // stopped at the end and could not show a one-to-one movement.
    ASSERT_GT(maxScroll, 120);
    touchBegin(0, 150, 120);
    touchMove(0, 150, 170);
    // Fingers pass through the view's pixel grid: within half a point.
    EXPECT_NEAR(box->getContentNode()->getPosition().y, 50, 0.5);
    // Far beyond the end in one move: the content stops at the full range. The move below goes the
    // other way and stops at 0.
    touchMove(0, 150, 170 + 2 * maxScroll);
    EXPECT_FLOAT_EQ(box->getContentNode()->getPosition().y, maxScroll);
    touchMove(0, 150, -2 * maxScroll);
    EXPECT_FLOAT_EQ(box->getContentNode()->getPosition().y, 0);
    touchEnd(0, 150, -2 * maxScroll);
}

TEST_F(RichBoxTest, ReleaseGlidesWithDecayingSpeedUntilItFallsBelowTwo)
{
    RichBox* box = makeBox(manyRows(40), 300, 100, 1);
    box->setPosition(CCPoint(100, 100));
    frame();
    touchBegin(0, 150, 120);
    touchMove(0, 150, 130);
    touchEnd(0, 150, 130);
    const float moved = box->getContentNode()->getPosition().y;
    EXPECT_NEAR(moved, 10, 0.5);
    // The speed at release is half of the last movement. It is computed from the measured
    // distance, because that can differ slightly from 10.
    EXPECT_FLOAT_EQ(box->getScrollSpeed(), moved * 0.5f);
    float expectedY = moved, speed = box->getScrollSpeed();
    int glideFrames = 0;
    // Repeats the box's own steps: slow down first, then move. From a speed of 5 the first steps
    // are 4.65 and about 4.32, and the thirteenth, about 1.95, is the first below 2. That last
    // step still moves the content, hence a loop that tests at its end.
    do {
        speed *= 0.93f;
        expectedY += speed;
        ++glideFrames;
    } while (speed <= -2 || speed >= 2);
    // The five extra frames would carry the content further if the glide did not stop.
    for (int i = 0; i < glideFrames + 5; ++i) frame();
    EXPECT_NEAR(box->getContentNode()->getPosition().y, expectedY, 1e-3);
    // The speed is not set to zero at the end; it keeps the value that fell below the limit.
    EXPECT_NEAR(box->getScrollSpeed(), speed, 1e-4);
}

TEST_F(RichBoxTest, ANewlyClaimedTouchStopsTheGlide)
{
    RichBox* box = makeBox(manyRows(40), 300, 100, 1);
    box->setPosition(CCPoint(100, 100));
    frame();
    touchBegin(0, 150, 120);
    touchMove(0, 150, 160);
    touchEnd(0, 150, 160);
    // One frame of gliding, so that the next touch meets content that is really moving.
    frame();
    touchBegin(0, 150, 120);
    // Read after the touch has begun but before another frame, so movement in the two frames that
    // follow can come only from a glide still running.
    const float y = box->getContentNode()->getPosition().y;
    frame();
    frame();
    EXPECT_FLOAT_EQ(box->getContentNode()->getPosition().y, y);
    touchEnd(0, 150, 120);
}

TEST_F(RichBoxTest, ClaimsOnlyTheFirstFingerInsideAVisibleScrollableBox)
{
    // The first case is the one that is claimed. The others each change a single value of it, so a
    // refusal points to one condition.
    struct Case {
        const char* name;
        bool visible;
        int scrollable;
        int rows;
        int finger;
        CCPoint where;
        bool claimed;
    };
    const Case cases[] = {
        {"inside", true, 1, 20, 0, CCPoint(150, 150), true},
        {"outside", true, 1, 20, 0, CCPoint(50, 150), false},
        {"hidden", false, 1, 20, 0, CCPoint(150, 150), false},
        {"second finger", true, 1, 20, 1, CCPoint(150, 150), false},
        {"not scrollable", true, 0, 20, 0, CCPoint(150, 150), false},
        {"nothing to scroll", true, 1, 1, 0, CCPoint(150, 150), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichBox* box = makeBox(manyRows(c.rows), 300, 100, c.scrollable);
        box->setPosition(CCPoint(100, 100));
        box->setVisible(c.visible);
        auto* touch = new engine::CCTouch();
        // Touches are given in view coordinates with y counted from the top, while the cases use
        // world coordinates with y from the bottom. In a window 600 high, y = 150 becomes 450.
        const float viewY = director()->getWinSize().height - c.where.y;
        touch->setTouchInfo(c.finger, c.where.x, viewY);
        // The handler is called directly, without the dispatcher, so its answer is seen even for a
        // hidden or non-scrolling box.
        EXPECT_EQ(box->ccTouchBegan(touch, nullptr), c.claimed);
        touch->release();
        box->removeFromParent();
    }
}

TEST_F(RichBoxTest, ScaledParentsScaleTheTouchRectangle)
{
    engine::CCNode* parent = engine::CCNode::create();
    scene->addChild(parent);
    RichBox* box = makeBox(manyRows(20), 100, 50, 1);
    // The box was placed in the scene by makeBox, and a node has to leave its parent before it can
    // be added to another.
    box->removeFromParent();
    parent->addChild(box);
    box->setPosition(CCPoint(100, 100));
    parent->setScale(2);  // the box now covers (200, 200) to (400, 300)
    auto* touch = new engine::CCTouch();
    // The point (390, 290) lies inside only if the parent's scale is counted: unscaled, the box
    // would end at (200, 150). The second point, at x = 190, falls just left of the scaled edge at
    // 200.
    touch->setTouchInfo(0, 390, director()->getWinSize().height - 290);
    EXPECT_TRUE(box->ccTouchBegan(touch, nullptr));
    touch->setTouchInfo(0, 190, director()->getWinSize().height - 290);
    EXPECT_FALSE(box->ccTouchBegan(touch, nullptr));
    touch->release();
}

TEST_F(RichBoxTest, ClippingDrawsTextOnlyInsideTheBox)
{
    // Eight rows at size 40 are far taller than the box, so text would show above or below it if
    // clipping failed.
    std::string text = "<prop ffffffff-40>";
    for (int i = 0; i < 8; ++i) text += "MMMMMMMMMMMMMMMM/n";
    RichBox* box = makeBox(text, 200, 60, 1);
    box->setPosition(CCPoint(100, 400));
    touchBegin(0, 150, 420);
    touchMove(0, 150, 445);  // rows above the box's top now lie outside it
    touchEnd(0, 150, 445);
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    const int height = pixels.height;
    int inside = 0, outside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const testsupport::Rgba8 p = pixels.at(x, y);
            // Dark pixels are taken as background, which also leaves out the faintest edges of the
            // letters.
            if (p.r < 64) continue;
            // The captured frame counts its rows from the top and the box's position counts from
            // the bottom, so y is turned over before the comparison.
            const int glY = height - 1 - y;
            if (x >= 100 && x < 300 && glY >= 400 && glY < 460) ++inside;
            else ++outside;
        }
    }
    // Guards the next check: a frame without text would have nothing outside the box either.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    if (outside) testsupport::saveFrameForInspection(pixels, "clip");
}

}  // namespace

namespace {

TEST_F(RichBoxTest, ThreeColouredRunsScrolledAndClippedShowEachColourAtItsLabelOnly)
{
    RichBox* box = makeBox("<prop ffff0000-40>RRRRRR/n<prop ff00ff00-40>GGGGGG/n<prop ff0000ff-40>BBBBBB/n"
                           "<prop ffff0000-40>RRRRRR",
                           240, 100, 1);
    box->setPosition(CCPoint(200, 400));
    // Scroll by half a row: the first row is cut at the box's top edge.
    const float half = static_cast<float>(box->getParser()->getRowElement()[0]->height) / 2;
    // Moves the content directly, without a finger, so no glide changes the offset before the
    // frame is read. For rows 48 high the scroll is 24: the first row shows its lower half, the
    // third starts 72 below the top and is cut at 100, and the fourth starts at 120, out of view.
    box->contentMove(half);
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));

    const engine::CCRect clip = box->worldRect();
    engine::CCArray* labels = box->getContentNode()->getChildren();
    ASSERT_EQ(labels->count(), 4u);
    int litOutside = 0;
    std::vector<int> litInLabel(4, 0), wrongColour(4, 0);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const testsupport::Rgba8 p = pixels.at(x, y);
            // Judged by the brightest channel, because a pure red, green or blue pixel is dark in
            // the other two.
            if (std::max({p.r, p.g, p.b}) < 96) continue;
            // Half a pixel is added so that the centre of the pixel is tested, not a corner that
            // could lie exactly on an edge.
            const CCPoint world(static_cast<float>(x) + 0.5f, static_cast<float>(pixels.height - 1 - y) + 0.5f);
            if (!clip.containsPoint(world)) {
                ++litOutside;
                continue;
            }
            for (unsigned i = 0; i < 4; ++i) {
                auto* label = static_cast<CCLabelTTF*>(labels->objectAtIndex(i));
                // The label's lower left corner in world space. It already includes the scroll
                // offset and the box's position, so the rectangle is where the label stands in the
                // drawn frame.
                const CCPoint origin = label->convertToWorldSpace(CCPoint(0, 0));
                const engine::CCRect rect(origin.x, origin.y, label->getContentSize().width,
                                          label->getContentSize().height);
                if (!rect.containsPoint(world)) continue;
                ++litInLabel[i];
                // Labels 0 and 3 are red, 1 is green and 2 is blue. A channel that should be 0 may
                // reach 40 before the pixel counts as the wrong colour.
                const std::uint8_t want[3] = {static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 0),
                                              static_cast<std::uint8_t>(i == 1 ? 255 : 0),
                                              static_cast<std::uint8_t>(i == 2 ? 255 : 0)};
                // Anti-aliased edges are darker, never of another hue.
                if ((want[0] == 0 && p.r > 40) || (want[1] == 0 && p.g > 40) || (want[2] == 0 && p.b > 40))
                    ++wrongColour[i];
            }
        }
    }
    EXPECT_EQ(litOutside, 0);
    for (unsigned i = 0; i < 3; ++i) {
        // A minimum of lit pixels for each visible run; without it, a run that was not drawn would
        // pass the colour check.
        EXPECT_GT(litInLabel[i], 50) << "run " << i;
        EXPECT_EQ(wrongColour[i], 0) << "run " << i;
    }
    // The fourth row lies below the box: clipped away entirely.
    EXPECT_EQ(litInLabel[3], 0);
    if (litOutside) testsupport::saveFrameForInspection(pixels, "three-runs");
}

}  // namespace
