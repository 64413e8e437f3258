// The championship's windows against the fake game server and the frame
// pump: the sign-up window with its countdown, live list and entrant lists,
// the qualifier list and the help, the finals window with its bracket, tabs
// and buttons, the report and game lists, the support window and the heads,
// and the hub choosing between the two main windows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "OnesKit.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingData.h"
#include "features/emperor/QD_LayerEmperorGuess.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesHelp.h"
#include "features/championship/QD_LayerOnesJonin.h"
#include "features/championship/QD_LayerOnesRankList.h"
#include "features/championship/QD_LayerOnesReplay.h"
#include "features/championship/QD_LayerOnesReport.h"
#include "features/championship/QD_LayerOnesSupport.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/campaign/JN_LayerWorld.h"
#include "menu_nodes/CCMenuItem.h"
#include "features/championship/QD_NodeOnesBet.h"
#include "features/championship/QD_NodeOnesEight.h"
#include "features/championship/QD_NodeOnesRplayUnit.h"
#include "features/championship/QD_NodeOnesRpUnit.h"
#include "features/championship/QD_NodeOnesSupport.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "cocoa/CCString.h"
#include "ui/frame/RichBox.h"
#include "support/LogCapture.h"
#include "support/GameTestSeams.h"
#include "support/ShownItemAt.h"

namespace {

using namespace onestest;

/// `s` seconds left at the client's server clock now: the end time the server sends.
uint32_t endIn(int64_t s)
{
    // The sum is done in 64 bits so that a zero or negative s is still handled before the
    // narrowing. The minus 1 matches what the windows display: a state sent with endIn(3725) is
    // expected to read 01:02:05, that is the full 3725 seconds, and endIn(0) sends the second
    // before now.
    return static_cast<uint32_t>(static_cast<int64_t>(SocketClient::getInstance()->getServerTime()) + s - 1);
}

/// "hh:mm:ss" of `s` seconds.
std::string clock(int64_t s)
{
    // Hours are not wrapped at 24, so 90000 would give 25:00:00. For 3725 the parts are 3725 /
    // 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, giving 01:02:05.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(s / 3600), int(s % 3600 / 60), int(s % 60));
    return text;
}

/// Whether `shown` is the clock of `s` seconds left, or of one second less
/// (the server clock may tick within the frame).
bool clockNear(const std::string& shown, int64_t s) { return shown == clock(s) || shown == clock(s - 1); }

/// Eight place fights (round 4) won by 101..108 in place order, and the
/// quarter-finals 101-102 (101), 103-104 (104), 105-106 (105), 107-108 (108)
/// in the order given.
std::vector<Fight> bracketFights(const std::vector<int>& quarterOrder)
{
    // The arguments of series are the two role ids, the round, and the games won by each side. The
    // place fights come first and are the same in each call; only the order of the quarter-finals
    // varies, so a test can show that slots depend on the pairs and not on the position of a
    // record.
    std::vector<Fight> fights;
    for (uint32_t k = 1; k <= 8; ++k) fights.push_back(series(100 + k, 200 + k, 4, 2, 0));
    const Fight quarters[] = {series(101, 102, 3, 2, 1), series(103, 104, 3, 0, 2), series(105, 106, 3, 2, 0),
                              series(107, 108, 3, 1, 2)};
    // Each q indexes the four quarters above without a bounds check, so callers pass only 0 to 3.
    // {3, 2, 1, 0} puts 107-108 first and 101-102 last. Leaving an index out leaves that
    // quarter-final out.
    for (int q : quarterOrder) fights.push_back(quarters[q]);
    return fights;
}

// Fixture for the window tests. A test puts a state into the store, lets the hub pick the window
// for it, then either calls the window's handlers directly or delivers reply bytes to it, and
// reads back labels, sent bodies and toasts. Replies are delivered by hand, so a reply that both
// the store and the window must see has to be delivered twice, the store first.
class OnesWindows : public OnesTest {
protected:
    void TearDown() override
    {
        // The guess data manager is a singleton, and one test marks the player as having bet.
        // Destroying it here keeps that mark from reaching the next test.
        QD_EmperorDataManager::destoryInstance();
        OnesTest::TearDown();
    }

    /// The hub of the running main scene on the championship tab after `s`.
    QD_LayerPVP* openHub(const State& s)
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        // The state goes in before the hub is entered because the hub picks its window from the
        // stored status when it is made. Sent afterwards, the hub would already hold the window of
        // the older status.
        sendState(s);
        main->enterPvpHub(QD_LayerPVP::kChampionship);
        frame();
        return dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
    }
    // The result is null both when the hub is missing and when it holds a window of another type,
    // so the ASSERT_NE after each call also checks that the status led to the expected window.
    template <typename T>
    T* openWindow(const State& s)
    {
        QD_LayerPVP* hub = openHub(s);
        return hub ? dynamic_cast<T*>(hub->getSubLayer()) : nullptr;
    }
    /// The state `s` read by the store, then by `window`; its refresh runs.
    template <typename W>
    void stateTo(W* window, const State& s)
    {
        // Store and window get the same bytes, and the store must come first because the window
        // refreshes from the records kept there. The refresh runs a frame later, hence the frame
        // at the end. A state that belongs to the other main window makes the hub replace its
        // window, so after such a call the old pointer must not be used; fetch the new one with
        // hubWindow.
        const ByteVector body = stateBody(s);
        deliver(ones(), QD_OnesData::kInfoReply, body);
        deliver(window, QD_OnesData::kInfoReply, body);
        frame();
    }
    /// The hub's window now.
    template <typename T>
    T* hubWindow()
    {
        // The window is looked up afresh from the running scene on each call. It is null while
        // another scene, such as a battle, covers the main scene, and also when the hub holds a
        // window of another type.
        QD_SceneMain* main = QD_SceneMain::runningMainScene();
        auto* hub = main ? dynamic_cast<QD_LayerPVP*>(main->getSubLayer()) : nullptr;
        return hub ? dynamic_cast<T*>(hub->getSubLayer()) : nullptr;
    }
    /// The text rows of the sign-up window (fights as "A 对阵 B").
    static std::vector<std::string> rowTexts(engine::CCArray* rows)
    {
        // The row array mixes two kinds of object: plain text lines, used for headers and entrant
        // names, and fight records. An object of any other type is skipped, so it would show up as
        // a missing row in the comparison and not as an error here.
        std::vector<std::string> out;
        for (unsigned int i = 0; i < rows->count(); ++i) {
            engine::CCObject* o = rows->objectAtIndex(i);
            if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(o)) out.push_back(line->text);
            else if (auto* f = dynamic_cast<QD_OnesRec*>(o)) out.push_back(f->roleA->name + " 对阵 " + f->roleB->name);
        }
        return out;
    }
    /// Which of the finals window's seven replay buttons show, "1234567" with '-' for hidden.
    static std::string buttons(QD_LayerOnesFight* w)
    {
        std::string out;
        // Slots count from 0 but print from 1: slots 0 to 3 are the quarter-finals, 4 and 5 the
        // semi-finals, 6 the final. "123456-" therefore means that only the final has no replay
        // button.
        for (int i = 0; i < QD_LayerOnesFight::kSlots; ++i) out += visible(w->getReplayButton(i)) ? char('1' + i) : '-';
        return out;
    }
    /// Which bracket lines of the eight places show, "12345678" with '-' for hidden.
    static std::string lines(QD_LayerOnesFight* w)
    {
        std::string out;
        // Places count from 1, unlike the replay slots, so the digit is the place itself.
        for (int p = 1; p <= 8; ++p) out += visible(w->getLine(p)) ? char('0' + p) : '-';
        return out;
    }
    static std::string slotText(QD_LayerOnesFight* w, int slot)
    {
        // An empty slot gives an empty string, so a missing record fails as a text mismatch and
        // does not crash. The names stand in the record's own order, roleA first.
        QD_OnesRec* f = w->getSlot(slot);
        return f ? f->roleA->name + "-" + f->roleB->name : "";
    }
};


