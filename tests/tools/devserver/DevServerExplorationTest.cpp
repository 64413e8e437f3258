#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using devtest::GameClient;
using devtest::Reply;

/// The test world with exploration data: Ivo (9 explore times, 300 diamonds,
/// 20 bonus, 70 badges, 5000 coins) explores a dungeon encounter, nothing, a
/// the general shop and a levy in turn; the item shop is open from the start.
std::string explorationWorld() {
    return devtest::worldWith(R"(  "exploration": {
    "auto_vip_limit": 3, "active_limit": 3, "role_exp": 30, "general_exp": 20, "coin": 300, "crit": 2, "crit_every": 2,
    "chapters": [
      { "id": 1001, "type": 1, "give_up": true, "dungeons": [ 11, 12, 13 ], "coin": 1000 },
      { "id": 4001, "type": 4, "coin": 2000, "collect_after": 3600, "cost": [ 1, 50, 20 ] },
      { "id": 4002, "type": 4, "coin": 700, "collect_after": 0 },
      { "id": 4003, "type": 4, "close_after": 0 },
      { "id": 6666, "type": 2 }, { "id": 8888, "type": 3 }
    ],
    "opens": [ 1001, 0, 6666, 4001 ],
    "open_at_start": [ 8888, 4002, 4003 ],
    "shops": [ { "shop": 6666, "goods": [ 901, 902 ] }, { "shop": 8888, "template": 8888, "goods": [ 911, 912, 913 ] } ],
    "fight": "01 00 00 AA BB 03"
  },
  "shops": { "goods": [
    { "shop": 6666, "goods": 901, "money": 1, "price": 100, "limit": 1, "reward_type": 0, "reward": 10 },
    { "shop": 6666, "goods": 902, "money": 2, "price": 2000, "limit": 1, "reward_type": 0, "reward": 11 },
    { "shop": 8888, "goods": 911, "money": 2, "price": 500, "limit": 5, "reward_type": 1, "reward": 20001 },
    { "shop": 8888, "goods": 912, "money": 1, "price": 10, "limit": 3, "reward_type": 1, "reward": 20003 },
    { "shop": 8888, "goods": 913, "money": 3, "price": 30, "reward_type": 1, "reward": 20007, "count": 100 }
  ] })");
}

/// The wall clock when a test began, taken before the login: the world's
/// encounters open at the role's first request, which the login may send.
struct StartTime {
    const uint32_t startedAt = static_cast<uint32_t>(std::time(nullptr));
};

class DevServerExploration : protected StartTime, public devtest::LoggedInGame {
protected:
    explicit DevServerExploration(const std::string& worldText = explorationWorld()) : LoggedInGame(worldText) {}

    static std::function<void(SerBuffer&)> chapter(uint16_t id) {
        return [id](SerBuffer& b) { b.WriteUINT16(id); };
    }
    /// The chapter ids of the explore list 10513.
    std::vector<uint16_t> activeChapters() {
        Reply list = call(10512, 10513);
        std::vector<uint16_t> ids;
        const uint16_t count = u16(list);
        for (uint16_t i = 0; i < count; ++i) {
            ids.push_back(u16(list));
            u32(list);
            u32(list);
            u8(list);
        }
        return ids;
    }
};

TEST_F(DevServerExploration, TheListHoldsTheStartingEncountersAndAPastCloseTimeIsPushedAway) {
    const uint32_t before = startedAt;
    std::vector<Reply> frames = exchange(10512, 10513);
    // 4003 closes at once: the first request after it was opened pushes 10509.
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(10509, frames[0].id);
    EXPECT_EQ(4003, u16(frames[0]));
    Reply& list = frames[1];
    ASSERT_EQ(1, u16(list));
    EXPECT_EQ(4002, u16(list));
    const uint32_t close = u32(list);
    EXPECT_GE(close, before + 3600);
    EXPECT_LE(u32(list), static_cast<uint32_t>(std::time(nullptr)));
    EXPECT_EQ(0, u8(list));
    Reply vip = call(10518, 10519);
    EXPECT_EQ(3, u8(vip));
}

