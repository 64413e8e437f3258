// The friend window with its four tabs, its rows and the searched-player
// cell against the fake game server, with a set server time.

#include <gtest/gtest.h>

#include "menu_nodes/CCMenuItem.h"
#include "FriendFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_VipConfig.h"
#include "features/social/JN_FriendDataSouce.h"
#include "features/social/JN_LayerFriend.h"
#include "features/social/JN_NodeFriendInformation.h"
#include "features/social/JN_NodeFriendInvite.h"
#include "features/social/JN_NodeFriendReceiveLife.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/QD_LayerFriend.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "features/social/QD_MailEdit.h"
#include "sprite_nodes/CCSprite.h"
#include "features/social/JN_NodeFriendEntry.h"
#include "features/social/JN_CommandFriend.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "features/main/JN_CommandHome.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using friendtest::addList;
using friendtest::friendList;
using friendtest::Player;
using testsupport::ByteVector;

// Fixture of the friend window tests: one store, one player role and one scene serve a test from
// start to end. A test usually feeds a list or reply to the store with deliver(friends(), ...),
// hands the same bytes to the window when its own reaction matters, and then reads labels, rows
// and the frames the fake server received.
class FriendWindows : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        // The store is a singleton, so a list or a held-back request from an earlier test would
        // otherwise show up here and change the number of frames sent.
        QD_FriendManager::destroyInstance();
        // Level 0 matches the rows the tests add with vipRow(0, ...), so the friend limit is the
        // one they state.
        role()->setVipLevel(0);
        role()->getVipConfigs()->removeAllObjects();  // each test gives its own rows
        // 10 of 100 leaves room for gifts. Tests of the full case raise the energy to 100
        // themselves.
        role()->setEnergy(10);
        role()->setEnergyMax(100);
    }
    void TearDown() override
    {
        ChatTest::TearDown();
        QD_FriendManager::destroyInstance();
    }
    QD_FriendManager* friends() { return QD_FriendManager::getInstance(); }
    // Appends a row, so two calls for one level leave both in the array in call order. The array
    // holds its own reference, and the release gives up the one from new.
    void vipRow(int level, int maxFriends)
    {
        auto* row = new QD_VipConfig();
        row->setlevel(static_cast<int16_t>(level));
        row->setMaxFriendNum(maxFriends);
        role()->getVipConfigs()->addObject(row);
        row->release();
    }
    // Adds a new window to the scene and runs one frame, so that rows are built before the test
    // looks at them. A failed create comes back as null after the frame, which is why callers
    // assert on the result first.
    JN_LayerFriend* openWindow()
    {
        JN_LayerFriend* window = JN_LayerFriend::create();
        if (window) scene->addChild(window);
        frame();
        return window;
    }
    // Confirm boxes and the waiting box are told apart by type: a box of another class under this
    // tag gives false, and so does no box, since the cast of null is null.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    // A missing label becomes a readable mismatch in the test output instead of a crash on a null
    // pointer.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    /// The record a table row shows, top row first.
    static std::vector<uint32_t> shownRoleIds(JN_LayerFriend* window)
    {
        std::vector<uint32_t> out;
        engine::extension::CCTableView* table = window->getTable();
        // The count comes from the source of the current tab, so the result follows whichever tab
        // was clicked last.
        const unsigned int count = window->getSource(window->getCurrentTab())->numberOfCellsInTableView(table);
        // Table index 0 is the bottom row, so counting down gives the top row first. With 4 rows
        // the body sees 3, 2, 1, 0. With none the test fails at once, before the unsigned index
        // could wrap into the body.
        for (unsigned int i = count; i-- > 0;) {
            engine::extension::CCTableViewCell* cell = table->cellAtIndex(i);
            // A row without a built cell still takes a place as 0, so the positions of the others
            // stay comparable with the expected list.
            if (!cell || cell->getChildrenCount() == 0) {
                out.push_back(0);
                continue;
            }
            engine::CCNode* row = static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0));
            // Each tab builds its own row class, and the id is read from the record the row holds.
            // A row of a fourth class would add nothing and make the result shorter than the
            // table.
            if (auto* info = dynamic_cast<JN_NodeFriendInformation*>(row)) out.push_back(info->getData()->getRoleID());
            else if (auto* invite = dynamic_cast<JN_NodeFriendInvite*>(row)) out.push_back(invite->getData()->getRoleID());
            else if (auto* take = dynamic_cast<JN_NodeFriendReceiveLife*>(row)) out.push_back(take->getData()->getRoleID());
        }
        return out;
    }
    // Four friends chosen so that each tab gives a different order: levels 10, 50, 30 and 5 for
    // ids 11 to 14, a running gold window for 14 alone, and canGive switched off for 11 and 12,
    // which leaves 13 and 14 on the gifts tab.
    static std::vector<Player> fourFriends()
    {
        Player low, high, offline, golden;
        low.roleId = 11;
        low.level = 10;
        low.canGive = 0;
        high.roleId = 12;
        high.level = 50;
        high.canGive = 0;
        offline.roleId = 13;
        offline.level = 30;
        offline.logout = kNow - 120;
        golden.roleId = 14;
        golden.level = 5;
        // The window runs from ten seconds before the set server time to ten seconds after it, so
        // it is open while the clock stands at kNow.
        golden.goldBegin = kNow - 10;
        golden.goldEnd = kNow + 10;
        // The loop goes over pointers because the locals themselves must change before they are
        // copied into the returned vector. Clearing the other time windows leaves 14 as the one
        // friend sorted ahead of its level.
        for (Player* p : {&low, &high, &offline, &golden}) {
            p->badgeBegin = p->badgeEnd = 0;
            if (p != &golden) p->goldBegin = p->goldEnd = 0;
        }
        return {low, high, offline, golden};
    }
};

