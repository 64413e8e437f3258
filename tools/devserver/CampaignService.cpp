/*
 * Answers the campaign requests from state kept in memory per account id. `answer` finds or builds
 * that state and hands it to one handler per message; the handlers share the progress of each
 * difficulty and the records of the dungeons won. A won challenge or a sweep spends attempts and
 * energy and pays out through `gainAndPush` and `grantItems` before its reply is sent, so the
 * pushes reach the client first. New dungeon records come from `dungeonState` alone, which keeps
 * refused and lost fights from leaving a trace. Wins and cleared chapters collect in `m_wins` and
 * `m_cleared` until the owner takes them.
 */
#include "CampaignService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "SystemClock.h"
#include "RoleWallet.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace devserver {
namespace {

/// Where a 10207 reply's fight starts: after the result and a skipped field.
constexpr size_t kFightAt = 3;
/// The difficulty a sweep fights in: the request names none.
constexpr uint8_t kSweepType = 1;

// Results of the refusals.
constexpr uint8_t kFightNoAttempts = 2;
constexpr uint8_t kFightNoEnergy = 3;
constexpr uint8_t kCampaignFightClosed = 4;
// Each reply has its own set of codes, so the same number differs between them: 2 is no attempts
// for a fight, already taken for a reward and no energy for a sweep. These three belong to 10209,
// the kSweep ones to 10215.
constexpr uint8_t kRewardGranted = 1;
constexpr uint8_t kCampaignRewardTaken = 2;
constexpr uint8_t kRewardNotPerfect = 3;
constexpr uint8_t kSweepDone = 1;
constexpr uint8_t kSweepNoEnergy = 2;
constexpr uint8_t kSweepNoAttempts = 3;
constexpr uint8_t kSweepNotThreeStars = 4;
constexpr uint8_t kSweepClosed = 5;

/// A reward's item list: u16 count x {u16 template, u8 level, u8 rank, u16 count}.
void writeDrops(BodyWriter& w, const std::vector<std::pair<uint16_t, uint32_t>>& drops) {
    // Level and rank go out as 0, and a template listed twice stays two entries.
    w.u16(drops.size());
    for (const auto& [item, count] : drops) w.u16(item).u8(0).u8(0).u16(count);
}

}  // namespace

CampaignService::CampaignService(const World& world) : m_world(world) {}

// The state and the role are either both set or both null, so a handler that has ruled out a null
// state may use the role unchecked. An account without a role never reaches `state`, which would
// otherwise cache a progress that lacks the role's earlier wins. The handler runs as an argument
// of `send`, hence before the reply leaves.
bool CampaignService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    RoleState* s = account != nullptr && account->account.role ? &state(*account) : nullptr;
    Role* role = s != nullptr ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 10201: replier.send(10202, progressBody(s)); return true;
        case 10203: replier.send(10204, battleInfo(s, frame.body)); return true;
        case 10206: replier.send(10207, challenge(s, role, frame.body, replier)); return true;
        case 10208: replier.send(10209, perfectReward(s, frame.body)); return true;
        case 10214: replier.send(10215, sweep(s, role, frame.body, replier)); return true;
        default: return false;
    }
}

