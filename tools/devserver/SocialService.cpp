/*
 * Turns social requests into reply bodies and changes to per-account state, which is created on
 * first use and seeded from the world's data. A request goes through answer, which offers it to
 * the invitations first and then picks the method that reads the body and builds the reply. Timed
 * work runs apart from requests: friendTick and speakerDue compare the clock with times kept in
 * the same state and hand back bodies for the caller to send. Durations in the world's data are
 * counted from the server's start second, so they become absolute times only when a reply is
 * written.
 */
#include "SocialService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "SystemClock.h"
#include "detail/RoleHelpers.h"

#include <algorithm>

namespace devserver {

using detail::roleOf;

namespace {

/// 12603's body for a line sent at `time`.
Bytes chatPush(uint8_t channel, const std::string& name, const std::string& text, uint8_t title, uint32_t time,
               uint32_t role, const std::string& location) {
    // The time is widened to 64 bits here, while the role stays at 32. A player's own line passes
    // an empty location; the scripted speaker's lines bring theirs.
    return BodyWriter().u8(channel).string(name).string(text).u8(title).u64(time).u32(role).string(location).bytes();
}

}  // namespace

// m_start is read through m_clock, so m_clock must stay declared before m_start in the class. A
// null clock falls back to systemNow.
SocialService::SocialService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(log), m_clock(clock ? std::move(clock) : Clock(systemNow)), m_start(m_clock()),
      m_invites(world, log) {}

// Finds the account's state or fills it on first use, guarded by started. Mutes and friends are
// copies, so changes to them leave the world's data as it was. A null account uses the entry under
// key 0, which gets no friend book. The reference stays valid while other accounts are added,
// since a std::map does not move its entries.
SocialService::Player& SocialService::player(const AccountEntry* account) {
    Player& p = m_players[account ? account->account.accid : 0];
    if (!p.started) {
        p.started = true;
        p.mutes = m_world.social.mutes;
        p.giftsLeft = m_world.social.giftsPerDay;
        // Whole days since the clock's zero: second 172805 gives day 2. friendPushes compares this
        // number to notice a new day.
        p.day = m_clock() / 86400;
        p.nextHomeLandAt = m_clock() + kHomeLandTurn;
        for (const FriendBook& book : m_world.social.friendBooks)
            if (account != nullptr && book.account == account->account.name) p.friends = book.friends;
    }
    return p;
}

// The account comes in const, yet the invitations and the taking of energy may change it, hence
// the casts. The object behind the pointer must therefore not itself be const.
bool SocialService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           const AccountEntry* account, const InGame& inGame) {
    if (m_invites.answer(frame, replier, const_cast<AccountEntry*>(account))) return true;
    switch (frame.id) {
        case 12601: talk(frame.body, account, replier, inGame); return true;
        case 12604:
        case 12605: {
            // Mute and unmute take no reply; a body without a name, or with
            // a name longer than any role's, changes nothing.
            std::string name;
            if (!BodyReader(frame.body).string(name) || account == nullptr) return true;
            if (name.size() > kMaxMutedName) {
                m_log("chat " + std::string(frame.id == 12604 ? "mute" : "unmute") + " of a name of " +
                      std::to_string(name.size()) + " bytes, no role's: not kept");
                return true;
            }
            std::vector<std::string>& mutes = player(account).mutes;
            const auto found = std::find(mutes.begin(), mutes.end(), name);
            if (frame.id == 12604 && found == mutes.end()) {
                // Dropping the front entry before the push keeps a full list at 100 names. Muting
                // a name already in the list leaves it at its old place, so it does not become the
                // latest. The erase invalidates the found iterator, but the unmute branch that
                // uses it belongs to the other id.
                if (mutes.size() >= kMaxMutes) mutes.erase(mutes.begin());
                mutes.push_back(name);
            }
            if (frame.id == 12605 && found != mutes.end()) mutes.erase(found);
            m_log("chat " + std::string(frame.id == 12604 ? "mute " : "unmute ") + name);
            return true;
        }
        case 12606: {
            BodyWriter out;
            const std::vector<std::string>& mutes = player(account).mutes;
            out.u16(mutes.size());
            for (const std::string& name : mutes) out.string(name);
            replier.send(12607, out.bytes());
            return true;
        }
        case 12608: replier.send(12609, recent(frame.body, account)); return true;
        case 11701: replier.send(11702, friendList(frame.body, account)); return true;
        case 11706: replier.send(11707, playersToAdd(player(account), "", false)); return true;
        case 11720: {
            std::string name;
            // A name that can't be read gives an empty list; a readable one searches all the
            // world's players, friends included.
            replier.send(11721, BodyReader(frame.body).string(name) ? playersToAdd(player(account), name, true)
                                                                    : BodyWriter().u16(0).bytes());
            return true;
        }
        case 11708: {
            // Stays empty when the invitation is refused, so 11740 goes out only for a friend just
            // added.
            std::optional<FriendEntry> accepted;
            replier.send(11709, invite(frame.body, account, accepted));
            if (accepted) {
                BodyWriter body;
                body.u8(1);
                writeFriend(body, *accepted);
                replier.send(11740, body.bytes());
            }
            return true;
        }
        case 11730: replier.send(11731, removeFriend(frame.body, account)); return true;
        case 11741: replier.send(11742, sendEnergy(frame.body, account)); return true;
        case 11744: takeEnergy(frame.body, const_cast<AccountEntry*>(account), false, replier); return true;
        case 11747: takeEnergy(frame.body, const_cast<AccountEntry*>(account), true, replier); return true;
        case 10132: replier.send(10133, BodyWriter().u8(m_world.social.feedbackOpen ? 1 : 0).bytes()); return true;
        case 10134: replier.send(10135, feedback(frame.body, account)); return true;
        default: return false;
    }
}

