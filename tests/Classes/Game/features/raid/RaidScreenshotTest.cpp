// The tower raid window open at 60 % HP with two floating hits, compared with
// a frame painted from its layout's flat-colour rectangles. Label areas, the
// rounded edges of the generated images, the hit zone and the common control
// button are masked in both frames; labels and hits are checked for ink. The
// damage ranking over the raid is checked at points of its panel and around it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RaidWindowFixture.h"
#include "features/raid/JN_ResearchInstituteInterface.h"
#include "features/raid/QD_LayerResultHuLao.h"
#include "features/raid/QD_NodeHuLaoPreReport.h"
#include "features/raid/QD_NodeHulaoDamage.h"
#include "ui/frame/ModalDimming.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/widgets/JN_LayerFunctionRule.h"
#include "label_nodes/CCLabelTTF.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace raidscreenshottest {

using raidtest::Bytes;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::overStraight;
using testsupport::layoutframe::paint;
using M = boss_detail::RaidWindow;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBack{44, 20, 18, 255};
const Rgba8 kBoss{0x8a, 0x4a, 0x2a, 255};
const Rgba8 kBarBack{0x30, 0x30, 0x30, 255};
const Rgba8 kYellow{0xe0, 0xd0, 0x40, 255};
const Rgba8 kButton{0x30, 0x60, 0xb0, 255};
/// The offline help's tag, greyed: its handler does nothing, so it takes no finger.
const Rgba8 kGreyed{0x60, 0x60, 0x60, 255};

