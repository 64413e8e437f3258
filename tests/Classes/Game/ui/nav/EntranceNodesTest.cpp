// The banner, hover and level-gated entrance nodes: their looks by the
// feature rows of the sample "xml/functions.xml", their taps and badges.

#include "ui/nav/JN_NodeBannerEntry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/nav/JN_NodeEntryUint.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/LogCapture.h"
#include "support/NodeBoxes.h"
#include "support/TempDirs.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

/// Whether `node` (a sprite) shows the cached frame `name`.
bool shows(engine::CCNode* node, const char* name)
{
    // The cast gives null for a null node or one that is not a sprite, and line by line the result
    // needs sprite, cached frame and match together. A misspelt or not yet loaded frame name
    // therefore fails the expectation instead of crashing.
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

/// A level-gated entrance that counts the openings it is asked for.
class CountingEntry : public JN_NodeEntryUint {
public:
    // Two-step creation: the new object starts with one reference, a failed init gives it back at
    // once, and a good one hands it to the autorelease pool, so a caller that wants to keep the
    // entry must add it to a parent.
    static CountingEntry* create(int type)
    {
        auto* entry = new CountingEntry();
        // Set before init, so that the type is already known while the entry is being built.
        entry->setFunctionType(type);
        if (!entry->init()) {
            entry->release();
            return nullptr;
        }
        entry->autorelease();
        return entry;
    }
    bool setDataSource(NSGameFunction::CCFunctionDataSource*) override { return false; }
    // Opens no window and only counts, so a tap that passed the level gate can be told from a
    // refused one by the number alone.
    void goFunction() override { ++openings; }
    int openings = 0;
};

// Puts the main scene and the function registry under every test and starts the role at level 1.
// The nodes read the role's level and the function table from singletons, so a test changes their
// look by changing those and not by passing values in.
class EntranceNodes : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        // Must run first: the lines below add to the scene, which the base fixture supplies.
        GameWindowTest::SetUp();
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        // Called for its effect, the making of the registry; the returned pointer is not needed
        // here.
        JN_FunctionManager::getInstance();
        QD_RoleData::getInstance()->setLevel(1);
    }
    void TearDown() override
    {
        // The singletons go before the base fixture is torn down, so a level, a table or a
        // registry from one test cannot reach the next.
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        QD_RoleData::destroyInstance();
        GameWindowTest::TearDown();
    }
    std::string toastText()
    {
        // The toast is looked up afresh by its tag on each call, and a missing one is not
        // dereferenced. A toast from an earlier tap can still be found if it has not left the
        // scene.
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    // Owned by the scene, which retains its children; the fixture must not release it.
    QD_SceneMain* main = nullptr;
};

TEST_F(EntranceNodes, ABannerWithoutUnlockLevelShowsItsDisablePictureAndIgnoresTaps)
{
    JN_NodeBannerEntry* banner = JN_NodeBannerEntry::create(504);  // unlock level 0
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    // The role's level 1 is above 0, and still the banner is disabled: an unlock level of 0 means
    // that there is none, not that the feature is open from the start.
    EXPECT_FALSE(banner->isEnabled());
    EXPECT_TRUE(shows(banner->getMenuItemImage()->getNormalImage(), "fn_504_off.png"));
    EXPECT_STREQ(banner->getDesLabel()->getString(), "活动配置");
    // The handler is called directly with no sender. Two frames follow because an enabled banner
    // opens its feature on a later step, so a check without them would pass even if the tap had
    // worked.
    banner->onChapterClicked(nullptr);
    frame();
    frame();
    EXPECT_EQ(openedWindow(main), nullptr);
}

