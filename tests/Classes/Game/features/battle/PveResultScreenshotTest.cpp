// The PVE result body after a three-star win with two drops, and the general
// level-up panel shown first after a win that levels a general up, compared
// with frames painted from the layouts' flat-colour rectangles. Label areas, the
// drop icons and the rounded edges of the generated buttons are masked in
// both frames; labels and icons are checked for ink on their own.

#include <gtest/gtest.h>

#include "BattleStage.h"
#include "features/battle/QD_LayerResultPve.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "model/player/QD_TeamData.h"
#include "support/GameTestSeams.h"

namespace {

using battletest::BattleStage;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::overTexture;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackground{20, 20, 30, 255};
const Rgba8 kBody{40, 40, 70, 255};

class PveResultScreenshot : public BattleStage {
protected:
    void TearDown() override
    {
        ItemManager::destroyInstance();
        QD_TeamData::destroyInstance();
        BattleStage::TearDown();
    }
    /// A won (or lost) fight with `reward`, played to its result, which has settled in `actual`.
    void winAndShowTheResult(p_reward* reward, testsupport::Frame& actual, bool won = true)
    {
        sc_fight* fight = workedFight(1);
        fight->result = won ? 1 : 0;
        QD_SceneGame* layer = push(QD_SceneGame::scene(fight, reward, 0, nullptr, false));
        ASSERT_NE(layer, nullptr);
        layer->onMainMenuClick(nullptr);
        ASSERT_TRUE(runUntil("result"));
        frames(40.0 / 60);
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    }
};

TEST_F(PveResultScreenshot, BodyAfterAThreeStarWinWithTwoDrops)
{
    installGameTestSeams();
    p_reward* reward = allocRewardRecord();
    reward->coin = 120;
    reward->roleExp = 45;
    reward->score = 3;
    reward->levelBefore = 20;
    reward->expBefore = ~0ULL;
    auto* general = static_cast<p_drop*>(std::calloc(1, sizeof(p_drop)));
    *general = {10, 5, 0, kFightDropGeneral, nullptr};
    auto* item = static_cast<p_drop*>(std::calloc(1, sizeof(p_drop)));
    *item = {1001, 0, 0, 2, general};
    reward->drops = item;
    testsupport::Frame actual;
    ASSERT_NO_FATAL_FAILURE(winAndShowTheResult(reward, actual));

    // The window's dark backdrop, the body (600 x 380 from 20, 420: as tall
    // as what it shows) under its title, the two drops' icons in the first
    // two of five 90-point drop places centred from (100, 535) every 110
    // points (the three places without a drop draw nothing), three star
    // glyphs centred at 860 every 105 points, and one wide back button (140 x
    // 60) centred under the body; the loss tips' panel is hidden, and so is
    // the layout's second back button, bound but unused.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackground);
    testsupport::layoutframe::paint(expected, Box{320, 610, 600, 380}, 0, kBody);
    const Box stars[] = {{215, 860, 100, 100}, {320, 860, 100, 100}, {425, 860, 100, 100}};
    for (const Box& b : stars) EXPECT_TRUE(hasInk(actual, b, kBackground)) << "star drawn at " << b.cx;
    const Rgba8 blue = overTexture(kBackground, {0x3a, 0x78, 0xd0, 0xff});
    const Box backButton{320, 80, 140, 60};
    testsupport::layoutframe::paint(expected, backButton, 0, blue);

    // The title, then each amount with its caption left of it.
    const Box labels[] = {{320, 765, 200, 36}, {320, 720, 280, 38}, {320, 680, 280, 38}, {320, 640, 280, 38}};
    const Box names[] = {{100, 465, 108, 28}, {210, 465, 108, 28}};
    const Box icons[] = {{100, 535, 108, 108}, {210, 535, 108, 108}};
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, kBody)) << "text drawn at " << b.cx << "," << b.cy;
    for (int row = 1; row < 4; ++row) {
        EXPECT_TRUE(hasInk(actual, Box{270, labels[row].cy, 90, 28}, kBody)) << "caption of row " << row;
        EXPECT_TRUE(hasInk(actual, Box{370, labels[row].cy, 50, 28}, kBody)) << "amount of row " << row;
    }
    for (const Box& b : names) EXPECT_TRUE(hasInk(actual, b, kBody)) << "drop name drawn at " << b.cx;
    for (const Box& b : icons) EXPECT_TRUE(hasInk(actual, Box{b.cx, b.cy, 60, 60}, kBody)) << "icon drawn at " << b.cx;
    EXPECT_TRUE(hasInk(actual, Box{backButton.cx, backButton.cy, 60, 34}, blue)) << "back label";
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : labels) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : names) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : icons) testsupport::layoutframe::paint(*f, b, 0, kMask);
        testsupport::layoutframe::maskEdges(*f, backButton, 18, kMask);
        testsupport::layoutframe::paint(*f, Box{backButton.cx, backButton.cy, 60, 34}, 0, kMask);  // its label
        testsupport::layoutframe::maskEdges(*f, Box{320, 610, 600, 380}, 2, kMask);
        for (const Box& b : stars) testsupport::layoutframe::paint(*f, b, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// A lost fight: the body shows the amounts (coins as none) under its title,
// and the loss tips stand on a panel of their own under it, clear of the body
// and of the back button.
TEST_F(PveResultScreenshot, BodyAndTipsAfterALoss)
{
    installGameTestSeams();
    p_reward* reward = allocRewardRecord();
    reward->coin = 120;
    reward->roleExp = 45;
    reward->bestScoreBefore = 0;
    testsupport::Frame actual;
    ASSERT_NO_FATAL_FAILURE(winAndShowTheResult(reward, actual, false));

    // The body (600 x 380 from 20, 420), the tips' panel (600 x 290 from 20,
    // 120) a gap under it, and the back button (140 x 60 at 320, 80) a gap
    // under that; no stars.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackground);
    const Box body{320, 610, 600, 380};
    const Box tips{320, 265, 600, 290};
    testsupport::layoutframe::paint(expected, body, 0, kBody);
    testsupport::layoutframe::paint(expected, tips, 0, kBody);
    const Rgba8 blue = overTexture(kBackground, {0x3a, 0x78, 0xd0, 0xff});
    const Box backButton{320, 80, 140, 60};
    testsupport::layoutframe::paint(expected, backButton, 0, blue);
    // The two exploration tips (250 x 70) side by side in the tips' panel.
    const Rgba8 exploreTip{60, 90, 60, 255};
    for (const Box& b : {Box{185, 265, 250, 70}, Box{455, 265, 250, 70}})
        testsupport::layoutframe::paint(expected, b, 0, exploreTip);
    // The title and the amounts; the tips: the shop tip with its button, the
    // strengthen button and the row of six shortcuts, each drawn inside the
    // tips' panel.
    const Box labels[] = {{320, 765, 200, 36}, {320, 720, 280, 38}, {320, 680, 280, 38}, {320, 640, 280, 38}};
    const Box tipParts[] = {{320, 360, 524, 84}, {320, 192, 170, 64}, {320, 142, 560, 46}};
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, kBody)) << "text drawn at " << b.cx << "," << b.cy;
    for (const Box& b : tipParts) EXPECT_TRUE(hasInk(actual, b, kBody)) << "tip drawn at " << b.cx << "," << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : labels) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : tipParts) testsupport::layoutframe::paint(*f, b, 0, kMask);
        testsupport::layoutframe::maskEdges(*f, backButton, 18, kMask);
        testsupport::layoutframe::paint(*f, Box{backButton.cx, backButton.cy, 60, 34}, 0, kMask);
        testsupport::layoutframe::maskEdges(*f, body, 2, kMask);
        testsupport::layoutframe::maskEdges(*f, tips, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// The general level-up panel: its title and its three column captions above
// the first row, each clear of the next, and the rest of the panel empty.
TEST_F(PveResultScreenshot, TheGeneralLevelUpPanelWithItsCaptionsAboveItsRow)
{
    installGameTestSeams();
    auto* ger = new GerData();
    ger->setGerID(501);
    ger->setGerTypeID(10);
    ger->setGerExp(1200);
    ger->setGerLevel(5);
    QD_GerManager::getInstance()->getGerDataArray()->addObject(ger);
    TeamDataStruct* position = QD_TeamData::getInstance()->getTeamData(0);
    ger->retain();
    if (position->ger) position->ger->release();
    position->ger = ger;
    ger->release();
    p_reward* reward = allocRewardRecord();
    reward->roleExp = 45;
    reward->expBefore = ~0ULL;
    auto* exp = static_cast<p_ger_exp*>(std::calloc(1, sizeof(p_ger_exp)));
    *exp = {0, 700, 1, nullptr};
    reward->gerExps = exp;
    testsupport::Frame actual;
    ASSERT_NO_FATAL_FAILURE(winAndShowTheResult(reward, actual));

    // The window's dark backdrop, the panel (560 x 640 from 40, 160), its
    // first row (480 x 60 from 80, 640) and its confirm button at (320, 210).
    const Rgba8 panel{30, 50, 80, 255};
    const Rgba8 row{60, 80, 120, 255};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackground);
    testsupport::layoutframe::paint(expected, Box{320, 480, 560, 640}, 0, panel);
    testsupport::layoutframe::paint(expected, Box{320, 670, 480, 60}, 0, row);
    const Box button{320, 210, 160, 56};
    const Box titles[] = {{320, 765, 140, 34}, {200, 722, 60, 24}, {380, 722, 80, 24}, {500, 722, 80, 24}};
    const Box cells[] = {{200, 670, 150, 30}, {380, 670, 60, 30}, {500, 670, 60, 30}};
    for (const Box& b : titles) EXPECT_TRUE(hasInk(actual, b, panel)) << "title or caption at " << b.cx << "," << b.cy;
    for (const Box& b : cells) EXPECT_TRUE(hasInk(actual, b, row)) << "cell at " << b.cx;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : titles) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : cells) testsupport::layoutframe::paint(*f, b, 0, kMask);
        testsupport::layoutframe::paint(*f, Box{button.cx, button.cy, button.w + 8, button.h + 8}, 0, kMask);
        testsupport::layoutframe::maskEdges(*f, Box{320, 480, 560, 640}, 2, kMask);
        testsupport::layoutframe::maskEdges(*f, Box{320, 670, 480, 60}, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
