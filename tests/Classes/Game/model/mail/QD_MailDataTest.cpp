/*
 * Tests the mail store from both sides: cs_ calls send requests to a fake game server, where ids
 * and bodies are compared byte by byte, and deliver() feeds hand-built reply bodies back in.
 * Letters and reports land in the same five tables, sorted by uid, and are found again by uid
 * alone. Checks then look at the tables, unread counts, rich texts, waiting indicator and popups.
 * Numbers travel with the high byte first and strings behind a two-byte length.
 */
#include "model/mail/QD_MailData.h"

#include <gtest/gtest.h>

#include "Common/QD_DescriptionCommonTable.h"
#include "Classes/Game/features/mail/MailFixture.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Letter;
using mailtest::Report;
using testsupport::ByteVector;

// Adds a way to see exactly what was sent since the last look. The server keeps its frames for the
// whole test, so the fixture remembers how far it has read.
class MailData : public mailtest::MailTest {
protected:
    /// Ids and bodies the server received, up to and including the marker
    /// request (11420) sent last, so that "nothing was sent" is seen too.
    std::vector<std::pair<uint16_t, ByteVector>> sentUpToMarker()
    {
        mail()->cs_mail_unread_num();
        ++markers;
        std::vector<std::pair<uint16_t, ByteVector>> out;
        // The frames arrive in order: once the new marker is in, so is
        // everything sent before it.
        for (size_t wanted = seen + 1;; ++wanted) {
            // At least one frame beyond those already seen must be there. If the marker is not
            // among them yet, the loop waits for one more.
            if (!server.waitForFrames(wanted)) {
                ADD_FAILURE() << "the marker never arrived";
                break;
            }
            out.clear();
            // Markers are counted from the start of the test, as the server's record still holds
            // those of earlier calls.
            int found = 0;
            for (const auto& f : server.received()) {
                out.emplace_back(f.id, f.body);
                if (f.id == 11420) ++found;
            }
            if (found >= markers) break;
        }
        // Only frames past the last position are returned, the new marker among them; seen then
        // moves on, so no frame is reported twice.
        std::vector<std::pair<uint16_t, ByteVector>> fresh(out.begin() + static_cast<long>(seen), out.end());
        seen = out.size();
        return fresh;
    }
    static std::pair<uint16_t, ByteVector> marker() { return {11420, {}}; }

    size_t seen = 0;
    // Has to equal the number of 11420 frames the server gets. A test that called
    // cs_mail_unread_num() itself would have its request taken for the marker.
    int markers = 0;
};

// The first request for a table goes out with uid 0, as nothing is held yet. After that the cache
// is used until an unread count arrives, and the next request names the newest uid so that the
// server can send what follows.
TEST_F(MailData, AListIsAskedOnceUnlessUnreadMailWaitsAndThenWithTheNewestUid)
{
    mail()->cs_mail_info(2);
    EXPECT_TRUE(waiting()) << "the waiting indicator";
    EXPECT_TRUE(mail()->wasAsked(2));
    EXPECT_FALSE(mail()->wasAsked(1));
    ASSERT_EQ(sentUpToMarker(),
              (std::vector<std::pair<uint16_t, ByteVector>>{{11401, {2, 0, 0, 0, 0, 0, 0, 0, 0}}, marker()}));
    // The whole frame as it goes on the wire.
    EXPECT_EQ(testsupport::FakeGameServer::frame(11401, {2, 0, 0, 0, 0, 0, 0, 0, 0}),
              (ByteVector{0x00, 0x0E, 0x00, 0x2C, 0x89, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}));

    // All eight bytes differ, so the request further down shows their order on the wire, and that
    // the greater uid is used and not that of the last letter.
    Letter a, b;
    a.uid = 0x0102030405060708ULL;
    b.uid = 5;
    deliver(mail(), 11402, mailInfo(2, 1, {a, b}, {0, 0}));
    EXPECT_FALSE(waiting());
    mail()->cs_mail_info(2);  // asked, no unread: the cache is shown
    EXPECT_EQ(sentUpToMarker(), (std::vector<std::pair<uint16_t, ByteVector>>{marker()}));

    // 11531 sets the unread count of one table, here 3 for table 2, which lifts the block on
    // asking again.
    deliver(mail(), 11531, Bytes().u8(2).u16(3));
    EXPECT_EQ(mail()->queryMailUnRead(2), 3);
    mail()->cs_mail_info(2);
    EXPECT_EQ(sentUpToMarker(),
              (std::vector<std::pair<uint16_t, ByteVector>>{{11401, {2, 1, 2, 3, 4, 5, 6, 7, 8}}, marker()}));

    // Reports follow the same rule with their own id.
    mail()->cs_hist_get_list(4);
    // The second call must add nothing: the check below expects a single 11501 before the marker.
    mail()->cs_hist_get_list(4);
    EXPECT_EQ(sentUpToMarker(),
              (std::vector<std::pair<uint16_t, ByteVector>>{{11501, {4, 0, 0, 0, 0, 0, 0, 0, 0}}, marker()}));
    // A table outside 1-5 is never asked.
    mail()->cs_mail_info(0);
    mail()->cs_mail_info(6);
    EXPECT_EQ(sentUpToMarker(), (std::vector<std::pair<uint16_t, ByteVector>>{marker()}));
}

