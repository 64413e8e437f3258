// The 3v3 battle once the first fight has started and a tap has shown both
// head rows, compared with a frame painted from the layout's
// rectangles and the generated art's colours: the field, the opposing row at
// the top and the own row at the bottom. The heads, the row titles, the two
// fighters and the battle's own buttons and labels are masked and checked for
// being drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/BattleStage.h"
#include "cocoa/CCArray.h"
#include "main/JN_FunctionManager.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "worldking/JN_3v3GainResult.h"
#include "worldking/JN_3v3MatchMember2.h"
#include "worldking/JN_GroupPvpFightScene.h"

namespace {

using fighttest::BodyWriter;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kField{0x28, 0x38, 0x4c, 0xff};
const Rgba8 kOwnRow{0x1f, 0x3a, 0x2e, 0xc0};
const Rgba8 kOtherRow{0x3a, 0x1f, 0x24, 0xc0};
const Rgba8 kMask{255, 0, 255, 255};

class TeamMatchBattleScreenshot : public battletest::BattleStage {
protected:
    void SetUp() override
    {
        BattleStage::SetUp();
        JN_FunctionManager::getInstance();  // the head rows' icons come from the 3v3 interface
    }
    static sc_fight* fight(int result)
    {
        BodyWriter body;
        body.u16(2).fighter(1, 1, 1, 500, 500, 0, 1).fighter(2, 1, -1, 400, 400, 0, 1).u16(1);
        body.action(1, 2, 1, {-1}, 0, -100, 0).u8(static_cast<uint8_t>(result));
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
        return reader.sc_fight_request(&buffer);
    }
    static engine::CCArray* team(const std::string& prefix)
    {
        engine::CCArray* list = engine::CCArray::create();
        for (int i = 0; i < 3; ++i) {
            auto* m = new JN_3v3MatchMember2();
            m->setRoleName(prefix + std::to_string(i + 1));
            m->setRoleID(static_cast<uint32_t>(700 + i));
            m->setFightPower(40000);
            m->setLevel(40);
            list->addObject(m);
            m->release();
        }
        return list;
    }
};

TEST_F(TeamMatchBattleScreenshot, TheFirstFightWithBothHeadRowsShown)
{
    std::vector<sc_fight*> fights = {fight(1), fight(0), fight(0)};
    auto* layer = dynamic_cast<JN_GroupPvpFightScene*>(
            push(JN_GroupPvpFightScene::scene(fights, nullptr, team("Foe"), team("Own"))));
    ASSERT_NE(nullptr, layer);
    // Once the fight has started a tap on the field shows both rows.
    ASSERT_TRUE(runUntil("start", 4000, 1.0 / 20));
    tap(320, 480);
    ASSERT_TRUE(layer->getUpTeamNode()->isVisible());
    ASSERT_TRUE(layer->getDownTeamNode()->isVisible());
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".3v3-battle.png");

    // The rows: 600 x 150 at (320, 820) and (320, 140); heads at x 210, 330
    // and 450 (their order badges reaching past the frame's right), their
    // titles at x 70.
    const Box rows[] = {{320, 820, 600, 150}, {320, 140, 600, 150}};
    const Rgba8 rowFill[] = {kOtherRow, kOwnRow};
    std::vector<Box> inked;
    for (int y : {820, 140}) {
        for (int x : {210, 330, 450}) inked.push_back({x + 4, y + 5, 114, 140});
        inked.push_back({70, y, 60, 30});
    }
    // The fighters at positions 1 and -1, with their bars and cards.
    inked.push_back({190, 330, 150, 170});
    inked.push_back({190, 690, 150, 170});
    // The fighters' names, the skip and speed-up buttons and the detail mark.
    for (const Box& b : {Box{120, 40, 200, 40}, Box{120, 920, 200, 40}, Box{460, 60, 100, 54}, Box{560, 60, 100, 54},
                         Box{600, 900, 50, 50}})
        inked.push_back(b);
    // The dungeon level label (empty here).
    const std::vector<Box> masked = {{520, 920, 200, 40}};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    for (int i = 0; i < 2; ++i) paint(expected, rows[i], 0, overTexture(kField, rowFill[i]));
    for (const Box& area : inked) EXPECT_TRUE(hasInk(actual, area, kField)) << area.cx << "," << area.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& row : rows) maskEdges(*f, row, 12, kMask);
        for (const Box& area : inked) paint(*f, area, 0, kMask);
        for (const Box& area : masked) paint(*f, area, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
