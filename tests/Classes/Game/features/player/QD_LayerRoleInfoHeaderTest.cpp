// The role header bar over the compiled sample layout: every member filled
// from the role record, the bars and their animations on the role pushes,
// the portrait, the three buttons; and a screenshot of the settled bar.

#include "features/player/QD_LayerRoleInfoHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "TopUpShortcut.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/GerData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "textures/CCTextureCache.h"

namespace {

using playertest::Bytes;
using playertest::deliver;

// Drives the role header bar through a role record with known values and checks what its labels,
// bars and portrait then show. SetUp writes the level, title and general tables and fills the
// record; the header is built at the first header() call, so a test can change the record
// beforehand. Later changes reach it as pushes, handed straight to it by deliver() or sent by the
// test server. The bars move over time, so frames() has to run before their shares are read. The
// last two tests compare a drawn frame with a painted one and count live objects.
class RoleHeader : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        // Level 3 runs from 300 to 600.
        table("role_level_exp.xml", "levels",
              "<level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"300\"/><level value=\"3\" exp=\"600\"/>"
              "<level value=\"4\" exp=\"1000\"/><level value=\"5\" exp=\"1000\"/>\n");
        // The two rows cover both kinds of card picture: title 1 names sprite frames, while the
        // male card of title 2 is the path of an image file, which has to be loaded as a texture
        // instead.
        table("title.xml", "titles",
              "<title titleId=\"1\" mcard=\"title_card_m_1.png\" fcard=\"title_card_f_1.png\"/>\n"
              "<title titleId=\"2\" mcard=\"images/role/btn_plus.png\" fcard=\"title_card_f_2.png\"/>\n");
        // Three pictures for one general type, so that the portrait test can tell that the quality
        // digit of the head number picks among them.
        twinTable("general.xml", "generals",
                  "<general gertypeid=\"1023\" gerface=\"head_10_1.png\" gerface2=\"head_10_2.png\" "
                  "gerface3=\"head_10_3.png\"/>\n");
        QD_RoleData* r = role();
        r->setName("Ivo");
        r->setLevel(3);
        // 450 lies halfway through level 3: 150 of the 300 points between 300 and 600, so the
        // experience bar starts at 50 %.
        r->setEXP(450);
        // The energy is above its cap of 120 on purpose: the label has to show the real 215 while
        // the bar stops at 100 %, and the purchase button has nothing to sell.
        r->setEnergy(215);
        r->setEnergyMax(120);
        r->setGold(500);
        r->setGoldBoune(50);
        r->setCoin(123456);
        r->setReputation(777);
        r->setVipLevel(7);
        r->setSex(1);
        r->setTitle(1);
    }

    // Builds the header on first use and puts it on the scene, which then holds the reference;
    // m_header is a plain pointer. A test that needs another starting record must change it before
    // its first call. If create() fails the result is null, so tests assert on it before they read
    // members.
    QD_LayerRoleInfoHeader* header()
    {
        if (m_header == nullptr) {
            m_header = QD_LayerRoleInfoHeader::create();
            if (m_header != nullptr) scene->addChild(m_header);
        }
        return m_header;
    }
    std::string text(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "<none>"; }
    float expShown() { return header()->getExpBar()->getPercentage(); }

    QD_LayerRoleInfoHeader* m_header = nullptr;
};

TEST_F(RoleHeader, EveryMemberIsFilledFromTheRecord)
{
    auto* ger = new GerData();
    ger->setGerID(5);
    // The power is above 4294967295, the largest 32-bit value, so a sum or a format that narrows
    // to 32 bits would show a different number.
    ger->setGerFightPower(12345678901ull);
    QD_TeamData::getInstance()->setPositionGer(2, ger);
    // Gives up the reference that came with new; from here the team store has to hold the general.
    ger->release();

    ASSERT_NE(nullptr, header());
    EXPECT_NE(nullptr, header()->getHeadInfo());
    EXPECT_EQ("Ivo", text(header()->getNameLabel()));
    EXPECT_EQ("3", text(header()->getLevelLabel()));
    EXPECT_EQ("150/300", text(header()->getExpLabel()));
    EXPECT_EQ("215/120", text(header()->getEnergyLabel()));
    // The label shows both kinds of gold as one sum: 500 + 50.
    EXPECT_EQ("550", text(header()->getGoldLabel()));
    std::string coins;
    // The expected text comes from the same helper with the same arguments, so this pins what the
    // label is given, not how the helper formats it.
    NSGameHelper::FormatNumber(coins, 123456, false, "金币：");
    EXPECT_EQ(coins, text(header()->getCoinLabel()));
    EXPECT_EQ("777", text(header()->getReputationLabel()));
    EXPECT_EQ("12345678901", text(header()->getFightPowerLabel()));
    ASSERT_NE(nullptr, header()->getVipNode());
    EXPECT_EQ(1u, header()->getVipNode()->getChildrenCount());
    ASSERT_NE(nullptr, header()->getExpBar());
    ASSERT_NE(nullptr, header()->getEnergyBar());
    EXPECT_FLOAT_EQ(50, header()->getExpBar()->getPercentage());
    EXPECT_FLOAT_EQ(100, header()->getEnergyBar()->getPercentage()) << "215 of 120 is a full bar";
    // The texts lie over their bars.
    EXPECT_GT(header()->getExpLabel()->getZOrder(), header()->getExpBar()->getZOrder());
    EXPECT_GT(header()->getEnergyLabel()->getZOrder(), header()->getEnergyBar()->getZOrder());
}