/// The banner's two sparkles stay on its picture: no particle flies past
/// the picture's edge.
TEST_F(EntranceNodes, ABannersSparklesStayOnItsPicture)
{
    JN_NodeBannerEntry* banner = JN_NodeBannerEntry::create(501);
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    // Taken after the banner joined the scene, since the box is in world coordinates and depends
    // on the parents.
    const engine::CCRect picture = testsupport::worldBox(banner->getMenuItemImage());
    int sparkles = 0;
    // The visitor answers false for every node, which keeps the search going through the whole
    // tree; a true at the first particle system would leave the second one unchecked.
    testsupport::findNode(banner, [&](engine::CCNode* node) {
        if (auto* system = dynamic_cast<engine::CCParticleSystem*>(node)) {
            ++sparkles;
            // A margin of 0, where the farthest particle just touches the edge, still passes;
            // below 0 it would stick out. The sparkle's number in the message tells which of the
            // two failed.
            EXPECT_GE(testsupport::marginInside(testsupport::particleReach(system), picture), 0) << sparkles;
        }
        return false;
    });
    // Without this count a banner that had no particle systems at all would pass, as the check
    // above would not run once.
    EXPECT_EQ(sparkles, 2);
}

TEST_F(EntranceNodes, AnEnabledBannersTapOpensTheFeatureOnTheNextActionStep)
{
    JN_NodeBannerEntry* banner = JN_NodeBannerEntry::create(501);
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    EXPECT_TRUE(banner->isEnabled());
    EXPECT_TRUE(shows(banner->getMenuItemImage()->getNormalImage(), "fn_501_on.png"));
    banner->onChapterClicked(nullptr);
    // Checked before any frame has run, to pin down that the tap only schedules the opening.
    EXPECT_EQ(openedWindow(main), nullptr) << "not at once";
    frame();
    EXPECT_NE(openedWindow(main), nullptr) << "the feature opened on the next step";

    // This banner is already on the stage, so its timeline has to run straight away, with no frame
    // in between.
    banner->showActivities(true);
    ASSERT_NE(banner->getAnimationManager()->getRunningSequence(), nullptr);
    EXPECT_STREQ(banner->getAnimationManager()->getRunningSequence()->getName(), "starequip");
    const engine::CCSize unit = JN_NodeBannerEntry::getUnitSize();
    EXPECT_FLOAT_EQ(unit.width, 600);
    EXPECT_FLOAT_EQ(unit.height, 120);
}

TEST_F(EntranceNodes, ABannerOffTheStagePlaysItsEffectsWhenItEntersAndLeavesNothingBehind)
{
    // Event banners hear the server while they sit in a list's recycled row;
    // the fixture's object count fails the test if a timeline started there
    // keeps the banner's nodes alive after the banner is gone.
    JN_NodeBannerEntry* offStage = JN_NodeBannerEntry::create(501);
    ASSERT_NE(offStage, nullptr);
    // The request is made on a banner that has no parent and gets none in this test, so the effect
    // must be put off rather than started.
    offStage->showActivities(true);
    EXPECT_EQ(offStage->getAnimationManager()->getRunningSequence(), nullptr) << "not while off the stage";

    JN_NodeBannerEntry* later = JN_NodeBannerEntry::create(501);
    ASSERT_NE(later, nullptr);
    // Same request, but this banner enters afterwards: the wish has to be remembered until then.
    later->showActivities(true);
    scene->addChild(later);
    // Adding to the running scene makes the node enter at once, which is why the sequence is
    // expected before the next frame.
    ASSERT_NE(later->getAnimationManager()->getRunningSequence(), nullptr) << "played on entering";
    EXPECT_STREQ(later->getAnimationManager()->getRunningSequence()->getName(), "starequip");
    // Lets the started timeline take a step while its banner is still on the stage.
    frame();

    // Shown, then stopped before it entered: nothing plays.
    JN_NodeBannerEntry* stopped = JN_NodeBannerEntry::create(501);
    ASSERT_NE(stopped, nullptr);
    stopped->showActivities(true);
    // The stop has to cancel the remembered wish as well, not just a timeline that is running;
    // otherwise the effect would start on the addChild below.
    stopped->showActivities(false);
    scene->addChild(stopped);
    EXPECT_EQ(stopped->getAnimationManager()->getRunningSequence(), nullptr);
}

