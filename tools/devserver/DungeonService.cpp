/*
 * Plays the dungeon event: a timed window in which an account starts a run, fights stage after
 * stage for courage, spends it on attack or life and draws a reward once far enough. answer()
 * finds the account's Run and hands it to the handler of the frame's id; the handlers check the
 * window through isOpen() and change the Run, and sendRun() shows the client the result. A run is
 * in progress while its stage is not 0. tick() stands apart: it announces the end of the event to
 * the players it is given.
 */
#include "DungeonService.h"

#include "SystemClock.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <chrono>

namespace devserver {
namespace {

constexpr int64_t kNever = 0x7FFFFFFF;
/// Start refusals (11306).
constexpr uint8_t kStartNotOpen = 1;
constexpr uint8_t kStartNoLives = 2;
constexpr uint8_t kStartRunning = 3;
/// Fight results (11332).
constexpr uint8_t kFightOver = 2;
constexpr uint8_t kFightNoStage = 3;
constexpr uint8_t kFightUnknown = 5;
constexpr uint8_t kFightNoLives = 6;
/// Purchase results (11322).
constexpr uint8_t kBuyDone = 1;
constexpr uint8_t kBuyNoCourage = 2;
constexpr uint8_t kBuyOver = 3;
constexpr uint8_t kBuyNoRun = 4;

}  // namespace

DungeonService::DungeonService(const World& world, LogSink log, Clock clock)
    : m_world(world),
      m_event(world.dungeon),
      m_log(std::move(log)),
      m_clock(clock ? std::move(clock) : Clock(systemNow)) {
    // Without dungeon data the event never opens (the latest time the client's signed field holds).
    const int64_t begin = m_event.present ? static_cast<int64_t>(m_clock()) + m_event.beginAfter : kNever;
    // Worked out in 64 bits and then clamped, so a start beyond the signed 32-bit range becomes
    // kNever instead of wrapping round to an early time.
    m_begin = static_cast<uint32_t>(std::clamp<int64_t>(begin, 0, kNever));
}

// The window includes its first second and excludes its last: begin 1000 with length 600 is open
// from 1000 to 1599. A length of 0 means it does not end.
bool DungeonService::isOpen() const { return m_event.present && m_clock() >= m_begin && !hasEnded(); }

bool DungeonService::hasEnded() const {
    return m_event.present && m_event.length != 0 &&
           static_cast<int64_t>(m_clock()) >= static_cast<int64_t>(m_begin) + m_event.length;
}

// After the end this names the same time one day later, so a begin of 1000 gives 87400; before the
// end it is the begin itself, which is kNever without dungeon data.
uint32_t DungeonService::nextOpening() const { return hasEnded() ? m_begin + 86400u : m_begin; }

// The place is one more than the number of listed rows strictly better, so equals share the better
// place: against rows 9, 7, 7 and 5 a best of 7 ranks 2. A best of 0 has no rank and gives 0,
// while a star without a list gives 1.
uint16_t DungeonService::rankOf(uint16_t best) const {
    if (best == 0) return 0;
    const auto found = m_event.ranks.find(m_event.star);
    size_t ahead = 0;
    if (found != m_event.ranks.end())
        ahead = static_cast<size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                  [best](const auto& row) { return row.second > best; }));
    return static_cast<uint16_t>(std::min<size_t>(ahead + 1, 0xFFFF));
}

void DungeonService::tick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out) {
    if (m_stopped || !hasEnded()) return;
    // Set before the loop and for good, so the end is announced once, to the players passed in
    // that call.
    m_stopped = true;
    for (size_t i = 0; i < players.size(); ++i) {
        // Looked up with find() and not run(), so a player who never opened the dungeon gets a
        // best of 0 without a Run being made. The i in the push is the player's index in
        // `players`.
        const auto found = m_runs.find(players[i]->account.accid);
        const uint16_t best = found == m_runs.end() ? 0 : found->second.best;
        out.push_back({i, 11341, BodyWriter().u16(best).u16(rankOf(best)).bytes()});
    }
}

// Gives the account's Run, making it on first use. The lives are filled in only that once, so
// later requests do not restore them.
DungeonService::Run& DungeonService::run(const AccountEntry* account) {
    Run& r = m_runs[account->account.accid];
    if (!r.started) {
        r.started = true;
        r.lives = m_event.lives;
    }
    return r;
}

std::array<uint16_t, 3> DungeonService::choicesOf(uint16_t stage) const {
    if (m_event.stages.empty() || stage == 0) return {0, 0, 0};
    // Stages count from 1, and past the table its last row repeats: with 3 rows, stage 5 takes
    // index min(4, 2) = 2.
    return m_event.stages[std::min<size_t>(stage - 1u, m_event.stages.size() - 1)];
}

