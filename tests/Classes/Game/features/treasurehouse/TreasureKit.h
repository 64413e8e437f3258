/*
 * Turns plain structs into the byte bodies of the two events' messages and hands them to the
 * events' singleton stores. Each struct's defaults make a valid message, so a test sets just the
 * fields it is about, and the writer functions append the fields in message order, with a 16-bit
 * count before each list. The order and width of every write must match what the stores read,
 * since one byte too many or too few shifts all that follows. The fixture at the end destroys both
 * stores before and after a test, so that no board, queued turn or rank carries over.
 */
#pragma once

// What the treasure-house and firecracker tests share: the bodies of their
// messages, and the events tests' main scene and server clock with fresh
// stores of both events around each test.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/activities/EventsKit.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "model/activities/QD_FireCrackerManager.h"

namespace treasuretest {

using activitytest::kNow;
using activitytest::serverNow;
using mainscenetest::Body;
using testsupport::ByteVector;

// The defaults describe a coin card: kind 1, type 4, with the amount in `value` and `count` left
// at 0. Cards are built by position in braces, so the order of the fields matters to every caller.
struct Card {
    uint8_t position = 1, kind = 1, type = 4, count = 0;
    uint32_t value = 100;
};

/// A card at `position` paying `coins` coins.
inline Card coins(uint8_t position, uint32_t amount) { return Card{position, 1, 4, 0, amount}; }

// Eight bytes per card: four single bytes, then the 32-bit value. coins(5, 50) writes 5, 1, 4, 0
// and then 50.
inline void writeCard(Body& body, const Card& c) { body.u8(c.position).u8(c.kind).u8(c.type).u8(c.count).u32(c.value); }

inline void writeCards(Body& body, const std::vector<Card>& cards)
{
    // An empty list still writes its count of 0, which the reader needs to find the field after
    // it.
    body.u16(cards.size());
    for (const Card& c : cards) writeCard(body, c);
}

/// A reward block: five amounts (coin, role exp, general exp, gold,
/// reputation), items {type, number} and general types.
struct Reward {
    // A default Reward is not an empty body: it writes five zero amounts and two zero counts, 5 x
    // 4 + 2 x 2 = 24 bytes.
    uint32_t coin = 0, roleExp = 0, gerExp = 0, gold = 0, reputation = 0;
    std::vector<std::pair<uint16_t, uint16_t>> items;
    std::vector<uint16_t> generals;
};

inline void writeReward(Body& body, const Reward& r)
{
    body.u32(r.coin).u32(r.roleExp).u32(r.gerExp).u32(r.gold).u32(r.reputation);
    body.u16(r.items.size());
    // An item takes six bytes: its type, two fixed bytes and its number. A general is three 16-bit
    // values with the type last.
    for (const auto& item : r.items) body.u16(item.first).u8(1).u8(0).u16(item.second);
    body.u16(r.generals.size());
    for (uint16_t type : r.generals) body.u16(1).u16(1).u16(type);
}

/// 13003.
struct HouseList {
    // With these times the exploring runs for one day from kNow, and the claiming phase that
    // follows it lasts one more day.
    uint8_t phase = 1, freeTimes = 3, progress = 0;
    std::vector<uint8_t> opened;
    uint32_t end = kNow + 2 * 86400;
    std::vector<Card> cards;
    uint16_t onePrice = 20, refreshPrice = 500;
    uint32_t stop = kNow + 86400;
};

inline ByteVector listBody(const HouseList& l)
{
    Body body;
    // The order differs from the struct's: the end time comes before the cards, and the stop time
    // closes the message after the prices.
    body.u8(l.phase).u8(l.freeTimes).u8(l.progress).u16(l.opened.size());
    for (uint8_t box : l.opened) body.u8(box).u8(0);
    body.u32(l.end);
    writeCards(body, l.cards);
    body.u16(l.onePrice).u16(l.refreshPrice).u32(l.stop);
    return body.bytes;
}

/// The whole board: position p pays p coins.
inline std::vector<Card> fullBoard()
{
    std::vector<Card> cards;
    // Amount and position are equal, so a value read from the wrong cell shows up at once.
    for (uint8_t p = 1; p <= 16; ++p) cards.push_back(coins(p, p));
    return cards;
}

// `hit` holds the cards the highlight stops on, in order; `fresh` holds the cards that take their
// places on the board afterwards.
struct Turn {
    std::vector<Card> hit, fresh;
};

/// 13007 (`ten` false) or 13010 with result 1.
inline ByteVector exploreBody(bool ten, uint8_t progress, const std::vector<Turn>& turns)
{
    Body body;
    body.u8(1);
    // The reply for ten has one byte more ahead of the progress. With the wrong `ten` flag
    // everything after it would be read one byte off.
    if (ten) body.u8(0);
    body.u8(progress).u16(turns.size());
    for (const Turn& t : turns) {
        writeCards(body, t.hit);
        writeCards(body, t.fresh);
    }
    return body.bytes;
}

// Tests fill this by position, as in Ranker{0, 25, "Mira", {}}: rank, mark, name, reward.
struct Ranker {
    uint16_t rank = 1;
    uint32_t mark = 10;
    std::string name = "Ardo";
    Reward reward;
};

inline void writeRanker(Body& body, const Ranker& r)
{
    body.u8(7).u16(r.rank).u32(r.mark).str(r.name);
    writeReward(body, r.reward);
}

/// 13017 with result 1.
inline ByteVector rankBody(uint8_t taken, const Ranker& self, const std::vector<Ranker>& top)
{
    Body body;
    body.u8(1).u8(taken);
    writeRanker(body, self);
    body.u16(top.size());
    for (const Ranker& r : top) writeRanker(body, r);
    return body.bytes;
}

// `need` is the mark at which the box is reached; `box` counts from 1, unlike the index a vector
// of boxes uses.
struct MilestoneBox {
    uint8_t box = 1;
    uint32_t need = 10;
    Reward reward;
};

/// 13021.
inline ByteVector boxBody(const std::vector<MilestoneBox>& boxes)
{
    Body body;
    body.u16(boxes.size());
    for (const MilestoneBox& b : boxes) {
        body.u8(b.box).u32(b.need);
        writeReward(body, b.reward);
    }
    return body.bytes;
}

/// Thresholds 10, 20, 30, 40, 50 for boxes 1 to 5, each paying `coin` coins.
inline std::vector<MilestoneBox> fiveBoxes(uint32_t coin = 100)
{
    std::vector<MilestoneBox> boxes;
    for (uint8_t k = 1; k <= 5; ++k) {
        MilestoneBox b;
        b.box = k;
        // Box 3 gets 10 x 3 = 30. With `coin` 0 the boxes pay nothing until a test adds items.
        b.need = 10u * k;
        b.reward.coin = coin;
        boxes.push_back(b);
    }
    return boxes;
}

/// 13102 with the event reported.
struct FireOpen {
    // The event began an hour before kNow, reaches its reward time a day after it and closes a day
    // later.
    std::string name = "新春爆竹", description = "燃放爆竹享折扣", icon = "evt_icon_firecracker";
    uint32_t start = kNow - 3600, reward = kNow + 86400, close = kNow + 2 * 86400, server = 0;
    uint8_t marked = 20, traded = 20;
    uint32_t own = 0;
    uint8_t rank = 0, could = 0;
    uint16_t returnGold = 0;
    std::vector<std::pair<uint32_t, uint8_t>> tiers{{100, 9}, {500, 8}, {1000, 7}};
};

inline ByteVector fireOpenBody(const FireOpen& f)
{
    Body body;
    body.u8(1).str(f.name).str(f.description).str(f.icon);
    body.u32(f.start).u32(f.reward).u32(f.close).u32(f.server).u8(f.marked).u8(f.traded);
    body.u32(f.own).u8(f.rank).u8(f.could).u16(f.returnGold).u16(f.tiers.size());
    for (const auto& t : f.tiers) body.u32(t.first).u8(t.second);
    return body.bytes;
}

/// 13107 with result 1 and one reward block per draw.
inline ByteVector setoffBody(uint32_t own, uint16_t returnGold, uint8_t could, const std::vector<Reward>& draws)
{
    Body body;
    body.u8(1).u32(own).u16(returnGold).u8(could).u16(draws.size());
    for (const Reward& r : draws) writeReward(body, r);
    return body.bytes;
}

struct FireRanker {
    uint8_t rank = 1;
    std::string name = "Ardo";
    uint32_t mark = 10;
    bool withReward = true;
    Reward reward;
};

/// 13109.
inline ByteVector fireRankBody(const std::vector<FireRanker>& entries)
{
    Body body;
    body.u16(entries.size());
    for (const FireRanker& e : entries) {
        // The reward is a list of one or none: without it the count is 0 and no block follows.
        body.u8(e.rank).str(e.name).u32(e.mark).u16(e.withReward ? 1 : 0);
        if (e.withReward) writeReward(body, e.reward);
    }
    return body.bytes;
}

inline ByteVector bytes(std::initializer_list<uint8_t> values) { return ByteVector(values); }

/// The events tests' fixture with fresh treasure-house and firecracker
/// stores around each test.
class TreasureTest : public eventstest::EventsTest {
protected:
    void SetUp() override
    {
        // The stores go first, so the base set-up and the test body start with new ones.
        releaseEventStores();
        EventsTest::SetUp();
    }
    void TearDown() override
    {
        // The panels must go while the stores still exist, because closing the treasure panel
        // discards the turns pending in its store. The other way round, that clean-up would work
        // on a store already destroyed or newly made.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        releaseEventStores();
        EventsTest::TearDown();
    }
    static void releaseEventStores()
    {
        QD_KingTreasuresEventManager::destroyInstance();
        QD_FireCrackerManager::destroyInstance();
    }

    // The instance is asked for at every call and not kept, since destroyInstance() would leave a
    // kept pointer dangling.
    static QD_KingTreasuresEventManager* house() { return QD_KingTreasuresEventManager::getInstance(); }
    static QD_FireCrackerManager* fire() { return QD_FireCrackerManager::getInstance(); }
    static void houseReply(uint16_t id, const ByteVector& body) { mainscenetest::deliver(house(), id, body); }
    static void fireReply(uint16_t id, const ByteVector& body) { mainscenetest::deliver(fire(), id, body); }
    /// The board card at position p.
    static p_treaHouse_card boardAt(unsigned short p)
    {
        p_treaHouse_card card;
        house()->queryCardByPos(card, p);
        return card;
    }
};

}  // namespace treasuretest