class RaidScreenshot : public raidtest::RaidWindowTest {
protected:
    /// An open raid window at 60 % HP with two floating hits, over its back
    /// colour: the layout's rectangles match, labels and hits have ink.
    template <typename Window>
    void checkOpenRaidAtSixtyPercent(Window* window, Rgba8 back, Rgba8 bossColour = kBoss)
    {
        M& raid = window->raid();
        clearPopups();
        Bytes hits;
        hits.u16(2);
        bosstest::text(hits, "Nerra").u64(3500);
        bosstest::text(hits, "Tobin").u64(0);
        std::srand(11);
        reply(window, raid.record() == tower() ? 11221 : 12421, hits);
        frame();
        ASSERT_EQ(raid.getBloodTimer()->getSprite(), raid.member(M::kBloodBar1));
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));

        // The back, the boss (220 x 220 at 320, 590), the bar's back and its
        // first 60 % in the 50-75 % colour, and the buttons: fight, ranking,
        // damage ranking, last report, inspiration and leave; the offline
        // help's greyed tag.
        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, back);
        const Box boss{320, 590, 220, 220};
        paint(expected, boss, 0, bossColour);
        paint(expected, Box{320, 750, 400, 24}, 0, kBarBack);
        paint(expected, Box{240, 750, 240, 24}, 0, kYellow);
        const Box buttons[] = {{320, 345, 160, 56}, {90, 215, 160, 56}, {90, 155, 160, 56}, {288, 215, 160, 56},
                               {486, 215, 160, 56}, {548, 805, 160, 56}};
        for (const Box& b : buttons) paint(expected, b, 0, kButton);
        const Box offlineHelp{486, 155, 160, 56};
        paint(expected, offlineHelp, 0, kGreyed);
        EXPECT_TRUE(hasInk(actual, Box{offlineHelp.cx, offlineHelp.cy, 110, 30}, kGreyed)) << "the offline help's text";
        // The leave button keeps a margin to the screen's right edge.
        for (int x = 630; x < 640; ++x)
            EXPECT_TRUE(testsupport::pixelIs(actual, x, kHeight - 1 - 805, back, 4)) << "right of leave at " << x;

        const Box labels[] = {{320, 805, 300, 40}, {70, 815, 80, 30}, {70, 785, 80, 30}, {320, 722, 300, 28},
                              {320, 440, 420, 32}, {320, 410, 300, 32}, {486, 270, 120, 28}, {486, 300, 120, 30}};
        // The hits' band under the boss's title, names over the digits.
        const Box zone{320, 508, 640, 64};
        const Box others[] = {{320, 590, 180, 60}, {560, 590, 44, 44}, {560, 700, 68, 68}, {288, 155, 124, 54}, {486, 128, 160, 28}};
        for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, back)) << "label drawn at " << b.cx << "," << b.cy;
        for (const Box& b : buttons)
            EXPECT_TRUE(hasInk(actual, Box{b.cx, b.cy, 110, 30}, kButton)) << "button text at " << b.cx << "," << b.cy;
        EXPECT_TRUE(hasInk(actual, zone, bossColour)) << "the hits in their band";
        for (testsupport::Frame* f : {&actual, &expected}) {
            for (const Box& b : labels) paint(*f, b, 0, kMask);
            for (const Box& b : buttons) {
                paint(*f, Box{b.cx, b.cy, 120, 34}, 0, kMask);
                maskEdges(*f, b, 8, kMask);
            }
            paint(*f, Box{offlineHelp.cx, offlineHelp.cy, 120, 34}, 0, kMask);
            maskEdges(*f, offlineHelp, 8, kMask);
            for (const Box& b : others) paint(*f, b, 0, kMask);
            paint(*f, zone, 0, kMask);
            maskEdges(*f, boss, 20, kMask);
            maskEdges(*f, Box{320, 750, 400, 24}, 2, kMask);
            maskEdges(*f, Box{240, 750, 240, 24}, 2, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
};

TEST_F(RaidScreenshot, TheOpenTowerRaidAtSixtyPercentWithTwoHits)
{
    describe(tower(), true, 1000000, 600000, 0, 123456, 4);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    checkOpenRaidAtSixtyPercent(window, kBack);
}

TEST_F(RaidScreenshot, TheOpenLabRaidAtSixtyPercentWithTwoHits)
{
    describe(lab(), true, 1000000, 600000, 0, 123456, 4);
    auto* lab201 = new JN_ResearchInstituteInterface();
    auto* window = dynamic_cast<QD_NodeNanMan*>(lab201->createFunctionDialog());
    lab201->release();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    checkOpenRaidAtSixtyPercent(window, Rgba8{16, 36, 40, 255}, Rgba8{42, 122, 138, 255});
}

TEST_F(RaidScreenshot, TheRuleWindowHoldsItsTextInsideItsPanel)
{
    JN_FunctionManager::getInstance();  // the registry holds the rule table and lets it go
    describe(tower(), true, 1000000, 600000, 0, 123456, 4);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    clearPopups();
    window->raid().onRule();
    frames(0.2);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".boss-rule.png");
    JN_LayerFunctionRule* rule = nullptr;
    for (unsigned int i = 0; i < window->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<JN_LayerFunctionRule*>(window->getChildren()->objectAtIndex(i))) rule = found;
    ASSERT_NE(rule, nullptr);
    // gui_function_rule: the panel spans 40 to 600 by 160 to 800, the text
    // area 60 to 580 by 260 to 720, read from its top left corner, above the
    // close (140 x 60 round 320, 210), which says 关闭 as the other rule
    // windows' closes do. The one-line rule gets a panel its size: the title
    // comes down and the close up by half the height saved each.
    const int shift = 770 - static_cast<int>(rule->getTitle()->getPositionY());
    EXPECT_GT(shift, 100) << "a one-line rule leaves no large empty panel";
    const int textTop = static_cast<int>(rule->getRuleNode()->getPositionY() + rule->getRuleNode()->getContentSize().height);
    EXPECT_EQ(textTop, 720 - shift) << "the text keeps its place under the title";
    const int closeY = 210 + shift;
    const Rgba8 panel = actual.at(50, kHeight - 1 - closeY);
    EXPECT_TRUE(hasInk(actual, Box{200, textTop - 20, 260, 36}, panel)) << "the text's first line at the area's top left";
    EXPECT_FALSE(hasInk(actual, Box{20, 480, 30, 400}, actual.at(10, kHeight - 1 - 480)))
        << "nothing left of the panel";
    const Rgba8 blue{0x3a, 0x78, 0xd0, 0xff};
    for (const int x : {262, 378})
        EXPECT_TRUE(testsupport::pixelIs(actual, x, kHeight - 1 - closeY, blue, 4)) << "the close's face at x " << x;
    EXPECT_TRUE(hasInk(actual, Box{320, closeY, 56, 28}, blue)) << "the close's words";
    EXPECT_FALSE(hasInk(actual, Box{560, 770 - shift, 40, 40}, panel)) << "no unlabelled button by the title";
}

