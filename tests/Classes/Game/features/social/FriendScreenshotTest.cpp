// The friend window on its friends tab with four friends (one offline, one
// with an open gold window), and the searched-player cell in its three
// modes, from the sample layouts, compared with frames painted from the
// layouts' rectangles and the generated art's colours. Texts, buttons, heads
// and rounded edges are masked in both frames; texts are checked for ink and
// the gold mark for its colour on their own.

#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "features/social/JN_LayerFriend.h"
#include "features/social/JN_NodeFriendInvite.h"
#include "features/social/QD_LayerFriend.h"
#include "model/social/QD_FriendManager.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using chattest::deliver;
using friendtest::friendList;
using friendtest::Player;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The generated friend art (resources/images/friend.json).
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kFrameFill{0x1c, 0x2a, 0x42, 0xff};
constexpr Rgba8 kListFill{0x0e, 0x16, 0x26, 0xff};
constexpr Rgba8 kRowFill{0x22, 0x33, 0x4e, 0xcc};
constexpr Rgba8 kGold{0xf0, 0xc0, 0x20, 0xff};

// gui_main_friendlist: the frame, standing between the command bar and the
// role header; the list's ground; the bottom line (the friend count, the takes
// left and their buttons).
constexpr Box kFrame{320, 475, 620, 710};
constexpr Box kListGround{320, 475, 572, 562};
constexpr Box kBottomLine{320, 160, 620, 64};

class FriendScreenshot : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        QD_FriendManager::destroyInstance();
    }
    void TearDown() override
    {
        ChatTest::TearDown();
        QD_FriendManager::destroyInstance();
    }
    static bool near(Rgba8 a, Rgba8 b)
    {
        auto close = [](int x, int y) { return x - y < 12 && y - x < 12; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
    }
};