// Checks run from the body's form to the role, the length and the pace, and the first failure is
// answered alone. An accepted line is confirmed to its sender before it is relayed.
void SocialService::talk(const Bytes& body, const AccountEntry* account, peernet::FrameServer::Replier& replier,
                         const InGame& inGame) {
    BodyReader in(body);
    uint8_t channel = 0;
    std::string text;
    const Role* role = roleOf(account);
    if (!in.u8(channel) || !in.string(text) || text.empty() || (channel != 1 && channel != 3)) {
        replier.send(12602, BodyWriter().u8(kTalkRefused).bytes());
        return;
    }
    if (role == nullptr) {
        replier.send(12602, BodyWriter().u8(kTalkLocked).bytes());
        return;
    }
    if (text.size() > kMaxTalk) {
        replier.send(12602, BodyWriter().u8(kTalkTooLong).bytes());
        return;
    }
    const uint32_t now = m_clock();
    std::optional<uint32_t>& last = player(account).lastTalk;
    // With a last line at second 1000, one at 1009 is refused and one at 1010 passes. The time is
    // stored only after this check, so a refused line does not restart the wait.
    if (last && now - *last < kTalkInterval) {
        replier.send(12602, BodyWriter().u8(kTalkTooFast).bytes());
        return;
    }
    last = now;
    replier.send(12602, BodyWriter().u8(kTalkOk).u8(channel).bytes());
    const Bytes push = chatPush(channel, role->name, text, role->title, now, account->account.accid, "");
    // Kept for the recent lines a later login asks for.
    ChatLine said;
    said.channel = channel;
    said.name = role->name;
    said.text = text;
    said.title = role->title;
    said.role = account->account.accid;
    // m_said and m_saidAt are matched by index in recent, so both must be pushed and popped
    // together.
    m_said.push_back(std::move(said));
    m_saidAt.push_back(now);
    if (m_said.size() > kKeptLines) {
        m_said.pop_front();
        m_saidAt.pop_front();
    }
    // The sender is not skipped: its own line comes back as a push if its connection is in the
    // list. Mute lists are not consulted here; an account fetches its own with 12606.
    for (const auto& [connection, other] : inGame) replier.sendTo(connection, 12603, push);
    m_log("chat " + role->name + ": " + text);
}

