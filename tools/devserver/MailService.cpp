/*
 * Serves an account's letters and battle reports: the request id picks a handler, which parses the
 * body, works on that account's Box and returns the bytes that go out as the reply. A Box is
 * filled from the world's data on first use and then lives in memory, so deletions and new mail
 * stay in it. One uid counter serves letters and reports, a higher uid means newer, and paging
 * depends on the lists being sorted that way. Sending times are kept as an offset back from the
 * Box's start. Listing an entry marks it read, so a letter reply counts the unread after its page
 * is built.
 */
#include "MailService.h"

#include "SystemClock.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <chrono>

namespace devserver {
namespace {

// Letters use tables 1 to 3 and reports 4 and 5; unreadCounts() gives table t slot t - 1 of its
// five.
bool isLetterTable(uint8_t table) { return table >= 1 && table <= 3; }
bool isReportTable(uint8_t table) { return table == 4 || table == 5; }

/// Newest first.
template <typename T>
void sortNewestFirst(std::vector<T>& list) {
    std::sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.uid > b.uid; });
}

/// Up to a page of the entries of `table` whose uid is below `below` (all
/// when 0), newest first, written by `write` after their u16 count, as many
/// as fit in `room` bytes with the count; each sent one is read. The rest
/// come on the next page, which starts below the last one sent; an entry
/// that does not fit even alone is passed over, so the ones after it stay
/// reachable.
template <typename T, typename Write>
Bytes page(std::vector<T>& list, uint8_t table, uint64_t below, size_t room, const Write& write) {
    Bytes entries;
    size_t count = 0;
    for (T& entry : list) {
        if (entry.table != table || (below != 0 && entry.uid >= below)) continue;
        // Tested after the filter, so entries of other tables use up no places, and the loop ends
        // at the first matching entry beyond a full page.
        if (count == MailService::kPageSize) break;
        BodyWriter one;
        write(one, entry);
        // The 2 is the u16 count written ahead of the entries. With a room of 100, 60 bytes
        // gathered and an entry of 40, the sum is 102, so the page ends here and that entry opens
        // the next one.
        if (2 + entries.size() + one.bytes().size() > room) {
            if (count == 0) continue;
            break;
        }
        entries.insert(entries.end(), one.bytes().begin(), one.bytes().end());
        // Changes the entry held in the mailbox, which is why the list is not taken as const.
        entry.unread = false;
        ++count;
    }
    Bytes out = BodyWriter().u16(count).bytes();
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

/// What a list reply holds besides its entries: at most a result, the
/// table, the replace byte and the five unread counts (u16 5, five bytes).
constexpr size_t kListFrame = 3 + 7;
/// The room for a list's entries and their count in one frame.
constexpr size_t kListRoom = peernet::FrameServer::kMaxBody - kListFrame;

}  // namespace

MailService::MailService(WorldState& state, Clock clock)
    : m_state(state), m_clock(clock ? std::move(clock) : Clock(systemNow)) {
    // The counter starts at the highest uid across the data's mailboxes, not one account's: if
    // that is 57, the first letter or report filed here gets 58 and sorts above whatever a box
    // loads.
    for (const Mailbox& b : m_state.world().mail.boxes) {
        for (const MailLetter& l : b.letters) m_lastUid = std::max(m_lastUid, l.uid);
        for (const MailReport& r : b.reports) m_lastUid = std::max(m_lastUid, r.uid);
    }
}

MailService::Box& MailService::box(const AccountEntry* account) {
    // A null account maps to key 0 and is returned below before the data is looked at.
    Box& b = m_boxes[account ? account->account.accid : 0];
    if (b.started) return b;
    b.started = true;
    // Offsets in the data count back from this first use: an ago of 3600 shows as sent one hour
    // before the box was first opened.
    b.start = m_clock();
    if (account == nullptr) return b;
    for (const Mailbox& data : m_state.world().mail.boxes) {
        if (data.account != account->account.name) continue;
        // A copy, so taking or deleting mail leaves the world's data as it is; the started flag
        // keeps deleted mail from being loaded again.
        b.letters = data.letters;
        b.reports = data.reports;
    }
    sortNewestFirst(b.letters);
    sortNewestFirst(b.reports);
    return b;
}