bool DungeonService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    // Ids are sorted out before the account is looked at, so a frame of another service returns
    // false even before login. A new id has to be added to both switches: missing here it is not
    // handled, missing below it is dropped without an answer.
    switch (frame.id) {
        case 11360: case 11301: case 11304: case 11311: case 11313: case 11321: case 11331: case 11370: break;
        default: return false;
    }
    if (account == nullptr || !account->account.role) {
        m_log("tcp " + std::to_string(frame.id) + " before a role is logged in, not answered");
        return true;
    }
    Run& r = run(account);
    switch (frame.id) {
        // 0 tells the client the event is open; otherwise it gets the time of the next opening.
        case 11360: replier.send(11361, BodyWriter().u32(isOpen() ? 0 : nextOpening()).u8(m_event.star).bytes()); break;
        case 11301: info(r, replier); break;
        case 11304: start(r, replier); break;
        case 11311:
        case 11313: rankList(frame.id, m_event.star, frame.body, replier); break;
        case 11321: buy(r, frame.body, replier); break;
        case 11331: fight(r, *account->account.role, frame.body, replier); break;
        case 11370: draw(r, replier); break;
        default: break;
    }
    return true;
}

// One request has three possible answers: 11303 with the opening time while closed, the full 11305
// state when a run is in progress, so that the client can resume it, and 11302 before a run.
void DungeonService::info(Run& r, peernet::FrameServer::Replier& replier) const {
    if (!isOpen()) {
        replier.send(11303, BodyWriter().u32(nextOpening()).bytes());
        return;
    }
    if (r.stage != 0) {
        sendRun(r, replier);
        return;
    }
    replier.send(11302, BodyWriter().u8(r.lives).u16(r.best).u8(m_event.star).bytes());
}

void DungeonService::sendRun(const Run& r, peernet::FrameServer::Replier& replier) const {
    const auto ids = choicesOf(r.stage);
    replier.send(11305, BodyWriter()
                            .u16(r.stage)
                            .u16(r.attack)
                            .u16(r.hp)
                            .u32(r.morale)
                            .u16(ids[0])
                            .u16(ids[1])
                            .u16(ids[2])
                            .u16(r.rewardWaiting)
                            .u8(r.lives)
                            .u8(r.lastResult)
                            .bytes());
}

void DungeonService::start(Run& r, peernet::FrameServer::Replier& replier) {
    uint8_t refusal = 0;
    if (!isOpen()) refusal = kStartNotOpen;
    else if (r.stage != 0) refusal = kStartRunning;
    else if (r.lives == 0) refusal = kStartNoLives;
    if (refusal != 0) {
        replier.send(11306, BodyWriter().u8(refusal).bytes());
        return;
    }
    // Only what belongs to one run is reset. Lives, best, rewardWaiting and rewardGiven belong to
    // the account and stay.
    r.stage = 1;
    r.morale = 0;
    r.attack = 0;
    r.hp = 0;
    r.lastResult = 0;
    sendRun(r, replier);
}

void DungeonService::fight(Run& r, Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint8_t choice = 0;
    uint8_t refusal = 0;
    // A missing or out-of-range choice is refused first, as the choice is used below as an index
    // into three stages.
    if (!in.u8(choice) || choice < 1 || choice > 3) refusal = kFightUnknown;
    else if (!isOpen()) refusal = kFightOver;
    else if (r.stage == 0) refusal = kFightNoStage;
    else if (r.lives == 0) refusal = kFightNoLives;
    if (refusal != 0) {
        replier.send(11332, BodyWriter().u8(refusal).bytes());
        return;
    }
    m_log("tcp 11331 " + std::to_string(choice) + ": stage " + std::to_string(r.stage) + " won");
    // The reward's items reach the role before the fight that shows them; then
    // the record's fight (result, a skipped field, then the fight) as the
    // role's line-up plays it.
    // The chosen stage's own monsters stand on the other side.
    const uint16_t stage = choicesOf(r.stage)[choice - 1u];
    const FightBuilder builder(m_world);
    const auto foes = m_event.foes.find(stage);
    const std::vector<FightSeat> against =
        foes != m_event.foes.end() ? builder.placed(foes->second) : std::vector<FightSeat>{};
    Bytes reply = builder.withLineup(m_event.fight, 3, role, &against);
    std::vector<std::pair<uint16_t, uint32_t>> items = m_event.fightItems;
    // A stage of the stage table pays its own coins, as coin items, in place
    // of the recorded fight's reward: present, coins, no role experience, no
    // general entries, the reserved field, one item, no generals.
    const auto coins = m_event.stageCoins.find(stage);
    // The recorded reward is taken to be the last fightRewardSize bytes of the reply, which are
    // cut off and replaced. The size check keeps the subtraction from going below zero; if it
    // fails, the recorded reward and the recorded items both stay, so they still match.
    if (coins != m_event.stageCoins.end() && m_event.fightRewardSize <= reply.size()) {
        // The item count is a 16-bit field, so 70000 coins are paid as 65535, and the coin total
        // shown above it uses the same capped number.
        const uint16_t count = static_cast<uint16_t>(std::min<uint32_t>(coins->second, 0xFFFF));
        reply.resize(reply.size() - m_event.fightRewardSize);
        BodyWriter w;
        w.u16(1).u32(count).u32(0).u16(0).u32(0).u16(1).u16(kCoinItem).u8(0).u8(0).u16(count).u16(0);
        reply.insert(reply.end(), w.bytes().begin(), w.bytes().end());
        // The grant is replaced along with the bytes, so the role receives what the fight shows.
        items = {{kCoinItem, count}};
    }
    grantItems(role, items, m_world.itemGrowth, replier);
    replier.send(11332, reply);
    // The chosen stage pays the courage its card promises.
    const auto staged = m_event.stageMorale.find(stage);
    const uint32_t morale = staged != m_event.stageMorale.end() ? staged->second : m_event.moralePerWin;
    // Must come before the stage is raised: winning stage 4 records a best of 4 and moves the run
    // on to 5.
    r.best = std::max(r.best, r.stage);
    ++r.stage;
    r.morale += morale;
    r.lastResult = 1;
    // Tested after the stage was raised: with passRewardAfter 3, winning stage 3 makes the stage 4
    // and the reward falls due. rewardGiven outlives the run, so this happens once per account; 0
    // switches the reward off.
    if (m_event.passRewardAfter != 0 && !r.rewardGiven && r.stage > m_event.passRewardAfter) {
        r.rewardGiven = true;
        r.rewardWaiting = 1;
    }
    sendRun(r, replier);
}

