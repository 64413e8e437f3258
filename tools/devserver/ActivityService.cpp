/*
 * Turns activity and energy frames into replies, working from the world's activity data, the role
 * and an in-memory claim record per account id. `answer` looks up role and record together, reads
 * the clock and passes them to the handler for the frame id. Listing and detail build a body,
 * while `draw` and `getEnergy` also change the role and its record. Timed activities and both
 * energy windows are offsets from the moment the service was built. `rechargePushes` runs outside
 * this path, after a payment, but reads the same records.
 */
#include "ActivityService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"
#include "detail/RoleHelpers.h"

#include <algorithm>
#include <ctime>

namespace devserver {

using detail::addCapped;

namespace {

constexpr uint8_t kActivityDrawn = 1;
constexpr uint8_t kRefused = 0;
// 10127 results.
constexpr uint8_t kEnergyTaken = 1;
constexpr uint8_t kNoWindow = 2;
constexpr uint8_t kAlreadyTaken = 3;
constexpr uint32_t kDay = 86400;

// Packs the pair into one map key, the activity in the high half: activity 3, entry 2 gives 3 *
// 65536 + 2 = 196610. Entries of different activities can therefore share a `drawId`.
uint32_t drawKey(uint16_t id, uint16_t drawId) { return static_cast<uint32_t>(id) << 16 | drawId; }

/// The start of the local day of `t`.
int64_t localMidnight(int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 lets `mktime` work out whether daylight saving holds at midnight; the flag taken from `t`
    // would be an hour off on a day when the clocks change.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

// Kinds whose claims are paid for: `draw` tests them with `canPay` and not with the claims left.
bool exchange(const Activity& a) { return a.type == 1 || a.type == 5; }
/// A cumulative recharge: its progress is the role's recharge in tenths of a yuan.
bool recharge(const Activity& a) { return a.type == 2; }

/// Whether `role` holds every cost of one claim.
bool canPay(const Role& role, const ActivityEntry& e) {
    for (const ActivityCost& cost : e.costs) {
        switch (cost.kind) {
            case 1: if (role.coin < cost.amount) return false; break;
            // Widened to 64 bits so that the sum of the two diamond balances cannot wrap round and
            // look too small.
            case 2: if (uint64_t{role.gold} + role.goldBonus < cost.amount) return false; break;
            case 3: if (role.reputation < cost.amount) return false; break;
            case 6: if (heldItems(role, cost.id) < cost.number) return false; break;
            default: if (cost.amount > 0 || cost.number > 0) return false; break;  // not kept here
        }
    }
    return true;
}

}  // namespace

// `m_started` is read through `m_clock`, which works because the header declares `m_clock` first;
// members are initialised in declaration order. The activities are held by reference, the energy
// cap is copied.
ActivityService::ActivityService(const World& world, LogSink log, Clock clock)
    : m_data(world.activities), m_energyMax(world.energyMax), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)),
      m_started(m_clock()) {}

std::pair<uint32_t, uint32_t> ActivityService::window(int index, uint32_t now) const {
    // The noon window as a time of the server's first local day (kept inside
    // that day, so its start always falls on the day it is shown for), moved
    // to the local day of `now`. The evening window follows it by the data's
    // distance and never opens before the noon window has closed, also when
    // that puts it past the day's end.
    const int64_t first = static_cast<int64_t>(m_started) + m_data.noonAfter;
    // With a start at 10:00 and `noonAfter` 7200 this is 43200, noon. With a start at 23:00 the
    // sum would be 90000, past the day, and is held at 86399.
    const int64_t timeOfDay = std::clamp<int64_t>(first - localMidnight(m_started), 0, kDay - 1);
    int64_t start = localMidnight(now) + timeOfDay;
    // With offsets 7200 and 9000 and a length of 3600, the distance of 1800 is raised to 3600: the
    // evening window opens the second the noon window ends.
    if (index != 0) start += std::max<int64_t>(m_data.eveningAfter - m_data.noonAfter, m_data.windowLength);
    return {static_cast<uint32_t>(start), static_cast<uint32_t>(start + m_data.windowLength)};
}

// Role and state are either both null or both set, so the handlers that test just the role may use
// the state. The first frame of an account with a role creates its empty record.
bool ActivityService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    RoleState* state = role != nullptr ? &m_roles[account->account.accid] : nullptr;
    const uint32_t now = m_clock();
    switch (frame.id) {
        case 11901: replier.send(11902, listBody(now)); return true;
        case 11910: replier.send(11911, detailBody(frame.body, role, state, now)); return true;
        case 11920: draw(frame.body, role, state, now, replier); return true;
        case 11943: replier.send(11944, energyBody(state, now)); return true;
        case 10126: getEnergy(role, state, now, replier); return true;
        default: return false;
    }
}

// Finds an activity that has not yet stopped, the stop second itself being too late. One that has
// not started is found as well, so it can be shown beforehand; `draw` checks the start itself.
const Activity* ActivityService::find(uint16_t id, uint32_t now) const {
    for (const Activity& a : m_data.list)
        if (a.id == id && (a.permanent || now < stopOf(a))) return &a;
    return nullptr;
}

