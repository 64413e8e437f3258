#include "GameService.h"

#include "BodyReader.h"
#include "RoleWallet.h"
#include "SystemClock.h"
#include "detail/TextLength.h"

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <utility>

namespace devserver {

using detail::characters;

namespace {

/// Role names of 1 to 8 characters are accepted, as the client's own check.
constexpr size_t kMaxRoleName = 8;

/// Line-up positions run 1-6; equipment slots too.
bool validPosition(uint8_t pos) { return pos >= 1 && pos <= 6; }

const General* findGameGeneral(const Role& role, uint64_t uid) {
    for (const General& g : role.generals)
        if (g.uid == uid) return &g;
    return nullptr;
}

/// The forced-offline push and its reason "logged in elsewhere".
constexpr uint16_t kForcedOffline = 10007;
constexpr uint8_t kLoggedInElsewhere = 1;
/// A forced-offline reason the client gives no text of its own.
constexpr uint8_t kSentOffIdle = 0;
/// The heartbeat, which alone does not make a connection active.
constexpr uint16_t kHeartbeat = 10013;
/// The account login's "server full" result.
constexpr uint16_t kServerFull = 5;

/// A head portrait code is quality * 10000000 + general type.
constexpr uint32_t kHeadFactor = 10000000;
/// The detailed attributes 10417 carries.
constexpr int kDetailAttributes = 14;
/// 10457: "未知错误".
constexpr uint8_t kUnknownFault = 4;

}  // namespace

BodyWriter& BodyWriter::u8(uint64_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    return *this;
}
BodyWriter& BodyWriter::u16(uint64_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    m_bytes.push_back(static_cast<uint8_t>(v));
    return *this;
}
BodyWriter& BodyWriter::u32(uint64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
}
BodyWriter& BodyWriter::u64(uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
}
BodyWriter& BodyWriter::string(const std::string& s) {
    const size_t size = std::min<size_t>(s.size(), 0xFFFF);
    u16(size);
    m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<long>(size));
    return *this;
}

uint32_t nextRecovery(uint32_t count, uint32_t cap, uint32_t now, uint32_t interval) {
    if (count >= cap || interval == 0) return 0;
    return (now / interval + 1) * interval;
}

uint32_t plunderDue(Role& role, uint32_t now) {
    if (role.plunder >= kPlundersMax)
        role.plunderDue = 0;
    else if (role.plunderDue == 0)
        role.plunderDue = now + kPlunderRecoverySeconds;
    return role.plunderDue;
}

bool regainPlunders(Role& role, uint32_t now) {
    bool grew = false;
    while (role.plunder < kPlundersMax && role.plunderDue != 0 && role.plunderDue <= now) {
        ++role.plunder;
        role.plunderDue = role.plunder < kPlundersMax ? role.plunderDue + kPlunderRecoverySeconds : 0;
        grew = true;
    }
    // A count filled by a purchase starts a new interval when it drops again.
    if (role.plunder >= kPlundersMax) role.plunderDue = 0;
    return grew;
}

uint32_t energyDue(Role& role, const World& world, uint32_t now) {
    return counterDue(role.energy, world.energyMax, role.energyDue, now, kEnergyRecoverySeconds);
}

uint32_t discoveryDue(Role& role, const World& world, uint32_t now) {
    return counterDue(role.discovery, world.discoveryMax, role.discoveryDue, now, kDiscoveryRecoverySeconds);
}

uint32_t pvpDue(Role& role, uint32_t now) {
    return counterDue(role.pvp, kLadderFightsMax, role.pvpDue, now, kLadderRecoverySeconds);
}

std::vector<Broadcast> regainCounters(Role& role, const World& world, uint32_t now) {
    std::vector<Broadcast> pushes;
    if (regainCounter(role.energy, world.energyMax, role.energyDue, now, kEnergyRecoverySeconds))
        pushes.push_back({10114, BodyWriter().u16(role.energy).u32(energyDue(role, world, now)).bytes()});
    if (regainCounter(role.discovery, world.discoveryMax, role.discoveryDue, now, kDiscoveryRecoverySeconds))
        pushes.push_back({10115, BodyWriter().u8(role.discovery).u32(discoveryDue(role, world, now)).bytes()});
    if (regainCounter(role.pvp, kLadderFightsMax, role.pvpDue, now, kLadderRecoverySeconds))
        pushes.push_back({10116, BodyWriter().u8(role.pvp).u32(pvpDue(role, now)).bytes()});
    return pushes;
}

Bytes roleInfoBody(const Role* role, uint32_t uid, const World& world, uint32_t now) {
    BodyWriter w;
    if (role == nullptr) return w.bytes();
    // The second a counter's next point comes back: as counterDue keeps it.
    auto told = [now](uint32_t count, uint32_t cap, uint32_t due, uint32_t interval) -> uint32_t {
        return count >= cap ? 0 : due != 0 ? due : now + interval;
    };
    // Wire order of the role record; the role's second text stays empty.
    w.u32(uid).string(role->name).u8(role->sex).string("").u32(0);  // ..., second text, clan
    w.u16(role->level).u64(role->exp).u32(role->coin).u32(role->reputation);
    w.u32(role->gold).u32(role->goldBonus).u32(role->goldUsed).u8(role->vip).u32(role->goldPay);
    w.u16(role->energy).u16(role->bought[1]);  // energy, purchases today, next point
    w.u32(told(role->energy, world.energyMax, role->energyDue, kEnergyRecoverySeconds));
    w.u8(role->discovery);  // exploration counts, next count
    w.u32(told(role->discovery, world.discoveryMax, role->discoveryDue, kDiscoveryRecoverySeconds));
    w.u8(role->pvp).u8(role->plunder).u8(0).u8(0);  // ladder, plunder, crusade, single PVP
    w.u8(role->title).u8(0).u8(role->pvpPush).u8(role->nightMute);  // title, free encounters, the two switches
    // Purchases today, paying microblog shares left.
    w.u16(role->bought[2]).u16(role->bought[3]).u16(role->bought[4]).u16(role->bought[5]).u8(role->shares);
    w.u32(told(role->pvp, kLadderFightsMax, role->pvpDue, kLadderRecoverySeconds));  // next ladder fight
    w.u32(role->plunder < kPlundersMax && role->plunderDue != 0 ? role->plunderDue
                                                                : nextRecovery(role->plunder, kPlundersMax, now,
                                                                               kPlunderRecoverySeconds));  // next plunder
    w.u16(0).u16(0).u32(0);                   // challenge-god fights, bought ones, last share
    w.u32(role->head).u32(0).u8(0);           // head portrait, pay information, campaign lost
    w.u8(0).u32(0);                           // world-king fights, restore time
    return w.bytes();
}