TEST_F(EntranceNodes, AHoverEntranceShowsOnlyOpenPicturesAndOpensAtOnce)
{
    JN_NodeHoverEntry* hover = JN_NodeHoverEntry::create(108);  // need level 5, role level 1
    ASSERT_NE(hover, nullptr);
    scene->addChild(hover);
    // The role is at level 1 and the feature needs 5, yet the open picture and name are expected:
    // this kind of entrance does not show a lock.
    EXPECT_TRUE(shows(hover->getMenuItemImage()->getNormalImage(), "fn_108_on.png"));
    EXPECT_TRUE(shows(hover->getNameLabel(), "fn_108_name_on.png"));
    EXPECT_FALSE(hover->getNodeEvent()->isVisible());
    // The tap is passed on in spite of the level, and the refusal with its toast comes from the
    // feature's interface.
    hover->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能5级开放") << "the interface's own gate";
    // Exactly the needed level, so the limit itself counts as open. No frame runs between the tap
    // and the check, unlike with the banner.
    QD_RoleData::getInstance()->setLevel(5);
    hover->onEntranceClicked(nullptr);
    EXPECT_NE(openedWindow(main), nullptr) << "opened at once";

    // Type 503 ends up with a picture named for 114: the one the layout was built with stays when
    // none is set for the type.
    JN_NodeHoverEntry* none = JN_NodeHoverEntry::create(503);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(shows(none->getMenuItemImage()->getNormalImage(), "fn_114_on.png")) << "the layout's own picture";
}

TEST_F(EntranceNodes, ALevelGatedEntranceSaysWhenItOpensAndOpensFromThatLevel)
{
    // One below the 10 that type 109 needs, so the pair 9 and 10 tests both sides of the limit.
    QD_RoleData::getInstance()->setLevel(9);
    CountingEntry* entry = CountingEntry::create(109);
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_TRUE(shows(entry->getMenuIcon()->getNormalImage(), "fn_109_off.png"));
    EXPECT_TRUE(shows(entry->getNamePlate(), "fn_109_name_off.png"));
    // The cast on the first element gives the braced list one common type; with differing pointer
    // types the loop's list could not be deduced.
    for (engine::CCNode* badge : {static_cast<engine::CCNode*>(entry->getOpenStatus()), entry->getFlagNode1(),
                                  entry->getFlagNode2(), entry->getEventNode()}) {
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
    }
    // A refused tap must do two things: name the feature and its level in a toast, and leave
    // goFunction uncalled.
    entry->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "商店将在10级开放");
    EXPECT_EQ(entry->openings, 0);

    QD_RoleData::getInstance()->setLevel(10);
    // Shown by hand first, so that the reset has something to hide and the later check cannot pass
    // by itself.
    entry->getEventNode()->setVisible(true);
    // The entry is asked to look at the level again; the pictures and the enabled state are
    // checked only after this call.
    entry->onResetWnd();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(shows(entry->getMenuIcon()->getNormalImage(), "fn_109_on.png"));
    EXPECT_TRUE(shows(entry->getNamePlate(), "fn_109_name_on.png"));
    EXPECT_FALSE(entry->getEventNode()->isVisible()) << "hidden on every reset";
    // At level 10 the same tap goes through to goFunction, taking the count from 0 to 1.
    entry->onEntranceClicked(nullptr);
    EXPECT_EQ(entry->openings, 1);
}

/// A rectangle as a layout gives it: centre and size, y from the bottom.
struct Box {
    // Whole pixels: the halves below are integer divisions, so width and height should be even, as
    // they are in the boxes used here. An odd size would move the box by half a pixel.
    int cx, cy, w, h;
    int left() const { return cx - w / 2; }
    // Turns the layout's upward y into a frame row, for a frame 960 high. A box with cy 472 and h
    // 84 reaches up to 472 + 42 = 514, so its top row is 960 - 514 = 446.
    int top() const { return 960 - (cy + h / 2); }  // frame rows run from the top
};

