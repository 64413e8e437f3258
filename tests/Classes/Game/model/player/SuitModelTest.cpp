// The suit table: its reading (group lists, steps, attributes, repeated
// ids, a missing file), the cumulative steps and the attribute texts.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/JN_SuitActivateData.h"
#include "model/player/JN_SuitAttribute.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "model/player/JN_SuitTemplate.h"
#include "support/LogCapture.h"

namespace {

// The suit manager is a singleton that keeps its table once read, so it is destroyed before and
// after each test; otherwise one test's suits would be found by the next.
class SuitModel : public playertest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        JN_SuitEquipmentMgr::destroyInstance();
        // The only item in the table. Its star of 4 is what a suit takes over when 1001 is its
        // first part.
        table("item/item.xml", "Items", "<Item Id=\"1001\" Type=\"1\" Name=\"Sword\" Star=\"4\"/>\n");
    }
    void TearDown() override
    {
        JN_SuitEquipmentMgr::destroyInstance();
        StoreTest::TearDown();
    }
    // Writes the file only. A manager that has already read a table must be destroyed before the
    // new sets can be seen.
    void suits(const std::string& sets) { table("item/suit.xml", "suits", sets); }
    static JN_SuitTemplate* suit(int id) { return JN_SuitEquipmentMgr::getInstance()->getSuitTemplateBy(id); }
    // Gives the need amounts of the steps reached with that many parts worn, in the order the suit
    // appended them.
    static std::vector<int> needs(JN_SuitTemplate* suit, int worn)
    {
        auto* out = engine::CCArray::create();
        suit->getActivateOptionsByPartCount(out, worn);
        std::vector<int> result;
        for (engine::CCObject* object : *out) result.push_back(static_cast<JN_SuitActivateData*>(object)->getNeedAmount());
        return result;
    }
};

TEST_F(SuitModel, ReadsSetsWithTheirGroupsStepsAndAttributes)
{
    // One sound set, then a repeated id, a group longer than a suit can hold, an empty group and a
    // group with a part that is no number.
    suits("<set id=\"7\" name=\"Tide\" group=\"1001,1002,1003\">"
          "<activate needAmount=\"2\"><attr type=\"1\" value=\"30\"/><attr type=\"13\" value=\"5\"/></activate>"
          "<activate needAmount=\"4\"><attr type=\"22\" value=\"8\"/></activate></set>"
          "<set id=\"7\" name=\"Second\" group=\"9\"/>"
          "<set id=\"8\" name=\"Wide\" group=\"1,2,3,4,5,6,7,8,9\"/>"
          "<set id=\"9\" group=\"\"/>"
          "<set id=\"10\" group=\"5,x,6\"/>\n");
    JN_SuitTemplate* tide = suit(7);
    ASSERT_NE(nullptr, tide);
    EXPECT_EQ("Tide", tide->getSuitName()) << "of two sets with one id the first wins";
    ASSERT_EQ(3, tide->getGroupCount());
    EXPECT_EQ(1001, tide->getParts()[0]);
    EXPECT_EQ(1003, tide->getParts()[2]);
    // Entries past the group's count read 0.
    EXPECT_EQ(0, tide->getParts()[3]);
    EXPECT_EQ(4, tide->getSuitStar()) << "the first part's star";

    auto* steps = engine::CCArray::create();
    // Nine worn parts are more than the highest need of 4, so both steps are returned.
    ASSERT_TRUE(tide->getActivateOptionsByPartCount(steps, 9));
    ASSERT_EQ(2u, steps->count());
    auto* attributes = engine::CCArray::create();
    ASSERT_TRUE(static_cast<JN_SuitActivateData*>(steps->objectAtIndex(0))->getActivateAttr(attributes));
    ASSERT_EQ(2u, attributes->count());
    EXPECT_EQ("+30攻击", static_cast<JN_SuitAttribute*>(attributes->objectAtIndex(0))->getAttrDescribe());
    EXPECT_EQ("+5%吸血", static_cast<JN_SuitAttribute*>(attributes->objectAtIndex(1))->getAttrDescribe());

    EXPECT_EQ(6, suit(8)->getGroupCount()) << "nine ids keep the first six";
    EXPECT_EQ(6, suit(8)->getParts()[5]);
    EXPECT_EQ(0, suit(9)->getGroupCount()) << "an empty group names no part";
    // With no first part there is no item to take a star from.
    EXPECT_EQ(0, suit(9)->getSuitStar());
    // The unreadable id keeps its place, so the group still counts three parts.
    ASSERT_EQ(3, suit(10)->getGroupCount());
    EXPECT_EQ(0, suit(10)->getParts()[1]) << "a non-numeric id reads 0";
    EXPECT_EQ(nullptr, suit(11));
}

