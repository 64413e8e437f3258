// The line-up record's messages: the line-up and lieutenant lists, putting
// generals in, moving them, box locks, refusals, the view of another player's
// line-up; bad positions in every message; the rules built on the tables.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/QD_RoleData.h"
#include "support/LogCapture.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/LieutenantData.h"
#include "model/player/QD_DataTeamCompare.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "model/player/QD_TeamData.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;
using playertest::wornRecord;
using roletest::text;

// Gives each test the same small world: tables, five owned generals and three worn items. Tests
// then hand message bodies to the line-up record with deliver() and read the outcome through the
// short accessors below. Messages number positions from 1 to 6, while the accessors count from 0,
// so position p in a body is index p - 1 in a check.
class LineUpMessages : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        // Type 10 has base attack 100 and HP 1000, far below the values in the general records
        // delivered further down, so a return to base values is easy to see.
        twinTable("general.xml", "generals",
              "<general gertypeid=\"10\" gestar=\"3\" gerAttack=\"100\" gerHpMax=\"1000\"/>\n"
              "<general gertypeid=\"11\" gestar=\"3\" gerAttack=\"50\" gerHpMax=\"500\"/>\n");
        // Sword and Helm share suit 9 and Mail has no suit, which gives the suit check a matching
        // part and a part that must be refused.
        table("item/item.xml", "Items",
              "<Item Id=\"1001\" Type=\"1\" Name=\"Sword\" Star=\"3\"><Suit id=\"9\"/></Item>\n"
              "<Item Id=\"1002\" Type=\"2\" Name=\"Helm\" Star=\"3\"><Suit id=\"9\"/></Item>\n"
              "<Item Id=\"1003\" Type=\"3\" Name=\"Mail\" Star=\"3\"/>\n");
        table("item/LiBoxTemlete.xml", "boxes", "<libox liid=\"5\" type=\"1\" value=\"10\"/>\n");
        // Index 1 belongs to lieutenant 0 and index 6 to lieutenant 5. Index 7 is past the six
        // positions and must not be stored; the rows are also out of order on purpose of the check
        // on index 6.
        table("item/ger_assistant.xml", "ants",
              "<ant index=\"1\" level=\"20\" reputation=\"300\"/><ant index=\"7\" level=\"99\" reputation=\"1\"/>"
              "<ant index=\"6\" level=\"60\" reputation=\"900\"/>\n");
        // Only the first of these rows is usable: lock costs exist for positions 0 to 2, so the
        // row for 3 has no place to go.
        table("item/ger_assistant_lock.xml", "locks",
              "<lock pos=\"0\" costtype=\"1\" costnum=\"2\" gold=\"30\"/><lock pos=\"3\" costtype=\"9\"/>\n");
        // The thresholds are not in rising order, which lets the tests tell a walk in file order
        // from a search for the best row.
        table("ger_fightNum_to_buff.xml", "buffs",
              "<battle fightpower=\"0\" toadd=\"100\"/><battle fightpower=\"5000\" toadd=\"200\"/>"
              "<battle fightpower=\"3000\" toadd=\"300\"/>\n");
        // Generals 1-4 (1 and 2 of type 10 at level 11 rank 10 with boosted
        // attack and HP, 3 and 4 of type 11); items 11-13 worn in slots 1-3.
        Bytes owned;
        owned.u16(5);
        // After the uid come type, rank and level, then attack, HP and fight power.
        gerRecord(owned, 1, 10, 10, 11, 9999, 99999, 700);
        gerRecord(owned, 2, 10, 10, 11, 9999, 99999, 800);
        gerRecord(owned, 3, 11, 0, 1, 50, 500, 300);
        gerRecord(owned, 4, 11, 0, 1, 50, 500, 400);
        // General 5 has a fight power of 6000, above the highest threshold in the buff table, for
        // the lieutenant bonus check.
        gerRecord(owned, 5, 11, 0, 1, 50, 500, 6000);
        deliver(QD_GerManager::getInstance(), 10402, owned);
        Bytes worn;
        worn.u16(3);
        // Slot 1 gives item uid 11 with table id 1001, slot 2 gives 12 with 1002, and slot 3 gives
        // 13 with 1003.
        for (uint8_t slot : {1, 2, 3}) wornRecord(worn, 10u + slot, static_cast<uint16_t>(1000 + slot), 1, slot);
        deliver(ItemManager::getInstance(), 10605, worn);
    }

    // The instance is fetched on each call and not kept, so the helpers still work after a test
    // destroys the record and lets it be built again.
    QD_TeamData* team() { return QD_TeamData::getInstance(); }
    GerData* at(int index) { return team()->getTeamData(index)->ger; }
    // An empty position gives 0, which is none of the uids owned here.
    uint64_t uidAt(int index) { return at(index) ? at(index)->getGerID() : 0; }
    GerData* owned(uint64_t uid) { return QD_GerManager::getInstance()->getGerDataByUID(uid); }
    ItemData* item(uint64_t uid) { return ItemManager::getInstance()->getItemDataByUID(uid); }

    /// 10412 entry: general uid, position, its item uids.
    static Bytes& entry(Bytes& bytes, uint64_t uid, uint8_t pos, std::initializer_list<uint64_t> items = {})
    {
        // An entry takes 8 + 1 + 2 = 11 bytes and 8 more for each item. The returned reference
        // allows nested calls, where the innermost entry is written first.
        bytes.u64(uid).u8(pos).u16(items.size());
        for (uint64_t i : items) bytes.u64(i);
        return bytes;
    }
    /// Lieutenant info record.
    static Bytes& info(Bytes& bytes, uint8_t pos, uint16_t special, uint8_t lock1, uint16_t attack, uint8_t lock2,
                       uint16_t hp, uint8_t lock3)
    {
        // Each of the three values is followed by its own lock byte, which makes a record of 10
        // bytes.
        return bytes.u8(pos).u16(special).u8(lock1).u16(attack).u8(lock2).u16(hp).u8(lock3);
    }
};

