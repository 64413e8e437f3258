/*
 * Drives a button with simulated touches, and with direct calls, and checks the control events,
 * sounds, zoom and layout that follow. The first fixture puts a button into a running scene and
 * writes its events and its tap sounds into one log, so a test can compare their order as a single
 * list. The second fixture builds a button from a label and a background without adding it to a
 * scene, and reads sizes, visibility and per-state entries straight after each call. Both rely on
 * the director being set up first, and the second empties the autorelease pool before the director
 * goes down.
 */
#include "GUI/CCControlExtension/CCControlButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "actions/CCScaleTo.h"
#include "cocoa/CCString.h"
#include "cocoa/CCPoolManager.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ControlTestKit.h"
#include "support/DirectorStage.h"
#include "support/LogCapture.h"
#include "support/TapSoundRecorder.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"

using namespace engine;
using namespace engine::extension;
using controltest::EventRecorder;

namespace {

using Log = std::vector<std::string>;

// Nine low bits, values 1 to 256, one for each control event: 0x1FF is 511, the sum of 1, 2, 4 and
// so on up to 256. A single registration with this mask therefore hears whatever the button sends.
constexpr unsigned int kAllEvents = 0x1FF;

bool sameColor(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

/// A running scene with one 100 x 60 button centred at (200, 300) whose
/// every event goes to the log.
class ControlButtonTest : public testsupport::DirectorStageTest {
protected:
    // The director has to exist before any node is made, so the base fixture runs first. The
    // button gets its size, place and listener before the scene starts, and one frame is run so
    // that the tests begin with the scene already on stage.
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        // Sounds go to the same list as the events. A separate list would show that both happened
        // but not which came first.
        sounds.log = &log;
        button = CCControlButton::create();
        ASSERT_NE(button, nullptr);
        button->setPreferredSize(CCSize(100, 60));
        button->setPosition(CCPoint(200, 300));
        button->addTargetWithActionForControlEvents(&recorder, EventRecorder::kOnEvent, kAllEvents);
        scene = CCScene::create();
        scene->addChild(button);
        director()->runWithScene(scene);
        frame();
    }

    Log log;
    testsupport::TapSoundRecorder sounds;
    // The prefix makes an entry read as "e:" plus the event's number, so a touch that goes down
    // and comes up inside leaves "e:1" and "e:32".
    EventRecorder recorder{&log, "e"};
    CCControlButton* button = nullptr;
    CCScene* scene = nullptr;
};

// The press is checked in two steps: the tagged action must exist at once with its duration of
// 0.05 s, and the scale must have arrived after 0.1 s, twice that duration. Release changes the
// state immediately, while the scale needs another run of frames to get back to 1.
TEST_F(ControlButtonTest, PressShrinksToNineTenthsAndReleaseRestoresOverFiftyMilliseconds)
{
    touchBegin(0, 200, 300);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(CCControlStateHighlighted, button->getState());
    auto* zoom = dynamic_cast<CCScaleTo*>(button->getActionByTag(kZoomActionTag));
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(0.05f, zoom->getDuration());
    frames(0.1);
    EXPECT_FLOAT_EQ(0.9f, button->getScale());

    touchEnd(0, 200, 300);
    EXPECT_EQ(CCControlStateNormal, button->getState());
    frames(0.1);
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
}

// Selection only stops the shrinking: the press still sends touch down (1), plays the click and
// sends touch up inside (32). Disabling refuses the touch as a whole, so neither events nor sound
// may reach the log.
TEST_F(ControlButtonTest, SelectedButtonDoesNotShrinkAndDisabledButtonRefusesTouches)
{
    button->setSelected(true);
    touchBegin(0, 200, 300);
    frames(0.1);
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
    touchEnd(0, 200, 300);
    EXPECT_EQ((Log{"e:1", "sound:click.mp3", "e:32"}), log);

    log.clear();
    // Selection is cleared before disabling, so that the state read next, and the missing zoom
    // after it, come from the disabled flag alone.
    button->setSelected(false);
    button->setEnabled(false);
    EXPECT_EQ(CCControlStateDisabled, button->getState());
    touchBegin(0, 200, 300);
    frames(0.1);
    touchEnd(0, 200, 300);
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlButtonTest, ZoomOffRunsNoZoomAction)
{
    button->setZoomOnTouchDown(false);
    touchBegin(0, 200, 300);
    // Looked up by tag before any frame runs, when an action that had been started could not yet
    // have finished and been removed.
    EXPECT_EQ(nullptr, button->getActionByTag(kZoomActionTag));
    touchEnd(0, 200, 300);
}

// The button covers x 150 to 250, so 210 is inside and 400 and 420 are outside. The moves give in
// turn: drag inside (2), exit (16), drag outside (4), enter (8) and exit (16) again. Exit is sent
// once per crossing, not for each move outside. Lifting at 400 ends with touch up outside (64).
TEST_F(ControlButtonTest, DraggingOutAndBackSendsExitOnceThenEnter)
{
    touchBegin(0, 200, 300);
    touchMove(0, 210, 300);  // inside
    touchMove(0, 400, 300);  // out
    EXPECT_FALSE(button->isHighlighted());
    touchMove(0, 420, 300);  // still out
    touchMove(0, 200, 300);  // back in
    EXPECT_TRUE(button->isHighlighted());
    touchMove(0, 400, 300);
    touchEnd(0, 400, 300);  // lifted outside: no sound
    EXPECT_EQ((Log{"e:1", "e:2", "e:16", "e:4", "e:8", "e:16", "e:64"}), log);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(button->isPushed());
}

// The sound entry must stand between touch down and touch up inside. A handler of event 32 can
// thus count on the sound having been started already, and a changed file name takes effect on the
// next tap.
TEST_F(ControlButtonTest, TapInsidePlaysClickBeforeTouchUpInsideHandlers)
{
    tap(200, 300);
    EXPECT_EQ((Log{"e:1", "sound:click.mp3", "e:32"}), log);

    log.clear();
    button->setSoundFile("gong.mp3");
    tap(200, 300);
    EXPECT_EQ((Log{"e:1", "sound:gong.mp3", "e:32"}), log);
}

// Cancelling goes through the view instead of a touch helper, so the whole path from the view to
// the button is covered. The button must drop both its highlight and its pushed flag, and send 128
// in place of either touch-up event.
TEST_F(ControlButtonTest, CancelledTouchUnhighlightsAndSendsCancel)
{
    touchBegin(0, 200, 300);
    int ids[] = {0};
    float xs[] = {200};
    // The view counts y from the top edge and the scene counts it from the bottom. On this
    // 960-point stage, the button's y of 300 is handed over as 660.
    float ys[] = {960 - 300};
    view()->handleTouchesCancel(1, ids, xs, ys);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isPushed());
    EXPECT_EQ((Log{"e:1", "e:128"}), log);
}