Bytes generalsBody(const Role* role) {
    BodyWriter w;
    w.u16(role ? role->generals.size() : 0);
    if (role) {
        for (const General& g : role->generals) writeGeneral(w, g);
    }
    return w.bytes();
}

Bytes itemsBody(const Role* role) {
    BodyWriter w;
    w.u16(role ? role->items.size() : 0);
    if (role) {
        for (const Item& i : role->items) {
            w.u64(i.uid).u16(i.id).u8(i.level).u8(i.rank).u16(i.count).u32(i.rankExpiry).u16(i.exp);
        }
    }
    return w.bytes();
}

Bytes wornItemsBody(const Role* role) {
    BodyWriter w;
    w.u16(role ? role->worn.size() : 0);
    if (role) {
        for (const WornItem& i : role->worn) {
            w.u64(i.uid).u16(i.id).u8(i.level).u8(i.rank).u64(i.general).u8(i.pos).u32(i.rankExpiry).u16(i.exp);
        }
    }
    return w.bytes();
}

Bytes itemUseBody(const Role* role) {
    BodyWriter w;
    w.u16(role ? role->itemUse.size() : 0);
    if (role) {
        for (const ItemUse& u : role->itemUse) w.u16(u.item).u8(u.left);
    }
    return w.bytes();
}

Bytes dailyBody(const Role* role) {
    BodyWriter w;
    w.u16(role ? role->daily.size() : 0);
    if (role) {
        for (const DailyState& d : role->daily) w.u8(d.type).u8(d.value).u8(d.got);
    }
    return w.bytes();
}

Bytes noticesBody(const World& world) {
    BodyWriter w;
    w.u16(2).u32(world.topNotice).u32(world.contentNotice);
    w.u16(world.notices.size());
    for (const Notice& n : world.notices) w.u32(n.id).string(n.title).string(n.text);
    return w.bytes();
}

