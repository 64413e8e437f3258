/*
 * Runs two timed events, a treasure house with a board of 16 cards and a firecracker sale, for the
 * accounts the world data lists. answer() offers a frame to the house's switch first and then to
 * the firecracker's, and the handlers that sell or pay check member(), then the event's time
 * window, then the price or claim. Board, marks and taken rewards are kept per account in memory,
 * while the firecracker count is shared by the accounts and sets the price. Winnings change the
 * role directly and its new balances are sent to the client. The phases are worked out from the
 * server's start and the clock at each request, so no timer runs.
 */
#include "TreasureService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"
#include "detail/RoleHelpers.h"

#include <algorithm>

namespace devserver {

using detail::addCapped;

namespace {

// Cards on one account's board; hit positions wrap around at this number.
constexpr int kBoardSize = 16;
constexpr uint8_t kOk = 1;
// Treasure-house results: closed, short of diamonds, coins or the box's
// mark, not the time for it.
constexpr uint8_t kClosed = 2;
constexpr uint8_t kShort = 3;
constexpr uint8_t kWrongTime = 4;
// The rank reward's results (13019).
constexpr uint8_t kRewardNotYet = 2;
constexpr uint8_t kRewardClosed = 3;
constexpr uint8_t kRewardNotRanked = 4;
constexpr uint8_t kTreasureRewardTaken = 5;
// The firecracker's results (13107, 13112).
constexpr uint8_t kFireNotTime = 2;
// 13107 and 13112 number their results separately, so the 3 here and the 3 below never meet in one
// reply.
constexpr uint8_t kFireShort = 3;
constexpr uint8_t kFireNotRanked = 3;
constexpr uint8_t kFireTaken = 4;
/// The treasure house's phases (13003).
constexpr uint8_t kExploring = 1;
constexpr uint8_t kOver = 2;
constexpr uint8_t kRewarding = 3;
/// Ranks past this show as "not ranked" (0).
constexpr uint32_t kRankedPlaces = 200;
// Rows shown in both ranking lists. The firecracker's list writes the place as one byte, so a
// larger value must stay below 256.
constexpr size_t kTopPlaces = 20;
/// The activity list's request, after whose reply the open events announce themselves.
constexpr uint16_t kActivityListRequest = 11901;
/// The firecracker opened an hour before the server started.
constexpr uint32_t kFireOpenedBefore = 3600;

// The position is the client's, counted from 1, while the board is indexed from 0; callers add the
// one.
void writeCard(BodyWriter& w, uint8_t position, const TreasureCard& card) {
    w.u8(position).u8(card.kind).u8(card.type).u8(card.count).u32(card.value);
}

// The field order is the wire format shared by both events' replies. A reward without items and
// generals still takes 24 bytes: five u32 values and two u16 counts of zero.
void writeTreasureReward(BodyWriter& w, const EventReward& r) {
    w.u32(r.coin).u32(r.roleExp).u32(r.gerExp).u32(r.gold).u32(r.reputation);
    w.u16(r.items.size());
    for (const EventReward::ItemView& i : r.items) w.u16(i.id).u8(i.level).u8(i.rank).u16(i.count);
    w.u16(r.generals.size());
    for (const EventReward::GeneralView& g : r.generals) w.u16(g.rank).u16(g.level).u16(g.type);
}

/// The reward of 1-based `place`, or null past the list.
const EventReward* rewardOf(const std::vector<EventReward>& rewards, uint32_t place) {
    return place >= 1 && place <= rewards.size() ? &rewards[place - 1] : nullptr;
}

/// The data's rankers with the role among them, highest mark first (the role
/// after others of its mark).
std::vector<EventRanker> ranked(const std::vector<EventRanker>& others, const std::string& name, uint32_t mark) {
    std::vector<EventRanker> all = others;
    all.push_back(EventRanker{name, mark});
    std::stable_sort(all.begin(), all.end(), [](const EventRanker& a, const EventRanker& b) { return a.mark > b.mark; });
    return all;
}

}  // namespace

// m_started is filled by calling m_clock, so m_clock must be declared before it in the class. The
// server count is copied out of the data because it grows with each purchase while the world stays
// const.
TreasureService::TreasureService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)),
      m_started(m_clock()), m_serverCount(world.treasureEvents.fireCracker.serverCount) {}

