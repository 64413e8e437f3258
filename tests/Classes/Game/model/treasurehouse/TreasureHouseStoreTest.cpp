// The treasure-house store: the event state, the pending explorations, the
// ten-exploration count, the reward rows, the boxes and ranks, the requests,
// and replies cut short or out of range.

#include <gtest/gtest.h>

#include "Classes/Game/features/treasurehouse/TreasureKit.h"
#include "Common/SocketClient.h"
#include "ui/frame/QD_MessageTitleWithDetail.h"
#include "model/player/QD_RewardData.h"
#include "model/player/QD_RoleData.h"
#include "support/LogCapture.h"

namespace treasuretest::treasurehousestoretest {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class TreasureHouseStore : public TreasureTest {};

TEST_F(TreasureHouseStore, ListReplyOpensOrClosesByPhaseAndStoresEveryFieldAlsoWhenClosing)
{
    struct Case {
        uint8_t phase;
        bool openBefore, openAfter;
    };
    // Phases 1 and 3 open a closed house and phase 2 closes an open one. The rows for 0 and 4
    // start in the state they are expected to end in, so they show no change.
    const Case cases[] = {{1, false, true}, {3, false, true}, {2, true, false}, {0, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        house()->setIsOpen(c.openBefore);
        HouseList list;
        list.phase = c.phase;
        list.freeTimes = 2;
        list.progress = 3;
        // Box 9 lies outside the five real boxes and must not disturb their flags.
        list.opened = {2, 4, 9};
        // Covers both edges of the board, 1 and 16, and the positions just outside it, 0 and 17.
        // The last card has kind 2 to show that the kind is stored as well as the value.
        list.cards = {coins(1, 11), coins(16, 16), coins(0, 99), coins(17, 99), Card{5, 2, 0, 0, 0}};
        list.onePrice = 30;
        list.refreshPrice = 700;
        houseReply(13003, listBody(list));
        EXPECT_EQ(c.openAfter, house()->getIsOpen()) << int(c.phase);
        EXPECT_EQ(2, house()->getFreeTimes()) << int(c.phase);
        EXPECT_EQ(3, house()->getBoxProgress());
        EXPECT_EQ(kNow + 2 * 86400, house()->getEndTime());
        EXPECT_EQ(kNow + 86400, house()->getStopTime());
        EXPECT_EQ(30, house()->getOneTimeNeedGold());
        EXPECT_EQ(700, house()->getRefreshNeedCoin());
        EXPECT_EQ(11u, boardAt(1).value);
        EXPECT_EQ(16u, boardAt(16).value);
        EXPECT_EQ(2, boardAt(5).kind);
        EXPECT_EQ(0u, boardAt(2).value) << "positions 0 and 17 go nowhere";
    }
    // The opened flags are cleared before the listed ones are set.
    for (unsigned char box = 0; box <= 5; ++box)
        EXPECT_EQ(box == 2 || box == 4, house()->getIsBoxOpened(box)) << int(box);
    HouseList later;
    later.opened = {1};
    // This list names only box 1, so box 2 from the earlier list has to lose its flag: each list
    // replaces the set and does not add to it.
    houseReply(13003, listBody(later));
    EXPECT_TRUE(house()->getIsBoxOpened(1));
    EXPECT_FALSE(house()->getIsBoxOpened(2));
    EXPECT_TRUE(house()->getIsBoxOpened(6)) << "numbers above 5 count as opened";
}

TEST_F(TreasureHouseStore, RegistersItsRepliesAndTheOpeningPushAsksForListRanksAndBoxes)
{
    // The comparison covers the order of the reply ids too, so a new reply has to be added here in
    // its place.
    EXPECT_EQ((std::vector<uint16_t>{13003, 13005, 13007, 13010, 13012, 13014, 13017, 13019, 13021, 13024}),
              std::vector<uint16_t>(std::begin(QD_KingTreasuresEventManager::kReplies),
                                    std::end(QD_KingTreasuresEventManager::kReplies)));
    house();
    // The push arrives unasked, through the socket client.
    house()->cs_treaHouse_get_list();
    // Waiting for the first request here separates it from the requests that the push causes.
    ASSERT_EQ(sentIds(1), (std::vector<uint16_t>{13001}));
    ASSERT_TRUE(server.push(13005, bytes({1})));
    // The push travels through the socket, so frames are run until the open flag turns on.
    EXPECT_TRUE(framesUntil([&] { return house()->getIsOpen(); }));
    EXPECT_TRUE(house()->getIsOpen());
    // The first 13001 is the test's own call. The second, with 13016 and 13020, is what the
    // opening push sends.
    EXPECT_EQ((std::vector<uint16_t>{13001, 13001, 13016, 13020}), sentSoFar());
    for (uint16_t id : {13001, 13016, 13020}) EXPECT_TRUE(sentBody(id).empty()) << id;
    houseReply(13005, bytes({0}));
    EXPECT_FALSE(house()->getIsOpen());
    // Opens the house again, so that the byte 2 that follows has something to close.
    houseReply(13005, bytes({1}));
    houseReply(13005, bytes({2}));
    EXPECT_FALSE(house()->getIsOpen()) << "any byte but 1 closes";
}

TEST_F(TreasureHouseStore, RewardStageHoldsStrictlyBetweenStopAndEnd)
{
    HouseList list;
    list.stop = kNow + 10;
    list.end = kNow + 20;
    houseReply(13003, listBody(list));
    const std::pair<unsigned int, bool> cases[] = {
        {kNow, false}, {kNow + 10, false}, {kNow + 11, true}, {kNow + 19, true}, {kNow + 20, false}};
    // Stop and end stay as stored and only the server clock moves, so the stage has to be worked
    // out from the current time at each call. Both limits are excluded: +10 and +20 give false,
    // +11 and +19 give true.
    for (const auto& c : cases) {
        serverNow() = c.first;
        EXPECT_EQ(c.second, house()->getRewardStage()) << c.first - kNow;
    }
}

TEST_F(TreasureHouseStore, TurnsArePlayedOldestFirstAndTheirNewCardsReachTheBoardWhenTaken)
{
    houseReply(13003, listBody(HouseList{}));
    // A turn holds the cards that were hit, then the new cards that take places on the board. The
    // new card at position 0 has no place there and is dropped.
    Turn first{{coins(5, 5)}, {coins(5, 500), coins(0, 1)}};
    Turn second{{coins(2, 2), coins(9, 9)}, {coins(2, 200), coins(9, 900)}};
    houseReply(13007, exploreBody(false, 1, {first, second}));
    EXPECT_EQ(2u, house()->getPendingTurnCount());
    // Progress is applied as soon as the reply is read, unlike the board, which waits for each
    // turn to be taken.
    EXPECT_EQ(1, house()->getBoxProgress());
    EXPECT_EQ(0u, boardAt(5).value) << "the board changes when the turn is taken";

    std::vector<p_treaHouse_card> hit;
    ASSERT_TRUE(house()->getFrontOneTimeExplore(hit));
    ASSERT_EQ(1u, hit.size());
    EXPECT_EQ(5, hit[0].position);
    EXPECT_EQ(500u, boardAt(5).value);
    // Taking the first turn must not bring in the cards of the second one.
    EXPECT_EQ(0u, boardAt(2).value);
    ASSERT_TRUE(house()->getFrontOneTimeExplore(hit));
    // The caller's vector is not emptied between calls: one card from the first turn and two from
    // the second make three, so index 2 is the second turn's position 9.
    ASSERT_EQ(3u, hit.size()) << "appended";
    EXPECT_EQ(9, hit[2].position);
    EXPECT_EQ(900u, boardAt(9).value);
    // With no turn left the call returns false, which is how a caller knows to stop.
    EXPECT_FALSE(house()->getFrontOneTimeExplore(hit));
}

TEST_F(TreasureHouseStore, DiscardedTurnsStillLeaveTheirNewCardsOnTheBoard)
{
    houseReply(13007, exploreBody(false, 0, {Turn{{coins(3, 3)}, {coins(3, 300)}}, Turn{{}, {coins(4, 400)}}}));
    // Dropping the queue still applies each turn's new cards. Without that the board would no
    // longer match what the reply announced.
    house()->releaseAllTurnInfo();
    EXPECT_EQ(0u, house()->getPendingTurnCount());
    EXPECT_EQ(300u, boardAt(3).value);
    EXPECT_EQ(400u, boardAt(4).value);
}

TEST_F(TreasureHouseStore, FreeExplorationsAndMarkFollowSingleAndTenExplorations)
{
    struct Case {
        uint8_t freeBefore;
        bool ten;
        int freeAfter;
    };
    // Ten explorations take up to ten free ones and stop at zero: 3 becomes 0 and 12 becomes 2. A
    // single one takes one and also stops at zero.
    const Case cases[] = {{1, false, 0}, {0, false, 0}, {3, true, 0}, {12, true, 2}};
    for (const Case& c : cases) {
        HouseList list;
        list.freeTimes = c.freeBefore;
        houseReply(13003, listBody(list));
        if (c.ten) {
            // No reply is delivered in this branch, so the drop has to come from sending. A single
            // exploration lowers the count only when its successful reply arrives.
            house()->cs_treaHouse_explore_ten();
            EXPECT_EQ(c.freeAfter, house()->getFreeTimes()) << "lowered when sent";
        } else {
            houseReply(13007, exploreBody(false, 0, {Turn{}}));
            EXPECT_EQ(c.freeAfter, house()->getFreeTimes());
        }
    }
}

TEST_F(TreasureHouseStore, TenExplorationsCountWhatTheGoldPaysForAtMostTen)
{
    struct Case {
        int gold;
        uint16_t price;
        uint16_t counted;
    };
    // The count is gold divided by price, rounded down and held between 0 and 10: 950 at 100 gives
    // 9, and 5000 at 100 gives 50, cut to 10. A price of 0 gives 10 whatever the gold, which also
    // avoids dividing by zero.
    const Case cases[] = {{950, 100, 9}, {5000, 100, 10}, {0, 100, 0}, {5000, 0, 10}, {0, 0, 10}, {-5, 20, 0}};
    uint32_t mark = 0;
    for (const Case& c : cases) {
        HouseList list;
        list.onePrice = c.price;
        houseReply(13003, listBody(list));
        // Gold must be set before the request, since the count is fixed when the request is sent.
        QD_RoleData::getInstance()->setGold(c.gold);
        house()->cs_treaHouse_explore_ten();
        EXPECT_EQ(c.counted, QD_KingTreasuresEventManager::getTenTimesCount()) << c.gold << " at " << c.price;
        houseReply(13010, exploreBody(true, 0, {}));
        // The reply carries no count; the mark grows by the one remembered from sending. It runs
        // 9, 19, 19, 29, 39, 39, and the list replies in between do not reset it.
        mark += c.counted;
        EXPECT_EQ(mark, house()->getMark());
    }
    // A successful single exploration adds exactly one, taking the mark from 39 to 40.
    houseReply(13007, exploreBody(false, 0, {}));
    EXPECT_EQ(mark + 1, house()->getMark());
    houseReply(13010, bytes({3}));
    houseReply(13007, bytes({2}));
    EXPECT_EQ(mark + 1, house()->getMark()) << "failures count nothing";
}

TEST_F(TreasureHouseStore, RequestsCarryTheirIdsAndBodies)
{
    house()->cs_treaHouse_get_list();
    house()->cs_treaHouse_explore_one();
    house()->cs_treaHouse_explore_ten();
    house()->cs_treaHouse_refresh();
    house()->cs_treaHouse_open_base_box(4);
    house()->cs_treaHouse_get_rankInfo();
    house()->cs_treaHouse_get_rank_Reward();
    house()->cs_treaHouse_get_baseBoxRewardInfo();
    EXPECT_EQ((std::vector<uint16_t>{13001, 13006, 13009, 13011, 13013, 13016, 13018, 13020}), sentSoFar());
    // Opening a box is the only request here with a body, a single byte holding the box number.
    EXPECT_EQ(ByteVector{4}, sentBody(13013));
    for (uint16_t id : {13001, 13006, 13009, 13011, 13016, 13018, 13020}) EXPECT_TRUE(sentBody(id).empty()) << id;
}

TEST_F(TreasureHouseStore, RewardRowsNameTheirPrizeTimesTheMultiplierInItsColour)
{
    struct Case {
        Card card;
        unsigned short multiplier;
        const char* detail;
        engine::ccColor3B colour;
    };
    const engine::ccColor3B white{255, 255, 255};
    // For kinds 3 and 2 the number shown is the multiplier itself. For kind 1, type 2 multiplies
    // the count (5 times 2 gives 10), while types 3 to 7 multiply the value (7 times 2 gives 14).
    // The item is looked up by the low 16 bits of the value, so 0x10000 + 1002 names the same
    // helmet as 1002. An unknown type or item leaves the name blank but keeps a number.
    const Case cases[] = {
        {Card{1, 3, 0, 0, 0}, 2, "下次双倍奖励*2", white},
        {Card{1, 2, 0, 0, 0}, 1, "爆灯*1", white},
        {Card{1, 1, 2, 5, 1002}, 2, "勇者头盔*10", engine::ccColor3B{200, 80, 255}},
        {Card{1, 1, 2, 5, 0x10000 + 1002}, 1, "勇者头盔*5", engine::ccColor3B{200, 80, 255}},
        {Card{1, 1, 3, 0, 500}, 1, "钻石数量*500", white},
        {Card{1, 1, 4, 0, 7}, 2, "金币数量*14", white},
        {Card{1, 1, 5, 0, 8}, 1, "徽章数量*8", white},
        {Card{1, 1, 6, 0, 9}, 1, "训练师经验*9", white},
        {Card{1, 1, 7, 0, 10}, 1, "精灵经验*10", white},
        {Card{1, 1, 8, 0, 10}, 1, "*1", white},
        {Card{1, 1, 2, 3, 65000}, 1, "*3", white},
    };
    for (const Case& c : cases) {
        p_treaHouse_card card;
        card.position = c.card.position;
        card.kind = c.card.kind;
        card.rewardType = c.card.type;
        card.count = c.card.count;
        card.value = c.card.value;
        std::string detail;
        engine::ccColor3B colour;
        // True is expected for the rows with no name as well, so the result does not tell a caller
        // whether the prize was recognised.
        EXPECT_TRUE(house()->getSampleInfo(card, c.multiplier, detail, colour));
        EXPECT_EQ(c.detail, detail);
        EXPECT_EQ(c.colour.r, colour.r) << c.detail;
        EXPECT_EQ(c.colour.g, colour.g) << c.detail;
        EXPECT_EQ(c.colour.b, colour.b) << c.detail;
    }
}

TEST_F(TreasureHouseStore, BoxListFillsAtMostFiveThresholdsAndRewardsKeepingTheirRecords)
{
    std::vector<MilestoneBox> boxes = fiveBoxes();
    boxes[4].reward.items = {{1002, 1}};  // box lines list items and generals
    MilestoneBox sixth;
    sixth.box = 6;
    boxes.push_back(sixth);
    houseReply(13021, boxBody(boxes));
    unsigned int need = 0;
    // Boxes are looked up here by number, starting at 1, whereas the reward calls below take an
    // index starting at 0. Box 6 and index 5 are both the sixth box, which is not kept.
    EXPECT_TRUE(house()->getBoxDetailByPos(3, need));
    EXPECT_EQ(30u, need);
    EXPECT_FALSE(house()->getBoxDetailByPos(6, need));
    // Held across the next reply to check that the record's address stays the same.
    QD_RewardData* kept = house()->getRewardDataByIndex(0);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(nullptr, house()->getRewardDataByIndex(5));
    std::vector<PropInfo> lines;
    EXPECT_TRUE(house()->getBoxRewardInfoByIndex(lines, 4));
    EXPECT_FALSE(house()->getBoxRewardInfoByIndex(lines, 5));

    // The same record now shows 300 coins, so a pointer obtained earlier stays usable and sees the
    // new contents.
    houseReply(13021, boxBody(fiveBoxes(300)));
    EXPECT_EQ(kept, house()->getRewardDataByIndex(0)) << "refilled, not replaced";
    EXPECT_EQ(300u, kept->coin);
}

TEST_F(TreasureHouseStore, RankListOverTwentyKeepsTheTopButTakesOwnEntryAndFlag)
{
    Ranker self;
    self.rank = 4;
    self.mark = 44;
    self.name = "Mira";
    std::vector<Ranker> three(3);
    three[1].name = "Bela";
    three[1].reward.gold = 5;
    houseReply(13017, rankBody(0, self, three));
    // The result is 3, the number of rows received, although the player's own entry says rank 4.
    EXPECT_EQ(3, house()->getRank());
    EXPECT_FALSE(house()->getRankRewardTaken());
    p_treaHouse_ranker entry;
    // The index starts at 0, so 1 is the second row, the one given a name and gold above.
    ASSERT_TRUE(house()->queryTop20RankInfoByIndex(entry, 1));
    EXPECT_EQ("Bela", entry.name);
    ASSERT_NE(nullptr, entry.reward);
    EXPECT_EQ(5u, entry.reward->gold);
    EXPECT_FALSE(house()->queryTop20RankInfoByIndex(entry, 20));

    self.mark = 45;
    // One row more than the twenty allowed: the stored rows and their number stay, while the
    // player's own mark, 45, and the taken flag are still read.
    houseReply(13017, rankBody(1, self, std::vector<Ranker>(21)));
    EXPECT_EQ(3, house()->getRank());
    EXPECT_TRUE(house()->getRankRewardTaken());
    EXPECT_EQ(45u, house()->getMark());
    house()->queryTop20RankInfoByIndex(entry, 1);
    EXPECT_EQ("Bela", entry.name);

    Body reward;
    // Success code 1, then the player's rank, 2, then the reward. The rank goes into the player's
    // own entry, replacing the 4 from the list.
    reward.u8(1).u8(2);
    Reward r;
    r.coin = 77;
    writeReward(reward, r);
    houseReply(13019, reward.bytes);
    house()->querySelfRankInfo(entry);
    EXPECT_EQ(2, entry.rank);
    ASSERT_NE(nullptr, house()->getRankReward());
    EXPECT_EQ(77u, house()->getRankReward()->coin);
    // A reply with a failure code leaves the reward from the earlier success in place.
    houseReply(13019, bytes({5}));
    EXPECT_EQ(77u, house()->getRankReward()->coin);
}

TEST_F(TreasureHouseStore, RefreshAndOpenedBoxesAreReadOnlySuccessAndWithinTheirCaps)
{
    houseReply(13003, listBody(HouseList{}));
    Body refresh;
    refresh.u8(1);
    // Position 200 is off the board and is skipped without spoiling the valid card beside it.
    writeCards(refresh, {coins(3, 33), coins(200, 1)});
    houseReply(13012, refresh.bytes);
    EXPECT_EQ(33u, boardAt(3).value);

    Body tooMany;
    tooMany.u8(1);
    // One card more than the board has places. The whole reply is refused, so not even the first
    // card is written.
    writeCards(tooMany, std::vector<Card>(17, coins(3, 44)));
    houseReply(13012, tooMany.bytes);
    EXPECT_EQ(33u, boardAt(3).value) << "17 cards are not read";
    Body failed;
    failed.u8(3);
    writeCards(failed, {coins(3, 55)});
    houseReply(13012, failed.bytes);
    EXPECT_EQ(33u, boardAt(3).value);

    // Success, a 16-bit count of 2, then two bytes for each box with the number first: boxes 1 and
    // 3.
    houseReply(13014, bytes({1, 0, 2, 1, 0, 3, 0}));
    EXPECT_TRUE(house()->getIsBoxOpened(1));
    EXPECT_TRUE(house()->getIsBoxOpened(3));
    houseReply(13014, bytes({3}));
    EXPECT_TRUE(house()->getIsBoxOpened(3));
    // A later success replaces the whole set, so box 1 closes again; the failure just before it
    // left the flags alone.
    houseReply(13014, bytes({1, 0, 1, 2, 0}));
    EXPECT_FALSE(house()->getIsBoxOpened(1));
    EXPECT_TRUE(house()->getIsBoxOpened(2));
}

TEST_F(TreasureHouseStore, RepliesCutShortChangeNothing)
{
    HouseList list;
    list.cards = fullBoard();
    list.opened = {1};
    houseReply(13003, listBody(list));
    houseReply(13021, boxBody(fiveBoxes()));
    houseReply(13017, rankBody(0, Ranker{}, std::vector<Ranker>(2)));

    // Differs from the stored state in what is checked later: phase 2 would close the house, free
    // explorations would be 9 and the first two cards would be worth 1000 and 2000.
    HouseList other;
    other.phase = 2;
    other.freeTimes = 9;
    other.cards = {coins(1, 1000), coins(2, 2000)};
    const ByteVector listCut = listBody(other);
    const ByteVector explore = exploreBody(false, 4, {Turn{{coins(1, 1)}, {coins(1, 1)}}, Turn{{coins(2, 2)}, {}}});
    Body refresh;
    refresh.u8(1);
    writeCards(refresh, {coins(1, 1000), coins(2, 2000)});
    std::vector<MilestoneBox> boxes = fiveBoxes(999);
    // Gives one box an item line, so that some of the cuts fall inside the variable part of a
    // reward.
    boxes[3].reward.items = {{1002, 1}};
    const ByteVector boxCut = boxBody(boxes);
    Ranker changed;
    changed.name = "Zed";
    const ByteVector rank = rankBody(1, changed, std::vector<Ranker>(3, changed));

    // Must exist before the first cut reply, because the last check looks for the warning those
    // replies log.
    testsupport::LogCapture log;
    // Checks the whole store and not just the part a reply belongs to, so a reply that spills into
    // other fields is caught. It runs after each group of cuts and names the message id, not the
    // length at fault.
    auto unchanged = [&](const std::string& what) {
        EXPECT_TRUE(house()->getIsOpen()) << what;
        EXPECT_EQ(3, house()->getFreeTimes()) << what;
        EXPECT_EQ(1u, boardAt(1).value) << what;
        EXPECT_EQ(2u, boardAt(2).value) << what;
        EXPECT_EQ(0u, house()->getPendingTurnCount()) << what;
        EXPECT_EQ(0, house()->getBoxProgress()) << what;
        EXPECT_EQ(100u, house()->getRewardDataByIndex(0)->coin) << what;
        EXPECT_EQ(2, house()->getRank()) << what;
        p_treaHouse_ranker self;
        house()->querySelfRankInfo(self);
        EXPECT_EQ("Ardo", self.name) << what;
        EXPECT_TRUE(house()->getIsBoxOpened(1)) << what;
    };
    for (size_t size = 0; size < listCut.size(); ++size) houseReply(13003, eventstest::cut(listCut, size));
    unchanged("13003");
    for (size_t size = 1; size < explore.size(); ++size) houseReply(13007, eventstest::cut(explore, size));
    unchanged("13007");
    for (size_t size = 1; size < refresh.bytes.size(); ++size) houseReply(13012, eventstest::cut(refresh.bytes, size));
    unchanged("13012");
    // Box and rank bodies are sampled in steps of three and two bytes; the earlier loops try each
    // length in their range.
    for (size_t size = 0; size < boxCut.size(); size += 3) houseReply(13021, eventstest::cut(boxCut, size));
    unchanged("13021");
    for (size_t size = 1; size < rank.size(); size += 2) houseReply(13017, eventstest::cut(rank, size));
    // Announces two boxes but holds only the first byte of one, so box 1 must stay marked as
    // opened.
    houseReply(13014, bytes({1, 0, 2, 2}));
    unchanged("13014");
    EXPECT_TRUE(log.contains("cut short"));
}

TEST_F(TreasureHouseStore, OddTurnsAndCardsAreKeptAsSentAndNeverWriteOffTheBoard)
{
    houseReply(13003, listBody(HouseList{}));
    // Two hundred cards at position 255 and one at 0, used both as hits and as new cards, so
    // taking the turn tries to place 201 cards that have no place on the board.
    std::vector<Card> many(200, coins(255, 1));
    many.push_back(Card{0, 4, 0, 0, 5});
    houseReply(13007, exploreBody(false, 0, {Turn{}, Turn{many, many}}));
    std::vector<p_treaHouse_card> hit;
    // An empty turn still counts as a turn: the call returns true and adds nothing.
    EXPECT_TRUE(house()->getFrontOneTimeExplore(hit));
    EXPECT_TRUE(hit.empty());
    EXPECT_TRUE(house()->getFrontOneTimeExplore(hit));
    // Hit cards are handed over unfiltered, 200 + 1, even with impossible positions, so code that
    // reads them has to check the position itself.
    EXPECT_EQ(201u, hit.size());
    for (unsigned short p = 1; p <= 16; ++p) EXPECT_EQ(0u, boardAt(p).value) << p;
    p_treaHouse_card card;
    EXPECT_FALSE(house()->queryCardByPos(card, 0));
    EXPECT_FALSE(house()->queryCardByPos(card, 17));
}

}  // namespace treasuretest::treasurehousestoretest