TEST_F(SuitModel, StepsAreCumulative)
{
    // The needs are deliberately out of order. Steps come back as the file lists them: three worn
    // parts give 2 and 0 but not 4, and four parts reach the step of 4 because the comparison
    // includes equality.
    suits("<set id=\"7\" group=\"1001\"><activate needAmount=\"2\"/><activate needAmount=\"4\"/>"
          "<activate needAmount=\"0\"/></set><set id=\"8\" group=\"1001\"/>\n");
    JN_SuitTemplate* tide = suit(7);
    EXPECT_EQ((std::vector<int>{0}), needs(tide, 1));
    EXPECT_EQ((std::vector<int>{2, 0}), needs(tide, 3));
    EXPECT_EQ((std::vector<int>{2, 4, 0}), needs(tide, 4));

    // A non-empty array answers true though nothing qualified; null and
    // step-less suits answer false.
    suits("<set id=\"7\" group=\"1001\"><activate needAmount=\"2\"/></set><set id=\"8\" group=\"1001\"/>\n");
    // The manager still holds the previous table, so it is dropped here, and the suits are looked
    // up anew below instead of through the earlier pointer.
    JN_SuitEquipmentMgr::destroyInstance();
    auto* out = engine::CCArray::create();
    // Any object will do as filler. One worn part is below the need of 2, so nothing is added and
    // the count stays 1, yet the answer is true.
    out->addObject(engine::CCArray::create());
    EXPECT_TRUE(suit(7)->getActivateOptionsByPartCount(out, 1));
    EXPECT_EQ(1u, out->count());
    EXPECT_FALSE(suit(7)->getActivateOptionsByPartCount(nullptr, 5));
    EXPECT_FALSE(suit(8)->getActivateOptionsByPartCount(engine::CCArray::create(), 5));
}

TEST_F(SuitModel, AttributeTexts)
{
    // The rows with an empty text are types without a description, taken from below, between and
    // above the described ones.
    const struct {
        int type;
        int value;
        const char* text;
    } cases[] = {
        {1, 5, "+5攻击"},   {2, 7, "+7生命"},     {11, 1, "+1初始能量"}, {12, 2, "+2能量上限"},
        {13, 5, "+5%吸血"}, {14, 3, "+3%反弹"},   {16, 4, "+4抗晕"},     {21, 10, "+10%攻击"},
        {22, 9, "+9%生命"}, {0, 1, ""},           {17, 1, ""},           {20, 1, ""},
        {23, 1, ""},        {99, 1, ""},          {-3, 1, ""},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message logged for an earlier type cannot satisfy this
        // one.
        testsupport::LogCapture log;
        EXPECT_EQ(c.text, JN_SuitAttribute::describe(c.type, c.value)) << c.type;
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(log.contains(("Unknow attribute:" + std::to_string(c.type)).c_str())) << c.type;
        }
    }
}

TEST_F(SuitModel, AMissingFileLeavesEveryLookupNullAndTheNextUseReadsAgain)
{
    // No suit file has been written yet in this test, so the lookup has nothing to find.
    EXPECT_EQ(nullptr, suit(7));
    // Dropping the manager makes the next lookup build a new one, which reads the file written
    // below.
    JN_SuitEquipmentMgr::destroyInstance();
    suits("<set id=\"7\" group=\"1001\"/>\n");
    EXPECT_NE(nullptr, suit(7));
}

}  // namespace