// Both bars divide by a range that can be zero: the energy cap, and the span of level 5, whose
// table value of 1000 equals that of level 4. The labels still show the plain numbers, 215/0 and
// 0/0, and the shares have to come out as 0.
TEST_F(RoleHeader, ZeroCapOrZeroSpanShowsAnEmptyBar)
{
    role()->setEnergyMax(0);
    role()->setLevel(5);  // 1000 to 1000
    role()->setEXP(1000);
    ASSERT_NE(nullptr, header());
    EXPECT_EQ("215/0", text(header()->getEnergyLabel()));
    EXPECT_FLOAT_EQ(0, header()->getEnergyBar()->getPercentage());
    EXPECT_EQ("0/0", text(header()->getExpLabel()));
    EXPECT_FLOAT_EQ(0, header()->getExpBar()->getPercentage());
}

// After a level-up the bar first runs to full and then restarts from 0 towards the new share.
// Level 4 spans 600 to 1000, so 700 is 100 of 400, or 25 %. The labels change at once, while the
// bar is sampled at 0.35, 0.45, 0.55 and 0.75 s. These times bracket the steps of the animation,
// so a change to its delay or durations moves the samples too.
TEST_F(RoleHeader, LevelPushFillsTheBarThenRunsToTheNewShare)
{
    ASSERT_NE(nullptr, header());
    role()->setLevel(4);  // 600 to 1000
    role()->setEXP(700);  // 25 %
    // The record was changed by hand just above, because the header takes the level and experience
    // it shows from there.
    deliver(header(), 10107, Bytes().u16(4));
    EXPECT_EQ("4", text(header()->getLevelLabel()));
    EXPECT_EQ("100/400", text(header()->getExpLabel()));
    frames(0.35);
    EXPECT_FLOAT_EQ(50, expShown()) << "still waiting";
    frames(0.1);  // 0.45 s: on the way to full
    EXPECT_GT(expShown(), 50);
    frames(0.1);  // 0.55 s: restarted from 0
    EXPECT_LT(expShown(), 25);
    frames(0.2);
    EXPECT_FLOAT_EQ(25, expShown());
}

// A higher share in the same level is one straight move from 50 to 75 %: 525 - 300 = 225 of 300. A
// lower one, 330 with 30 of 300, takes the route over full, as after a level-up, and ends at 10 %.
TEST_F(RoleHeader, ExperiencePushWithinTheLevelMovesDirectly)
{
    ASSERT_NE(nullptr, header());
    role()->setEXP(525);  // 75 %
    deliver(header(), 10108, Bytes().u64(525));
    EXPECT_EQ("225/300", text(header()->getExpLabel()));
    // Sampled between the start of the move and its end, so the share must lie strictly between
    // the old and the new value.
    frames(0.45);
    const float halfway = expShown();
    EXPECT_GT(halfway, 50);
    EXPECT_LT(halfway, 75);
    frames(0.3);
    EXPECT_FLOAT_EQ(75, expShown());

    // Back below: full first, then from 0.
    role()->setEXP(330);  // 10 %
    deliver(header(), 10108, Bytes().u64(330));
    frames(0.45);
    EXPECT_GT(expShown(), 75);
    frames(0.3);
    EXPECT_FLOAT_EQ(10, expShown());
}