TEST_F(DevServerExploration, ExploringSpendsATimeOpensTheScriptedChaptersAndPaysTheReward) {
    activeChapters();
    // First explore: the dungeon encounter, after the pushes of the explore times and of the trainer's
    // experience and coins the reward adds (Ivo had 3400 and 5000), so the header shows them.
    std::vector<Reply> frames = exchange(10501, 10502);
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10115, frames[0].id);
    EXPECT_EQ(8, u8(frames[0]));
    EXPECT_GT(u32(frames[0]), 0u);
    ASSERT_EQ(10108, frames[1].id);
    EXPECT_EQ(3430u, u64(frames[1]));
    ASSERT_EQ(10109, frames[2].id);
    EXPECT_EQ(5300u, u32(frames[2]));
    Reply& first = frames[3];
    EXPECT_EQ(1, u8(first));
    ASSERT_EQ(1, u16(first));
    EXPECT_EQ(1001, u16(first));
    u32(first);
    u32(first);
    EXPECT_EQ(0, u8(first));
    EXPECT_EQ(30u, u32(first));
    EXPECT_EQ(20u, u32(first));
    EXPECT_EQ(300u, u32(first));
    EXPECT_EQ(1, u8(first)) << "no crit";
    // Second: nothing opens, and every second explore is a double crit that pays twice.
    // Third: the general shop, by its push. Fourth: the levy.
    Reply second = call(10501, 10502);
    EXPECT_EQ(1, u8(second));
    EXPECT_EQ(0, u16(second));
    EXPECT_EQ(60u, u32(second));
    EXPECT_EQ(40u, u32(second));
    EXPECT_EQ(600u, u32(second));
    EXPECT_EQ(2, u8(second));
    frames = exchange(10501, 10502);
    ASSERT_EQ(6u, frames.size());
    EXPECT_EQ(10713, frames[0].id);
    EXPECT_EQ(6666, u16(frames[0]));
    const uint32_t refresh = u32(frames[0]);
    EXPECT_EQ(2, u16(frames[0]));
    // Shop 6666 is also the shop window's mystery page, which hears of its
    // new goods by the refresh push only.
    EXPECT_EQ(10730, frames[1].id);
    EXPECT_EQ(6666, u16(frames[1]));
    EXPECT_EQ(refresh, u32(frames[1]));
    ASSERT_EQ(2, u16(frames[1]));
    EXPECT_EQ(901, u16(frames[1]));
    EXPECT_EQ(902, u16(frames[1]));
    ASSERT_EQ(10109, frames[4].id);
    EXPECT_EQ(6200u, u32(frames[4])) << "three explores paid 300, 600 and 300";
    EXPECT_EQ(1, u8(frames[5]));
    EXPECT_EQ(0, u16(frames[5])) << "the shop is no entry of the reply";
    // Bought from either page, a goods of it costs and gives what its record says.
    frames = exchange(10704, 10705, [](SerBuffer& b) {
        b.WriteUINT16(6666);
        b.WriteUINT16(901);
        b.WriteUINT8(1);
    });
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10111, frames[0].id);
    EXPECT_EQ(200u, u32(frames[0]));
    EXPECT_EQ(10474, frames[2].id);
    ASSERT_EQ(1, u16(frames[2]));
    u64(frames[2]);
    EXPECT_EQ(10, u16(frames[2])) << "the general of goods 901";
    EXPECT_EQ(1, u8(frames[3]));
    Reply fourth = call(10501, 10502);
    EXPECT_EQ(1, u8(fourth));
    ASSERT_EQ(1, u16(fourth));
    EXPECT_EQ(4001, u16(fourth));
    EXPECT_EQ((std::vector<uint16_t>{4002, 1001, 4001}), activeChapters());
    // Three open encounters reach the limit: refused, nothing spent.
    frames = exchange(10501, 10502);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(2, u8(frames[0]));
    EXPECT_EQ(0u, frames[0].buffer.remaining());
}

