/*
 * Handles the timed events by turning the world's data and a little per-account memory into reply
 * bodies. Each request passes through answer, which finds the account's event data or sign-in
 * state, lets a helper change it and build the body, then sends that body. Rewards are paid inside
 * the helpers, so their pushes leave before the reply. Sign-in runs are counted in local calendar
 * days, while the race and rebate times are offsets from the clock read once at construction.
 * Sign-in state and collected rebates live in maps keyed by account id, and event data is looked
 * up by account name.
 */
#include "EventsService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

#include <algorithm>
#include <ctime>

namespace devserver {

namespace {

// 11948 and 11950 results.
constexpr uint8_t kWorshipDone = 1;
constexpr uint8_t kAlready = 2;
// Also the refusal for a request without a role, so a client before login gets the same code as
// one with too few days.
constexpr uint8_t kNotYet = 3;
// The days in a row the box needs, and the length at which the next sign-in starts a new run.
constexpr uint8_t kBoxDays = 5;

/// Days since the epoch of the local date of `t`.
int64_t localDay(uint32_t t) {
    // The local date's fields are read back as if they were UTC, so the division counts calendar
    // dates and not 24-hour spans. Local noon on 2 January 1970 gives 129600 / 86400 = 1, and any
    // other hour of that date gives the same 1.
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 12;  // noon: clear of daylight-saving shifts
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(timegm(&local)) / 86400;
}

// The body shared by a paid sign-in and an opened box: result, count, then type, a zero and the
// value of each reward. It lists every reward of the data, including the types that pay leaves
// out.
Bytes rewards(uint8_t result, const std::vector<WorshipReward>& list) {
    BodyWriter w;
    w.u8(result).u16(list.size());
    for (const WorshipReward& r : list) w.u8(r.type).u32(0).u32(r.value());
    return w.bytes();
}

// 11956 results.
constexpr uint8_t kCollected = 1;
constexpr uint8_t kNotCollected = 0;
// This and kClaimed are activity statuses inside the 11952 body, not results of a collect. The
// data must give an activity this status before collect pays it.
constexpr uint8_t kClaimable = 3;
constexpr uint8_t kClaimed = 4;

/// A time `after` seconds from `start`, kept inside the 32-bit clock.
uint32_t at(uint32_t start, int64_t after) {
    // The sum is made in 64 bits before clamping, so a large offset cannot wrap round to an early
    // time. A start of 1000 with an offset of -2000 gives 0, and a sum past the top stays at
    // 0xFFFFFFFF.
    return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{start} + after, 0, 0xFFFFFFFF));
}

/// The rebate of a line in 64 bits, held to what 32 bits carry.
uint64_t rebate(const RebateLine& line) { return uint64_t{line.amount} * line.ratio / 100; }

}  // namespace

// The start time is read through m_clock, so m_clock has to stay declared before m_started in the
// class: members are initialised in declaration order.
EventsService::EventsService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)),
      m_started(m_clock()) {}

// Finds the account's sign-in state or creates it on its first sign-in request. The world's days
// are taken over only at that creation; later calls return the kept state. The reference stays
// valid while other accounts are added, as map nodes do not move.
EventsService::RoleState& EventsService::state(const AccountEntry& account, int64_t today) {
    auto found = m_roles.find(account.account.accid);
    if (found != m_roles.end()) return found->second;
    RoleState& s = m_roles[account.account.accid];
    // The world's days were signed in a row up to yesterday.
    const auto& days = m_world.activities.worship.days;
    if (auto it = days.find(account.account.name); it != days.end() && it->second > 0) {
        // Dating the last sign-in yesterday keeps the run unbroken and leaves today free. With 3
        // days in the data and today as day 100, lastDay becomes 99 and a sign-in today makes the
        // run 4.
        s.days = it->second;
        s.lastDay = today - 1;
    }
    return s;
}