TEST_F(FriendWindows, TheWindowAsksTheListOnceAndListsOpenWindowsFirstThenByLevel)
{
    vipRow(0, 15);
    vipRow(0, 20);  // the last row of the level counts
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waiting()) << "the list request went out";
    // One frame is expected so far, the list request the window made while opening.
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 11701);
    EXPECT_EQ(frames[0].body, (ByteVector{1}));

    const Bytes list = friendList(1, fourFriends(), 2, 5);
    // The store parses the list first, because the window draws its rows from the store. In the
    // other order it would redraw from the old, empty list.
    deliver(friends(), 11702, list);
    deliver(window, 11702, list);
    EXPECT_FALSE(waiting());
    frame();
    // Friend 14 leads with level 5 because its gold window is open. The rest follow by level: 12
    // with 50, 13 with 30, 11 with 10.
    EXPECT_EQ(shownRoleIds(window), (std::vector<uint32_t>{14, 12, 13, 11}));
    EXPECT_EQ(text(window->getItemCount()), "4/20");
    EXPECT_TRUE(window->getGetTimesNode()->isVisible());
    EXPECT_EQ(text(window->getEnergyTimes()), "2");
    EXPECT_EQ(text(window->getLastTimes()), "2");
    // The button of the tab on show is disabled, and the others stay clickable.
    EXPECT_FALSE(window->getTabButton(JN_LayerFriend::kFriends)->isEnabled());
    EXPECT_TRUE(window->getTabButton(JN_LayerFriend::kGifts)->isEnabled());

    // A second window within five minutes of server time asks nothing.
    clearPopups();
    JN_LayerFriend* again = openWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(waiting());
    // The server's total is still the one request of the first window.
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(FriendWindows, TabsShowTheirListsAndTheAddTabMakesRoomForTheSearchBar)
{
    deliver(friends(), 11702, friendList(1, fourFriends()));
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Size and position of the list before a tab change, kept to prove further down that leaving
    // the add tab restores both.
    const float height = window->getContainer()->getContentSize().height;
    const float y = window->getContainer()->getPositionY();

    window->onGetEnergyClicked(nullptr);
    EXPECT_EQ(shownRoleIds(window), (std::vector<uint32_t>{14, 13})) << "the gifts waiting, first at the bottom";
    EXPECT_TRUE(window->getNode("NodeReceive")->isVisible());
    EXPECT_FALSE(window->getNode("NodeFriendCount")->isVisible());
    window->onFriendClicked(nullptr);
    EXPECT_EQ(window->getContainer()->getContentSize().height, height);

    window->onDeleteFriendClicked(nullptr);
    // The gold window plays no part on the delete tab: 14 drops from first place to last, as its
    // level 5 is the lowest.
    EXPECT_EQ(shownRoleIds(window), (std::vector<uint32_t>{12, 13, 11, 14})) << "lowest level at the bottom";

    window->onAddListClicked(nullptr);
    EXPECT_TRUE(waiting());
    EXPECT_LT(window->getContainer()->getContentSize().height, height);
    EXPECT_TRUE(window->getNode("NodeAddFriend")->isVisible());
    Player a, b;
    a.roleId = 21;
    b.roleId = 22;
    b.logout = 5;
    deliver(friends(), 11707, addList({a, b}));
    deliver(window, 11707, addList({a, b}));
    frame();
    EXPECT_EQ(shownRoleIds(window), (std::vector<uint32_t>{21, 22})) << "the store's order, first at the bottom";

    // Both searches run back to back. The empty one must leave no trace, so the frame after the
    // add list request has to be the search for "Wr".
    window->getAccountBox()->setText("");
    window->onSearchClicked(nullptr);
    window->getAccountBox()->setText("Wr");
    window->onSearchClicked(nullptr);
    window->onFriendClicked(nullptr);
    // The friends tab gets back the exact height and position. A shift left over here would add up
    // with each visit to the add tab.
    EXPECT_EQ(window->getContainer()->getContentSize().height, height);
    EXPECT_EQ(window->getContainer()->getPositionY(), y);

    // Frame 0 is the list request from opening the window. It goes out although a list was already
    // delivered, since a delivered list does not hold back the request.
    const auto frames = receivedFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].id, 11706);
    EXPECT_EQ(frames[2].id, 11720) << "an empty search sends nothing";
    // The name travels as a 16-bit length, high byte first, and then its bytes: 0, 2 for the two
    // letters.
    EXPECT_EQ(frames[2].body, (ByteVector{0, 2, 'W', 'r'}));
}

TEST_F(FriendWindows, TheGiftsTabSaysSoWhenNoGiftWaits)
{
    deliver(friends(), 11702, friendList(1, fourFriends()));
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    engine::CCNode* none = window->getNode("m_pNodeNoGift");
    ASSERT_NE(none, nullptr);
    ASSERT_EQ(none->getChildrenCount(), 1u);
    EXPECT_EQ(text(dynamic_cast<engine::CCLabelTTF*>(static_cast<engine::CCNode*>(none->getChildren()->objectAtIndex(0)))),
              "暂时没有好友赠送的体力");

    // The note needs both the gifts tab and a list without a waiting gift. Four friends include 13
    // and 14 with gifts, so it stays hidden; the first two alone have none, so it shows. The last
    // two cases have no gift either, but stand on other tabs.
    const struct {
        std::vector<Player> list;
        int tab;
        bool shown;
    } cases[] = {{fourFriends(), JN_LayerFriend::kGifts, false},
                 {{fourFriends()[0], fourFriends()[1]}, JN_LayerFriend::kGifts, true},
                 {{fourFriends()[0], fourFriends()[1]}, JN_LayerFriend::kFriends, false},
                 {{}, JN_LayerFriend::kDelete, false}};
    for (const auto& c : cases) {
        deliver(friends(), 11702, friendList(1, c.list));
        if (c.tab == JN_LayerFriend::kGifts) window->onGetEnergyClicked(nullptr);
        else if (c.tab == JN_LayerFriend::kFriends) window->onFriendClicked(nullptr);
        else window->onDeleteFriendClicked(nullptr);
        // The new list went to the store alone, so the window is reset by hand to make it read the
        // store again before the note is checked.
        window->onResetWnd();
        EXPECT_EQ(none->isVisible(), c.shown) << c.list.size() << " friends on tab " << c.tab;
    }
}