TEST_F(LineUpMessages, PositionListReplacesTheLineUpAndResortsTheGenerals)
{
    // General 4 is put in beforehand at an index the list gives to nobody, so the check for null
    // there proves that old places are cleared.
    team()->setPositionGer(5, owned(4));
    Bytes list;
    list.u16(5);
    entry(list, 3, 1, {11, 12});
    entry(list, 1, 2);
    entry(list, 2, 0, {13});    // bad positions are read and skipped
    entry(list, 4, 7);
    entry(list, 5, 255, {13});
    deliver(team(), 10412, list);
    EXPECT_EQ(3u, uidAt(0));
    EXPECT_EQ(1u, uidAt(1));
    for (int i = 2; i < 6; ++i) EXPECT_EQ(nullptr, at(i)) << i;
    // Item uids in the message are resolved to the objects the item manager holds; the pointers
    // themselves are compared.
    EXPECT_EQ(item(11), team()->getTeamData(0)->items[0]);
    EXPECT_EQ(item(12), team()->getTeamData(0)->items[1]);
    engine::CCArray* gers = QD_GerManager::getInstance()->getGerDataArray();
    ASSERT_EQ(5u, gers->count());
    // Line-up members first.
    EXPECT_TRUE(team()->checkInTeam(static_cast<GerData*>(gers->objectAtIndex(0))));
    EXPECT_TRUE(team()->checkInTeam(static_cast<GerData*>(gers->objectAtIndex(1))));
    EXPECT_FALSE(team()->checkInTeam(static_cast<GerData*>(gers->objectAtIndex(2))));

    // An item count that cannot be read abandons the rest; what came before stays.
    Bytes cut;
    // The second entry has its uid and position but only one byte of the two-byte item count.
    // General 4 is placed at index 2, and general 2 never reaches index 3.
    entry(cut.u16(2), 4, 3).u64(2).u8(4).u8(0);
    deliver(team(), 10412, cut);
    EXPECT_EQ(4u, uidAt(2));
    EXPECT_EQ(nullptr, at(0));
    EXPECT_EQ(nullptr, at(3));

    // A count far larger than the body: the entries there are, nothing more.
    Bytes huge;
    // The body holds a single entry for position 6, so reading must end with the data and not with
    // the count.
    entry(huge.u16(60000), 2, 6);
    deliver(team(), 10412, huge);
    EXPECT_EQ(2u, uidAt(5));
    // A count of 0 is a valid list and empties the line-up.
    deliver(team(), 10412, Bytes().u16(0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nullptr, at(i)) << i;
}

TEST_F(LineUpMessages, AGeneralPutInSendsTheLeaverBackToItsBaseValues)
{
    deliver(team(), 10412, entry(Bytes().u16(1).raw({}), 1, 1, {11, 12}));
    // The body is result code, position and general uid, with code 1 for success: general 3 takes
    // position 1 from general 1.
    deliver(team(), 10408, Bytes().u8(1).u8(1).u64(3));
    EXPECT_EQ(3u, uidAt(0));
    // Type 10, level 11, rank 10: 100 and 1000 doubled by the level and by the rank.
    EXPECT_EQ(uint32_t(QD_GerManager::calGerAttack(100, 11, 10)), owned(1)->getGerAttack());
    EXPECT_EQ(uint32_t(QD_GerManager::calGerHP(1000, 11, 10)), owned(1)->getGerHpMax());
    // The plain number pins the result apart from the formula: 100 x 2 x 2 = 400, down from the
    // 9999 that the record delivered.
    EXPECT_EQ(400u, owned(1)->getGerAttack());
    // Equipment belongs to the position. It stays where it was and its owner changes to the
    // general that came in.
    EXPECT_EQ(3u, item(11)->getItemGerID());
    EXPECT_EQ(3u, item(12)->getItemGerID());
    EXPECT_EQ(item(11), team()->getTeamData(0)->items[0]);

    // Both the line-up and the lieutenant message are tried with positions just below, just above
    // and far outside the range.
    for (uint8_t pos : {0, 7, 255}) {
        deliver(team(), 10408, Bytes().u8(1).u8(pos).u64(2));
        deliver(team(), 10453, Bytes().u8(1).u8(pos).u64(2));
    }
    EXPECT_FALSE(team()->checkInTeam(owned(2)));
    // General 2 keeps its delivered HP, so a refused position does not set off the return to base
    // values either.
    EXPECT_EQ(99999u, owned(2)->getGerHpMax());
}

TEST_F(LineUpMessages, RefusalsToastAndChangeNothing)
{
    team()->setPositionGer(0, owned(1));
    struct Case {
        uint16_t id;
        uint8_t code;
        const char* toast;
    };
    // The meaning of a code depends on the message: 2 is a bad request under 10408, too low a
    // level under 10457 and a box already locked under 10464.
    const Case cases[] = {
        {10408, 2, "请求数据错误"},     {10408, 3, "该精灵不存在"},   {10408, 4, "不能上阵相同精灵"},
        {10453, 4, "不能上阵相同精灵"}, {10453, 5, "副将未解锁"},     {10457, 2, "等级不足"},
        {10457, 3, "消耗品不足"},       {10464, 5, "不能锁定更多的格子"}, {10464, 2, "该格子已锁定"},
        {10466, 2, "该格子未锁定"},     {10468, 2, "未解锁该副将"},
    };
    // The lock target points at a real box, so a refusal of 10464 taken for a success would set
    // lock 1 of lieutenant 0 and fail the check below.
    team()->lockTargetPos = 1;
    team()->lockTargetBox = 1;
    for (const Case& c : cases) {
        // Popups are cleared for each case so that the toast read afterwards belongs to this
        // message and not to the one before.
        clearPopups();
        testsupport::LogCapture log;
        // The bytes after the code name position 2 and general 2. If the code were ignored, that
        // general would show up at index 1.
        deliver(team(), c.id, Bytes().u8(c.code).u8(2).u64(2));
        EXPECT_EQ(c.toast, toastText()) << c.id << " " << int(c.code);
        EXPECT_EQ(1u, uidAt(0));
        EXPECT_EQ(nullptr, at(1));
        EXPECT_EQ(nullptr, team()->getLieutenant(1)->getGer());
        EXPECT_EQ(0, team()->getLieutenant(0)->getLock1());
    }
    testsupport::LogCapture log;
    // Code 9 is checked through the log, which must name the number it received.
    deliver(team(), 10457, Bytes().u8(9));
    EXPECT_TRUE(log.contains("untie error 9"));
}

TEST_F(LineUpMessages, MovesExchangeWholePositionsOnlyWhenBothAreValid)
{
    // General 1 goes to position 1 with the sword and general 2 to position 4 without items, so
    // the two sides differ in both general and equipment.
    deliver(team(), 10412, entry(entry(Bytes().u16(2), 1, 1, {11}), 2, 4));
    deliver(team(), 10410, Bytes().u8(1).u8(1).u8(4));
    EXPECT_EQ(2u, uidAt(0));
    EXPECT_EQ(1u, uidAt(3));
    // The sword moves along with general 1, and the place it left takes over the empty slot from
    // the other side.
    EXPECT_EQ(item(11), team()->getTeamData(3)->items[0]);
    EXPECT_EQ(nullptr, team()->getTeamData(0)->items[0]);
    // One flaw in each body: a code other than success, a source of 0, a target of 7, a source of
    // 255, and a target byte that is not there.
    for (Bytes bad : {Bytes().u8(0).u8(1).u8(4), Bytes().u8(1).u8(0).u8(4), Bytes().u8(1).u8(1).u8(7),
                      Bytes().u8(1).u8(255).u8(1), Bytes().u8(1).u8(1)}) {
        deliver(team(), 10410, bad);
        EXPECT_EQ(2u, uidAt(0));
        EXPECT_EQ(1u, uidAt(3));
    }
    // Bad moves are dropped silently, without a toast.
    EXPECT_EQ("", toastText());
}

TEST_F(LineUpMessages, LieutenantListsBoxesAndUnlocks)
{
    LieutenantData* first = team()->getLieutenant(0);
    EXPECT_EQ(20, first->getLockLevel());
    EXPECT_EQ(300, first->getReputation());
    EXPECT_EQ(60, team()->getLieutenant(5)->getLockLevel());
    ASSERT_NE(nullptr, team()->getLockCost(0));
    EXPECT_EQ(30u, team()->getLockCost(0)->gold);
    // A box without a row has a cost of zeros, while index 3 is past the end and gives null
    // although the table has a row for it.
    EXPECT_EQ(0, team()->getLockCost(2)->costtype);
    EXPECT_EQ(nullptr, team()->getLockCost(3));

    Bytes infos;
    // The innermost record is for position 1 and is the only valid one. Those for 0 and 7 carry
    // nines, which would stand out if they were written anywhere.
    info(info(info(infos.u16(3), 1, 5, 1, 6, 0, 7, 1), 0, 9, 1, 9, 1, 9, 1), 7, 9, 1, 9, 1, 9, 1);
    deliver(team(), 10460, infos);
    EXPECT_EQ(5, first->getSpecialID());
    EXPECT_EQ(6, first->getAtkID());
    EXPECT_EQ(7, first->getHP());
    EXPECT_EQ(1, first->getLock1());
    EXPECT_EQ(0, first->getLock2());
    EXPECT_EQ(1, first->getLock3());

    Bytes list;
    // General 3 is sent to position 9 and must be skipped, and item 13, named there a second time,
    // must stay with lieutenant 1.
    entry(entry(entry(list.u16(3), 1, 1, {11}), 2, 2, {12, 13}), 3, 9, {13});
    deliver(team(), 10451, list);
    EXPECT_EQ(owned(1), first->getGer());
    EXPECT_EQ(item(11), first->getEquip1());
    EXPECT_EQ(owned(2), team()->getLieutenant(1)->getGer());
    // Item 13 is second in its entry yet lands in the third place, so an item goes by its own slot
    // and not by its order in the list.
    EXPECT_EQ(item(13), team()->getLieutenant(1)->getEquip3());
    EXPECT_EQ(0, first->getSpecialID()) << "the list resets the box ids";
    EXPECT_EQ(1, first->getLock1()) << "and keeps the locks";

    // The swap takes generals and equipment across. Afterwards lieutenant 0 has the helm and no
    // sword, and lieutenant 1 has the sword.
    deliver(team(), 10462, Bytes().u8(1).u8(1).u8(2));
    EXPECT_EQ(owned(2), first->getGer());
    EXPECT_EQ(item(12), first->getEquip2());
    EXPECT_EQ(nullptr, first->getEquip1());
    EXPECT_EQ(owned(1), team()->getLieutenant(1)->getGer());
    EXPECT_EQ(item(11), team()->getLieutenant(1)->getEquip1());
    EXPECT_EQ(1, first->getLock1()) << "locks stay with the position";
    // A position too low, a position too high and a code other than success each leave the swap
    // above as it is.
    for (Bytes bad : {Bytes().u8(1).u8(0).u8(2), Bytes().u8(1).u8(1).u8(7), Bytes().u8(2).u8(1).u8(2)}) {
        deliver(team(), 10462, bad);
        EXPECT_EQ(owned(2), first->getGer());
    }

    // Four positions are sent but only 2 is valid, so lieutenant 1 alone is unlocked.
    deliver(team(), 10470, Bytes().u16(4).u8(2).u8(0).u8(7).u8(255));
    EXPECT_EQ(1, team()->getLieutenant(1)->getIsUlock());
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(0, team()->getLieutenant(i)->getIsUlock()) << i;

    Bytes untie;
    // Success code, a count of two, then a record for position 1 and one for 9. Untying unlocks
    // the lieutenant, removes its general and stores the new box ids.
    info(info(untie.u8(1).u16(2), 1, 4, 0, 4, 0, 4, 0), 9, 1, 1, 1, 1, 1, 1);
    deliver(team(), 10457, untie);
    EXPECT_EQ(1, first->getIsUlock());
    EXPECT_EQ(nullptr, first->getGer());
    EXPECT_EQ(4, first->getSpecialID());

    deliver(team(), 10473, Bytes().u16(2));
    EXPECT_EQ(2, team()->getFreeTimes());
    Bytes refresh;
    info(refresh.u8(1), 2, 8, 0, 8, 0, 8, 0);
    // Each refresh uses up one free time. With 2 free times and three refreshes the count goes 2,
    // 1, 0 and stays at 0.
    for (int i = 0; i < 3; ++i) deliver(team(), 10468, refresh);
    EXPECT_EQ(8, team()->getLieutenant(1)->getSpecialID());
    EXPECT_EQ(0, team()->getFreeTimes()) << "never below 0";
    // A refresh for position 0 must not spill over into a lieutenant that already has values.
    deliver(team(), 10468, info(Bytes().u8(1), 0, 3, 0, 3, 0, 3, 0));
    EXPECT_EQ(8, team()->getLieutenant(1)->getSpecialID());
}

TEST_F(LineUpMessages, BoxLocksFollowTheTarget)
{
    LieutenantData* third = team()->getLieutenant(2);
    struct Case {
        uint8_t pos, box;
        uint8_t lock1, lock2, lock3;
    };
    // The cases build on each other, since locks stay set: 3/2 sets the second lock, 3/3 adds the
    // third, and box 4 or positions 0 and 7 change nothing more.
    const Case cases[] = {{3, 2, 0, 1, 0}, {3, 3, 0, 1, 1}, {3, 4, 0, 1, 1}, {0, 1, 0, 1, 1}, {7, 1, 0, 1, 1}};
    for (const Case& c : cases) {
        team()->lockTargetPos = c.pos;
        team()->lockTargetBox = c.box;
        // The answer carries only a result code. Which box it is about comes from lockTargetPos
        // and lockTargetBox, so both must be set before it arrives.
        deliver(team(), 10464, Bytes().u8(1));
        EXPECT_EQ(c.lock1, third->getLock1()) << int(c.pos) << "/" << int(c.box);
        EXPECT_EQ(c.lock2, third->getLock2()) << int(c.pos) << "/" << int(c.box);
        EXPECT_EQ(c.lock3, third->getLock3()) << int(c.pos) << "/" << int(c.box);
    }
    // The last case left the target at 7/1, so it is set again before the unlock is tried.
    team()->lockTargetPos = 3;
    team()->lockTargetBox = 2;
    deliver(team(), 10466, Bytes().u8(1));
    EXPECT_EQ(0, third->getLock2());
}

TEST_F(LineUpMessages, FightPowerPushSkipsEmptyAndBadPositions)
{
    team()->setPositionGer(0, owned(3));
    // Position 2 is empty, and 0 and 7 do not exist. Their eight-byte powers must still be read,
    // or the entries behind them would be misaligned.
    deliver(team(), 10440, Bytes().u16(4).u8(1).u64(1234).u8(2).u64(5).u8(0).u64(6).u8(7).u64(7));
    EXPECT_EQ(1234u, owned(3)->getGerFightPower());
    // The total is the 1234 of the one general in the line-up; the skipped powers 5, 6 and 7 are
    // not added.
    EXPECT_EQ(1234u, team()->getFightPower());
}

TEST_F(LineUpMessages, RulesOnTheTables)
{
    struct Case {
        uint32_t power;
        int bonus;
    };
    // Rows are taken in file order until one lies above the power. 4000 passes the row for 0,
    // stops at 5000 and gets 100, so the later row for 3000 is not seen. 5000 passes all three and
    // keeps the last bonus, 300.
    for (const Case& c : {Case{0, 100}, Case{2999, 100}, Case{4000, 100}, Case{5000, 300}, Case{9000, 300}})
        EXPECT_EQ(c.bonus, team()->getFightPowerToAddByFightPower(c.power)) << c.power;
    team()->getLieutenant(0)->setGer(owned(5));  // fight power 6000
    EXPECT_EQ(300, team()->getLieutenant(0)->getFighterChange());
    // A lieutenant without a general gives no bonus, not even the 100 that the table grants for a
    // power of 0.
    EXPECT_EQ(0, team()->getLieutenant(1)->getFighterChange());

    // The pairs sit on both sides of each step: the limit is 3 at first and rises by one at levels
    // 10, 20 and 30.
    for (auto lv : {std::make_pair(1, 3), std::make_pair(9, 3), std::make_pair(10, 4), std::make_pair(19, 4),
                    std::make_pair(20, 5), std::make_pair(29, 5), std::make_pair(30, 6), std::make_pair(99, 6)})
        EXPECT_EQ(lv.second, QD_TeamData::getLimitGerByLevel(lv.first)) << lv.first;
    QD_RoleData::getInstance()->setLevel(25);
    EXPECT_EQ(5, team()->getLimitGer());

    // The question has a side effect: with an empty line-up it also opens a message box, whose
    // title and text are checked next.
    EXPECT_TRUE(team()->isTeamNone());
    EXPECT_EQ(std::make_pair(std::string("不能战斗"), std::string("没有安排队伍")), boxTexts());
    team()->setPositionGer(4, owned(1));
    // The box from the first call has to go before the count below can show that a filled line-up
    // opens none.
    clearPopups();
    EXPECT_FALSE(team()->isTeamNone());
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
    // A general that is not in the line-up gives 6, one past the last index, so callers must test
    // the result before using it as an index.
    EXPECT_EQ(6, team()->getGerPosByGerID(99));
    EXPECT_EQ(-1, team()->getCurIndex());
}

TEST_F(LineUpMessages, SuitCheckCountsTheSuitPartsOfTheWholeStructure)
{
    ASSERT_TRUE(team()->equipUpByItemUID(0, 11));
    ASSERT_TRUE(team()->equipUpByItemUID(0, 12));
    ASSERT_TRUE(team()->equipUpByItemUID(0, 13));
    // Suit 9's first step needs two parts: the sword and the helm worn.
    table("item/suit.xml", "suits", "<set id=\"9\" group=\"1001,1002\"><activate needAmount=\"2\"/></set>\n");
    // The suit manager keeps its table in memory. Dropping the instance makes the next check read
    // the file just written.
    JN_SuitEquipmentMgr::destroyInstance();
    EXPECT_TRUE(team()->checkSuitActivate(item(11), team()->getTeamData(0)));
    EXPECT_FALSE(team()->checkSuitActivate(item(11), team()->getTeamData(1)));  // no parts there
    EXPECT_FALSE(team()->checkSuitActivate(item(13), team()->getTeamData(0)));  // no suit
    EXPECT_FALSE(team()->checkSuitActivate(item(11), nullptr));
    EXPECT_FALSE(team()->checkSuitActivate(nullptr, team()->getTeamData(0)));
    // A first step of three parts is not reached.
    table("item/suit.xml", "suits", "<set id=\"9\" group=\"1001,1002\"><activate needAmount=\"3\"/></set>\n");
    JN_SuitEquipmentMgr::destroyInstance();
    EXPECT_FALSE(team()->checkSuitActivate(item(11), team()->getTeamData(0)));
    // The instance is dropped once more so that the three-part suit table does not stay in memory
    // after this test.
    JN_SuitEquipmentMgr::destroyInstance();
}

/// Everything the line-up record holds, as text.
std::string snapshot()
{
    QD_TeamData* team = QD_TeamData::getInstance();
    std::string out;
    // The cast is unchecked, so the flag must be true for generals and false for items. An empty
    // place is written as "-", which no uid can look like.
    auto uid = [](engine::CCObject* object, bool ger) -> std::string {
        if (object == nullptr) return "-";
        return std::to_string(ger ? static_cast<GerData*>(object)->getGerID() : static_cast<ItemData*>(object)->getItemUID());
    };
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        TeamDataStruct* position = team->getTeamData(i);
        out += "P" + uid(position->ger, true);
        // The fight power is part of the text because message 10440 changes nothing else about a
        // position.
        if (position->ger != nullptr) out += "/" + std::to_string(position->ger->getGerFightPower());
        for (ItemData* item : position->items) out += "," + uid(item, false);
        LieutenantData* l = team->getLieutenant(i);
        out += " L" + uid(l->getGer(), true) + "," + uid(l->getEquip1(), false) + "," + uid(l->getEquip2(), false) +
               "," + uid(l->getEquip3(), false);
        // The values are turned into int so that fields of different types can share one list.
        for (int v : {int(l->getSpecialID()), int(l->getAtkID()), int(l->getHP()), int(l->getLock1()),
                      int(l->getLock2()), int(l->getLock3()), int(l->getIsUlock())})
            out += "," + std::to_string(v);
        out += "\n";
    }
    return out + "free " + std::to_string(team->getFreeTimes());
}