TEST_F(DevServerExploration, DungeonsAreFoughtInOrderAndThePerfectRewardOnce) {
    call(10501, 10502);
    Reply empty = call(10504, 10505, chapter(1001));
    EXPECT_EQ(1001, u16(empty));
    EXPECT_EQ(0, u16(empty));
    EXPECT_EQ(100, u8(empty));

    auto fight = [this](uint16_t dungeon) {
        Reply r = call(10507, 10508, chapter(dungeon));
        return u8(r);
    };
    EXPECT_EQ(4, fight(12)) << "the second before the first";
    Reply won = call(10507, 10508, chapter(11));
    EXPECT_EQ(1, u8(won));
    EXPECT_EQ(0, u16(won));
    EXPECT_EQ(0xAA, u8(won));
    EXPECT_EQ(0xBB, u8(won));
    EXPECT_EQ(3, u8(won)) << "the score";
    EXPECT_EQ(0, u8(won)) << "the state byte";
    EXPECT_EQ(3, fight(11)) << "already won";
    EXPECT_EQ(5, fight(99)) << "no such dungeon";

    Reply one = call(10504, 10505, chapter(1001));
    EXPECT_EQ(1001, u16(one));
    ASSERT_EQ(1, u16(one));
    EXPECT_EQ(11, u16(one));
    EXPECT_EQ(1, u8(one));

    Reply early = call(10520, 10521, chapter(1001));
    EXPECT_EQ(3, u8(early));
    EXPECT_EQ(1, fight(12));
    EXPECT_EQ(1, fight(13));
    Reply reward = call(10520, 10521, chapter(1001));
    EXPECT_EQ(1, u8(reward));
    Reply again = call(10520, 10521, chapter(1001));
    EXPECT_EQ(3, u8(again));
    Reply unknown = call(10520, 10521, chapter(4002));
    EXPECT_EQ(2, u8(unknown));
}

/// The test world's dungeon encounter paying 100 coins and 10 experience for
/// its first dungeon, 200 and 20 for the second, with a fight whose reward
/// record says 150 coins and 40 experience and marks the first general's
/// 60 experience as a level-up.
std::string paidDungeonsWorld() {
    std::string text = explorationWorld();
    const std::string dungeons = R"("dungeons": [ 11, 12, 13 ],)";
    text.replace(text.find(dungeons), dungeons.size(),
                 dungeons + R"( "dungeon_rewards": [ [ 100, 10 ], [ 200, 20 ], [ 0, 0 ] ],)");
    const std::string fight = R"("fight": "01 00 00 AA BB 03")";
    // No fighter, no action, won; a reward of 150 coins and 40 experience, and
    // 60 for the general at line-up index 0 with its level-up mark set.
    text.replace(text.find(fight), fight.size(),
                 R"("fight": "01 00 00  00 00  00 00  01  00 01  00 00 00 96  00 00 00 28  00 01  00 00 00 00 3C 01")");
    return text;
}

/// A logged-in game on a world whose dungeons pay, and the reading of what a
/// won fight paid.
class PaidDungeonsGame : protected StartTime, public devtest::LoggedInGame {
protected:
    explicit PaidDungeonsGame(const std::string& world) : LoggedInGame(world) {}

    /// The coins and experience the role got and the general experience of
    /// its one general, at line-up index 0, which does not rise; the reply is
    /// read up to the end of that general's entry.
    struct Won {
        uint32_t coin = 0, exp = 0, gerExp = 0;
    };
    static Won readWon(Reply& won) {
        Won out;
        won.buffer.m_nReadPos += 3 + 2 + 2 + 1;  // result, skipped, no fighter, no action, won
        EXPECT_EQ(1, u16(won));
        out.coin = u32(won);
        out.exp = u32(won);
        EXPECT_EQ(1, u16(won)) << "one general";
        EXPECT_EQ(0, u8(won)) << "the general's line-up index";
        out.gerExp = u32(won);
        EXPECT_EQ(0, u8(won)) << "no general rises, so none is marked as rising";
        return out;
    }
};

class DevServerPaidDungeons : public PaidDungeonsGame {
protected:
    DevServerPaidDungeons() : PaidDungeonsGame(paidDungeonsWorld()) {}
};