// Builds the state on the first request of an account and returns the stored one afterwards, so
// `role->campaign` is read once and later changes to it are not picked up. The reference stays
// valid while other accounts are added, because map nodes do not move.
CampaignService::RoleState& CampaignService::state(const AccountEntry& account) {
    auto found = m_roles.find(account.account.accid);
    if (found != m_roles.end()) return found->second;
    RoleState& s = m_roles[account.account.accid];
    const Campaign& campaign = m_world.campaign;
    // Every difficulty starts at its first chapter's first dungeon.
    if (!campaign.chapters.empty() && !campaign.chapters.front().dungeons.empty()) {
        // With no chapter, or an empty first one, no difficulty gets a progress, and `challenge`
        // and `sweep` then refuse every dungeon as closed.
        for (uint8_t type : campaign.types)
            s.progress[type] = Progress{campaign.chapters.front().dungeons.front().id, campaign.chapters.front().id};
    }
    // The dungeons the role won before: each keeps its stars and today's
    // attempts, and its difficulty stands after it, in the next chapter when
    // it ended one (the world checked that they come in the campaign's order).
    if (!account.account.role) return s;
    // The order of the clears matters: each one overwrites the progress of its difficulty, so the
    // last one decides where it stands.
    for (const CampaignClear& clear : account.account.role->campaign) {
        const CampaignDungeon* dungeon = nullptr;
        const CampaignChapter* chapter = findDungeon(clear.dungeon, &dungeon);
        Progress* progress = findProgress(&s, clear.type);
        // A clear naming a dungeon or difficulty the data does not have is passed over.
        if (chapter == nullptr || progress == nullptr) continue;
        DungeonState& d = dungeonState(s, clear.type, *chapter, *dungeon);
        d.best = clear.stars;
        // Without a stored count the record keeps the full `maxTimes` from `dungeonState`; a
        // stored one is capped by it, so 5 left of at most 3 becomes 3.
        if (clear.left) d.rest = std::min(*clear.left, dungeon->maxTimes);
        // First assume the next id, then correct it at a chapter's end. If a chapter ends at 105
        // and the next begins at 201, clearing 105 gives 106 and then 201. After the last chapter
        // 106 stays, which still admits every dungeon up to 105.
        progress->dungeon = static_cast<uint16_t>(clear.dungeon + 1);
        if (chapter->dungeons.back().id != clear.dungeon) continue;
        // The successor is taken by position in the table, so chapter ids need not be consecutive.
        auto next = std::find_if(campaign.chapters.begin(), campaign.chapters.end(),
                                 [chapter](const CampaignChapter& c) { return &c == chapter; });
        if (next != campaign.chapters.end() && ++next != campaign.chapters.end()) {
            progress->chapter = next->id;
            if (!next->dungeons.empty()) progress->dungeon = next->dungeons.front().id;
        }
    }
    return s;
}

// A null state gives null too, so callers cover "no role" and "unknown difficulty" with one test.
CampaignService::Progress* CampaignService::findProgress(RoleState* s, uint8_t type) {
    if (s == nullptr) return nullptr;
    auto found = s->progress.find(type);
    return found != s->progress.end() ? &found->second : nullptr;
}

const CampaignChapter* CampaignService::findChapter(uint16_t id) const {
    for (const CampaignChapter& chapter : m_world.campaign.chapters)
        if (chapter.id == id) return &chapter;
    return nullptr;
}

// `*dungeon` is written only on a match; callers set it to null beforehand and test the returned
// chapter. The first match wins, so a dungeon id has to be unique across chapters.
const CampaignChapter* CampaignService::findDungeon(uint16_t id, const CampaignDungeon** dungeon) const {
    for (const CampaignChapter& chapter : m_world.campaign.chapters) {
        for (const CampaignDungeon& d : chapter.dungeons) {
            if (d.id != id) continue;
            *dungeon = &d;
            return &chapter;
        }
    }
    return nullptr;
}

// A dungeon without a record counts as not perfect, and so does a chapter without dungeons, which
// would otherwise pass the loop untested.
bool CampaignService::perfect(const RoleState& s, uint8_t type, const CampaignChapter& chapter) const {
    auto found = s.chapters.find({type, chapter.id});
    if (found == s.chapters.end() || chapter.dungeons.empty()) return false;
    for (const CampaignDungeon& d : chapter.dungeons) {
        auto fought = found->second.dungeons.find(d.id);
        if (fought == found->second.dungeons.end() || fought->second.best < 3) return false;
    }
    return true;
}

// Looks up with `find` instead of `[]`, so asking about a dungeon never creates a record that
// `battleInfo` would then list.
const CampaignService::DungeonState* CampaignService::findState(const RoleState& s, uint8_t type, uint16_t chapter,
                                                                  uint16_t dungeon) const {
    auto c = s.chapters.find({type, chapter});
    if (c == s.chapters.end()) return nullptr;
    auto d = c->second.dungeons.find(dungeon);
    return d != c->second.dungeons.end() ? &d->second : nullptr;
}

CampaignService::DungeonState& CampaignService::dungeonState(RoleState& s, uint8_t type,
                                                             const CampaignChapter& chapter,
                                                             const CampaignDungeon& dungeon) {
    ChapterState& c = s.chapters[{type, chapter.id}];
    auto found = c.dungeons.find(dungeon.id);
    if (found != c.dungeons.end()) return found->second;
    // A new record starts with the full attempts and no stars; the caller fills in the result.
    return c.dungeons[dungeon.id] = DungeonState{dungeon.maxTimes, 0};
}