bool MailService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account,
                         const ConnectionOf& connectionOf) {
    // Null without a login or while the account has no role; take() then refuses and leaves the
    // letter in place.
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 11420: replier.send(11421, unreadCounts(box(account))); return true;
        case 11401: replier.send(11402, letters(box(account), frame.body, false)); return true;
        case 11430: replier.send(11431, letters(box(account), frame.body, true)); return true;
        // take() runs while the arguments are evaluated, so its item and general pushes are sent
        // before 11407 goes out.
        case 11406: replier.send(11407, take(box(account), role, frame.body, replier)); return true;
        case 11408: replier.send(11409, remove(box(account), frame.body)); return true;
        case 11440: replier.send(11441, agree(account, box(account), frame.body)); return true;
        case 11410: replier.send(11411, send(account, frame.body, replier, connectionOf)); return true;
        case 11501: replier.send(11502, reportList(box(account), frame.body)); return true;
        case 11510: replier.send(11511, reportPage(box(account), frame.body)); return true;
        case 11520: replier.send(11521, replay(box(account), frame.body)); return true;
        default: return false;
    }
}

void MailService::addReport(const AccountEntry& account, MailReport report, peernet::FrameServer::Replier& replier) {
    Box& b = box(&account);
    report.uid = ++m_lastUid;
    report.unread = true;
    // Filed now: start - ago must give now (unsigned arithmetic wraps both ways).
    report.ago = b.start - m_clock();
    // The new uid is above those already filed, so placing the report in front keeps the list
    // newest first without a sort.
    b.reports.insert(b.reports.begin(), report);
    uint16_t unread = 0;
    // The push has a u16 for this count, while the count list in unreadCounts() has one byte per
    // table.
    for (const MailReport& r : b.reports) unread = static_cast<uint16_t>(unread + (r.table == report.table && r.unread));
    replier.send(11531, BodyWriter().u8(report.table).u16(unread).bytes());
}

void MailService::addLetter(const AccountEntry& account, MailLetter letter, peernet::FrameServer::Replier& replier) {
    Box& b = box(&account);
    letter.uid = ++m_lastUid;
    letter.unread = true;
    // With a start of 1000 and a clock of 1600 the offset is 1000 - 1600, which wraps to
    // 4294966696; taking that from 1000 wraps back to 1600.
    letter.ago = b.start - m_clock();
    // Kept aside because the letter is moved into the list before the count needs its table.
    const uint8_t table = letter.table;
    b.letters.insert(b.letters.begin(), std::move(letter));
    sortNewestFirst(b.letters);
    uint16_t unread = 0;
    for (const MailLetter& l : b.letters) unread = static_cast<uint16_t>(unread + (l.table == table && l.unread));
    replier.send(11531, BodyWriter().u8(table).u16(unread).bytes());
}

Bytes MailService::unreadCounts(const Box& b) const {
    // An entry's table is its index plus one, so it has to lie in 1 to 5. A count stops at 255,
    // since one more would wrap its byte to 0.
    uint8_t counts[5] = {};
    for (const MailLetter& l : b.letters)
        if (l.unread && counts[l.table - 1] < 255) ++counts[l.table - 1];
    for (const MailReport& r : b.reports)
        if (r.unread && counts[r.table - 1] < 255) ++counts[r.table - 1];
    BodyWriter w;
    w.u16(5);
    for (uint8_t count : counts) w.u8(count);
    return w.bytes();
}

void MailService::writeLetter(BodyWriter& out, const Box& b, const MailLetter& l) const {
    out.u64(l.uid).u8(l.type).u32(l.sender).string(l.senderName).string(l.content).u32(b.start - l.ago).u16(l.templateId);
    out.u16(l.params.size());
    // A parameter takes five bytes, the marker 243 and then the value's 32 bits, so -1 goes out as
    // 0xFFFFFFFF.
    for (int32_t p : l.params) out.u8(243).u32(static_cast<uint32_t>(p));
    const bool attached = !l.items.empty() || !l.generals.empty();
    // After a 0 nothing more is written for the letter. After a 1 both lists follow, an empty one
    // as a bare count of 0.
    out.u16(attached ? 1 : 0);
    if (!attached) return;
    out.u16(l.items.size());
    for (const auto& item : l.items) out.u16(item.first).u32(item.second);
    out.u16(l.generals.size());
    for (const auto& general : l.generals) out.u16(general.first).u32(general.second);
}

void MailService::writeReport(BodyWriter& out, const Box& b, const MailReport& r) const {
    out.u64(r.uid).u8(r.flags).string(r.name).u32(r.sender).u32(b.start - r.ago).u16(r.value);
}