TEST_F(FriendWindows, AnEmptyListSaysSoOnEveryTabButTheGiftsOwn)
{
    deliver(friends(), 11702, friendList(1, {}));
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    engine::CCLabelTTF* note = window->getEmptyNote();
    ASSERT_NE(note, nullptr);
    // The friends tab adds a hint to go and add someone, while the delete tab states the bare
    // fact. On the gifts tab this note stays hidden even for an empty list, as that tab has a note
    // of its own.
    const struct {
        std::vector<Player> list;
        int tab;
        bool shown;
        const char* text;
    } cases[] = {{{}, JN_LayerFriend::kFriends, true, "还没有好友，去添加好友吧"},
                 {{}, JN_LayerFriend::kDelete, true, "还没有好友"},
                 {{}, JN_LayerFriend::kGifts, false, nullptr},
                 {fourFriends(), JN_LayerFriend::kFriends, false, nullptr},
                 {fourFriends(), JN_LayerFriend::kDelete, false, nullptr}};
    for (const auto& c : cases) {
        deliver(friends(), 11702, friendList(1, c.list));
        if (c.tab == JN_LayerFriend::kGifts) window->onGetEnergyClicked(nullptr);
        else if (c.tab == JN_LayerFriend::kFriends) window->onFriendClicked(nullptr);
        else window->onDeleteFriendClicked(nullptr);
        window->onResetWnd();
        EXPECT_EQ(note->isVisible(), c.shown) << c.list.size() << " friends on tab " << c.tab;
        // A null text marks the cases where the note is hidden and its wording does not matter.
        if (c.text) {
            EXPECT_EQ(text(note), c.text) << c.tab;
        }
    }
}

TEST_F(FriendWindows, TheMailFriendListAndItsTabsSayWhenTheyAreEmpty)
{
    deliver(friends(), 11702, friendList(1, {}));
    // Sends the list request now, so that the window opened next has its own held back and does
    // not put a waiting box over the scene.
    friends()->cs_friend_get_list(1);
    QD_LayerFriend* window = QD_LayerFriend::create(true);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frame();
    ASSERT_EQ(window->getFriendType(), QD_LayerFriend::kFriends);
    ASSERT_NE(window->getEmptyNote(), nullptr) << "a friend list without a friend says so";
    EXPECT_TRUE(window->getEmptyNote()->isVisible());
    EXPECT_EQ(text(window->getEmptyNote()), "还没有好友");
    // The note has to survive a tab change, since the list is just as empty on the delete tab.
    window->onDeleteFriendClicked(nullptr);
    frame();
    ASSERT_NE(window->getEmptyNote(), nullptr);
    EXPECT_EQ(text(window->getEmptyNote()), "还没有好友");

    deliver(friends(), 11702, friendList(1, fourFriends()));
    window->onFriendClicked(nullptr);
    frame();
    // In this window the note does not exist while there are rows, so null is the check. The other
    // friend window keeps its note and hides it.
    EXPECT_EQ(window->getEmptyNote(), nullptr) << "rows: no note";
}

TEST_F(FriendWindows, TakeAllAsksFirstAndAReplyClosesTheBoxUnsent)
{
    deliver(friends(), 11702, friendList(1, fourFriends()));
    friends()->cs_friend_get_list(1);  // the window's own request is held back
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->onGetEnergyClicked(nullptr);

    // Energy equal to the maximum counts as full, so the click ends in a toast and opens no
    // confirm box.
    role()->setEnergy(100);
    window->onGetAllEnergyClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "体力已满,无法领取");
    clearPopups();
    role()->setEnergy(10);
    window->onGetAllEnergyClicked(nullptr, 0);
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"提示", "确定全部领取并回赠好友吗?"}));
    // This push has nothing to do with the open question, yet the window closes the box for it.
    // The frame count below shows that closing it this way sent nothing.
    deliver(window, 11743, Bytes().u32(11));
    EXPECT_EQ(box(), nullptr) << "a push closes the box";

    // Asks again, this time to confirm. Together with the earlier list request that makes two
    // frames in total.
    window->onGetAllEnergyClicked(nullptr, 0);
    ASSERT_NE(box(), nullptr);
    box()->onConfirmClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    // The whole frame is compared, not just its body: a length of 5 that counts its own two bytes,
    // a zero byte, and the id 0x2DE3, which is 11747. Taking everything needs no body.
    EXPECT_EQ(testsupport::FakeGameServer::frame(frames[1].id, frames[1].body),
              (ByteVector{0x00, 0x05, 0x00, 0x2D, 0xE3}));
}

TEST_F(FriendWindows, TakingEveryGiftLeavesTheModelsTallyBoxOpen)
{
    deliver(friends(), 11702, friendList(1, fourFriends()));
    friends()->cs_friend_get_list(1);  // the window's own request is held back
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->onGetEnergyClicked(nullptr);
    window->onGetAllEnergyClicked(nullptr, 0);
    ASSERT_NE(box(), nullptr);
    box()->onConfirmClicked(nullptr, 0);
    ASSERT_TRUE(waiting());

    // The socket client hands the reply to the model first, then to the window.
    const Bytes reply = Bytes().u8(0).u16(2).u32(11).u32(12).u8(3);
    deliver(friends(), 11745, reply);
    // The store has just opened the tally box for this reply. The window sees the same reply a
    // moment later and must clear the waiting box without closing the tally, unlike its handling
    // of other friend replies.
    deliver(window, 11745, reply);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"领取成功", "总共领取了2点体力,今天剩余领取次数3"}));

    // Any other friend reply still closes an open box.
    deliver(window, 11743, Bytes().u32(11));
    EXPECT_EQ(box(), nullptr);
}

