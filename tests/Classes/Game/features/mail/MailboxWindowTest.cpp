/*
 * Checks the mailbox window from end to end: badges and tabs, the buttons on each kind of row,
 * ages, takes, scrolling, the writing window and strike backs. Most tests feed a server reply to
 * the model and then to the window, run frames so that the window refreshes, and read the result
 * from its nodes. Actions that talk to the server are judged by the requests the fake server
 * received, in their order. Some tests use the mail function's window and others the plain
 * mailbox, since the two differ in their system rows and in what a take shows.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "MailFixture.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/mail/JN_LayerMailView.h"
#include "features/social/QD_MailEdit.h"
#include "features/mail/QD_MailSelectMore.h"
#include "features/mail/QD_MailSubItem.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "support/ScopedEnv.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Letter;
using mailtest::Report;

// Holds the two ways to open a window, the delivery of replies, and lookups that turn rows and
// buttons into values a test can compare.
class Mailbox : public mailtest::MailTest {
protected:
    /// The mail function's window on the running scene, refreshed.
    JN_LayerMailView* open()
    {
        JN_LayerMailView* view = JN_LayerMailView::create();
        EXPECT_NE(view, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and null returned; each caller asserts on it.
        if (!view) return nullptr;
        scene->addChild(view);
        frame();
        frame();
        return view;
    }
    /// The mailbox itself, whose system tab shows letter cells and whose take
    /// opens the reward pop-up (the mail function's window changes both).
    QD_MailMainView* openMailbox()
    {
        auto* view = new QD_MailMainView();
        // Until init() succeeds the object is held by this function alone, so a failure must
        // release it. Afterwards autorelease() hands that reference to the pool, and the scene's
        // own reference keeps the window alive.
        if (!view->init()) {
            view->release();
            ADD_FAILURE() << "the mailbox cannot be built";
            return nullptr;
        }
        view->autorelease();
        scene->addChild(view);
        frame();
        frame();
        return view;
    }
    /// Delivers a reply to the model and to the window, in the socket
    /// client's order.
    void both(QD_MailMainView* view, uint16_t id, const Bytes& body)
    {
        // The window refreshes from the model, so the model must have the reply first.
        deliver(mail(), id, body);
        deliver(view, id, body);
        frame();
        frame();
    }
    /// Names of the visible buttons of a cell, in a fixed order.
    static std::vector<std::string> shown(QD_MailSubItem* cell)
    {
        std::vector<std::string> out;
        // Expected lists have to follow this order, not the order on screen: a report with both
        // buttons reads BeatBack, then Replay. A button the cell does not have is skipped like a
        // hidden one.
        for (const char* name : {"Agree", "Delete", "Refuse", "Reply", "Take", "BeatBack", "Replay"})
            if (engine::CCNode* b = cell->getButton(name); b && b->isVisible()) out.push_back(name);
        return out;
    }
    /// The table view's mail cell of row i (after a refresh).
    static QD_MailSubItem* row(QD_MailMainView* view, unsigned int i)
    {
        // Scrolled so that the row is in view (rows fill from the top).
        engine::extension::CCTableView* table = view->getTableView();
        // The lowest offset shows row 0 at the top, and each further row adds one height. With a
        // lowest offset of -500 and rows of 130, row 2 needs -500 + 260 = -240. Results above 0
        // are cut to 0, the end of the list.
        const float y = table->minContainerOffset().y + i * view->cellSizeForTable(table).height;
        table->setContentOffset(engine::CCPoint(0, y < 0 ? y : 0), false);
        // The table view has cells just for rows in view, hence the scroll above. This moves the
        // list, so a test that cares about the offset must set it after calling row().
        engine::extension::CCTableViewCell* cell = table->cellAtIndex(i);
        if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<QD_MailSubItem*>(cell->getChildren()->objectAtIndex(0));
    }
    // Searches direct children and returns the first of type T, or null; a null parent or one
    // without children is allowed.
    template <typename T>
    static T* childOf(engine::CCNode* parent)
    {
        engine::CCArray* children = parent ? parent->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }
};

TEST_F(Mailbox, BadgesShowUnreadCountsAndTheCurrentTabShowsSelected)
{
    // After the count 3 come the unread numbers of the system, personal and union tables: 0, 12
    // and 1. Zero hides a badge.
    deliver(mail(), 11421, Bytes().u16(3).u8(0).u8(12).u8(1));
    JN_LayerMailView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getBadge(kmMailsSystem)->isVisible());
    EXPECT_TRUE(view->getBadge(kmMailsPersonal)->isVisible());
    EXPECT_STREQ(view->getBadgeLabel(kmMailsPersonal)->getString(), "12");
    EXPECT_TRUE(view->getBadge(kmMailsUnion)->isVisible());
    EXPECT_STREQ(view->getBadgeLabel(kmMailsUnion)->getString(), "1");
    EXPECT_TRUE(view->getTab(kmMailsSystem)->isSelected());
    EXPECT_FALSE(view->getTab(kmMailsPersonal)->isSelected());

    view->OnSelectPreson(nullptr);
    frame();
    EXPECT_TRUE(view->getTab(kmMailsPersonal)->isSelected());
    EXPECT_FALSE(view->getTab(kmMailsSystem)->isSelected());
    // 11421 updates the badges alone.
    both(view, 11421, Bytes().u16(3).u8(2).u8(0).u8(0));
    EXPECT_TRUE(view->getBadge(kmMailsSystem)->isVisible());
    EXPECT_FALSE(view->getBadge(kmMailsPersonal)->isVisible());
    // The current tab tapped again asks the model again (which sends only
    // while unread mail waits) and refreshes.
    deliver(mail(), 11531, Bytes().u8(2).u16(4));
    // This tab is already current, so the tap does not switch anything; the unread mail announced
    // just above is what makes the model send another request.
    view->OnSelectPreson(nullptr);
    EXPECT_TRUE(view->isDirty());
    EXPECT_EQ(view->getCurrentTable(), kmMailsPersonal);
    // Both tabs asked for their lists, the system tab on opening, then the
    // personal tab again for its unread mail.
    const auto frames = receivedFrames(3);
    // The first body byte names the table asked for: 1 on opening, then 2 for the switch and 2 for
    // the repeated tap.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].id, 11401);
    EXPECT_EQ(frames[0].body[0], 1);
    EXPECT_EQ(frames[1].body[0], 2);
    EXPECT_EQ(frames[2].body[0], 2);
}

TEST_F(Mailbox, RowsAreTheCurrentTablesLettersWithTheButtonsOfTheirKind)
{
    QD_MailMainView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    struct Case {
        uint8_t type;
        std::vector<std::string> buttons;
    };
    // Pairs each letter type with the buttons its row may show, listed in the order shown()
    // returns them.
    const std::vector<Case> cases = {
        {1, {"Delete"}},           {2, {"Take"}},           {3, {"Agree", "Refuse"}},
        {4, {"Agree", "Refuse"}},  {5, {"Delete", "Reply"}}, {6, {"Delete", "Reply"}},
    };
    std::vector<Letter> letters;
    for (size_t i = 0; i < cases.size(); ++i) {
        Letter l;
        l.uid = 100 - i;  // newest first: row i is case i
        l.type = cases[i].type;
        l.sender = 5;
        l.name = "Ann";
        l.content = "c";
        l.time = kNow - 60;
        letters.push_back(l);
    }
    both(view, 11402, mailInfo(1, 1, letters, {}));
    // Six letters give six cells; unlike the report list, this table has no next-page row to
    // count.
    EXPECT_EQ(view->numberOfCellsInTableView(view->getTableView()), cases.size()) << "no extra row";
    for (size_t i = 0; i < cases.size(); ++i) {
        QD_MailSubItem* cell = row(view, static_cast<unsigned int>(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getMailUid(), 100 - i);
        frame();
        EXPECT_EQ(shown(cell), cases[i].buttons) << "kind " << int(cases[i].type);
    }
    // Reports: flags decide the strike back.
    struct ReportCase {
        uint8_t flags;
        std::vector<std::string> buttons;
    };
    // 0xD0 and 0x90 differ in the bit 0x40 alone, and the strike back goes with it. 0x20 offers it
    // too, without that bit, while the replay is there for all four values.
    const std::vector<ReportCase> reports = {
        {0xD0, {"BeatBack", "Replay"}}, {0x90, {"Replay"}}, {0x20, {"BeatBack", "Replay"}}, {0x00, {"Replay"}}};
    std::vector<Report> list;
    for (size_t i = 0; i < reports.size(); ++i) {
        Report r;
        r.uid = 50 - i;
        r.flags = reports[i].flags;
        list.push_back(r);
    }
    deliver(mail(), 11502, histList(4, 1, list, 0));
    for (size_t i = 0; i < reports.size(); ++i) {
        QD_MailSubItem* cell = QD_MailSubItem::create();
        ASSERT_NE(cell, nullptr);
        cell->setMailUid(50 - i);
        // The cells here stand outside any table, so they are refreshed by hand; the uid set
        // before is how the cell finds its report in the model.
        cell->onResetWnd();
        EXPECT_EQ(shown(cell), reports[i].buttons) << std::hex << int(reports[i].flags);
    }
}

TEST_F(Mailbox, TheAgeCountsTheLocalMidnightsPassedInTheDevicesTimeZone)
{
    // Ages depend on the local day, so the zone is fixed for this test. tzset() makes the C
    // library read the changed variable.
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    // kNow = 1400000000 is 16:53:20 UTC.
    const uint32_t at10 = kNow - (6 * 3600 + 53 * 60 + 20);  // 10:00 that day
    const uint32_t at03 = kNow - (13 * 3600 + 53 * 60 + 20);  // 03:00 that day
    struct Case {
        uint32_t now;
        uint32_t sent;
        const char* text;
        const char* what;
    };
    // What counts is midnights crossed, not hours. Thirty hours before 10:00 is 04:00 the day
    // before, one midnight; thirty hours before 03:00 is 21:00 two days before, two midnights.
    // From 23:00 to 01:00 is two hours but already one day.
    const Case cases[] = {
        {at10, at10 - 30 * 3600, "1天前", "30 h ago at 10:00"},
        {at03, at03 - 30 * 3600, "2天前", "30 h ago at 03:00"},
        {at10, at10 - 2 * 3600, "今天", "2 h ago, after midnight"},
        {at03 - 2 * 3600, at03 - 4 * 3600, "1天前", "2 h ago at 01:00: before the last midnight"},
        {kNow, kNow + 5000, "今天", "a time ahead of the server's"},
    };
    for (const Case& c : cases) EXPECT_EQ(QD_MailSubItem::ageText(c.sent, c.now), c.text) << c.what;
}

TEST_F(Mailbox, ATakeShowsWhatWasTakenInTheRewardPopUpOfItsCount)
{
    QD_MailMainView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    Letter one, three, none;
    one.uid = 3;
    one.type = 2;
    one.attached = true;
    one.items = {{1, 5}};
    three.uid = 2;
    three.type = 2;
    three.attached = true;
    three.items = {{1, 5}, {3, 2}};
    three.generals = {{10, 1}};
    none.uid = 1;
    none.type = 2;
    both(view, 11402, mailInfo(1, 1, {one, three, none}, {}));
    struct Case {
        unsigned int row;
        bool onePopup;
        bool morePopup;
    };
    // Each take empties row 0 for the next letter.
    for (const Case& c : {Case{0, true, false}, Case{0, false, true}, Case{0, false, false}}) {
        QD_MailSubItem* cell = row(view, c.row);
        ASSERT_NE(cell, nullptr);
        // The reply carries a result byte but no uid, so the click must come first: it is what
        // ties the answer to this letter.
        cell->OnClickTake(nullptr);
        both(view, 11407, Bytes().u8(1));
        auto* single = childOf<QD_LayerRewardOne>(view);
        EXPECT_EQ(single != nullptr, c.onePopup) << c.row;
        if (single) {
            EXPECT_EQ(single->getShareType(), 10003);
            // Removed before the next round, or childOf() would find this pop-up again and credit
            // it to the next letter.
            single->removeFromParentAndCleanup(true);
        }
        auto* several = childOf<QD_LayerRewardMore>(view);
        EXPECT_EQ(several != nullptr, c.morePopup) << c.row;
        if (several) several->removeFromParentAndCleanup(true);
        clearPopups();
    }
    EXPECT_TRUE(uids(1).empty()) << "every taken letter left the table";
    // A failed take opens nothing.
    Letter again = one;
    both(view, 11402, mailInfo(1, 1, {again}, {}));
    row(view, 0)->OnClickTake(nullptr);
    // Result 2 stands for a refused take here; the letter has an item, so a pop-up would have
    // opened on result 1.
    both(view, 11407, Bytes().u8(2));
    EXPECT_EQ(childOf<QD_LayerRewardOne>(view), nullptr);
}

TEST_F(Mailbox, ARefreshOfTheSameTabKeepsTheScrollPositionAndPutsAnOffsetAboveZeroBack)
{
    QD_MailMainView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    std::vector<Letter> letters;
    for (int i = 0; i < 12; ++i) {
        Letter l;
        l.uid = 100 - i;
        l.type = 1;
        letters.push_back(l);
    }
    both(view, 11402, mailInfo(1, 1, letters, {}));
    engine::extension::CCTableView* table = view->getTableView();
    const float lowest = table->minContainerOffset().y;
    // The content must be well over 200 taller than the view, or the offset of lowest + 150 used
    // below would not be a place in the middle of the list.
    ASSERT_LT(lowest, -200.0f);
    // Fetched before the offset is set, because row() scrolls the list to the top itself.
    QD_MailSubItem* first = row(view, 0);
    ASSERT_NE(first, nullptr);
    table->setContentOffset(engine::CCPoint(0, lowest + 150), false);
    first->OnClickDelete(nullptr);
    both(view, 11409, Bytes().u8(1));
    clearPopups();
    EXPECT_EQ(uids(1).size(), 11u);
    // One row fewer raises the lowest possible offset, yet the old offset is still within range
    // and is left untouched.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, lowest + 150) << "the reader's place kept";
    // An offset above 0 lies beyond the last row. No reply is needed to correct it; a refresh is
    // enough.
    table->setContentOffset(engine::CCPoint(0, 40), false);
    view->dirty();
    frame();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0) << "past the end: back to 0";
}

TEST_F(Mailbox, WriteAndReplyPushTheWritingWindowInTheMailboxsPlaceAndItComesBack)
{
    JN_LayerMailView* view = open();
    ASSERT_NE(view, nullptr);
    Letter l;
    l.uid = 9;
    l.type = 5;
    l.sender = 4;
    l.name = "Bob";
    // The letter below belongs to table 2, so that tab has to be current for row 0 to show it.
    view->OnSelectPreson(nullptr);
    both(view, 11402, mailInfo(2, 1, {l}, {}));
    row(view, 0)->OnClickReply(nullptr);
    frame();
    auto* edit = childOf<QD_MailEdit>(scene);
    ASSERT_NE(edit, nullptr);
    // The mailbox is taken off the scene, not covered, and must return to the same scene once the
    // writing window closes.
    EXPECT_EQ(view->getParent(), nullptr) << "the mailbox waits under the writing window";
    EXPECT_STREQ(edit->getRecipientBox()->getText(), "Bob");
    edit->OnClickClose(nullptr);
    frame();
    EXPECT_EQ(view->getParent(), scene);
    view->OnWriteNewMail(nullptr);
    frame();
    edit = childOf<QD_MailEdit>(scene);
    ASSERT_NE(edit, nullptr);
    // A new letter starts without a recipient, so the name from the earlier reply must not linger.
    EXPECT_STREQ(edit->getRecipientBox()->getText(), "");
    edit->OnClickClose(nullptr);
    frame();
}

TEST_F(Mailbox, StrikeBackFightsTheLadderOrThePlunderOfTheReport)
{
    Report ladder, robbery;
    ladder.uid = 7;
    ladder.flags = 0xD0;
    ladder.sender = 77;
    ladder.name = "Rook";
    robbery.uid = 8;
    robbery.flags = 0x20;
    robbery.sender = 78;
    robbery.value = 2010;
    // The two reports go to different tables, 4 and 5, and the cell is later pointed at each by
    // uid alone.
    deliver(mail(), 11502, histList(4, 1, {ladder}, 0));
    deliver(mail(), 11502, histList(5, 1, {robbery}, 0));
    QD_MailSubItem* cell = QD_MailSubItem::create();
    ASSERT_NE(cell, nullptr);
    cell->setMailUid(7);
    cell->OnClickBeatBack(nullptr);
    // The fight's target is filled from the report's sender and name. The level stays 0 here.
    EXPECT_EQ(QD_DataPVPManager::getInstance()->getTarget()->getRoleID(), 77u);
    EXPECT_EQ(QD_DataPVPManager::getInstance()->getTarget()->m_sRoleName, "Rook");
    EXPECT_EQ(QD_DataPVPManager::getInstance()->getTarget()->getRoleLevel(), 0);
    cell->setMailUid(8);
    cell->OnClickBeatBack(nullptr);
    cell->OnClickReplay(nullptr);
    const auto frames = receivedFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    // The whole frame is compared, header included: 0x0B is its length of eleven bytes, and 0x4D
    // is 77, the ladder report's sender.
    EXPECT_EQ(testsupport::FakeGameServer::frame(frames[0].id, frames[0].body),
              (testsupport::ByteVector{0x00, 0x0B, 0x00, 0x2A, 0x34, 0x00, 0x00, 0x00, 0x4D, 0xFF, 0xFF}));
    EXPECT_EQ(frames[1].id, 10915);
    // The sender 78 takes four bytes, then the report's value 2010 follows as 0x07DA.
    EXPECT_EQ(frames[1].body, (testsupport::ByteVector{0, 0, 0, 78, 0x07, 0xDA}));
    EXPECT_EQ(frames[2].id, 11520);
    // The replay request names the report by its uid 8 in eight bytes and ends with its table, 5.
    EXPECT_EQ(frames[2].body, (testsupport::ByteVector{0, 0, 0, 0, 0, 0, 0, 8, 5}));
    // The target set by the strike back lives in a singleton and would otherwise reach later
    // tests.
    QD_DataPVPManager::destroyInstance();
}

TEST_F(Mailbox, TheNextPageRowAsksItsTablesFamilyAndHidesItsButtonWhileTheTableIsEmpty)
{
    QD_MailSelectMore* more = QD_MailSelectMore::create(4);
    ASSERT_NE(more, nullptr);
    scene->addChild(more);
    more->dirty();
    frame();
    // Table 4 holds nothing yet, so there is no last report to ask beyond and the button is
    // hidden.
    EXPECT_FALSE(more->getMoreButton()->isVisible());
    Report r;
    r.uid = 0x10;
    deliver(mail(), 11502, histList(4, 1, {r}, 0));
    Letter l;
    l.uid = 0x20;
    deliver(mail(), 11402, mailInfo(2, 1, {l}, {}));
    more->dirty();
    frame();
    EXPECT_TRUE(more->getMoreButton()->isVisible());
    more->OnClickMore(nullptr, 0);
    // The same row is switched to a letter table, where the click must send 11430 in place of the
    // reports' 11510.
    more->setCurrentTable(2);
    more->OnClickMore(nullptr, 0);
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 11510);
    EXPECT_EQ(frames[1].id, 11430);
}

}  // namespace
