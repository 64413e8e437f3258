// Shared UI operations on the stage: colours and frames from the tables,
// digits and stars, shields against taps, rich-text and label makers, the
// layout hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCBReader/CCBLiveNodes.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/QD_Aescypt.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "platform/CCFileUtils.h"
#include "model/player/JN_CardProperty.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/DirectorStage.h"
#include "support/FileUtilsRoots.h"
#include "textures/CCTextureCache.h"
#include "support/GameTestSeams.h"

namespace {

using engine::CCPoint;
using engine::CCSize;
using namespace NSGameHelper;

/// Records the activations of a full-screen menu item under the shields.
class TapTarget : public engine::CCObject {
public:
    // The sender is ignored; only the number of activations matters. A tap that a shield swallowed
    // leaves the count unchanged, which is how the shield tests tell blocked from passed.
    void onTap(engine::CCObject*) { ++taps; }
    int taps = 0;
};

// Gives each test a running scene, a small card-star table written for the test, and six named
// sprite frames. The two table singletons are destroyed both before and after a test, so rows
// parsed for one test never answer lookups in another.
class NSGameHelperStage : public testsupport::DirectorStageTest {
protected:
    void SetUp() override {
        // The layout reader's shared library lives for the whole process.
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        DirectorStageTest::SetUp();
        // The sample resources must be on the search path before the texture further down is
        // loaded from "images/common".
        engine::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SAMPLE_RESOURCES);
        // The card-star table is read only in its scrambled form.
        roots.bundle.write("xml/car_change.xb", scrambled(R"(<Property>
  <item star="3" cardFrame="card3" headFrameColor="10,20,30" MonsterHeadFrame="headM3" ItemHeadFrame="headI3"
        rankFrame1="rank1" rankFrame2="rank2" rankFrame3="rank3"/>
  <item star="3" cardFrame="second" headFrameColor="1,1,1"/>
  <item star="4" cardFrame="card4" headFrameColor="300,-5"/>
</Property>)"));
        // Drop whatever an earlier user of the process had parsed, so that the lookups in the test
        // read the table written just above.
        QD_DescriptionCommonTable::destroyInstance();
        JN_CardPropertyMgr::destroyInstance();
        scene = engine::CCScene::create();
        director()->runWithScene(scene);
        frame();
        // Named frames cut from one sample image, told apart by their rectangles.
        engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage("images/common/box_bg.png");
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with the named frames absent.
        ASSERT_NE(texture, nullptr);
        const char* names[] = {"card3", "headM3", "headI3", "rank1", "rank2", "rank3"};
        // Frame i has its left edge at x = i, which makes the edge an identity: card3 is 0, headM3
        // is 1, headI3 is 2, and rank1 to rank3 are 3 to 5. The tests compare against these
        // numbers, so reordering the names changes the expected values.
        for (int i = 0; i < 6; ++i)
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(static_cast<float>(i), 0, 10, 10)),
                names[i]);
    }
    void TearDown() override {
        QD_DescriptionCommonTable::destroyInstance();
        JN_CardPropertyMgr::destroyInstance();
        DirectorStageTest::TearDown();
    }

    /// The ".xb" twin of an XML text.
    static std::string scrambled(const std::string& plain) {
        std::string out;
        // Iterating as unsigned char keeps bytes above 127, such as those of UTF-8 text, from
        // reaching encodeByte as negative values.
        for (unsigned char c : plain) out += static_cast<char>(QD_Aescypt::encodeByte(c));
        // The text is closed by one more byte, 0xFF, which goes through the same encoding as the
        // rest.
        out += static_cast<char>(QD_Aescypt::encodeByte(0xFF));
        return out;
    }

    // Tells which of the fixture's named frames a sprite shows, by the left edge of its texture
    // rectangle.
    static float shownFrameX(engine::CCSprite* sprite) { return sprite->getTextureRect().origin.x; }

    /// A full-screen button at menu priority `priority`, counting taps.
    void fullScreenButton(int priority) {
        engine::CCLayer* image = engine::CCLayer::create();
        // An empty layer has nothing to draw, but its size becomes the touch area of the item,
        // here the whole window.
        image->setContentSize(director()->getWinSize());
        engine::CCMenuItemSprite* item = engine::CCMenuItemSprite::create(
            image, engine::CCLayer::create(), &target, static_cast<engine::CallFuncOSelector>(&TapTarget::onTap));
        // A menu sits at the centre of the window and an item is anchored at its own middle, so
        // (0, 0) makes the window-sized item cover the window exactly.
        item->setPosition(CCPoint(0, 0));
        engine::CCMenu* menu = engine::CCMenu::create(item, nullptr);
        // Touch handlers with a lower priority number are asked first, so this value decides
        // whether the button stands before or behind the layer under test.
        menu->setTouchPriority(priority);
        scene->addChild(menu);
    }

    testsupport::FileUtilsRoots roots;
    engine::CCScene* scene = nullptr;
    // Held by value in the fixture, so the address given to the menu item stays valid until after
    // TearDown.
    TapTarget target;
};