TEST_F(FriendWindows, AFriendRowShowsItsFriendAndSendsEnergyOnce)
{
    Player p;
    p.roleId = 77;
    p.location = "Dock";
    // A logout time other than 0 makes the friend offline, here for one minute, and that is what
    // tints the head.
    p.logout = kNow - 60;
    p.canSend = 1;
    deliver(friends(), 11702, friendList(1, {p}));
    QD_DataFriend* record = friends()->queryFriendDataByRoleID(77);
    JN_NodeFriendInformation* row = JN_NodeFriendInformation::create(record);
    ASSERT_NE(row, nullptr);
    scene->addChild(row);
    EXPECT_EQ(JN_NodeFriendInformation::getUISize().width, 560);
    EXPECT_EQ(text(row->getSendLabel()), "送体力");
    EXPECT_TRUE(row->getSendButton()->isEnabled());
    const engine::ccColor3B grey = row->getHeadIcon()->getColor();
    EXPECT_EQ(grey.r, 0x44) << "an offline friend's head is tinted";
    EXPECT_FALSE(row->getGoldMark()->isVisible());

    row->onSendEnergyClicked(nullptr);
    EXPECT_TRUE(waiting());
    // The button goes dead on the click itself, so a second click cannot send the energy twice
    // while the reply is under way.
    EXPECT_FALSE(row->getSendButton()->isEnabled()) << "disabled before the reply";
    row->onRoleInfoClicked(nullptr);
    clearPopups();

    // Plays the state after the gift: the record changes first, then setData makes the row read
    // its label from it again.
    record->setCanSendEnergy(0);
    row->setData(record);
    EXPECT_EQ(text(row->getSendLabel()), "已赠送");
    // The handler checks the record as well as the button, so a direct call on a used-up friend
    // ends in a toast. The total of two frames below confirms that nothing was sent.
    row->onSendEnergyClicked(nullptr);
    EXPECT_EQ(toastText(), "当前不可赠送体力");

    // The gold mark follows the server clock frame by frame.
    record->setBeginGold(kNow - 1);
    record->setEndGold(kNow + 1);
    frame();
    EXPECT_TRUE(row->getGoldMark()->isVisible());
    // The end time itself is already outside the window. At kNow the mark shows, because kNow lies
    // between kNow - 1 and kNow + 1; at exactly kNow + 1 it is gone.
    chattest::serverNow() = kNow + 1;
    frame();
    EXPECT_FALSE(row->getGoldMark()->isVisible());

    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    // Nine bytes in all: the length 0x0009, a zero byte, the id 0x2DDD (11741) and the role id 77,
    // which is 0x4D, as four bytes with the high byte first.
    EXPECT_EQ(testsupport::FakeGameServer::frame(frames[0].id, frames[0].body),
              (ByteVector{0x00, 0x09, 0x00, 0x2D, 0xDD, 0x00, 0x00, 0x00, 0x4D}));
    EXPECT_EQ(frames[1].id, 10419);
    // The role id 77 in four bytes, followed by two zero bytes.
    EXPECT_EQ(frames[1].body, (ByteVector{0, 0, 0, 77, 0, 0}));
}

TEST_F(FriendWindows, AGiftRowTakesTheGiftOnlyBelowFullEnergy)
{
    Player p;
    p.roleId = 77;
    deliver(friends(), 11702, friendList(1, {p}));
    QD_DataFriend* record = friends()->queryFriendDataByRoleID(77);
    JN_NodeFriendReceiveLife* row = JN_NodeFriendReceiveLife::create(record);
    ASSERT_NE(row, nullptr);
    scene->addChild(row);
    EXPECT_EQ(text(row->getStatusLabel()), "当前在线");
    // Giving the player the friend's own id makes the row refer to the player himself, so the
    // comparison is refused before a request goes out.
    role()->setUID(77);
    row->onRoleInfoClicked(nullptr);
    EXPECT_EQ(toastText(), "不能对比自己");
    clearPopups();
    role()->setEnergy(100);
    row->onGiveEnergyClicked(nullptr);
    EXPECT_EQ(toastText(), "体力已满,无法领取");
    // The limit is the maximum itself: 100 of 100 is refused, while 99 still takes the gift.
    role()->setEnergy(99);
    row->onGiveEnergyClicked(nullptr);
    EXPECT_TRUE(waiting());
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    // Eleven bytes: the length 0x000B, a zero byte, the id 0x2DE0 (11744), a 16-bit 1 and the role
    // id 77. As the one frame received, it also shows that the two refused clicks sent nothing.
    EXPECT_EQ(testsupport::FakeGameServer::frame(frames[0].id, frames[0].body),
              (ByteVector{0x00, 0x0B, 0x00, 0x2D, 0xE0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x4D}));
}

TEST_F(FriendWindows, TheSearchButtonIsUsableOnlyWithANameTyped)
{
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->onAddListClicked(nullptr);
    engine::CCMenuItem* search = window->getSearchButton();
    ASSERT_NE(search, nullptr);
    engine::extension::CCEditBox* box = window->getAccountBox();
    EXPECT_FALSE(search->isEnabled()) << "an empty search does nothing";
    // The empty text stands between two names so that the button is seen going off again as well
    // as on.
    const std::pair<const char*, bool> typed[] = {{"Wr", true}, {"", false}, {"Wren", true}};
    // The name text hides the fixture's text() helper inside this loop, so a label cannot be read
    // with it here.
    for (const auto& [text, enabled] : typed) {
        box->setText(text);
        // The test calls the edit box callback itself, with the text just set, to stand for the
        // player typing.
        window->editBoxTextChanged(box, text);
        EXPECT_EQ(search->isEnabled(), enabled) << '"' << text << '"';
    }
    // The loop ends with the button enabled, so finding it disabled below is the work of the
    // callback at the end of editing.
    box->setText("");
    window->editBoxEditingDidEnd(box);
    EXPECT_FALSE(search->isEnabled());
}