// The button itself stays visible throughout; only its parent is hidden. The refusal must
// therefore come from looking up the chain of parents, and showing the parent again is enough to
// make the same tap work.
TEST_F(ControlButtonTest, TouchUnderInvisibleAncestorIsRefused)
{
    CCNode* holder = CCNode::create();
    // Leaving the old parent gives up that parent's reference. The extra retain carries the button
    // over to the new parent, and the matching release comes only after addChild has taken hold of
    // it.
    button->retain();
    button->removeFromParentAndCleanup(false);
    holder->addChild(button);
    button->release();
    scene->addChild(holder);
    holder->setVisible(false);
    tap(200, 300);
    EXPECT_TRUE(log.empty());
    holder->setVisible(true);
    tap(200, 300);
    EXPECT_EQ((Log{"e:1", "sound:click.mp3", "e:32"}), log);
}

TEST_F(ControlButtonTest, TouchOutsideEnclosingScrollViewRectIsRefused)
{
    // A 300 x 100 view at (0, 0) whose container holds the button centred at
    // (150, 100): its upper half lies above the view rectangle.
    CCScrollView* scroll = CCScrollView::create(CCSize(300, 100));
    scroll->setContentSize(CCSize(300, 400));
    scroll->setPosition(CCPoint(0, 0));
    button->retain();
    button->removeFromParentAndCleanup(false);
    scroll->addChild(button);
    button->release();
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    button->setPosition(CCPoint(150, 100));
    scene->addChild(scroll);
    frame();

    // The button is 60 high and centred at y 100, so it covers y 70 to 130, while the view ends at
    // 100. Both taps hit the button, 115 above the view's edge and 85 below it, which leaves the
    // enclosing view as the only difference between them.
    tap(150, 115);  // on the button, outside the view
    EXPECT_TRUE(log.empty());
    tap(150, 85);   // on the button, inside the view
    EXPECT_EQ((Log{"e:1", "sound:click.mp3", "e:32"}), log);
}