TEST_F(NSGameHelperStage, QualityColourComesFromTheQualityTable)
{
    engine::CCSprite* node = engine::CCSprite::create();
    setQualityColor(node, 3);
    EXPECT_EQ(node->getColor().r, 0);
    EXPECT_EQ(node->getColor().g, 160);
    EXPECT_EQ(node->getColor().b, 255);
    setQualityColor(node, 99);  // no row: unchanged
    EXPECT_EQ(node->getColor().g, 160);
    // A null node has to be tolerated. There is nothing to compare afterwards; the test passes if
    // the call returns.
    setQualityColor(nullptr, 3);
}

TEST_F(NSGameHelperStage, StarRowsGiveColoursAndFrames)
{
    JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cardFrame, "card3");  // the first row of a star counts
    // Colour parts are clamped to a byte, so 300 in "300,-5" reads as 255. The third part is
    // absent from that text and reads as 0.
    EXPECT_EQ(JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(4)->headFrameColor.r, 255);
    EXPECT_EQ(JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(4)->headFrameColor.b, 0);
    EXPECT_EQ(JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(9), nullptr);

    engine::CCSprite* sprite = engine::CCSprite::create("images/common/box_bg.png");
    setColorByStar(sprite, 3);
    EXPECT_EQ(sprite->getColor().r, 10);
    EXPECT_EQ(sprite->getColor().g, 20);
    EXPECT_EQ(sprite->getColor().b, 30);
    setQualityFrameByStar(sprite, 3);
    // Left edge 0 is "card3", the cardFrame of the first star-3 row, and not the "second" of the
    // duplicate row.
    EXPECT_EQ(shownFrameX(sprite), 0);
    // Ranks 0 to 9 show rankFrame1 (x 3), 10 to 19 rankFrame2 (x 4), and 20 rankFrame3 (x 5). Rank
    // 21 is past the last band and falls back to rankFrame1. The pairs sit on both sides of each
    // border.
    const std::pair<int, float> ranks[] = {{0, 3}, {9, 3}, {10, 4}, {19, 4}, {20, 5}, {21, 3}};
    for (const auto& [rank, x] : ranks) {
        setRankFrame(sprite, 3, rank);
        EXPECT_EQ(shownFrameX(sprite), x) << rank;
    }
    // Kind 1 picks ItemHeadFrame, "headI3" at x 2. Rank 25 would be high enough for an effect,
    // which makes the empty child list below meaningful.
    setHeadFrame(sprite, 3, 1, 25);
    EXPECT_EQ(shownFrameX(sprite), 2);
    EXPECT_EQ(sprite->getChildrenCount(), 0u);  // items get no rank effect
    setHeadFrame(sprite, 3, 7, 25);             // any other kind is a general
    EXPECT_EQ(shownFrameX(sprite), 1);
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
    // The sprite was never added to the scene, so no removal will stop the actions running beneath
    // it; the test has to do so itself.
    sprite->cleanup();  // the effect's timeline runs on its nodes
}