// Gathers pointers with their times from three sources, sorts them by time and keeps the newest.
// The pointers reach into the world's lines and m_said, neither of which changes before the body
// is written.
Bytes SocialService::recent(const Bytes& body, const AccountEntry* account) {
    uint8_t channel = 0;
    if (!BodyReader(body).u8(channel)) return BodyWriter().u8(0).u16(0).bytes();
    std::vector<std::pair<uint32_t, const ChatLine*>> lines;
    // ago counts back from the server's start and is capped so the unsigned subtraction can't
    // wrap: a start of 1000 and an ago of 1500 give time 0.
    for (const ChatLine& line : m_world.social.recent)
        if (line.channel == channel) lines.emplace_back(m_start - std::min(m_start, line.ago), &line);
    if (account != nullptr) {
        const SpeakerTurn& turn = player(account).speaker;
        // heardAt[i] is the time of speaker line i, because speakerDue adds one time for each line
        // in order. Lines the account has not heard yet have no entry and stay out.
        for (size_t i = 0; i < turn.heardAt.size() && i < m_world.social.speaker.size(); ++i)
            if (m_world.social.speaker[i].channel == channel) lines.emplace_back(turn.heardAt[i], &m_world.social.speaker[i]);
    }
    for (size_t i = 0; i < m_said.size(); ++i)
        if (m_said[i].channel == channel) lines.emplace_back(m_saidAt[i], &m_said[i]);
    // A stable sort keeps lines of the same second in the order gathered, so two lines players
    // said within one second do not swap.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Cuts from the old end: of 130 lines the first 30 go.
    if (lines.size() > kKeptLines) lines.erase(lines.begin(), lines.end() - static_cast<long>(kKeptLines));
    BodyWriter out;
    out.u8(channel).u16(lines.size());
    for (const auto& [time, line] : lines)
        out.u8(0).string(line->name).string(line->text).u8(line->title).u64(time).u32(line->role).u8(0)
            .string(line->location);
    return out.bytes();
}

// Title and content come from one reader, so the title must be read first. Only an accepted
// feedback starts the waiting time, and both limits count bytes.
Bytes SocialService::feedback(const Bytes& body, const AccountEntry* account) {
    auto result = [](uint8_t code) { return BodyWriter().u8(code).bytes(); };
    if (!m_world.social.feedbackOpen || account == nullptr) return result(kFeedbackClosed);
    BodyReader in(body);
    std::string title, content;
    if (!in.string(title) || title.empty()) return result(kFeedbackNoTitle);
    if (title.size() > kMaxFeedbackTitle) return result(kFeedbackTitleLong);
    if (!in.string(content) || content.empty()) return result(kFeedbackNoContent);
    if (content.size() > kMaxFeedbackContent) return result(kFeedbackContentLong);
    Player& p = player(account);
    const uint32_t now = m_clock();
    // Zero means no feedback yet. The limit is inclusive: after one at second 1000, another at
    // 1600 is still too soon and 1601 passes.
    if (p.lastFeedback != 0 && now - p.lastFeedback <= kFeedbackInterval) return result(kFeedbackTooSoon);
    p.lastFeedback = now;
    m_feedbacks.emplace_back(title, content);
    m_log("feedback \"" + title + "\"");
    return result(kFeedbackOk);
}

// Writes one friend record in a fixed field order, turning stored durations into absolute times.
// An offlineFor or goldFor of zero is written as time 0 instead of the start second.
void SocialService::writeFriend(BodyWriter& out, const FriendEntry& f, uint32_t restUntil) const {
    const uint32_t logout = f.offlineFor == 0 ? 0 : m_start - std::min(m_start, f.offlineFor);
    const uint32_t goldEnd = f.goldFor == 0 ? 0 : m_start + f.goldFor;
    out.u32(f.role).u8(f.male ? 1 : 2).u8(f.level).u8(f.title).string(f.name).u64(f.power).u32(logout);
    out.string(f.location).u32(f.head).u32(restUntil).u32(f.monster).u16(f.rank).u8(f.gift ? 1 : 0).u8(f.sent ? 2 : 1);
    // The gold window is written as opening one second before the server's start, so it is already
    // open. With a start of 1000 and a goldFor of 60 it runs from 999 to 1060.
    out.u32(f.gift ? m_start : 0).u32(f.goldFor == 0 ? 0 : m_start - 1).u32(goldEnd).u32(0).u32(0);
}

