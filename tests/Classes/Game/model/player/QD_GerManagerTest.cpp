/*
 * Checks the store of generals in three areas: reading its XML tables, the growth formulas, and
 * the server messages that change the owned list. The fixture writes a small set of tables before
 * a test first asks for the store; most tests then load owned generals through message 10402 and
 * compare the list's uids in display order. Later messages update, add or remove generals on top
 * of that list, so within a test each expectation depends on the steps before it. Line-up
 * membership comes from a second singleton, QD_TeamData, which affects both sorting and counting.
 */
#include "model/player/QD_GerManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/QD_GerQualityCostSpecialTemplete.h"
#include "model/player/QD_GerQualityCostSpecialTempleteValue.h"
#include "model/player/QD_GerQualityCostTemplete.h"
#include "support/LogCapture.h"
#include "model/player/LieutenantData.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;

// Kinds: 10 (star 3, attack 100, HP 1000), 20 (star 5), 30 (star 3), 3 (an
// experience card, star 5), 40 (star 4). 10 appears twice; the first stays.
const char kGenerals[] =
    "<general gertypeid=\"10\" gername=\"Sprout\" gername2=\"Bloom\" gername3=\"Tree\" gerface=\"f1\" "
    "gerface2=\"f2\" gerface3=\"f3\" gercard=\"c1\" gercard2=\"c2\" gercard3=\"c3\" gerdescription=\"d\" "
    "gestar=\"3\" gerkingdom=\"2\" gerAttack=\"100\" gerHpMax=\"1000\" gerCost=\"-5\" rankgod=\"7\" "
    "ranksaint=\"8\">\n"
    "  <Atrributes><Attribute Type=\"3\" Value=\"12.5\"/><Attribute Type=\"99\" Value=\"1\"/></Atrributes>\n"
    "  <skills><skill1 skillID=\"501\"/><skill7 other=\"1\" skillID=\"507\"/><skill9 skillID=\"9\"/></skills>\n"
    "  <destinys><destiny destinyID=\"1\"/><destiny destinyID=\"2\"/><destiny destinyID=\"3\"/>"
    "<destiny destinyID=\"4\"/><destiny destinyID=\"5\"/><destiny destinyID=\"6\"/></destinys>\n"
    "</general>\n"
    "<general gertypeid=\"10\" gername=\"Duplicate\" gestar=\"1\"/>\n"
    "<general gertypeid=\"20\" gername=\"Drake\" gestar=\"5\" gerAttack=\"1000\" gerHpMax=\"2000\"/>\n"
    "<general gertypeid=\"30\" gername=\"Pebble\" gestar=\"3\"/>\n"
    "<general gertypeid=\"3\" gername=\"Feed\" gestar=\"5\"/>\n"
    "<general gertypeid=\"40\" gername=\"Owl\" gestar=\"4\"/>\n"
    // Numbers wider than their field keep the low bits: kind 65596 is 60, kingdom 258 is 2.
    "<general gertypeid=\"65596\" gestar=\"1\" gerkingdom=\"258\" gerHpMax=\"-1\"/>\n"
    // Star before name: out of order, so the name and every later attribute stay unread.
    "<general gertypeid=\"50\" gestar=\"2\" gername=\"Late\" gerAttack=\"9\"/>\n"
    "<general/>\n";

const char kNames[] =
    "<Attribute Type=\"3\" Name=\"Attack\"/>\n"
    "<Attribute Type=\"4\" Name=\"Defence\"/>\n";