// The pushes carry no bytes, so each new text can come only from the record, changed just before.
// The cases build on one another and their order matters: the gold label reads 51 while the bound
// gold is still 50, then 3 once it is 2.
TEST_F(RoleHeader, EnergyAndCurrencyPushesRefreshTheirTexts)
{
    ASSERT_NE(nullptr, header());
    struct Case {
        uint16_t id;
        std::function<void(QD_RoleData*)> change;
        std::function<std::string()> shown;
        std::string want;
    };
    const Case cases[] = {
        {10114, [](QD_RoleData* r) { r->setEnergy(60); }, [&] { return text(header()->getEnergyLabel()); }, "60/120"},
        {10186, [](QD_RoleData* r) { r->setEnergyMax(150); }, [&] { return text(header()->getEnergyLabel()); },
         "60/150"},
        {10111, [](QD_RoleData* r) { r->setGold(1); }, [&] { return text(header()->getGoldLabel()); }, "51"},
        {10112, [](QD_RoleData* r) { r->setGoldBoune(2); }, [&] { return text(header()->getGoldLabel()); }, "3"},
        {10110, [](QD_RoleData* r) { r->setReputation(5); }, [&] { return text(header()->getReputationLabel()); },
         "5"},
        {10109, [](QD_RoleData* r) { r->setCoin(42); }, [&] { return text(header()->getCoinLabel()); }, "42"},
    };
    for (const Case& c : cases) {
        c.change(role());
        deliver(header(), c.id, Bytes());
        EXPECT_EQ(c.want, c.shown()) << c.id;
    }
    frames(0.3);
    // The energy bar also moves over time, so it is read after some frames: 60 of 150 is 40 %.
    EXPECT_FLOAT_EQ(40, header()->getEnergyBar()->getPercentage());
}

// Sends the energy push over a real connection, where the record and the header both receive it.
// The record has to handle it first: if the header ran before it, the label would be refreshed
// with the old 215 and the wait below would not see it change.
TEST_F(RoleHeader, TheHeaderReadsThePushTheRecordStoredFirst)
{
    connect();
    role();
    ASSERT_NE(nullptr, header());
    role()->cs_role_info();  // opens the connection
    // The first frame from the client shows that the connection is up; the server can push only
    // after that.
    ASSERT_TRUE(server.waitForFrames(1));
    ASSERT_TRUE(server.push(10114, Bytes().u16(77).u32(9).data));
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    ASSERT_TRUE(pump.runUntil([&] { return text(header()->getEnergyLabel()) != "215/120"; }));
    EXPECT_EQ("77/120", text(header()->getEnergyLabel()));
    EXPECT_EQ(77, role()->getEnergy());
}

// Covers the same order with a second store. The header takes the power from the team store, so
// the store must have applied the push before the header reads it, or the label would stay at
// 6438.
TEST_F(RoleHeader, TheFightPowerFollowsTheLineUpOnceTheTeamStoreHasTheNewPowers)
{
    connect();
    role();
    auto* ger = new GerData();
    ger->setGerID(5);
    ger->setGerFightPower(6438);
    QD_TeamData::getInstance()->setPositionGer(1, ger);  // the team store registers before the header
    ger->release();
    ASSERT_NE(nullptr, header());
    EXPECT_EQ("6438", text(header()->getFightPowerLabel()));

    role()->cs_role_info();  // opens the connection
    ASSERT_TRUE(server.waitForFrames(1));
    // 10440: one position (2) with its new power, as after a reinforced item.
    ASSERT_TRUE(server.push(10440, Bytes().u16(1).u8(2).u64(6516).data));
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    ASSERT_TRUE(pump.runUntil([&] { return text(header()->getFightPowerLabel()) != "6438"; }));
    EXPECT_EQ("6516", text(header()->getFightPowerLabel()));
    EXPECT_EQ(6516u, QD_TeamData::getInstance()->getFightPower());
}

