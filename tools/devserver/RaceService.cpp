#include "RaceService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>
#include <vector>

namespace devserver {
namespace {

// Sign-up result codes (13411).
constexpr uint8_t kSigned = 0;
constexpr uint8_t kNotSignUpTime = 1;
constexpr uint8_t kRaceLevelTooLow = 2;
constexpr uint8_t kRaceAlreadySigned = 3;
// Guess result codes (13432).
constexpr uint8_t kRaceGuessPlaced = 0;
constexpr uint8_t kGuessTooFewCoins = 1;
constexpr uint8_t kRaceGuessClosed = 2;
constexpr uint8_t kRaceGuessTwice = 3;
constexpr uint8_t kGuessNoFinalist = 4;
constexpr uint8_t kGuessBadCoin = 5;
/// The replay answer of an id the server does not know.
constexpr uint8_t kReplayExpired = 2;
/// The edition's id while the server runs.
constexpr uint16_t kSession = 1;
/// The own group once the groups are drawn.
constexpr uint8_t kOwnGroup = 3;
/// Seconds every later step lasts.
constexpr uint32_t kStepSeconds = 1800;
/// The fights of a decided quarter-final: their replay ids are the position × 100 + 1..kQuarterFinalFights.
constexpr uint64_t kReplayBase = 100;
/// A quarter-final is won two fights to none: every fight goes to the match's
/// winner, so each fight's row (the two sides' wins after it) shows the
/// fight's winner ahead.
constexpr uint64_t kQuarterFinalFights = 2;
/// The knock-out round of a quarter-final (four to two) in a match record.
constexpr uint8_t kQuarterFinalRound = 3;
/// The own group's history holds this many matches, paged by the client.
constexpr uint32_t kGroupHistory = 40;
/// Replay ids of the group matches and of the own matches.
constexpr uint64_t kGroupReplayBase = 5000;
constexpr uint64_t kOwnReplayBase = 6000;

/// The round step of group match `index`, newest first: one final, two
/// semi-finals, four quarter-finals, and so on.
constexpr uint8_t roundOf(uint32_t index) {
    uint8_t step = 1;
    for (uint32_t size = 1; index >= size && step < 9; index -= size, size *= 2) ++step;
    return step;
}

/// The first match of round step `round` in a group's bracket.
constexpr uint32_t firstOfRound(uint8_t round) { return (1u << (round - 1)) - 1; }

/// The rounds a group's live room shows whole; of the earlier ones it shows
/// the first match.
constexpr uint8_t kWholeRounds = 3;
/// The listed matches of a group's last eight (its quarter-finals, semi-finals and final).
constexpr uint32_t kLastEightMatches = firstOfRound(kWholeRounds + 1);

/// Group `group` waits at step 2 x group and plays at the step after.
constexpr uint8_t liveStepOf(uint8_t group) { return static_cast<uint8_t>(2 * group + 1); }
static_assert(RaceService::kOwnFall == firstOfRound(kWholeRounds),
              "the role falls in the own group's first quarter-final");

/// The two syllables the group players' names are made of: every name of the
/// groups' brackets and of the role's early opponents is its own pair.
constexpr const char* kFirstSyllables[] = {"云", "松", "竹", "梅", "兰", "春", "冬", "江", "湖", "霜", "雨", "石",
                                           "金", "玉", "月", "丹", "青", "白", "紫", "南", "北", "安", "长", "明"};
constexpr const char* kSecondSyllables[] = {"昭", "恒", "朗", "珩", "瑾", "芃", "骁", "晗",
                                            "翊", "珏", "琛", "砾", "韬", "翎", "蕴", "霁"};
constexpr uint32_t kFirstCount = sizeof(kFirstSyllables) / sizeof(kFirstSyllables[0]);
constexpr uint32_t kSecondCount = sizeof(kSecondSyllables) / sizeof(kSecondSyllables[0]);

/// The `n`th player name; distinct for every `n` below kFirstCount × kSecondCount.
std::string playerName(uint32_t n) {
    return std::string(kFirstSyllables[n % kFirstCount]) + kSecondSyllables[(n / kFirstCount) % kSecondCount];
}

/// The names of group `group`'s players who fall in its listed matches take
/// numbers from here; the role's early opponents take the numbers after the
/// eighth group's.
uint32_t groupNames(uint8_t group) { return (group - 1u) * kGroupHistory; }
constexpr uint32_t kOwnOpponentNames = 8 * kGroupHistory;

/// The attacker of group match `index` wins it (the fight's flag), but for
/// every third match.
bool attackerWins(uint32_t index) { return index % 3 != 2; }

/// The own group's listed matches the role wins on its way to the match it
/// falls in, latest first. A match's attacker came through the first of the
/// two matches a round earlier: the role reached the match it lost through
/// the loser's side, and each match it won through the winner's.
std::vector<uint32_t> ownPath() {
    std::vector<uint32_t> path;
    bool lost = true;
    for (uint32_t index = RaceService::kOwnFall;;) {
        const bool throughAttacker = attackerWins(index) != lost;
        const uint32_t before = throughAttacker ? 2 * index + 1 : 2 * index + 2;
        if (before >= kGroupHistory) break;
        path.push_back(before);
        index = before;
        lost = false;
    }
    return path;
}

}  // namespace

RaceService::RaceService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)),
      m_started(m_now()) {}