// Paging needs the oldest uid as its starting point. Letters send the table before the uid and
// reports the uid before the table, so the two bodies cannot share one writer.
TEST_F(MailData, PagingSendsTheOldestUidInEachFamilysOrderAndNothingForAnEmptyTable)
{
    mail()->cs_mail_more(1);
    mail()->cs_hist_more(4);
    EXPECT_FALSE(waiting()) << "nothing asked, no indicator";
    EXPECT_EQ(sentUpToMarker(), (std::vector<std::pair<uint16_t, ByteVector>>{marker()}));

    Letter a, b;
    a.uid = 0x30;
    b.uid = 0x20;
    // The oldest letter comes second in its list and the oldest report first in its own, so
    // picking by position would get one of them wrong.
    deliver(mail(), 11402, mailInfo(1, 0, {a, b}, {}));
    Report r1, r2;
    r1.uid = 0x10;
    r2.uid = 0x11;
    deliver(mail(), 11502, histList(4, 1, {r1, r2}, 0));
    mail()->cs_mail_more(1);
    EXPECT_TRUE(waiting());
    mail()->cs_hist_more(4);
    EXPECT_EQ(sentUpToMarker(), (std::vector<std::pair<uint16_t, ByteVector>>{
                                    {11430, {1, 0, 0, 0, 0, 0, 0, 0, 0x20}},
                                    {11510, {0, 0, 0, 0, 0, 0, 0, 0x10, 4}},
                                    marker()}));
    // The frame is a two-byte length that counts the whole frame, a zero byte, the two-byte id and
    // the body: 2 + 1 + 2 + 9 = 14, or 0x0E, and 0x2CF6 is 11510.
    EXPECT_EQ(testsupport::FakeGameServer::frame(11510, {0, 0, 0, 0, 0, 0, 0, 0x10, 4}),
              (ByteVector{0x00, 0x0E, 0x00, 0x2C, 0xF6, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x04}));
}