// The house's times chain: with a start at 1000, stopIn 100 and rewardFor 50, exploring lasts
// through 1099, rewards through 1149, and from 1150 the house is over.
uint32_t TreasureService::houseStop() const { return m_started + m_world.treasureEvents.house.stopIn; }
uint32_t TreasureService::houseEnd() const { return houseStop() + m_world.treasureEvents.house.rewardFor; }
uint32_t TreasureService::fireStart() const { return m_started - kFireOpenedBefore; }
uint32_t TreasureService::fireReward() const { return m_started + m_world.treasureEvents.fireCracker.rewardIn; }
// The firecracker has the same two steps as the house: buying ends where the reward time begins,
// and the reward time ends here.
uint32_t TreasureService::fireClose() const { return fireReward() + m_world.treasureEvents.fireCracker.rewardFor; }

// The gate to both events: null without an account, without a role, or when the data does not name
// the account. Callers answer null as a closed event or an empty list. The pointer leads into the
// account itself, so changes made through it are the role's own.
Role* TreasureService::member(AccountEntry* account) const {
    if (account == nullptr || !account->account.role) return nullptr;
    const std::vector<std::string>& names = m_world.treasureEvents.accounts;
    return std::find(names.begin(), names.end(), account->account.name) != names.end() ? &*account->account.role
                                                                                       : nullptr;
}

TreasureService::House& TreasureService::house(const AccountEntry& account) {
    auto found = m_houses.find(account.account.accid);
    if (found != m_houses.end()) return found->second;
    House& h = m_houses[account.account.accid];
    const TreasureHouse& data = m_world.treasureEvents.house;
    for (int i = 0; i < kBoardSize && !data.pool.empty(); ++i) h.board[i] = data.pool[h.dealt++ % data.pool.size()];
    h.freeTimes = data.freeTimes;
    return h;
}

// The index creates an entry with default values at the account's first use, so no separate setup
// is needed.
TreasureService::Fire& TreasureService::fire(const AccountEntry& account) { return m_fires[account.account.accid]; }

// True means the frame is dealt with: it had the wrong length, was logged and gets no reply. The
// handlers below rely on this check before they read the body.
bool TreasureService::refuse(const peernet::Frame& frame, size_t size) {
    if (frame.body.size() == size) return false;
    m_log("tcp " + std::to_string(frame.id) + " refused: a body of " + std::to_string(frame.body.size()) +
          " bytes, not " + std::to_string(size) + "; not answered");
    return true;
}

bool TreasureService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    // Each half returns false only for ids outside its switch, so a refused house frame still
    // counts as handled and does not reach the firecracker.
    return answerHouse(frame, replier, account) || answerFire(frame, replier, account);
}

// To be called once the reply to `id` is out. Both events are announced through their reward time
// as well, since the tests use the end of that time and not the end of exploring or buying.
void TreasureService::afterAnswer(uint16_t id, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    if (id != kActivityListRequest || member(account) == nullptr) return;
    const uint32_t now = m_clock();
    if (m_world.treasureEvents.hasHouse && now < houseEnd()) replier.send(13005, BodyWriter().u8(1).bytes());
    if (m_world.treasureEvents.hasFireCracker && now < fireClose()) replier.send(13102, fireState(account));
}

// --- the treasure house -----------------------------------------------------