// Kind 1 carries the friends and kind 2 an empty list. Any other or unreadable kind is answered
// with 0 and no list count, but the gift numbers still follow.
Bytes SocialService::friendList(const Bytes& body, const AccountEntry* account) {
    uint8_t kind = 0;
    Player& p = player(account);
    BodyWriter out;
    // A list type the server does not keep reads as no list.
    if (!BodyReader(body).u8(kind) || (kind != 1 && kind != 2))
        return out.u8(0).u8(p.giftsLeft).u8(m_world.social.giftsPerDay).bytes();
    out.u8(kind);
    if (kind == 2) {
        out.u16(0);
    } else {
        out.u16(p.friends.size());
        // The lookup adds a zero entry for a friend who has had no Home Land turn, which is
        // written as no rest time.
        for (const FriendEntry& f : p.friends) writeFriend(out, f, p.restUntil[f.role]);
    }
    return out.u8(p.giftsLeft).u8(m_world.social.giftsPerDay).bytes();
}

Bytes SocialService::playersToAdd(Player& p, const std::string& name, bool search) const {
    std::vector<const FriendEntry*> found;
    for (const FriendEntry& f : m_world.social.players) {
        const bool isFriend = std::any_of(p.friends.begin(), p.friends.end(),
                                          [&f](const FriendEntry& g) { return g.role == f.role; });
        // A search matches part of a name by exact bytes and keeps friends in the result; an empty
        // name matches nobody. Without a search, present friends are left out.
        if (search ? (!name.empty() && f.name.find(name) != std::string::npos) : !isFriend) found.push_back(&f);
    }
    BodyWriter out;
    out.u16(found.size());
    for (const FriendEntry* f : found) {
        // Checked again for the record because a search can find friends: they are marked 2,
        // others 1.
        const bool isFriend = std::any_of(p.friends.begin(), p.friends.end(),
                                          [f](const FriendEntry& g) { return g.role == f->role; });
        const uint32_t logout = f->offlineFor == 0 ? 0 : m_start - std::min(m_start, f->offlineFor);
        out.u32(f->role).u8(f->male ? 1 : 2).u8(f->level).u8(f->title).string(f->name).u64(f->power).u32(logout);
        out.string(f->location).u32(f->head).u8(isFriend ? 2 : 1);
    }
    return out.bytes();
}

// Only a role among the world's players can be invited, and not the account's own. An unreadable
// body leaves role at 0, but the read flag refuses it whatever the lookup finds.
Bytes SocialService::invite(const Bytes& body, const AccountEntry* account, std::optional<FriendEntry>& accepted) {
    uint32_t role = 0;
    const bool read = BodyReader(body).u32(role);
    const auto known = std::find_if(m_world.social.players.begin(), m_world.social.players.end(),
                                    [role](const FriendEntry& f) { return f.role == role; });
    if (!read || account == nullptr || known == m_world.social.players.end() || role == account->account.accid)
        return BodyWriter().u8(kInviteFailed).bytes();
    Player& p = player(account);
    if (std::any_of(p.friends.begin(), p.friends.end(), [role](const FriendEntry& f) { return f.role == role; }))
        return BodyWriter().u8(kAlreadyFriend).bytes();
    // The copy starts with no waiting gift and no energy sent, whatever the world's record says,
    // so sendEnergy accepts the new friend at once.
    FriendEntry added = *known;
    added.gift = false;
    added.sent = false;
    p.friends.push_back(added);
    accepted = added;
    m_log("friend invite " + std::to_string(role) + ", accepted");
    return BodyWriter().u8(kInviteSent).bytes();
}

// Unlike invite, this accepts a role the world has no record of and keeps just its id and name.
// Role 0, the account itself and a present friend change nothing.
void SocialService::befriend(const AccountEntry& account, uint32_t role, const std::string& name) {
    Player& p = player(&account);
    if (role == 0 || role == account.account.accid ||
        std::any_of(p.friends.begin(), p.friends.end(), [role](const FriendEntry& f) { return f.role == role; }))
        return;
    const auto known = std::find_if(m_world.social.players.begin(), m_world.social.players.end(),
                                    [role](const FriendEntry& f) { return f.role == role; });
    FriendEntry added;
    if (known != m_world.social.players.end()) {
        added = *known;
    } else {
        added.role = role;
        added.name = name;
    }
    added.gift = false;
    added.sent = false;
    p.friends.push_back(added);
    m_log("friend request of " + std::to_string(role) + " agreed");
}