Bytes CampaignService::progressBody(const RoleState* s) const {
    // u16 count x {u8 type, u16 dungeon, u16 chapter, u16 dungeons won},
    // u16 count x u16 perfect chapter ids (of any difficulty).
    BodyWriter w;
    // Without a role both lists are sent with a count of 0, so the reply keeps its shape.
    if (s == nullptr) return w.u16(0).u16(0).bytes();
    w.u16(s->progress.size());
    for (const auto& entry : s->progress) {
        uint16_t won = 0;
        // The chapter map is keyed by (difficulty, chapter), so the key's first half picks this
        // difficulty's records; those with at least one star count as won.
        for (const auto& chapter : s->chapters)
            if (chapter.first.first == entry.first)
                for (const auto& d : chapter.second.dungeons) won += d.second.best > 0 ? 1 : 0;
        w.u8(entry.first).u16(entry.second.dungeon).u16(entry.second.chapter).u16(won);
    }
    // The list carries no difficulty, so a chapter perfect in two of them is entered once.
    std::vector<uint16_t> ids;
    for (const CampaignChapter& chapter : m_world.campaign.chapters)
        for (uint8_t type : m_world.campaign.types)
            if (perfect(*s, type, chapter) && std::find(ids.begin(), ids.end(), chapter.id) == ids.end())
                ids.push_back(chapter.id);
    w.u16(ids.size());
    for (uint16_t id : ids) w.u16(id);
    return w.bytes();
}

Bytes CampaignService::battleInfo(RoleState* s, const Bytes& body) {
    // u8 type, u16 chapter, u8 perfect reward taken, u16 count x {u16
    // dungeon, u16 attempts left, u8 best}, u16 dungeons in the chapter.
    BodyReader in(body);
    uint8_t type = 0;
    uint16_t chapterId = 0;
    // The reads go unchecked: a failed one leaves its variable at 0, and the reply echoes whatever
    // was read.
    in.u8(type);
    in.u16(chapterId);
    BodyWriter w;
    w.u8(type).u16(chapterId);
    const CampaignChapter* chapter = findChapter(chapterId);
    const size_t total = chapter != nullptr ? chapter->dungeons.size() : 0;
    const ChapterState* known = nullptr;
    if (s != nullptr) {
        auto found = s->chapters.find({type, chapterId});
        if (found != s->chapters.end()) known = &found->second;
    }
    // With nothing won in the chapter the reply has an empty list but still the chapter's total,
    // which is 0 for an unknown chapter.
    if (known == nullptr) return w.u8(0).u16(0).u16(total).bytes();
    w.u8(known->rewarded ? 1 : 0).u16(known->dungeons.size());
    for (const auto& d : known->dungeons) w.u16(d.first).u16(d.second.rest).u8(d.second.best);
    return w.u16(total).bytes();
}