bool TreasureService::answerHouse(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                  AccountEntry* account) {
    switch (frame.id) {
        case 13001:
            if (!refuse(frame, 0)) replier.send(13003, houseState(account));
            return true;
        case 13006:
        case 13009:
            // The two requests differ only in the number of turns; 13009 asks for ten.
            if (!refuse(frame, 0)) explore(frame.id == 13009, replier, account);
            return true;
        case 13011:
            if (!refuse(frame, 0)) refresh(replier, account);
            return true;
        case 13013: {
            uint8_t box = 0;
            if (refuse(frame, 1)) return true;
            // The length was checked just above, so this read finds its byte.
            BodyReader(frame.body).u8(box);
            if (box < 1 || box > 5) {
                m_log("tcp 13013 refused: box " + std::to_string(box) + " is not 1 to 5; not answered");
                return true;
            }
            replier.send(13014, openBox(box, replier, account));
            return true;
        }
        case 13016:
            if (!refuse(frame, 0)) replier.send(13017, houseRanks(account));
            return true;
        case 13018:
            if (!refuse(frame, 0)) replier.send(13019, houseRankReward(replier, account));
            return true;
        case 13020:
            if (!refuse(frame, 0)) replier.send(13021, member(account) ? houseBoxes() : BodyWriter().u16(0).bytes());
            return true;
        default: return false;
    }
}

// Counts the boxes whose need is reached: with needs 10, 30 and 60, a mark of 35 gives 2. Callers
// take progress n to mean that boxes 1 to n are earned, which holds only if the data lists the
// boxes by rising need.
uint8_t TreasureService::boxProgress(uint32_t mark) const {
    uint8_t progress = 0;
    for (const TreasureHouse::Box& box : m_world.treasureEvents.house.boxes) progress += box.need <= mark ? 1 : 0;
    return progress;
}

Bytes TreasureService::houseState(AccountEntry* account) {
    BodyWriter w;
    const uint32_t now = m_clock();
    if (member(account) == nullptr || !m_world.treasureEvents.hasHouse) {
        // The closed answer keeps the field order of the full one below, with zero for its counts
        // and values, so the client reads both in the same way.
        w.u8(kOver).u8(0).u8(0).u16(0).u32(0).u16(0).u16(0).u16(0).u32(0);
        return w.bytes();
    }
    const House& h = house(*account);
    const TreasureHouse& data = m_world.treasureEvents.house;
    const uint8_t phase = now < houseStop() ? kExploring : now < houseEnd() ? kRewarding : kOver;
    w.u8(phase).u8(h.freeTimes).u8(boxProgress(h.mark));
    std::vector<uint8_t> opened;
    // h.opened is indexed by the box's own number, 1 to 5, not from 0.
    for (uint8_t box = 1; box <= 5; ++box)
        if (h.opened[box]) opened.push_back(box);
    w.u16(opened.size());
    for (uint8_t box : opened) w.u8(box).u8(0);
    w.u32(houseEnd()).u16(kBoardSize);
    for (int i = 0; i < kBoardSize; ++i) writeCard(w, static_cast<uint8_t>(i + 1), h.board[i]);
    w.u16(data.price).u16(data.refreshPrice).u32(houseStop());
    return w.bytes();
}

