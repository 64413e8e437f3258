// The worked record's battle field at "ready", both sides entered, compared
// with frames painted from the flat colours of the sample art: the card
// pictures of the two fighters (inside their frames, clear of the camp icon
// and the rank frame; the second fighter's inside its anger ring), the field
// left of that card, where an aura set at the holder's corner would lie, and
// two empty holders showing the background. Label areas are not part of the
// compared regions.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "BattleStage.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using battletest::BattleStage;
using testsupport::Frame;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::overTexture;

const Rgba8 kField{0x28, 0x38, 0x4c, 0xff};
// Each side's ground on the field: a translucent band, blue under the first
// side's two rows, red under the second side's.
const Rgba8 kFirstGround = overTexture(kField, {0x3a, 0x7a, 0xd8, 0x38});
const Rgba8 kSecondGround = overTexture(kField, {0xd8, 0x50, 0x3a, 0x38});
// The side captions of a stage fight, in the field's right margin, centred
// on each band.
const Box kOwnCaption{591, 263, 44, 24};
const Box kEnemyCaption{591, 657, 44, 24};

/// The rectangle (top-left origin) of `frame` as a frame of its own.
Frame crop(const Frame& frame, int x, int y, int width, int height)
{
    Frame out;
    out.width = width;
    out.height = height;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgba8 p = frame.at(x + column, y + row);
            out.pixels.insert(out.pixels.end(), {p.r, p.g, p.b, p.a});
        }
    return out;
}

class BattleScreenshot : public BattleStage {
protected:
    // A first stage's fight: the player's fire fox (kind 10, rank 2) at
    // position 1 against a water eel (kind 11, rank 1) at -1, of fight KIND
    // with stage LEVEL, drawn once it is ready.
    void shootStageFight(uint32_t kind, unsigned short level, Frame& actual)
    {
        fighttest::BodyWriter body;
        body.u16(2).fighter(101, 10, 1, 500, 500, 50, 2).fighter(201, 11, -1, 300, 300, 0, 1).u16(0).u8(1);
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(fight, nullptr);
        fight->kind = kind;
        QD_SceneGame* layer = push(QD_SceneGame::scene(fight, allocRewardRecord(), level, nullptr, false));
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(runUntil("ready"));
        frame();
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    }
};

TEST_F(BattleScreenshot, BothCardsAndTheEmptyHoldersAtReady)
{
    QD_SceneGame* layer = pushFight(workedFight(7));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(runUntil("ready"));
    frame();
    Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    const Rgba8 card{0x4a, 0x7f, 0xd0, 0xff};
    struct Region {
        const char* what;
        int x, y, width, height;  // top-left origin, 960 points high
        Rgba8 colour;
    };
    // Holder a1 at (136, 310) and b1 at (136, 520), both scaled by 0.75
    // so that two rows of a side fit apart; a card's picture is 56 x 72
    // centred 32 right of and 52 above its holder before that scale (42 x 54,
    // 24 right and 39 above after it), and the anger aura (a ring, clear
    // inside) is centred on the picture.
    for (const Region& r : {Region{"card of position 1", 145, 960 - 368, 30, 34, card},
                            Region{"card of position -1 inside its aura", 145, 960 - 578, 30, 34, card},
                            Region{"field left of card -1", 111, 960 - 550, 15, 45, kSecondGround},
                            Region{"empty holder 2", 305, 960 - 368, 30, 34, kFirstGround},
                            Region{"empty holder -5", 305, 960 - 758, 30, 34, kSecondGround}}) {
        const Frame expected = testsupport::solidFrame(r.width, r.height, r.colour);
        EXPECT_TRUE(testsupport::framesMatch(crop(actual, r.x, r.y, r.width, r.height), expected, 2)) << r.what;
    }
    // A replay names its two sides on the name plates; the captions that
    // say whose side is the player's belong to a stage fight only.
    EXPECT_FALSE(hasInk(actual, kOwnCaption, kFirstGround)) << "no own-side caption in a replay";
    EXPECT_FALSE(hasInk(actual, kEnemyCaption, kSecondGround)) << "no enemy caption in a replay";
}

/// True when a pixel of row `y` (from the bottom) between `x0` and `x1`
/// is within `tolerance` of `colour` in each channel.
bool rowHas(const Frame& frame, int y, int x0, int x1, Rgba8 colour, int tolerance)
{
    for (int x = x0; x <= x1; ++x) {
        const Rgba8 p = frame.at(x, 960 - y);
        if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
            std::abs(p.b - colour.b) <= tolerance)
            return true;
    }
    return false;
}

TEST_F(BattleScreenshot, AStageFightWithoutAStageLevelStillSaysWhoseSideIsWhose)
{
    // The endless dungeon's fight (kind 6) names no side and shows no stage
    // level: the captions alone tell the player's side from the monsters'.
    Frame actual;
    ASSERT_NO_FATAL_FAILURE(shootStageFight(6, 0, actual));
    EXPECT_TRUE(hasInk(actual, kOwnCaption, kFirstGround)) << "the player's side says it is the player's";
    EXPECT_TRUE(hasInk(actual, kEnemyCaption, kSecondGround)) << "the enemy's side says it is the enemy's";
    const Box stageLevel{480, 920, 80, 20};
    EXPECT_FALSE(hasInk(actual, stageLevel, kField))
        << "no stage level plate without a level";
}