bool RaceService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                         AccountEntry* account) {
    switch (frame.id) {
        case 13421:
            if (!refuseBody(frame)) replier.send(13422, BodyWriter().u8(1).bytes());
            return true;
        case 13412: info(frame, replier, account); return true;
        case 13410: sign(frame, replier, account); return true;
        case 13423:
        case 13425: {
            if (refuseBody(frame) || !inGame(frame, account)) return true;
            entry(*account).autoSign = frame.id == 13423 ? 1 : 0;
            replier.send(frame.id + 1, BodyWriter().u8(0).bytes());
            return true;
        }
        case 13417: posHistory(frame, replier, account); return true;
        case 13406: replay(frame, replier, account); return true;
        case 13429: {
            if (refuseBody(frame) || !inGame(frame, account)) return true;
            const Entry& e = entry(*account);
            BodyWriter w;
            w.u32(e.guessCoin).u32(e.guessRole).u16(m_world.race.coins.size());
            for (uint32_t coin : m_world.race.coins) w.u32(coin);
            replier.send(13430, w.bytes());
            return true;
        }
        case 13431: guess(frame, replier, account); return true;
        case 13427: {
            if (refuseBody(frame) || !inGame(frame, account)) return true;
            // The role plays only in the own group, whose early rounds are
            // played at its live step: from then on, three early rounds won
            // against players of its own, the rounds its group's history
            // lists that lead it to the quarter-finals, and the quarter-final
            // it falls in, as that history lists them. Before that, or
            // unsigned, it has no match.
            const std::string own = ownInBracket(*account);
            const bool played = !own.empty() && entry(*account).step >= liveStepOf(kOwnGroup);
            const std::vector<uint32_t> path = ownPath();
            const uint8_t firstListed = path.empty() ? roundOf(kOwnFall) : roundOf(path.back());
            constexpr uint8_t kFirstRound = 9;
            BodyWriter w;
            w.u16(played ? static_cast<uint16_t>(kFirstRound - firstListed + 1 + path.size()) : 0);
            for (uint8_t round = kFirstRound; played && round > firstListed; --round) {
                w.string(own).string(playerName(kOwnOpponentNames + 9u - round));
                w.u16(1).u64(kOwnReplayBase + round).u32(account->account.accid).u32(1);
                w.u64(30000).u64(28000).u8(round).u8(kOwnGroup).u8(1).u8(1).u8(0).u8(0).u32(0).u32(0);
                w.u16(1).u8(1);
            }
            for (auto it = path.rbegin(); played && it != path.rend(); ++it) writeGroupMatch(w, kOwnGroup, *it, own);
            if (played) writeGroupMatch(w, kOwnGroup, kOwnFall, own);
            replier.send(13428, w.bytes());
            return true;
        }
        case 13408: {
            uint8_t group = 0;
            BodyReader in(frame.body);
            if (!in.u8(group) || frame.body.size() != 1 || group < 1 || group > 8) {
                m_log("tcp 13408 with a body that is not one group 1-8, not answered");
                return true;
            }
            // Once the player looks at the own group waiting (or at the
            // groups before it waiting), its live step comes.
            std::string own;
            uint64_t ownPower = 0;
            if (inGame(frame, account)) {
                own = ownInBracket(*account);
                ownPower = lineupPower(*account->account.role);
                Entry& e = entry(*account);
                if (group == kOwnGroup && e.step >= kFirstGroupWaiting && e.step <= kGroupWaiting &&
                    e.nextStep == 0) {
                    replier.send(13409, groupList(group, own, ownPower));
                    moveNow(e, *account, kGroupLive, replier);
                    return true;
                }
            }
            replier.send(13409, groupList(group, own, ownPower));
            return true;
        }
        case 13404: {
            uint8_t kind = 0, group = 0;
            uint16_t start = 0, count = 0;
            BodyReader in(frame.body);
            if (!(in.u8(kind) && in.u8(group) && in.u16(start) && in.u16(count)) || frame.body.size() != 6 ||
                group < 1 || group > 8) {
                m_log("tcp 13404 with a body that is not {kind, group 1-8, start, count}, not answered");
                return true;
            }
            if (!inGame(frame, account)) return true;
            // Only the played matches are listed, newest first: page `start`
            // begins that many matches below the newest one played.
            const uint32_t newest = kGroupHistory - playedMatches(entry(*account), group);
            const uint32_t first = newest + std::min<uint32_t>(start, kGroupHistory - newest);
            const uint32_t last = std::min<uint32_t>(first + count, kGroupHistory);
            BodyWriter w;
            w.u8(first == 0 ? 0 : roundOf(first - 1)).u8(group).u16(last - first);
            const std::string own = ownInBracket(*account);
            for (uint32_t i = first; i < last; ++i) writeGroupMatch(w, group, i, own);
            replier.send(13405, w.bytes());
            return true;
        }
        case 13414:
        case 13415: {
            if (refuseBody(frame) || !inGame(frame, account)) return true;
            m_log(frame.id == 13414 ? "tcp 13414: the player entered the live room"
                                    : "tcp 13415: the player left the live room");
            Entry& e = entry(*account);
            e.inRoom = frame.id == 13414;
            if (e.inRoom) {
                e.roomStep = e.step;
                e.pushed = 0;
                if (e.quietStep != 0 && e.quietStep != e.step) e.quietBack = true;
            } else if (e.quietBack) {
                // The room that asked the replay is left after coming back to it.
                e.quietStep = 0;
                e.quietBack = false;
            }
            return true;
        }
        default: return false;
    }
}