using testsupport::shownItemAt;

TEST_F(OnesWindows, BothPagesCloseBackToTheWorldMenu)
{
    // The sign-up page and the finals page, each with "关闭" in its top left
    // corner (the PVP hub has no close of its own).
    struct Case {
        uint8_t status;
        float closeY;
    };
    // Status 1 leads to the sign-up page and status 5 to the finals page. Their close buttons
    // stand at different heights, which is why the y belongs to the case.
    for (const Case& c : {Case{1, 890}, Case{5, 910}}) {
        State s;
        s.status = c.status;
        QD_LayerPVP* hub = openHub(s);
        ASSERT_NE(nullptr, hub) << int(c.status);
        engine::CCNode* page = hub->getSubLayer();
        ASSERT_TRUE(c.status == 5 ? dynamic_cast<QD_LayerOnesFight*>(page) != nullptr
                                  : dynamic_cast<QD_LayerOnesJonin*>(page) != nullptr)
                << int(c.status);
        // The button is looked up by its position on the page, not through an accessor, so moving
        // it away from the corner fails the test too.
        engine::CCMenuItem* close = shownItemAt(page, engine::CCPoint(48, c.closeY));
        ASSERT_NE(nullptr, close) << int(c.status);
        close->activate();
        frame();
        QD_SceneMain* main = QD_SceneMain::runningMainScene();
        ASSERT_NE(nullptr, main);
        EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorld*>(main->getMainLayer())) << int(c.status);
    }
}

// ---- sign-up window -------------------------------------------------------

TEST_F(OnesWindows, TheSignUpWindowShowsEachStage)
{
    // The level is set before the window opens because the limit text is built from it: 40 here
    // becomes the 40 in the first case's text.
    QD_RoleData::getInstance()->setRoleOnesSignLimit(40);
    struct Case {
        uint8_t status;
        uint8_t isSign;
        uint8_t preOver;
        bool button;
        const char* des;
        const char* limit;  // null: not checked
    };
    // One window goes through all the rows in this order, so each row also checks that nothing is
    // left over from the one before, such as the button of the first row. The last row must stay
    // last, since the checks after the loop rely on its preOver of 1.
    const Case cases[] = {
            {2, 0, 0, true, "报名剩余时间", "40级以上训练师可报名参加"},
            {2, 1, 0, false, "报名剩余时间", "已报名"},
            {1, 0, 0, false, "距离报名开始时间还剩", nullptr},
            {3, 1, 0, false, "距离预选赛开始还剩", "已报名"},
            {4, 1, 0, false, "预选赛进行中", "  "},
            {4, 0, 1, false, "正赛开始倒计时:", "  "},
    };
    State s;
    s.end = endIn(3725);
    s.session = 7;
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("第7届 联盟大赛预选赛", text(w->getTitle()));
    for (const Case& c : cases) {
        s.status = c.status;
        s.isSign = c.isSign;
        s.preOver = c.preOver;
        s.sky = {"A", "B"};
        stateTo(w, s);
        EXPECT_EQ(c.button, visible(w->getButton())) << int(c.status);
        EXPECT_EQ(c.des, text(w->getLabelDes())) << int(c.status);
        if (c.limit) {
            EXPECT_EQ(c.limit, text(w->getSignLimit())) << int(c.status);
        }
        // Only while the preliminaries are being fought is there nothing to count down to, and the
        // clock is a single space. With preOver set, the same status 4 counts down to the finals.
        const bool running = c.status == 4 && c.preOver == 0;
        if (running) {
            EXPECT_EQ(" ", text(w->getTimeTick())) << int(c.status);
        } else {
            EXPECT_TRUE(clockNear(text(w->getTimeTick()), 3725)) << int(c.status) << text(w->getTimeTick());
        }
        // The end is taken again for the next row, because frames have passed and the server clock
        // may have moved. Without it the later rows could drift beyond the one second that
        // clockNear allows.
        s.end = endIn(3725);
    }
    EXPECT_TRUE(visible(w->getNodeOver())) << "the entrants once the preliminaries are over";
    const std::string before = text(w->getTimeTick());
    // 2.5 seconds covers more than one tick of a one-second timer, so the text must change
    // wherever in a second the first reading fell.
    frames(2.5);
    EXPECT_NE(before, text(w->getTimeTick())) << "the clock's seconds pass";
}

TEST_F(OnesWindows, SigningUpHidesTheButtonAndAStalledSyncBlanksTheCountdown)
{
    State s;
    s.end = endIn(600);
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    w->onJoinClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(1u, sentBodies(12910).size());
    // The reply with code 0 goes to the store as well as to the window, in that order, as with a
    // state: the window's text then rests on a store that already knows of the sign-up.
    deliver(ones(), QD_OnesData::kSignReply, Body().u8(0).bytes);
    deliver(w, QD_OnesData::kSignReply, Body().u8(0).bytes);
    EXPECT_FALSE(visible(w->getButton()));
    EXPECT_EQ("已报名", text(w->getSignLimit()));

    // With allOk at 0 the sync text replaces the text of every sign-up stage. preOver is 1 so that
    // status 4 is tried in its counting form, where a clock would otherwise be shown.
    for (uint8_t status : {1, 2, 3, 4}) {
        s.status = status;
        s.allOk = 0;
        s.preOver = 1;
        stateTo(w, s);
        EXPECT_EQ("正在同步其他服务器", text(w->getLabelDes())) << int(status);
        EXPECT_EQ(" ", text(w->getTimeTick())) << int(status);
    }
    // s still holds status 4, allOk 0 and preOver 1 from the last pass. Only the end changes,
    // which shows that a missing end is decided before the sync text.
    s.end = 0;
    stateTo(w, s);
    EXPECT_EQ("等待其他服务器结果", text(w->getLabelDes())) << "status 4 without an end";
}

TEST_F(OnesWindows, TheSignUpCountdownReadsDaysOrClockAndAsksOnceAtTheEnd)
{
    State s;
    s.end = endIn(90000);
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    // 90000 seconds are one day and one hour. Beyond a day the countdown shows whole days rounded
    // up, so this reads 2 days, not 1.
    EXPECT_EQ("2天", text(w->getTimeTick()));
    // Opening the window may already have sent such requests, so only the growth from here on is
    // compared.
    const size_t before = sentBodies(12920).size();
    s.end = endIn(0);
    stateTo(w, s);
    EXPECT_TRUE(waiting());
    // Three seconds give a timer that failed to stop several chances to ask again, which would
    // make the count exceed before + 1.
    frames(3.0);
    const auto asked = sentBodies(12920);
    ASSERT_EQ(before + 1, asked.size()) << "one request, then the timer stops";
    EXPECT_EQ(Body().u8(0).bytes, asked.back());
    // A stage that ended long ago asks once too.
    s.end = kNow - 500;
    stateTo(w, s);
    frames(3.0);
    EXPECT_EQ(before + 2, sentBodies(12920).size());
}

TEST_F(OnesWindows, AStateOfTheFinalsRebuildsTheHubAndStatusZeroToasts)
{
    State s;
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    s.status = 0;
    // Status 0 only raises a toast and leaves the open window in place, although a hub freshly
    // made under status 0 opens the finals window.
    stateTo(w, s);
    EXPECT_EQ("活动尚未开启", toastText());
    EXPECT_EQ(w, hubWindow<QD_LayerOnesJonin>());
    s.status = 5;
    stateTo(w, s);
    // The hub has been rebuilt by now, so w is no longer touched and the new window is found
    // through the hub.
    EXPECT_NE(nullptr, hubWindow<QD_LayerOnesFight>());
}