TEST_F(BattleScreenshot, StageFightShowsWhoseSideIsWhoseAndNoBlankPlateOnACard)
{
    // A first stage's fight as the campaign's.
    Frame actual;
    ASSERT_NO_FATAL_FAILURE(shootStageFight(1, 1, actual));
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, ".stage-fight.png").c_str());

    // Each side stands on its own ground, also where it has no fighter.
    EXPECT_TRUE(testsupport::framesMatch(crop(actual, 305, 960 - 368, 30, 34), testsupport::solidFrame(30, 34, kFirstGround), 2))
        << "the first side's ground at its empty position 2";
    EXPECT_TRUE(testsupport::framesMatch(crop(actual, 305, 960 - 578, 30, 34), testsupport::solidFrame(30, 34, kSecondGround), 2))
        << "the second side's ground at its empty position -2";
    EXPECT_TRUE(hasInk(actual, kOwnCaption, kFirstGround)) << "the player's side says it is the player's";
    EXPECT_TRUE(hasInk(actual, kEnemyCaption, kSecondGround)) << "the enemy's side says it is the enemy's";

    // The cards (160 x 220 at 0.75, centred 24 right of and 39 above their
    // holders a1 at (136, 310) and b1 at (136, 520)): below the picture's
    // middle, above the bars, the card shows its own picture, no blank plate;
    // the first rank frame, an opaque ring just inside the star frame's
    // border, runs along the card's edge.
    struct Card {
        const char* what;
        int cx, cy;
        Rgba8 picture;
    };
    const Rgba8 ring{0xd0, 0xd4, 0xdc, 0xff};
    for (const Card& c : {Card{"the player's card", 160, 349, {0xe0, 0x60, 0x30, 0xff}},
                          Card{"the enemy's card", 160, 559, {0x30, 0x80, 0xe0, 0xff}}}) {
        const Frame plate = crop(actual, c.cx - 22, 960 - (c.cy - 17), 44, 12);
        EXPECT_TRUE(testsupport::framesMatch(plate, testsupport::solidFrame(44, 12, c.picture), 2))
            << c.what << ": the picture where a plate without text lay";
        EXPECT_TRUE(rowHas(actual, c.cy + 30, c.cx - 58, c.cx - 50, ring, 12)) << c.what << ": the rank frame's left side";
        EXPECT_TRUE(rowHas(actual, c.cy + 30, c.cx + 50, c.cx + 58, ring, 12)) << c.what << ": the rank frame's right side";
    }
}

/// True when `p` is within `tolerance` of `colour` in each channel.
bool near(Rgba8 p, Rgba8 colour, int tolerance)
{
    return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
           std::abs(p.b - colour.b) <= tolerance;
}

TEST_F(BattleScreenshot, DuringTheFightEveryCardKeepsItsHpBarAndNamePlate)
{
    // A first stage's fight that has started: the enemy eel has lost half
    // its HP (150 of 300) and two more rows are still to come.
    fighttest::BodyWriter body;
    body.u16(2).fighter(101, 10, 1, 500, 500, 50, 2).fighter(201, 11, -1, 300, 300, 0, 1);
    // (Rows play in the reverse of their wire order.)
    body.u16(3).action(-1, 3, 0, {}, 0, 0, 0).action(1, 3, 0, {}, 0, 0, 0).action(-1, 3, 0, {}, 0, -150, 0).u8(1);
    SerBuffer buffer = fighttest::bufferOf(body.bytes);
    QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
    sc_fight* fight = reader.sc_fight_request(&buffer);
    ASSERT_NE(fight, nullptr);
    fight->kind = 1;
    ASSERT_NE(push(QD_SceneGame::scene(fight, allocRewardRecord(), 1, nullptr, false)), nullptr);
    ASSERT_TRUE(runUntil("row 1 3")) << "the second row plays";
    ASSERT_FALSE(seen("over"));
    frame();
    Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, ".mid-fight.png").c_str());

    // The HP bars (56 x 6 at 0.75) lie 3 above the holders a1 (136, 310) and
    // b1 (136, 520), 24 right of them: 42 points from x 139 to 181, filled
    // from the left by the HP left.
    const Rgba8 hp{0x30, 0xd0, 0x40, 0xff};
    auto barAt = [&](int x, int y) { return near(actual.at(x, 960 - y), hp, 24); };
    EXPECT_TRUE(barAt(143, 313) && barAt(177, 313)) << "the player's full HP bar, end to end";
    EXPECT_TRUE(barAt(143, 523)) << "the enemy's HP bar holds its first half";
    EXPECT_FALSE(barAt(177, 523)) << "and has lost its second half";
    // The name plates, below the bars on the card's picture, set the names
    // on their dark ground.
    EXPECT_TRUE(hasInk(actual, Box{160, 296, 40, 10}, Rgba8{0xe0, 0x60, 0x30, 0xff})) << "the player's card names its spirit";
    EXPECT_TRUE(hasInk(actual, Box{160, 506, 40, 10}, Rgba8{0x30, 0x80, 0xe0, 0xff})) << "the enemy's card names its spirit";
}

}  // namespace
