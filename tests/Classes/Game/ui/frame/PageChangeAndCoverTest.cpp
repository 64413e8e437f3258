// The page-change animation (timelines, the switch while covered, touches
// blocked, removal) and the cover sprite's veil and hole in drawn pixels.

#include "ui/nav/JN_LayerChangeAni.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/QD_RenderLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorStage.h"
#include "support/FileUtilsRoots.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/TestImages.h"

namespace {

using engine::CCPoint;

/// Writes down what happens, in order.
class Recorder : public engine::CCObject {
public:
    // Notes the switch in the same list as the taps, so one comparison covers both what happened
    // and in which order. The sender is kept as a plain pointer without a reference, fit for
    // comparing while the animation is still in the scene.
    void onCovered(engine::CCObject* sender)
    {
        events.push_back("switch");
        this->sender = sender;
    }
    void onTap(engine::CCObject*) { events.push_back("tap"); }
    std::vector<std::string> events;
    engine::CCObject* sender = nullptr;
};

// Provides a running scene and one Recorder that serves as the target of both the animation and
// the button.
class PageChangeTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        // Process-wide services the windows use, made before the leak count starts.
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        QD_TutorialManager::getInstance();
        DirectorStageTest::SetUp();
        engine::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SAMPLE_RESOURCES);
        scene = engine::CCScene::create();
        director()->runWithScene(scene);
        frame();
    }

    /// A full-screen button below everything.
    void buttonBelow()
    {
        engine::CCLayer* image = engine::CCLayer::create();
        image->setContentSize(director()->getWinSize());
        engine::CCMenuItemSprite* item = engine::CCMenuItemSprite::create(
            image, engine::CCLayer::create(), &recorder, static_cast<engine::CallFuncOSelector>(&Recorder::onTap));
        // The menu's origin is the window's centre, so the window-sized item at (0, 0) lies over
        // all of it.
        item->setPosition(CCPoint(0, 0));
        scene->addChild(engine::CCMenu::create(item, nullptr));
    }

    testsupport::FileUtilsRoots roots;
    engine::CCScene* scene = nullptr;
    Recorder recorder;
};

TEST_F(PageChangeTest, TargetIsCalledWhileCoveredThenOpenPlaysAndTheAnimationGoes)
{
    buttonBelow();
    JN_LayerChangeAni* animation = JN_LayerChangeAni::create();
    ASSERT_NE(animation, nullptr);
    // The callback is set before the animation enters the scene, so it is in place when the first
    // timeline ends.
    animation->setCallBack(&recorder, static_cast<engine::CallFuncOSelector>(&Recorder::onCovered));
    scene->addChild(animation, 7);
    frame();
    tap(320, 480);  // blocked while the page changes
    // Two steps of 0.2 s bracket the moment of the switch: nothing after the first, exactly one
    // "switch" after the second. The list being empty here also shows that the tap was swallowed.
    frames(0.2);
    EXPECT_TRUE(recorder.events.empty());
    frames(0.2);
    ASSERT_EQ(recorder.events, std::vector<std::string>{"switch"});
    EXPECT_EQ(recorder.sender, animation);
    // The target is called when "close" has ended and the view is covered. The animation is still
    // in the scene because the opening part has yet to play.
    EXPECT_EQ(animation->getAnimationManager()->getLastCompletedSequenceName(), "close");
    EXPECT_EQ(animation->getParent(), scene);
    // Long enough for the opening part to end, after which the animation takes itself out of the
    // scene. The `animation` pointer is not used from here on.
    frames(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the button's menu is left
    touchBegin(0, 320, 480);
    touchEnd(0, 320, 480);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"switch", "tap"}));
}