// Plays one or up to ten turns. Everything that can refuse comes before the first turn, and
// payment is the last of those checks, so an earlier refusal costs nothing.
void TreasureService::explore(bool ten, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    const uint16_t reply = ten ? 13010 : 13007;
    Role* role = member(account);
    const uint32_t now = m_clock();
    if (role == nullptr || !m_world.treasureEvents.hasHouse || now >= houseEnd()) {
        replier.send(reply, BodyWriter().u8(kClosed).bytes());
        return;
    }
    if (now >= houseStop()) {
        replier.send(reply, BodyWriter().u8(kWrongTime).bytes());
        return;
    }
    House& h = house(*account);
    const TreasureHouse& data = m_world.treasureEvents.house;
    // One exploration is free while free ones are left; ten are as many as
    // the diamonds pay for, and use up ten free ones as the client counts.
    uint32_t count = 1;
    uint32_t price = data.price;
    if (ten) {
        const uint64_t diamonds = uint64_t{role->gold} + role->goldBonus;
        // With 35 diamonds and a price of 10 this gives 3 turns; with 200 it stops at 10. A price
        // of zero is handled apart to avoid dividing by it.
        count = data.price == 0 ? 10 : static_cast<uint32_t>(std::min<uint64_t>(diamonds / data.price, 10));
        price = data.price * count;
    } else if (h.freeTimes > 0) {
        price = 0;
    }
    // A count of 0 means the diamonds do not cover even one of the ten. A price of 0 skips the
    // payment.
    if (count == 0 || (price > 0 && !spendDiamonds(*role, price, replier))) {
        replier.send(reply, BodyWriter().u8(kShort).bytes());
        return;
    }
    // Held at zero when ten are asked for: 12 free ones become 2, and 7 become 0, however many
    // turns were paid for.
    if (ten) h.freeTimes = h.freeTimes > 10 ? static_cast<uint8_t>(h.freeTimes - 10) : 0;
    else if (price == 0) --h.freeTimes;

    // Taken after the payment, so the comparisons at the end see only what the turns won.
    const uint32_t before[3] = {role->gold, role->coin, role->reputation};
    // Trainer experience and items won reach the role after the answer that shows them.
    uint64_t exp = 0;
    std::vector<std::pair<uint16_t, uint32_t>> items;
    // The turns get a writer of their own, because the reply's head carries the box progress,
    // which is known only after the last turn.
    BodyWriter turns;
    for (uint32_t t = 0; t < count; ++t) {
        // The hit position follows the account's exploration count; a lamp
        // burst hits the cards five and ten places on as well.
        const int first = static_cast<int>((h.explored * 7 + 4) % kBoardSize);
        // Counted after use: the first hit is at 4 (0 * 7 + 4), the second at 11, the third at 18
        // % 16 = 2. As 7 and 16 share no factor, sixteen explorations in a row hit sixteen
        // different positions.
        ++h.explored;
        std::vector<int> hits{first};
        // A burst from 4 also hits 9 and 14; one from 11 wraps to 0 and 5. The three positions
        // always differ, so no card pays twice in a turn.
        if (h.board[first].kind == 2) {
            hits.push_back((first + 5) % kBoardSize);
            hits.push_back((first + 10) % kBoardSize);
        }
        turns.u16(hits.size());
        for (int at : hits) {
            const TreasureCard& card = h.board[at];
            writeCard(turns, static_cast<uint8_t>(at + 1), card);
            // The doubling is read before the card replaces it: after a card of kind 3, a coin
            // card of 100 pays 200. The next card hit uses it up whatever its kind, also within a
            // burst, and it waits in the house between requests.
            const uint32_t times = h.doubleNext ? 2 : 1;
            h.doubleNext = card.kind == 3;
            // Only cards of kind 1 pay. For type 2 the value is the item's id, so the count is
            // doubled instead of the value, and an id that does not fit 16 bits grants nothing.
            if (card.kind != 1) continue;
            // Worked out in 64 bits, so doubling a large value cannot wrap before it is added.
            const uint64_t amount = uint64_t{card.value} * times;
            if (card.type == 3) role->gold = addCapped(role->gold, amount);
            else if (card.type == 4) role->coin = addCapped(role->coin, amount);
            else if (card.type == 5) role->reputation = addCapped(role->reputation, amount);
            else if (card.type == 6) exp += amount;
            else if (card.type == 2 && card.value <= 0xFFFF) items.emplace_back(static_cast<uint16_t>(card.value), card.count * times);
        }
        // The replacement cards form a second list with its own count, so they are written only
        // after the last of the turn's hits.
        turns.u16(hits.size());
        for (int at : hits) {
            h.board[at] = data.pool[h.dealt++ % data.pool.size()];
            writeCard(turns, static_cast<uint8_t>(at + 1), h.board[at]);
        }
        // One mark for each exploration, not for each card: a burst of three still adds 1.
        ++h.mark;
    }
    BodyWriter w;
    w.u8(kOk);
    // Only the reply to ten carries this extra byte; the single one goes straight on to the
    // progress.
    if (ten) w.u8(0);
    w.u8(boxProgress(h.mark)).u16(count);
    Bytes body = w.bytes();
    body.insert(body.end(), turns.bytes().begin(), turns.bytes().end());
    replier.send(reply, body);
    // The balances follow the reply, and only those the turns changed are sent. Each message
    // carries the new total, not the gain.
    if (role->gold != before[0]) replier.send(10111, BodyWriter().u32(role->gold).bytes());
    if (role->coin != before[1]) replier.send(10109, BodyWriter().u32(role->coin).bytes());
    if (role->reputation != before[2]) replier.send(10110, BodyWriter().u32(role->reputation).bytes());
    // No coins are passed on here, since the coins won were already added to the role during the
    // turns.
    if (exp > 0) gainExpAndCoins(*role, exp, 0, m_world.campaign.levels, replier);
    if (!items.empty()) grantItems(*role, items, m_world.itemGrowth, replier);
    m_log("treasure house " + role->name + " explored " + std::to_string(count) + " times, mark " +
          std::to_string(h.mark));
}

