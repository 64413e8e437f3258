#include "EventsService.h"

#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>
#include <ctime>

namespace devserver {
namespace {

// 11948 and 11950 results.
constexpr uint8_t kDone = 1;
constexpr uint8_t kAlready = 2;
constexpr uint8_t kNotYet = 3;
constexpr uint8_t kBoxDays = 5;

/// Days since the epoch of the local date of `t`.
int64_t localDay(uint32_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 12;  // noon: clear of daylight-saving shifts
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(timegm(&local)) / 86400;
}

Bytes rewards(uint8_t result, const std::vector<WorshipReward>& list) {
    BodyWriter w;
    w.u8(result).u16(list.size());
    for (const WorshipReward& r : list) w.u8(r.type).u32(0).u32(r.value());
    return w.bytes();
}

uint32_t add(uint32_t value, uint32_t more) {
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{value} + more, 0xFFFFFFFF));
}

}  // namespace

EventsService::EventsService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)) {}

EventsService::RoleState& EventsService::state(const AccountEntry& account, int64_t today) {
    auto found = m_roles.find(account.account.accid);
    if (found != m_roles.end()) return found->second;
    RoleState& s = m_roles[account.account.accid];
    // The world's days were signed in a row up to yesterday.
    const auto& days = m_world.activities.worship.days;
    if (auto it = days.find(account.account.name); it != days.end() && it->second > 0) {
        s.days = it->second;
        s.lastDay = today - 1;
    }
    return s;
}

bool EventsService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           AccountEntry* account) {
    if (frame.id != 11945 && frame.id != 11947 && frame.id != 11949) return false;
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    const int64_t today = localDay(m_clock());
    RoleState* s = role != nullptr ? &state(*account, today) : nullptr;
    // A run broken by a missed day starts again.
    if (s != nullptr && s->lastDay < today - 1) s->days = 0;
    switch (frame.id) {
        case 11945: {
            const std::string& emperor = m_world.social.emperor;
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
        case 11947: replier.send(11948, openBox(role, s)); return true;
        default: replier.send(11950, signUp(role, s, today)); return true;
    }
}

Bytes EventsService::signUp(Role* role, RoleState* s, int64_t today) {
    if (role == nullptr || s == nullptr) return BodyWriter().u8(kNotYet).bytes();
    if (s->lastDay == today) return BodyWriter().u8(kAlready).bytes();
    // After a full run (and its box) a new run begins.
    if (s->days >= kBoxDays) {
        s->days = 0;
        s->boxTaken = false;
    }
    s->days = static_cast<uint8_t>(s->days + 1);
    s->lastDay = today;
    pay(*role, m_world.activities.worship.signRewards);
    m_log("worship " + role->name + " signed day " + std::to_string(s->days));
    return rewards(kDone, m_world.activities.worship.signRewards);
}

Bytes EventsService::openBox(Role* role, RoleState* s) {
    if (role == nullptr || s == nullptr || s->days < kBoxDays) return BodyWriter().u8(kNotYet).bytes();
    if (s->boxTaken) return BodyWriter().u8(kAlready).bytes();
    s->boxTaken = true;
    pay(*role, m_world.activities.worship.boxRewards);
    m_log("worship " + role->name + " opened the box");
    return rewards(kDone, m_world.activities.worship.boxRewards);
}

void EventsService::pay(Role& role, const std::vector<WorshipReward>& list) const {
    for (const WorshipReward& r : list) {
        switch (r.type) {
            case 1: role.coin = add(role.coin, r.amount); break;
            case 2: role.gold = add(role.gold, r.amount); break;
            case 3: role.reputation = add(role.reputation, r.amount); break;
            default: break;  // experience, items and generals are not kept for this
        }
    }
}

}  // namespace devserver
