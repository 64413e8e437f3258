#include "WorldKingService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>

namespace devserver {
namespace {

// The sign-up's refusal codes (13622).
constexpr uint8_t kSignedUp = 0;
constexpr uint8_t kLevelTooLow = 1;
constexpr uint8_t kVipTooLow = 2;
constexpr uint8_t kSignUpClosed = 3;
constexpr uint8_t kAlreadySigned = 4;

const Role* roleOf(const AccountEntry* account) {
    return account != nullptr && account->account.role ? &*account->account.role : nullptr;
}

}  // namespace

WorldKingService::WorldKingService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)),
      m_started(m_now()) {}

bool WorldKingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    switch (frame.id) {
        case 13642:
            if (!refuseBody(frame)) replier.send(13643, BodyWriter().u8(m_world.worldking.open ? 1 : 0).bytes());
            return true;
        case 13601: info(frame, replier, account); return true;
        case 13621: sign(frame, replier, account); return true;
        case 13640: buyTimes(frame, replier, account); return true;
        case 13637: viewOther(frame, replier, account); return true;
        default: return false;
    }
}

WorldKingService::Entry& WorldKingService::entry(const AccountEntry& account) {
    auto found = m_entries.find(account.account.accid);
    if (found != m_entries.end()) return found->second;
    Entry& e = m_entries[account.account.accid];
    const WorldKing& k = m_world.worldking;
    e.signedUp = std::find(k.signedAccounts.begin(), k.signedAccounts.end(), account.account.name) !=
                 k.signedAccounts.end();
    e.attempts = k.attempts;
    return e;
}

void WorldKingService::info(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (refuseBody(frame)) return;
    if (roleOf(account) == nullptr) {
        m_log("tcp 13601 without a role in the game, not answered");
        return;
    }
    const WorldKing& k = m_world.worldking;
    if (!entry(*account).signedUp) {
        // u8 needed VIP, u16 needed level, u8 signed, u32 sign-up end.
        replier.send(13603, BodyWriter().u8(k.signVip).u16(k.signLevel).u8(0).u32(m_started + k.signEndsIn).bytes());
        return;
    }
    replier.send(13602, infoBody(*account));
}

Bytes WorldKingService::infoBody(const AccountEntry& account) {
    const WorldKing& k = m_world.worldking;
    const Role& role = *account.account.role;
    const Entry& e = entry(account);
    BodyWriter w;
    w.u8(k.open ? 1 : 0).u32(m_started + k.endsIn).u8(k.group).u8(e.signedUp ? 1 : 0).u8(e.attempts);
    // The data's ladder, then the player at the foot of it.
    w.u16(k.ladder.size() + 1);
    uint32_t rank = 0;
    for (const WorldKingFighter& f : k.ladder) {
        w.u32(f.roleId).u64(f.power).u8(f.male).u8(f.title).u32(f.head).u16(f.level).string(f.name);
        w.u32(++rank).u16(f.server).u8(f.hp).u32(0);
    }
    uint64_t power = 0;
    for (const General& g : role.generals) power += g.power;
    w.u32(account.account.accid).u64(power).u8(role.sex == 1 ? 1 : 0).u8(role.title).u32(role.head).u16(role.level);
    w.string(role.name).u32(++rank).u16(1).u8(100).u32(0);
    w.u32(0).u16(k.resetPrice).u8(k.attemptsTotal).u8(k.attemptPrice);
    return w.bytes();
}

void WorldKingService::sign(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (refuseBody(frame)) return;
    const Role* role = roleOf(account);
    if (role == nullptr) {
        m_log("tcp 13621 without a role in the game, not answered");
        return;
    }
    const WorldKing& k = m_world.worldking;
    Entry& e = entry(*account);
    uint8_t result = kSignedUp;
    if (e.signedUp) result = kAlreadySigned;
    else if (m_now() >= m_started + k.signEndsIn) result = kSignUpClosed;
    else if (role->level < k.signLevel) result = kLevelTooLow;
    else if (role->vip < k.signVip) result = kVipTooLow;
    if (result == kSignedUp) e.signedUp = true;
    replier.send(13622, BodyWriter().u8(result).bytes());
}

void WorldKingService::buyTimes(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account) {
    BodyReader in(frame.body);
    uint8_t count = 0;
    if (!in.u8(count) || frame.body.size() != 1 || count == 0) {
        m_log("tcp 13640 without a count of attempts from 1, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp 13640 without a role in the game, not answered");
        return;
    }
    Entry& e = entry(*account);
    e.attempts = static_cast<uint8_t>(std::min(255, e.attempts + count));
    // u8 result 0, then the attempts left.
    replier.send(13641, BodyWriter().u8(0).u8(e.attempts).bytes());
}

void WorldKingService::viewOther(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                 AccountEntry* account) {
    BodyReader in(frame.body);
    uint32_t roleId = 0;
    if (!in.u32(roleId) || frame.body.size() != 4) {
        m_log("tcp 13637 without its role id, not answered");
        return;
    }
    const Role* role = roleOf(account);
    const WorldKingFighter* viewed = nullptr;
    for (const WorldKingFighter& f : m_world.worldking.ladder)
        if (f.roleId == roleId) viewed = &f;
    if (role == nullptr || viewed == nullptr) {
        m_log("tcp 13637 for role " + std::to_string(roleId) + " not on the ladder, not answered");
        return;
    }
    // The player's battlefield line-up first, then the viewed fighter's team.
    Bytes body = otherLineupBody(account->account.accid, role);
    BodyWriter other;
    other.u32(viewed->roleId).string(viewed->name).u16(viewed->level).u64(viewed->power).u16(viewed->generals.size());
    for (const auto& g : viewed->generals) other.u16(g[2]).u16(g[1]).u16(g[0]);
    body.insert(body.end(), other.bytes().begin(), other.bytes().end());
    replier.send(13638, body);
}

bool WorldKingService::refuseBody(const peernet::Frame& frame) {
    if (frame.body.empty()) return false;
    m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
          " bytes where none belongs, not answered");
    return true;
}

}  // namespace devserver
