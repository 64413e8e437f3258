/*
 * Drives the dev server's mail over a game connection: letters and their attachments, friend
 * requests, letters between roles, reports and replays. A seeded mailbox is spliced into the world
 * text, and the fixture's writers and readers then send numbered requests and take the replies
 * apart field by field. Each reply is numbered one above its request. Fields are read strictly in
 * order, so a reader that skips or misjudges one puts everything behind it out of place. Several
 * tests finish on the unread counts, which show the change made and also that the other tables did
 * not move.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"
#include "MailService.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

using devtest::Reply;

/// The replay fight beside the sample world.
std::string replayFile() {
    // DEVSERVER_WORLD is the path of the sample world. Cutting it at its last slash leaves the
    // directory, and the record is looked up from there, one level up and down into records.
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../records/replay_13000.hex";
}

/// Ivo's mailbox: a system reward (two items, a general), a notice, a
/// personal letter, a friend request, two ladder reports and a robbery report.
std::string mailWorld() {
    // The raw string is closed around replayFile() so that the path lands inside the JSON. Uids do
    // not repeat between letters and reports, and 32 is the highest, so a uid above 32 must belong
    // to a letter made later. `ago` is an age in seconds.
    return devtest::worldWith(R"(  "mail": {
    "replay": ")" + replayFile() + R"(",
    "boxes": [ { "account": "ivo",
      "letters": [
        { "uid": 12, "table": 1, "type": 2, "content": "gift", "ago": 60, "items": [ [ 1001, 2 ], [ 2010, 5 ] ], "generals": [ [ 10, 1 ] ] },
        { "uid": 11, "table": 1, "type": 1, "template": 7, "params": [ 30 ], "ago": 120, "unread": false },
        { "uid": 20, "table": 2, "type": 5, "sender": 12, "sender_name": "Pell", "content": "hi", "ago": 90000 },
        { "uid": 21, "table": 2, "type": 3, "sender": 13, "sender_name": "Quin", "ago": 10 }
      ],
      "reports": [
        { "uid": 30, "table": 4, "flags": 208, "name": "Rook", "sender": 40, "ago": 100, "value": 12 },
        { "uid": 31, "table": 4, "flags": 144, "name": "Sable", "sender": 41, "ago": 200, "value": 15 },
        { "uid": 32, "table": 5, "flags": 32, "name": "Tarn", "sender": 42, "ago": 300, "value": 2010 }
      ] } ]
  })");
}

/// mailWorld with the client's item tables (which templates stack) and
/// letter 12 bringing four potions (20001, a stacking template Ivo holds five
/// of as record 701) and a sword (1001, which does not stack).
std::string stackingMailWorld() {
    const std::string world = DEVSERVER_WORLD;
    const std::string tables = world.substr(0, world.rfind('/')) + "/../xml";
    std::string text = mailWorld();
    const std::string mail = R"(  "mail": {)";
    // Puts item_growth directly ahead of the mail section. mailWorld must spell that opening
    // exactly as `mail` does: a text that is not found gives npos, and std::string::replace then
    // throws std::out_of_range. The item list below is found the same way.
    text.replace(text.find(mail), mail.size(), R"(  "item_growth": { "tables": ")" + tables + R"(",
    "treasure_exp": [50, 120, 250, 450, 700, 1000, 1400, 1900, 2500, 3200],
    "treasure_exp5": [100, 240, 500, 900, 1400, 2000, 2800, 3800, 5000, 6400] },
)" + mail);
    const std::string items = "[ [ 1001, 2 ], [ 2010, 5 ] ]";
    // Only the items of letter 12 change. Its general stays, so taking the letter still brings a
    // 10406 frame.
    text.replace(text.find(items), items.size(), "[ [ 20001, 4 ], [ 1001, 1 ] ]");
    return text;
}

// A logged-in game over the mail world, with writers for request bodies and readers for replies.
// GoogleTest builds a new fixture for each test, so a letter taken or deleted in one test is back
// in the next.
class DevServerMail : public devtest::LoggedInGame {
protected:
    // The world goes straight to the base class, so a derived fixture that needs another one has
    // to pass it here.
    explicit DevServerMail(const std::string& world = mailWorld()) : LoggedInGame(world) {}

    // Table first, then uid: the reverse of uidThenTable. Both bodies are nine bytes long, so
    // swapping the two helpers would not show up as a short request. The values are captured by
    // copy because the writer runs after this function has returned.
    static std::function<void(SerBuffer&)> list(uint8_t table, uint64_t uid) {
        return [=](SerBuffer& b) {
            b.WriteUINT8(table);
            b.WriteUINT64(uid);
        };
    }
    // The order that deleting, paging reports and asking for a replay take. Letter 20 of table 2
    // is eight bytes of uid followed by the byte 2.
    static std::function<void(SerBuffer&)> uidThenTable(uint64_t uid, uint8_t table) {
        return [=](SerBuffer& b) {
            b.WriteUINT64(uid);
            b.WriteUINT8(table);
        };
    }
    /// Item template id and count of each record of a bag reply (10602).
    static std::vector<std::pair<uint16_t, uint16_t>> bagRecords(Reply& bag) {
        std::vector<std::pair<uint16_t, uint16_t>> records;
        // A record takes 20 bytes: uid 8, template 2, two single bytes, count 2, then 4 and 2
        // more. The fields that are not returned must still be read, or the next record would
        // start in the wrong place.
        for (uint16_t i = u16(bag); i > 0; --i) {
            u64(bag);
            const uint16_t id = u16(bag);
            u8(bag);
            u8(bag);
            const uint16_t count = u16(bag);
            u32(bag);
            u16(bag);
            records.emplace_back(id, count);
        }
        return records;
    }
    static std::function<void(SerBuffer&)> uidOnly(uint64_t uid) {
        return [=](SerBuffer& b) { b.WriteUINT64(uid); };
    }
    // The reply is a 16-bit number of entries and then one byte for each. Entry 0 stands for table
    // 1, entry 1 for table 2 and so on.
    std::vector<int> unread() {
        Reply r = call(11420, 11421);
        std::vector<int> out;
        const uint16_t k = u16(r);
        for (uint16_t i = 0; i < k; ++i) out.push_back(u8(r));
        return out;
    }
    /// The uids of an 11402 list reply (result 1 expected), reading each letter whole.
    std::vector<uint64_t> letterUids(Reply& r, uint8_t table) {
        EXPECT_EQ(1, u8(r));
        EXPECT_EQ(table, u8(r));
        EXPECT_EQ(1, u8(r)) << "replace";
        std::vector<uint64_t> uids;
        const uint16_t n = u16(r);
        for (uint16_t i = 0; i < n; ++i) {
            uids.push_back(u64(r));
            u8(r);
            u32(r);
            devtest::readString(r.buffer);
            devtest::readString(r.buffer);
            u32(r);
            u16(r);
            const uint16_t params = u16(r);
            // A parameter is five bytes: a leading byte, expected to be 243, and a 32-bit value.
            for (uint16_t p = 0; p < params; ++p) {
                EXPECT_EQ(243, u8(r));
                u32(r);
            }
            // The two lists, items and then generals, follow only when this mark is not 0. Reading
            // them regardless would eat into the next letter.
            if (u16(r) != 0) {
                for (int lists = 0; lists < 2; ++lists) {
                    const uint16_t m = u16(r);
                    for (uint16_t j = 0; j < m; ++j) {
                        u16(r);
                        u32(r);
                    }
                }
            }
        }
        // The buffer now stands just behind the last letter, so the caller can go on to the unread
        // counts that close the reply.
        return uids;
    }
};

TEST_F(DevServerMail, UnreadCountsFollowTheListsAndALetterCarriesItsFieldsAndAttachments) {
    // Table 1 counts letter 12 alone, as letter 11 is seeded as read. Table 2 has two letters,
    // table 3 nothing, table 4 two reports and table 5 one.
    EXPECT_EQ(unread(), (std::vector<int>{1, 2, 0, 2, 1}));
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    Reply r = call(11401, 11402, list(1, 0));
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(1, u8(r));
    ASSERT_EQ(2, u16(r));
    EXPECT_EQ(12u, u64(r));
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(0u, u32(r));
    EXPECT_EQ("", devtest::readString(r.buffer));
    EXPECT_EQ("gift", devtest::readString(r.buffer));
    const uint32_t time = u32(r);
    // The time sent is the server's clock less the age of 60 s. Adding on both sides instead of
    // subtracting keeps the unsigned values from wrapping, and two seconds either way cover the
    // gap between the two clock readings.
    EXPECT_GE(time + 60 + 2, before);
    EXPECT_LE(time + 60, before + 2);
    EXPECT_EQ(0, u16(r));  // template
    EXPECT_EQ(0, u16(r));  // parameters
    EXPECT_EQ(1, u16(r));  // attached
    ASSERT_EQ(2, u16(r));
    EXPECT_EQ(1001, u16(r));
    EXPECT_EQ(2u, u32(r));
    EXPECT_EQ(2010, u16(r));
    EXPECT_EQ(5u, u32(r));
    ASSERT_EQ(1, u16(r));
    EXPECT_EQ(10, u16(r));
    EXPECT_EQ(1u, u32(r));
    // Letter 11 follows at once, with template 7 and its one parameter, 30. Its attachment mark is
    // 0, so the counts come next without any lists between.
    EXPECT_EQ(11u, u64(r));
    EXPECT_EQ(1, u8(r));
    u32(r);
    devtest::readString(r.buffer);
    devtest::readString(r.buffer);
    u32(r);
    EXPECT_EQ(7, u16(r));
    ASSERT_EQ(1, u16(r));
    EXPECT_EQ(243, u8(r));
    EXPECT_EQ(30u, u32(r));
    EXPECT_EQ(0, u16(r));
    // The counts follow: table 1 is read now.
    EXPECT_EQ(5, u16(r));
    EXPECT_EQ(0, u8(r));
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(unread(), (std::vector<int>{0, 2, 0, 2, 1}));
}

TEST_F(DevServerMail, TakingPutsTheAttachmentsInTheBagDeletingAndAgreeingDropTheLetter) {
    // exchange also returns the frames that arrive ahead of the answer: the new bag records
    // (10613), the general (10406) and last 11407 with the result.
    std::vector<Reply> frames = exchange(11406, 11407, uidOnly(12));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10613, frames[0].id);
    EXPECT_EQ(2, u16(frames[0]));
    EXPECT_EQ(10406, frames[1].id);
    u64(frames[1]);
    EXPECT_EQ(10, u16(frames[1]));
    EXPECT_EQ(1, u8(frames[2]));
    // The bag holds them now.
    Reply bag = call(10601, 10602);
    int found = 0;
    for (const auto& [id, count] : bagRecords(bag))
        if ((id == 1001 && count == 2) || (id == 2010 && count == 5)) ++found;
    EXPECT_EQ(2, found);
    Reply again = call(11406, 11407, uidOnly(12));
    EXPECT_EQ(2, u8(again)) << "taken already";

    Reply agreeLetter = call(11440, 11441, uidOnly(20));
    EXPECT_EQ(2, u8(agreeLetter)) << "not a friend request";
    Reply agree = call(11440, 11441, uidOnly(21));
    EXPECT_EQ(1, u8(agree));
    Reply del = call(11408, 11409, uidThenTable(20, 2));
    EXPECT_EQ(1, u8(del));
    Reply delReport = call(11408, 11409, uidThenTable(31, 4));
    EXPECT_EQ(1, u8(delReport));
    // The same request as before now gets 2, because the uid is no longer in the table.
    Reply gone = call(11408, 11409, uidThenTable(20, 2));
    EXPECT_EQ(2, u8(gone));
    Reply personal = call(11401, 11402, list(2, 0));
    EXPECT_TRUE(letterUids(personal, 2).empty());
    // Table 1 was never listed here, so its 0 comes from taking letter 12. Table 2 lost letter 21
    // by agreeing and letter 20 by deleting, and table 4 keeps only report 30.
    EXPECT_EQ(unread(), (std::vector<int>{0, 0, 0, 1, 1}));
}

class DevServerMailStacking : public DevServerMail {
protected:
    DevServerMailStacking() : DevServerMail(stackingMailWorld()) {}
};

TEST_F(DevServerMailStacking, AStackingAttachmentJoinsTheHeldStackAndAnyOtherComesAsANewRecord) {
    std::vector<Reply> frames = exchange(11406, 11407, uidOnly(12));
    // One frame more than without stacking: growing a held record and adding a new one are told
    // separately.
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10614, frames[0].id) << "the grown stack first";
    EXPECT_EQ(1, u16(frames[0]));
    EXPECT_EQ(701u, u64(frames[0]));
    // Five held and four attached make nine. The frame carries the record's new total, not the
    // amount added.
    EXPECT_EQ(9, u16(frames[0]));
    EXPECT_EQ(10613, frames[1].id);
    ASSERT_EQ(1, u16(frames[1]));
    EXPECT_NE(701u, u64(frames[1]));
    EXPECT_EQ(1001, u16(frames[1]));
    EXPECT_EQ(10406, frames[2].id);
    EXPECT_EQ(1, u8(frames[3]));

    // The bag holds one potion record of nine.
    Reply bag = call(10601, 10602);
    // Collects the count of every potion record, so a second stack beside the grown one would fail
    // the comparison.
    std::vector<uint16_t> potions;
    for (const auto& [id, count] : bagRecords(bag))
        if (id == 20001) potions.push_back(count);
    EXPECT_EQ(potions, (std::vector<uint16_t>{9}));
}

TEST_F(DevServerMail, AnUnknownNameOrAnEmptyLetterIsRefusedAndALetterReachesItsRole) {
    auto letter = [](const std::string& name, const std::string& content) {
        return [=](SerBuffer& b) {
            b.WriteUINT32(0);
            devtest::writeString(b, name);
            devtest::writeString(b, content);
        };
    };
    Reply unknown = call(11410, 11411, letter("Nobody", "hi"));
    EXPECT_EQ(2, u8(unknown));
    Reply empty = call(11410, 11411, letter("Ivo", ""));
    EXPECT_EQ(4, u8(empty));
    // Ivo is sender and receiver at once, so other frames may come ahead of the answer. The answer
    // is the last one.
    std::vector<Reply> frames = exchange(11410, 11411, letter("Ivo", "note to self"));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(1, u8(frames.back()));
    Reply personal = call(11401, 11402, list(2, 0));
    const std::vector<uint64_t> uids = letterUids(personal, 2);
    // Letters 20 and 21 and the new one: the two refused attempts left nothing in the mailbox.
    ASSERT_EQ(3u, uids.size());
    EXPECT_GT(uids[0], 32u) << "a new uid, newest first";
}

// Letters longer than the client's window lets a player write are refused,
// so no sender can make another role's mail page larger than a frame holds:
// the page comes whole and the connection stays in step.
TEST_F(DevServerMail, AnOversizedLetterIsRefusedAndTheMailPageStaysOneReadableFrame) {
    auto letter = [](const std::string& content) {
        return [=](SerBuffer& b) {
            b.WriteUINT32(0);
            devtest::writeString(b, "Ivo");
            devtest::writeString(b, content);
        };
    };
    // The two large sizes are far beyond the limit, while 85 tests close to it: that case holds
    // only as long as kMaxLetterBytes is below 85.
    for (const size_t size : {size_t{34000}, size_t{38000}, size_t{85}}) {
        Reply sent = call(11410, 11411, letter(std::string(size, 'x')));
        EXPECT_EQ(3, u8(sent)) << size << " bytes";
    }
    const std::string longest(devserver::MailService::kMaxLetterBytes, 'y');
    std::vector<Reply> delivered = exchange(11410, 11411, letter(longest));
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(1, u8(delivered.back())) << "a letter as long as the window takes";

    Reply personal = call(11401, 11402, list(2, 0));
    ASSERT_EQ(11402, personal.id);
    EXPECT_EQ(3u, letterUids(personal, 2).size());
    // Five counts of one byte each follow the letters. Once they are read the buffer must be
    // empty, which proves that the page was one whole frame.
    EXPECT_EQ(5, u16(personal));
    for (int i = 0; i < 5; ++i) u8(personal);
    EXPECT_EQ(0u, personal.buffer.remaining()) << "nothing past the counts";
    EXPECT_EQ(unread(), (std::vector<int>{1, 0, 0, 2, 1})) << "the connection is still in step";
}

// Letters from other roles are bounded per mailbox as the posts and texts
// are: the latest are kept, the oldest go; the rest of the mailbox stays.
TEST_F(DevServerMail, AMailboxKeepsTheLatestLettersFromRolesAndLetsTheOldestGo) {
    // With letter 20 already there, five beyond the limit makes six too many, so letter 20 and
    // notes 0 to 4 have to go.
    const size_t sent = devserver::MailService::kMaxRoleLetters + 5;
    for (size_t i = 0; i < sent; ++i) {
        Reply r = call(11410, 11411, [i](SerBuffer& b) {
            b.WriteUINT32(0);
            devtest::writeString(b, "Ivo");
            devtest::writeString(b, "note " + std::to_string(i));
        });
        ASSERT_EQ(1, u8(r)) << i;
    }
    // Unread personal letters: the latest from roles and the friend request.
    EXPECT_EQ(unread(), (std::vector<int>{1, static_cast<int>(devserver::MailService::kMaxRoleLetters) + 1, 0, 2, 1}));
    // Deleting serves as a probe: 2 means the uid was not there, 1 that it was there until now.
    Reply oldest = call(11408, 11409, uidThenTable(20, 2));
    EXPECT_EQ(2, u8(oldest)) << "the oldest letter from a role went";
    Reply request = call(11408, 11409, uidThenTable(21, 2));
    EXPECT_EQ(1, u8(request)) << "the friend request stays";
    Reply system = call(11408, 11409, uidThenTable(12, 1));
    EXPECT_EQ(1, u8(system)) << "the system letter stays";
}

TEST_F(DevServerMail, ReportsComeNewestFirstInPagesAndReplayTheRecordedFight) {
    Reply first = call(11501, 11502, list(4, 0));
    EXPECT_EQ(4, u8(first));
    EXPECT_EQ(1, u8(first));
    ASSERT_EQ(2, u16(first));
    // Report 31 leads although its age of 200 s makes it older than report 30 with 100 s. The
    // order follows the uids, not the times.
    EXPECT_EQ(31u, u64(first));
    EXPECT_EQ(144, u8(first));
    EXPECT_EQ("Sable", devtest::readString(first.buffer));
    EXPECT_EQ(41u, u32(first));
    u32(first);
    EXPECT_EQ(15, u16(first));
    EXPECT_EQ(30u, u64(first));
    EXPECT_EQ(208, u8(first));
    EXPECT_EQ("Rook", devtest::readString(first.buffer));
    EXPECT_EQ(40u, u32(first));
    u32(first);
    EXPECT_EQ(12, u16(first));
    EXPECT_EQ(0, u16(first));

    // The request names the oldest report already held and gets those below it: 31 brings report
    // 30, and 30 brings an empty page.
    Reply more = call(11510, 11511, uidThenTable(31, 4));
    EXPECT_EQ(4, u8(more));
    ASSERT_EQ(1, u16(more));
    EXPECT_EQ(30u, u64(more));
    Reply none = call(11510, 11511, uidThenTable(30, 4));
    EXPECT_EQ(4, u8(none));
    EXPECT_EQ(0, u16(none));

    Reply replay = call(11520, 11521, uidThenTable(32, 5));
    EXPECT_EQ(1, u8(replay));
    EXPECT_EQ(1, u16(replay));
    EXPECT_GT(replay.buffer.remaining(), 100u) << "the fight record";
    // No report has uid 99. A well-formed request for a missing report gets 2, while a malformed
    // one gets 3.
    Reply expired = call(11520, 11521, uidThenTable(99, 5));
    EXPECT_EQ(2, u8(expired));
}

TEST_F(DevServerMail, ShortOrMalformedRequestsGetTheFailureCode) {
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
        size_t replySize;  // 1: a failure code; 0: an empty body
        uint8_t code;
    };
    // Numbers are big-endian, so {0, 0, 0, 0, 0, 0, 0, 10} is a complete uid 10 with the table
    // byte missing. The 11410 body announces a name of 9 bytes and brings one. The last two cases
    // get an empty body instead of a code: 11501 for table 6, 11510 for its missing table.
    const std::vector<Case> cases = {
        {11401, {}, 1, 3},
        {11401, {1, 0, 0}, 1, 3},
        {11401, {4, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 3},  // a report table
        {11430, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 3},  // no oldest uid
        {11406, {0, 0, 0}, 1, 3},
        {11408, {0, 0, 0, 0, 0, 0, 0, 10}, 1, 3},
        {11440, {}, 1, 3},
        {11410, {0, 0, 0, 0, 0, 9, 'a'}, 1, 3},
        {11520, {0, 0, 0, 0, 0, 0, 0, 30}, 1, 3},
        {11501, {6, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {11510, {0, 0, 0, 0, 0, 0, 0, 30}, 0, 0},
    };
    for (const Case& c : cases) {
        // Sends the bytes exactly as listed. The cases follow one another in one login, so a
        // refused request must not disturb the next.
        Reply r = call(c.id, c.id + 1, [&](SerBuffer& b) {
            for (uint8_t byte : c.body) b.WriteUINT8(byte);
        });
        EXPECT_EQ(c.id + 1, r.id) << c.id;
        // Must come before the code is read, since reading takes that byte out of the buffer.
        EXPECT_EQ(c.replySize, r.buffer.remaining()) << c.id;
        if (c.replySize == 1) {
            EXPECT_EQ(c.code, u8(r)) << c.id;
        }
    }
}

}  // namespace

// Stands outside the unnamed namespace, whose names remain visible in the rest of this source
// file, so the fixture can still be used.
TEST_F(DevServerMail, AnAgreedFriendRequestPutsItsSenderOnTheFriendListOnce) {
    // The role ids and names of the friend list (11702 of list type 1).
    const auto friendList = [this] {
        Reply list = call(11701, 11702, [](SerBuffer& b) { b.WriteUINT8(1); });
        std::vector<std::pair<uint32_t, std::string>> names;
        // Any other result comes back as an empty list, the same as having no friends.
        if (u8(list) != 1) return names;
        for (uint16_t n = u16(list); n > 0; --n) {
            const uint32_t role = u32(list);
            // From here on only the name is kept. The rest is read for its width alone, so that
            // the next record starts where it should.
            u8(list);
            u8(list);
            u8(list);
            const std::string name = devtest::readString(list.buffer);
            u64(list);
            u32(list);
            devtest::readString(list.buffer);
            for (int i = 0; i < 3; ++i) u32(list);
            u16(list);
            u8(list);
            u8(list);
            for (int i = 0; i < 5; ++i) u32(list);
            names.emplace_back(role, name);
        }
        return names;
    };
    EXPECT_TRUE(friendList().empty());
    Reply agree = call(11440, 11441, uidOnly(21));
    ASSERT_EQ(1, u8(agree));
    using Names = std::vector<std::pair<uint32_t, std::string>>;
    // Role 13 and the name Quin are the sender and sender_name of letter 21.
    EXPECT_EQ((Names{{13, "Quin"}}), friendList());
    // The letter is gone: agreeing again changes nothing.
    Reply again = call(11440, 11441, uidOnly(21));
    EXPECT_EQ(2, u8(again));
    EXPECT_EQ((Names{{13, "Quin"}}), friendList());
}