RaceService::Entry& RaceService::entry(const AccountEntry& account) {
    auto found = m_entries.find(account.account.accid);
    if (found != m_entries.end()) return found->second;
    Entry& e = m_entries[account.account.accid];
    e.stepEnd = m_started + m_world.race.signEndsIn;
    // An account of the data's "signed_up" starts at its step, signed up.
    for (const RaceStart& start : m_world.race.starts) {
        if (start.account != account.account.name) continue;
        e.signedUp = true;
        e.step = start.step;
        if (e.step != kSignUpStep) e.stepEnd = m_now() + kStepSeconds;
    }
    return e;
}

AccountEntry* RaceService::inGame(const peernet::Frame& frame, AccountEntry* account) {
    if (account != nullptr && account->account.role) return account;
    m_log("tcp " + std::to_string(frame.id) + " without a role in the game, not answered");
    return nullptr;
}

bool RaceService::refuseBody(const peernet::Frame& frame) {
    if (frame.body.empty()) return false;
    m_log("tcp " + std::to_string(frame.id) + " with a body it does not take, not answered");
    return true;
}

uint32_t RaceService::roleAt(const Entry& e, uint8_t pos) const {
    const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
    // Position p holds the finalist of group p once the group is decided.
    // The client places the finalists in position order and stops at the
    // first position still empty, so the groups, deciding in their order,
    // take positions 1 to 8 in that order; the bracket sets position 9 (1
    // against 2) against 11 (5 against 6), so its heads read 1, 2, 5, 6, 3,
    // 4, 7, 8 from left to right, each over its group's button.
    if (pos >= 1 && pos <= 8)
        return pos <= finalists.size() && groupDecided(e, pos) ? finalists[pos - 1].roleId : 0;
    if (e.step < kSemiFinalWaiting) return 0;
    if (pos >= 9 && pos <= 12 && pos - 9u < m_world.race.quarterWinners.size())
        return roleAt(e, m_world.race.quarterWinners[pos - 9]);
    return 0;
}