TEST_F(NSGameHelperStage, RankEffectsReplaceTheSpriteChildren)
{
    engine::CCSprite* sprite = engine::CCSprite::create("images/common/box_bg.png");
    for (int rank : {5, 15, 25}) {
        // A placeholder child goes in before each call. At rank 5 the count must drop to 0, which
        // shows that old children are cleared even when no effect follows; at 15 and 25 the
        // placeholder and the former effect give way to one new child.
        sprite->addChild(engine::CCNode::create());
        getHeadEffectsByRank(sprite, rank);
        ASSERT_EQ(sprite->getChildrenCount(), rank < 10 ? 0u : 1u) << rank;
        if (rank >= 10) {
            auto* effect = static_cast<engine::CCNode*>(sprite->getChildren()->objectAtIndex(0));
            // The effect sits in the middle of the image: box_bg.png is 48 points wide, and half
            // of that is 24.
            EXPECT_EQ(effect->getPosition().x, 24);
            EXPECT_EQ(effect->getPosition().y, 24);
            // Its glow never rests: a walk waiting for the screen to settle must not wait for it.
            EXPECT_NE(engine::extension::CCBLiveNodes::find(effect), nullptr) << rank;
        }
    }
    sprite->cleanup();
}

TEST_F(NSGameHelperStage, VipDigitsSitAroundTheCentre)
{
    engine::CCNode* node = engine::CCNode::create();
    // Odd sizes show the rounding of the centre: 101 / 2 gives 50 and 41 / 2 gives 20, not 50.5
    // and 20.5, in the positions checked below.
    node->setContentSize(CCSize(101, 41));
    setVIPNumber(12, node);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    auto* tens = static_cast<engine::CCSprite*>(node->getChildren()->objectAtIndex(0));
    auto* units = static_cast<engine::CCSprite*>(node->getChildren()->objectAtIndex(1));
    EXPECT_TRUE(tens->isFrameDisplayed(cache->spriteFrameByName("01.png")));
    EXPECT_TRUE(units->isFrameDisplayed(cache->spriteFrameByName("02.png")));
    // The two digits meet at the centre line. Sprites are anchored at their middle, so the units
    // digit stands half its own width to the right of 50 and the tens digit half its own width to
    // the left.
    EXPECT_FLOAT_EQ(units->getPosition().x, 50 + units->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(tens->getPosition().x, 50 - tens->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(units->getPosition().y, 20);

    // A negative level is ignored altogether: the two digits of 12 stay where they were.
    setVIPNumber(-1, node);
    EXPECT_EQ(node->getChildrenCount(), 2u);
    // A new number replaces the old digits instead of adding to them, and a single digit is
    // centred on 50 itself.
    setVIPNumber(7, node);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(0))->getPosition().x, 50);
    setVIPNumber(3, nullptr);
}

TEST_F(NSGameHelperStage, CentredStarsMoveByTheMissingHalfAndTheRestHide)
{
    std::vector<engine::CCNode*> stars;
    for (int i = 0; i < 5; ++i) {
        engine::CCSprite* star = engine::CCSprite::create("images/common/box_bg.png");
        star->setScaleX(0.5f);
        // The stars stand at 0, 24, 48, 72 and 96. The spacing equals the drawn width of one star,
        // 48 points at scale 0.5.
        star->setPosition(CCPoint(static_cast<float>(i) * 24, 0));
        stars.push_back(star);
    }
    // Two of five stars are missing, so the shown ones move right by half of 2 x 24, which is 24:
    // from 0, 24, 48 to 24, 48, 72. That keeps the group centred on the same middle, 48.
    centerStars(stars.data(), 5, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(stars[static_cast<std::size_t>(i)]->getPosition().x, i * 24 + 24.0f);
    EXPECT_TRUE(stars[2]->isVisible());
    EXPECT_FALSE(stars[3]->isVisible());
    EXPECT_FALSE(stars[4]->isVisible());
    // The shift is applied to the current positions and does not start from the original ones, so
    // with nothing missing the first star keeps the 24 from the call before.
    centerStars(stars.data(), 5, 5);  // all shown: nothing moves
    EXPECT_FLOAT_EQ(stars[0]->getPosition().x, 24);
}

TEST_F(NSGameHelperStage, FirstShieldLeavesTheBottom135PointsFree)
{
    fullScreenButton(0);
    scene->addChild(createDisableTouchLayer1());
    frame();
    // y 100 lies in the free strip below 135 and reaches the button. The taps at 140 and 900 lie
    // above it and must not, so the count stays at 1.
    tap(320, 100);
    EXPECT_EQ(target.taps, 1);
    tap(320, 140);
    tap(320, 900);
    EXPECT_EQ(target.taps, 1);
}

TEST_F(NSGameHelperStage, SecondShieldLeavesTheTopAndBottom110PointsFree)
{
    fullScreenButton(0);
    scene->addChild(createDisableTouchLayer12());
    frame();
    // On a stage 960 points high the free strips are y below 110 and y above 850. 100 and 955 fall
    // inside them; 120, 480 and 845 fall between them and are swallowed.
    tap(320, 100);
    tap(320, 955);
    EXPECT_EQ(target.taps, 2);
    tap(320, 120);
    tap(320, 480);
    tap(320, 845);
    EXPECT_EQ(target.taps, 2);
}

TEST_F(NSGameHelperStage, TouchBlockerTakesEveryTouchAtPriorityZero)
{
    // The button gets priority 1 so that the blocker, at 0, is asked before it.
    fullScreenButton(1);
    QD_MessageBox3* blocker = createDisableTouchLayer();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getChildrenCount(), 0u);
    EXPECT_EQ(blocker->getTouchPriority(), 0);
    scene->addChild(blocker);
    frame();
    tap(320, 10);
    tap(320, 480);
    EXPECT_EQ(target.taps, 0);
    // The same tap now reaches the button, which proves that the blocker, and not the position,
    // had stopped it, and that its touch handling ends with its removal.
    blocker->removeFromParent();
    tap(320, 480);
    EXPECT_EQ(target.taps, 1);
}