/// A generated frame: border colour, fill inside the border; the rounded
/// corners and the edges of the border (smoothed by the generator) masked.
void paintFrame(testsupport::Frame& frame, const Box& box, int border, int radius, testsupport::Rgba8 edge,
                testsupport::Rgba8 fill, testsupport::Rgba8 mask)
{
    // The whole box is filled with the border colour and the inside painted over it, which leaves
    // the border as a ring. For a width of 84 and a border of 4 the inside is 76 wide.
    testsupport::fillRect(frame, box.left(), box.top(), box.w, box.h, edge);
    testsupport::fillRect(frame, box.left() + border, box.top() + border, box.w - 2 * border, box.h - 2 * border,
                          fill);
    // Two passes: inset 0 masks along the outer edge of the border, inset `border` along its inner
    // edge.
    for (int inset : {0, border}) {
        // Each strip is two pixels thick and straddles the edge, one pixel on either side. With
        // left 206 and a border of 4, the left strips cover columns 205 and 206, then 209 and 210,
        // where the inside begins at 210.
        testsupport::fillRect(frame, box.left() + inset - 1, box.top() + inset - 1, box.w - 2 * inset + 2, 2, mask);
        testsupport::fillRect(frame, box.left() + inset - 1, box.top() + box.h - inset - 1, box.w - 2 * inset + 2, 2,
                              mask);
        testsupport::fillRect(frame, box.left() + inset - 1, box.top() + inset - 1, 2, box.h - 2 * inset + 2, mask);
        testsupport::fillRect(frame, box.left() + box.w - inset - 1, box.top() + inset - 1, 2, box.h - 2 * inset + 2,
                              mask);
    }
    // The four corner squares have a side of radius + 1 and lie inside the box. For left 206,
    // width 84 and radius 20 they start at columns 206 and 269, and the second ends with the box
    // at 289.
    for (int x : {box.left(), box.left() + box.w - radius - 1})
        for (int y : {box.top(), box.top() + box.h - radius - 1}) testsupport::fillRect(frame, x, y, radius + 1, radius + 1, mask);
}