TEST_F(DevServerPaidDungeons, AWonDungeonPaysTheRoleWhatItsRewardRecordSays) {
    call(10501, 10502);  // opens the encounter
    // Ivo holds 3430 experience and 5300 coins after the explore's 30 and 300.
    struct Case {
        uint16_t dungeon;
        uint32_t coin;
        uint32_t exp;
        uint64_t expAfter;
        uint32_t coinAfter;
    };
    for (const Case& c : {Case{11, 100, 10, 3440, 5400}, Case{12, 200, 20, 3460, 5600}}) {
        std::vector<Reply> frames = exchange(10507, 10508, [&](SerBuffer& b) { b.WriteUINT16(c.dungeon); });
        ASSERT_EQ(3u, frames.size()) << c.dungeon;
        EXPECT_EQ(10108, frames[0].id);
        EXPECT_EQ(c.expAfter, u64(frames[0])) << c.dungeon;
        EXPECT_EQ(10109, frames[1].id);
        EXPECT_EQ(c.coinAfter, u32(frames[1])) << c.dungeon;
        Reply& won = frames[2];
        const Won paid = readWon(won);
        EXPECT_EQ(c.coin, paid.coin) << c.dungeon << ": the result shows what the role got";
        EXPECT_EQ(c.exp, paid.exp) << c.dungeon;
        EXPECT_EQ(60u, paid.gerExp) << c.dungeon;
        EXPECT_EQ(0, u8(won)) << "the state byte";
        EXPECT_EQ(0u, won.buffer.remaining());
    }
    // A fight refused pays nothing.
    std::vector<Reply> refused = exchange(10507, 10508, [](SerBuffer& b) { b.WriteUINT16(11); });
    ASSERT_EQ(1u, refused.size());
    EXPECT_EQ(3, u8(refused[0]));
}

/// paidDungeonsWorld whose first two dungeons also name the general
/// experience they pay (20 and 40); the third keeps the record's 60.
std::string generalPaidDungeonsWorld() {
    std::string text = paidDungeonsWorld();
    const std::string rewards = R"("dungeon_rewards": [ [ 100, 10 ], [ 200, 20 ], [ 0, 0 ] ],)";
    text.replace(text.find(rewards), rewards.size(), R"("dungeon_rewards": [ [ 100, 10, 20 ], [ 200, 20, 40 ], [ 0, 0 ] ],)");
    return text;
}

class DevServerGeneralPaidDungeons : public PaidDungeonsGame {
protected:
    DevServerGeneralPaidDungeons() : PaidDungeonsGame(generalPaidDungeonsWorld()) {}
};

TEST_F(DevServerGeneralPaidDungeons, EachGeneralsEntryShowsTheDungeonsGeneralExperienceWhereItIsGiven) {
    call(10501, 10502);  // opens the encounter
    for (const auto& [dungeon, gerExp] : {std::pair<uint16_t, uint32_t>{11, 20}, {12, 40}, {13, 60}}) {
        SCOPED_TRACE(dungeon);
        std::vector<Reply> frames = exchange(10507, 10508, [&](SerBuffer& b) { b.WriteUINT16(dungeon); });
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(gerExp, readWon(frames.back()).gerExp);
    }
}

/// paidDungeonsWorld with a whole reward record (reserved field, no items,
/// no generals, the score) and drops: two potions and a helmet for the
/// first dungeon, five badges for the second, none for the third.
std::string droppingDungeonsWorld() {
    std::string text = paidDungeonsWorld();
    const std::string rewards = R"("dungeon_rewards": [ [ 100, 10 ], [ 200, 20 ], [ 0, 0 ] ],)";
    text.replace(text.find(rewards), rewards.size(),
                 rewards + R"( "dungeon_drops": [ [ [ 20001, 2 ], [ 1002, 1 ] ], [ [ 20006, 5 ] ], [ ] ],)");
    const std::string mark = R"(00 00 00 00 3C 01")";
    text.replace(text.find(mark), mark.size(), R"(00 00 00 00 3C 01  00 00 00 00  00 00  00 00  03")");
    return text;
}