Bytes gatherBody(const Role* role, uint8_t kind) {
    // Codes are shape * 10000000 + id; shape 1 is a general's first form.
    std::vector<uint32_t> codes;
    if (role != nullptr && kind == 1) {
        for (const General& g : role->generals) {
            const uint32_t code = kHeadFactor + g.type;
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
    }
    BodyWriter w;
    w.u8(kind).u16(codes.size());
    for (uint32_t code : codes) w.u32(code);
    return w.bytes();
}

Bytes otherLineupBody(uint32_t roleId, const Role* role) {
    BodyWriter w;
    w.u32(roleId);
    if (role == nullptr) {
        w.string("").u16(0).u64(0).u16(0);
        return w.bytes();
    }
    // The line-up's generals, or every owned one while none stands.
    std::vector<const General*> shown;
    for (uint64_t uid : role->lineup)
        if (const General* g = uid != 0 ? findGameGeneral(*role, uid) : nullptr) shown.push_back(g);
    if (shown.empty())
        for (const General& g : role->generals) shown.push_back(&g);
    uint64_t power = 0;
    for (const General* g : shown) power += g->power;
    w.string(role->name).u16(role->level).u64(power).u16(shown.size());
    for (const General* g : shown) w.u16(g->rank).u16(g->level).u16(g->type);
    return w.bytes();
}

/// The detail of another player's line-up (10443, 13530): its generals,
/// their worn items and positions; no lieutenants. A role the server does
/// not know shows its id alone.
Bytes otherDetailBody(uint32_t roleId, const Role* role) {
    BodyWriter w;
    w.u32(roleId);
    if (role == nullptr) {
        w.string("").u16(0).u64(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0);
        return w.bytes();
    }
    std::vector<std::pair<const General*, uint8_t>> standing;
    for (uint8_t pos = 1; pos <= 6; ++pos)
        if (const General* g = role->lineup[pos - 1] != 0 ? findGameGeneral(*role, role->lineup[pos - 1]) : nullptr)
            standing.emplace_back(g, pos);
    uint64_t power = 0;
    for (const auto& s : standing) power += s.first->power;
    w.string(role->name).u16(role->level).u64(power).u16(standing.size());
    for (const auto& s : standing) {
        const General& g = *s.first;
        w.u64(g.uid).u16(g.type).u16(g.rank).u16(g.level).u32(g.attack).u32(g.hp).u64(g.power).u64(g.exp);
    }
    std::vector<const WornItem*> worn;
    for (const WornItem& i : role->worn)
        for (const auto& s : standing)
            if (i.general == s.first->uid) worn.push_back(&i);
    w.u16(worn.size());
    for (const WornItem* i : worn)
        w.u64(i->uid).u16(i->id).u8(i->level).u8(i->rank).u64(i->general).u8(i->pos).u32(i->rankExpiry).u16(i->exp);
    w.u16(standing.size());
    for (const auto& s : standing) w.u64(s.first->uid).u8(s.second);
    w.u16(0).u16(0).u16(0);
    return w.bytes();
}

uint64_t lineupPower(const Role& role) {
    uint64_t power = 0;
    for (uint64_t uid : role.lineup)
        if (const General* g = uid != 0 ? findGameGeneral(role, uid) : nullptr) power += g->power;
    return power;
}

Bytes lineupBody(const Role* role) {
    // Each standing general with the items it wears, by position.
    BodyWriter w;
    std::vector<std::pair<uint8_t, uint64_t>> standing;
    for (uint8_t pos = 1; role != nullptr && pos <= 6; ++pos)
        if (role->lineup[pos - 1] != 0) standing.emplace_back(pos, role->lineup[pos - 1]);
    w.u16(standing.size());
    for (const auto& [pos, uid] : standing) {
        w.u64(uid).u8(pos);
        const auto worn = std::count_if(role->worn.begin(), role->worn.end(),
                                        [uid = uid](const WornItem& i) { return i.general == uid; });
        w.u16(static_cast<uint64_t>(worn));
        for (const WornItem& i : role->worn)
            if (i.general == uid) w.u64(i.uid);
    }
    return w.bytes();
}

const Purchase* findPurchase(const World& world, uint8_t kind) {
    for (const Purchase& p : world.purchases)
        if (p.kind == kind) return &p;
    return nullptr;
}

GameService::GameService(WorldState& state, LogSink log)
    : m_state(state), m_log(std::move(log)), m_exploration(state.world()), m_campaign(state.world()),
      m_arena(state.world(), m_log,
              [this](const AccountEntry& account, const MailReport& report, peernet::FrameServer::Replier& replier) {
                  m_mail.addReport(account, report, replier);
              }),
      m_shops(state.world(), m_exploration), m_tasks(state), m_raids(state.world(), m_log),
      m_mail(state), m_homeland(state.world(), m_log), m_dungeon(state.world(), m_log),
      m_items(state.world()),
      m_activities(state.world(), m_log),
      m_social(state.world(), m_log),
      m_growth(state.world(), m_log),
      m_worldKing(state.world(), m_log),
      m_compose(state.world(), m_log),
      m_events(state.world(), m_log),
      m_bag(state.world()),
      m_rob(state.world(), m_log,
            [this](const AccountEntry& account, const MailReport& report, peernet::FrameServer::Replier& replier) {
                m_mail.addReport(account, report, replier);
            }),
      m_king(state.world(), m_log),
      m_tournaments(state.world(), m_log),
      m_sharing(state.world(), m_log,
                [this](const AccountEntry& account, const MailLetter& letter, peernet::FrameServer::Replier& replier) {
                    m_mail.addLetter(account, letter, replier);
                },
                [this](AccountEntry& account, const SdkPayItem* package, uint32_t diamonds) {
                    // A store purchase, as a payment through the publisher:
                    // the package's extras, then the recharge activities. The
                    // mask carries the result as well, so the client knows the
                    // new total paid when it redraws its top-up page for the
                    // mask (the reply, which says it again, comes after).
                    std::vector<Broadcast> pushes =
                            creditPackage(*account.account.role, package, diamonds, m_state.world().sdk,
                                          m_state.world().itemGrowth, [this] { return m_state.nextGeneralUid(); }, true);
                    for (Broadcast& push : m_activities.rechargePushes(account)) pushes.push_back(std::move(push));
                    return pushes;
                },
                [this](const std::string& session) -> uint32_t {
                    std::lock_guard<std::mutex> lock(m_state.mutex);
                    const AccountEntry* entry = m_state.findBySession(session);
                    return entry != nullptr ? entry->account.accid : 0;
                }),
      m_teamMatch(state.world(), m_log),
      m_race(state.world(), m_log),
      m_treasure(state.world(), m_log) {
    m_sharing.resolveOwners([this](const std::string& name) -> uint32_t {
        const AccountEntry* entry = m_state.findByName(name);
        return entry != nullptr ? entry->account.accid : 0;
    });
    m_mail.onFriendAgreed([this](const AccountEntry& account, uint32_t role, const std::string& name) {
        m_social.befriend(account, role, name);
    });
    // An account logged in on a connection is never dropped to make room.
    m_state.setAccountInUse([this](const AccountEntry& entry) {
        for (const auto& session : m_sessions)
            if (session.second.account == &entry) return true;
        return false;
    });
}

GameService::~GameService() { m_state.setAccountInUse(nullptr); }

void GameService::onConnection(int connection, bool open) {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    if (open)
        m_sessions[connection] = Session();
    else
        m_sessions.erase(connection);
    m_log("tcp connection " + std::to_string(connection) + (open ? " opened" : " closed"));
}

void GameService::onFrame(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    m_log("tcp " + std::to_string(frame.id));
    std::lock_guard<std::mutex> lock(m_state.mutex);
    Session& session = m_sessions[frame.connection];
    if (frame.id != kHeartbeat) session.lastAction = std::chrono::steady_clock::now();
    m_account = session.account;
    m_inGame = session.inGame;
    m_inviteCodeTaken = session.inviteCodeTaken;
    const Role* before = currentRole();
    const uint32_t coinsBefore = before != nullptr ? before->coin : 0;
    if (!answer(frame, replier) && m_unknownLogged.insert(frame.id).second) {
        m_log("tcp unknown message id " + std::to_string(frame.id) + ", not answered");
    }
    settleTasks(before, coinsBefore, replier);
    m_treasure.afterAnswer(frame.id, replier, m_account);
    // A connection that has logged in stays however long it idles.
    if (m_account != nullptr) replier.settle();
    session.account = m_account;
    session.inGame = m_inGame;
    session.inviteCodeTaken = m_inviteCodeTaken;
    m_account = nullptr;
    m_inGame = false;
    m_inviteCodeTaken = false;
}

void GameService::settleTasks(const Role* before, uint32_t coinsBefore, peernet::FrameServer::Replier& replier) {
    // The tasks follow what a request of a logged-in role did to it: the
    // coins it gained, and the states (level, generals, being logged in) it
    // now stands in.
    Role* role = currentRole();
    if (role == nullptr || role != before) return;
    if (role->coin > coinsBefore) m_tasks.count(*role, TaskEvent::CoinGain, role->coin - coinsBefore, replier);
    m_tasks.settleStates(*role, replier);
}

bool GameService::nextBroadcast(Broadcast& out, std::vector<int>& connections) {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const std::vector<Broadcast>& all = m_state.world().broadcasts;
    connections.clear();
    for (const auto& entry : m_sessions)
        if (entry.second.inGame) connections.push_back(entry.first);
    if (connections.empty() || all.empty()) return false;
    out = all[m_nextBroadcast % all.size()];
    ++m_nextBroadcast;
    return true;
}

void GameService::timedPushes(std::vector<std::pair<int, Broadcast>>& out) {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    std::vector<int> connections;
    std::vector<const AccountEntry*> players;
    std::vector<PlayerPush> pushes;
    // Plunders come back one an interval while the role is in the game.
    const uint32_t now = systemNow();
    for (const auto& entry : m_sessions) {
        if (!entry.second.inGame || entry.second.account == nullptr) continue;
        if (auto& role = entry.second.account->account.role; role) {
            if (regainPlunders(*role, now))
                pushes.push_back(
                        {players.size(), 10117, BodyWriter().u8(role->plunder).u32(plunderDue(*role, now)).bytes()});
            // Energy, explores and ladder fights come back on their clocks.
            for (Broadcast& push : regainCounters(*role, m_state.world(), now))
                pushes.push_back({players.size(), push.id, std::move(push.body)});
        }
        connections.push_back(entry.first);
        players.push_back(entry.second.account);
    }
    m_raids.tick(players, pushes);
    m_homeland.tick(players, pushes);
    m_dungeon.tick(players, pushes);
    m_social.friendTick(players, pushes);
    m_race.tick(players, pushes);
    for (PlayerPush& push : pushes)
        out.emplace_back(connections[push.player], Broadcast{push.id, std::move(push.body)});
    for (auto& push : m_paymentPushes) out.push_back(std::move(push));
    m_paymentPushes.clear();
}

void GameService::creditPayment(uint32_t roleId, uint32_t yuan) {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    AccountEntry* entry = m_state.findById(roleId);
    if (entry == nullptr || !entry->account.role) {
        m_log("payment: no role " + std::to_string(roleId) + "; nothing is credited");
        return;
    }
    std::vector<Broadcast> pushes =
            devserver::creditPayment(*entry->account.role, yuan, m_state.world().sdk,
                                     m_state.world().itemGrowth, [this] { return m_state.nextGeneralUid(); });
    // The recharge activities follow what the role has paid.
    for (Broadcast& push : m_activities.rechargePushes(*entry)) pushes.push_back(std::move(push));
    m_log("payment: " + std::to_string(yuan) + " yuan credited to role " + std::to_string(roleId));
    for (const auto& session : m_sessions) {
        if (!session.second.inGame || session.second.account != entry) continue;
        for (const Broadcast& push : pushes) m_paymentPushes.emplace_back(session.first, push);
    }
}

SocialService::InGame GameService::inGameSessions() const {
    SocialService::InGame out;
    for (const auto& entry : m_sessions)
        if (entry.second.inGame && entry.second.account != nullptr) out.emplace_back(entry.first, entry.second.account);
    return out;
}

void GameService::speakerPushes(std::vector<std::pair<int, Broadcast>>& out) {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    for (auto& [connection, session] : m_sessions) {
        if (!session.inGame || session.account == nullptr) continue;
        Broadcast line{12603, Bytes()};
        if (m_social.speakerDue(session.account, line.body)) out.emplace_back(connection, std::move(line));
    }
}

bool GameService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    const Role* role = m_account != nullptr && m_account->account.role ? &*m_account->account.role : nullptr;
    switch (frame.id) {
        case 10013: replier.send(10014, BodyWriter().u32(systemNow()).bytes()); return true;
        case 12301: {
            std::string version;
            BodyReader(frame.body).string(version);
            const bool tooOld = compareVersions(version, m_state.world().lowestClientVersion) < 0;
            replier.send(12302, BodyWriter().u8(tooOld ? 2 : 1).bytes());
            return true;
        }
        case 10001: replier.send(10002, accountLogin(frame.body, frame.connection, replier)); return true;
        case 10016: replier.send(10017, roleNameCheck(frame.body)); return true;
        case 10003: replier.send(10004, createRole(frame.body)); return true;
        case 10182: replier.send(10183, selectStarter(frame.body)); return true;
        case 10184: {
            // The opening story's demo fight: the data's record, else refused.
            const Bytes& demo = m_state.world().demoFight;
            replier.send(10185, demo.empty() ? BodyWriter().u8(0).bytes() : demo);
            return true;
        }
        case 10101:
            // The role information opens the game for this connection.
            if (role != nullptr) {
                m_inGame = true;
                m_social.roleEntered(m_account);
                if (Role* own = currentRole()) {
                    regainPlunders(*own, systemNow());
                    plunderDue(*own, systemNow());
                    // The record below tells the counters as they stand now.
                    regainCounters(*own, m_state.world(), systemNow());
                }
            }
            replier.send(10102, roleInfoBody(role, m_account != nullptr ? m_account->account.accid : 0,
                                             m_state.world(), systemNow()));
            // The caps follow the record, as a push: energy, then explore times.
            if (role != nullptr)
                replier.send(10186, BodyWriter().u8(m_state.world().energyMax).u8(m_state.world().discoveryMax).bytes());
            // Then the card draw's list, when the data deals cards.
            if (role != nullptr && !m_state.world().shops.cards.empty()) m_shops.afterRoleInfo(replier);
            return true;
        case 10401:
            settleOwnGenerals(nullptr);
            replier.send(10402, generalsBody(role));
            return true;
        case 10601: replier.send(10602, itemsBody(role)); return true;
        case 10604: replier.send(10605, wornItemsBody(role)); return true;
        case 10637: replier.send(10638, itemUseBody(role)); return true;
        case 11001: replier.send(11002, dailyBody(role)); return true;
        case 10302: replier.send(10303, noticesBody(m_state.world())); return true;
        case 10153: replier.send(10154, BodyWriter().u16(role ? role->guide : 0).bytes()); return true;
        case 10155: {
            uint16_t part = 0;
            if (BodyReader(frame.body).u16(part) && m_account != nullptr && m_account->account.role)
                m_account->account.role->guide = part;
            replier.send(10156, BodyWriter().u8(1).bytes());
            return true;
        }
        case 10407: replier.send(10408, standUp(frame.body)); return true;
        case 10409: replier.send(10410, movePosition(frame.body)); return true;
        case 10452: replier.send(10453, lieutenantStandUp(frame.body)); return true;
        case 10611: {
            // The wearers' new figures reach the client before the change's reply.
            const Bytes reply = equipItem(frame.body);
            settleOwnGenerals(&replier);
            replier.send(10612, reply);
            return true;
        }
        case 10157: replier.send(10158, changeHead(frame.body)); return true;
        case 10419: replier.send(10420, viewOther(frame.body)); return true;
        // The details of another player's line-up: the player's own view,
        // the 3v3 cells' and the World King's (which the game server
        // answers as the player's own view, 10443).
        case 10442:
        case 13529:
        case 13639: {
            uint32_t roleId = 0;
            if (!BodyReader(frame.body).u32(roleId)) {
                m_log("tcp " + std::to_string(frame.id) + " without a role id, not answered");
                return true;
            }
            const AccountEntry* entry = m_state.findById(roleId);
            const Role* viewed = entry != nullptr && entry->account.role ? &*entry->account.role : nullptr;
            const std::optional<Role> listed = viewed == nullptr ? listedRole(roleId) : std::nullopt;
            if (listed) viewed = &*listed;
            replier.send(frame.id == 13529 ? 13530 : 10443, otherDetailBody(roleId, viewed));
            return true;
        }
        case 10416: {
            // A general's detailed attributes: the data gives its generals
            // no bonus attributes, so all fourteen are 0.
            uint64_t uid = 0;
            if (frame.body.size() != 8 || !BodyReader(frame.body).u64(uid)) {
                m_log("tcp 10416 needs a general's uid alone, not answered");
                return true;
            }
            BodyWriter w;
            w.u64(uid);
            for (int i = 0; i < kDetailAttributes; ++i) w.u16(0);
            replier.send(10417, w.bytes());
            return true;
        }
        // No lieutenant box is unlocked in the data: nothing to untie.
        case 10456: replier.send(10457, BodyWriter().u8(kUnknownFault).bytes()); return true;
        case 13527:
            // The 3v3 team cells' view of another player: the same line-up as 10419.
            if (frame.body.size() == 4) replier.send(13528, viewOther(frame.body));
            else m_log("tcp 13527 without a role id alone, not answered");
            return true;
        case 11601: {
            // Without a kind the list cannot be named: an empty body.
            uint8_t kind = 0;
            replier.send(11602, BodyReader(frame.body).u8(kind) ? gatherBody(role, kind) : Bytes());
            return true;
        }
        case 10105: buy(frame.body, replier); return true;
        case 10150: replier.send(10151, pushSetting(frame.body)); return true;
        case 10128: {
            // Coins one coin purchase gives.
            const Purchase* coins = findPurchase(m_state.world(), 5);
            replier.send(10129, BodyWriter().u32(coins ? coins->gain : 0).bytes());
            return true;
        }
        case 10411: replier.send(10412, lineupBody(role)); return true;
        // The data unlocks no lieutenant box: no lieutenants, boxes, ties or free refreshes.
        case 10450: replier.send(10451, BodyWriter().u16(0).bytes()); return true;
        case 10459: replier.send(10460, BodyWriter().u16(0).bytes()); return true;
        case 10469: replier.send(10470, BodyWriter().u16(0).bytes()); return true;
        case 10472: replier.send(10473, BodyWriter().u16(0).bytes()); return true;
        // Notes that take no reply: the tutorial's step log, the role's city.
        case 10136:
        case 10159:
            m_log("tcp " + std::to_string(frame.id) + ": a note, it takes no reply");
            return true;
        default: break;
    }
    if (m_shops.answer(frame, replier, m_account)) return true;
    if (m_exploration.answer(frame, replier, m_account)) {
        if (const uint32_t explores = m_exploration.takeExplores(); explores != 0 && m_account && m_account->account.role)
            m_tasks.count(*m_account->account.role, TaskEvent::Explore, explores, replier);
        return true;
    }
    if (m_campaign.answer(frame, replier, m_account)) {
        // The tasks that count campaign wins move on after the fight's reply.
        if (const uint32_t wins = m_campaign.takeWins(); wins != 0 && m_account && m_account->account.role)
            m_tasks.count(*m_account->account.role, TaskEvent::CampaignWin, wins, replier);
        for (const uint16_t chapter : m_campaign.takeClearedChapters())
            if (m_account && m_account->account.role) m_tasks.clearChapter(*m_account->account.role, chapter, replier);
        return true;
    }
    if (m_arena.answer(frame, replier, m_account)) return true;
    if (m_tasks.answer(frame, replier, m_account)) return true;
    if (m_raids.answer(frame, replier, m_account)) return true;
    if (m_mail.answer(frame, replier, m_account, [this](uint32_t accid) {
            for (const auto& entry : m_sessions)
                if (entry.second.inGame && entry.second.account && entry.second.account->account.accid == accid)
                    return entry.first;
            return 0;
        }))
        return true;
    if (m_homeland.answer(frame, replier, m_account)) return true;
    if (m_dungeon.answer(frame, replier, m_account)) return true;
    if (m_items.answer(frame, replier, m_account)) {
        // A worn item that grew changes its wearer's figures.
        settleOwnGenerals(&replier);
        return true;
    }
    if (frame.id == 11901) m_events.pushBesideActivityList(replier, m_account);
    if (m_activities.answer(frame, replier, m_account)) return true;
    if (m_social.answer(frame, replier, m_account, inGameSessions())) return true;
    if (m_growth.answer(frame, replier, m_account)) return true;
    if (m_worldKing.answer(frame, replier, m_account)) return true;
    if (m_compose.answer(frame, replier, m_account)) return true;
    if (m_events.answer(frame, replier, m_account)) return true;
    if (m_bag.answer(frame, replier, m_account)) return true;
    const uint32_t accid = m_account != nullptr ? m_account->account.accid : 0;
    if (m_rob.answer(frame, replier, m_account, currentRole())) return true;
    if (m_king.answer(frame, replier, accid, currentRole())) return true;
    if (m_sharing.answer(frame, replier, m_account)) return true;
    if (m_teamMatch.answer(frame, replier, m_account)) return true;
    if (m_race.answer(frame, replier, m_account)) return true;
    if (m_treasure.answer(frame, replier, m_account)) return true;
    return m_tournaments.answer(frame, replier, accid);
}