TEST_F(NSGameHelperStage, EscapedPlayerNameShowsLiterallyInTheRunAroundIt)
{
    // The name imitates a markup tag. escapeRichText swaps its "<" for the full-width "＜", so the
    // parser no longer sees a tag opening; the ">" can stay as it is.
    const std::string name = "<prop ff000000-99>Bob";
    RichBox* box = createRichBox(("{prop ff00ff00-20}Hi " + escapeRichText(name) + "!{prop ffff0000-20} end").c_str(),
                                 CCSize(600, 100), 0);
    ASSERT_NE(box, nullptr);
    const auto& rows = box->getParser()->getRowElement();
    ASSERT_EQ(rows.size(), 1u);
    // One run for each of the two real tags. Had the name's tag been obeyed, "Bob" would have
    // started a further run with its own colour and size.
    ASSERT_EQ(rows[0]->elements.size(), 2u);
    EXPECT_EQ(rows[0]->elements[0]->text, "Hi ＜prop ff000000-99>Bob!");
    // The digits after "prop" are the colour as alpha, red, green, blue, and the number after the
    // dash is the font size: "ff00ff00-20" is opaque green at 20.
    EXPECT_EQ(rows[0]->elements[0]->color, 0xFF00FF00u);
    EXPECT_EQ(rows[0]->elements[0]->fontSize, 20);
    EXPECT_EQ(rows[0]->elements[1]->text, " end");
    EXPECT_EQ(rows[0]->elements[1]->color, 0xFFFF0000u);
    EXPECT_FALSE(box->isTouchEnabled());
    EXPECT_FLOAT_EQ(box->getContentSize().width, 600);
}

TEST_F(NSGameHelperStage, LabelTextIsBoxedTo26Points)
{
    engine::CCLabelTTF* label = createLabelText("text", CCSize(200, 60));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontSize(), 26);
    EXPECT_EQ(label->getDimensions().width, 200);
    // The label takes the height of the box it was given, 60, although the single line of text is
    // lower than that.
    EXPECT_EQ(label->getContentSize().height, 60);
    EXPECT_STREQ(label->getString(), "text");
}