// Buys a whole new board with coins while exploring is open. The mark, the free turns and a
// waiting double are left as they are.
void TreasureService::refresh(peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = member(account);
    const uint32_t now = m_clock();
    if (role == nullptr || !m_world.treasureEvents.hasHouse || now >= houseEnd()) {
        replier.send(13012, BodyWriter().u8(kClosed).bytes());
        return;
    }
    if (now >= houseStop()) {
        replier.send(13012, BodyWriter().u8(kWrongTime).bytes());
        return;
    }
    const TreasureHouse& data = m_world.treasureEvents.house;
    // Must come before the subtraction, which would wrap around on an unsigned balance that is too
    // small.
    if (role->coin < data.refreshPrice) {
        replier.send(13012, BodyWriter().u8(kShort).bytes());
        return;
    }
    role->coin -= data.refreshPrice;
    replier.send(10109, BodyWriter().u32(role->coin).bytes());
    House& h = house(*account);
    BodyWriter w;
    w.u8(kOk).u16(kBoardSize);
    for (int i = 0; i < kBoardSize; ++i) {
        // Deals on from where the account's last deal stopped, so the new board depends on how
        // many cards it has drawn so far.
        h.board[i] = data.pool[h.dealt++ % data.pool.size()];
        writeCard(w, static_cast<uint8_t>(i + 1), h.board[i]);
    }
    replier.send(13012, w.bytes());
}

// Boxes can be opened through the reward time too, as only the house's end closes them. The caller
// sends the returned body, so the balance messages from pay() reach the client before 13014.
Bytes TreasureService::openBox(uint8_t box, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = member(account);
    if (role == nullptr || !m_world.treasureEvents.hasHouse || m_clock() >= houseEnd())
        return BodyWriter().u8(kClosed).bytes();
    House& h = house(*account);
    // The progress cannot exceed the number of boxes in the data, so passing this test also keeps
    // boxes[box - 1] inside the list.
    if (h.opened[box] || boxProgress(h.mark) < box) return BodyWriter().u8(kShort).bytes();
    h.opened[box] = true;
    pay(*role, m_world.treasureEvents.house.boxes[box - 1].reward, replier);
    BodyWriter w;
    std::vector<uint8_t> opened;
    for (uint8_t b = 1; b <= 5; ++b)
        if (h.opened[b]) opened.push_back(b);
    w.u8(kOk).u16(opened.size());
    for (uint8_t b : opened) w.u8(b).u8(0);
    return w.bytes();
}