bool GameService::placeForLogin(const AccountEntry& entry, int connection, const std::string& source,
                                peernet::FrameServer::Replier& replier) {
    using Held = std::vector<std::map<int, Session>::iterator>;
    // A second login of one account replaces the first: that one is not counted.
    std::map<std::string, Held> bySource;
    size_t playing = 0;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->first == connection || it->second.account == nullptr || it->second.account == &entry) continue;
        ++playing;
        bySource[it->second.source].push_back(it);
    }
    if (playing < kPlayersAtOnce) return true;
    const auto now = std::chrono::steady_clock::now();
    auto idled = [&](const Session& s) { return std::chrono::duration<double>(now - s.lastAction).count(); };
    auto idlest = [](const Held& held) {
        return *std::min_element(held.begin(), held.end(),
                                 [](auto a, auto b) { return a->second.lastAction < b->second.lastAction; });
    };
    // Of a source's players: the one idle longest when it idles long enough,
    // else the one in longest.
    auto leaverOf = [&](const Held& held) {
        const auto idle = idlest(held);
        if (idled(idle->second) >= m_idleSeconds) return idle;
        return *std::min_element(held.begin(), held.end(),
                                 [](auto a, auto b) { return a->second.loggedInAt < b->second.loggedInAt; });
    };
    const size_t sources = bySource.size() + (bySource.count(source) == 0 ? 1 : 0);
    const size_t share = std::max<size_t>(1, kPlayersAtOnce / sources);
    std::map<int, Session>::iterator leaving = m_sessions.end();
    std::string why;
    const auto own = bySource.find(source);
    if (own != bySource.end() && own->second.size() >= share) {
        leaving = leaverOf(own->second);
        why = "its source holds its share of " + std::to_string(share) + " places and logs in again";
    } else {
        const Held* most = nullptr;
        for (const auto& held : bySource)
            if (held.second.size() > share && (most == nullptr || held.second.size() > most->size())) most = &held.second;
        if (most != nullptr) {
            leaving = leaverOf(*most);
            why = "its source holds more than its share of " + std::to_string(share) + " places";
        } else {
            Held all;
            for (const auto& held : bySource) all.insert(all.end(), held.second.begin(), held.second.end());
            const auto idle = idlest(all);
            if (idled(idle->second) >= m_idleSeconds) leaving = idle;
        }
    }
    if (leaving == m_sessions.end()) {
        m_log("tcp connection " + std::to_string(connection) + ": login refused, " + std::to_string(playing) +
              " players are in, each source within its share, and none idles");
        return false;
    }
    if (idled(leaving->second) >= m_idleSeconds) why = "idle while " + std::to_string(playing) + " players are in and one more logs in";
    m_log("tcp connection " + std::to_string(leaving->first) + " sent off: " + why);
    const int gone = leaving->first;
    leaving->second = Session();
    replier.sendTo(gone, kForcedOffline, BodyWriter().u8(kSentOffIdle).bytes());
    replier.closeWhenSent(gone);
    return true;
}