// Walks one header through the sources of its portrait: a title's card frame by sex, a head
// picture by general type and quality, and a card that is an image file. Each step starts from the
// portrait the previous one left, so the steps can't be reordered freely.
TEST_F(RoleHeader, PortraitFromTheHeadOrTheTitlesCardFrame)
{
    ASSERT_NE(nullptr, header());
    // The local name hides the fixture's frames() for the rest of this test.
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_TRUE(header()->getFace()->isFrameDisplayed(frames->spriteFrameByName("title_card_m_1.png")));

    role()->setSex(2);
    header()->updateHead();
    EXPECT_TRUE(header()->getFace()->isFrameDisplayed(frames->spriteFrameByName("title_card_f_1.png")));

    // Head: quality 3, general type 1023.
    deliver(header(), 10158, Bytes().u8(1).u32(3 * 10000000 + 1023));
    EXPECT_EQ(3u * 10000000 + 1023, role()->getHead());
    // The texture cache gives back the same object for the same path, so comparing pointers is
    // enough to tell which picture is shown.
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->addImage("head_10_3.png"),
              header()->getFace()->getTexture());

    // A result other than 1 changes nothing; a missing title leaves the portrait.
    deliver(header(), 10158, Bytes().u8(2).u32(0));
    EXPECT_EQ(3u * 10000000 + 1023, role()->getHead());
    // A head of 0 sends the lookup to the title, and title 9 is not in the table.
    role()->setHead(0);
    role()->setTitle(9);
    header()->updateHead();
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->addImage("head_10_3.png"),
              header()->getFace()->getTexture());

    // A card frame that is an image file.
    role()->setTitle(2);
    role()->setSex(1);
    header()->updateHead();
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->addImage("images/role/btn_plus.png"),
              header()->getFace()->getTexture());

    // The shared helper shows the same portraits.
    auto* sprite = engine::CCSprite::create();
    // The flag stands for male: false with title 1 gives the female card. The failing calls below
    // use a general type that is not in the table together with title 0, then an unknown title,
    // then no sprite.
    EXPECT_TRUE(NSGameHelper::setRoleIcon(sprite, false, 0, 1));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("title_card_f_1.png")));
    EXPECT_TRUE(NSGameHelper::setRoleIcon(sprite, true, 3 * 10000000 + 1023, 0));
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->addImage("head_10_3.png"), sprite->getTexture());
    EXPECT_FALSE(NSGameHelper::setRoleIcon(sprite, true, 3 * 10000000 + 4, 0));
    EXPECT_FALSE(NSGameHelper::setRoleIcon(sprite, true, 0, 9));
    EXPECT_FALSE(NSGameHelper::setRoleIcon(nullptr, true, 0, 1));
}

TEST_F(RoleHeader, ButtonsBuyEnergyTopUpAndOpenTheRoleDetail)
{
    ASSERT_NE(nullptr, header());
    frame();
    // The taps use the button centres of the layout, in scene coordinates; a button moved in the
    // layout needs its point changed here.
    tap(462, 876);  // energy: 215 of 120, nothing to buy
    frame();
    EXPECT_EQ(std::make_pair(std::string("购买体力"), std::string("体力已满无需购买")), boxTexts());
    clearPopups();
    tap(65, 908);
    frame();
    EXPECT_EQ(std::vector<int>{3}, rolescreens::calls().roleDetailZOrders);
    QD_SceneMain* main = topup::mainSceneOn(scene);
    tap(612, 942);
    frame();
    EXPECT_EQ(kShopPagePay, topup::shownShopPage(main)) << "the shop window on its top-up page";
    // This drops the header too, so m_header must not be used from here on. The nodes go, and a
    // frame runs, before the features are released.
    scene->removeAllChildrenWithCleanup(true);
    frame();
    topup::releaseFeatures();
}