class GerStore : public playertest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        table("general.xml", "generals", kGenerals);
        table("description/general_atrribute.xml", "Attributes", kNames);
        // Level 241 lies past the last level, 240, and the final row has its attributes in the
        // wrong order. Both rows are there to be ignored.
        table("general_exp.xml", "exp",
              "<level value=\"0\" exp=\"0\"/><level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"300\"/>"
              "<level value=\"240\" exp=\"99999999999\"/><level value=\"241\" exp=\"5\"/>"
              "<level exp=\"7\" value=\"3\"/>");
        // The second row starts with quality instead of star, to show what a forward-only reader
        // keeps of it.
        table("ger_rank.xml", "ranks",
              "<rank star=\"3\" quality=\"1\" coin=\"5000000000\"/><rank quality=\"2\" star=\"4\" coin=\"9\"/>");
        // The first entry mixes a complete item, one without attributes and one in the wrong
        // order; the second entry has cost ahead of its id.
        table("ger_rank_god.xml", "gods",
              "<ger id=\"7\"><item typeid=\"21001\" num=\"3\"/><item/><item num=\"2\" typeid=\"5\"/></ger>"
              "<ger cost=\"1\" id=\"8\"/>");
    }

    QD_GerManager* store() { return QD_GerManager::getInstance(); }

    // Lists the uids in the array's current order. It does not sort, so a test sees exactly what
    // the last message or sort left behind.
    std::vector<uint64_t> order()
    {
        std::vector<uint64_t> uids;
        for (engine::CCObject* object : *store()->getGerDataArray())
            uids.push_back(static_cast<GerData*>(object)->getGerID());
        return uids;
    }

    // Replaces the owned list with records given as {uid, type, rank, level}; each must have all
    // four numbers, since they are read by index without a check. Attack and HP are sent as 1, and
    // an HP above 0 keeps the template formula out of play.
    void own(const std::vector<std::vector<uint64_t>>& records)
    {
        Bytes body;
        body.u16(records.size());
        for (const auto& r : records)
            gerRecord(body, r[0], static_cast<uint16_t>(r[1]), static_cast<uint16_t>(r[2]),
                      static_cast<uint16_t>(r[3]), 1, 1);
        deliver(store(), 10402, body);
    }
};

TEST(GerFormula, AttackAndHpGrowTenPercentPerLevelAndDoubleEveryTenRanks)
{
    struct Case {
        int base;
        unsigned short level, rank;
        int expected;
    };
    // The result is base x (1 + 0.1 x (level - 1)) x 2^(rank / 10), cut toward zero. Level 11 and
    // rank 10 give 1000 x 2 x 2 = 4000; rank 1 alone gives 1000 x 1.0717 = 1071. The division by
    // ten keeps its fraction, so ranks between the tens count too.
    const Case cases[] = {{1000, 1, 0, 1000}, {1000, 2, 0, 1100}, {1000, 1, 1, 1071}, {1000, 11, 10, 4000},
                          {0, 50, 5, 0},      {-1000, 1, 1, -1071},
                          // Beyond the int range the result stops at its ends (0 x infinity: 0).
                          {1000, 1, 65535, INT_MAX}, {-1000, 1, 65535, INT_MIN}, {0, 1, 65535, 0},
                          {2000000000, 240, 0, INT_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, QD_GerManager::calGerAttack(c.base, c.level, c.rank)) << c.base << " " << c.level;
        EXPECT_EQ(c.expected, QD_GerManager::calGerHP(c.base, c.level, c.rank)) << c.base << " " << c.level;
    }
}