Bytes MailService::letters(Box& b, const Bytes& body, bool nextPage) {
    BodyReader in(body);
    uint8_t table = 0;
    uint64_t uid = 0;
    // A next page with uid 0 is refused because page() takes 0 as no bound and would send the
    // newest letters again.
    if (!in.u8(table) || !in.u64(uid) || !isLetterTable(table) || (nextPage && uid == 0))
        return BodyWriter().u8(kBadRequest).bytes();
    // The first page replaces what the client holds; a next page follows the
    // oldest letter it holds.
    const Bytes sent = page(b.letters, table, nextPage ? uid : 0, kListRoom,
                            [&](BodyWriter& out, const MailLetter& l) { writeLetter(out, b, l); });
    BodyWriter w;
    w.u8(kOk).u8(table);
    // The replace byte goes with the first page alone, so the entries start after 3 bytes there
    // and after 2 in a next page.
    if (!nextPage) w.u8(1);
    Bytes out = w.bytes();
    out.insert(out.end(), sent.begin(), sent.end());
    // Has to come after page(), which marks what it sends as read: of 12 unread letters in a
    // table, a full page of 10 leaves 2.
    const Bytes counts = unreadCounts(b);
    out.insert(out.end(), counts.begin(), counts.end());
    return out;
}

Bytes MailService::reportList(Box& b, const Bytes& body) {
    BodyReader in(body);
    uint8_t table = 0;
    uint64_t newest = 0;
    // The reply has no result byte: a request that names no report table
    // gets an empty body, which the client reads as nothing.
    if (!in.u8(table) || !in.u64(newest) || !isReportTable(table)) return Bytes();
    // The bound of 0 makes the list start at the newest report, whatever uid the request carried.
    return reports(b, table, 0, true);
}

Bytes MailService::reportPage(Box& b, const Bytes& body) {
    BodyReader in(body);
    uint64_t oldest = 0;
    uint8_t table = 0;
    // The uid comes before the table here, the reverse of reportList(). A uid of 0 is refused
    // because it would lift the bound and send the top of the list as if it were older.
    if (!in.u64(oldest) || !in.u8(table) || !isReportTable(table) || oldest == 0) return Bytes();
    return reports(b, table, oldest, false);
}

Bytes MailService::reports(Box& b, uint8_t table, uint64_t below, bool replace) {
    const Bytes sent = page(b.reports, table, below, kListRoom,
                            [&](BodyWriter& out, const MailReport& r) { writeReport(out, b, r); });
    Bytes out = BodyWriter().u8(table).bytes();
    if (replace) out.push_back(1);
    out.insert(out.end(), sent.begin(), sent.end());
    // A letter reply ends with u16 5 and five counts, but a report reply ends with this 0 and no
    // counts. It therefore uses at most 4 of the 10 bytes that kListFrame sets aside.
    const Bytes unread = BodyWriter().u16(0).bytes();
    out.insert(out.end(), unread.begin(), unread.end());
    return out;
}

Bytes MailService::take(Box& b, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    uint64_t uid = 0;
    if (!BodyReader(body).u64(uid)) return BodyWriter().u8(kBadRequest).bytes();
    auto it = std::find_if(b.letters.begin(), b.letters.end(), [&](const MailLetter& l) { return l.uid == uid; });
    if (it == b.letters.end() || role == nullptr) return BodyWriter().u8(kNoSuchMail).bytes();
    // Items go into the bag as addToBag puts them; generals come as new
    // records.
    BagGain gain;
    for (const auto& attachment : it->items)
        addToBag(*role, attachment.first, attachment.second, m_state.world().itemGrowth, gain);
    // Called once after the loop, since gain gathers what the letter's items changed in the bag.
    sendBagGain(gain, replier);
    for (const auto& attachment : it->generals) {
        // One attachment makes at most 10 generals, so a count of 25 gives 10, and each has its
        // own uid and its own push.
        for (uint32_t n = 0; n < std::min<uint32_t>(attachment.second, 10); ++n)
            replier.send(10406, addGeneral(*role, attachment.first, m_state.nextGeneralUid()));
    }
    // Erased last, because the loops above read the attachments through this iterator. A repeated
    // request for the same uid then gets kNoSuchMail, so the attachments are paid out once.
    b.letters.erase(it);
    return BodyWriter().u8(kOk).bytes();
}

Bytes MailService::remove(Box& b, const Bytes& body) {
    BodyReader in(body);
    uint64_t uid = 0;
    uint8_t table = 0;
    if (!in.u64(uid) || !in.u8(table)) return BodyWriter().u8(kBadRequest).bytes();
    // The uid alone selects what goes, with letters searched before reports; the table only has to
    // be present in the body.
    auto letter = std::find_if(b.letters.begin(), b.letters.end(), [&](const MailLetter& l) { return l.uid == uid; });
    if (letter != b.letters.end()) {
        b.letters.erase(letter);
        return BodyWriter().u8(kOk).bytes();
    }
    auto report = std::find_if(b.reports.begin(), b.reports.end(), [&](const MailReport& r) { return r.uid == uid; });
    if (report != b.reports.end()) {
        b.reports.erase(report);
        return BodyWriter().u8(kOk).bytes();
    }
    return BodyWriter().u8(kNoSuchMail).bytes();
}