bool RaceService::groupDecided(const Entry& e, uint8_t group) const {
    return e.step > liveStepOf(group) || (e.step == liveStepOf(group) && group == kOwnGroup && e.ownGroupPlayed);
}

uint32_t RaceService::playedMatches(const Entry& e, uint8_t group) const {
    if (groupDecided(e, group)) return kGroupHistory;
    return e.step == liveStepOf(group) ? kGroupHistory - kLastEightMatches : 0;
}

void RaceService::info(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    if (refuseBody(frame) || !inGame(frame, account)) return;
    replier.send(13413, infoBody(*account));
}

Bytes RaceService::infoBody(const AccountEntry& account) {
    const Entry& e = entry(account);
    const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
    BodyWriter w;
    w.u8(e.step).u32(e.stepEnd).u16(kSession).u8(e.signedUp ? 1 : 0);
    std::vector<std::pair<uint8_t, const RaceFinalist*>> placed;
    for (uint8_t pos = 1; pos <= 12; ++pos) {
        const uint32_t id = roleAt(e, pos);
        if (id == 0) continue;
        const auto f = std::find_if(finalists.begin(), finalists.end(),
                                    [id](const RaceFinalist& x) { return x.roleId == id; });
        if (f != finalists.end()) placed.emplace_back(pos, &*f);
    }
    w.u16(placed.size());
    for (const auto& p : placed)
        w.u32(p.second->roleId).string(p.second->name).u8(p.second->male).u8(p.second->title).u32(p.second->head).u8(
                p.first);
    w.string(m_world.race.lastChampion).u8(e.step > kSignUpStep && e.signedUp ? kOwnGroup : 0).u8(e.autoSign);
    return w.bytes();
}

Bytes RaceService::groupList(uint8_t group, const std::string& own, uint64_t ownPower) const {
    // The group's last eight: its winner, then the players who fell in its
    // final, semi-finals and quarter-finals. The client's list shows the last
    // player on top, so they go out weakest first and read strongest first.
    const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
    const size_t rows = std::min<size_t>(8, finalists.size());
    BodyWriter w;
    w.u8(group).u16(rows);
    for (uint32_t i = rows; i-- > 0;) {
        const bool winner = i == 0 && group <= finalists.size();
        const RaceFinalist& look = finalists[winner ? group - 1 : i];
        const uint32_t id = winner ? look.roleId : 40000 + group * 100u + i;
        const std::string name = winner ? look.name : sides(group, i - 1, own).loser;
        // The role, when it fell among the last eight, with its own power.
        const bool role = !own.empty() && name == own;
        w.u32(id).string(name).u64(role ? ownPower : 48000 - i * 1000).u16(40).u8(look.male).u8(look.title).u32(look.head);
    }
    return w.bytes();
}