TEST_F(GerStore, TemplateAttributesAreReadInOneForwardPass)
{
    GerTemplete* sprout = store()->getGerTempleteByID(10);
    ASSERT_NE(nullptr, sprout);
    EXPECT_STREQ("Sprout", sprout->getGerName());
    // Name index 0 gives null, while face index 0 gives the first face. An index above 3 falls
    // back to the third name.
    EXPECT_EQ(nullptr, sprout->getGerName(0));
    EXPECT_STREQ("Bloom", sprout->getGerName(2));
    EXPECT_STREQ("Tree", sprout->getGerName(7));
    EXPECT_STREQ("f1", sprout->getGerFace(0));
    EXPECT_STREQ("f3", sprout->getGerFace(3));
    EXPECT_STREQ("c2", sprout->getGerCard(2));
    EXPECT_EQ(3, sprout->getGerStar());
    EXPECT_EQ(2, sprout->getGerKingdom());
    EXPECT_EQ(-5, sprout->getGerCost());
    EXPECT_EQ(100u, sprout->getGerAttack());
    EXPECT_EQ(1000u, sprout->getGerHpMax());
    EXPECT_EQ(7, sprout->getRankGodID());
    EXPECT_EQ(8, sprout->getRankSaintID());

    // Type 50 has its star before its name. The reader skips attributes that are absent, so the
    // star is still found, but it cannot go back for the name, and the attack behind it is lost as
    // well.
    GerTemplete* late = store()->getGerTempleteByID(50);
    ASSERT_NE(nullptr, late);
    EXPECT_EQ(2, late->getGerStar());
    EXPECT_STREQ("", late->getGerName());
    EXPECT_EQ(0u, late->getGerAttack());
    // The first template of a repeated type id stays; an element without
    // attributes is no template.
    EXPECT_EQ(3, sprout->getGerStar());
    EXPECT_EQ(nullptr, store()->getGerTempleteByID(0));
    GerTemplete* wide = store()->getGerTempleteByID(60);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(2, wide->getGerKingdom());
    EXPECT_EQ(0xFFFFFFFFu, wide->getGerHpMax());
}

TEST_F(GerStore, SkillsDestiniesAndNamedTalents)
{
    GerTemplete* sprout = store()->getGerTempleteByID(10);
    ASSERT_NE(nullptr, sprout);
    // Indexes count from 0, so skill1 is index 0 and skill7 is index 6. An element that is
    // missing, like skill2, reads as 0, and skill9 has no slot.
    EXPECT_EQ(501, sprout->getSkillIDByIndex(0));
    EXPECT_EQ(0, sprout->getSkillIDByIndex(1));
    // The foreign attribute ahead of skillID does not stop the reader from finding 507.
    EXPECT_EQ(507, sprout->getSkillIDByIndex(6));
    EXPECT_EQ(0, sprout->getSkillIDByIndex(7));
    // There are five destiny slots; the sixth element in the table is dropped and index 5 reads as
    // 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i + 1, sprout->getDestinyByIndex(i));
    EXPECT_EQ(0, sprout->getDestinyByIndex(5));
    ASSERT_EQ(2u, sprout->getTalentList()->count());
    auto* first = static_cast<QD_DestinyAttribute*>(sprout->getTalentList()->objectAtIndex(0));
    auto* unnamed = static_cast<QD_DestinyAttribute*>(sprout->getTalentList()->objectAtIndex(1));
    EXPECT_EQ(3, first->getType());
    EXPECT_FLOAT_EQ(12.5f, first->getValue());
    EXPECT_EQ("Attack", first->getName());
    // Type 99 has no row in the attribute name table. The talent is kept, with an empty name.
    EXPECT_EQ("", unnamed->getName());
}