TEST_F(OnesWindows, OnlyTheNewestSignUpWindowThatShowedThePreliminariesLeaves)
{
    State s;
    s.status = 4;
    QD_LayerOnesJonin* older = QD_LayerOnesJonin::create();
    ASSERT_NE(nullptr, older);
    // create hands out an autoreleased object. The extra reference keeps the window alive over the
    // frames below, so the test decides the moment it is destroyed.
    older->retain();
    frame();
    sendState(s);
    QD_LayerOnesJonin* newer = QD_LayerOnesJonin::create();
    newer->retain();
    frame();
    // The older window was made before status 4 was stored, so this reset is what makes it show
    // the preliminaries. Both windows have now shown them, and what sets them apart is only which
    // one was made last.
    older->onResetWnd();
    EXPECT_TRUE(newer->leavesOnClose());
    // As leaving the scene does: the timers go, then the window.
    older->cleanup();
    older->release();
    frame();
    // Request 12923 is the one sent on leaving. The older window is gone by now, and a message at
    // this point would take the player out while the newer window is still open.
    EXPECT_EQ(0u, sentBodies(12923).size()) << "an older window leaves nothing";
    newer->cleanup();
    newer->release();
    frame();
    EXPECT_EQ(1u, sentBodies(12923).size());
    s.status = 2;
    sendState(s);
    // This window is not retained, so the frame below drains it from the pool and destroys it. It
    // was made under status 2, and the count must stay at the 1 that the newer window left.
    QD_LayerOnesJonin::create()->cleanup();
    frame();
    EXPECT_EQ(1u, sentBodies(12923).size()) << "a window that never showed status 4 stays";
}

TEST_F(OnesWindows, LiveFightsGetRoundHeadersAndEntrantsComeInPairs)
{
    State s;
    s.status = 4;
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    // The rounds arrive as 5, 5, 4. A header row is added when the round differs from that of the
    // fight before: round 5 gives 32 to 16, the second fight adds no header, and round 4 gives 16
    // to 8. Three fights thus make five rows.
    deliver(w, QD_OnesData::kNewFightPush, fightBytes(series(1, 2, 5, 1, 0)));
    deliver(w, QD_OnesData::kNewFightPush, fightBytes(series(3, 4, 5, 1, 0)));
    deliver(w, QD_OnesData::kNewFightPush, fightBytes(series(1, 3, 4, 1, 0)));
    EXPECT_TRUE(visible(w->getNodeGoing()));
    EXPECT_TRUE(visible(w->getNodeLive()));
    EXPECT_EQ((std::vector<std::string>{"-------------32进16-------------", "P1 对阵 P2", "P3 对阵 P4",
                                        "-------------16进8-------------", "P1 对阵 P3"}),
              rowTexts(w->getRows()));
    // Index 0 is the header, so index 1 is the first fight. The frame lets the table build its
    // row, which plays the reveal and clears the flag on the shared record; a row built later for
    // the same record then shows its result at once.
    auto* live = static_cast<QD_OnesRec*>(w->getRows()->objectAtIndex(1));
    frame();
    EXPECT_FALSE(live->getIsNew()) << "its row played the reveal";

    Body entrants;
    // The push holds two lists, each a count followed by its names: here three names for the first
    // list and none for the second. The entrants replace the live rows, and the empty list still
    // gets its header.
    entrants.u16(3).str("A").str("B").str("C").u16(0);
    deliver(w, QD_OnesData::kEntrantsPush, entrants.bytes);
    EXPECT_EQ((std::vector<std::string>{QD_LayerOnesJonin::kSkyHeader, "A       B", "C", QD_LayerOnesJonin::kEarthHeader}),
              rowTexts(w->getRows()));
    Body absent;
    // Empty names keep their place in the pairing here: ("", B), (C, "") and a lone "" in the
    // second list. The filler differs by side, five dashes on the left and six on the right, so
    // the expected texts are not symmetrical.
    absent.u16(4).str("").str("B").str("C").str("").u16(1).str("");
    deliver(w, QD_OnesData::kEntrantsPush, absent.bytes);
    EXPECT_EQ((std::vector<std::string>{QD_LayerOnesJonin::kSkyHeader, "-----       B", "C       ------",
                                        QD_LayerOnesJonin::kEarthHeader, "-----"}),
              rowTexts(w->getRows()));
}

TEST_F(OnesWindows, EntrantListsNameTheirServersAndPairTheNames)
{
    State s;
    auto* w = openWindow<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    w->onEarthClick(nullptr, 0);
    EXPECT_EQ(std::vector<ByteVector>{Body().u8(3).bytes}, sentBodies(12924));
    // A list with no entries ends the waiting state and raises a toast, and no list window is
    // opened.
    deliver(w, QD_OnesData::kViewListReply, Body().u8(3).u16(0).bytes);
    EXPECT_EQ("还没有榜单信息", toastText());
    EXPECT_FALSE(waiting());

    Body list;
    // The entry with the empty name is dropped before pairing, unlike in the entrants push, so Ann
    // and Bo share one row. Ann's known server is added in brackets, while Bo's unknown one adds
    // nothing.
    list.u8(1).u16(3).str("Ann").u16(kNorth).str("").u16(kSouth).str("Bo").u16(kUnknown);
    deliver(w, QD_OnesData::kViewListReply, list.bytes);
    auto* names = shown<QD_LayerOnesRankList>();
    ASSERT_NE(nullptr, names);
    EXPECT_EQ("地榜名单", text(names->getTitle()));
    EXPECT_EQ(2u, names->numberOfCellsInTableView(nullptr));
    EXPECT_EQ((std::pair<std::string, std::string>{"-----------进入地榜的训练师-----------", ""}), names->rowTexts(0));
    EXPECT_EQ((std::pair<std::string, std::string>{"Ann[北岭]", "Bo"}), names->rowTexts(1));
    names->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(w, hubWindow<QD_LayerOnesJonin>());

    engine::CCArray* many = engine::CCArray::create();
    // Row 0 is the header and row r holds names 2r - 1 and 2r. 64 names give 32 pairs and 33 rows,
    // with N63 and N64 in row 32.
    for (int i = 1; i <= 64; ++i) many->addObject(engine::CCString::create("N" + std::to_string(i)));
    struct Case {
        int type;
        const char* title;
    };
    // The even types 0 and 2 carry one title and the odd types 1 and 3 the other, so all four are
    // tried against the same names.
    for (const Case& c : {Case{0, "天榜名单"}, Case{2, "天榜名单"}, Case{1, "地榜名单"}, Case{3, "地榜名单"}}) {
        QD_LayerOnesRankList* rank = QD_LayerOnesRankList::create(many, c.type);
        ASSERT_NE(nullptr, rank);
        EXPECT_EQ(c.title, text(rank->getTitle())) << c.type;
        EXPECT_EQ(33u, rank->numberOfCellsInTableView(nullptr));
        EXPECT_EQ((std::pair<std::string, std::string>{"N1", "N2"}), rank->rowTexts(1));
        EXPECT_EQ((std::pair<std::string, std::string>{"N63", "N64"}), rank->rowTexts(32));
    }
    // Index 63 is N64. The 63 names left make 31 pairs and one single, so the row count stays 33
    // and only the right half of the last row becomes empty. Rounding down would lose N63.
    many->removeObjectAtIndex(63, true);
    QD_LayerOnesRankList* odd = QD_LayerOnesRankList::create(many, 0);
    EXPECT_EQ(33u, odd->numberOfCellsInTableView(nullptr)) << "an odd last name has its own row";
    EXPECT_EQ((std::pair<std::string, std::string>{"N63", ""}), odd->rowTexts(32));
}