Bytes ActivityService::listBody(uint32_t now) const {
    // Gathered first because the count goes out ahead of the rows.
    std::vector<const Activity*> open;
    for (const Activity& a : m_data.list)
        if (a.permanent || now < stopOf(a)) open.push_back(&a);
    BodyWriter w;
    w.u16(open.size());
    for (const Activity* a : open) w.u16(a->id).string(a->icon).string(a->name);
    return w.bytes();
}

uint32_t ActivityService::typeValue(const Activity& a, const Role* role) const {
    if (!recharge(a)) return a.typeValue;
    // Diamonds bought: ten a yuan, so the count is the recharge in tenths of a yuan.
    return role != nullptr ? role->goldPay : 0;
}

uint16_t ActivityService::claimsLeft(const Activity& a, const ActivityEntry& e, const Role* role,
                                     RoleState& state) const {
    const uint32_t k = drawKey(a.id, e.drawId);
    // `emplace` stores the data's `can` on the first look and leaves an existing count alone, so
    // later calls return what earlier claims have left.
    if (!recharge(a)) return state.left.emplace(k, e.can).first->second;
    if (typeValue(a, role) < e.need) return 0;
    // A negative `max` means no limit; one claim is then reported as open however many were made.
    if (e.max < 0) return 1;
    const uint16_t drawn = state.drawn[k];
    // Worked out afresh from the claims made: with `max` 3 and one drawn, 2 are left. Nothing is
    // stored in `left` for a recharge entry.
    return static_cast<uint16_t>(drawn < e.max ? e.max - drawn : 0);
}

// Reads the role's recharge total as it stands, so the payment must be credited before this is
// called. The caller has to send the returned pushes.
std::vector<Broadcast> ActivityService::rechargePushes(const AccountEntry& account) {
    std::vector<Broadcast> pushes;
    if (!account.account.role) return pushes;
    const Role& role = *account.account.role;
    RoleState& state = m_roles[account.account.accid];
    const uint32_t now = m_clock();
    for (const Activity& a : m_data.list) {
        if (!recharge(a) || find(a.id, now) == nullptr) continue;
        pushes.push_back({11941, BodyWriter().u16(a.id).u32(typeValue(a, &role)).bytes()});
        for (const ActivityEntry& e : a.entries)
            pushes.push_back({11940, BodyWriter().u16(a.id).u16(e.drawId).u16(claimsLeft(a, e, &role, state)).bytes()});
    }
    return pushes;
}

Bytes ActivityService::detailBody(const Bytes& body, const Role* role, RoleState* state, uint32_t now) const {
    uint16_t id = 0;
    const Activity* a = BodyReader(body).u16(id) ? find(id, now) : nullptr;
    // An activity the client cannot hold: its id alone, which it ignores.
    if (a == nullptr) return BodyWriter().u16(0).bytes();
    BodyWriter w;
    w.u16(a->id).u8(a->type).string(a->description).u16(a->entries.size());
    for (const ActivityEntry& e : a->entries) {
        const uint32_t k = drawKey(a->id, e.drawId);
        // Without a role the entry shows no claims made and the data's own allowance, or 0 for a
        // recharge entry, whose need cannot be met.
        uint16_t drawn = 0, left = recharge(*a) ? 0 : e.can;
        if (state != nullptr) {
            if (auto it = state->drawn.find(k); it != state->drawn.end()) drawn = it->second;
            left = claimsLeft(*a, e, role, *state);
        }
        // A `max` of -1 goes out as 65535.
        w.u16(e.drawId).string(e.text).u16(static_cast<uint16_t>(e.max)).u16(drawn).u16(left);
        w.u32(e.coin).u32(e.roleExp).u32(e.gerExp).u32(e.gold).u32(e.reputation);
        w.u16(e.items.size());
        for (const ActivityPay& p : e.items) w.u16(p.type).u8(p.level).u8(p.rank).u16(p.count);
        w.u16(e.generals.size());
        // Generals go out as rank, level, type and without a count, unlike the item records above.
        for (const ActivityPay& p : e.generals) w.u16(p.rank).u16(p.level).u16(p.type);
        w.u16(e.costs.size());
        for (const ActivityCost& c : e.costs) {
            w.u8(c.kind);
            // Both forms take four bytes, but the reader must choose by kind: one amount for 1 to
            // 5, an id and a number for the rest.
            if (c.kind >= 1 && c.kind <= 5) w.u32(c.amount);
            else w.u16(c.id).u16(c.number);
        }
    }
    w.u32(static_cast<uint32_t>(startOf(*a))).u32(static_cast<uint32_t>(stopOf(*a))).u32(typeValue(*a, role));
    w.u8(a->permanent ? 1 : 0).u8(0);
    return w.bytes();
}