class DevServerDroppingDungeons : protected StartTime, public devtest::LoggedInGame {
protected:
    DevServerDroppingDungeons() : LoggedInGame(droppingDungeonsWorld()) {}

    /// The bag's count of each template.
    std::map<uint16_t, uint64_t> bag() {
        Reply r = call(10601, 10602);
        std::map<uint16_t, uint64_t> held;
        for (uint16_t n = u16(r); n > 0; --n) {
            u64(r);
            const uint16_t id = u16(r);
            u8(r);
            u8(r);
            held[id] += u16(r);
            u32(r);
            u16(r);
        }
        return held;
    }
};

TEST_F(DevServerDroppingDungeons, AWonDungeonsDropsAreListedInItsRewardAndReachTheBagFirst) {
    using Items = std::vector<std::pair<uint16_t, uint16_t>>;
    call(10501, 10502);  // opens the encounter
    const std::map<uint16_t, uint64_t> before = bag();
    struct Case {
        uint16_t dungeon;
        Items drops;
        /// The pushes between the coins' (10109) and the reply.
        std::vector<uint16_t> pushes;
    };
    const Case cases[] = {
            {11, {{20001, 2}, {1002, 1}}, {10613}},
            {12, {{20006, 5}}, {10110}},
            {13, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dungeon);
        std::vector<Reply> frames = exchange(10507, 10508, [&](SerBuffer& b) { b.WriteUINT16(c.dungeon); });
        ASSERT_EQ(3u + c.pushes.size(), frames.size());
        std::vector<uint16_t> pushes;
        for (size_t i = 2; i + 1 < frames.size(); ++i) pushes.push_back(frames[i].id);
        EXPECT_EQ(c.pushes, pushes) << "what the fight drops reaches the role before the reply";
        Reply& won = frames.back();
        won.buffer.m_nReadPos += 3 + 2 + 2 + 1;  // result, skipped, no fighter, no action, won
        EXPECT_EQ(1, u16(won));
        u32(won);
        u32(won);
        ASSERT_EQ(1, u16(won));
        won.buffer.m_nReadPos += 1 + 4 + 1 + 4;  // the general's entry, the reserved field
        Items listed;
        for (uint16_t n = u16(won); n > 0; --n) {
            const uint16_t id = u16(won);
            EXPECT_EQ(0, u8(won));
            EXPECT_EQ(0, u8(won));
            listed.emplace_back(id, u16(won));
        }
        EXPECT_EQ(c.drops, listed) << "the result lists the dungeon's drops";
        EXPECT_EQ(0, u16(won)) << "no generals";
        EXPECT_EQ(3, u8(won)) << "the score";
        EXPECT_EQ(0, u8(won)) << "the state byte";
        EXPECT_EQ(0u, won.buffer.remaining());
    }
    // The bag holds what the replies listed; the badges went to the purse.
    std::map<uint16_t, uint64_t> after = bag();
    EXPECT_EQ(before.count(20001) ? before.at(20001) + 2 : 2, after[20001]);
    EXPECT_EQ(before.count(1002) ? before.at(1002) + 1 : 1, after[1002]);
    EXPECT_EQ(before.count(20006) ? before.at(20006) : 0, after[20006]);
}