TEST_F(RaidScreenshot, TheDamageRankingIsAnOpaquePanelOverTheDimmedRaidClearOfItsButtons)
{
    describe(tower(), true, 1000000, 600000, 0, 123456, 4);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    clearPopups();
    Bytes ranking;
    ranking.u16(2);
    bosstest::text(ranking, "Nerra").u64(3500);
    bosstest::text(ranking, "Tobin").u64(1200);
    reply(window, 11218, ranking);
    ASSERT_NE(window->raid().getReportNode(), nullptr);
    EXPECT_NE(ModalDimming::findDimming(window->raid().getReportNode()), nullptr);
    frames(0.2);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".boss-ranking.png");

    // gui_hulao_rank: the panel (560 x 460 from 40, 311) in its opaque colour
    // between the leave button (top right, 777 - 833) and the lower buttons
    // (up to 303); everything of the raid around it lies under the black
    // dimming at 160: the back, and the leave, ranking, damage ranking and
    // inspiration buttons left of their titles.
    const auto veiled = [](Rgba8 c) { return overStraight(c, {0, 0, 0, 255}, 160 / 255.0); };
    const auto at = [&](int x, int y, Rgba8 c) { return testsupport::pixelIs(actual, x, kHeight - 1 - y, c, 4); };
    EXPECT_TRUE(at(50, 540, Rgba8{50, 30, 26, 255})) << "the panel";
    EXPECT_TRUE(at(590, 320, Rgba8{50, 30, 26, 255})) << "the panel's lower right corner";
    EXPECT_TRUE(at(20, 500, veiled(kBack))) << "the raid's back";
    EXPECT_TRUE(at(250, 295, veiled(kBack))) << "under the panel's foot";
    for (const Box& b : {Box{548, 805, 160, 56}, Box{90, 215, 160, 56}, Box{90, 155, 160, 56}, Box{486, 215, 160, 56}})
        EXPECT_TRUE(at(b.cx - 70, b.cy, veiled(kButton))) << "the button at " << b.cx << "," << b.cy;
}

// A floating hit's digits are red glyphs on nothing: each digit's sprite
// holds some red ink but is mostly clear, and the ten digits' inks differ, so
// a digit sheet of filled blocks (or of one glyph for all) is caught.
TEST_F(RaidScreenshot, AFloatingHitsDigitsAreReadableGlyphsNotBlocks)
{
    scene->addChild(engine::CCLayerColor::create({0, 0, 0, 255}), -1);
    QD_NodeHulaoDamage* hit = QD_NodeHulaoDamage::create(1234567890ull, "Nerra");
    ASSERT_NE(hit, nullptr);
    hit->setPosition(engine::CCPoint(320, 480));
    scene->addChild(hit);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".boss-hit-digits.png");

    engine::CCArray* glyphs = hit->getNumber()->getChildren();
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(glyphs->count(), 11u) << "the minus and ten digits";
    const char digits[] = "-1234567890";
    std::vector<int> inks;
    for (unsigned i = 0; i < glyphs->count(); ++i) {
        auto* glyph = static_cast<engine::CCSprite*>(glyphs->objectAtIndex(i));
        const engine::CCRect box = glyph->boundingBox();
        const engine::CCPoint low = hit->getNumber()->convertToWorldSpace(box.origin);
        const int left = static_cast<int>(std::lround(low.x));
        const int top = kHeight - static_cast<int>(std::lround(low.y + box.size.height));
        const int width = static_cast<int>(std::lround(box.size.width));
        const int height = static_cast<int>(std::lround(box.size.height));
        ASSERT_GT(width * height, 0);
        int red = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const Rgba8 p = actual.at(x, y);
                if (p.r > 120 && p.g < 60 && p.b < 60) ++red;
            }
        const double share = static_cast<double>(red) / (width * height);
        EXPECT_GT(share, 0.03) << "glyph " << digits[i] << " shows ink";
        EXPECT_LT(share, i == 0 ? 0.25 : 0.6) << "glyph " << digits[i] << " is a glyph, not a filled block or bar";
        inks.push_back(red);
    }
    EXPECT_LT(inks[0], inks[1]) << "the minus holds less ink than a 1";
    EXPECT_LT(inks[1], inks[8]) << "a 1 holds less ink than an 8";
}

