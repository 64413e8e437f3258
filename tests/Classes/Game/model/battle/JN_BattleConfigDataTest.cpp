/*
 * Checks how a spirit value picks a colour row of the sample table, and what the lookup answers
 * when the file holds no rows. The table is a singleton filled on first use, so TearDown destroys
 * it and the next test loads its own file.
 */
#include "model/battle/JN_BattleConfigData.h"

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"

namespace {

class SpiritColours : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        JN_BattleConfigData::destroyInstance();
        GameWindowTest::TearDown();
    }
};

TEST_F(SpiritColours, EachHundredSpUsesTheNextRowAndValuesBeyondTheTableWriteNothing)
{
    JN_BattleConfigData* table = JN_BattleConfigData::getInstance();
    ASSERT_EQ(table->getRowCount(), 3u);
    struct Case {
        int sp;
        bool found;
        uint8_t g;
    };
    // Sample rows: g = 200, 80, 0.
    for (const Case& c : {Case{0, true, 200}, Case{50, true, 200}, Case{100, true, 200}, Case{101, true, 80},
                          Case{200, true, 80}, Case{201, true, 0}, Case{300, true, 0}, Case{301, false, 0},
                          Case{-150, false, 0}, Case{-100000, false, 0}}) {
        // The preset colour shows whether anything was written: 101 falls in the second row and
        // gives g = 80, while 301 lies past the third row and must leave g at 2.
        engine::ccColor3B colour{1, 2, 3};
        EXPECT_EQ(table->getColorBySpiritValue(&colour, c.sp), c.found) << c.sp;
        EXPECT_EQ(colour.g, c.found ? c.g : 2) << c.sp;
    }
}

TEST_F(SpiritColours, AMissingFileLeavesAnEmptyTable)
{
    writable.write("Res/xml/description/sp_color.xml", "<Other/>");
    engine::CCFileUtils::purgeFileUtils();
    engine::ccColor3B colour;
    EXPECT_FALSE(JN_BattleConfigData::getInstance()->getColorBySpiritValue(&colour, 10));
}

}  // namespace