void DungeonService::buy(Run& r, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint8_t kind = 0;
    uint8_t result = kBuyDone;
    // Kinds 1-3 buy attack, 4-6 life; the step and its cost grow with the kind.
    const bool known = in.u8(kind) && kind >= 1 && kind <= 6;
    // Kinds 1 to 3 and 4 to 6 both map to 1, 2 and 3 steps: kind 5 is (5 - 1) % 3 + 1 = 2, so with
    // a cost of 10 it takes 20 courage and adds two buffSteps to life.
    const uint32_t steps = known ? static_cast<uint32_t>((kind - 1) % 3 + 1) : 0;
    // The order decides the code: a closed event is reported before an unknown kind or a missing
    // run, and the price is checked last, when steps is known to be valid.
    if (!isOpen()) result = kBuyOver;
    else if (!known || r.stage == 0) result = kBuyNoRun;
    else if (r.morale < m_event.buffCost * steps) result = kBuyNoCourage;
    if (result != kBuyDone) {
        replier.send(11322, BodyWriter().u8(result).bytes());
        return;
    }
    r.morale -= m_event.buffCost * steps;
    // A reference, so the sum lands in the run's own attack or life.
    uint16_t& bonus = kind <= 3 ? r.attack : r.hp;
    bonus = static_cast<uint16_t>(bonus + m_event.buffStep * steps);
    replier.send(11322, BodyWriter().u8(kBuyDone).u8(kind).u32(r.morale).u16(r.attack).u16(r.hp).bytes());
}

void DungeonService::rankList(uint16_t id, uint8_t fallbackStar, const Bytes& body,
                              peernet::FrameServer::Replier& replier) const {
    BodyReader in(body);
    uint8_t star = 0;
    // A body without a star asks for the event's own star.
    if (!in.u8(star)) star = fallbackStar;
    const auto& lists = id == 11311 ? m_event.lastRanks : m_event.ranks;
    const auto found = lists.find(star);
    BodyWriter out;
    out.u8(star);
    if (found == lists.end()) {
        out.u16(0);
    } else {
        out.u16(found->second.size());
        // The lists hold only names and values, so the role ids are simply the row numbers,
        // starting again at 1 in each reply.
        uint32_t roleId = 1;
        for (const auto& row : found->second) out.string(row.first).u16(row.second).u32(roleId++);
    }
    // Each answer's id is the request's plus one: 11311 gives 11312 and 11313 gives 11314.
    replier.send(static_cast<uint16_t>(id + 1), out.bytes());
}

void DungeonService::draw(Run& r, peernet::FrameServer::Replier& replier) {
    // Without draw data the request is refused before the waiting reward is touched, so it stays
    // waiting.
    if (r.rewardWaiting == 0 || m_event.draw.empty()) {
        replier.send(11371, BodyWriter().u8(1).bytes());
        return;
    }
    // Cleared before the answer goes out, so a second draw is refused with 1.
    r.rewardWaiting = 0;
    BodyWriter out;
    out.u8(0).u16(m_event.draw.size());
    bool first = true;
    for (const auto& reward : m_event.draw) {
        // The whole table is sent, and the last byte marks its first row alone with 1, so the
        // order of the draw data decides which row is marked.
        out.u16(reward[0]).u32(reward[1]).u16(reward[2]).u8(first ? 1 : 0);
        first = false;
    }
    replier.send(11371, out.bytes());
}

}  // namespace devserver