// Checks layout and per-state entries on a button that is never added to a scene. No frame is run
// here, so results must be in place as soon as the call that changes them returns.
class ButtonLayoutTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        label = CCLabelTTF::create("Fight", "Helvetica", 20);
        background = CCScale9Sprite::create();
        button = new CCControlButton;
        button->autorelease();
        ASSERT_TRUE(button->initWithLabelAndBackgroundSprite(label, background));
    }
    // The three pointers below own nothing. Once the pool is emptied they may point at destroyed
    // nodes, so nothing after that step may use them. The font cache is cleared next, and the
    // director goes last.
    void TearDown() override
    {
        // Bitmap-font labels' atlases observe the notification centre: let
        // the test's autoreleased nodes go before the director purges it.
        CCPoolManager::sharedPoolManager()->finalize();
        FNTConfigRemoveCache();
        DirectorStageTest::TearDown();
    }
    CCLabelTTF* label = nullptr;
    CCScale9Sprite* background = nullptr;
    CCControlButton* button = nullptr;
};

// The margins count on both sides: the default 8 and 2 add 16 to the title's width and 4 to its
// height, and margins of 3 and 5 add 6 and 10. The title's box is read once at the start, since it
// does not depend on the margins.
TEST_F(ButtonLayoutTest, WithoutPreferredSizeBackgroundWrapsTitlePlusMargins)
{
    const CCSize text = label->boundingBox().size;
    ASSERT_GT(text.width, 0);
    // This getter answers the horizontal margin, despite its name.
    EXPECT_EQ(8, button->getHorizontalOrigin());
    EXPECT_EQ(2, button->getVerticalMargin());
    EXPECT_FLOAT_EQ(text.width + 16, background->getContentSize().width);
    EXPECT_FLOAT_EQ(text.height + 4, background->getContentSize().height);
    EXPECT_FLOAT_EQ(text.width + 16, button->getContentSize().width);
    EXPECT_FLOAT_EQ(text.height + 4, button->getContentSize().height);
    // Both sit at the middle of the button.
    EXPECT_FLOAT_EQ(button->getContentSize().width / 2, label->getPosition().x);
    EXPECT_FLOAT_EQ(button->getContentSize().height / 2, background->getPosition().y);

    button->setMargins(3, 5);
    EXPECT_FLOAT_EQ(text.width + 6, background->getContentSize().width);
    EXPECT_FLOAT_EQ(text.height + 10, background->getContentSize().height);
}