// Others with the same mark count as ahead: against 50, 30 and 30, a mark of 30 gets place 4.
// ranked() must break ties the same way, or the role's own place would differ from its row in the
// list.
uint32_t TreasureService::placeOf(const std::vector<EventRanker>& others, uint32_t mark) {
    uint32_t place = 1;
    for (const EventRanker& r : others) place += r.mark >= mark ? 1 : 0;
    return place;
}

// Has no time check, so the ranking can still be read after the house is over.
Bytes TreasureService::houseRanks(AccountEntry* account) {
    Role* role = member(account);
    if (role == nullptr || !m_world.treasureEvents.hasHouse) return BodyWriter().u8(kClosed).bytes();
    const House& h = house(*account);
    const TreasureHouse& data = m_world.treasureEvents.house;
    const uint32_t place = placeOf(data.rankers, h.mark);
    // Written where a place has no reward, so that each row has the same fields.
    static const EventReward kNone;
    BodyWriter w;
    w.u8(kOk).u8(h.rankTaken ? 1 : 0);
    const EventReward* own = rewardOf(data.rankRewards, place);
    // A place beyond the shown ranks goes out as 0: place 200 is written as 200, place 201 as 0.
    w.u8(0).u16(place <= kRankedPlaces ? place : 0).u32(h.mark).string(role->name);
    writeTreasureReward(w, own ? *own : kNone);
    const std::vector<EventRanker> all = ranked(data.rankers, role->name, h.mark);
    // The role is always among the rankers, so at least one row is shown.
    const size_t shown = std::min(all.size(), kTopPlaces);
    w.u16(shown);
    for (size_t i = 0; i < shown; ++i) {
        const EventReward* reward = rewardOf(data.rankRewards, static_cast<uint32_t>(i + 1));
        w.u8(0).u16(i + 1).u32(all[i].mark).string(all[i].name);
        writeTreasureReward(w, reward ? *reward : kNone);
    }
    return w.bytes();
}

// Pays the reward for the final place, once per account. explore() refuses from houseStop() on,
// which is when this begins to pay, so the mark can no longer change.
Bytes TreasureService::houseRankReward(peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = member(account);
    const uint32_t now = m_clock();
    if (role == nullptr || !m_world.treasureEvents.hasHouse || now >= houseEnd())
        return BodyWriter().u8(kRewardClosed).bytes();
    if (now < houseStop()) return BodyWriter().u8(kRewardNotYet).bytes();
    House& h = house(*account);
    const uint32_t place = placeOf(m_world.treasureEvents.house.rankers, h.mark);
    const EventReward* reward = rewardOf(m_world.treasureEvents.house.rankRewards, place);
    // The place goes out as a single byte below, so one above 255 is treated as not ranked even if
    // the data has a reward for it.
    if (reward == nullptr || place > 0xFF) return BodyWriter().u8(kRewardNotRanked).bytes();
    if (h.rankTaken) return BodyWriter().u8(kTreasureRewardTaken).bytes();
    // Set before paying, so a repeated request finds it taken.
    h.rankTaken = true;
    pay(*role, *reward, replier);
    BodyWriter w;
    w.u8(kOk).u8(place);
    writeTreasureReward(w, *reward);
    return w.bytes();
}

Bytes TreasureService::houseBoxes() const {
    const std::vector<TreasureHouse::Box>& boxes = m_world.treasureEvents.house.boxes;
    BodyWriter w;
    w.u16(boxes.size());
    // Boxes are numbered from 1 here, the same number the client sends back in 13013 to open one.
    for (size_t i = 0; i < boxes.size(); ++i) {
        w.u8(i + 1).u32(boxes[i].need);
        writeTreasureReward(w, boxes[i].reward);
    }
    return w.bytes();
}

// --- the firecracker --------------------------------------------------------