RaceService::Sides RaceService::sides(uint8_t group, uint32_t index, const std::string& own) const {
    Sides out;
    out.loser = !own.empty() && group == kOwnGroup && index == kOwnFall ? own : playerName(groupNames(group) + index);
    if (index == 0) {
        const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
        out.winner = group >= 1 && group <= finalists.size() ? finalists[group - 1].name
                                                           : playerName(kOwnOpponentNames + 3 + group);
        return out;
    }
    // The winner came through one side of the match a round later: the
    // attacker's side for the first of the two, the defender's for the second.
    const uint32_t parent = (index - 1) / 2;
    const Sides next = sides(group, parent, own);
    const bool attackerSide = index == 2 * parent + 1;
    out.winner = attackerSide == attackerWins(parent) ? next.winner : next.loser;
    return out;
}

std::string RaceService::ownInBracket(AccountEntry& account) {
    return entry(account).signedUp ? account.account.role->name : std::string();
}

void RaceService::moveNow(Entry& e, const AccountEntry& account, uint8_t step,
                          peernet::FrameServer::Replier& replier) {
    e.step = step;
    e.nextStep = 0;
    e.stepEnd = m_now() + kStepSeconds;
    e.pushed = 0;
    replier.send(13420, BodyWriter().u8(e.step).u32(e.stepEnd).bytes());
    replier.send(13413, infoBody(account));
}

void RaceService::moveLater(Entry& e, uint8_t step, uint32_t delay) {
    e.nextStep = step;
    e.moveAt = m_now() + delay;
}

void RaceService::writeGroupMatch(BodyWriter& w, uint8_t group, uint32_t index, const std::string& own) const {
    const Sides s = sides(group, index, own);
    const bool atkWins = attackerWins(index);
    w.string(atkWins ? s.winner : s.loser).string(atkWins ? s.loser : s.winner).u16(1).u64(kGroupReplayBase + index);
    w.u32(40000 + index).u32(41000 + index).u64(50000).u64(48000).u8(roundOf(index)).u8(group);
    w.u8(1).u8(0).u8(1).u8(1).u32(0).u32(0).u16(1).u8(atkWins ? 1 : 0);
}

void RaceService::sign(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    if (refuseBody(frame) || !inGame(frame, account)) return;
    Entry& e = entry(*account);
    uint8_t result = kSigned;
    if (e.step != kSignUpStep || m_now() >= e.stepEnd) result = kNotSignUpTime;
    else if (account->account.role->level < m_world.race.signLevel) result = kRaceLevelTooLow;
    else if (e.signedUp) result = kRaceAlreadySigned;
    if (result == kSigned) {
        e.signedUp = true;
        moveLater(e, kFirstGroupWaiting, m_world.race.moveAfter);
    }
    replier.send(13411, BodyWriter().u8(result).bytes());
}