TEST_F(GerStore, ExperienceRankAndGodCostTables)
{
    EXPECT_EQ(100u, store()->getExpByLevel(1));
    EXPECT_EQ(300u, store()->getExpByLevel(2));
    // This value is wider than 32 bits, so experience has to stay 64-bit from the table to the
    // getter.
    EXPECT_EQ(99999999999ull, store()->getExpByLevel(240));
    EXPECT_EQ(0u, store()->getExpByLevel(241));
    // "exp" before "value" stops the row: level 3 stays 0.
    EXPECT_EQ(0u, store()->getExpByLevel(3));
    // The entry of a level is the experience at which it is left. 0 is below the 100 of level 1,
    // so the level is 1; 100 reaches that but not the 300 of level 2, so the level is 2.
    EXPECT_EQ(1, store()->calLevelByExp(0));
    EXPECT_EQ(2, store()->calLevelByExp(100));
    // Level 240 is the cap: reaching its own entry does not lead to 241.
    EXPECT_EQ(240, store()->calLevelByExp(99999999999ull));

    engine::CCArray* ranks = store()->getQualityCostArray();
    ASSERT_EQ(2u, ranks->count());
    auto* rank = static_cast<QD_GerQualityCostTemplete*>(ranks->objectAtIndex(0));
    EXPECT_EQ(3, rank->getStar());
    EXPECT_EQ(1, rank->getQuality());
    EXPECT_EQ(5000000000ll, rank->getCoin());
    auto* outOfOrder = static_cast<QD_GerQualityCostTemplete*>(ranks->objectAtIndex(1));
    // The reader looks for star, then quality, then coin. Star is not first, so it stays 0;
    // quality matches; the next attribute is star again, so coin is not reached and stays 0.
    EXPECT_EQ(0, outOfOrder->getStar());
    EXPECT_EQ(2, outOfOrder->getQuality());
    EXPECT_EQ(0, outOfOrder->getCoin());

    engine::CCArray* gods = store()->getGodCostArray();
    ASSERT_EQ(2u, gods->count());
    auto* god = static_cast<QD_GerQualityCostSpecialTemplete*>(gods->objectAtIndex(0));
    EXPECT_EQ(7, god->getCostID());
    // Three item elements give two values, because the one without attributes is skipped.
    ASSERT_EQ(2u, god->getValueArray()->count());
    auto* material = static_cast<QD_GerQualityCostSpecialTempleteValue*>(god->getValueArray()->objectAtIndex(0));
    EXPECT_EQ(21001, material->getItemTypeID());
    EXPECT_EQ(3u, material->getNum());
    auto* numFirst = static_cast<QD_GerQualityCostSpecialTempleteValue*>(god->getValueArray()->objectAtIndex(1));
    // With num ahead of typeid the type id stays 0, but the number is still read.
    EXPECT_EQ(0, numFirst->getItemTypeID());
    EXPECT_EQ(2u, numFirst->getNum());
    // The id must be the first attribute, so this entry is kept with cost id 0.
    EXPECT_EQ(0, static_cast<QD_GerQualityCostSpecialTemplete*>(gods->objectAtIndex(1))->getCostID());
}

using EmptyGerStore = playertest::StoreTest;

// This fixture is the plain base class, so none of the tables above are written.
TEST_F(EmptyGerStore, MissingTablesLeaveEmptyTables)
{
    QD_GerManager* store = QD_GerManager::getInstance();
    EXPECT_EQ(nullptr, store->getGerTempleteByID(10));
    EXPECT_EQ(0u, store->getQualityCostArray()->count());
    EXPECT_EQ(0u, store->getGodCostArray()->count());
    EXPECT_EQ(0u, store->getExpByLevel(1));
    // With no table, the entry of every level is 0. Experience 0 reaches each of them, and the
    // search runs up to the cap.
    EXPECT_EQ(240, store->calLevelByExp(0));
}

TEST_F(GerStore, NamesFollowTheRankBand)
{
    own({{1, 10, 0, 1}, {2, 10, 13, 1}, {3, 10, 20, 1}, {4, 99, 1, 1}});
    // The tens of the rank pick the name and the units become the suffix, which is left out at 0.
    // Rank 13 gives the second name and +3, rank 20 the third name alone, rank 29 the third name
    // and +9.
    EXPECT_EQ("Sprout", store()->getGerRealName(1ll));
    EXPECT_EQ("Bloom +3", store()->getGerRealName(2ll));
    EXPECT_EQ("Bloom+3", store()->getGerRealNameNoSpace(2ll));
    EXPECT_EQ("Tree", store()->getGerRealName(3ll));
    // A general without a template (uid 4) and an unknown uid (77) both give a single space, not
    // an empty string.
    EXPECT_EQ(" ", store()->getGerRealName(4ll));
    EXPECT_EQ(" ", store()->getGerRealName(77ll));
    EXPECT_EQ("Sprout", store()->getGerRealNameWithType(10));
    EXPECT_EQ(" ", store()->getGerRealNameWithType(99));
    EXPECT_EQ("Tree +9", store()->getGerRealName(static_cast<unsigned short>(10), static_cast<unsigned short>(29)));
    EXPECT_EQ(" ", store()->getGerRealName(static_cast<unsigned short>(99), static_cast<unsigned short>(1)));
}