TEST_F(FriendWindows, TheSearchedPlayerCellShowsThePlayerAndInvitesWithinTheLimit)
{
    Player found;
    found.roleId = 88;
    found.level = 12;
    // The largest 64-bit unsigned value. A signed conversion on the way to the label would print
    // -1 instead.
    found.power = 18446744073709551615ull;
    found.location = "";
    found.logout = 0;
    deliver(friends(), 11721, addList({found}));
    // A search reply fills the same list as the suggestions, so the found player is its first
    // entry.
    QD_DataFriend* record = friends()->getAddList()[0];
    JN_NodeFriendInvite* cell = JN_NodeFriendInvite::create(record);
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    EXPECT_EQ(text(cell->getLabel("roleLevel")), "Lv.12");
    EXPECT_EQ(text(cell->getLabel("fightPower")), "18446744073709551615");
    EXPECT_EQ(text(cell->getLabel("roleName")), "Wren") << "no brackets without a location";
    EXPECT_EQ(text(cell->getLabel("status")), "当前在线");
    record->setLocation("Dock");
    // 7200 seconds before the set time are two full hours, which the status label rounds to hours.
    record->setLogoutTime(kNow - 7200);
    cell->setData(record);
    EXPECT_EQ(text(cell->getLabel("roleName")), "Wren[Dock]");
    EXPECT_EQ(text(cell->getLabel("status")), "2小时前");
    // A new cell starts as an invitation, with no setMode call needed.
    EXPECT_TRUE(cell->getAddNode()->isVisible());
    EXPECT_FALSE(cell->getDeleteNode()->isVisible());
    EXPECT_FALSE(cell->getMailNode()->isVisible());
    // Modes 2 and 3 each show one area, and 4 shows none of the three. The add area belongs to
    // mode 1, so it stays hidden throughout the loop.
    for (int mode : {2, 3, 4}) {
        cell->setMode(mode);
        EXPECT_EQ(cell->getAddNode()->isVisible(), mode == 1) << mode;
        EXPECT_EQ(cell->getDeleteNode()->isVisible(), mode == 2) << mode;
        EXPECT_EQ(cell->getMailNode()->isVisible(), mode == 3) << mode;
    }
    // Back to the invitation mode before the add button is used.
    cell->setMode(1);

    // The player's id now equals the found player's, the case the add handler refuses first,
    // before it looks at the friend limit.
    role()->setUID(88);
    cell->onAddClicked(nullptr);
    EXPECT_EQ(toastText(), "不能添加自己为好友。");
    clearPopups();
    role()->setUID(5);
    cell->onAddClicked(nullptr);
    EXPECT_EQ(toastText(), "好友数量已达到上限，提升vip等级可提高上限。") << "no VIP row: a limit of 0";
    clearPopups();
    // With no friends yet, a limit of 1 leaves one place, so the same click that failed against 0
    // now goes through.
    vipRow(0, 1);
    cell->onAddClicked(nullptr);
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(cell->getAddButton()->isEnabled());
    // The record is marked as well as the button, so a cell built later from it can tell that the
    // invitation is out.
    EXPECT_EQ(record->getCanAdd(), 0);
    clearPopups();

    cell->setMode(2);
    cell->onDelClicked(nullptr);
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"删除好友", "训练师，请确认是否要和Wren绝交？"}));
    // Answers the first question with back, then asks again and confirms. Just one delete frame
    // may follow the invitation.
    box()->onBackClicked(nullptr, 0);
    cell->onDelClicked(nullptr);
    box()->onConfirmClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 11708);
    EXPECT_EQ(frames[0].body, (ByteVector{0, 0, 0, 88}));
    EXPECT_EQ(frames[1].id, 11730) << "cancelling sent nothing";
    // A byte 1 comes before the role id 88, unlike the invitation, whose body is the bare id.
    EXPECT_EQ(frames[1].body, (ByteVector{1, 0, 0, 0, 88}));
}

/// Whether some label under `node` reads `text`.
bool showsText(engine::CCNode* node, const std::string& text)
{
    // Looks at the label's own visibility flag but not at its parents', so text inside a hidden
    // container still counts as shown.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node))
        if (label->isVisible() && text == label->getString()) return true;
    // A node that never had a child returns null here, hence the check inside the loop condition.
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (showsText(static_cast<engine::CCNode*>(children->objectAtIndex(i)), text)) return true;
    return false;
}

// Eight friends, role ids 40-47, levels 60 down to 53: more than the view holds.
std::vector<Player> eightFriends()
{
    std::vector<Player> players;
    for (uint32_t i = 0; i < 8; ++i) {
        Player p;
        p.roleId = 40 + i;
        p.level = static_cast<uint8_t>(60 - i);
        // Without time windows the order depends on the level alone, which falls as the id rises:
        // 40 is first and 47 last.
        p.goldBegin = p.goldEnd = p.badgeBegin = p.badgeEnd = 0;
        players.push_back(p);
    }
    return players;
}