// The replies carry only a result code, so the store has to remember which uid a request was
// about.
TEST_F(MailData, TakeDeleteAgreeAndReplaySendTheirBodiesAndRememberTheUid)
{
    Letter a;
    a.uid = 9;
    deliver(mail(), 11402, mailInfo(3, 0, {a}, {}));
    mail()->cs_mail_draw_reward(0x0A);
    // There is one pending uid, and each later request of this kind replaces it, as the checks
    // below follow.
    EXPECT_EQ(mail()->getPendingUid(), 0x0Au);
    mail()->cs_mail_delete(9);      // held by table 3
    mail()->cs_mail_delete(0x77);   // held by none: table 2
    mail()->cs_mail_agree_friend(0x0B);
    EXPECT_EQ(mail()->getPendingUid(), 0x0Bu);
    mail()->cs_hist_replay(4, 0x20);
    EXPECT_EQ(mail()->getPendingUid(), 0x20u);
    // The replay's uid and table are kept apart from the pending uid.
    EXPECT_EQ(mail()->getReplayUid(), 0x20u);
    EXPECT_EQ(mail()->getReplayTable(), 4);
    sNewMail letter;
    letter.receiverName = "Bob";
    letter.content = "hi";
    mail()->cs_mail_new(letter);
    EXPECT_EQ(sentUpToMarker(), (std::vector<std::pair<uint16_t, ByteVector>>{
                                    {11406, {0, 0, 0, 0, 0, 0, 0, 0x0A}},
                                    {11408, {0, 0, 0, 0, 0, 0, 0, 9, 3}},
                                    {11408, {0, 0, 0, 0, 0, 0, 0, 0x77, 2}},
                                    {11440, {0, 0, 0, 0, 0, 0, 0, 0x0B}},
                                    {11520, {0, 0, 0, 0, 0, 0, 0, 0x20, 4}},
                                    {11410, {0, 0, 0, 0, 0, 3, 'B', 'o', 'b', 0, 2, 'h', 'i'}},
                                    marker()}));
    // 11520 is 0x2D00, so the id's high byte differs from that of the other requests and its low
    // byte is zero.
    EXPECT_EQ(testsupport::FakeGameServer::frame(11520, {0, 0, 0, 0, 0, 0, 0, 0x20, 4}),
              (ByteVector{0x00, 0x0E, 0x00, 0x2D, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x04}));
    EXPECT_EQ(testsupport::FakeGameServer::frame(11410, {0, 0, 0, 0, 0, 3, 'B', 'o', 'b', 0, 2, 'h', 'i'}),
              (ByteVector{0x00, 0x12, 0x00, 0x2C, 0x92, 0, 0, 0, 0, 0, 3, 0x42, 0x6F, 0x62, 0, 2, 0x68, 0x69}));
}