TEST_F(OnesWindows, TheHelpTurnsBracesIntoMarkupAndAMissingTextIsEmpty)
{
    struct Case {
        const char* file;
        const char* text;
    };
    // The first case shows that braces become angle brackets while the "/n" passes through
    // unchanged. The second has the text in a child element and not in the des attribute of the
    // root, and the third does not parse; both must give an empty box, not a failed window.
    const Case cases[] = {
            {"<help des=\"{prop ffffffff-22}a{b}/n\"/>", "<prop ffffffff-22>a<b>/n"},
            {"<help other=\"x\"><des>child</des></help>", ""},
            {"not xml <", ""},
    };
    for (const Case& c : cases) {
        // The file is put in place before each create, because the window reads its text while it
        // is being built.
        placeFile("xml/kingsever_help_content.xml", c.file);
        QD_LayerOnesHelp* help = QD_LayerOnesHelp::create();
        ASSERT_NE(nullptr, help);
        ASSERT_NE(nullptr, help->getBox());
        EXPECT_EQ(c.text, help->getBox()->getRbContent()->text) << c.file;
    }
}

TEST_F(OnesWindows, TheHubOpensTheWindowOfTheStatus)
{
    ASSERT_NE(nullptr, runMainScene());
    struct Case {
        uint8_t status;
        bool signUp;
    };
    // 1 and 4 are the two ends of the sign-up range. 0 and 5 lie just outside it, and 13 and 200
    // far above, so an unknown high status also falls to the finals window.
    for (const Case& c : {Case{4, true}, Case{1, true}, Case{0, false}, Case{5, false}, Case{13, false},
                          Case{200, false}}) {
        State s;
        s.status = c.status;
        sendState(s);
        // No frame runs between create and the checks: the hub must have its window when create
        // returns. The two expectations together rule out a hub with neither window.
        QD_LayerPVP* hub = QD_LayerPVP::create(QD_LayerPVP::kChampionship);
        ASSERT_NE(nullptr, hub);
        EXPECT_EQ(c.signUp, dynamic_cast<QD_LayerOnesJonin*>(hub->getSubLayer()) != nullptr) << int(c.status);
        EXPECT_EQ(!c.signUp, dynamic_cast<QD_LayerOnesFight*>(hub->getSubLayer()) != nullptr) << int(c.status);
    }
}

// ---- finals window --------------------------------------------------------

TEST_F(OnesWindows, TheFinalsWindowShowsTheSupportAndNoBracketBeforeTheEight)
{
    State s;
    s.status = 6;
    s.session = 5;
    // The quarter-finals are already in the state, yet nothing of the bracket may show. This
    // proves that the status, and not the presence of records, opens the bracket.
    s.fights = bracketFights({0, 1, 2, 3});
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("第5届 联盟大赛", text(w->getTitle()));
    EXPECT_EQ("--", text(w->getBetRole()));
    EXPECT_EQ("--", text(w->getBetCoin()));
    EXPECT_EQ("距离八强资格争夺战", text(w->getRoundLabel()));
    EXPECT_EQ("-------", buttons(w));
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(0u, w->getPlace(p)->getChildrenCount()) << p;
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(nullptr, w->getSlot(slot));

    struct Case {
        uint32_t server;
        const char* role;
    };
    // The same supporter is sent twice, once with a server that has a name and once with one that
    // has none. The unknown server must leave the bare name, without empty brackets.
    for (const Case& c : {Case{kSouth, "Kato[南湾]"}, Case{kUnknown, "Kato"}}) {
        s.supportName = "Kato";
        s.supportPrice = 300;
        s.supportServer = c.server;
        stateTo(w, s);
        EXPECT_EQ(c.role, text(w->getBetRole()));
        EXPECT_EQ("300", text(w->getBetCoin()));
    }
}

TEST_F(OnesWindows, QuarterFinalsTakeTheSlotsOfTheirPairsInAnyOrder)
{
    State s;
    s.status = 9;
    // The same four fights come in three orders, each in a newly opened window. A window that
    // filled its slots in the order of arrival would pass only the first.
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}}) {
        s.fights = bracketFights(order);
        auto* w = openWindow<QD_LayerOnesFight>(s);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ("P101-P102", slotText(w, 0));
        EXPECT_EQ("P103-P104", slotText(w, 1));
        EXPECT_EQ("P105-P106", slotText(w, 2));
        EXPECT_EQ("P107-P108", slotText(w, 3));
        // The winners 101, 104, 105 and 108 stand at places 1, 4, 5 and 8, so those lines are
        // hidden and 2, 3, 6 and 7 remain.
        EXPECT_EQ("-23--67-", lines(w)) << "the places whose players won lose their lines";
        EXPECT_EQ("1234---", buttons(w));
        EXPECT_EQ("距离半决赛", text(w->getRoundLabel()));
        // The head at place 4 comes from the place fight won by 104, so it stands there whatever
        // slot the quarter-final takes.
        auto* head = dynamic_cast<QD_NodeOnesBet*>(w->getPlace(4)->getChildren()->objectAtIndex(0));
        ASSERT_NE(nullptr, head);
        EXPECT_EQ(104u, head->getData()->getRoleID());
    }
}

TEST_F(OnesWindows, TheFinalCrownsTheChampionAndAllSevenReplaysShow)
{
    State s;
    s.status = 12;
    s.fights = bracketFights({0, 1, 2, 3});
    // Two round 2 records join the eight place fights and four quarter-finals. 104 beats 101 by 2
    // to 1, and 108 beats 105 by 2 to 0; the first has the player of the higher place as roleA.
    s.fights.push_back(series(104, 101, 2, 2, 1));
    s.fights.push_back(series(105, 108, 2, 0, 2));
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("决赛", text(w->getRoundLabel()));
    EXPECT_EQ("123456-", buttons(w));
    EXPECT_EQ("P104-P101", slotText(w, 4)) << "the semi-final of places 1 to 4 first";
    EXPECT_FALSE(visible(w->getLine2(2))) << "104 won its semi-final";
    EXPECT_FALSE(visible(w->getLine2(4)));
    EXPECT_TRUE(visible(w->getLine2(1)));

    s.status = 13;
    Fight final = series(104, 108, 1, 1, 1);  // equal games: roleB is crowned
    s.fights.push_back(final);
    stateTo(w, s);
    EXPECT_EQ("本届已结束", text(w->getRoundLabel()));
    EXPECT_EQ("1234567", buttons(w));
    EXPECT_FALSE(visible(w->getTimeCount()));
    // At 1 to 1 roleA has no more wins than roleB, so the crown falls to roleB, here 108. The
    // lines need a real winner and find none, which is why both third lines are still expected
    // below.
    EXPECT_EQ("P108", text(w->getEmperorName()));
    auto* champion = dynamic_cast<QD_NodeOnesBet*>(w->getEmperorHolder()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, champion);
    EXPECT_EQ(108u, champion->getData()->getRoleID());
    // The champion's name has a label of its own in the window, so the one under the head is
    // blanked and the name does not appear twice.
    EXPECT_EQ(" ", text(champion->getNameLabel()));
    EXPECT_TRUE(visible(w->getLine3(1))) << "a final without a winner matches nobody";
    EXPECT_TRUE(visible(w->getLine3(2)));
}