Bytes GameService::accountLogin(const Bytes& body, int connection, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint32_t accid = 0;
    uint32_t validTime = 0;
    std::string account;
    std::string ticket;
    const bool read = in.u32(accid) && in.u32(validTime) && in.string(account) && in.string(ticket);
    AccountEntry* entry = read ? m_state.findById(accid) : nullptr;
    if (entry == nullptr || entry->ticket.empty() || entry->ticket != ticket || entry->account.name != account) {
        m_account = nullptr;
        return BodyWriter().u16(2).bytes();
    }
    const std::string source = replier.source();
    if (!placeForLogin(*entry, connection, source, replier)) {
        m_account = nullptr;
        return BodyWriter().u16(kServerFull).bytes();
    }
    m_account = entry;
    m_inGame = false;
    Session& session = m_sessions[connection];
    session.source = source;
    session.loggedInAt = std::chrono::steady_clock::now();
    // The account was logged in elsewhere: that connection is told why
    // (reason 1) and closed, as the game server does.
    for (auto& other : m_sessions) {
        if (other.first == connection || other.second.account != entry) continue;
        other.second = Session();
        replier.sendTo(other.first, kForcedOffline, BodyWriter().u8(kLoggedInElsewhere).bytes());
        replier.closeWhenSent(other.first);
        m_log("tcp connection " + std::to_string(other.first) + " sent off: " + entry->account.name +
              " logged in on connection " + std::to_string(connection));
    }
    const Role* role = entry->account.role ? &*entry->account.role : nullptr;
    return BodyWriter().u16(1).u8(role ? 1 : 0).u8(role ? role->entry : 0).u8(entry->account.invite).bytes();
}