TEST_F(GerStore, OwnedListTakesAttackAndHpFromTheTemplateOnlyWithoutServerHp)
{
    Bytes body;
    body.u16(3);
    gerRecord(body, 1, 10, 10, 2, 7, 0, 55, 66);  // HP 0: template formula
    gerRecord(body, 2, 10, 0, 1, 0, 5);           // HP above 0: server's attack 0 stands
    gerRecord(body, 3, 99, 0, 1, 8, 0);           // no template: server's values
    deliver(store(), 10402, body);
    GerData* formula = store()->getGerDataByUID(1);
    ASSERT_NE(nullptr, formula);
    // The server's attack of 7 is dropped along with the HP of 0: HP alone decides whether both
    // come from the template. Here the attack is 100 x 1.1 x 2 = 220.
    EXPECT_EQ(static_cast<uint32_t>(QD_GerManager::calGerAttack(100, 2, 10)), formula->getGerAttack());
    EXPECT_EQ(static_cast<uint32_t>(QD_GerManager::calGerHP(1000, 2, 10)), formula->getGerHpMax());
    EXPECT_EQ(55u, formula->getGerFightPower());
    EXPECT_EQ(66u, formula->getGerExp());
    EXPECT_EQ(0u, store()->getGerDataByUID(2)->getGerAttack());
    EXPECT_EQ(5u, store()->getGerDataByUID(2)->getGerHpMax());
    EXPECT_EQ(8u, store()->getGerDataByUID(3)->getGerAttack());
    EXPECT_EQ(0u, store()->getGerDataByUID(3)->getGerHpMax());

    // A second 10402 replaces the list.
    Bytes again;
    gerRecord(again.u16(1), 9, 20, 0, 1, 1, 1);
    deliver(store(), 10402, again);
    EXPECT_EQ(std::vector<uint64_t>({9}), order());
}

TEST_F(GerStore, DisplayOrderPutsTheLineUpFirstAndExperienceCardsLastInTheirGroup)
{
    // uid, type, rank, level
    own({{1, 30, 0, 5},    // star 3
         {2, 3, 0, 1},     // experience card (star 5)
         {3, 20, 0, 1},    // star 5
         {4, 10, 2, 1},    // star 3, rank 2
         {5, 30, 0, 9},    // star 3, level 9
         {6, 10, 0, 5},    // star 3, type 10 before 30
         {7, 40, 0, 1}});  // star 4, in the line-up
    // Outside the line-up, star decides first, then rank, level and the lower type id. Uid 4 beats
    // 5 by rank 2 despite level 1, 5 beats 6 by level 9 despite its higher type, and 6 beats 1 by
    // type. Uid 2 has star 5 but comes last as an experience card.
    EXPECT_EQ(std::vector<uint64_t>({3, 7, 4, 5, 6, 1, 2}), order());

    // A battle position and a lieutenant slot both count as line-up, so uids 1 and 2 move to the
    // front, with the card behind the other general.
    QD_TeamData::getInstance()->setPositionGer(2, store()->getGerDataByUID(1));
    QD_TeamData::getInstance()->getLieutenant(0)->setGer(store()->getGerDataByUID(2));
    // The line-up was changed directly in QD_TeamData and no message reached the store, so the
    // test asks for the new order itself.
    store()->sortGerDataArray();
    EXPECT_EQ(std::vector<uint64_t>({1, 2, 3, 7, 4, 5, 6}), order());
}

TEST_F(GerStore, SortLogsAMissingTemplateOncePerSort)
{
    // The capture has to exist before own(), because the sort that logs runs while the message is
    // handled.
    testsupport::LogCapture log;
    own({{1, 99, 0, 1}, {2, 10, 0, 1}, {3, 20, 0, 1}, {4, 99, 0, 1}});
    int lines = 0;
    // The text is matched letter for letter, so the spelling here must stay the same as in the
    // logged line. Uids 1 and 4 both have type 99, yet one line is expected.
    for (const std::string& line : log.lines()) lines += line.find("[Error]:ivalid gerID 99") != std::string::npos;
    EXPECT_EQ(1, lines);
    EXPECT_EQ(4u, store()->getGerDataArray()->count());
}