TEST_F(OnesWindows, SlotsAndHeadsKeepTheirRecordsWhenAStateReplyReplacesThem)
{
    State s;
    s.status = 10;
    s.fights = bracketFights({0, 1, 2, 3});
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    // A bare pointer, kept to compare identity later. It takes no reference itself, so the record
    // stays alive only if the window's slot holds one.
    QD_OnesRec* kept = w->getSlot(0);
    ASSERT_NE(nullptr, kept);
    // The store frees the records; the window's refresh comes a frame later.
    State next = s;
    next.fights.clear();
    // Only the store gets this reply and no frame is run, which leaves the window with its old
    // slots over an emptied store. stateTo would refresh the window and hide the case.
    deliver(ones(), QD_OnesData::kInfoReply, stateBody(next));
    EXPECT_EQ(0u, ones()->getArray()->count());
    w->onReplayClick<0>(nullptr, 0);
    auto* replay = shown<QD_LayerOnesReplay>();
    ASSERT_NE(nullptr, replay);
    // The replay window must get the very record of the slot. Reading the name below goes through
    // that pointer, so a record the slot had not kept would be read after it was freed.
    EXPECT_EQ(kept, replay->getMatch());
    EXPECT_EQ("P101", replay->getMatch()->roleA->name);
}

TEST_F(OnesWindows, TheFinalsCountdownAndTheSyncText)
{
    State s;
    s.status = 7;
    s.lastType = 1;
    s.end = endIn(100000);
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    // Opening put the state only into the store. Sending it again to the window runs the window's
    // own handling of the reply, which takes over the list type.
    stateTo(w, s);
    EXPECT_EQ(1, w->getType()) << "Type follows LastType";
    frame();
    // 100000 seconds are one day and 13600 seconds, rounded up to 2 days. This window adds a
    // suffix to the days, which the sign-up window does not.
    EXPECT_EQ("2天后", text(w->getTimeCount()));
    const size_t before = sentBodies(12920).size();
    const uint32_t now = SocketClient::getInstance()->getServerTime();
    ones()->setLeftSeconds(now);
    // The tick is called directly, so the boundary is tested at a chosen value and does not depend
    // on when the timer fires. An end equal to now is 0 left, and one second earlier is the first
    // value below it.
    w->tickTime(0);
    EXPECT_EQ("00:00:00", text(w->getTimeCount()));
    EXPECT_EQ(before, sentBodies(12920).size()) << "exactly 0 asks nothing";
    ones()->setLeftSeconds(now - 1);
    w->tickTime(0);
    EXPECT_TRUE(waiting());
    const auto asked = sentBodies(12920);
    ASSERT_EQ(before + 1, asked.size()) << "below 0 asks once for the list shown";
    // The body carries list type 1, taken over from lastType above, so the refresh asks for the
    // list on screen and not for list 0.
    EXPECT_EQ(Body().u8(1).bytes, asked.back());
    frames(3.0);
    EXPECT_EQ(before + 1, sentBodies(12920).size()) << "the timer stopped";

    s.allOk = 0;
    s.end = endIn(500);
    stateTo(w, s);
    EXPECT_EQ("正在同步其他服务器", text(w->getRoundLabel()));
    EXPECT_FALSE(visible(w->getDes()));
    // The sync text comes with the refresh, but the clock is blanked by the timer. The new state
    // started the timer again, and 1.1 seconds let it tick once.
    frames(1.1);
    EXPECT_EQ(" ", text(w->getTimeCount()));
}

TEST_F(OnesWindows, TabsAndButtonsOfTheFinalsWindow)
{
    State s;
    s.status = 5;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    const size_t before = sentBodies(12920).size();
    w->onSkyClick(nullptr);
    EXPECT_EQ(before, sentBodies(12920).size()) << "the tab of the list shown sends nothing";
    w->onEarthClick(nullptr);
    EXPECT_TRUE(waiting());
    // The click only asks for the other list. No reply is delivered, so the window stays on list
    // 0, which the bodies further down show.
    EXPECT_EQ(Body().u8(1).bytes, sentBodies(12920).back());

    clearToast();
    w->onEightClick(nullptr, 0);
    EXPECT_EQ("还没产生战斗结果。", toastText());
    EXPECT_EQ(0u, sentBodies(12903).size());
    // The slot is a template argument of the handler and cannot come from a loop variable, so each
    // of the seven instances is named here once.
    const std::function<void()> taps[] = {
            [w] { w->onReplayClick<0>(nullptr, 0); }, [w] { w->onReplayClick<1>(nullptr, 0); },
            [w] { w->onReplayClick<2>(nullptr, 0); }, [w] { w->onReplayClick<3>(nullptr, 0); },
            [w] { w->onReplayClick<4>(nullptr, 0); }, [w] { w->onReplayClick<5>(nullptr, 0); },
            [w] { w->onReplayClick<6>(nullptr, 0); }};
    for (int slot = 0; slot < 7; ++slot) {
        // The same toast is expected on each pass, so it is cleared first. Otherwise the text of
        // the slot before would satisfy the check.
        clearToast();
        taps[slot]();
        EXPECT_EQ("没有战报", toastText()) << slot;
    }
    w->onPriceClick(nullptr, 0);
    // Here the list type stands last, after the start 0 and the count 64. The report request below
    // has the same three values with the type first, so the two bodies must not share one builder
    // blindly.
    EXPECT_EQ(std::vector<ByteVector>{Body().u16(0).u16(64).u8(0).bytes}, sentBodies(12932));
    w->onPreClick(nullptr, 0);
    EXPECT_EQ(Body().u8(0).u16(0).u16(64).bytes, sentBodies(12903).back());

    clearToast();
    w->onBetResultClick(nullptr, 0);
    EXPECT_EQ("训练师您尚未参与竞猜", toastText());
    // The bet flag decides the click: without it there is only a toast and no request, with it one
    // request 12810 goes out and the window waits for the guess list.
    QD_EmperorDataManager::getInstance()->setIsBet(1);
    w->onBetResultClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(1u, sentBodies(12810).size());
    Body guesses;
    guesses.u8(1).u16(1).str("A").str("B").str("A").u32(500).u8(1);
    deliver(w, 12811, guesses.bytes);
    EXPECT_FALSE(waiting()) << "the finals window reads the guess list";
    EXPECT_NE(nullptr, shown<QD_LayerEmperorGuess>());
}

TEST_F(OnesWindows, AStateBeforeTheFinalsRebuildsTheHubEvenAfterAReplay)
{
    installGameTestSeams();
    State s;
    s.status = 9;
    s.fights = bracketFights({0, 1, 2, 3});
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    // A replay's battle over the main scene.
    ones()->cs_cross_replay(7, 0);
    Body found;
    found.u8(1);
    const ByteVector fight = laddertest::fightBody(1);
    found.bytes.insert(found.bytes.end(), fight.begin(), fight.end());
    deliver(ones(), QD_OnesData::kReplayReply, found.bytes);
    // The battle needs some frames to come up. The loop stops as soon as it exists and gives up
    // after 40 frames of 0.05 seconds, 2 seconds in all.
    for (int i = 0; i < 40 && !battle(); ++i) frame(0.05);
    ASSERT_NE(nullptr, battle());
    // The state arrives while the battle covers the main scene. With no main scene running there
    // is no hub to rebuild at that moment, so the change has to be remembered until the scene is
    // entered again.
    s.status = 2;
    stateTo(w, s);
    EXPECT_EQ(nullptr, QD_SceneMain::runningMainScene());
    // Popping the battle brings the main scene back, and the few frames after it let the scene
    // enter and the late rebuild take place.
    director()->popScene();
    frames(5.0 / 60);
    EXPECT_EQ(scene, running());
    EXPECT_NE(nullptr, hubWindow<QD_LayerOnesJonin>()) << "rebuilt on entering the main scene again";
}

// ---- reports and replays --------------------------------------------------