bool EventsService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           AccountEntry* account) {
    switch (frame.id) {
        case 11962: {
            const AccountEvents* events = eventsOf(account);
            // A non-null result from eventsOf also proves that the account and its role exist,
            // which is why the role is dereferenced below without another test.
            const bool race = events != nullptr && events->levelRace && frame.body.empty();
            // A refresh with a body is refused with an empty ranking.
            replier.send(11963, race ? raceUnits(*account->account.role, *events->levelRace) : BodyWriter().u16(0).bytes());
            return true;
        }
        case 11951: {
            const AccountEvents* events = eventsOf(account);
            if (events != nullptr && events->giftMoney)
                replier.send(11952, giftMoneyBody(*account, *events->giftMoney, m_clock()));
            else
                replier.send(11952, BodyWriter().u8(0).string("").string("").string("").u32(0).u32(0).u16(0).bytes());
            return true;
        }
        case 11955: collect(frame, replier, account); return true;
        default: break;
    }
    // Other ids leave before any sign-in state is looked up, so a request meant for another
    // service creates no entry.
    if (frame.id != 11945 && frame.id != 11947 && frame.id != 11949) return false;
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    const int64_t today = localDay(m_clock());
    RoleState* s = role != nullptr ? &state(*account, today) : nullptr;
    // A run broken by a missed day starts again.
    if (s != nullptr && s->lastDay < today - 1) s->days = 0;
    switch (frame.id) {
        case 11945: {
            const std::string& emperor = m_world.social.emperor;
            // An empty emperor name means there is none; without that test a role with an empty
            // name would match it.
            const bool isEmperor = role != nullptr && !emperor.empty() && role->name == emperor;
            const bool signedToday = s != nullptr && s->lastDay == today;
            replier.send(11946, BodyWriter()
                                    .u8(signedToday ? 1 : 0)
                                    .u8(s != nullptr ? s->days : 0)
                                    .u8(s != nullptr && s->boxTaken ? 1 : 0)
                                    .u8(isEmperor ? 1 : 0)
                                    .string(emperor)
                                    .bytes());
            return true;
        }
        case 11947: replier.send(11948, openBox(role, s, replier)); return true;
        default: replier.send(11950, signUp(role, s, today, replier)); return true;
    }
}

// Signs the role for today and pays the daily rewards, at most once per local day. The test for
// today comes before the restart of a full run, so a second request on the fifth day leaves the
// run and its box untouched.
Bytes EventsService::signUp(Role* role, RoleState* s, int64_t today, peernet::FrameServer::Replier& replier) {
    if (role == nullptr || s == nullptr) return BodyWriter().u8(kNotYet).bytes();
    if (s->lastDay == today) return BodyWriter().u8(kAlready).bytes();
    // After a full run (and its box) a new run begins.
    if (s->days >= kBoxDays) {
        s->days = 0;
        s->boxTaken = false;
    }
    s->days = static_cast<uint8_t>(s->days + 1);
    s->lastDay = today;
    pay(*role, m_world.activities.worship.signRewards, replier);
    m_log("worship " + role->name + " signed day " + std::to_string(s->days));
    return rewards(kWorshipDone, m_world.activities.worship.signRewards);
}

Bytes EventsService::openBox(Role* role, RoleState* s, peernet::FrameServer::Replier& replier) {
    // The length of the run is tested before the box flag, so a short run is answered with kNotYet
    // whatever the flag says.
    if (role == nullptr || s == nullptr || s->days < kBoxDays) return BodyWriter().u8(kNotYet).bytes();
    if (s->boxTaken) return BodyWriter().u8(kAlready).bytes();
    s->boxTaken = true;
    pay(*role, m_world.activities.worship.boxRewards, replier);
    m_log("worship " + role->name + " opened the box");
    return rewards(kWorshipDone, m_world.activities.worship.boxRewards);
}