// Cells are unique by uid and ordered newest first with uids taken as unsigned. As a signed number
// 0x8000000000000001 would be negative and sink to the end.
TEST_F(MailData, AListMergesByUidSortsUnsignedDescendingAndReplaceEmptiesFirst)
{
    Letter a, b, c;
    a.uid = 3;
    b.uid = 0x8000000000000001ULL;  // above INT64_MAX: newest
    c.uid = 7;
    c.content = "old";
    // The trailing counts belong to the tables from 1 upwards. Three counts set tables 1 to 3 and
    // leave 4 and 5 as they were.
    deliver(mail(), 11402, mailInfo(2, 0, {a, b, c}, {4, 5, 6}));
    EXPECT_EQ(uids(2), (std::vector<uint64_t>{0x8000000000000001ULL, 7, 3}));
    EXPECT_EQ(unread(), (std::vector<int>{4, 5, 6, 0, 0}));

    // A repeated uid, twice in one list too: one cell, the last data.
    Letter c2 = c, c3 = c, d;
    c2.content = "new";
    c3.content = "newer";
    d.uid = 5;
    // Uid 7 is already held and comes twice more; its cell takes the data of the last one. Eight
    // counts are sent for five tables, so the surplus has to be ignored.
    deliver(mail(), 11402, mailInfo(2, 0, {c2, d, c3}, {0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(uids(2), (std::vector<uint64_t>{0x8000000000000001ULL, 7, 5, 3}));
    EXPECT_EQ(mail()->queryMail(7)->content, "newer");
    EXPECT_EQ(unread(), (std::vector<int>{0, 1, 2, 3, 4})) << "only five counts are read";

    // More inserts without emptying.
    Letter e;
    e.uid = 1;
    Bytes more;
    // Body of 11431: result, table, number of letters, the letters, then the number of counts and
    // the counts. It has no replace flag, since it only adds.
    more.u8(1).u8(2).u16(1);
    e.write(more);
    more.u16(1).u8(9);
    deliver(mail(), 11431, more);
    EXPECT_EQ(uids(2), (std::vector<uint64_t>{0x8000000000000001ULL, 7, 5, 3, 1}));
    EXPECT_EQ(mail()->queryMailUnRead(1), 9);

    // Replace with an empty list empties the table; 11421 with k = 3.
    deliver(mail(), 11402, mailInfo(2, 1, {}, {}));
    EXPECT_TRUE(uids(2).empty());
    // Three counts overwrite tables 1 to 3, while tables 4 and 5 keep the 3 and 4 set earlier.
    deliver(mail(), 11421, Bytes().u16(3).u8(7).u8(8).u8(9));
    EXPECT_EQ(unread(), (std::vector<int>{7, 8, 9, 3, 4}));
}

TEST_F(MailData, TheWireFieldsOfLettersAndReportsLandInTheirCells)
{
    Letter a;
    a.uid = 42;
    a.type = 2;
    a.sender = 0x01020304;
    a.name = "Ann";
    a.content = "text";
    a.time = 1234;
    a.templ = 7;
    // int8 -3, int16 300, int32, int64, bool, string "ab", an unknown 16-bit code without value.
    a.paramCount = 7;
    a.params = {241, 0xFD, 242, 0x01, 0x2C, 243, 0, 0, 0, 5, 244, 0, 0, 0, 0, 0, 0, 0, 6,
                245, 1,    246, 0,    2,    'a', 'b', 0x10, 0x00};
    a.attached = true;
    // A map keyed by id holds the attachments, so they come out in id order whatever their order
    // on the wire.
    a.items = {{3, 2}, {1, 5}, {3, 99}};  // a repeated id keeps its first count
    a.generals = {{10, 1}};
    deliver(mail(), 11402, mailInfo(1, 0, {a}, {}));
    const sMailCell* cell = mail()->queryMail(42);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, 2);
    EXPECT_EQ(cell->senderId, 0x01020304u);
    EXPECT_EQ(cell->senderName, "Ann");
    EXPECT_EQ(cell->content, "text");
    EXPECT_EQ(cell->time, 1234u);
    EXPECT_EQ(cell->templateId, 7);
    EXPECT_EQ(cell->params.getParamCount(), 7);
    EXPECT_EQ((std::map<uint32_t, uint32_t>(cell->rewards.items)), (std::map<uint32_t, uint32_t>{{1, 5}, {3, 2}}));
    EXPECT_EQ((std::map<uint32_t, uint32_t>(cell->rewards.generals)), (std::map<uint32_t, uint32_t>{{10, 1}}));

    // Reports: the name before the id; bit 4 chooses the kind.
    Report r7, r8;
    r7.uid = 2;
    // 0xD0 is 1101 0000 in binary and has bit 4 set, which makes the report type 7. The 0x20 of
    // the second report lacks that bit and gives type 8.
    r7.flags = 0xD0;
    r7.name = "Kay";
    r7.sender = 88;
    r7.time = 55;
    r7.value = 12;
    r8.uid = 3;
    r8.flags = 0x20;
    deliver(mail(), 11502, histList(5, 0, {r7, r8}, 4));
    const sMailCell* report = mail()->queryMail(2);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->type, 7);
    EXPECT_EQ(report->reportFlags, 0xD0);
    // A report brings no template id of its own; the flags byte serves as one, so 0xD0 stands for
    // template 208.
    EXPECT_EQ(report->templateId, 0xD0);
    EXPECT_EQ(report->senderName, "Kay");
    EXPECT_EQ(report->senderId, 88u);
    EXPECT_EQ(report->time, 55u);
    EXPECT_EQ(report->reportValue, 12);
    EXPECT_EQ(mail()->queryMail(3)->type, 8);
    EXPECT_EQ(mail()->queryMailUnRead(5), 4);
    EXPECT_EQ(mail()->queryMailTabel(3), 5);

    // 11511 adds without emptying.
    Report r9;
    r9.uid = 1;
    Bytes more;
    // Body of 11511: table, number of reports, the reports and a two-byte unread count, with
    // neither result nor replace flag.
    more.u8(5).u16(1);
    r9.write(more);
    more.u16(2);
    deliver(mail(), 11511, more);
    EXPECT_EQ(uids(5), (std::vector<uint64_t>{3, 2, 1}));
    EXPECT_EQ(mail()->queryMailUnRead(5), 2);
}

// A result other than 1 still drops the pending letter for taking, deleting and agreeing, while
// the reply to a sent letter drops nothing. Taking and deleting report in a box, agreeing and
// sending in a toast.
TEST_F(MailData, ResultCodesShowTheirTablesTextsAndTheTakenDeletedOrAgreedLetterLeavesEveryTable)
{
    struct Case {
        uint16_t reply;
        uint8_t result;
        std::string box;    // text of the one-button box, or empty
        std::string toast;  // text of the toast, or empty
        bool dropsPending;
    };
    const std::vector<Case> cases = {
        {11407, 1, "", "", true},
        {11407, 2, "mail_rewardget_result 2", "", true},
        {11409, 1, "mail_delete_result 1", "", true},
        {11409, 2, "mail_delete_result 2", "", true},
        {11441, 1, "", "mail_agree_friend_result 1", true},
        {11441, 2, "", "mail_agree_friend_result 2", true},
        {11411, 2, "", "mail_send_result 2", false},
        {11748, 0, "", "拒绝成功", true},
    };
    for (const Case& c : cases) {
        // The same uid goes into two tables. queryMail() finds it as long as either copy remains,
        // so a null result proves that both are gone.
        Letter a;
        a.uid = 50;
        deliver(mail(), 11402, mailInfo(1, 0, {a}, {}));
        deliver(mail(), 11402, mailInfo(2, 0, {a}, {}));
        // Marks uid 50 as pending and shows the waiting indicator, which each of the replies must
        // take down again.
        mail()->cs_mail_delete(50);
        Bytes body;
        // 11748 has no body, so its toast cannot depend on a result code.
        if (c.reply != 11748) body.u8(c.result);
        deliver(mail(), c.reply, body);
        EXPECT_FALSE(waiting()) << c.reply;
        const auto texts = boxTexts();
        EXPECT_EQ(texts.second, c.box) << c.reply << "/" << int(c.result);
        EXPECT_EQ(texts.first, c.box.empty() ? "" : "提示");
        EXPECT_EQ(toastText(), c.toast) << c.reply << "/" << int(c.result);
        EXPECT_EQ(mail()->queryMail(50) == nullptr, c.dropsPending) << c.reply;
        clearPopups();
    }

    // Failed list replies show their tables' boxes and change nothing.
    deliver(mail(), 11402, Bytes().u8(2));
    // The body was a lone result byte: on failure nothing after it is expected.
    EXPECT_EQ(boxTexts().second, "mail_quest_result 2");
    clearPopups();
    deliver(mail(), 11431, Bytes().u8(2));
    EXPECT_EQ(boxTexts().second, "mail_more_result 2");
}

// Table ids come from the wire and select one of five tables, so 0, 6 and 255 have to be rejected
// before use. The valid unread counts that follow a bad table id are dropped along with it.
TEST_F(MailData, TableIdsOutsideOneToFiveChangeNothing)
{
    for (uint8_t bad : {0, 6, 255}) {
        Letter a;
        a.uid = 8;
        deliver(mail(), 11402, mailInfo(bad, 0, {a}, {1, 1, 1, 1, 1}));
        Bytes more;
        more.u8(1).u8(bad).u16(1);
        a.write(more);
        more.u16(5).raw({1, 1, 1, 1, 1});
        deliver(mail(), 11431, more);
        Report r;
        // Sent with the replace flag set, so that the path which empties a table sees the bad id
        // as well.
        deliver(mail(), 11502, histList(bad, 1, {r}, 3));
        Bytes page;
        page.u8(bad).u16(1);
        r.write(page);
        page.u16(3);
        deliver(mail(), 11511, page);
        deliver(mail(), 11531, Bytes().u8(bad).u16(9));
        EXPECT_EQ(unread(), (std::vector<int>{0, 0, 0, 0, 0})) << int(bad);
        for (int t = 1; t <= 5; ++t) EXPECT_TRUE(uids(t).empty()) << int(bad) << " table " << t;
    }
}

// Cuts a reply at each possible length. A cell may appear only when its last byte is there, and
// what was read whole before the cut stays.
TEST_F(MailData, ARepliesCutAtEveryFieldBoundaryInsertOnlyWholeCellsAndNeverReadPastTheBody)
{
    Letter a, b;
    a.uid = 1;
    a.name = "x";
    a.paramCount = 2;
    a.params = {241, 5, 246, 0, 1, 'q'};
    a.attached = true;
    a.items = {{1, 2}};
    a.generals = {{10, 1}};
    b.uid = 2;
    const Bytes whole = mailInfo(1, 0, {a, b}, {3, 4});
    Bytes first, second;
    a.write(first);
    b.write(second);
    // Prefix sizes: head 5 bytes (result, table, replace, count); letter a;
    // letter b; the counts.
    const size_t afterA = 5 + first.data.size();
    const size_t afterB = afterA + second.data.size();
    for (size_t n = 0; n < whole.data.size(); ++n) {
        // Cells are merged and not cleared when replace is 0, so without a new store those of an
        // earlier cut would hide a wrong result.
        QD_MailData::destroyInstance();
        Bytes cut = whole;
        cut.data.resize(n);
        deliver(mail(), 11402, cut);
        // Uid 2 is the newer one and is listed first, though it follows uid 1 on the wire.
        std::vector<uint64_t> expected;
        if (n >= afterB) expected.push_back(2);
        if (n >= afterA) expected.push_back(1);
        EXPECT_EQ(uids(1), expected) << "cut at " << n;
        // Counts are read up to the first one missing.
        EXPECT_EQ(mail()->queryMailUnRead(1), n + 1 >= whole.data.size() ? 3 : 0) << n;
    }
    // Reports the same way.
    Report r;
    const Bytes reports = histList(4, 0, {r}, 6);
    for (size_t n = 0; n < reports.data.size(); ++n) {
        QD_MailData::destroyInstance();
        Bytes cut = reports;
        cut.data.resize(n);
        deliver(mail(), 11502, cut);
        // The last two bytes are the unread count. The report is complete from size - 2 on, while
        // the count needs both bytes and so stays 0 at each cut.
        EXPECT_EQ(uids(4).size(), n >= reports.data.size() - 2 ? 1u : 0u) << n;
        EXPECT_EQ(mail()->queryMailUnRead(4), 0) << n;
    }
    // Counts of 65535 over short bodies, parameter codes without a value,
    // strings longer than the body: nothing half read.
    QD_MailData::destroyInstance();
    // Promises 65535 letters and holds one uid. The loop has to stop at the end of the body and
    // add nothing.
    deliver(mail(), 11402, Bytes().u8(1).u8(1).u8(0).u16(65535).u64(1));
    deliver(mail(), 11421, Bytes().u16(65535).u8(1));
    EXPECT_TRUE(uids(1).empty());
    EXPECT_EQ(unread(), (std::vector<int>{1, 0, 0, 0, 0}));
    Letter odd;
    odd.uid = 3;
    odd.paramCount = 3;
    odd.params = {240, 0, 247, 0xFF};  // codes 0xF000 (240 opens a two-byte code), 247 and 255: no values
    odd.attached = true;                     // with empty lists
    deliver(mail(), 11402, mailInfo(1, 0, {odd}, {}));
    ASSERT_NE(mail()->queryMail(3), nullptr);
    EXPECT_EQ(mail()->queryMail(3)->params.getParamCount(), 3);
    // The attachment flag alone is not enough: with both lists empty the letter has no rewards.
    EXPECT_FALSE(mail()->queryMail(3)->hasRewards());
    Bytes longName;
    // The name claims 500 bytes and one follows, so the whole letter is dropped instead of being
    // kept with a short name.
    longName.u8(1).u8(1).u8(0).u16(1).u64(4).u8(6).u32(0).u16(500).raw({'a'});
    deliver(mail(), 11402, longName);
    EXPECT_EQ(mail()->queryMail(4), nullptr);
}

// Each uid takes another path: 1 a heading with the sender's name, 2 a template filled from
// parameters, 3 text followed by attachments, 4 a player's text with its markup disarmed, and 5 a
// system text left as it is.
TEST_F(MailData, RichTextOfLettersTemplatesAttachmentsAndReports)
{
    Letter head, templ, goods, personal, system;
    head.uid = 1;
    head.type = 5;
    head.sender = 9;
    head.name = "A";
    head.content = "hi";
    templ.uid = 2;
    templ.type = 1;
    templ.templ = 7;
    templ.paramCount = 1;
    // Code 243 announces a 32-bit number, here 30, which fills the placeholder of template 7.
    templ.params = {243, 0, 0, 0, 30};
    goods.uid = 3;
    goods.type = 2;
    goods.content = "礼物";
    goods.attached = true;
    goods.items = {{3, 2}, {1, 5}};
    // No general has the id 9999, so its name comes out empty and the text ends in ":4;" rather
    // than losing the entry.
    goods.generals = {{10, 1}, {9999, 4}};
    personal.uid = 4;
    personal.type = 6;
    personal.sender = 12;
    personal.content = "<prop ff00ff00-40>x";
    system.uid = 5;
    system.type = 1;
    system.content = "<prop ff00ff00-20>s";
    deliver(mail(), 11402, mailInfo(1, 0, {head, templ, goods, personal, system}, {}));
    EXPECT_EQ(mail()->queryMailRbfContent(1), "<prop ffff0000-26>A/n<prop ffffffff-24>hi");
    EXPECT_EQ(mail()->queryMailRbfContent(2), "<prop ffffffff-24>奖励30个");
    EXPECT_EQ(mail()->queryMailRbfContent(3), "礼物晶石:5;金币:2;焰尾狐:1;:4;");
    // Player text cannot open a style; a system letter keeps its markup.
    EXPECT_EQ(mail()->queryMailRbfContent(4), "\xEF\xBC\x9Cprop ff00ff00-40>x");
    EXPECT_EQ(mail()->queryMailRbfContent(5), "<prop ff00ff00-20>s");
    EXPECT_EQ(mail()->queryMailRbfContent(99), "");

    Report seven, eight, bad, markup;
    seven.uid = 10;
    seven.flags = 0x90;
    seven.name = "Kay";
    seven.value = 144;
    seven.flags = 144;  // template 144: "%s 打败了你，排名%d"
    eight.uid = 11;
    eight.flags = 32;   // template 32: "%s 抢走了你的%s"
    // In this template the value is not printed as a number but looked up, and 2010 gives the
    // fragment's name. The sender's name is the fixture's default.
    eight.value = 2010;
    bad.uid = 12;
    bad.flags = 208;    // template 208: "%s 挑战你 %s %n", kind 7
    // The name fills the first %s. The number does not fit a second %s, so that and the %n stay in
    // the text as they are and are not handed to a formatting function.
    bad.value = 3;
    markup.uid = 13;
    markup.flags = 144;
    markup.name = "<b";
    markup.value = 1;
    deliver(mail(), 11502, histList(4, 0, {seven, eight, bad, markup}, 0));
    EXPECT_EQ(mail()->queryMailRbfContent(10), "Kay 打败了你，排名144");
    EXPECT_EQ(mail()->queryMailRbfContent(11), "Rival 抢走了你的焰尾狐碎片");
    EXPECT_EQ(mail()->queryMailRbfContent(12), "Rival 挑战你 %s %n");
    // The literal is split because b is a hex digit: written in one piece, \x9Cb would be read as
    // a single, too large escape.
    EXPECT_EQ(mail()->queryMailRbfContent(13), "\xEF\xBC\x9C" "b 打败了你，排名1");
}

TEST_F(MailData, AMissingTemplateOrResultTableGivesAnEmptyTextAndNothingElse)
{
    Letter missing;
    missing.uid = 5;
    missing.type = 1;
    missing.templ = 999;
    // The text must not stand in for the missing template; the result is empty.
    missing.content = "unused";
    Letter broken;
    broken.uid = 6;
    broken.type = 6;
    broken.sender = 3;
    // Only the "<" is replaced, by the three bytes of the full-width sign. The broken bytes around
    // it pass through unchanged, so the escaping works on bytes and does not need valid UTF-8.
    broken.content = "\xFF\xFE<\xE8\xAE";  // not UTF-8, with markup
    deliver(mail(), 11402, mailInfo(1, 0, {missing, broken}, {}));
    EXPECT_EQ(mail()->queryMailRbfContent(5), "") << "no entry 999";
    EXPECT_EQ(mail()->queryMailRbfContent(6), "\xFF\xFE\xEF\xBC\x9C\xE8\xAE") << "bytes kept, markup escaped";
    Report unknownFlags;
    unknownFlags.uid = 7;
    unknownFlags.flags = 0x55;  // kind 7, no template under 0x55
    deliver(mail(), 11502, histList(4, 0, {unknownFlags}, 0));
    EXPECT_EQ(mail()->queryMailRbfContent(7), "");
    // A result code no table lists shows the box with an empty text.
    table("description/mail_rewardget_result.xml", "t", "");
    // The shared object may still hold the table loaded before, so it is dropped and the emptied
    // file is read on next use.
    QD_DescriptionCommonTable::destroyInstance();
    mail()->cs_mail_draw_reward(5);
    deliver(mail(), 11407, Bytes().u8(9));
    EXPECT_EQ(boxTexts().first, "提示");
    EXPECT_EQ(boxTexts().second, "");
    // The pending letter goes even when the result code is unknown to the tables.
    EXPECT_EQ(mail()->queryMail(5), nullptr);
}

}  // namespace