TEST_F(GerStore, RecordCutShortIsDroppedAndReadingStops)
{
    Bytes body;
    body.u16(3);
    gerRecord(body, 1, 10, 0, 1, 1, 1);
    gerRecord(body, 2, 20, 0, 1, 1, 1);
    // Takes one byte off the end of the last record, leaving the first two whole.
    gerRecord(body, 3, 30, 0, 1, 1, 1).cut(1);
    deliver(store(), 10402, body);
    EXPECT_EQ(std::vector<uint64_t>({2, 1}), order());

    // A count far beyond the body: nothing is added beyond what is there.
    Bytes huge;
    gerRecord(huge.u16(65535), 5, 30, 0, 1, 1, 1);
    deliver(store(), 10474, huge);
    // Message 10474 adds to the list instead of replacing it. Uid 5 sorts behind uid 1 because
    // both have star 3, rank 0 and level 1, and type 30 follows type 10.
    EXPECT_EQ(std::vector<uint64_t>({2, 1, 5}), order());
}

TEST_F(GerStore, AnUpdateCutShortLeavesTheGeneralAsItWas)
{
    own({{1, 10, 3, 4}});
    GerData* one = store()->getGerDataByUID(1);
    // Gives the general values that a half-applied update would visibly change: an attribute to
    // lose and a fight power to overwrite.
    one->getAttributeList()->addObject(QD_DestinyAttribute::create(3, 1));
    one->setGerFightPower(500);
    // The layout is uid, rank, level, attack, HP, fight power and experience, 36 bytes in total.
    const Bytes whole = Bytes().u64(1).u16(10).u16(5).u32(1).u32(2).u64(77).u64(88);
    // Cut inside each of the six fields.
    for (std::size_t cut : {1u, 9u, 17u, 21u, 25u, 27u}) {
        Bytes body = whole;
        // cut() drops bytes from the end. Dropping 1 breaks experience, 9 fight power, 17 HP, 21
        // attack, 25 level and 27 rank. The uid stays whole each time, so the general is found and
        // the update must be rejected before its first field is written.
        deliver(store(), 10405, body.cut(cut));
        EXPECT_EQ(1u, one->getAttributeList()->count()) << cut;
        EXPECT_EQ(3, one->getGerQuallity()) << cut;
        EXPECT_EQ(4, one->getGerLevel()) << cut;
        EXPECT_EQ(500u, one->getGerFightPower()) << cut;
    }
}