// A preferred size replaces title plus margins, also for backgrounds added later. A size of (0, 0)
// brings the title-based layout back, which is why the width is again the text plus 16.
TEST_F(ButtonLayoutTest, PreferredSizeSizesEveryBackgroundAndZeroSidesTakeTheTitle)
{
    const CCSize text = label->boundingBox().size;
    button->setPreferredSize(CCSize(200, 80));
    EXPECT_TRUE(background->getContentSize().equals(CCSize(200, 80)));
    EXPECT_TRUE(button->getContentSize().equals(CCSize(200, 80)));

    // A background set afterwards takes the preferred size too.
    CCScale9Sprite* pressed = CCScale9Sprite::create();
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    EXPECT_TRUE(pressed->getPreferredSize().equals(CCSize(200, 80)));
    EXPECT_FALSE(pressed->isVisible());

    button->setPreferredSize(CCSize(0, 0));
    EXPECT_FLOAT_EQ(text.width + 16, button->getContentSize().width);

    // A background whose preferred width is 0 takes the title's width.
    button->setPreferredSize(CCSize(150, 50));
    background->setPreferredSize(CCSize(0, 50));
    // The background's size was changed behind the button's back, so the layout has to be asked
    // for. The zero width then becomes the bare title width, without the 16 of margins, while the
    // given height of 50 stays.
    button->needsLayout();
    EXPECT_FLOAT_EQ(text.width, background->getContentSize().width);
    EXPECT_FLOAT_EQ(50, background->getContentSize().height);
}

// A state without an entry of its own answers with the normal one, for title, label, background
// and colour alike. The label object here is shared between states, so entering a state must
// rewrite its text and colour, and leaving it must write the normal ones back.
TEST_F(ButtonLayoutTest, StatesWithoutTheirOwnEntriesFallBackToNormal)
{
    EXPECT_STREQ("Fight", button->getTitleForState(CCControlStateDisabled)->getCString());
    EXPECT_EQ(label, button->getTitleLabelForState(CCControlStateSelected));
    EXPECT_EQ(background, button->getBackgroundSpriteForState(CCControlStateHighlighted));

    const ccColor3B red = {255, 0, 0};
    button->setTitleColorForState(red, CCControlStateNormal);
    EXPECT_TRUE(sameColor(button->getTitleColorForState(CCControlStateDisabled), red));

    button->setTitleForState(CCString::create("Locked"), CCControlStateDisabled);
    const ccColor3B grey = {90, 90, 90};
    button->setTitleColorForState(grey, CCControlStateDisabled);
    button->setEnabled(false);
    EXPECT_STREQ("Locked", button->getCurrentTitle()->getCString());
    EXPECT_STREQ("Locked", label->getString());
    EXPECT_TRUE(sameColor(label->getColor(), grey));

    button->setEnabled(true);
    EXPECT_STREQ("Fight", label->getString());
    EXPECT_TRUE(sameColor(label->getColor(), red));
}

