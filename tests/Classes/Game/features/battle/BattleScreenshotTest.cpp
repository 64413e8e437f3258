// The worked record's battle field at "ready", both sides entered, compared
// with frames painted from the flat colours of the sample art: the card
// pictures of the two fighters (inside their frames, clear of the camp icon
// and the rank frame; the second fighter's inside its anger ring), the field
// left of that card, where an aura set at the holder's corner would lie, and
// two empty holders showing the background. Label areas are not part of the
// compared regions.

#include <gtest/gtest.h>

#include "BattleStage.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"

namespace {

using battletest::BattleStage;
using testsupport::Frame;
using testsupport::Rgba8;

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

class BattleScreenshot : public BattleStage {};

TEST_F(BattleScreenshot, BothCardsAndTheEmptyHoldersAtReady)
{
    QD_SceneGame* layer = pushFight(workedFight(7));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(runUntil("ready"));
    frame();
    Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    const Rgba8 card{0x4a, 0x7f, 0xd0, 0xff};
    const Rgba8 field{0x28, 0x38, 0x4c, 0xff};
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
                            Region{"field left of card -1", 111, 960 - 550, 15, 45, field},
                            Region{"empty holder 2", 305, 960 - 368, 30, 34, field},
                            Region{"empty holder -5", 305, 960 - 758, 30, 34, field}}) {
        const Frame expected = testsupport::solidFrame(r.width, r.height, r.colour);
        EXPECT_TRUE(testsupport::framesMatch(crop(actual, r.x, r.y, r.width, r.height), expected, 2)) << r.what;
    }
}

}  // namespace