// Only kind 1 removes. A pending entry in takenAt is left for friendPushes, which drops it once
// the friend is no longer found.
Bytes SocialService::removeFriend(const Bytes& body, const AccountEntry* account) {
    BodyReader in(body);
    uint8_t kind = 0;
    uint32_t role = 0;
    if (!in.u8(kind) || !in.u32(role) || account == nullptr) return BodyWriter().u8(0).bytes();
    Player& p = player(account);
    const auto found =
        std::find_if(p.friends.begin(), p.friends.end(), [role](const FriendEntry& f) { return f.role == role; });
    if (kind != 1 || found == p.friends.end()) return BodyWriter().u8(0).bytes();
    p.friends.erase(found);
    return BodyWriter().u8(1).u8(kind).u32(role).bytes();
}

// Marks the friend as sent to and nothing more. The mark holds until friendPushes clears it on a
// new day, and until then a second try gets kCannotSend.
Bytes SocialService::sendEnergy(const Bytes& body, const AccountEntry* account) {
    uint32_t role = 0;
    if (!BodyReader(body).u32(role) || account == nullptr) return BodyWriter().u8(kNotAFriend).bytes();
    Player& p = player(account);
    const auto found =
        std::find_if(p.friends.begin(), p.friends.end(), [role](const FriendEntry& f) { return f.role == role; });
    if (found == p.friends.end()) return BodyWriter().u8(kNotAFriend).bytes();
    if (found->sent) return BodyWriter().u8(kCannotSend).bytes();
    found->sent = true;
    return BodyWriter().u8(kEnergySent).u32(role).bytes();
}

// Every refusal comes before any change to energy, gifts or counters. The listed form reads all
// its ids first, so a body shorter than its count is refused as a whole.
void SocialService::takeEnergy(const Bytes& body, AccountEntry* account, bool all,
                               peernet::FrameServer::Replier& replier) {
    const auto refuse = [&](uint8_t result) { replier.send(11745, BodyWriter().u8(result).bytes()); };
    std::vector<uint32_t> wanted;
    if (!all) {
        BodyReader in(body);
        uint16_t count = 0;
        if (!in.u16(count)) return refuse(kWrongTarget);
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t role = 0;
            if (!in.u32(role)) return refuse(kWrongTarget);
            wanted.push_back(role);
        }
    }
    if (account == nullptr || !account->account.role) return refuse(kWrongTarget);
    Role& role = *account->account.role;
    Player& p = player(account);
    if (p.giftsLeft == 0) return refuse(kNoTakesLeft);
    if (role.energy >= m_world.energyMax) return refuse(kEnergyFull);
    std::vector<uint32_t> taken;
    // Gifts are taken in the order of the friend list, not of the request. With two takes left and
    // three gifts wanted, the first two in the list are taken and the third stays waiting.
    for (FriendEntry& f : p.friends) {
        if (!f.gift || p.giftsLeft == 0) continue;
        if (!all && std::find(wanted.begin(), wanted.end(), f.role) == wanted.end()) continue;
        f.gift = false;
        f.sent = true;  // a taken gift is answered with one
        --p.giftsLeft;
        taken.push_back(f.role);
        // Starts the wait after which friendPushes gives this friend a new gift.
        p.takenAt[f.role] = m_clock();
    }
    if (taken.empty()) return refuse(kNothingToTake);
    // Each gift is one point of energy, up to the cap; the header hears the new count first.
    role.energy = static_cast<uint16_t>(std::min<size_t>(role.energy + taken.size(), m_world.energyMax));
    replier.send(10114, BodyWriter()
                                .u16(role.energy)
                                .u32(energyDue(role, m_world, m_clock()))
                                .bytes());
    BodyWriter out;
    // The leading 0 marks success; the refusal codes on the same id start at 1.
    out.u8(0).u16(taken.size());
    for (uint32_t id : taken) out.u32(id);
    m_log("friend gifts taken " + std::to_string(taken.size()));
    replier.send(11745, out.u8(p.giftsLeft).bytes());
}

// ---- Friend pushes

void SocialService::roleEntered(const AccountEntry* account) {
    // A new account's state already starts with this wait; setting it here also covers an account
    // that returns with an old, long past turn time.
    player(account).nextHomeLandAt = m_clock() + kHomeLandTurn;
}

// The position in players travels with each push as its index, so null entries and those without a
// role are skipped without shifting the others.
void SocialService::friendTick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out) {
    const uint32_t now = m_clock();
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i] != nullptr && players[i]->account.role) friendPushes(player(players[i]), i, now, out);
}