TEST_F(LineUpMessages, PositionsOutsideOneToSixChangeNothing)
{
    // The record is filled first, line-up, lieutenant and box values, so that a wrong write or a
    // wrong clearing would change the text.
    deliver(team(), 10412, entry(entry(Bytes().u16(2), 1, 1, {11}), 2, 3));
    deliver(team(), 10451, entry(Bytes().u16(1), 4, 2, {12}));
    deliver(team(), 10460, info(Bytes().u16(1), 2, 5, 1, 6, 0, 7, 1));
    const std::string before = snapshot();
    using Build = std::function<Bytes(uint8_t)>;
    // Each builder makes a success body that is valid except for the position it is given. 10410
    // and 10462 appear twice because they carry two positions, and each is tried in turn.
    const std::pair<uint16_t, Build> messages[] = {
        {10408, [](uint8_t p) { return Bytes().u8(1).u8(p).u64(3); }},
        {10410, [](uint8_t p) { return Bytes().u8(1).u8(p).u8(1); }},
        {10410, [](uint8_t p) { return Bytes().u8(1).u8(1).u8(p); }},
        {10440, [](uint8_t p) { return Bytes().u16(1).u8(p).u64(999); }},
        {10453, [](uint8_t p) { return Bytes().u8(1).u8(p).u64(3); }},
        {10457, [](uint8_t p) { return info(Bytes().u8(1).u16(1), p, 9, 1, 9, 1, 9, 1); }},
        {10460, [](uint8_t p) { return info(Bytes().u16(1), p, 9, 1, 9, 1, 9, 1); }},
        {10462, [](uint8_t p) { return Bytes().u8(1).u8(p).u8(2); }},
        {10462, [](uint8_t p) { return Bytes().u8(1).u8(2).u8(p); }},
        {10468, [](uint8_t p) { return info(Bytes().u8(1), p, 9, 1, 9, 1, 9, 1); }},
        {10470, [](uint8_t p) { return Bytes().u16(1).u8(p); }},
    };
    for (const auto& message : messages)
        for (uint8_t p : {0, 7, 255}) {
            deliver(team(), message.first, message.second(p));
            // The whole record is compared, so a write to a neighbouring position is noticed as
            // well as one to the position named.
            EXPECT_EQ(before, snapshot()) << message.first << " position " << int(p);
        }
    // The lists skip such an entry and take the others.
    deliver(team(), 10412, entry(entry(Bytes().u16(2), 3, 0, {12}), 1, 6));
    EXPECT_EQ(1u, uidAt(5));
    EXPECT_EQ(nullptr, at(0));
    deliver(team(), 10451, entry(entry(Bytes().u16(2), 3, 255, {12}), 4, 6));
    EXPECT_EQ(owned(4), team()->getLieutenant(5)->getGer());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nullptr, team()->getLieutenant(i)->getGer()) << i;
}