TEST_F(OnesWindows, PreliminaryPagesAskForMoreOnlyAfterTheFingerIsLifted)
{
    State s;
    s.status = 9;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    // Builds a reply of list type 0 whose fights run from round 7 downwards in even shares. For 64
    // fights i * 7 / 64 goes from 0 to 6, so all rounds from 7 to 1 occur and there are seven
    // headers. The role ids count up in pairs from start.
    auto page = [](int fights, int start) {
        Body body;
        body.u8(0).u16(fights);
        for (int i = 0; i < fights; ++i) put(body, series(start + 2 * i, start + 2 * i + 1, 7 - (i * 7) / fights, 1, 0));
        return body.bytes;
    };
    // This request fixes the position that the arriving page belongs to. Without it the report
    // would not stand at 64, and there would be no page before it to ask for.
    ones()->cs_cross_history(0, 64);
    deliver(w, QD_OnesData::kHistoryReply, page(64, 1));
    QD_LayerOnesReport* report = w->getReport();
    ASSERT_NE(nullptr, report);
    EXPECT_EQ(64, report->getPos());
    EXPECT_EQ(71u, report->numberOfCellsInTableView(nullptr)) << "64 fights and 7 headers";
    auto* table = report->getTable();
    const float rowH = report->getRowSize().height;
    // Pushed up past the last row by more than half a row, finger lifted.
    table->getContainer()->setPosition(engine::CCPoint(0, rowH));
    report->scrollViewDidScroll(table);
    auto asked = sentBodies(12903);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(Body().u8(0).u16(128).u16(64).bytes, asked.back()) << "Pos + 64 fights, not + 71 rows";
    // Pulled down past the first row: the page before.
    const float v = table->getViewSize().height;
    // The first row rests at the top when the container is at v minus 71 rows; one row more pulls
    // it past the edge. The request starts at 64 - 64 = 0, which also shows that asking for the
    // next page has not moved the report's own position.
    table->getContainer()->setPosition(engine::CCPoint(0, v - rowH * (71 + 1)));
    report->scrollViewDidScroll(table);
    EXPECT_EQ(Body().u8(0).u16(0).u16(64).bytes, sentBodies(12903).back());

    // The page has one fight less than a full 64, which marks it as the last. The push past the
    // end that asked before must now ask nothing.
    deliver(w, QD_OnesData::kHistoryReply, page(63, 1));
    EXPECT_EQ(report, w->getReport()) << "a further page goes to the open window";
    const size_t before = sentBodies(12903).size();
    table->getContainer()->setPosition(engine::CCPoint(0, rowH));
    report->scrollViewDidScroll(table);
    EXPECT_EQ(before, sentBodies(12903).size()) << "63 fights: the last page";
    report->setPos(512);
    // A full page lifts the block of the short one, so the check that follows is stopped by the
    // position alone. The position is written again after the delivery, so that the check does not
    // depend on what the page did to it.
    deliver(w, QD_OnesData::kHistoryReply, page(64, 1));
    report->setPos(512);
    table->getContainer()->setPosition(engine::CCPoint(0, rowH));
    report->scrollViewDidScroll(table);
    report->setPos(0);
    // 80 rows are well over the 71 that exist, so this is clearly a pull past the first row. Only
    // the position 0 can hold back the request.
    table->getContainer()->setPosition(engine::CCPoint(0, v - rowH * 80));
    report->scrollViewDidScroll(table);
    EXPECT_EQ(before, sentBodies(12903).size()) << "past 448, or at 0 pulled down";

    clearToast();
    deliver(w, QD_OnesData::kHistoryReply, Body().u8(0).u16(0).bytes);
    EXPECT_EQ("没有更多战报了", toastText());
    EXPECT_EQ(report, w->getReport());
}

TEST_F(OnesWindows, FinalEightRowsOpenTheirGamesAndGameRowsReplay)
{
    State s;
    s.status = 13;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    // 101 beats 102 by 2 to 1. Each result byte tells whether the attacker won its game, not
    // whether roleA did, and the attackers alternate.
    Fight two = series(101, 102, 3, 2, 1);
    // Game winners A, B, A: bytes for attackers A, B, A.
    two.results = {1, 1, 1};
    // A fight whose second side has id 0 and no name, as when no opponent was found. Its three
    // labels on that side must read "--" and not an empty name with a power and score of 0.
    Fight empty = series(103, 0, 3, 0, 0);
    empty.nameB = "";
    Body body;
    body.u8(1).u16(2);
    put(body, two);
    put(body, empty);
    deliver(w, QD_OnesData::kHistoryReply, body.bytes);
    QD_LayerOnesReport* report = w->getReport();
    ASSERT_NE(nullptr, report);
    EXPECT_EQ(1, report->gettype());
    auto* row0 = dynamic_cast<QD_NodeOnesEight*>(
            report->tableCellAtIndex(report->getTable(), 0)->getChildByTag(1));
    ASSERT_NE(nullptr, row0);
    EXPECT_EQ("P101[北岭]", text(row0->nameLabel(0)));
    EXPECT_EQ("战力值：9000", text(row0->powerLabel(0)));
    EXPECT_EQ("2", text(row0->scoreLabel(0)));
    auto* row1 = dynamic_cast<QD_NodeOnesEight*>(
            report->tableCellAtIndex(report->getTable(), 1)->getChildByTag(1));
    ASSERT_NE(nullptr, row1);
    for (auto* l : {row1->nameLabel(1), row1->powerLabel(1), row1->scoreLabel(1)}) EXPECT_EQ("--", text(l));

    // Touching a row opens the list of games of its fight, so row 0 leads to the three games of
    // 101 against 102.
    report->tableCellTouched(report->getTable(), report->getTable()->cellAtIndex(0));
    auto* games = shown<QD_LayerOnesReplay>();
    ASSERT_NE(nullptr, games);
    ASSERT_EQ(3u, games->numberOfCellsInTableView(nullptr));
    struct Row {
        const char* atk;
        const char* def;
        const char* score;
    };
    // Each row gives the standing after its game, seen from that game's attacker. Game 1: 101
    // attacks and wins, 1-0. Game 2: 102 attacks and wins, 1-1. Game 3: 101 attacks and wins, 2-1.
    // A score kept in roleA's order would look the same here for games 1 and 3.
    const Row rows[] = {{"P101", "P102", "1-0"}, {"P102", "P101", "1-1"}, {"P101", "P102", "2-1"}};
    for (unsigned int i = 0; i < 3; ++i) {
        engine::extension::CCTableViewCell* cell = games->tableCellAtIndex(games->getTable(), i);
        auto* row = dynamic_cast<QD_NodeOnesRplayUnit*>(cell->getChildren()->objectAtIndex(0));
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(rows[i].atk, text(row->getAtkName())) << i;
        EXPECT_EQ(rows[i].def, text(row->getDefName())) << i;
        EXPECT_EQ(rows[i].score, text(row->getAtkNum()) + "-" + text(row->getDefNum())) << i;
        // The server follows the attacker, so it changes sides with the names: only the second
        // game has 102 attacking.
        EXPECT_EQ(i == 1 ? "南湾" : "北岭", text(row->getAtkServer())) << i;
    }
    auto* second = dynamic_cast<QD_NodeOnesRplayUnit*>(
            games->tableCellAtIndex(games->getTable(), 1)->getChildren()->objectAtIndex(0));
    second->onRelayClick(nullptr, 0);
    // The second row must send the id of the second game. The names kept for the battle follow the
    // attacker as well, so 102 comes first although it is roleB of the fight.
    EXPECT_EQ(Body().u64(101001).u8(0).bytes, sentBodies(12905).back());
    EXPECT_EQ("P102", ones()->atkName);
    EXPECT_EQ("P101", ones()->defName);
}