TEST_F(NSGameHelperStage, SpriteFramesOfWholeImages)
{
    engine::CCSpriteFrame* frame = createSpriteFrame("images/common/box_bg.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect().size.width, 48);
    EXPECT_EQ(createSpriteFrame("images/missing.png"), nullptr);
    engine::CCSprite* sprite = engine::CCSprite::create("images/common/wait_ring.png");
    setSpriteFrame(sprite, "images/common/box_bg.png");
    EXPECT_EQ(sprite->getContentSize().width, 48);
    // A file that cannot be loaded leaves the sprite on its former image, so the width is still
    // 48.
    setSpriteFrame(sprite, "images/missing.png");
    EXPECT_EQ(sprite->getContentSize().width, 48);
    setSpriteFrameWithFrameCache(sprite, "rank2");
    EXPECT_EQ(shownFrameX(sprite), 4);
}

TEST_F(NSGameHelperStage, LayoutHookStretchesNineSliceMembersOnly)
{
    engine::extension::CCScale9Sprite* slice = engine::extension::CCScale9Sprite::create();
    ASSERT_NE(slice, nullptr);
    scene->addChild(slice);
    slice->setContentSize(CCSize(100, 100));
    // The height by which the window exceeds the 960-point design. On a stage of exactly 960 it is
    // 0, and the stretched height is then 100 as well.
    const float extra = director()->getWinSize().height - 960;
    EXPECT_EQ(PreReadScale9Sprite(slice, "other"), 0);
    EXPECT_FLOAT_EQ(slice->getContentSize().height, 100);
    PreReadScale9Sprite(slice, "scale9sprite_bg");
    EXPECT_FLOAT_EQ(slice->getContentSize().height, 100 + extra);
    engine::CCNode* plain = engine::CCNode::create();
    plain->setContentSize(CCSize(10, 10));
    // The member name is the one that triggers stretching, but the node is not a nine-slice
    // sprite, so its size must stay.
    PreProcessNode(plain, "scale9sprite_bg");
    EXPECT_FLOAT_EQ(plain->getContentSize().height, 10);
    EXPECT_FALSE(adjustScrollNode(nullptr));
    // The game lays out layout members as the reader binds them.
    installGameTestSeams();
    EXPECT_EQ(engine::extension::CCBReader::getMemberLayoutHook(), &PreReadScale9Sprite);
}

/// Cells of 200 x 100, `count` of them.
class Cells : public engine::extension::CCTableViewDataSource {
public:
    CCSize cellSizeForTable(engine::extension::CCTableView*) override { return CCSize(200, 100); }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table, unsigned int) override
    {
        // Reuses a cell that has scrolled out of view when the table has one, and otherwise makes
        // a new one.
        engine::extension::CCTableViewCell* cell = table->dequeueCell();
        return cell ? cell : engine::extension::CCTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return count; }
    // Open to change between two reloads, which lets a test shrink the content under a scrolled
    // table.
    unsigned int count = 10;
};

TEST_F(NSGameHelperStage, ReloadKeepsTheScrollPositionWithinTheNewContent)
{
    Cells cells;
    engine::extension::CCTableView* table = engine::extension::CCTableView::create(&cells, CCSize(200, 300));
    table->reloadData();
    scene->addChild(table);
    // Ten cells of 100 make 1000 points in a 300-point view, so valid offsets run from 300 - 1000
    // = -700 to 0. The move is not animated, so it is in effect at once.
    table->setContentOffset(CCPoint(0, -400), false);
    reloadDataWithNoMove(table);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -400);  // still inside [-700, 0]
    cells.count = 5;                                      // content 500: offsets [-200, 0]
    reloadDataWithNoMove(table);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -200);
    reloadDataWithNoMove(nullptr);
    // The table refers to `cells`, a local of this test, so it leaves the scene before that object
    // goes out of scope.
    scene->removeChild(table, true);
}

TEST_F(NSGameHelperStage, WidgetsTakeTitlesAndFramesForEveryState)
{
    engine::extension::CCControlButton* button = engine::extension::CCControlButton::create();
    ASSERT_NE(button, nullptr);
    setControlButtonTitleAllState(button, "OK");
    // The states are single bits: normal, highlighted, disabled and selected. Each is asked on its
    // own, so a title set for the normal state alone would not pass.
    for (unsigned int state : {1u, 2u, 4u, 8u}) {
        ASSERT_NE(button->getTitleForState(state), nullptr);
        EXPECT_STREQ(button->getTitleForState(state)->getCString(), "OK") << state;
    }
    // The item starts without images, so the normal image found below can only have come from the
    // call.
    engine::CCMenuItemImage* item = engine::CCMenuItemImage::create();
    setMenuItemImage4AllState(item, "rank2");
    auto* normal = dynamic_cast<engine::CCSprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(shownFrameX(normal), 4);
    // A name the frame cache does not know changes nothing; the item still shows "rank2" at x 4.
    setMenuItemImage4AllState(item, "no such frame");
    EXPECT_EQ(shownFrameX(dynamic_cast<engine::CCSprite*>(item->getNormalImage())), 4);
    setControlButtonTitleAllState(nullptr, "x");
    setMenuItemImage4AllState(nullptr, "rank2");
}

}  // namespace