TEST_F(LineUpMessages, ListsCutAtEveryByteStopAtTheFirstMissingField)
{
    Bytes full;
    entry(entry(full.u16(2), 1, 1, {11, 12}), 2, 2, {13});
    for (uint16_t id : {uint16_t{10412}, uint16_t{10451}}) {
        // The upper bound is included, so the last round delivers the whole body: 2 bytes of
        // count, 27 for the first entry and 19 for the second, 48 in all.
        for (size_t keep = 0; keep <= full.data.size(); ++keep) {
            Bytes part;
            part.raw(std::vector<uint8_t>(full.data.begin(), full.data.begin() + keep));
            deliver(team(), id, part);
            // A general is placed once its uid, position and item count are
            // read (byte 13 for the first entry, 40 for the second).
            GerData* first = id == 10412 ? at(0) : team()->getLieutenant(0)->getGer();
            GerData* second = id == 10412 ? at(1) : team()->getLieutenant(1)->getGer();
            // A cut inside the item list does not undo the placing: with 20 bytes kept, general 1
            // is there although its items are incomplete.
            EXPECT_EQ(keep >= 13 ? owned(1) : nullptr, first) << id << " cut " << keep;
            EXPECT_EQ(keep >= 40 ? owned(2) : nullptr, second) << id << " cut " << keep;
        }
    }
}