TEST_F(OnesWindows, APreliminaryRowNamesTheWinnerAndReplaysItsFirstGame)
{
    Fight tie = series(1, 2, 4, 1, 1);
    // The record is parsed from bytes, as it would be from a reply. The read position is set to
    // the front after writing, so that create starts at the first byte.
    SerBuffer buffer;
    for (uint8_t b : fightBytes(tie)) buffer.WriteUINT8(b);
    buffer.m_nReadPos = 0;
    QD_OnesRec* rec = QD_OnesRec::create(&buffer);
    ASSERT_NE(nullptr, rec);
    // The flag makes the first row play its reveal, and building the row clears it. The second row
    // for the same record therefore shows the winner at once, with the waiting label hidden.
    rec->setIsNew(true);
    QD_NodeOnesRpUnit* row = QD_NodeOnesRpUnit::create(rec);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("P1 对阵 P2", text(row->getFighterLabel()));
    EXPECT_EQ("胜利方: P2", text(row->getWinerLabel())) << "a tie names roleB";
    EXPECT_FALSE(rec->getIsNew());
    QD_NodeOnesRpUnit* again = QD_NodeOnesRpUnit::create(rec);
    EXPECT_FALSE(visible(again->getWaitLabel()));
    EXPECT_TRUE(visible(again->getWinerLabel()));
    again->setIsPre(true);
    again->onClickReport(nullptr, 0);
    // The click replays the first game of the fight, id 1000, and setIsPre(true) is what puts the
    // 1 in the last byte. The rows of the game list above send 0 there.
    EXPECT_EQ(Body().u64(1000).u8(1).bytes, sentBodies(12905).back());
    EXPECT_EQ("P1", ones()->atkName);
    EXPECT_EQ("P2", ones()->defName);

    Fight none = series(3, 4, 4, 0, 0);
    SerBuffer b2;
    for (uint8_t b : fightBytes(none)) b2.WriteUINT8(b);
    b2.m_nReadPos = 0;
    QD_NodeOnesRpUnit* noGames = QD_NodeOnesRpUnit::create(QD_OnesRec::create(&b2));
    noGames->onClickReport(nullptr, 0);
    // The count is still the 1 from the row before, so the click on an empty fight sent nothing at
    // all.
    EXPECT_EQ(1u, sentBodies(12905).size()) << "a fight without games has no replay";
    // Rows with a reveal stop their timelines as a table's cells do.
    for (QD_NodeOnesRpUnit* r : {row, again, noGames}) r->cleanup();
}

TEST_F(OnesWindows, AReportOfAnotherTypeTakesTheOpenWindowsPlace)
{
    State s;
    s.status = 13;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    Body eight;
    eight.u8(1).u16(1);
    put(eight, series(1, 2, 3, 1, 0));
    deliver(w, QD_OnesData::kHistoryReply, eight.bytes);
    QD_LayerOnesReport* first = w->getReport();
    ASSERT_NE(nullptr, first);
    // The first report may be freed before the second is made, which may
    // then take its address: the two are told by their serial numbers.
    const unsigned int firstSerial = first->uniqueId();
    Body pre;
    // Type 0 arrives while a report of type 1 is open. A page of the same type would be added to
    // the open window; another type has to replace it.
    pre.u8(0).u16(1);
    put(pre, series(3, 4, 5, 1, 0));
    deliver(w, QD_OnesData::kHistoryReply, pre.bytes);
    frame();
    QD_LayerOnesReport* second = w->getReport();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(firstSerial, second->uniqueId());
    EXPECT_EQ(0, second->gettype());
    EXPECT_EQ(second, shown<QD_LayerOnesReport>());
    // Closing must also clear the window's pointer to its report. A pointer left behind would have
    // the next page delivered to a window that no longer exists.
    second->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(nullptr, w->getReport());
    EXPECT_EQ(w, hubWindow<QD_LayerOnesFight>());
}

TEST_F(OnesWindows, RepliesCutAtEveryFieldBuildNothingFromMissingBytes)
{
    State s;
    s.status = 13;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    Body history;
    history.u8(1).u16(2);
    put(history, series(1, 2, 3, 1, 0));
    put(history, series(3, 4, 3, 1, 0));
    // Each prefix of the reply is tried, from no bytes to all of them, so the cut falls inside
    // each field in turn. The end is included as the one case where both records must appear.
    for (size_t cut = 0; cut <= history.bytes.size(); ++cut) {
        deliver(w, QD_OnesData::kHistoryReply, ByteVector(history.bytes.begin(), history.bytes.begin() + cut));
        QD_LayerOnesReport* report = w->getReport();
        // Until the first record is complete no report opens, so there is nothing to check or to
        // close.
        if (!report) continue;
        engine::CCArray* records = report->getRecords();
        ASSERT_LE(records->count(), 2u) << cut;
        for (unsigned int i = 0; i < records->count(); ++i)
            EXPECT_EQ(2 + 2 * i, static_cast<QD_OnesRec*>(records->objectAtIndex(i))->roleB->getRoleID()) << cut;
        // An open report with an incomplete reply holds exactly the one whole record. The cut
        // second record is dropped, not filled up with zeros.
        EXPECT_EQ(cut == history.bytes.size() ? 2u : 1u, records->count()) << cut;
        // The report is closed after each cut, because an open one would take the next reply as a
        // further page and its records would no longer tell what that cut produced.
        report->onCloseClick(nullptr);
        frame();
    }

    Body candidates;
    candidates.u16(2);
    putCandidate(candidates, 11, "Ann", 5);
    putCandidate(candidates, 12, "Bo", 6);
    candidates.u32(11);
    // Unlike the history, the candidate list is all or nothing: even with both candidates
    // complete, a missing id of the supported one at the end keeps the window closed. The full
    // reply is therefore sent outside the loop.
    for (size_t cut = 0; cut < candidates.bytes.size(); ++cut) {
        deliver(w, QD_OnesData::kPriceListReply, ByteVector(candidates.bytes.begin(), candidates.bytes.begin() + cut));
        EXPECT_EQ(nullptr, shown<QD_LayerOnesSupport>()) << cut;
    }
    deliver(w, QD_OnesData::kPriceListReply, candidates.bytes);
    auto* support = shown<QD_LayerOnesSupport>();
    ASSERT_NE(nullptr, support);
    EXPECT_EQ(11u, support->getSupported());
    const ByteVector chosen = Body().u8(0).u32(12).bytes;
    // The cut at 1 matters most: the code 0 for success is there but the id is not. Neither the
    // chosen id 11 nor Bo's price of 6 may change on that.
    for (size_t cut = 0; cut < chosen.size(); ++cut) {
        deliver(support, QD_OnesData::kSupportReply, ByteVector(chosen.begin(), chosen.begin() + cut));
        EXPECT_EQ(11u, support->getSupported()) << cut;
        EXPECT_EQ(6u, static_cast<QD_OnesSupport*>(support->getCandidates()->objectAtIndex(1))->getPrice()) << cut;
    }
    support->onCloseClick(nullptr);
    frame();

    // The name lists belong to the sign-up window, so status 2 makes the hub change over. w is
    // gone after this.
    s.status = 2;
    stateTo(w, s);
    auto* signUp = hubWindow<QD_LayerOnesJonin>();
    ASSERT_NE(nullptr, signUp);
    Body list;
    list.u8(0).u16(2).str("Ann").u16(kNorth).str("Bo").u16(kSouth);
    for (size_t cut = 0; cut < list.bytes.size(); ++cut) {
        deliver(signUp, QD_OnesData::kViewListReply, ByteVector(list.bytes.begin(), list.bytes.begin() + cut));
        // The list behaves like the history: what is complete is shown. With Bo cut at any point,
        // row 1 holds Ann alone.
        if (auto* names = shown<QD_LayerOnesRankList>()) {
            EXPECT_EQ((std::pair<std::string, std::string>{"Ann[北岭]", ""}), names->rowTexts(1)) << cut;
            names->onCloseClick(nullptr);
            frame();
        }
    }
}

// ---- support window and heads --------------------------------------------