void EventsService::pay(Role& role, const std::vector<WorshipReward>& list, peernet::FrameServer::Replier& replier) const {
    // The header hears the new purse and the bag its new items before the
    // notice names them.
    CurrencyGain currencies;
    BagGain items;
    // Currencies are summed and items gathered over the whole list first, then handed on once
    // each, so two coin rewards of 100 and 50 reach the purse as 150.
    for (const WorshipReward& r : list) {
        switch (r.type) {
            case 1: currencies.coins += r.amount; break;
            case 2: currencies.diamonds += r.amount; break;
            case 3: currencies.badges += r.amount; break;
            case 6: addToBag(role, r.id, r.number, m_world.itemGrowth, items); break;
            default: break;  // experience and generals are not kept for this
        }
    }
    gainCurrencies(role, currencies, replier);
    sendBagGain(items, replier);
}

// Null for a missing account, a missing role or an account without events in the world. Callers
// rely on a non-null result to use the role.
const AccountEvents* EventsService::eventsOf(const AccountEntry* account) const {
    if (account == nullptr || !account->account.role) return nullptr;
    const auto found = m_world.events.find(account->account.name);
    return found != m_world.events.end() ? &found->second : nullptr;
}

void EventsService::pushBesideActivityList(peernet::FrameServer::Replier& replier, const AccountEntry* account) {
    const AccountEvents* events = eventsOf(account);
    if (events == nullptr) return;
    const uint32_t now = m_clock();
    // The race is pushed until its end time, not its stop time; both are sent ahead of the units.
    // With a start of 1000 and endAfter 600 the last second with a push is 1599.
    if (events->levelRace && now < at(m_started, events->levelRace->endAfter)) {
        const LevelRace& race = *events->levelRace;
        BodyWriter w;
        w.u32(at(m_started, race.stopAfter)).u32(at(m_started, race.endAfter));
        Bytes body = w.bytes();
        const Bytes units = raceUnits(*account->account.role, race);
        body.insert(body.end(), units.begin(), units.end());
        replier.send(11960, body);
    }
    if (events->giftMoney && giftMoneyOpen(*events->giftMoney, now))
        replier.send(11952, giftMoneyBody(*account, *events->giftMoney, now));
}

// Builds the ranking shared by the push 11960 and the refresh 11963. The rivals are copied, so the
// role's current experience is ranked anew each time and the world's list stays unchanged.
Bytes EventsService::raceUnits(const Role& role, const LevelRace& race) const {
    // The role among the rivals, by experience; a rival of equal experience
    // keeps the place it had.
    std::vector<LevelRaceRival> ranking = race.rivals;
    ranking.push_back({role.name, role.exp});
    // The role was appended last, so the sort must be stable for a tied rival to stay ahead.
    // Rivals at 500 and 300 with a role at 500 put the role second.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const LevelRaceRival& a, const LevelRaceRival& b) { return a.exp > b.exp; });
    BodyWriter w;
    w.u16(ranking.size());
    for (size_t i = 0; i < ranking.size(); ++i) {
        // The place is one byte and stops at 255, so the 300th entry is also sent as 255.
        w.u64(ranking[i].exp).u8(static_cast<uint8_t>(std::min<size_t>(i + 1, 255))).string(ranking[i].name);
        const LevelRacePrize none;
        // Prizes go by place, and places beyond the prize list get a default one. Both branches
        // name existing objects, so the reference makes no copy.
        const LevelRacePrize& prize = i < race.prizes.size() ? race.prizes[i] : none;
        for (uint32_t amount : prize.amounts) w.u32(amount);
        w.u16(prize.items.size());
        for (const ActivityPay& p : prize.items) w.u16(p.type).u8(p.level).u8(p.rank).u16(p.count);
        w.u16(prize.generals.size());
        for (const ActivityPay& p : prize.generals) w.u16(p.rank).u16(p.level).u16(p.type);
    }
    return w.bytes();
}