Bytes compareRecord(uint32_t id, const std::string& name, uint16_t level, uint64_t power,
                    std::initializer_list<std::array<uint16_t, 3>> gers)
{
    Bytes bytes;
    // Apart from the name the header has 4 + 2 + 8 + 2 = 16 bytes. The number of generals comes
    // last, just before their records.
    text(bytes.u32(id), name).u16(level).u64(power).u16(gers.size());
    // The three numbers of a general are quality, level and type id, 6 bytes together.
    for (const auto& g : gers) bytes.u16(g[0]).u16(g[1]).u16(g[2]);
    return bytes;
}

TEST_F(LineUpMessages, ViewOfAnotherLineUpOpensTheCompareScreen)
{
    // Both messages carry the same record. They differ in the flag handed to the compare screen,
    // false for 10420 and true for 13528.
    deliver(team(), 10420, compareRecord(77, "Dunro", 33, 123456789, {{5, 40, 10}, {12, 41, 11}}));
    deliver(team(), 13528, compareRecord(78, "Liora", 34, 1, {}));
    const auto& opened = rolescreens::calls().teamCompares;
    ASSERT_EQ(2u, opened.size());
    QD_DataTeamCompare* first = opened[0].first;
    EXPECT_FALSE(opened[0].second);
    EXPECT_TRUE(opened[1].second);
    EXPECT_EQ(77u, first->getRoleID());
    EXPECT_EQ("Dunro", first->m_strRoleName);
    EXPECT_EQ(33, first->getRoleLevel());
    EXPECT_EQ(123456789u, first->getRoleFightPower());
    ASSERT_EQ(2u, first->getGerArray()->count());
    auto* ger = static_cast<GerData*>(first->getGerArray()->objectAtIndex(1));
    EXPECT_EQ(12, ger->getGerQuallity());
    EXPECT_EQ(41, ger->getGerLevel());
    EXPECT_EQ(11, ger->getGerTypeID());
    // A record without generals still opens the screen, with an empty array and not a null one.
    EXPECT_EQ(0u, opened[1].first->getGerArray()->count());
}

