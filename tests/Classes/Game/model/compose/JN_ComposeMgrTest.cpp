/*
 * Checks how the compose manager turns two XML tables into formulas looked up by id and random
 * costs looked up by star and kind, and what a fresh reward detail holds. The manager is a
 * singleton that reads both files when getInstance first creates it, so the compose tests write
 * their tables before that call. The fixture destroys it after a test, which makes the next one
 * read its own tables.
 */
#include "model/compose/JN_ComposeMgr.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "model/shop/JN_RewardDataDetail.h"
#include "support/LogCapture.h"

namespace {

class ComposeFormulas : public playertest::StoreTest {
protected:
    void TearDown() override
    {
        // The singleton outlives a test body. Left alive, it would answer the next test with this
        // test's formulas, because getInstance reads the files only when no manager exists.
        JN_ComposeMgr::destroyInstance();
        StoreTest::TearDown();
    }
};

TEST_F(ComposeFormulas, FormulasAndRandomCosts)
{
    // Formula 7 lists six materials but five are kept: the 14 is dropped, while the repeated 10
    // keeps both its places.
    table("item/combine.xml", "Composes",
          "<compose id=\"7\" type=\"1\" coin=\"500\" material=\"10,11,10,12,13,14\" target=\"20\"/>"
          "<compose id=\"8\" type=\"2\" material=\"1001\" target=\"1003\"/>"
          "<compose id=\"8\" type=\"2\" material=\"1001,1002,\" target=\"1004\"/>"
          "<compose id=\"9\"/>");
    // The section picks the second argument of getRandomCombine: 1 reads Monster and 2 reads Item,
    // so star 3 costs 3000 or 2000.
    table("item/RandomCombine.xml", "RandomCombine",
          "<Monster><Combine star=\"3\" cost=\"3000\"/></Monster><Item><Combine star=\"3\" cost=\"2000\"/></Item>");
    JN_ComposeMgr* compose = JN_ComposeMgr::getInstance();
    JN_ComposeTemplate* seven = compose->getComposeTemplateByID(7);
    ASSERT_NE(nullptr, seven);
    EXPECT_EQ(1, seven->getComposeType());
    EXPECT_EQ(500u, seven->getCostCoin());
    EXPECT_EQ(20, seven->getTargetID());
    ASSERT_EQ(5, seven->getMaterialCount());
    const uint16_t expected[] = {10, 11, 10, 12, 13};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], seven->getMaterialsArray()[i]);

    // A later formula of an id replaces the earlier; a trailing comma adds a 0.
    JN_ComposeTemplate* eight = compose->getComposeTemplateByID(8);
    ASSERT_NE(nullptr, eight);
    EXPECT_EQ(1004, eight->getTargetID());
    EXPECT_EQ(3, eight->getMaterialCount());
    // Slot 3 lies past the count of 3 (1001, 1002, 0), but is still inside the array and zero.
    EXPECT_EQ(0, eight->getMaterialsArray()[3]);
    EXPECT_EQ(0, compose->getComposeTemplateByID(9)->getMaterialCount());
    EXPECT_EQ(nullptr, compose->getComposeTemplateByID(10));

    EXPECT_EQ(3000, compose->getRandomCombine(3, 1));
    EXPECT_EQ(2000, compose->getRandomCombine(3, 2));
    EXPECT_EQ(0, compose->getRandomCombine(4, 1));
}

TEST_F(ComposeFormulas, AMissingFileLeavesTheManagerEmpty)
{
    // One of the two files is enough to fail the load, and formula 7 is then not kept either,
    // though its own file is sound.
    table("item/combine.xml", "Composes", "<compose id=\"7\" material=\"1\"/>");
    testsupport::LogCapture log;
    JN_ComposeMgr* compose = JN_ComposeMgr::getInstance();
    EXPECT_TRUE(log.contains("[Error]:failed to init compose manager!"));
    EXPECT_EQ(nullptr, compose->getComposeTemplateByID(7));
}

TEST_F(ComposeFormulas, OddRowsReadAsTheyStandAndTheNextUseAfterDestroyReadsBothFilesAgain)
{
    // "a,,3" splits into three pieces, the empty one included, so 3 lands in slot 2; an empty list
    // gives no piece at all. The target 60000 would turn negative in a signed 16-bit field.
    table("item/combine.xml", "Composes",
          "<compose id=\"5\" type=\"0\" coin=\"x\" material=\"a,,3\" target=\"60000\"/>"
          "<compose id=\"6\" type=\"3\" material=\"\"/>");
    table("item/RandomCombine.xml", "RandomCombine",
          "<Monster><Combine star=\"2\" cost=\"100\"/><Combine star=\"2\" cost=\"150\"/></Monster>");
    JN_ComposeMgr* compose = JN_ComposeMgr::getInstance();
    JN_ComposeTemplate* odd = compose->getComposeTemplateByID(5);
    ASSERT_NE(nullptr, odd);
    EXPECT_EQ(0, odd->getComposeType());
    EXPECT_EQ(0u, odd->getCostCoin()) << "non-numeric text reads as 0";
    EXPECT_EQ(60000, odd->getTargetID()) << "a target without template is kept; its users find none";
    ASSERT_EQ(3, odd->getMaterialCount());
    EXPECT_EQ(0, odd->getMaterialsArray()[0]);
    EXPECT_EQ(3, odd->getMaterialsArray()[2]);
    EXPECT_EQ(3, compose->getComposeTemplateByID(6)->getComposeType());
    EXPECT_EQ(0, compose->getComposeTemplateByID(6)->getMaterialCount());
    EXPECT_EQ(150, compose->getRandomCombine(2, 1)) << "a repeated star: the later cost";
    EXPECT_EQ(0, compose->getRandomCombine(2, 2));

    // Both files change under a living manager. Formula 5 must stay until destroyInstance, after
    // which formula 9 takes its place.
    table("item/combine.xml", "Composes", "<compose id=\"9\" type=\"2\" material=\"1,2\"/>");
    table("item/RandomCombine.xml", "RandomCombine", "<Item><Combine star=\"2\" cost=\"70\"/></Item>");
    EXPECT_EQ(compose, JN_ComposeMgr::getInstance()) << "read once while it lives";
    EXPECT_NE(nullptr, compose->getComposeTemplateByID(5));
    JN_ComposeMgr::destroyInstance();
    // The old pointer is dead after the destroy, so it is fetched again before use.
    compose = JN_ComposeMgr::getInstance();
    EXPECT_EQ(nullptr, compose->getComposeTemplateByID(5));
    EXPECT_NE(nullptr, compose->getComposeTemplateByID(9));
    EXPECT_EQ(0, compose->getRandomCombine(2, 1));
    EXPECT_EQ(70, compose->getRandomCombine(2, 2));
}

TEST(RewardDataDetail, StartsAtLevelOne)
{
    // Built on the stack, so init is called by hand. The level starts at 1, not 0, while the type
    // stays 0.
    JN_RewardDataDetail detail;
    EXPECT_TRUE(detail.init());
    EXPECT_EQ(1u, detail.getLevel());
    EXPECT_EQ(0, detail.getType());
}

}  // namespace