Bytes CampaignService::challenge(RoleState* s, Role* role, const Bytes& body,
                                 peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint8_t type = 0;
    uint16_t dungeonId = 0;
    const bool read = in.u8(type) && in.u16(dungeonId);
    const CampaignDungeon* dungeon = nullptr;
    const CampaignChapter* chapter = read ? findDungeon(dungeonId, &dungeon) : nullptr;
    Progress* progress = findProgress(s, type);
    // Progress names the furthest open dungeon, so a lower id may be fought again and a higher one
    // is closed. A short body ends here as well, since `chapter` stays null. Past this test `s`
    // and `role` are set.
    if (chapter == nullptr || progress == nullptr || dungeonId > progress->dungeon)
        return BodyWriter().u8(kCampaignFightClosed).u16(0).bytes();
    // A dungeon gets its record with its first win; until then it has the day's attempts.
    const DungeonState* known = findState(*s, type, chapter->id, dungeonId);
    // Looked up without creating a record, since the fight may still be refused or lost.
    if ((known != nullptr ? known->rest : dungeon->maxTimes) == 0)
        return BodyWriter().u8(kFightNoAttempts).u16(0).bytes();
    if (role->energy < dungeon->cost) return BodyWriter().u8(kFightNoEnergy).u16(0).bytes();
    const CampaignFight& fight = m_world.campaign.fights[dungeon->fight];
    // The record's fight as the role's line-up plays it, against the
    // dungeon's own monsters where the chapter table places them.
    const FightBuilder builder(m_world);
    const std::vector<FightSeat> foes = builder.placed(dungeon->foes);
    const Bytes played = builder.withLineup(fight.body, kFightAt, *role, &foes);
    // This return has to come before the record is made and before attempts and energy are spent.
    if (fight.score == 0) return played;  // a lost fight changes nothing

    DungeonState& d = dungeonState(*s, type, *chapter, *dungeon);
    // Cannot wrap below 0: the attempts were checked above, and a record made just now starts from
    // the same `maxTimes`.
    d.rest = static_cast<uint16_t>(d.rest - 1);
    ++m_wins;
    d.best = std::max(d.best, fight.score);
    Progress& p = *progress;
    // Moves forward only, so winning an old dungeon again does not pull the progress back.
    if (p.dungeon <= dungeonId) p.dungeon = static_cast<uint16_t>(dungeonId + 1);
    // Progress already standing in a higher chapter keeps a repeated win here from reopening the
    // next one.
    if (chapter->dungeons.back().id == dungeonId && p.chapter <= chapter->id) {
        // The chapter is cleared: the next one opens.
        m_cleared.push_back(chapter->id);
        auto next = std::find_if(m_world.campaign.chapters.begin(), m_world.campaign.chapters.end(),
                                 [chapter](const CampaignChapter& c) { return &c == chapter; });
        if (next != m_world.campaign.chapters.end() && ++next != m_world.campaign.chapters.end()) {
            p.chapter = next->id;
            // Taking the larger id keeps a progress that is already further on.
            if (!next->dungeons.empty()) p.dungeon = std::max(p.dungeon, next->dungeons.front().id);
        }
    }
    // Has to precede `gainAndPush`, which sends the role's energy as it stands.
    role->energy = static_cast<uint16_t>(role->energy - dungeon->cost);
    // Without a reward of its own the dungeon pays what the recorded fight shows, so the body
    // already built is the right reply.
    if (!dungeon->ownReward) {
        gainAndPush(*role, fight.roleExp, fight.coin, replier);
        grantItems(*role, fight.items, m_world.itemGrowth, replier);
        return played;
    }
    gainAndPush(*role, dungeon->roleExp, dungeon->coin, replier);
    grantItems(*role, dungeon->drops, m_world.itemGrowth, replier);
    // The fight with the dungeon's own reward: present, coins, role
    // experience, an entry with the dungeon's general experience for each
    // general of the line-up (the record's entries without one), the
    // reserved field, the dungeon's drops, no generals; then the score.
    const size_t rewardAt = played.size() - (fight.body.size() - fight.rewardAt);
    Bytes reply(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(rewardAt));
    std::vector<std::pair<uint8_t, uint8_t>> entries;
    // Seats count from 1 and the reply's index from 0. The second number is the level-up field,
    // sent as 0 here.
    for (const FightSeat& seat : builder.lineup(*role))
        entries.emplace_back(static_cast<uint8_t>(seat.position - 1), 0);
    if (entries.empty()) entries = fight.gerEntries;
    BodyWriter w;
    w.u16(1).u32(dungeon->coin).u32(dungeon->roleExp).u16(entries.size());
    for (const auto& [index, levelUp] : entries) w.u8(index).u32(dungeon->gerExp).u8(levelUp);
    w.u32(0);
    writeDrops(w, dungeon->drops);
    w.u16(0).u8(fight.score);
    reply.insert(reply.end(), w.bytes().begin(), w.bytes().end());
    return reply;
}

// Looks through the difficulties in the data's order and grants one reward per request. A chapter
// perfect in two difficulties can thus be claimed twice, and "already taken" is answered only when
// no unclaimed one is left.
Bytes CampaignService::perfectReward(RoleState* s, const Bytes& body) {
    uint16_t chapterId = 0;
    const CampaignChapter* chapter = BodyReader(body).u16(chapterId) ? findChapter(chapterId) : nullptr;
    if (s == nullptr || chapter == nullptr) return BodyWriter().u8(kRewardNotPerfect).bytes();
    bool taken = false;
    for (uint8_t type : m_world.campaign.types) {
        if (!perfect(*s, type, *chapter)) continue;
        // Inserts nothing, since `perfect` has just found this entry.
        ChapterState& c = s->chapters[{type, chapterId}];
        if (c.rewarded) {
            taken = true;
            continue;
        }
        c.rewarded = true;
        return BodyWriter().u8(kRewardGranted).bytes();
    }
    return BodyWriter().u8(taken ? kCampaignRewardTaken : kRewardNotPerfect).bytes();
}