void RaceService::tick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out) {
    const uint32_t now = m_now();
    for (size_t i = 0; i < players.size(); ++i) {
        auto found = m_entries.find(players[i]->account.accid);
        if (found == m_entries.end()) continue;
        Entry& e = found->second;
        if (e.nextStep != 0 && now >= e.moveAt) {
            // The edition moves on: the new step, then the info as it stands.
            // The first group plays when the sign-up closes; every later
            // step lasts its own while.
            const bool closing = e.step == kSignUpStep && e.nextStep == kFirstGroupWaiting && e.stepEnd > now;
            e.step = e.nextStep;
            e.nextStep = 0;
            if (!closing) e.stepEnd = now + kStepSeconds;
            e.pushed = 0;
            out.push_back({i, 13420, BodyWriter().u8(e.step).u32(e.stepEnd).bytes()});
            out.push_back({i, 13413, infoBody(*players[i])});
            continue;
        }
        if (!e.inRoom || e.roomStep != e.step || e.quietStep != 0) continue;
        // The own group's live step: the room catches up at once with the
        // role's matches of the rounds before the quarter-finals (or each
        // such round's first match, for a role not in the bracket), then
        // the whole quarter-finals, semi-finals and final.
        if (e.step == kGroupLive) {
            if (e.pushed != 0) continue;
            const std::string own = players[i]->account.role ? players[i]->account.role->name : std::string();
            const std::vector<uint32_t> path = ownPath();
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                const uint32_t index = own.empty() ? firstOfRound(roundOf(*it)) : *it;
                BodyWriter w;
                writeGroupMatch(w, kOwnGroup, index, own);
                out.push_back({i, 13401, w.bytes()});
                ++e.pushed;
            }
            for (uint8_t round = kWholeRounds; round >= 1; --round) {
                for (uint32_t index = firstOfRound(round); index < firstOfRound(round + 1); ++index) {
                    BodyWriter w;
                    writeGroupMatch(w, kOwnGroup, index, own);
                    out.push_back({i, 13401, w.bytes()});
                    ++e.pushed;
                }
            }
            // The last eight have now played: the group's finalist takes its
            // final position (13419), once.
            const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
            if (!e.ownGroupPlayed && kOwnGroup <= finalists.size()) {
                const RaceFinalist& f = finalists[kOwnGroup - 1];
                out.push_back({i, 13419,
                               BodyWriter().u32(f.roleId).string(f.name).u8(f.male).u8(f.title).u32(f.head).u8(
                                       kOwnGroup).bytes()});
            }
            e.ownGroupPlayed = true;
            continue;
        }
        // The quarter-finals, a match a second while the player watches.
        BodyWriter w;
        if (e.step == kQuarterFinalLive && m_world.race.finalists.size() >= 8 &&
                   m_world.race.quarterWinners.size() == 4 && e.pushed < 4) {
            writeMatch(w, static_cast<uint8_t>(9 + e.pushed));
        } else {
            continue;
        }
        ++e.pushed;
        out.push_back({i, 13401, w.bytes()});
    }
}

void RaceService::writeMatch(BodyWriter& w, uint8_t pos) const {
    const std::vector<RaceFinalist>& finalists = m_world.race.finalists;
    const uint8_t a = static_cast<uint8_t>(2 * (pos - 9) + 1);
    const RaceFinalist& atk = finalists[a - 1];
    const RaceFinalist& def = finalists[a];
    const bool atkWins = m_world.race.quarterWinners[pos - 9] == a;
    w.string(atk.name).string(def.name).u16(kQuarterFinalFights);
    for (uint64_t i = 1; i <= kQuarterFinalFights; ++i) w.u64(pos * kReplayBase + i);
    w.u32(atk.roleId).u32(def.roleId).u64(60000).u64(55000).u8(kQuarterFinalRound).u8(0);
    w.u8(atk.male).u8(def.male).u8(atk.title).u8(def.title).u32(atk.head).u32(def.head);
    // Won 2 to 0. A fight's flag is set where its attacker won, and the
    // sides take turns attacking (the atk side in fight 0, the def side in
    // fight 1): the winner takes both.
    w.u16(kQuarterFinalFights).u8(atkWins ? 1 : 0).u8(atkWins ? 0 : 1);
}

void RaceService::posHistory(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    uint8_t pos = 0;
    BodyReader in(frame.body);
    if (!in.u8(pos) || frame.body.size() != 1 || pos < 9 || pos > 15) {
        m_log("tcp 13417 with a body that is not one position 9-15, not answered");
        return;
    }
    if (!inGame(frame, account)) return;
    if (roleAt(entry(*account), pos) == 0 || m_world.race.finalists.size() < 8) {
        m_log("tcp 13417 for position " + std::to_string(pos) + ", undecided, not answered");
        return;
    }
    BodyWriter w;
    w.u8(pos);
    writeMatch(w, pos);
    replier.send(13418, w.bytes());
}