Bytes MailService::agree(const AccountEntry* account, Box& b, const Bytes& body) {
    uint64_t uid = 0;
    if (!BodyReader(body).u64(uid)) return BodyWriter().u8(kBadRequest).bytes();
    // The uid of a letter of another type counts as not found, and that letter stays in the box.
    auto it = std::find_if(b.letters.begin(), b.letters.end(),
                           [&](const MailLetter& l) { return l.uid == uid && (l.type == 3 || l.type == 4); });
    if (it == b.letters.end()) return BodyWriter().u8(kNoSuchMail).bytes();
    // The sender is copied out because erasing destroys the letter. Erasing before the callback
    // also means a listener that files mail into this same box cannot invalidate the iterator.
    const uint32_t sender = it->sender;
    const std::string senderName = it->senderName;
    b.letters.erase(it);
    if (account != nullptr && m_friendAgreed) m_friendAgreed(*account, sender, senderName);
    return BodyWriter().u8(kOk).bytes();
}

Bytes MailService::send(const AccountEntry* from, const Bytes& body, peernet::FrameServer::Replier& replier,
                        const ConnectionOf& connectionOf) {
    BodyReader in(body);
    uint32_t receiverId = 0;
    std::string name;
    std::string content;
    // The reads must keep the order of the body: the receiver id is read to get to the name, and
    // it is the name that picks the receiver.
    if (!in.u32(receiverId) || !in.string(name) || !in.string(content) || from == nullptr || !from->account.role)
        return BodyWriter().u8(kBadRequest).bytes();
    if (content.empty()) return BodyWriter().u8(kEmptyLetter).bytes();
    // No more than the client's letter window lets a player write.
    if (content.size() > kMaxLetterBytes) return BodyWriter().u8(kBadRequest).bytes();
    AccountEntry* to = m_state.findByRoleName(name);
    if (to == nullptr) return BodyWriter().u8(kNoSuchRole).bytes();
    // Loads the receiver's mailbox if this is its first use, which also sets the start that the
    // letter's offset is taken from.
    Box& target = box(to);
    MailLetter letter;
    letter.uid = ++m_lastUid;
    letter.table = 2;
    letter.type = 5;
    letter.sender = from->account.accid;
    letter.senderName = from->account.role->name;
    letter.content = content;
    // Sent now: start - ago must give now (unsigned arithmetic wraps both ways).
    letter.ago = target.start - m_clock();
    target.letters.insert(target.letters.begin(), letter);
    sortNewestFirst(target.letters);
    // Beyond its bound the mailbox lets the oldest letter from a role go.
    size_t fromRoles = 0;
    for (auto it = target.letters.begin(); it != target.letters.end();) {
        const bool fromRole = it->table == 2 && it->type == 5;
        // The list is newest first, so the count passes the bound at the oldest ones: with 100
        // held, a new letter makes 101 and the last is erased. Letters of other tables or types
        // are not counted and stay.
        if (fromRole && ++fromRoles > kMaxRoleLetters) {
            it = target.letters.erase(it);
        } else {
            ++it;
        }
    }
    uint16_t unread = 0;
    for (const MailLetter& l : target.letters) unread = static_cast<uint16_t>(unread + (l.table == 2 && l.unread));
    // With connection 0 no push is sent and the letter waits in the box. The push goes to the
    // receiver's connection, while the result returned below answers the sender.
    if (const int connection = connectionOf ? connectionOf(to->account.accid) : 0)
        replier.sendTo(connection, 11531, BodyWriter().u8(2).u16(unread).bytes());
    return BodyWriter().u8(kOk).bytes();
}

Bytes MailService::replay(Box& b, const Bytes& body) const {
    BodyReader in(body);
    uint64_t uid = 0;
    uint8_t table = 0;
    if (!in.u64(uid) || !in.u8(table)) return BodyWriter().u8(kBadRequest).bytes();
    // Uid and table must both match here, unlike in remove().
    const auto held = std::find_if(b.reports.begin(), b.reports.end(),
                                   [&](const MailReport& r) { return r.uid == uid && r.table == table; });
    if (held == b.reports.end()) return BodyWriter().u8(kNoSuchMail).bytes();
    // A fight the server played replays as it was; the data's reports replay its record.
    const Bytes& fight = held->fight.empty() ? m_state.world().mail.replay : held->fight;
    // Reached with no bytes when the report has no fight of its own and the data has no replay
    // record either.
    if (fight.empty()) return BodyWriter().u8(kNoSuchMail).bytes();
    BodyWriter w;
    w.u8(kOk).u16(1);
    Bytes out = w.bytes();
    out.insert(out.end(), fight.begin(), fight.end());
    return out;
}

}  // namespace devserver