TEST_F(FriendWindows, AHomeLandPushRedrawsItsRowOnlyAndARefreshKeepsTheScrollPosition)
{
    const std::vector<Player> players = eightFriends();
    deliver(friends(), 11702, friendList(1, players));
    // Uses up the list request, so the window opens without a waiting box.
    friends()->cs_friend_get_list(1);
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    engine::extension::CCTableView* table = window->getTable();
    table->setContentOffset(engine::CCPoint(0, -200), false);
    // Asks for a full rebuild at the next frame, which must put the list back where the player
    // left it instead of jumping to an end.
    window->dirty();
    frame();
    EXPECT_EQ(table->getContentOffset().y, -200) << "a refresh on the same tab keeps the position";

    // Friend 47 (the lowest level) is the bottom row, table index 0 in the
    // bottom-up table: after scrolling to the bottom it is on screen.
    table->setContentOffset(engine::CCPoint(0, 0), false);
    const unsigned int index = window->getSource(JN_LayerFriend::kFriends)->getIndexByRoleId(47);
    EXPECT_EQ(index, 0u);
    // Keeps the row nodes of two neighbouring cells. The comparison goes by the node inside a
    // cell, so a rebuilt row shows up as a different pointer.
    engine::CCNode* before = static_cast<engine::CCNode*>(table->cellAtIndex(0)->getChildren()->objectAtIndex(0));
    engine::CCNode* neighbour = static_cast<engine::CCNode*>(table->cellAtIndex(1)->getChildren()->objectAtIndex(0));
    deliver(friends(), 20230, Bytes().u32(47).u32(kNow + 60));
    // The store updates friend 47 first, then the window finds its row by role id and replaces
    // that one.
    deliver(window, 20230, Bytes().u32(47).u32(kNow + 60));
    EXPECT_NE(table->cellAtIndex(0)->getChildren()->objectAtIndex(0), before) << "its row is built again";
    EXPECT_EQ(table->cellAtIndex(1)->getChildren()->objectAtIndex(0), neighbour) << "the other rows stay";
    // A raised flag would mean that the next frame builds every row again, which would make the
    // single-row update pointless.
    EXPECT_FALSE(window->isDirty()) << "no whole rebuild";
}

TEST_F(FriendWindows, AListThatArrivesAfterTheWindowOpensShowsItsFirstFriendAtTheTop)
{
    // The window opens on an empty list; the server's list fills more than the view.
    JN_LayerFriend* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The request must have reached the server before the list is delivered, so the reply arrives
    // while the window is already open and empty.
    ASSERT_EQ(receivedFrames(1).size(), 1u);
    const std::vector<Player> players = eightFriends();
    const Bytes list = friendList(1, players);
    deliver(friends(), 11702, list);
    deliver(window, 11702, list);
    frame();
    engine::extension::CCTableView* table = window->getTable();
    const float view = table->getViewSize().height;
    const float content = table->getContainer()->getContentSize().height;
    // With content shorter than the view there would be nothing to scroll, and the offset check
    // would prove nothing.
    ASSERT_GT(content, view);
    // The table runs from the bottom up, so offset 0 shows the last rows and the top needs a
    // negative offset. A view of 400 over content of 640, for example, would need -240.
    EXPECT_EQ(table->getContentOffset().y, view - content) << "scrolled to the top, not the end";
    EXPECT_EQ(shownRoleIds(window).front(), 40u) << "the highest level first";
}

TEST_F(FriendWindows, TheFriendEntranceKeepsOnlyTheFriendFeatureWhoseWindowIsTheFriendWindow)
{
    JN_CommandFriend* feature = new JN_CommandFriend();
    JN_CommandHome* home = new JN_CommandHome();
    // The entrance is tied to a feature by what the feature opens: the friend feature is accepted,
    // while the home feature gets null.
    JN_NodeFriendEntry* entry = jn_entry::bind<JN_NodeFriendEntry>(feature);
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_EQ(jn_entry::bind<JN_NodeFriendEntry>(home), nullptr);
    QD_LayerWindow* window = feature->createFunctionDialog();
    ASSERT_NE(dynamic_cast<JN_LayerFriend*>(window), nullptr);
    scene->addChild(window);
    EXPECT_EQ(feature->getFunctionType(), 302);
    // Gives up the references the test got from new.
    feature->release();
    home->release();
    // Entrance and window leave the scene before the configuration singleton is destroyed.
    scene->removeAllChildrenWithCleanup(true);
    frame();
    JN_FunctionConfigure::destroyInstance();  // the entrance asked its unlock level
}

TEST_F(FriendWindows, TheAllInOneAddListInvitesOnceAndSearchesWithoutKeyboardSpaces)
{
    Player a, b;
    a.roleId = 21;
    a.name = "Ada";
    b.roleId = 5;  // the player himself
    b.name = "Ash";
    b.logout = 3;
    deliver(friends(), 11707, addList({a, b}));
    // The suggestions are already in the store, and this call becomes frame 0 of the four counted
    // at the end.
    friends()->cs_friend_get_list(1);
    QD_LayerFriend* window = QD_LayerFriend::create(false);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frame();
    window->onAddListClicked(nullptr);
    frame();
    ASSERT_EQ(friends()->getAddList().size(), 2u);
    ASSERT_EQ(window->getFriendType(), QD_LayerFriend::kAddList);
    ASSERT_EQ(window->getRows()->count(), 2u);
    clearPopups();

    // The handler learns whom to add from the sender's tag, so a bare menu item carrying a role id
    // can stand in for the row's button.
    engine::CCMenuItemImage* self = engine::CCMenuItemImage::create();
    self->setTag(5);
    window->onAddClicked(self);
    EXPECT_EQ(toastText(), "不能添加自己为好友。");
    clearPopups();
    engine::CCMenuItemImage* other = engine::CCMenuItemImage::create();
    other->setTag(21);
    window->onAddClicked(other);
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(other->isEnabled());
    // The row on show is not touched by the click. The invited text comes from the store when the
    // rows are built again.
    window->dirty();
    frame();
    EXPECT_TRUE(showsText(window, "已邀请")) << "the row reads invited at the next rebuild";

    // The three bytes are the UTF-8 form of U+2006, a narrow space that some keyboards insert
    // while composing. The literal is split after them because the e of "en" would otherwise be
    // read as part of the hex escape.
    window->getAccountBox()->setText("Wr\xE2\x80\x86" "en \xE2\x80\x86");
    window->editBoxEditingDidEnd(window->getAccountBox());
    window->onSearchClicked(nullptr);
    const auto frames = receivedFrames(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].id, 11706);
    EXPECT_EQ(frames[2].id, 11708);
    EXPECT_EQ(frames[2].body, (ByteVector{0, 0, 0, 21}));
    EXPECT_EQ(frames[3].id, 11720);
    // Five characters remain from the typed text: both narrow spaces are gone, and the ordinary
    // one at the end is kept and counted.
    EXPECT_EQ(frames[3].body, (ByteVector{0, 5, 'W', 'r', 'e', 'n', ' '})) << "other spaces stay";
}