TEST_F(ButtonLayoutTest, EachStateShowsOnlyItsOwnLabelAndBackground)
{
    // Off stage, a zoom action would keep the button alive.
    button->setZoomOnTouchDown(false);
    CCLabelTTF* pressedLabel = CCLabelTTF::create("Go!", "Helvetica", 20);
    CCScale9Sprite* pressedBackground = CCScale9Sprite::create();
    button->setTitleLabelForState(pressedLabel, CCControlStateHighlighted);
    button->setBackgroundSpriteForState(pressedBackground, CCControlStateHighlighted);
    EXPECT_EQ(button, pressedLabel->getParent());
    // The label is a direct child of the button at z-order 1, although its state is not the
    // current one. Switching states only changes visibility.
    EXPECT_EQ(1, pressedLabel->getZOrder());

    button->setHighlighted(true);
    EXPECT_TRUE(pressedLabel->isVisible());
    EXPECT_TRUE(pressedBackground->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(background->isVisible());
    EXPECT_EQ(pressedLabel, button->getTitleLabel());

    button->setHighlighted(false);
    EXPECT_FALSE(pressedLabel->isVisible());
    EXPECT_TRUE(label->isVisible());

    // Replacing a state's label removes the old one from the button.
    button->setTitleLabelForState(CCLabelTTF::create("Go", "Helvetica", 20), CCControlStateHighlighted);
    EXPECT_EQ(nullptr, pressedLabel->getParent());
}

// Setting a system font for a state that has no label of its own makes a new one carrying the
// title that the state falls back to, here "Fight". Its size starts at 12, not at the normal
// label's 20, until it is set separately.
TEST_F(ButtonLayoutTest, FontQueriesOnSystemFontLabels)
{
    button->setTitleTTFForState("Courier", CCControlStateHighlighted);
    EXPECT_STREQ("Courier", button->getTitleTTFForState(CCControlStateHighlighted));
    EXPECT_FLOAT_EQ(12, button->getTitleTTFSizeForState(CCControlStateHighlighted));
    button->setTitleTTFSizeForState(24, CCControlStateHighlighted);
    EXPECT_FLOAT_EQ(24, button->getTitleTTFSizeForState(CCControlStateHighlighted));
    auto* made = dynamic_cast<CCLabelTTF*>(button->getTitleLabelForState(CCControlStateHighlighted));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ("Fight", made->getString());

    // A label of another kind answers "" and 0 and ignores size changes.
    button->setTitleLabelForState(CCNode::create(), CCControlStateDisabled);
    EXPECT_STREQ("", button->getTitleTTFForState(CCControlStateDisabled));
    EXPECT_FLOAT_EQ(0, button->getTitleTTFSizeForState(CCControlStateDisabled));
    // No assertion follows because the call has no result to read: it only has to return without
    // treating the plain node as a text label.
    button->setTitleTTFSizeForState(30, CCControlStateDisabled);
}

TEST_F(ButtonLayoutTest, BitmapFontTitleForAState)
{
    // One glyph, "A", 8 x 10, in an 8 x 10 image.
    testsupport::TempDir dir;
    dir.write("one.png", testsupport::toString(testsupport::encodeTestPngRgba(
                             8, 10, testsupport::solidRgba(8, 10, 255, 255, 255, 255))));
    const std::string fnt = dir.write("one.fnt",
                                      "info face=\"One\" size=10\n"
                                      "common lineHeight=10 base=10 scaleW=8 scaleH=10 pages=1\n"
                                      "page id=0 file=\"one.png\"\n"
                                      "chars count=1\n"
                                      "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0\n");
    // The title comes before the font because the label made for the font takes the state's title
    // at that moment. The string uses nothing but "A", the one glyph the font describes.
    button->setTitleForState(CCString::create("AA"), CCControlStateHighlighted);
    button->setTitleBMFontForState(fnt.c_str(), CCControlStateHighlighted);
    EXPECT_EQ(fnt, button->getTitleBMFontForState(CCControlStateHighlighted));
    EXPECT_STREQ("", button->getTitleTTFForState(CCControlStateHighlighted));
    EXPECT_STREQ("", button->getTitleBMFontForState(CCControlStateNormal));

    button->setZoomOnTouchDown(false);
    button->setHighlighted(true);
    auto* shown = dynamic_cast<CCLabelBMFont*>(button->getTitleLabel());
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ("AA", shown->getString());
    // Two glyphs that advance 8 each make 16 for the text, and the margin of 8 on both sides adds
    // the other 16, giving 32.
    EXPECT_FLOAT_EQ(16 + 16, button->getContentSize().width);

    // A font that cannot be read leaves the state's label alone.
    testsupport::LogCapture log;
    button->setTitleBMFontForState("missing.fnt", CCControlStateHighlighted);
    EXPECT_EQ(shown, button->getTitleLabelForState(CCControlStateHighlighted));
}

// Opacity has to reach the hidden background of another state as well. Otherwise the button would
// change its opacity when it is pressed.
TEST_F(ButtonLayoutTest, OpacityReachesEveryStatesBackground)
{
    CCScale9Sprite* pressed = CCScale9Sprite::create();
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    button->setOpacity(100);
    EXPECT_EQ(100, button->getOpacity());
    EXPECT_EQ(100, background->getOpacity());
    EXPECT_EQ(100, pressed->getOpacity());
}

}  // namespace