// The Home Land part must stay last, because it returns early when no turn is due.
void SocialService::friendPushes(Player& p, size_t index, uint32_t now, std::vector<PlayerPush>& out) {
    // Gifts sent again.
    for (auto it = p.takenAt.begin(); it != p.takenAt.end();) {
        const uint32_t role = it->first;
        const auto f = std::find_if(p.friends.begin(), p.friends.end(),
                                    [role](const FriendEntry& g) { return g.role == role; });
        // A friend removed since the gift was taken gets no push, and the entry goes.
        if (f == p.friends.end()) {
            it = p.takenAt.erase(it);
            continue;
        }
        if (now - it->second < kGiftAgainDelay) {
            ++it;
            continue;
        }
        // erase returns the next entry, which is why the loop itself has no increment. A gift
        // taken at second 1000 is renewed from 1060 on.
        it = p.takenAt.erase(it);
        f->gift = true;
        out.push_back({index, 11743, BodyWriter().u32(role).bytes()});
    }
    // A new day: energy may be sent to every friend again.
    if (now / 86400 != p.day) {
        // The day is compared, not timed, so an account away at midnight gets its new takes and
        // cleared marks on its first tick afterwards. Only friends marked as sent to are pushed.
        p.day = now / 86400;
        p.giftsLeft = m_world.social.giftsPerDay;
        for (FriendEntry& f : p.friends) {
            if (!f.sent) continue;
            f.sent = false;
            out.push_back({index, 11746, BodyWriter().u32(f.role).u8(1).bytes()});
        }
    }
    // One friend's Home Land turn.
    if (now < p.nextHomeLandAt) return;
    // Set before the search for keepers, so an account whose friends have none waits a full turn
    // before looking again.
    p.nextHomeLandAt = now + kHomeLandTurn;
    std::vector<FriendEntry*> keepers;
    for (FriendEntry& f : p.friends)
        if (f.monster != 0) keepers.push_back(&f);
    if (keepers.empty()) return;
    // The counter walks round the keepers: with three of them, turns 0, 1, 2, 3 pick the first,
    // second, third and first again.
    FriendEntry& f = *keepers[p.homeLandTurn++ % keepers.size()];
    // Kept as well as pushed, so a friend list asked for later shows the same rest time.
    p.restUntil[f.role] = now + kHomeLandRest;
    f.rank = static_cast<uint16_t>(std::min<int>(f.rank + 1, 20));
    // goldFor counts from the server's start, as writeFriend expects. With a start of 1000 and now
    // 1500 it becomes 560, so the window ends at 1560, 60 seconds from now.
    f.goldFor = now + kGoldWindow - std::min(now, m_start);
    out.push_back({index, 20230, BodyWriter().u32(f.role).u32(now + kHomeLandRest).bytes()});
    out.push_back({index, 20231, BodyWriter().u32(f.role).u32(f.monster).u16(f.rank).bytes()});
    out.push_back({index, 20232, BodyWriter().u32(f.role).u32(m_start - 1).u32(m_start + f.goldFor).u32(0).u32(0).bytes()});
}

// The first call only sets the time of the first line. With an interval of 30 and a first call at
// second 1000, lines fall due at 1030 and 1060; a late call moves the following ones back, as the
// next time counts from now. Once next reaches the end, nothing more is said.
bool SocialService::speakerDue(SpeakerTurn& turn, Bytes& body) {
    const std::vector<ChatLine>& lines = m_world.social.speaker;
    const uint32_t now = m_clock();
    const auto interval = static_cast<uint32_t>(m_world.social.speakerInterval);
    if (turn.at == 0) turn.at = now + interval;
    if (turn.next >= lines.size() || now < turn.at) return false;
    turn.at = now + interval;
    const ChatLine& line = lines[turn.next++];
    // Must grow in step with next, since recent pairs these times with the speaker's lines by
    // index.
    turn.heardAt.push_back(now);
    body = chatPush(line.channel, line.name, line.text, line.title, now, line.role, line.location);
    return true;
}

bool SocialService::speakerDue(const AccountEntry* account, Bytes& body) {
    return account != nullptr && speakerDue(player(account).speaker, body);
}

}  // namespace devserver