TEST_F(EntranceNodes, ScreenshotOfAnOpenAndALockedEntranceSideBySide)
{
    using testsupport::Rgba8;
    const Rgba8 background{20, 40, 30, 255};
    // Drawn behind everything at order -1, in the same colour the expected frame is filled with.
    scene->addChild(engine::CCLayerColor::create({background.r, background.g, background.b, 255}), -1);
    main->setVisible(false);  // only the two entrances are drawn
    // At level 9 a single picture can hold both states: 112 is open from level 1, 109 still waits
    // for 10.
    QD_RoleData::getInstance()->setLevel(9);
    engine::CCNode* left = engine::CCNode::create();
    engine::CCNode* right = engine::CCNode::create();
    // With the icon's centre at (48, 72) in the entrance, these hosts put the icons at (248, 472)
    // and (392, 472), the centres painted below.
    left->setPosition(engine::CCPoint(200, 400));
    right->setPosition(engine::CCPoint(344, 400));
    scene->addChild(left);
    scene->addChild(right);
    ASSERT_TRUE(JN_FunctionManager::getInstance()->bindEntry2Target(112, left));   // open from level 1
    ASSERT_TRUE(JN_FunctionManager::getInstance()->bindEntry2Target(109, right));  // opens at 10
    // The entrances have to be drawn before the surface can be read back.
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // Each entrance: the icon (84 x 84) centred at (48, 72) of the entrance,
    // the name plate (96 x 26) at (48, 16); the generated colours of the sheet.
    const Rgba8 mask{255, 0, 255, 255};
    testsupport::Frame expected = testsupport::solidFrame(640, 960, background);
    paintFrame(expected, {248, 472, 84, 84}, 4, 20, {0xff, 0xf4, 0xd0, 255}, {0x3a, 0x9a, 0xe0, 255}, mask);
    paintFrame(expected, {248, 416, 96, 26}, 2, 12, {0x3a, 0x9a, 0xe0, 255}, {0x2a, 0x3a, 0x60, 255}, mask);
    paintFrame(expected, {392, 472, 84, 84}, 4, 20, {0x8a, 0x8a, 0x8a, 255}, {0x5a, 0x5a, 0x5a, 255}, mask);
    paintFrame(expected, {392, 416, 96, 26}, 2, 12, {0x6a, 0x6a, 0x6a, 255}, {0x30, 0x30, 0x30, 255}, mask);
    // The plates' labels name the feature: ink, then masked.
    using testsupport::layoutframe::hasInk;
    // The glyphs are not compared pixel by pixel; it is enough that something other than the
    // plate's fill is drawn there. This reads the actual frame, so it has to come before the mask
    // is copied into it.
    EXPECT_TRUE(hasInk(actual, {248, 416, 70, 18}, {0x2a, 0x3a, 0x60, 255})) << "the open plate's name";
    EXPECT_TRUE(hasInk(actual, {392, 416, 70, 18}, {0x30, 0x30, 0x30, 255})) << "the locked plate's name";
    // Painted after the plates, because paintFrame would cover it again.
    for (int x : {248, 392}) testsupport::layoutframe::paint(expected, {x, 416, 70, 18}, 0, mask);
    // The top-up entrance carries its red mark at the icon's corner while a
    // package still gives extra diamonds on its first purchase (the sample
    // table's small packages do); the mark is checked, then masked.
    const Box markArea{287, 440, 26, 30};
    bool red = false;
    // The area is given like a layout box: its left column is 287 - 13 = 274 and its top row 960 -
    // (440 + 15) = 505.
    for (int y = markArea.top(); y < markArea.top() + markArea.h; ++y)
        for (int x = markArea.left(); x < markArea.left() + markArea.w; ++x) {
            const Rgba8 p = actual.at(x, y);
            // One clearly red pixel is enough. The colours around the mark do not qualify: the
            // icon's blue fill (58, 154, 224) has too little red, and its light border (255, 244,
            // 208) too much green.
            red = red || (p.r > 180 && p.g < 110 && p.b < 110);
        }
    EXPECT_TRUE(red) << "the top-up entrance's first-purchase mark";
    testsupport::fillRect(expected, markArea.left(), markArea.top(), markArea.w, markArea.h, mask);
    // Copies the mask into the actual frame wherever the expected one has it, so both are equal
    // there and the comparison judges the remaining pixels only. All checks that read the actual
    // frame must be done by now.
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) == mask) testsupport::fillRect(actual, x, y, 1, 1, mask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

/// A bundle with the sample layouts and pictures and its own "xml/" folder.
class OwnTableBundle {
public:
    // Links the sample folders instead of copying them, and writes the function table only if
    // there is text for it; an empty text leaves the bundle without one.
    explicit OwnTableBundle(const std::string& functionsXml)
    {
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be
        // used in a constructor.
        for (const char* folder : {"ccbfiles", "images"})
            EXPECT_EQ(symlink((std::string(CLIENT_SAMPLE_RESOURCES) + "/" + folder).c_str(),
                              (dir.path() + folder).c_str()),
                      0);
        if (!functionsXml.empty()) dir.write("xml/functions.xml", functionsXml);
    }
    // Switches the running program over to this bundle. The configuration is dropped so that its
    // next use reads the table again, and the file utilities are purged after the roots are set,
    // so that the next shared instance starts with the new ones.
    void use(const std::string& writable)
    {
        JN_FunctionConfigure::destroyInstance();
        engine::CCFileUtilsLinux::setResourceRoots(dir.path(), writable);
        engine::CCFileUtils::purgeFileUtils();
    }
    // Holds the files that the resource roots point at, so the bundle must stay in scope while
    // anything is still loaded from it.
    testsupport::TempDir dir;
};

TEST_F(EntranceNodes, TheConfigurationToleratesIncompleteRowsRepeatsAndEmptyPages)
{
    const std::string longName(60, 'N');  // past any fixed 64-byte toast
    OwnTableBundle bundle(
        "<functions resource=\"images/function/function.plist\">\n"
        "  <page name=\"empty\"/>\n"
        "  <page name=\"one\">\n"
        "    <function type=\"109\" level=\"3\" name=\"second\"/>\n"
        "    <function type=\"302\" level=\"2\"/>\n"
        "  </page>\n"
        "  <function type=\"109\" level=\"10\" name=\"" + longName + "\" enable=\"fn_109_on.png\" "
        "disable=\"fn_109_off.png\" openlable=\"fn_109_name_on.png\" closelable=\"fn_109_name_off.png\"/>\n"
        "  <function type=\"110\"/>\n"
        "  <function type=\"70000\" level=\"65537\"/>\n"
        "</functions>\n");
    bundle.use(writable.path());
    JN_FunctionConfigure* config = JN_FunctionConfigure::getInstance();
    // Two rows in page "one" and three at the root. The empty page adds none, and the repeated
    // type 109 is counted twice.
    EXPECT_EQ(config->itemCount(), 5u);
    ASSERT_NE(config->queryFunctionItemByType(109), nullptr);
    // In the file the page's row with level 3 stands before the root's row with level 10, and
    // still 10 is the answer.
    EXPECT_EQ(config->getFunctionLimitLevel(109), 10) << "the root's row comes first and the first found counts";
    const JN_FunctionItem* bare = config->queryFunctionItemByType(110);
    ASSERT_NE(bare, nullptr);
    // Attributes that a row leaves out read as 0 or as empty text; the row itself is kept.
    EXPECT_EQ(bare->getNeedLevel(), 0);
    EXPECT_EQ(bare->getFunctionName(), "");
    EXPECT_EQ(bare->getActivateCcbi(), "");
    // Both numbers are cut to 16 bits: 70000 - 65536 = 4464 is the type the row is found under,
    // and 65537 - 65536 = 1 its level.
    ASSERT_NE(config->queryFunctionItemByType(70000 & 0xFFFF), nullptr) << "16-bit truncation";
    EXPECT_EQ(config->getFunctionLimitLevel(70000 & 0xFFFF), 1);
    // Equal to the level of row 302, which stands in a page: the limit counts as reached, and rows
    // in pages are found too.
    QD_RoleData::getInstance()->setLevel(2);
    EXPECT_TRUE(config->getIsRoleOutOfRestrict(302)) << "no restrictions: the item's level";

    QD_RoleData::getInstance()->setLevel(9);
    CountingEntry* entry = CountingEntry::create(109);
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    entry->onEntranceClicked(nullptr);
    // The name's 60 bytes and the 17 bytes of the UTF-8 ending make 77, more than a 64-byte buffer
    // could hold.
    EXPECT_EQ(toastText(), longName + "将在10级开放") << "the toast is never cut";
}

TEST_F(EntranceNodes, WithoutTheFunctionTableEntrancesStayAsBuilt)
{
    OwnTableBundle bundle("");
    bundle.use(writable.path());
    // Must exist before the first getInstance below, because that call reads the table and writes
    // the error.
    testsupport::LogCapture log;
    JN_FunctionConfigure* config = JN_FunctionConfigure::getInstance();
    EXPECT_TRUE(log.contains("[Error]:FunctionConfigure init failed"));
    // A limit of 0 does not stand for open here: for a type without a row the second question is
    // still answered with false.
    EXPECT_EQ(config->getFunctionLimitLevel(110), 0);
    EXPECT_FALSE(config->getIsRoleOutOfRestrict(110));

    QD_RoleData::getInstance()->setLevel(1);
    engine::CCNode* host = engine::CCNode::create();
    scene->addChild(host);
    ASSERT_TRUE(JN_FunctionManager::getInstance()->bindEntry2Target(102, host));
    // The bound entrance is the host's first child. The array hands out plain objects, hence the
    // step over CCNode before the checked cast.
    auto* entrance = dynamic_cast<JN_FunctionEntranceWnd*>(static_cast<engine::CCNode*>(host->getChildren()->objectAtIndex(0)));
    ASSERT_NE(entrance, nullptr);
    // The configuration would not call the type open, but without a row the entrance keeps the
    // enabled state and picture of its layout.
    EXPECT_TRUE(entrance->isEnabled());
    EXPECT_TRUE(shows(entrance->getMenuIcon()->getNormalImage(), "fn_301_on.png")) << "the layout's own picture";
    entrance->onEntranceClicked(nullptr);
    EXPECT_EQ(openedWindow(main), nullptr) << "without a row the base click does nothing";
    EXPECT_EQ(toastText(), "");
}

}  // namespace