TEST_F(LineUpMessages, RequestsGoOutWithTheirBodies)
{
    // The connection has to be up before the requests are made, since the frames are read back
    // from its other end.
    connect();
    team()->cs_ger_standup(2, 77);
    team()->cs_ger_move_pos(1, 3);
    team()->cs_ger_view_other(55, 9);
    // Asking for another player's line-up also remembers the server id that was asked for.
    EXPECT_EQ(9, team()->getLastServerID());
    team()->cs_ger_view_other_dtl(56, 8);
    team()->cs_ger_lieu_standup(4, 78);
    team()->cs_ger_lieu_untie(5);
    team()->cs_team_view_other(57);
    team()->cs_team_view_other_dtl(58);
    team()->cs_ger_pos_list();
    const auto got = receivedFrames(9);
    ASSERT_EQ(9u, got.size());
    // The list follows the order of the calls above, as frames are compared by index. Role ids go
    // out in four bytes and general uids in eight.
    const std::pair<uint16_t, Bytes> expected[] = {
        {10407, Bytes().u8(2).u64(77)}, {10409, Bytes().u8(1).u8(3)},   {10419, Bytes().u32(55).u16(9)},
        {10442, Bytes().u32(56).u16(8)}, {10452, Bytes().u8(4).u64(78)}, {10456, Bytes().u8(5)},
        {13527, Bytes().u32(57)},        {13529, Bytes().u32(58)},       {10411, Bytes()},
    };
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i].first, got[i].id) << i;
        EXPECT_EQ(expected[i].second.data, got[i].body) << i;
    }
}