// Hits land at random points of their zone, so one may fall on another: each
// stands on a dark plate of its own, so the later one covers what it lands
// on instead of mixing its name with the other's figure.
TEST_F(RaidScreenshot, AFloatingHitStandsOnItsOwnPlate)
{
    scene->addChild(engine::CCLayerColor::create({255, 255, 255, 255}), -1);
    QD_NodeHulaoDamage* under = QD_NodeHulaoDamage::create(3500, "Nerra");
    QD_NodeHulaoDamage* over = QD_NodeHulaoDamage::create(42, "Tobin");
    ASSERT_NE(under, nullptr);
    ASSERT_NE(over, nullptr);
    under->setPosition(engine::CCPoint(320, 480));
    over->setPosition(engine::CCPoint(330, 470));
    scene->addChild(under);
    scene->addChild(over);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".boss-hit-plates.png");
    const Rgba8 plate = overStraight({255, 255, 255, 255}, {44, 18, 18, 255}, 235 / 255.0);
    const auto at = [&](int x, int y) { return testsupport::pixelIs(actual, x, kHeight - 1 - y, plate, 6); };
    // The later plate (140 x 64 from 260, 456) over the earlier hit's name
    // and figure; the earlier plate's own corner left of it.
    EXPECT_TRUE(at(263, 459)) << "the later hit's plate";
    EXPECT_TRUE(at(253, 468)) << "the earlier hit's plate";
    EXPECT_TRUE(testsupport::pixelIs(actual, 245, kHeight - 1 - 480, {255, 255, 255, 255}, 2)) << "clear beside them";
}

TEST_F(RaidScreenshot, TheResultAfterAWonFight)
{
    const Rgba8 back{20, 20, 30, 255};
    const Rgba8 body{50, 40, 70, 255};
    QD_LayerResultHuLao* layer = QD_LayerResultHuLao::create(1500, 40, 1, 260000);
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    frames(1.0);  // the "win" timeline is over
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The back, the body (520 x 420 from 60, 280) and the return button.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, back);
    const Box panel{320, 490, 520, 420};
    const Box button{320, 360, 160, 56};
    paint(expected, panel, 0, body);
    paint(expected, button, 0, kButton);
    const Box labels[] = {{320, 650, 200, 40}, {200, 580, 80, 32}, {400, 580, 160, 32}, {200, 520, 80, 32},
                          {400, 520, 160, 32}, {200, 460, 80, 32}, {400, 460, 160, 32}};
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, body)) << "label drawn at " << b.cx << "," << b.cy;
    EXPECT_TRUE(hasInk(actual, Box{320, 360, 110, 30}, kButton)) << "the button's text";
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : labels) paint(*f, b, 0, kMask);
        paint(*f, Box{320, 360, 120, 34}, 0, kMask);
        maskEdges(*f, button, 8, kMask);
        maskEdges(*f, panel, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(RaidScreenshot, TheLastReportWithItsRowsAndTwoLuckyNames)
{
    const Rgba8 back{12, 12, 18, 255};
    const Rgba8 body{50, 30, 26, 255};
    bosstest::deliver(manager(), 11213,
                      lastReport({{"Nerra", 9100000}, {"Tobin", 8300000}, {"Quill", 6400000}}, {"Ivo", "Marrow"},
                                 76000000));
    QD_NodeHuLaoPreReport* node = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    clearPopups();
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The back, the body (560 x 680 from 40, 150) and the back button; the
    // title, the boss level and the time over the body; the rows and the
    // lucky names in the scroll area (520 x 460 from 60, 232) without a
    // scroll: the three rows close up on the lucky names, which follow them
    // at once instead of under eight empty rows.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, back);
    const Box panel{320, 490, 560, 680};
    const Box button{320, 195, 160, 56};
    paint(expected, panel, 0, body);
    paint(expected, button, 0, kButton);
    const Box labels[] = {{320, 790, 200, 40}, {320, 745, 360, 34}, {320, 712, 300, 30}};
    const Box scroll{320, 462, 520, 460};
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, body)) << "label drawn at " << b.cx << "," << b.cy;
    EXPECT_TRUE(hasInk(actual, Box{320, 195, 110, 30}, kButton)) << "the button's text";
    EXPECT_TRUE(hasInk(actual, Box{320, 640, 520, 90}, body)) << "the first rows";
    EXPECT_TRUE(hasInk(actual, Box{320, 516, 300, 24}, body)) << "the first lucky name";
    EXPECT_TRUE(hasInk(actual, Box{320, 476, 300, 24}, body)) << "the second lucky name";
    EXPECT_FALSE(hasInk(actual, Box{320, 340, 520, 200}, body)) << "nothing under the lucky names";
    testsupport::saveFrameForInspection(actual, ".boss-last-report.png");
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : labels) paint(*f, b, 0, kMask);
        paint(*f, scroll, 0, kMask);
        paint(*f, Box{320, 195, 120, 34}, 0, kMask);
        maskEdges(*f, button, 8, kMask);
        maskEdges(*f, panel, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace raidscreenshottest