void GameService::buy(const Bytes& body, peernet::FrameServer::Replier& replier) {
    // 10106: 1, the kind, the new count left (or coins gained) and today's
    // purchases; 2 diamonds short, 3 today's purchases used up, 4 no role or
    // a kind the data does not sell. Bonus diamonds go before bought ones;
    // the new diamonds (10111, 10112) and coins (10109) are pushed first.
    uint8_t kind = 0;
    const bool read = BodyReader(body).u8(kind);
    Role* role = currentRole();
    const Purchase* purchase = read ? findPurchase(m_state.world(), kind) : nullptr;
    if (role == nullptr || purchase == nullptr) {
        replier.send(10106, BodyWriter().u8(4).u8(kind).bytes());
        return;
    }
    uint16_t& bought = role->bought[kind];
    if (bought >= purchase->prices.size()) {
        replier.send(10106, BodyWriter().u8(3).u8(kind).bytes());
        return;
    }
    const uint32_t price = purchase->prices[bought];
    if (uint64_t{role->gold} + role->goldBonus < price) {
        replier.send(10106, BodyWriter().u8(2).u8(kind).bytes());
        return;
    }
    const uint32_t fromBonus = std::min(price, role->goldBonus);
    role->goldBonus -= fromBonus;
    role->gold -= price - fromBonus;
    ++bought;
    replier.send(10111, BodyWriter().u32(role->gold).bytes());
    replier.send(10112, BodyWriter().u32(role->goldBonus).bytes());
    auto add = [&](auto& count, uint64_t cap) {
        count = static_cast<std::remove_reference_t<decltype(count)>>(std::min<uint64_t>(count + purchase->gain, cap));
        return static_cast<uint64_t>(count);
    };
    uint64_t now = purchase->gain;
    switch (kind) {
        case 1: now = add(role->energy, 0xFFFF); break;
        case 2: now = add(role->discovery, 0xFF); break;
        case 3: now = add(role->pvp, 0xFF); break;
        case 4: now = add(role->plunder, 0xFF); break;
        default:
            role->coin = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{role->coin} + purchase->gain, 0xFFFFFFFF));
            replier.send(10109, BodyWriter().u32(role->coin).bytes());
            break;
    }
    replier.send(10106, BodyWriter().u8(1).u8(kind).u16(std::min<uint64_t>(now, 0xFFFF)).u16(bought).bytes());
}