TEST_F(PageChangeTest, WithNeitherTargetNorFeatureItOnlyPlaysAndGoes)
{
    JN_LayerChangeAni* animation = JN_LayerChangeAni::create();
    ASSERT_NE(animation, nullptr);
    scene->addChild(animation, 7);
    // No callback is set. The closing part must still run to its end and hand over to the opening
    // part, after which the scene is empty.
    frames(0.4);
    EXPECT_EQ(animation->getAnimationManager()->getLastCompletedSequenceName(), "close");
    frames(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(PageChangeTest, CoverShowsTheSceneThroughTheDiscUnderASeventyPercentVeil)
{
    // A 120-point image: a fully opaque white disc on transparency.
    testsupport::Bytes disc(120 * 120 * 4, 0);
    // The centre of 120 pixels lies between pixels 59 and 60, hence 59.5. Pixels within 58 of it
    // get 255 in all four bytes, opaque white, and the others keep the zeros of a transparent
    // background.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if ((x - 59.5) * (x - 59.5) + (y - 59.5) * (y - 59.5) <= 58 * 58)
                for (int k = 0; k < 4; ++k) disc[static_cast<std::size_t>((y * 120 + x) * 4 + k)] = 255;
    roots.bundle.write("disc.png", testsupport::toString(testsupport::encodeTestPngRgba(120, 120, disc)));

    engine::CCLayerColor* red = engine::CCLayerColor::create(engine::ccColor4B{255, 0, 0, 255}, 640, 960);
    scene->addChild(red);
    engine::CCSprite* cover = engine::CCSprite::create();
    ASSERT_TRUE(QD_RenderLayer::setFileAndPos(cover, "disc.png", CCPoint(200, 300), 1.0f));
    // A missing image is reported by false and leaves the cover as the call before set it up; the
    // pixel checks below still find the hole at (200, 300).
    EXPECT_FALSE(QD_RenderLayer::setFileAndPos(cover, "missing.png", CCPoint(0, 0), 1.0f));
    cover->setPosition(CCPoint(320, 480));
    scene->addChild(cover);
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    // Frame rows run from the top: world y 300 is row 659.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 200, 659, testsupport::Rgba8{255, 0, 0, 255}, 3));
    // 20 columns and 19 rows from the centre is about 28 pixels away, well within the radius of
    // 58.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 180, 640, testsupport::Rgba8{255, 0, 0, 255}, 3));
    // Elsewhere 30 % of the red shows under the black veil (the frame's own
    // alpha channel is not looked at).
    for (auto [x, y] : {std::pair{20, 20}, std::pair{600, 900}, std::pair{200, 560}, std::pair{320, 659}}) {
        // 30 % of 255 is 76.5, hence the 77 below. Besides two points near the corners, (200, 560)
        // lies 99 rows above the hole's centre and (320, 659) 120 columns beside it, both past the
        // radius of 58.
        testsupport::Rgba8 seen = pixels.at(x, y);
        seen.a = 255;
        EXPECT_TRUE(std::abs(seen.r - 77) <= 3 && seen.g == 0 && seen.b == 0) << x << "," << y << ": " << seen;
    }
}

TEST_F(PageChangeTest, CoverFrameMatchesTheVeilWithASquareHole)
{
    // Fully opaque and square, so the hole has straight edges on whole pixels and the entire frame
    // can be compared without masking a soft rim.
    roots.bundle.write("square.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                         100, 100, testsupport::solidRgba(100, 100, 255, 255, 255, 255))));
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{255, 0, 0, 255}, 640, 960));
    engine::CCSprite* cover = engine::CCSprite::create();
    ASSERT_TRUE(QD_RenderLayer::setFileAndPos(cover, "square.png", CCPoint(200, 300), 1.0f));
    cover->setPosition(CCPoint(320, 480));
    scene->addChild(cover);
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    // 30 % of the red under the veil (alpha 0.7 x 0.7 + 0.3); the hole spans
    // world x 150-250 and y 250-350, rows 610-709 from the top.
    testsupport::Frame expected = testsupport::solidFrame(640, 960, testsupport::Rgba8{77, 0, 0, 201});
    // The first row of the hole is 960 - 350 = 610, since rows count from the top while world y
    // counts from the bottom.
    testsupport::fillRect(expected, 150, 610, 100, 100, testsupport::Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(pixels, expected, 3));
}

}  // namespace