Bytes CampaignService::sweep(RoleState* s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    // 1, u8 sweeps done, u16 count x {u32 coin, u32 role exp, u16 0 general
    // entries, u32 reserved, the drops (with the dungeon's own reward; none
    // else), u16 0 generals}.
    uint16_t dungeonId = 0;
    const CampaignDungeon* dungeon = nullptr;
    const CampaignChapter* chapter = BodyReader(body).u16(dungeonId) ? findDungeon(dungeonId, &dungeon) : nullptr;
    const Progress* progress = findProgress(s, kSweepType);
    if (chapter == nullptr || progress == nullptr || dungeonId > progress->dungeon)
        return BodyWriter().u8(kSweepClosed).bytes();
    const DungeonState* known = findState(*s, kSweepType, chapter->id, dungeonId);
    // A missing record means the dungeon was never won, so it gets the same refusal as too few
    // stars.
    if (known == nullptr || known->best < 3) return BodyWriter().u8(kSweepNotThreeStars).bytes();
    DungeonState& d = dungeonState(*s, kSweepType, *chapter, *dungeon);
    if (d.rest == 0) return BodyWriter().u8(kSweepNoAttempts).bytes();
    // No energy at all refuses even a dungeon that costs nothing.
    if (role->energy == 0 || role->energy < dungeon->cost)
        return BodyWriter().u8(kSweepNoEnergy).bytes();
    // The smallest of three limits applies. With 5 sweeps allowed, 3 attempts left, energy 25 and
    // a cost of 10, the limits are 5, 3 and 2, so 2 sweeps run and leave 1 attempt and energy 5. A
    // cost of 0 skips the division.
    uint16_t sweeps = std::min<uint16_t>(m_world.campaign.sweepTimes, d.rest);
    if (dungeon->cost > 0) sweeps = std::min<uint16_t>(sweeps, static_cast<uint16_t>(role->energy / dungeon->cost));
    const CampaignFight& fight = m_world.campaign.fights[dungeon->fight];
    const uint32_t coin = dungeon->ownReward ? dungeon->coin : fight.coin;
    const uint32_t roleExp = dungeon->ownReward ? dungeon->roleExp : fight.roleExp;
    d.rest = static_cast<uint16_t>(d.rest - sweeps);
    m_wins += sweeps;
    role->energy = static_cast<uint16_t>(role->energy - sweeps * dungeon->cost);
    // Widened to 64 bits before multiplying, so the totals of several sweeps do not overflow 32
    // bits.
    gainAndPush(*role, static_cast<uint64_t>(roleExp) * sweeps, static_cast<uint64_t>(coin) * sweeps, replier);
    const std::vector<std::pair<uint16_t, uint32_t>> none;
    const std::vector<std::pair<uint16_t, uint32_t>>& drops = dungeon->ownReward ? dungeon->drops : none;
    std::vector<std::pair<uint16_t, uint32_t>> dropped;
    // The items are granted in one call for all sweeps, while the reply below lists the drops
    // sweep by sweep.
    for (uint16_t i = 0; i < sweeps; ++i) dropped.insert(dropped.end(), drops.begin(), drops.end());
    grantItems(*role, dropped, m_world.itemGrowth, replier);
    BodyWriter w;
    w.u8(kSweepDone).u8(sweeps).u16(sweeps);
    for (uint16_t i = 0; i < sweeps; ++i) {
        w.u32(coin).u32(roleExp).u16(0).u32(0);
        writeDrops(w, drops);
        w.u16(0);
    }
    return w.bytes();
}

// The energy push goes out before experience and coins are added, so callers must have taken the
// fight's cost off already.
void CampaignService::gainAndPush(Role& role, uint64_t exp, uint64_t coin,
                                  peernet::FrameServer::Replier& replier) const {
    replier.send(10114, BodyWriter().u16(role.energy).u32(energyDue(role, m_world, systemNow())).bytes());
    gainExpAndCoins(role, exp, coin, m_world.campaign.levels, replier);
}

}  // namespace devserver