void ActivityService::draw(const Bytes& body, Role* role, RoleState* state, uint32_t now,
                           peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint16_t id = 0, drawId = 0;
    const bool read = in.u16(id) && in.u16(drawId);
    const Activity* a = read && role != nullptr ? find(id, now) : nullptr;
    const ActivityEntry* e = nullptr;
    // The start applies to permanent activities too. Should two entries share a `drawId`, the
    // later one is taken.
    if (a != nullptr && now >= startOf(*a))
        for (const ActivityEntry& entry : a->entries)
            if (entry.drawId == drawId) e = &entry;
    // Also covers a short body and a missing role, so `role` and `state` can be used freely from
    // here on.
    if (e == nullptr) {
        replier.send(11921, BodyWriter().u8(kRefused).bytes());
        return;
    }
    const uint32_t k = drawKey(id, drawId);
    // Stays valid while `claimsLeft` touches the maps, since inserting into a `std::map` does not
    // move its elements.
    uint16_t& drawn = state->drawn[k];
    uint16_t left = claimsLeft(*a, *e, role, *state);
    const bool limitLeft = e->max < 0 || drawn < e->max;
    const bool allowed = exchange(*a) ? canPay(*role, *e) : left > 0;
    if (!limitLeft || !allowed) {
        replier.send(11921, BodyWriter().u8(kRefused).bytes());
        return;
    }
    // Taken before the costs, so the pushes below follow the net change: paying 100 coins and
    // receiving 100 leaves the balance as it was and sends no 10109.
    const uint32_t coinBefore = role->coin, badgesBefore = role->reputation;
    if (exchange(*a)) {
        for (const ActivityCost& cost : e->costs) {
            switch (cost.kind) {
                case 1: role->coin -= cost.amount; break;
                case 2: spendDiamonds(*role, cost.amount, replier); break;  // held: checked above
                case 3: role->reputation -= cost.amount; break;
                case 6: takeItems(*role, cost.id, cost.number, replier); break;  // held: checked above
                default: break;
            }
        }
    } else if (!recharge(*a)) {
        // Only reward entries count down a stored number. An exchange is bounded by `max` and its
        // costs, a recharge entry by its count of claims.
        state->left[k] = --left;
    }
    ++drawn;
    // Must follow the increment, as a recharge entry's claims left are derived from `drawn`.
    if (recharge(*a)) left = claimsLeft(*a, *e, role, *state);
    role->coin = addCapped(role->coin, e->coin);
    role->gold = addCapped(role->gold, e->gold);
    role->reputation = addCapped(role->reputation, e->reputation);
    if (role->coin != coinBefore) replier.send(10109, BodyWriter().u32(role->coin).bytes());
    if (role->reputation != badgesBefore) replier.send(10110, BodyWriter().u32(role->reputation).bytes());
    if (e->gold != 0) replier.send(10111, BodyWriter().u32(role->gold).bytes());
    replier.send(11921, BodyWriter().u8(kActivityDrawn).u16(id).u16(drawId).u16(drawn).u16(left).bytes());
    replier.send(11940, BodyWriter().u16(id).u16(drawId).u16(left).bytes());
    m_log("activity " + std::to_string(id) + " entry " + std::to_string(drawId) + " claimed");
}

Bytes ActivityService::energyBody(const RoleState* state, uint32_t now) const {
    BodyWriter w;
    w.u16(2);
    for (int i = 0; i < 2; ++i) {
        const auto [start, end] = window(i, now);
        bool taken = false;
        if (state != nullptr)
            if (auto it = state->energyTaken.find(start); it != state->energyTaken.end()) taken = it->second;
        w.u32(start).u32(end).u8(m_data.energy).u8(taken ? 2 : 1);
    }
    return w.bytes();
}

void ActivityService::getEnergy(Role* role, RoleState* state, uint32_t now, peernet::FrameServer::Replier& replier) {
    int open = -1;
    // Without a role the loop does not run, and the request is answered as outside any window
    // before `state` is touched.
    for (int i = 0; i < 2 && role != nullptr; ++i) {
        const auto [start, end] = window(i, now);
        if (now >= start && now < end) open = i;
    }
    if (open < 0) {
        replier.send(10127, BodyWriter().u8(kNoWindow).bytes());
        return;
    }
    // Keyed by the window's start, so noon and evening are claimed separately and the next day's
    // window begins unclaimed.
    bool& taken = state->energyTaken[window(open, now).first];
    if (taken) {
        replier.send(10127, BodyWriter().u8(kAlreadyTaken).bytes());
        return;
    }
    taken = true;
    // Bounded by the 16-bit field and not by `m_energyMax`, so a claim may lift the role above the
    // cap: 65530 plus 20 stops at 65535.
    role->energy = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{role->energy} + m_data.energy, 0xFFFF));
    replier.send(10114, BodyWriter()
                            .u16(role->energy)
                            .u32(counterDue(role->energy, m_energyMax, role->energyDue, m_clock(), kEnergyRecoverySeconds))
                            .bytes());
    replier.send(10127, BodyWriter().u8(kEnergyTaken).bytes());
}

}  // namespace devserver
