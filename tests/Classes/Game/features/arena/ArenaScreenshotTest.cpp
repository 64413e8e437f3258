// The ladder's screens drawn headless: the front page over a list of ranks
// 11 to 16 and the player's own row, the result layer after a win, and the
// PVP hub of type 16 built through the main scene. Each is compared with a
// frame painted from the layouts' flat-colour rectangles; label areas, the
// cells' contents and the rounded edges of the generated art are masked in
// both frames and the labels checked for ink on their own.

#include <gtest/gtest.h>

#include "LadderKit.h"
#include "features/arena/JN_ChampionshipFunctionDialog.h"
#include "features/arena/QD_LayerPVP.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using laddertest::entryAt;
using laddertest::fightReply;
using laddertest::listBody;
using mainscenetest::deliver;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::overTexture;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackdrop{0x1c, 0x18, 0x30, 0xff};
const Rgba8 kBackdropEdge{0x4a, 0x3c, 0x70, 0xff};
const Rgba8 kCellArt{0x2a, 0x2f, 0x4c, 0xf0};

class ArenaScreenshot : public laddertest::LadderTest {
protected:
    testsupport::Frame shot()
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, ".shot.png");
        return actual;
    }
    /// The arena page's backdrop: the frame every arena page starts from.
    static testsupport::Frame arenaFrame()
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
        paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
        return expected;
    }
    /// Masks what the arena page draws over its backdrop besides the list:
    /// the header with its texts and close button, the counters, the tabs,
    /// the badge, the backdrop's edge, and the main scene's command bar.
    static void maskArenaPage(testsupport::Frame& f)
    {
        paint(f, Box{320, 860, 640, 200}, 0, kMask);
        paint(f, Box{320, 737, 640, 30}, 0, kMask);
        for (int x : {115, 320, 525}) paint(f, Box{x, 688, 156, 58}, 0, kMask);
        paint(f, Box{380, 708, 40, 40}, 0, kMask);
        maskEdges(f, Box{320, 480, 640, 960}, 8, kMask);
        paint(f, Box{320, 80, 640, 160}, 0, kMask);
        paint(f, Box{600, 160, 90, 90}, 0, kMask);  // the chat button above the command bar
    }
};

TEST_F(ArenaScreenshot, TheFrontPageOverRanksElevenToSixteen)
{
    QD_RoleData::getInstance()->setPVPTimes(15);
    std::vector<laddertest::Entry> list;
    for (uint16_t rank = 11; rank <= 15; ++rank) list.push_back(entryAt(rank));
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, list));
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(204)->onEntryClicked(nullptr);
    auto* page = dynamic_cast<JN_ChampionshipFunctionDialog*>(main->getSubLayer());
    ASSERT_NE(nullptr, page);
    frames(10.0 / 60);
    testsupport::Frame actual = shot();

    testsupport::Frame expected = arenaFrame();
    // Rows of 122 points from the top of the 600 x 522 list at (20, 132);
    // the rows below the fourth are clipped at the list's bottom.
    const Rgba8 cell = overTexture(kBackdrop, kCellArt);
    std::vector<Box> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Box{320, 132 + 522 - 61 - 122 * i, 600, 116});
    for (const Box& b : cells) paint(expected, b, 0, cell);
    for (const Box& b : cells) EXPECT_TRUE(hasInk(actual, Box{b.cx - 30, b.cy + 32, 120, 28}, cell)) << "name at " << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskArenaPage(*f);
        // The list's rows below the fourth, and each row's contents.
        paint(*f, Box{320, 170, 640, 80}, 0, kMask);
        for (const Box& b : cells) {
            maskEdges(*f, b, 12, kMask);
            paint(*f, Box{b.cx - 205, b.cy, 96, 110}, 0, kMask);   // portrait and its button
            paint(*f, Box{b.cx + 40, b.cy, 380, 110}, 0, kMask);    // labels and markers
            paint(*f, Box{b.cx + 232, b.cy, 112, 110}, 0, kMask);   // the fight button
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(ArenaScreenshot, TheResultAfterAWin)
{
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {entryAt(15)}));
    ladder()->setTarget(entry(0));
    deliver(ladder(), QD_DataPVPManager::kFightReply, fightReply(1, 15));
    ASSERT_NE(nullptr, playToResult());
    frames(40.0 / 60);
    testsupport::Frame actual = shot();
    // The opaque 520 x 460 panel at (60, 260) over the dimmed battle: the
    // dimmed battle is read beside it; nothing of the battle shows through.
    const Rgba8 dimmed = actual.at(320, 120);
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, dimmed);
    const Box panel{320, 490, 520, 460};
    paint(expected, panel, 0, Rgba8{40, 34, 70, 255});
    const Rgba8 inside = expected.at(320, 480);
    // The title, the outcome (战斗胜利) under it, the ranks and the badges.
    const Box texts[] = {{320, 680, 200, 40}, {320, 640, 120, 30}, {200, 600, 70, 36}, {300, 600, 60, 40},
                         {360, 600, 40, 40},  {430, 600, 60, 40},  {200, 530, 70, 36}, {330, 530, 80, 40}};
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, inside)) << "text drawn at " << b.cx << "," << b.cy;
    const Box buttons[] = {{320, 320, 140, 56}, {480, 320, 140, 56}};
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : texts) paint(*f, b, 0, kMask);
        for (const Box& b : buttons) paint(*f, b, -2, kMask);
        maskEdges(*f, panel, 2, kMask);
        // The battle under the dimming: only the panel is compared.
        paint(*f, Box{320, 840, 640, 240}, 0, kMask);
        paint(*f, Box{320, 130, 640, 260}, 0, kMask);
        paint(*f, Box{30, 490, 60, 460}, 0, kMask);
        paint(*f, Box{610, 490, 60, 460}, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(ArenaScreenshot, TheHubOfTheArenaThroughTheMainScene)
{
    QD_RoleData::getInstance()->setPVPTimes(15);
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(30, {entryAt(1), entryAt(2), entryAt(3)}));
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    main->enterPvpHub(QD_LayerPVP::kArena);
    ASSERT_NE(nullptr, dynamic_cast<QD_LayerPVP*>(main->getSubLayer()));
    frames(10.0 / 60);
    testsupport::Frame actual = shot();
    testsupport::Frame expected = arenaFrame();
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskArenaPage(*f);
        paint(*f, Box{320, 132 + 261, 604, 526}, 0, kMask);  // the list
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

}  // namespace