// --- Screenshot ---

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// Compares the drawn bar with a frame painted from flat boxes. Glyph shapes are not compared: each
// text area is masked in both frames, and most are first checked for ink.
TEST_F(RoleHeader, ScreenshotWithTheExperienceBarHalfAndEnergyFull)
{
    const Rgba8 sceneColour{40, 40, 40, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    ASSERT_NE(nullptr, header());
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout's flat-colour art: the band (640 x 130 round 320, 895), the
    // bar backs (208 x 22 round 335, 894 and 335, 870), the experience bar
    // (200 x 14 from x 235, half shown) and the energy bar (whole), the
    // portrait (the male card frame of title 1, 120 x 160 at 0.6) and the
    // two plus buttons (36 x 36).
    const Rgba8 band{0x1c, 0x2a, 0x48, 255};
    const Rgba8 back{0x10, 0x14, 0x18, 255};
    const Rgba8 exp{0x23, 0x75, 0x3a, 255};
    const Rgba8 energy{0xa8, 0x60, 0x0e, 255};
    const Rgba8 portrait{0x3a, 0x6a, 0xd0, 255};
    const Rgba8 plus{0xe0, 0xa9, 0x3a, 255};
    const Box bandBox{320, 895, 640, 130};
    const Box expBack{335, 894, 208, 22};
    const Box energyBack{335, 870, 208, 22};
    // A box is given by centre and size. The full bar runs from x 235 to 435, so its shown half
    // ends at 335 and has its centre at 285.
    const Box expBar{285, 894, 100, 14};
    const Box energyBar{335, 870, 200, 14};
    const Box face{65, 908, 72, 96};
    const Box plusEnergy{462, 876, 36, 36};
    const Box plusCharge{612, 936, 36, 36};

    // Later boxes cover earlier ones, so the band comes first, then the bar backs, then the bars
    // on them.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
    paint(expected, bandBox, 0, band);
    paint(expected, expBack, 0, back);
    paint(expected, energyBack, 0, back);
    paint(expected, expBar, 0, exp);
    paint(expected, energyBar, 0, energy);
    paint(expected, face, 0, portrait);
    paint(expected, plusEnergy, 0, plus);
    paint(expected, plusCharge, 0, plus);

    // Labels: checked for ink, then masked with the VIP digits.
    const Rgba8 mask{255, 0, 255, 255};
    const Box texts[] = {{230, 942, 200, 30}, {166, 915, 28, 26}, {590, 942, 200, 26}, {560, 920, 140, 22},
                         {560, 898, 140, 22}, {560, 876, 140, 22}};
    for (const Box& t : texts) EXPECT_TRUE(hasInk(actual, t, band)) << "text at " << t.cx << ", " << t.cy;
    // This box runs from 290 to 380 and crosses the end of the half bar at 335. Two colours lie
    // under the text, so it is masked without an ink check against a single one.
    const Box expText{335, 894, 90, 18};
    const Box energyText{335, 870, 90, 18};
    EXPECT_TRUE(hasInk(actual, energyText, energy)) << "energy text over the bar";
    const Box vip{248, 915, 64, 44};
    // The VIP caption left of the digits; the level, the experience and
    // the energy named left of theirs.
    const Box vipCaption{212, 915, 32, 24};
    EXPECT_TRUE(hasInk(actual, vipCaption, band)) << "the VIP caption";
    const Box captions[] = {{146, 915, 32, 22}, {212, 894, 32, 18}, {212, 870, 32, 18}};
    for (const Box& c : captions) EXPECT_TRUE(hasInk(actual, c, band)) << "caption at " << c.cx << ", " << c.cy;
    // The plus buttons' "+" labels.
    const Box plusSigns[] = {{462, 876, 24, 24}, {612, 936, 24, 24}};
    for (const Box& b : plusSigns) EXPECT_TRUE(hasInk(actual, b, plus)) << "plus at " << b.cx << ", " << b.cy;
    // Runs after the ink checks, because the mask overwrites the texts in the actual frame. Both
    // frames get the same mask, so the masked areas are equal whatever was drawn there; box edges
    // are masked as well, where drawn pixels can blend with their surroundings.
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : plusSigns) paint(*f, b, 0, mask);
        for (const Box& t : texts) paint(*f, t, 0, mask);
        paint(*f, expText, 0, mask);
        paint(*f, energyText, 0, mask);
        paint(*f, vip, 0, mask);
        paint(*f, vipCaption, 0, mask);
        for (const Box& c : captions) paint(*f, c, 0, mask);
        maskEdges(*f, face, 5, mask);
        maskEdges(*f, plusEnergy, 4, mask);
        maskEdges(*f, plusCharge, 4, mask);
        maskEdges(*f, expBar, 1, mask);
        maskEdges(*f, energyBar, 1, mask);
        maskEdges(*f, expBack, 1, mask);
        maskEdges(*f, energyBack, 1, mask);
        maskEdges(*f, bandBox, 1, mask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace

namespace {

// Counts live objects around a header that is created but never added to a scene. If it, or
// anything it registered with, kept a reference, the count would stay higher after the pool is
// drained.
TEST_F(RoleHeader, AHeaderThatNeverEntersASceneGoesWithItsLastReference)
{
    // Tables and singletons the header reads, loaded once before counting.
    QD_LayerRoleInfoHeader* first = QD_LayerRoleInfoHeader::create();
    ASSERT_NE(nullptr, first);
    first->retain();
    first->release();
    frame();
    // Taken after the frame that lets the first header go, so the count holds what the first
    // creation loaded for good but not that header.
    const unsigned int before = engine::CCObject::liveObjectCount();
    QD_LayerRoleInfoHeader* made = QD_LayerRoleInfoHeader::create();
    ASSERT_NE(nullptr, made);
    frame();  // the autorelease pool lets it go
    EXPECT_EQ(before, engine::CCObject::liveObjectCount()) << "a header off stage kept itself alive";
}

}  // namespace
