// The PVP command page's road to the PVP hub: beside the arena's banner it
// shows an entrance for each of the hub's other modes, drawn headless in its
// picture's colour, and a tap on one (a real touch through the view) has the
// main scene show the hub on that mode and close the page.

#include <gtest/gtest.h>

#include "LadderKit.h"
#include "features/arena/JN_FunctionPvpMain.h"
#include "features/arena/JN_PvpModeEntrance.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerPVP.h"
#include "model/championship/QD_OnesData.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "ui/nav/JN_NodeBannerEntry.h"
#include "support/FramePixels.h"

namespace {

using testsupport::Rgba8;

struct Mode {
    int type;
    float x;  // the entrance's middle; all stand at y 200 (GL, design units)
    Rgba8 fill;
};
const Mode kModes[] = {
    {QD_LayerPVP::kTreasureRob, 110, {0xd0, 0x70, 0x4a, 0xff}},
    {QD_LayerPVP::kKing, 250, {0x3a, 0x8f, 0xd0, 0xff}},
    {QD_LayerPVP::kEmperor, 390, {0x9a, 0x5a, 0xd0, 0xff}},
    {QD_LayerPVP::kChampionship, 530, {0x3a, 0xa8, 0x7a, 0xff}},
};
constexpr float kEntranceY = 200;
constexpr int kFrameHeight = 960;

class PvpMenu : public laddertest::LadderTest {
protected:
    void TearDown() override
    {
        QD_TreasureScrambleManager::destroyInstance();
        QD_KingDataManager::destroyInstance();
        if (QD_EmperorDataManager::hasInstance()) QD_EmperorDataManager::destoryInstance();
        QD_OnesData::destroyInstance();
        LadderTest::TearDown();
    }
    /// A new main scene with its PVP page open and its "open" timeline played.
    QD_SceneMain* openPage()
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        main->onPVPClicked(nullptr);
        frames(1.0, 0.1);
        return main->getPvpMain() ? main : nullptr;
    }
};

TEST_F(PvpMenu, TheModeEntrancesStandBesideTheArenaInTheirColours)
{
    QD_SceneMain* main = openPage();
    ASSERT_NE(nullptr, main);
    JN_FunctionPvpMain* page = main->getPvpMain();
    for (int i = 0; i < 4; ++i) {
        engine::CCNode* slot = page->getSlot(i + 1);
        ASSERT_NE(nullptr, slot) << i;
        auto* entrance = dynamic_cast<JN_PvpModeEntrance*>(slot->getChildByTag(i + 1));
        ASSERT_NE(nullptr, entrance) << i;
        EXPECT_EQ(kModes[i].type, entrance->getType());
    }
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    testsupport::saveFrameForInspection(shot, ".shot.png");
    for (const Mode& mode : kModes) {
        // The picture's fill left of its name, clear of its border.
        const int x = static_cast<int>(mode.x) - 30;
        const int y = kFrameHeight - static_cast<int>(kEntranceY) - 25;
        EXPECT_TRUE(testsupport::pixelIs(shot, x, y, mode.fill, 6)) << mode.type;
    }
}

TEST_F(PvpMenu, TheArenasBannerButtonLiesWhollyInsideTheStrip)
{
    QD_SceneMain* main = openPage();
    ASSERT_NE(nullptr, main);
    engine::CCNode* slot = main->getPvpMain()->getSlot(0);
    ASSERT_NE(nullptr, slot);
    JN_NodeBannerEntry* banner = nullptr;
    for (unsigned i = 0; i < slot->getChildrenCount() && !banner; ++i)
        banner = dynamic_cast<JN_NodeBannerEntry*>(slot->getChildren()->objectAtIndex(i));
    ASSERT_NE(nullptr, banner) << "the arena's banner in the first slot";
    engine::CCMenuItemImage* button = banner->getMenuItemImage();
    ASSERT_NE(nullptr, button);
    const engine::CCSize size = button->getContentSize();
    const engine::CCPoint low = button->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = button->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    // gui_main_command_2's strip: 640 x 270 from y 120; the mode entrances
    // make its lower row (their pictures 50 high about kEntranceY).
    EXPECT_GE(low.x, 0.f);
    EXPECT_LE(high.x, 640.f);
    EXPECT_LE(high.y, 390.f);
    EXPECT_GE(low.y, kEntranceY + 25.f) << "above the mode entrances";
}

TEST_F(PvpMenu, ATapOnAModeEntranceShowsTheHubOnThatMode)
{
    for (const Mode& mode : kModes) {
        QD_SceneMain* main = openPage();
        ASSERT_NE(nullptr, main) << mode.type;
        tap(mode.x, kEntranceY);
        frame();
        auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        ASSERT_NE(nullptr, hub) << mode.type;
        EXPECT_EQ(mode.type, hub->getLayerPVPType());
        EXPECT_NE(nullptr, hub->getSubLayer()) << "the mode's window, " << mode.type;
        EXPECT_EQ(nullptr, main->getPvpMain()) << "the page closes, " << mode.type;
        EXPECT_EQ(3, main->getMainLayerStatus());
        EXPECT_EQ(mode.type, main->getSubLayerStatus());
        frames(1.0, 0.1);
    }
}

TEST_F(PvpMenu, AnEntranceWithoutAPictureIsNotMade)
{
    EXPECT_EQ(nullptr, JN_PvpModeEntrance::create(QD_LayerPVP::kArena));
    EXPECT_EQ(nullptr, JN_PvpModeEntrance::create(-1));
}

}  // namespace