Bytes GameService::pushSetting(const Bytes& body) {
    // 10151: 1, the kind and the value as asked (kind 1 the ladder reminder,
    // 2 the night mute; value 1 on); 2 for another kind or without a role.
    BodyReader in(body);
    uint8_t kind = 0;
    uint16_t value = 0;
    const bool read = in.u8(kind) && in.u16(value);
    Role* role = currentRole();
    if (role == nullptr || !read || (kind != 1 && kind != 2)) return BodyWriter().u8(2).u8(kind).u16(value).bytes();
    (kind == 1 ? role->pvpPush : role->nightMute) = value == 1;
    return BodyWriter().u8(1).u8(kind).u16(value).bytes();
}

Bytes GameService::roleNameCheck(const Bytes& body) const {
    std::string name;
    BodyReader(body).string(name);
    if (name.empty() || characters(name) > kMaxRoleName) return BodyWriter().u8(5).bytes();
    if (m_state.roleNameTaken(name)) return BodyWriter().u8(3).bytes();
    return BodyWriter().u8(1).bytes();
}

Bytes GameService::createRole(const Bytes& body) {
    BodyReader in(body);
    std::string name;
    uint8_t sex = 0;
    if (!in.string(name) || !in.u8(sex) || m_account == nullptr) return BodyWriter().u8(2).bytes();
    if (m_account->account.role) return BodyWriter().u8(6).bytes();
    if (name.empty() || characters(name) > kMaxRoleName) return BodyWriter().u8(5).bytes();
    if (m_state.roleNameTaken(name)) return BodyWriter().u8(3).bytes();
    Role role = m_state.world().newRole;
    role.name = name;
    role.sex = sex == 1 ? 1 : 2;
    // The starter is still to be chosen: a login before the choice is made
    // goes through the opening story to the starter choice.
    role.entry = 0;
    m_account->account.role = std::move(role);
    return BodyWriter().u8(1).bytes();
}

Bytes GameService::selectStarter(const Bytes& body) {
    uint16_t type = 0;
    const bool read = BodyReader(body).u16(type);
    if (m_account == nullptr || !m_account->account.role) return BodyWriter().u8(4).bytes();
    if (!read || type == 0) return BodyWriter().u8(3).bytes();
    Role& role = *m_account->account.role;
    if (!role.generals.empty()) return BodyWriter().u8(2).bytes();
    General starter;
    starter.uid = m_state.nextGeneralUid();
    starter.type = type;
    role.generals.push_back(starter);
    // The starter stands in the first position, so the new role can fight at
    // once (the client asks for the line-up right after its choice).
    if (role.lineup[0] == 0) role.lineup[0] = starter.uid;
    role.entry = 1;
    return BodyWriter().u8(1).bytes();
}

Role* GameService::currentRole() const {
    return m_account != nullptr && m_account->account.role ? &*m_account->account.role : nullptr;
}

Bytes GameService::standUp(const Bytes& body) {
    // 10408: 1 and the position and general; 2 a bad request, 3 a general
    // the role does not own, 4 one of the same kind already standing elsewhere.
    BodyReader in(body);
    uint8_t pos = 0;
    uint64_t uid = 0;
    Role* role = currentRole();
    if (role == nullptr || !in.u8(pos) || !in.u64(uid) || !validPosition(pos)) return BodyWriter().u8(2).bytes();
    const General* general = findGameGeneral(*role, uid);
    if (general == nullptr) return BodyWriter().u8(3).bytes();
    for (int i = 0; i < 6; ++i) {
        if (i == pos - 1 || role->lineup[i] == 0) continue;
        const General* standing = findGameGeneral(*role, role->lineup[i]);
        if (standing != nullptr && standing->type == general->type) return BodyWriter().u8(4).bytes();
    }
    // The position's equipment (slots 1-6) stays in the position and passes
    // to the newcomer, as the client's line-up record moves it.
    const uint64_t leaving = role->lineup[pos - 1];
    if (leaving != 0 && leaving != uid)
        for (WornItem& item : role->worn)
            if (item.general == leaving && item.pos >= 1 && item.pos <= 6) item.general = uid;
    role->lineup[pos - 1] = uid;
    return BodyWriter().u8(1).u8(pos).u64(uid).bytes();
}