TEST_F(FriendScreenshot, TheFriendsTabWithFourFriends)
{
    std::vector<Player> players(4);
    const char* names[] = {"岚峰", "若澜", "柏舟", "青梧"};
    for (int i = 0; i < 4; ++i) {
        players[i].roleId = 100 + i;
        players[i].name = names[i];
        players[i].level = static_cast<uint8_t>(50 - i);
        players[i].goldBegin = players[i].goldEnd = players[i].badgeBegin = players[i].badgeEnd = 0;
        players[i].monster = 0;
    }
    players[1].logout = kNow - 5400;
    players[3].goldBegin = kNow - 10;  // listed first: an open gold window
    players[3].goldEnd = kNow + 3600;
    deliver(QD_FriendManager::getInstance(), 11702, friendList(1, players));
    QD_FriendManager::getInstance()->cs_friend_get_list(1);
    JN_LayerFriend* window = JN_LayerFriend::create();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frames(0.3);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // "m_pContainer" spans 200 to 750 and its four rows of 120 (row grounds
    // 552 x 112) stand from its top: centres 690, 570, 450, 330.
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    const int centres[] = {690, 570, 450, 330};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, kFrame, 0, panel);
    paint(expected, kListGround, 0, kListFill);
    for (int y : centres) paint(expected, Box{320, y, 552, 112}, 0, row);
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, kFrame, 14, kMask);
        maskEdges(frame, kListGround, 12, kMask);
        for (int y : centres) {
            maskEdges(frame, Box{320, y, 552, 112}, 10, kMask);
            paint(frame, Box{320, y, 536, 100}, 0, kMask);  // head, texts, general, buttons
        }
        paint(frame, Box{320, 782, 620, 68}, 0, kMask);  // tabs, the gifts badge and close
        paint(frame, kBottomLine, 0, kMask);  // the friend count
    };
    for (int y : centres) EXPECT_TRUE(hasInk(shot, Box{190, y + 32, 140, 24}, row)) << "the name of the row at " << y;
    EXPECT_TRUE(hasInk(shot, Box{150, 160, 120, 30}, panel)) << "the friend count";
    EXPECT_TRUE(near(shot.at(385, kFrameHeight - (690 - 60 + 100)), kGold)) << "the top friend's gold mark";
    EXPECT_FALSE(near(shot.at(385, kFrameHeight - (570 - 60 + 100)), kGold)) << "no mark without a window";
    // The chosen tab shows whole, up to its right edge, beside the next tab.
    constexpr Rgba8 kTabChosen{0xd9, 0xb2, 0x5c, 0xff};
    constexpr Rgba8 kTabOther{0x3a, 0x5a, 0x8a, 0xff};
    for (int x : {40, 140}) EXPECT_TRUE(near(shot.at(x, kFrameHeight - 770), kTabChosen)) << "the 好友 tab at " << x;
    EXPECT_TRUE(near(shot.at(165, kFrameHeight - 770), kTabOther)) << "the 添加 tab begins after it";
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(FriendScreenshot, TheOtherTabsAndTheAllInOneListInMailMode)
{
    std::vector<Player> players(3);
    for (int i = 0; i < 3; ++i) {
        players[i].roleId = 200 + i;
        players[i].name = "旅人" + std::to_string(i);
        players[i].goldBegin = players[i].goldEnd = players[i].badgeBegin = players[i].badgeEnd = 0;
        players[i].monster = 0;
    }
    players[2].canGive = 0;  // two gifts wait
    deliver(QD_FriendManager::getInstance(), 11702, friendList(1, players));
    deliver(QD_FriendManager::getInstance(), 11707, friendtest::addList(players));
    QD_FriendManager::getInstance()->cs_friend_get_list(1);

    // Each case: the window, its rows' count and the top row's centre (rows
    // of 120 stand from the top of their list: "m_pContainer" up to 750, or
    // on the add tab below the search bar, up to 680).
    struct Case {
        const char* name;
        int rows;
        int top;
        bool search;
    };
    const Case cases[] = {{"gifts", 2, 690, false}, {"delete", 3, 690, false}, {"add", 3, 620, true},
                          {"all-in-one mail list", 3, 690, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildrenWithCleanup(true);
        QD_LayerWindow* window = nullptr;
        if (std::string(c.name) == "all-in-one mail list") {
            window = QD_LayerFriend::create(true);
        } else {
            JN_LayerFriend* tabs = JN_LayerFriend::create();
            ASSERT_NE(tabs, nullptr);
            if (std::string(c.name) == "gifts") tabs->onGetEnergyClicked(nullptr);
            if (std::string(c.name) == "delete") tabs->onDeleteFriendClicked(nullptr);
            if (std::string(c.name) == "add") tabs->onAddListClicked(nullptr);
            window = tabs;
        }
        ASSERT_NE(window, nullptr);
        scene->addChild(window);
        frames(0.3);
        clearPopups();
        frames(0.1);
        testsupport::Frame shot;
        ASSERT_TRUE(testsupport::readFrame(surface(), shot));

        const Rgba8 panel = overTexture(kBlack, kFrameFill);
        const Rgba8 row = overTexture(kListFill, kRowFill);
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
        paint(expected, kFrame, 0, panel);
        paint(expected, kListGround, 0, kListFill);
        for (int i = 0; i < c.rows; ++i) paint(expected, Box{320, c.top - 120 * i, 552, 112}, 0, row);
        auto maskBoth = [&](testsupport::Frame& frame) {
            maskEdges(frame, kFrame, 14, kMask);
            maskEdges(frame, kListGround, 12, kMask);
            for (int i = 0; i < c.rows; ++i) {
                maskEdges(frame, Box{320, c.top - 120 * i, 552, 112}, 10, kMask);
                paint(frame, Box{320, c.top - 120 * i, 536, 100}, 0, kMask);
            }
            if (c.search) paint(frame, Box{320, 715, 572, 74}, 0, kMask);  // the search bar
            paint(frame, Box{320, 782, 620, 68}, 0, kMask);
            paint(frame, kBottomLine, 0, kMask);
        };
        for (int i = 0; i < c.rows; ++i)
            EXPECT_TRUE(hasInk(shot, Box{190, c.top - 120 * i + 32, 140, 24}, row)) << "a name in row " << i;
        EXPECT_TRUE(hasInk(shot, Box{520, c.top - 60 + 35, 100, 40}, row)) << "the top row's button";
        maskBoth(shot);
        maskBoth(expected);
        EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
    }
}

TEST_F(FriendScreenshot, TheGiftsTabWithNoGiftWaitingSaysSo)
{
    std::vector<Player> players(2);
    for (int i = 0; i < 2; ++i) {
        players[i].roleId = 300 + i;
        players[i].canGive = 0;
    }
    deliver(QD_FriendManager::getInstance(), 11702, friendList(1, players));
    QD_FriendManager::getInstance()->cs_friend_get_list(1);
    JN_LayerFriend* window = JN_LayerFriend::create();
    ASSERT_NE(window, nullptr);
    window->onGetEnergyClicked(nullptr);
    scene->addChild(window);
    frames(0.3);
    clearPopups();
    frames(0.1);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    testsupport::saveFrameForInspection(shot, ".friends-no-gifts.png");

    // The empty list's ground with its one line in the middle, nothing else.
    const Box line{320, 475, 300, 32};
    EXPECT_TRUE(hasInk(shot, line, kListFill)) << "the line for an empty list";
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, kFrame, 0, overTexture(kBlack, kFrameFill));
    paint(expected, kListGround, 0, kListFill);
    for (testsupport::Frame* frame : {&shot, &expected}) {
        maskEdges(*frame, kFrame, 14, kMask);
        maskEdges(*frame, kListGround, 12, kMask);
        paint(*frame, line, 0, kMask);
        paint(*frame, Box{320, 782, 620, 68}, 0, kMask);
        paint(*frame, kBottomLine, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(FriendScreenshot, TheSearchedPlayerCellInItsThreeModes)
{
    Player found;
    found.roleId = 300;
    found.name = "柳絮";
    found.location = "临水";
    deliver(QD_FriendManager::getInstance(), 11721, friendtest::addList({found}));
    QD_DataFriend* record = QD_FriendManager::getInstance()->getAddList()[0];
    // Three cells stacked at 600, 400 and 200 (their rows 560 x 120 from x 40).
    const int bottoms[] = {600, 400, 200};
    for (int mode = 1; mode <= 3; ++mode) {
        JN_NodeFriendInvite* cell = JN_NodeFriendInvite::create(record);
        ASSERT_NE(cell, nullptr);
        cell->setMode(mode);
        cell->setPosition(engine::CCPoint(40, bottoms[mode - 1]));
        scene->addChild(cell);
    }
    frames(0.3);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    const Rgba8 row = overTexture(kBlack, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    for (int bottom : bottoms) paint(expected, Box{320, bottom + 60, 552, 112}, 0, row);
    auto maskBoth = [&](testsupport::Frame& frame) {
        for (int bottom : bottoms) {
            maskEdges(frame, Box{320, bottom + 60, 552, 112}, 10, kMask);
            paint(frame, Box{210, bottom + 60, 320, 100}, 0, kMask);  // head and texts
            paint(frame, Box{370, bottom + 60, 100, 40}, 0, kMask);   // online state
            paint(frame, Box{520, bottom + 60, 120, 56}, 0, kMask);   // the mode's button
        }
    };
    for (int bottom : bottoms) {
        EXPECT_TRUE(hasInk(shot, Box{190, bottom + 92, 140, 24}, row)) << "the name at " << bottom;
        EXPECT_TRUE(hasInk(shot, Box{520, bottom + 60, 100, 40}, row)) << "one button at " << bottom;
    }
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4)) << "one button group a cell";
}

}  // namespace