void RaceService::replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                         AccountEntry* account) {
    uint64_t id = 0;
    BodyReader in(frame.body);
    if (!in.u64(id) || frame.body.size() != 8) {
        m_log("tcp 13406 with a body that is not one replay id, not answered");
        return;
    }
    const uint64_t pos = id / kReplayBase;
    const uint64_t fight = id % kReplayBase;
    const bool quarterFinal = pos >= 9 && pos <= 12 && fight >= 1 && fight <= kQuarterFinalFights;
    const bool groupMatch = id >= kGroupReplayBase && id < kGroupReplayBase + kGroupHistory;
    const bool ownMatch = id >= kOwnReplayBase + 7 && id <= kOwnReplayBase + 9;
    const bool known = (quarterFinal || groupMatch || ownMatch) && !m_world.arena.replay.empty();
    if (!known) {
        replier.send(13407, BodyWriter().u8(kReplayExpired).bytes());
        return;
    }
    Bytes body = BodyWriter().u8(0).bytes();
    body.insert(body.end(), m_world.arena.replay.begin(), m_world.arena.replay.end());
    replier.send(13407, body);
    // A replay watched from a live room moves the edition on while it plays:
    // the group's live step to the quarter-final's, that to the semi-final's
    // waiting step.
    if (account == nullptr || !account->account.role) return;
    Entry& e = entry(*account);
    if (!e.inRoom || e.nextStep != 0) return;
    const uint8_t from = e.step;
    if (from == kGroupLive) moveNow(e, *account, kQuarterFinalLive, replier);
    else if (from == kQuarterFinalLive) moveNow(e, *account, kSemiFinalWaiting, replier);
    else return;
    e.quietStep = from;
}

void RaceService::guess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    uint32_t coin = 0, roleId = 0;
    BodyReader in(frame.body);
    if (!(in.u32(coin) && in.u32(roleId)) || frame.body.size() != 8) {
        m_log("tcp 13431 with a body that is not {coin, role id}, not answered");
        return;
    }
    if (!inGame(frame, account)) return;
    Entry& e = entry(*account);
    const std::vector<uint32_t>& coins = m_world.race.coins;
    // A finalist still in the race: the winner of every decided match on
    // his way up (9-12 the quarter-finals, 13 and 14 the semi-finals, 15 the
    // final; 9 and 11 meet in 13, 10 and 12 in 14).
    static const uint8_t kNext[16] = {0, 9, 9, 10, 10, 11, 11, 12, 12, 13, 14, 13, 14, 15, 15, 0};
    bool finalist = false;
    for (uint8_t pos = 1; pos <= 8; ++pos) {
        if (roleId == 0 || roleAt(e, pos) != roleId) continue;
        bool stillIn = true;
        for (uint8_t at = kNext[pos]; at != 0 && stillIn; at = kNext[at]) {
            const uint32_t winner = roleAt(e, at);
            if (winner == 0) break;
            stillIn = winner == roleId;
        }
        finalist = finalist || stillIn;
    }
    uint8_t result = kRaceGuessPlaced;
    if (e.step != 18 && e.step != 20 && e.step != 22) result = kRaceGuessClosed;
    else if (e.guessRole != 0) result = kRaceGuessTwice;
    else if (!finalist) result = kGuessNoFinalist;
    else if (std::find(coins.begin(), coins.end(), coin) == coins.end()) result = kGuessBadCoin;
    else if (account->account.role->coin < coin) result = kGuessTooFewCoins;
    if (result == kRaceGuessPlaced) {
        // The stake leaves the purse as the guess is placed.
        e.guessRole = roleId;
        e.guessCoin = coin;
        account->account.role->coin -= coin;
        replier.send(10109, BodyWriter().u32(account->account.role->coin).bytes());
    } else {
        m_log("tcp 13431 refused with " + std::to_string(result));
    }
    replier.send(13432, BodyWriter().u8(result).bytes());
}

}  // namespace devserver