Bytes GameService::movePosition(const Bytes& body) {
    // 10410: the result and the two positions as asked; 1 swaps them.
    BodyReader in(body);
    uint8_t a = 0;
    uint8_t b = 0;
    const bool read = in.u8(a) && in.u8(b);
    Role* role = currentRole();
    if (role == nullptr || !read || !validPosition(a) || !validPosition(b) || a == b)
        return BodyWriter().u8(2).u8(a).u8(b).bytes();
    std::swap(role->lineup[a - 1], role->lineup[b - 1]);
    return BodyWriter().u8(1).u8(a).u8(b).bytes();
}

Bytes GameService::lieutenantStandUp(const Bytes& body) const {
    // 10453: the data unlocks no lieutenant box (its lieutenant lists are
    // empty), so a well-formed request is refused with 5 (box locked).
    BodyReader in(body);
    uint8_t pos = 0;
    uint64_t uid = 0;
    const Role* role = currentRole();
    if (role == nullptr || !in.u8(pos) || !in.u64(uid) || !validPosition(pos)) return BodyWriter().u8(2).bytes();
    if (findGameGeneral(*role, uid) == nullptr) return BodyWriter().u8(3).bytes();
    return BodyWriter().u8(5).bytes();
}

void GameService::settleOwnGenerals(peernet::FrameServer::Replier* replier) {
    if (m_account != nullptr && m_account->account.role) m_growth.settle(*m_account->account.role, replier);
}

Bytes GameService::equipItem(const Bytes& body) {
    // 10612: 1, the general, the slot and the item; 2 otherwise. The item
    // moves from the bag (or its last wearer) onto the general; an item
    // already in that slot goes back to the bag.
    BodyReader in(body);
    uint64_t generalUid = 0;
    uint8_t pos = 0;
    uint64_t itemUid = 0;
    uint64_t oldWearer = 0;
    Role* role = currentRole();
    const bool read = in.u64(generalUid) && in.u8(pos) && in.u64(itemUid) && in.u64(oldWearer);
    if (role == nullptr || !read || !validPosition(pos) || findGameGeneral(*role, generalUid) == nullptr)
        return BodyWriter().u8(2).bytes();
    auto bagged = std::find_if(role->items.begin(), role->items.end(),
                               [itemUid](const Item& i) { return i.uid == itemUid; });
    auto worn = std::find_if(role->worn.begin(), role->worn.end(),
                             [itemUid](const WornItem& i) { return i.uid == itemUid; });
    if (bagged == role->items.end() && worn == role->worn.end()) return BodyWriter().u8(2).bytes();
    WornItem moved;
    if (bagged != role->items.end()) {
        moved = WornItem{bagged->uid, bagged->id, bagged->level, bagged->rank, 0, 0, bagged->rankExpiry, bagged->exp};
        role->items.erase(bagged);
    } else {
        moved = *worn;
        role->worn.erase(worn);
    }
    auto previous = std::find_if(role->worn.begin(), role->worn.end(), [&](const WornItem& i) {
        return i.general == generalUid && i.pos == pos;
    });
    if (previous != role->worn.end()) {
        role->items.push_back(Item{previous->uid, previous->id, previous->level, previous->rank, 1,
                                   previous->rankExpiry, previous->exp});
        role->worn.erase(previous);
    }
    moved.general = generalUid;
    moved.pos = pos;
    role->worn.push_back(moved);
    return BodyWriter().u8(1).u64(generalUid).u8(pos).u64(itemUid).bytes();
}

Bytes GameService::changeHead(const Bytes& body) {
    // 10158: the result and the head asked for; 0 is the title's frame, any
    // other head names a general type the role owns (2 otherwise).
    uint32_t head = 0;
    Role* role = currentRole();
    if (role == nullptr || !BodyReader(body).u32(head)) return BodyWriter().u8(4).u32(head).bytes();
    if (head != 0) {
        const uint32_t type = head % kHeadFactor;
        const bool owned = std::any_of(role->generals.begin(), role->generals.end(),
                                       [type](const General& g) { return g.type == type; });
        if (!owned) return BodyWriter().u8(2).u32(head).bytes();
    }
    role->head = head;
    return BodyWriter().u8(1).u32(head).bytes();
}

Bytes GameService::viewOther(const Bytes& body) const {
    // The role id is the account id; another server's roles are not known.
    BodyReader in(body);
    uint32_t roleId = 0;
    uint16_t serverId = 0;
    in.u32(roleId);
    in.u16(serverId);
    const AccountEntry* entry = m_state.findById(roleId);
    const Role* role = entry != nullptr && entry->account.role ? &*entry->account.role : nullptr;
    if (role == nullptr) {
        // A player the world lists: his line-up at the power the lists show.
        if (const std::optional<ListedPlayer> listed = listedPlayer(m_state.world(), roleId)) {
            BodyWriter w;
            w.u32(roleId).string(listed->name).u16(listed->level).u64(listed->power).u16(listed->generals.size());
            for (const auto& g : listed->generals) w.u16(g[2]).u16(g[1]).u16(g[0]);
            return w.bytes();
        }
    }
    return otherLineupBody(roleId, role);
}

std::optional<Role> GameService::listedRole(uint32_t roleId) const {
    const std::optional<ListedPlayer> listed = listedPlayer(m_state.world(), roleId);
    if (!listed) return std::nullopt;
    Role role;
    role.name = listed->name;
    role.level = listed->level;
    for (size_t i = 0; i < listed->generals.size() && i < 6; ++i) {
        General g;
        g.uid = i + 1;
        g.type = listed->generals[i][0];
        g.level = listed->generals[i][1];
        g.rank = listed->generals[i][2];
        role.generals.push_back(g);
        role.lineup[i] = g.uid;
    }
    // Attack, HP and power as the growth rules make them for the player's own generals.
    m_growth.settle(role, nullptr);
    return role;
}

}  // namespace devserver
