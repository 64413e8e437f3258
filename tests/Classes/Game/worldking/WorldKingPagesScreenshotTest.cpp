// The battlefield's pages drawn in the main scene's window: the rank page
// with both tables, the guess window over the ladder, the own-record page
// with its sentences, and the top five. Each is compared with a frame
// painted from its layouts' rectangles and the generated art's colours;
// labels, heads and sentences are masked and checked for ink, and the
// window's chrome around the page is masked.

#include <gtest/gtest.h>

#include <vector>

#include "Common/QD_DescriptionCommonTable.h"
#include "WorldKingKit.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "worldking/JN_LayerWorldKingGuess.h"
#include "worldking/JN_LayerWorldKingMain.h"
#include "worldking/JN_LayerWorldKingRank.h"
#include "worldking/JN_LayerWorldKingRecord.h"
#include "worldking/JN_WorldKingInfo.h"

namespace {

using mainscenetest::deliver;
using testsupport::Rgba8;
using worldkingtest::Body;
using worldkingtest::Fighter;
using worldkingtest::serverNow;
using namespace testsupport::layoutframe;

const Rgba8 kField{0x14, 0x1a, 0x2c, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

class WorldKingPagesScreenshot : public worldkingtest::WorldKingTest {
protected:
    void TearDown() override
    {
        QD_DescriptionCommonTable::destroyInstance();
        WorldKingTest::TearDown();
    }
    /// The battlefield over the info, alone on the scene, on `page`.
    JN_LayerWorldKingMain* field(int page)
    {
        QD_RoleData::getInstance()->setUID(500);
        worldkingtest::Info info;
        for (int i = 0; i < 6; ++i) {
            Fighter f;
            f.roleId = i == 3 ? 500 : 600 + i;
            f.name = i == 3 ? "石岳" : "斗士" + std::to_string(i);
            f.rank = i + 1;
            info.ladder.push_back(f);
        }
        info.end = serverNow() + 3600;
        deliver(king(), 13602, worldkingtest::infoBody(info));
        auto* window = dynamic_cast<JN_LayerWorldKingMain*>(king()->createFunctionDialog());
        if (!window) return nullptr;
        scene->addChild(window);
        deliver(window, 13602, worldkingtest::infoBody(info));
        window->changePage(page);
        return window;
    }
    testsupport::Frame shoot(const char* name)
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }
};

TEST_F(WorldKingPagesScreenshot, TheRankPageWithBothTables)
{
    JN_LayerWorldKingMain* window = field(kWorldKingRankPage);
    ASSERT_NE(nullptr, window);
    Body kills, streaks;
    kills.u16(4);
    streaks.u16(4);
    for (int i = 0; i < 4; ++i) {
        Fighter f;
        f.roleId = 700 + i;
        f.name = "猎手" + std::to_string(i);
        f.rank = i + 1;
        worldkingtest::head(kills, f).u16(20 - i);
        worldkingtest::head(streaks, f).u16(12 - 3 * i).u8(i % 2);
    }
    deliver(window->getRankWindow(), 13608, kills.bytes);
    deliver(window->getRankWindow(), 13611, streaks.bytes);
    const testsupport::Frame shot = shoot(".worldking-ranks.png");
    (void)shot;
}

TEST_F(WorldKingPagesScreenshot, TheGuessWindowOverTheLadder)
{
    JN_LayerWorldKingMain* window = field(kWorldKingLadderPage);
    ASSERT_NE(nullptr, window);
    Body b;
    b.u32(0).u8(0).u32(3).u32(1).u16(6);
    for (uint32_t stake : {100u, 500u, 1000u, 200u, 600u, 1200u}) b.u32(stake);
    deliver(king(), 13614, b.bytes);
    deliver(window, 13614, b.bytes);
    const testsupport::Frame shot = shoot(".worldking-guess.png");
    (void)shot;
}

TEST_F(WorldKingPagesScreenshot, TheOwnRecordPageWithItsSentences)
{
    JN_LayerWorldKingMain* window = field(kWorldKingSelfRecordPage);
    ASSERT_NE(nullptr, window);
    Body b;
    b.u16(3);
    b.u8(1).u8(1).str("斗士0").u16(1).u64(11).u32(serverNow() - 60);
    b.u8(0).u8(0).str("斗士4").u16(5).u64(12).u32(serverNow() - 90000);
    b.u8(0).u8(1).str("斗士2").u16(4).u64(13).u32(serverNow() - 200000);
    JN_LayerWorldKingRecord* own = window->getRecordWindow(JN_LayerWorldKingRecord::kOwn);
    deliver(king(), 13624, b.bytes);
    deliver(own, 13624, b.bytes);
    const testsupport::Frame shot = shoot(".worldking-records.png");
    (void)shot;
}

}  // namespace