TEST_F(DevServerExploration, ALevyIsCollectedWhenDueOrForcedByPaying) {
    for (int i = 0; i < 4; ++i) call(10501, 10502);  // the fourth opens the levy 4001, due in an hour
    Reply early = call(10514, 10515, chapter(4001));
    EXPECT_EQ(4001, u16(early));
    u8(early);
    EXPECT_EQ(2, u16(early)) << "not yet due";

    struct Case {
        uint8_t kind;
        uint8_t result;
    } cases[] = {{1, 3}, {4, 6}, {2, 1}};  // no levy book; no such kind; 50 of the 70 badges
    for (const Case& c : cases) {
        std::vector<Reply> forcedFrames = exchange(10516, 10517, [&](SerBuffer& b) {
            b.WriteUINT16(4001);
            b.WriteUINT8(c.kind);
        });
        ASSERT_FALSE(forcedFrames.empty());
        if (c.kind == 2) {
            // The badges paid leave the header at once.
            ASSERT_EQ(2u, forcedFrames.size());
            ASSERT_EQ(10110, forcedFrames[0].id);
            EXPECT_EQ(20u, u32(forcedFrames[0]));
        }
        Reply& forced = forcedFrames.back();
        EXPECT_EQ(4001, u16(forced));
        EXPECT_EQ(c.kind, u8(forced));
        EXPECT_EQ(c.result, u8(forced)) << int(c.kind);
    }
    // The levy's coins reach the role, pushed before the reply.
    std::vector<Reply> frames = exchange(10514, 10515, chapter(4001));
    ASSERT_EQ(2u, frames.size());
    ASSERT_EQ(10109, frames[0].id);
    const uint32_t coinsAfterFirst = u32(frames[0]);
    Reply& collected = frames[1];
    EXPECT_EQ(4001, u16(collected));
    u8(collected);
    EXPECT_EQ(1, u16(collected));
    Reply gone = call(10514, 10515, chapter(4001));
    u16(gone);
    u8(gone);
    EXPECT_EQ(3, u16(gone));
    // 4002 was due from the start.
    frames = exchange(10514, 10515, chapter(4002));
    ASSERT_EQ(2u, frames.size());
    ASSERT_EQ(10109, frames[0].id);
    EXPECT_EQ(coinsAfterFirst + 700, u32(frames[0])) << "4002's coins on top";
    Reply& due = frames[1];
    u16(due);
    u8(due);
    EXPECT_EQ(1, u16(due));
}

/// A treasure hunt (5002, two of item 20001) open and due from the start.
class DevServerExplorationTreasure : public DevServerExploration {
protected:
    static std::string world() {
        std::string text = explorationWorld();
        const std::string levy = R"({ "id": 4003, "type": 4, "close_after": 0 },)";
        text.insert(text.find(levy) + levy.size(),
                    R"( { "id": 5002, "type": 5, "collect_after": 0, "treasure": [ [ 20001, 2 ] ] },)");
        const std::string start = R"("open_at_start": [ 8888,)";
        text.insert(text.find(start) + start.size(), " 5002,");
        return text;
    }
    DevServerExplorationTreasure() : DevServerExploration(world()) {}
};

TEST_F(DevServerExplorationTreasure, ACollectedTreasureHuntHandsItsItemsToTheBagBeforeTheAnswer) {
    std::vector<Reply> frames = exchange(10514, 10515, chapter(5002));
    ASSERT_GE(frames.size(), 2u);
    const auto added = std::find_if(frames.begin(), frames.end(), [](const Reply& r) { return r.id == 10613; });
    ASSERT_NE(frames.end(), added) << "the items join the bag";
    ASSERT_EQ(1, u16(*added));
    u64(*added);
    EXPECT_EQ(20001, u16(*added));
    u8(*added);
    u8(*added);
    EXPECT_EQ(2, u16(*added));
    Reply& collected = frames.back();
    EXPECT_EQ(5002, u16(collected));
    u8(collected);
    EXPECT_EQ(1, u16(collected));
    std::vector<Reply> again = exchange(10514, 10515, chapter(5002));
    ASSERT_EQ(1u, again.size()) << "nothing is handed twice";
}

TEST_F(DevServerExploration, GivingUpFollowsTheChaptersRule) {
    activeChapters();
    call(10501, 10502);  // 1001, may be given up
    struct Case {
        uint16_t chapter;
        uint8_t result;
    } cases[] = {{4002, 3}, {1001, 1}, {1001, 2}, {777, 2}};
    for (const Case& c : cases) {
        Reply r = call(10510, 10511, chapter(c.chapter));
        EXPECT_EQ(c.result, u8(r)) << c.chapter;
    }
    EXPECT_EQ((std::vector<uint16_t>{4002}), activeChapters());
}