TEST_F(LineUpMessages, EmptyOrBrokenTablesLeaveTheRulesAtTheirStart)
{
    // The record is destroyed so that the next team() call builds it from the damaged tables
    // written below.
    QD_TeamData::destroyInstance();
    brokenTable("item/LiBoxTemlete.xml");
    // Both files of this table are emptied, so neither can supply the rows from the set-up.
    writable.write("Res/xml/item/ger_assistant.xml", "");
    writable.write("Res/xml/item/ger_assistant.xb", "");
    brokenTable("item/ger_assistant_lock.xml");
    table("ger_fightNum_to_buff.xml", "buffs", "");
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, team()->getLiBoxTemleteByID(5));
    EXPECT_EQ(0, team()->getLieutenant(0)->getLockLevel());
    EXPECT_EQ(0, team()->getLieutenant(0)->getReputation());
    // The lock cost objects exist even without a table and hold zeros, so this use needs no null
    // check.
    EXPECT_EQ(0u, team()->getLockCost(0)->gold);
    EXPECT_EQ(0, team()->getFightPowerToAddByFightPower(100000));
    team()->getLieutenant(0)->setGer(owned(1));
    // Id 5 is a box in the set-up's table, but that table is now broken. A general with a box id
    // that cannot be found must not count as active.
    team()->getLieutenant(0)->setSpecialID(5);
    EXPECT_FALSE(team()->getLieutenant(0)->isActive());
}