bool TreasureService::answerFire(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                 AccountEntry* account) {
    switch (frame.id) {
        case 13101:
            if (!refuse(frame, 0)) replier.send(13102, fireState(account));
            return true;
        case 13105:
            // Closing the panel is only logged; no reply goes out.
            if (!refuse(frame, 0)) m_log("tcp 13105: the firecracker panel closed");
            return true;
        case 13106: {
            uint8_t kind = 0;
            if (refuse(frame, 1)) return true;
            BodyReader(frame.body).u8(kind);
            if (kind != 1 && kind != 2) {
                m_log("tcp 13106 refused: kind " + std::to_string(kind) + " is not 1 or 2; not answered");
                return true;
            }
            setOff(kind, replier, account);
            return true;
        }
        case 13108:
            if (!refuse(frame, 0)) replier.send(13109, fireRanks(account));
            return true;
        case 13111:
            if (!refuse(frame, 0)) replier.send(13112, fireReward(replier, account));
            return true;
        default: return false;
    }
}

// The last tier reached wins, so the data must list the tiers by rising count. The discount is in
// tenths of the price and rounds down: a price of 15 with discount 7 gives 105 / 10 = 10. Before
// the first tier it stays 10, the full price.
uint8_t TreasureService::tradedPrice() const {
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    uint8_t discount = 10;
    for (const FireCrackerEvent::Tier& tier : data.tiers)
        if (tier.count <= m_serverCount) discount = tier.discount;
    return static_cast<uint8_t>(data.price * discount / 10);
}

// Repeats the conditions under which fireReward() pays a member: the reward time, a place with a
// reward and nothing taken yet. Change the two together, or the client is offered a reward that is
// then refused.
uint8_t TreasureService::couldGetReward(const AccountEntry& account) {
    const uint32_t now = m_clock();
    const Fire& f = fire(account);
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    const bool rewardTime = fireReward() <= now && now < fireClose();
    return rewardTime && !f.got && rewardOf(data.rankRewards, placeOf(data.rankers, f.own)) != nullptr ? 1 : 0;
}

Bytes TreasureService::fireState(AccountEntry* account) {
    // A closed event is this single 0 byte; the other fields follow only after a 1.
    if (member(account) == nullptr || !m_world.treasureEvents.hasFireCracker || m_clock() >= fireClose())
        return BodyWriter().u8(0).bytes();
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    const Fire& f = fire(*account);
    const uint32_t place = placeOf(data.rankers, f.own);
    BodyWriter w;
    w.u8(1).string(data.name).string(data.description).string(data.icon);
    w.u32(fireStart()).u32(fireReward()).u32(fireClose()).u32(m_serverCount);
    // The place has one byte here, so a place above 255 is sent as 0.
    w.u8(data.price).u8(tradedPrice()).u32(f.own).u8(place <= 0xFF ? place : 0).u8(couldGetReward(*account));
    w.u16(data.returnGold).u16(data.tiers.size());
    for (const FireCrackerEvent::Tier& tier : data.tiers) w.u32(tier.count).u8(tier.discount);
    return w.bytes();
}