TEST_F(DevServerExploration, ShopsSellAsTheirGoodsSayCountPurchasesAndRefresh) {
    Reply shops = call(10710, 10711);
    ASSERT_EQ(1, u16(shops));
    EXPECT_EQ(8888, u16(shops));
    u32(shops);
    ASSERT_EQ(3, u16(shops));
    EXPECT_EQ(911, u16(shops));

    auto purchase = [](uint16_t shop, uint16_t good, uint8_t count) {
        return [=](SerBuffer& b) {
            b.WriteUINT16(shop);
            b.WriteUINT16(good);
            b.WriteUINT8(count);
        };
    };
    auto buy = [&](uint16_t shop, uint16_t good, uint8_t count = 1) {
        Reply r = call(10704, 10705, purchase(shop, good, count));
        return u8(r);
    };
    // Two refresh tickets for 2 x 10 diamonds: the price taken, the tickets given.
    std::vector<Reply> frames = exchange(10704, 10705, purchase(8888, 912, 2));
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10111, frames[0].id);
    EXPECT_EQ(280u, u32(frames[0]));
    EXPECT_EQ(10112, frames[1].id);
    EXPECT_EQ(10613, frames[2].id);
    ASSERT_EQ(1, u16(frames[2]));
    u64(frames[2]);
    EXPECT_EQ(20003, u16(frames[2]));
    EXPECT_EQ(1, u8(frames[3]));
    // Badges for coins: a currency goods pays the currency, not a bag item.
    frames = exchange(10704, 10705, purchase(8888, 913, 1));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10110, frames[0].id);
    EXPECT_EQ(40u, u32(frames[0]));
    EXPECT_EQ(10109, frames[1].id);
    EXPECT_EQ(5100u, u32(frames[1]));
    EXPECT_EQ(1, u8(frames[2]));
    EXPECT_EQ(8, buy(8888, 912, 2)) << "three at most until the refresh";
    EXPECT_EQ(4, buy(8888, 913, 2)) << "60 badges for 40";
    EXPECT_EQ(10, buy(8888, 901)) << "not in this shop";
    EXPECT_EQ(9, buy(6666, 901)) << "the general shop is not open";

    Reply counts = call(10701, 10702);
    ASSERT_EQ(3, u16(counts));
    std::vector<uint16_t> times;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(8888, u16(counts));
        u16(counts);
        times.push_back(u16(counts));
    }
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1}), times);

    Reply refreshed = call(10720, 10721, chapter(8888));
    EXPECT_EQ(1, u8(refreshed));
    ASSERT_EQ(1, u16(refreshed));
    EXPECT_EQ(8888, u16(refreshed));
    u32(refreshed);
    ASSERT_EQ(3, u16(refreshed));
    EXPECT_EQ(912, u16(refreshed)) << "the goods turn round";
    Reply after = call(10701, 10702);
    ASSERT_EQ(3, u16(after));
    for (int i = 0; i < 3; ++i) {
        u16(after);
        u16(after);
        EXPECT_EQ(0, u16(after)) << "bought counts start again";
    }
    Reply closed = call(10720, 10721, chapter(6666));
    EXPECT_EQ(3, u8(closed));
}

/// Ivo had explored three times before the server started: his next explore
/// opens the levy, the one after it the dungeon encounter of the first.
class DevServerExplorationResumed : public DevServerExploration {
protected:
    static std::string resumedWorld() {
        std::string text = explorationWorld();
        const std::string guide = "\"guide\": 3,";
        text.replace(text.find(guide), guide.size(), guide + " \"explored\": 3,");
        return text;
    }
    DevServerExplorationResumed() : DevServerExploration(resumedWorld()) {}
};

TEST_F(DevServerExplorationResumed, TheRotationOfOpenedChaptersGoesOnFromTheRolesExploresMade) {
    Reply levy = call(10501, 10502);
    EXPECT_EQ(1, u8(levy));
    ASSERT_EQ(1, u16(levy));
    EXPECT_EQ(4001, u16(levy));
    Reply dungeon = call(10501, 10502);
    EXPECT_EQ(1, u8(dungeon));
    ASSERT_EQ(1, u16(dungeon));
    EXPECT_EQ(1001, u16(dungeon));
}

}  // namespace