TEST(TeamCompareRecord, RecordsBackToBackEachGetTheirOwnGenerals)
{
    // The count is taken before any object is made, so that the comparison at the end covers the
    // records and the generals they hold.
    const size_t live = engine::CCObject::liveObjectCount();
    {
        Bytes both = compareRecord(1, "Self", 10, 100, {{1, 2, 3}});
        both.raw(compareRecord(2, "Other", 20, 200, {{4, 5, 6}, {7, 8, 9}}).data);
        SerBuffer buf;
        buf.m_vecData = both.data;
        auto* self = new QD_DataTeamCompare();
        auto* other = new QD_DataTeamCompare();
        // Both records read from the same buffer, and the second begins where the first stopped.
        // One byte too many or too few in the first would spoil all the fields of the second.
        EXPECT_TRUE(self->read(&buf));
        EXPECT_TRUE(other->read(&buf));
        EXPECT_EQ(1u, self->getGerArray()->count());
        EXPECT_EQ(2u, other->getGerArray()->count());
        EXPECT_EQ("Other", other->m_strRoleName);
        EXPECT_EQ(9, static_cast<GerData*>(other->getGerArray()->objectAtIndex(1))->getGerTypeID());

        // Cut at every byte: the fields it supplies, never a general from missing bytes.
        const Bytes whole = compareRecord(3, "Cut", 30, 300, {{1, 2, 3}, {4, 5, 6}});
        for (size_t keep = 0; keep < whole.data.size(); ++keep) {
            SerBuffer part;
            part.m_vecData.assign(whole.data.begin(), whole.data.begin() + keep);
            auto* cut = new QD_DataTeamCompare();
            // Reading reports success even for a cut record, so callers cannot use the result to
            // tell whether it was complete.
            EXPECT_TRUE(cut->read(&part));
            // The header is 21 bytes: 16 fixed ones and 5 for "Cut" with its length. Each general
            // needs 6 more, so 26 bytes give none, 27 give one and 32 still give one.
            const size_t gers = keep < 21 ? 0 : (keep - 21) / 6;
            EXPECT_EQ(gers, cut->getGerArray()->count()) << keep;
            EXPECT_EQ(keep >= 4 ? 3u : 0u, cut->getRoleID()) << keep;
            // The name appears only when it is complete, after 4 bytes of id, 2 of length and 3
            // letters; a partial name is left empty.
            EXPECT_EQ(keep >= 9 ? "Cut" : "", cut->m_strRoleName) << keep;
            cut->release();
        }
        self->release();
        other->release();
    }
    // Releasing the records must also free the generals in their arrays, or the count would stay
    // above its start.
    EXPECT_EQ(live, engine::CCObject::liveObjectCount());
}

}  // namespace