TEST_F(FriendWindows, ARowWithoutHeadOrTitleLogsTheMissingTitleAndKeepsItsIcon)
{
    Player p;
    // No head and an unknown title in one record: the row has to be built anyway, with the title
    // number named in the log.
    p.head = 0;
    p.title = 250;
    deliver(friends(), 11702, friendList(1, {p}));
    friends()->cs_friend_get_list(1);
    // The capture has to exist before the window, because the rows are built inside create: the
    // message is checked without running a frame.
    testsupport::LogCapture log;
    QD_LayerFriend* window = QD_LayerFriend::create(false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.contains("ERROR:未找到官职：250"));
}

TEST_F(FriendWindows, TheHomeLandMarkShowsOnceTheHomeLandIsOpenAndTheFriendReachesItsLevel)
{
    JN_HomeLandInterface* home =
        JN_FunctionManager::getInstance()->queryFunctionByType<JN_HomeLandInterface>(JN_HomeLandInterface::kType);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getConfigure(), nullptr);
    // The limit is read from the configuration, so the test keeps working when the sample level
    // changes. It must fit the one-byte level of a player.
    const int limit = home->getConfigure()->getLimitLevel();
    ASSERT_GT(limit, 1) << "the sample Home Land opens above level 1";
    Player below, at;
    below.roleId = 1;
    below.level = static_cast<uint8_t>(limit - 1);
    at.roleId = 2;
    at.level = static_cast<uint8_t>(limit);
    deliver(friends(), 11702, friendList(1, {below, at}));
    // Builds a new row on each call, so the mark is worked out from the player's level at that
    // moment. A row that could not be created counts as not marked.
    auto mark = [&](uint32_t roleId) {
        JN_NodeFriendInformation* row = JN_NodeFriendInformation::create(friends()->queryFriendDataByRoleID(roleId));
        return row && row->getHomeLandNode()->isVisible();
    };
    // Two conditions are tested one at a time. Friend 2 has the level but the player is one short;
    // then the player reaches it, and friend 1, one level below, still gets no mark.
    role()->setLevel(static_cast<uint16_t>(limit - 1));
    EXPECT_FALSE(mark(2)) << "the Home Land is not open for the player yet";
    role()->setLevel(static_cast<uint16_t>(limit));
    EXPECT_TRUE(mark(2));
    EXPECT_FALSE(mark(1)) << "the friend is below the Home Land's level";

    JN_NodeFriendInformation* row = JN_NodeFriendInformation::create(friends()->queryFriendDataByRoleID(2));
    ASSERT_NE(row, nullptr);
    row->setStar(3);
    // Three stars light the places 0, 1 and 2 and leave the rest dark.
    for (int i = 0; i < JN_NodeFriendInformation::kStars; ++i) EXPECT_EQ(row->getStar(i)->isVisible(), i < 3) << i;
    // A value over the range is ignored rather than cut to seven: place 2 stays lit and place 3
    // dark, as the 3 from before left them.
    row->setStar(8);
    EXPECT_TRUE(row->getStar(2)->isVisible()) << "more than seven stars change nothing";
    EXPECT_FALSE(row->getStar(3)->isVisible());
    frame();
    // Drops the singletons this test brought up, so the next test starts with new ones.
    JN_FunctionManager::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
}

TEST(FriendTexts, OnlineTimesAndGiftDays)
{
    // Seconds since logout against the text. Each unit is rounded down, with one minute as the
    // smallest: 59 seconds read as 1 minute, 3599 as 59 minutes, 86399 as 23 hours, and 86400 is
    // the first full day.
    const std::vector<std::pair<uint32_t, std::string>> online = {
        {0, "1分钟前在线"}, {59, "1分钟前在线"}, {60, "1分钟前在线"}, {3599, "59分钟前在线"},
        {3600, "1小时前在线"}, {86399, "23小时前在线"}, {86400, "1天前在线"}};
    for (const auto& c : online) EXPECT_EQ(QD_LayerFriend::onlineText(1000000 - c.first, 1000000), c.second) << c.first;
    // A logout time of 0 means the player is online, not that he left at the start of the epoch.
    EXPECT_EQ(QD_LayerFriend::onlineText(0, 1000000), "当前在线");

    // Calendar days depend on the time zone, so the result is pinned to UTC, and tzset makes the C
    // library read the variable again.
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    const std::time_t jan2 = 1704196800;  // 2 January 2024, 12:00 UTC
    // A gift without a time counts as today's.
    EXPECT_EQ(QD_LayerFriend::giftDayText(0, jan2), "今日");
    EXPECT_EQ(QD_LayerFriend::giftDayText(static_cast<uint32_t>(jan2 - 3600), jan2), "今日");
    EXPECT_EQ(QD_LayerFriend::giftDayText(static_cast<uint32_t>(jan2 - 86400), jan2), "1天前");
    // Two days back from 2 January is 31 December. Subtracting days of the year across that border
    // would give a negative number instead of 2.
    EXPECT_EQ(QD_LayerFriend::giftDayText(static_cast<uint32_t>(jan2 - 2 * 86400), jan2), "2天前")
        << "31 December of the year before counts calendar days";
}