TEST_F(GerStore, PushesUpdateAddRemoveAndSell)
{
    own({{1, 10, 0, 1}, {2, 20, 0, 1}, {3, 30, 0, 1}, {4, 40, 0, 1}});
    GerData* one = store()->getGerDataByUID(1);
    one->getAttributeList()->addObject(QD_DestinyAttribute::create(3, 1));

    // 10405: six fields, attribute list emptied, HP 0 takes the formula, re-sorted.
    deliver(store(), 10405, Bytes().u64(1).u16(10).u16(5).u32(1).u32(0).u64(77).u64(88));
    EXPECT_EQ(0u, one->getAttributeList()->count());
    EXPECT_EQ(10, one->getGerQuallity());
    EXPECT_EQ(5, one->getGerLevel());
    // HP 0 again replaces the sent attack of 1: 100 x 1.4 x 2 = 280.
    EXPECT_EQ(static_cast<uint32_t>(QD_GerManager::calGerAttack(100, 5, 10)), one->getGerAttack());
    EXPECT_EQ(77u, one->getGerFightPower());
    EXPECT_EQ(88u, one->getGerExp());
    EXPECT_EQ(std::vector<uint64_t>({2, 4, 1, 3}), order());
    // Uid 404 is not owned. The update must be ignored, and the order check further down would
    // show a general added by mistake.
    deliver(store(), 10405, Bytes().u64(404).u16(1).u16(1).u32(1).u32(1).u64(1).u64(1));

    // 10421: experience only.
    deliver(store(), 10421, Bytes().u64(3).u64(1234));
    EXPECT_EQ(1234u, store()->getGerDataByUID(3)->getGerExp());
    // Experience 1234 is past the 100 needed to leave level 1, but this message does not
    // recalculate the level.
    EXPECT_EQ(1, store()->getGerDataByUID(3)->getGerLevel());

    // 10406 adds one; 10474 adds a list; 10474 with 0 does nothing.
    Bytes added;
    gerRecord(added, 5, 20, 1, 1, 1, 1);
    deliver(store(), 10406, added);
    Bytes list;
    gerRecord(gerRecord(list.u16(2), 6, 10, 0, 1, 1, 1), 7, 30, 0, 2, 1, 1);
    deliver(store(), 10474, list);
    deliver(store(), 10474, Bytes().u16(0));
    // Uid 5 leads uid 2 by rank 1 at equal star. Among the star 3 generals, uid 1 leads by rank
    // 10, 7 by level 2, and 6 stands before 3 by its lower type.
    EXPECT_EQ(std::vector<uint64_t>({5, 2, 4, 1, 7, 6, 3}), order());

    // 10430 removes exactly the listed generals.
    deliver(store(), 10430, Bytes().u16(2).u64(5).u64(6));
    EXPECT_EQ(std::vector<uint64_t>({2, 4, 1, 7, 3}), order());

    // 10415: success removes the marked ones, failure clears the marks.
    store()->getGerDataByUID(7)->setReadyForSold(true);
    // The reply holds a result and no uids: 1 is success, any removal relies on the marks set
    // beforehand, and 2 is the failure case.
    deliver(store(), 10415, Bytes().u8(2));
    EXPECT_FALSE(store()->getGerDataByUID(7)->getReadyForSold());
    // The failure reply cleared this mark, so it has to be set again before the success reply.
    store()->getGerDataByUID(7)->setReadyForSold(true);
    store()->getGerDataByUID(3)->setReadyForSold(true);
    deliver(store(), 10415, Bytes().u8(1));
    EXPECT_EQ(std::vector<uint64_t>({2, 4, 1}), order());
}

TEST_F(GerStore, QueriesOverOwnedGenerals)
{
    own({{1, 10, 0, 9}, {2, 10, 0, 10}, {3, 10, 1, 1}, {4, 10, 0, 1}, {5, 20, 0, 1}, {6, 99, 0, 1}});
    QD_TeamData::getInstance()->setPositionGer(0, store()->getGerDataByUID(4));
    // Four generals have type 10, but one counts: uid 2 is out at level 10, uid 3 at rank 1, and
    // uid 4 because it stands in the line-up.
    EXPECT_EQ(1, store()->getGerNumByType(10));
    EXPECT_EQ(3, store()->getGerTemplateStarByUID(1));
    // Uid 6 is owned but has no template, and uid 42 is not owned; both give star 0.
    EXPECT_EQ(0, store()->getGerTemplateStarByUID(6));
    EXPECT_EQ(0, store()->getGerDataByUID(6)->getTemplateStar());
    EXPECT_EQ(0, store()->getGerTemplateStarByUID(42));
    EXPECT_TRUE(store()->isGerExist(5));
    EXPECT_FALSE(store()->isGerExist(42));
    store()->getGerDataByUID(5)->setGerExp(1001);
    EXPECT_EQ(700u, store()->calEatExpByUID(5));  // 1001 x 0.5 + 200, truncated
    EXPECT_EQ(0u, store()->calEatExpByUID(6));
    store()->setGerInHomeLand(5, true);
    EXPECT_TRUE(store()->getGerDataByUID(5)->getIsHomelandGer());
    EXPECT_TRUE(store()->removeGerByUID(5));
    // The second removal finds nothing and says so, which also shows that the first one took
    // effect.
    EXPECT_FALSE(store()->removeGerByUID(5));
}

}  // namespace