TEST_F(OnesWindows, TheSupportWindowOffersItsButtonOnlyWhileSupportingIsOpen)
{
    // The file must be in place before the support window opens, because the stake is read from
    // it. The two amounts differ, so the 100 shown proves that list 0 takes moneysky and not
    // moneyearth.
    placeFile("xml/support_cross.xml", "<r><item rolelevel=\"1\" moneysky=\"100\" moneyearth=\"200\"/></r>");
    State s;
    s.status = 5;
    auto* w = openWindow<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    Body list;
    list.u16(2);
    // The two prices lie on either side of the change of format: exactly 100000000 is still
    // written out in digits, while 250000000 becomes 2.50 with the unit for a hundred million.
    putCandidate(list, 11, "Ann", 100000000, kNorth);
    putCandidate(list, 12, "Bo", 250000000, kUnknown);
    // The closing 0 means that no candidate is supported yet, which together with status 5 is what
    // lets the rows show their buttons.
    list.u32(0);
    deliver(w, QD_OnesData::kPriceListReply, list.bytes);
    auto* support = shown<QD_LayerOnesSupport>();
    ASSERT_NE(nullptr, support);
    EXPECT_EQ("100", text(support->getStakeLabel()));
    // The row is fetched from the table on each call and not kept, so a check after a reply sees
    // the row as the refreshed data builds it.
    auto rowAt = [&](unsigned int i) {
        return dynamic_cast<QD_NodeOnesSupport*>(
                support->tableCellAtIndex(support->getTable(), i)->getChildren()->objectAtIndex(0));
    };
    EXPECT_EQ("100000000", text(rowAt(0)->getMoneyLabel()));
    EXPECT_EQ("2.50亿", text(rowAt(1)->getMoneyLabel()));
    EXPECT_EQ("[北岭]", text(rowAt(0)->getServerLabel()));
    EXPECT_EQ("", text(rowAt(1)->getServerLabel())) << "an unknown server shows nothing";
    EXPECT_TRUE(visible(rowAt(0)->getBetNode()));

    rowAt(1)->onBetClicked(nullptr);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(std::vector<ByteVector>{Body().u32(12).u8(0).bytes}, sentBodies(12930));
    const char* refusals[] = {"已经支持过训练师", "已经支持过榜单", "所选训练师不存在", "金币不足", "本服联盟大赛关闭",
                              "主联盟大赛服务器关闭", "服务器配置错误", "所选训练师信息错误",
                              "已经过了可以支持训练师的时间"};
    // The codes run from 1 and the texts from 0, hence code - 1. The toast is cleared on each pass
    // so that a code without a text cannot pass on the one before.
    for (int code = 1; code <= 9; ++code) {
        clearToast();
        deliver(support, QD_OnesData::kSupportReply, Body().u8(code).bytes);
        EXPECT_EQ(refusals[code - 1], toastText()) << code;
    }
    clearToast();
    testsupport::LogCapture log;
    // 10 is the first code without a text. It is only logged, and the player sees no toast.
    deliver(support, QD_OnesData::kSupportReply, Body().u8(10).bytes);
    EXPECT_EQ("", toastText());
    EXPECT_TRUE(log.contains("error support 10"));

    deliver(support, QD_OnesData::kSupportReply, Body().u8(0).u32(12).bytes);
    // The price grows by the stake on the client: 250000000 + 100. The store also takes over Bo's
    // name, stake and server, so the finals window can show them without a new state.
    EXPECT_EQ(250000100u, static_cast<QD_OnesSupport*>(support->getCandidates()->objectAtIndex(1))->getPrice());
    EXPECT_EQ("Bo", ones()->supportName);
    EXPECT_EQ(100u, ones()->getSupportPrice());
    EXPECT_EQ(kUnknown, ones()->getSupportServerID());
    for (unsigned int i = 0; i < 2; ++i) EXPECT_FALSE(visible(rowAt(i)->getBetNode())) << i;

    s.status = 6;
    sendState(s);
    // Passing 0 as the supported id takes away the first reason for hiding the buttons. Any button
    // missing now is hidden because of status 6 alone.
    support->onResetData(0, support->getCandidates());
    EXPECT_FALSE(visible(rowAt(0)->getBetNode())) << "not in status 6";
}

TEST_F(OnesWindows, TheChampionMarkNeedsAFinishedFinalAndItsWinner)
{
    Body one;
    putCandidate(one, 108, "P108", 5);
    struct Case {
        uint8_t status;
        int winsA, winsB;
        unsigned int records;
        bool mark;
    };
    // 108 is the candidate in each case. The mark needs all seven records and a clear win in the
    // last: six records or a 1 to 1 final give none. Status 13 gives none either, although its
    // final is decided, while 0 and 3 do.
    for (const Case& c : {Case{13, 0, 2, 7, false}, Case{0, 0, 2, 7, true}, Case{3, 0, 2, 7, true},
                          Case{0, 0, 2, 6, false}, Case{0, 1, 1, 7, false}}) {
        State s;
        s.status = c.status;
        // Fills up with other fights so that the final is the last record and the total is
        // c.records. Adding 1 to i, instead of taking 1 from the unsigned count, avoids a wrap at
        // 0.
        for (unsigned int i = 0; i + 1 < c.records; ++i) s.fights.push_back(series(1 + i, 50 + i, 3, 1, 0));
        s.fights.push_back(series(104, 108, 1, c.winsA, c.winsB));
        sendState(s);
        SerBuffer buffer;
        for (uint8_t b : one.bytes) buffer.WriteUINT8(b);
        buffer.m_nReadPos = 0;
        QD_NodeOnesSupport* row = QD_NodeOnesSupport::create();
        ASSERT_NE(nullptr, row);
        row->setData(QD_OnesSupport::create(&buffer), false);
        EXPECT_EQ(c.mark, visible(row->getChampionNode())) << int(c.status) << "/" << c.records;
    }
}

TEST_F(OnesWindows, AHeadShowsItsFinalistAndComparesWithOthersOnly)
{
    ASSERT_NE(nullptr, runMainScene());
    // A head without a role is still created, but stays empty: no children and no name label.
    // Callers must expect a null label from it.
    QD_NodeOnesBet* empty = QD_NodeOnesBet::create(nullptr);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getChildrenCount());
    EXPECT_EQ(nullptr, empty->getNameLabel());

    SerBuffer buffer;
    Fight f = series(77, 501, 4, 0, 2);
    f.serverB = kSouth;
    for (uint8_t b : fightBytes(f)) buffer.WriteUINT8(b);
    buffer.m_nReadPos = 0;
    QD_OnesRec* rec = QD_OnesRec::create(&buffer);
    QD_NodeOnesBet* head = QD_NodeOnesBet::create(rec->roleB);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ("P501", text(head->getNameLabel()));
    EXPECT_EQ("[南湾]", text(head->getServerLabel()));
    head->onIconClicked(nullptr);
    EXPECT_TRUE(waiting());
    // The comparison request names both the role and its server, since the finalist may come from
    // a server other than the player's.
    EXPECT_EQ(std::vector<ByteVector>{Body().u32(501).u16(kSouth).bytes}, sentBodies(10419));

    rec->roleA->setServerID(kUnknown);
    QD_NodeOnesBet* self = QD_NodeOnesBet::create(rec->roleA);  // role 77 is the player
    EXPECT_EQ("", text(self->getServerLabel()));
    // The messages still queued are dropped first, so the toast read below comes from this click.
    QD_Message::sharedQD_Message()->removeALLMessage();
    self->onIconClicked(nullptr);
    EXPECT_EQ("不能对比自己", toastText());
    // The count is still the 1 from the other finalist: the click on the player's own head ends at
    // the toast.
    EXPECT_EQ(1u, sentBodies(10419).size());
}

}  // namespace