TEST_F(FriendWindows, TheAllInOneWindowInMailModeOffersLettersAndDeletesWithItsOwnTexts)
{
    std::vector<Player> players = fourFriends();
    // The name holds what looks like colour markup. It must come out in the delete question letter
    // for letter, not as a styled "Nod".
    players[0].name = "<prop ff0000-99>Nod";
    deliver(friends(), 11702, friendList(1, players));
    friends()->cs_friend_get_list(1);
    QD_LayerFriend* window = QD_LayerFriend::create(true);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frame();
    ASSERT_EQ(window->getRows()->count(), 4u);
    // The limit reads 100 although no VIP row has been added.
    EXPECT_EQ(text(window->getItemCount()), "4/100");
    auto* firstRow = static_cast<engine::CCNode*>(window->getRows()->objectAtIndex(0));
    // The y axis points up, so the first row must have a greater y than the fourth.
    EXPECT_GT(firstRow->getPositionY(), static_cast<engine::CCNode*>(window->getRows()->objectAtIndex(3))->getPositionY())
        << "stacked from the top";
    // Finds the mail area by its shape, the first child whose own first child is a control button,
    // because it has no name to look up. A kind other than "mail" finds nothing.
    auto member = [](engine::CCNode* root, const char* kind) -> engine::CCNode* {
        // The row's mail and send areas are the layout's own nodes.
        engine::CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            if (std::string(kind) == "mail" && dynamic_cast<engine::extension::CCControlButton*>(
                                                     child->getChildren() ? child->getChildren()->objectAtIndex(0) : nullptr))
                return child;
        }
        return nullptr;
    };
    engine::CCNode* mailArea = member(firstRow, "mail");
    ASSERT_NE(mailArea, nullptr);
    EXPECT_TRUE(mailArea->isVisible()) << "mail mode shows the letter button";
    auto* letter = static_cast<engine::extension::CCControlButton*>(mailArea->getChildren()->objectAtIndex(0));
    // The button carries the friend's role id as its tag, and the click handler is given nothing
    // else to find the friend by.
    EXPECT_EQ(static_cast<uint32_t>(letter->getTag()), 11u);
    window->onMailClicked(letter, 0);
    frame();
    QD_MailEdit* editor = nullptr;
    // The editor is looked for among the scene's direct children, since it does not open inside
    // the list window.
    for (unsigned int i = 0; i < scene->getChildren()->count(); ++i)
        if (auto* e = dynamic_cast<QD_MailEdit*>(scene->getChildren()->objectAtIndex(i))) editor = e;
    ASSERT_NE(editor, nullptr) << "the letter takes the list's place";
    EXPECT_EQ(editor->getLogicParent(), window);

    // Delete: the friend's own name, shown as written.
    QD_LayerFriend* plain = QD_LayerFriend::create(false);
    ASSERT_NE(plain, nullptr);
    scene->addChild(plain);
    plain->onDeleteFriendClicked(nullptr);
    frame();
    EXPECT_EQ(plain->getFriendType(), QD_LayerFriend::kDelete);
    // A plain node on the stack is enough as sender: the handler takes role id 11 from its tag.
    engine::CCNode sender;
    sender.setTag(11);
    plain->onDelClicked(&sender);
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"删除好友", "训练师，请确认是否要和<prop ff0000-99>Nod绝交？"}));
    box()->onConfirmClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    // The list request and the confirmed delete make up the whole traffic, so opening the letter
    // editor and a second window sent nothing.
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].id, 11730);
    EXPECT_EQ(frames[1].body, (ByteVector{1, 0, 0, 0, 11}));
}

}  // namespace

namespace {

/// The visible sprite beside the label (same parent) on its line that ends
/// within 40 points left of it, a tag the text is read with; or null.
engine::CCSprite* tagLeftOf(engine::CCLabelTTF* label)
{
    // Bounding boxes are given in the parent's space, which is why just siblings can be compared
    // and why the label must already have a parent.
    const engine::CCRect text = label->boundingBox();
    const float midY = text.getMinY() + text.size.height / 2;
    engine::CCArray* siblings = label->getParent()->getChildren();
    for (unsigned int i = 0; siblings && i < siblings->count(); ++i) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(siblings->objectAtIndex(i));
        if (!sprite || !sprite->isVisible()) continue;
        const engine::CCRect box = sprite->boundingBox();
        // The sprite must cross the middle of the text's height and end close before it. For a
        // text starting at x = 100, its right edge has to lie above 60 and at most at 102; the 2
        // points allow a slight overlap.
        if (box.getMinY() <= midY && midY <= box.getMaxY() && box.getMaxX() > text.getMinX() - 40 &&
            box.getMaxX() <= text.getMinX() + 2)
            return sprite;
    }
    return nullptr;
}

/// The label under node (at any depth) that reads text, or null.
engine::CCLabelTTF* labelReading(engine::CCNode* node, const std::string& text)
{
    // Searches depth first and returns the first exact match, so "12" does not find "lv.12".
    // Unlike showsText it also returns hidden labels.
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    if (label && text == label->getString()) return label;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (engine::CCLabelTTF* found = labelReading(static_cast<engine::CCNode*>(children->objectAtIndex(i)), text))
            return found;
    return nullptr;
}

}  // namespace

TEST_F(FriendWindows, ALevelIsReadOnceWhetherTheRowWritesLvOrLeavesItToTheTag)
{
    Player p;
    p.level = 12;
    deliver(friends(), 11702, friendList(1, {p}));
    friends()->cs_friend_get_list(1);

    // The letter's friend list writes "lv.12" itself: no tag beside it.
    QD_LayerFriend* window = QD_LayerFriend::create(false);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frame();
    // One friend in the list means one row, so the label found below can only belong to that
    // friend.
    ASSERT_EQ(window->getRows()->count(), 1u);
    auto* listed = static_cast<engine::CCNode*>(window->getRows()->objectAtIndex(0));
    engine::CCLabelTTF* written = labelReading(listed, "lv.12");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(tagLeftOf(written), nullptr) << "a tag beside a text that says lv. itself";

    // The friend window's row writes the bare number after its tag.
    JN_NodeFriendInformation* row = JN_NodeFriendInformation::create(friends()->queryFriendDataByRoleID(p.roleId));
    ASSERT_NE(row, nullptr);
    engine::CCLabelTTF* bare = labelReading(row, "12");
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(tagLeftOf(bare), nullptr) << "a bare level without its tag";
}