// Sells one firecracker for kind 1 and ten for kind 2. Buying stops when the reward time starts,
// so places are settled before rewards are paid.
void TreasureService::setOff(uint8_t kind, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = member(account);
    const uint32_t now = m_clock();
    if (role == nullptr || !m_world.treasureEvents.hasFireCracker || now < fireStart() || now >= fireReward()) {
        replier.send(13107, BodyWriter().u8(kFireNotTime).bytes());
        return;
    }
    const uint32_t times = kind == 1 ? 1 : 10;
    // The price is read once, before these purchases raise the server count. All ten cost the same
    // even when they cross into a cheaper tier.
    if (!spendDiamonds(*role, uint32_t{tradedPrice()} * times, replier)) {
        replier.send(13107, BodyWriter().u8(kFireShort).bytes());
        return;
    }
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    Fire& f = fire(*account);
    f.own += times;
    // Shared by the accounts, so one player's purchases can lower the price for the others too.
    m_serverCount += times;
    EventReward total;
    BodyWriter draws;
    for (uint32_t i = 0; i < times; ++i) {
        // Each account walks through the draws in the data's order: with three of them, four
        // purchases give draws 0, 1, 2 and 0 again.
        const EventReward& draw = data.draws[f.drawn++ % data.draws.size()];
        writeTreasureReward(draws, draw);
        // Only the three balances that pay() handles are summed; the client has each single draw
        // in the reply.
        total.coin += draw.coin;
        total.gold += draw.gold;
        total.reputation += draw.reputation;
    }
    BodyWriter w;
    w.u8(kOk).u32(f.own).u16(data.returnGold).u8(couldGetReward(*account)).u16(times);
    Bytes body = w.bytes();
    body.insert(body.end(), draws.bytes().begin(), draws.bytes().end());
    replier.send(13107, body);
    // Sent after the reply with the count and price as they stand now that this purchase is
    // included.
    replier.send(13104, BodyWriter().u32(m_serverCount).u8(tradedPrice()).bytes());
    // Paid as one sum, so ten draws cause at most one message for each balance.
    pay(*role, total, replier);
    m_log("firecracker " + role->name + " blessed " + std::to_string(times) + " times, own " + std::to_string(f.own));
}

Bytes TreasureService::fireRanks(AccountEntry* account) {
    Role* role = member(account);
    if (role == nullptr || !m_world.treasureEvents.hasFireCracker) return BodyWriter().u16(0).bytes();
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    const std::vector<EventRanker> all = ranked(data.rankers, role->name, fire(*account).own);
    const size_t shown = std::min(all.size(), kTopPlaces);
    BodyWriter w;
    w.u16(shown);
    for (size_t i = 0; i < shown; ++i) {
        const EventReward* reward = rewardOf(data.rankRewards, static_cast<uint32_t>(i + 1));
        // The last field is the length of a reward list with one entry or none, so a row without a
        // reward simply ends there.
        w.u8(i + 1).string(all[i].name).u32(all[i].mark).u16(reward ? 1 : 0);
        if (reward) writeTreasureReward(w, *reward);
    }
    return w.bytes();
}

Bytes TreasureService::fireReward(peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = member(account);
    const uint32_t now = m_clock();
    if (role == nullptr || !m_world.treasureEvents.hasFireCracker || now < fireReward() || now >= fireClose())
        return BodyWriter().u8(kFireNotTime).bytes();
    const FireCrackerEvent& data = m_world.treasureEvents.fireCracker;
    Fire& f = fire(*account);
    // The place is worked out anew from the account's own count, which no longer grows in the
    // reward time.
    const EventReward* reward = rewardOf(data.rankRewards, placeOf(data.rankers, f.own));
    if (reward == nullptr) return BodyWriter().u8(kFireNotRanked).bytes();
    if (f.got) return BodyWriter().u8(kFireTaken).bytes();
    f.got = true;
    pay(*role, *reward, replier);
    BodyWriter w;
    // The reward is sent as a list of one, in the same form as in the ranking rows.
    w.u8(kOk).u16(1);
    writeTreasureReward(w, *reward);
    return w.bytes();
}

// Adds a reward's balances to the role and tells the client each new total. A zero amount is
// skipped, so no message goes out for it. Callers mark the reward as taken first, since nothing
// here stops a second payment.
void TreasureService::pay(Role& role, const EventReward& reward, peernet::FrameServer::Replier& replier) const {
    // Experience, items and generals are not kept for the events.
    if (reward.gold != 0) {
        role.gold = addCapped(role.gold, reward.gold);
        replier.send(10111, BodyWriter().u32(role.gold).bytes());
    }
    if (reward.coin != 0) {
        role.coin = addCapped(role.coin, reward.coin);
        replier.send(10109, BodyWriter().u32(role.coin).bytes());
    }
    if (reward.reputation != 0) {
        role.reputation = addCapped(role.reputation, reward.reputation);
        replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    }
}

}  // namespace devserver