bool EventsService::giftMoneyOpen(const GiftMoney& gift, uint32_t now) const {
    // The start second is inside the window and the close second is outside. With a start of 1000
    // and offsets 60 and 120, the event is open from 1060 to 1119.
    return now >= at(m_started, gift.startAfter) && now < at(m_started, gift.closeAfter);
}

Bytes EventsService::giftMoneyBody(const AccountEntry& account, const GiftMoney& gift, uint32_t now) const {
    const auto collected = m_collected.find(account.account.accid);
    BodyWriter w;
    w.u8(giftMoneyOpen(gift, now) ? 1 : 0).string(gift.name).string(gift.description).string(gift.icon);
    w.u32(at(m_started, gift.startAfter)).u32(at(m_started, gift.closeAfter));
    w.u16(gift.activities.size());
    for (const RebateActivity& a : gift.activities) {
        // A collected activity is shown as kClaimed whatever status the data gives it. The world's
        // data is never changed; the collected set alone carries the difference.
        const bool taken = collected != m_collected.end() && collected->second.count(a.id) != 0;
        w.u8(a.id).string(a.name).u8(taken ? kClaimed : a.status);
        w.u32(at(m_started, a.startAfter)).u32(at(m_started, a.closeAfter)).u32(at(m_started, a.rewardAfter));
        w.u16(a.lines.size());
        for (const RebateLine& l : a.lines) w.u8(l.type).u8(l.ratio).u32(l.amount);
    }
    return w.bytes();
}

// Pays one rebate activity once per account while the event is open. The body must be exactly one
// byte, the activity id; any failed condition gets the same kNotCollected reply.
void EventsService::collect(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    const AccountEvents* events = eventsOf(account);
    BodyReader in(frame.body);
    uint8_t id = 0;
    const bool read = frame.body.size() == 1 && in.u8(id);
    const GiftMoney* gift = events != nullptr && events->giftMoney ? &*events->giftMoney : nullptr;
    const RebateActivity* activity = nullptr;
    if (read && gift != nullptr && giftMoneyOpen(*gift, m_clock()))
        for (const RebateActivity& a : gift->activities)
            if (a.id == id) activity = &a;
    std::set<uint8_t>* collected = account != nullptr ? &m_collected[account->account.accid] : nullptr;
    // The order of the tests matters: an activity is found only when the account has events, so by
    // the time collected is used it is not null.
    if (activity == nullptr || activity->status != kClaimable || collected->count(id) != 0) {
        replier.send(11956, BodyWriter().u8(kNotCollected).bytes());
        return;
    }
    // Recorded before paying, so a repeated request is refused and the next 11952 shows the
    // activity as claimed.
    collected->insert(id);
    uint64_t rebates[3] = {0, 0, 0};
    // Line types 1, 2 and 3 add to coins, gold and badges. Each line is rounded down by itself:
    // amounts 150 and 150 at ratio 1 give 1 + 1 = 2, not 3.
    for (const RebateLine& line : activity->lines) rebates[line.type - 1] += rebate(line);
    // The sums are held to 32 bits only after all lines are added. Two lines of 3000000000 at
    // ratio 100 make 6000000000, which is paid and shown as 4294967295.
    const uint32_t coin = static_cast<uint32_t>(std::min<uint64_t>(rebates[0], 0xFFFFFFFF));
    const uint32_t gold = static_cast<uint32_t>(std::min<uint64_t>(rebates[1], 0xFFFFFFFF));
    const uint32_t badges = static_cast<uint32_t>(std::min<uint64_t>(rebates[2], 0xFFFFFFFF));
    Role& role = *account->account.role;
    gainCurrencies(role, coin, gold, badges, replier);
    replier.send(11956, BodyWriter().u8(kCollected).u16(1).u32(coin).u32(gold).u32(badges).bytes());
    // The counted amounts changed: the client asks for the event again.
    replier.send(11958, Bytes());
    m_log("gift money " + role.name + " collected activity " + std::to_string(id));
}

}  // namespace devserver
