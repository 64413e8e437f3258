// The king tournament's windows against the fake game server: the king page's
// titles, panels, countdown and live list; the report window with its tabs,
// own-fights switch and paging; the rank window; the replay; the
// encouragement and help windows; the hub's type 18.

#include <gtest/gtest.h>

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "Classes/Game/features/arena/KingKit.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCString.h"
#include "ui/frame/RichBox.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "support/NodeBoxes.h"

namespace {

using kingtest::Fight;
using kingtest::KingTest;
using kingtest::State;
using mainscenetest::Body;
using testsupport::ByteVector;

// Fixture for the king tournament's windows. The tests feed replies in through the kingtest
// helpers, then look at labels, at the window on top or at the request bodies sent.
class KingWindows : public KingTest {
protected:
    /// The list a window shows, as text: fights "A-B", lines their text.
    static std::vector<std::string> rows(engine::CCArray* list)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; list && i < list->count(); ++i) {
            engine::CCObject* entry = list->objectAtIndex(i);
            if (auto* fight = dynamic_cast<QD_KingFightUnit*>(entry))
                out.push_back(fight->nameA + "-" + fight->nameB);
            else if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(entry))
                out.push_back(line->text);
        }
        return out;
    }
    /// The row shown in the report window at `i`, as the table builds it.
    static QD_LayerRpUnit* reportRow(QD_LayerKingReport* report, unsigned int i)
    {
        // Asks the window for the cell directly, so a row that is scrolled out of view can be read
        // as well. The row is the cell's first child; a missing cell or child gives nullptr.
        auto* cell = report->tableCellAtIndex(report->getTable(), i);
        return cell && cell->getChildren() ? dynamic_cast<QD_LayerRpUnit*>(cell->getChildren()->objectAtIndex(0))
                                           : nullptr;
    }
    // Null whenever something else is on top, so these two getters also tell whether their window
    // is open. They look it up anew at each call.
    QD_LayerKingReport* report() const { return dynamic_cast<QD_LayerKingReport*>(top()); }
    QD_LayerKingRank* rankWindow() const { return dynamic_cast<QD_LayerKingRank*>(top()); }
    /// Pulls the table's container to `y` with the finger lifted.
    static void pull(engine::extension::CCTableView* table, float y)
    {
        // Setting the container's position goes round the table's own offset handling, so the list
        // can be put past its ends and the delegate has to be told by hand.
        table->getContainer()->setPosition(engine::CCPoint(0, y));
        table->getDelegate()->scrollViewDidScroll(table);
    }
};

TEST_F(KingWindows, TheLastResultNamesThePlaceOrItsBracket)
{
    // Places 1 and 2 have their own names. From 3 to 512 the text gives the smallest power of two
    // that is not below the place: 5 falls in 8强 and 9 in 16强. Zero and anything above 512 give
    // "--".
    const std::pair<unsigned int, const char*> cases[] = {{1, "冠军"},  {2, "亚军"},   {3, "4强"},   {4, "4强"},
                                                          {5, "8强"},   {9, "16强"},  {512, "512强"}, {0, "--"},
                                                          {513, "--"}, {65535, "--"}};
    for (const auto& [rank, expected] : cases) EXPECT_EQ(expected, QD_LayerKing::lastResultText(rank)) << rank;
    // 3661 seconds are one hour, one minute and one second. Hours are not padded, minutes and
    // seconds are.
    EXPECT_EQ("1:01:01", QD_LayerKing::countdownText(3661));
    EXPECT_EQ("0:00:00", QD_LayerKing::countdownText(0));
    // Integer division truncates towards zero, so -61 gives 0 hours, -1 minute and -1 second. Both
    // parts carry the sign, and two characters already fill the padding.
    EXPECT_EQ("0:-1:-1", QD_LayerKing::countdownText(-61));
}

TEST_F(KingWindows, ThePageShowsThePeriodRoundChampionAndReportTitle)
{
    State s;
    s.lastPeriod = 6;
    s.round = 1;
    s.lastRank = 3;
    ASSERT_NE(nullptr, openPage(s));
    // The current period is the last one plus one, so a last period of 6 makes this the seventh.
    EXPECT_EQ("第7届 彩曜大赛", text("m_pChapterTile"));
    EXPECT_EQ("第1轮", text("m_pRand"));
    EXPECT_EQ("第6届", text("m_pLastRank"));
    EXPECT_EQ("Ash", text("m_pLastRankName"));
    auto* next = dynamic_cast<engine::extension::CCControlButton*>(page->member("m_pNext"));
    ASSERT_NE(nullptr, next);
    // The bits of the control's normal, highlighted, disabled and selected states. The title is
    // stored per state, so a title changed for one state alone would leave the old text showing in
    // the others.
    const unsigned int states[] = {1, 2, 4, 8};
    for (unsigned int st : states) EXPECT_STREQ("上届战报", next->getTitleForState(st)->getCString()) << st;
    // The page stays open and gets a second state. In round 2 the report button offers the current
    // period, and a last period of 0 has neither a number nor a champion to show.
    s.round = 2;
    s.lastPeriod = 0;
    state(s);
    for (unsigned int st : states) EXPECT_STREQ("本届战报", next->getTitleForState(st)->getCString()) << st;
    EXPECT_EQ("--", text("m_pLastRank"));
    EXPECT_EQ("--", text("m_pLastRankName"));
    EXPECT_EQ("第2轮", text("m_pRand"));
}

TEST_F(KingWindows, ThePanelsFollowTheStateTheVipLevelAndTheSignUp)
{
    const struct {
        uint8_t state;
        uint8_t vip;
        uint8_t joined;
        uint8_t round;
        const char* panel;
        const char* nowRank;
        // A null rank marks the cases without a joined panel, whose score, rank and bonus labels
        // are not compared.
        const char* rank;
    } cases[] = {
            {1, 1, 0, 1, "m_pNodeNeedVip", "--", nullptr}, {1, 2, 0, 1, "m_pNodeJoin", "4强", nullptr},
            {2, 2, 0, 1, "m_pNodeFull", "4强", nullptr},   {255, 5, 0, 1, "m_pNodeFull", "4强", nullptr},
            {1, 2, 1, 1, "m_pNodeJoined", "4强", "-"},     {2, 3, 1, 2, "m_pNodeJoined", "4强", "9"},
            {3, 0, 0, 1, "m_pGoing", "4强", nullptr},
    };
    const char* panels[] = {"m_pNodeNeedVip", "m_pNodeJoin", "m_pNodeFull", "m_pNodeJoined", "m_pGoing"};
    ASSERT_NE(nullptr, openPage());
    for (const auto& c : cases) {
        // The level has to be set before the state arrives, because that is when the panels are
        // chosen. VIP 1 gets the VIP panel and VIP 2 the sign-up panel in the same state.
        QD_RoleData::getInstance()->setVipLevel(c.vip);
        State s;
        s.state = c.state;
        s.joined = c.joined;
        s.round = c.round;
        // Last place 3 reads as 4强. The VIP 1 case is the exception and shows "--" although the
        // state carries the same place.
        s.lastRank = 3;
        s.score = 14;
        // Current rank 9 is sent in both joined cases, but round 1 still shows "-"; the number
        // appears in round 2.
        s.curRank = 9;
        s.buffer = 3;
        state(s);
        // Going through the five names checks both directions: the expected panel is visible and
        // the other four are hidden.
        for (const char* panel : panels)
            EXPECT_EQ(std::strcmp(panel, c.panel) == 0, shown(panel)) << int(c.state) << " " << panel;
        EXPECT_EQ(c.nowRank, text("m_pNowRank")) << int(c.state);
        if (c.rank) {
            EXPECT_EQ("14", text("m_pScore"));
            EXPECT_EQ(c.rank, text("m_pRank"));
            EXPECT_EQ("+30%战斗力", text("m_pAddBuff"));
        }
        // State 3 swaps the countdown caption for the running one and creates the live table. It
        // shows the running panel even to a player with VIP 0 who has not joined.
        EXPECT_EQ(c.state == 3 ? "战斗进行中" : "战斗开始倒计时", text("m_pFightDiscribe"));
        EXPECT_EQ(c.state == 3, page->getLiveTable() != nullptr) << int(c.state);
    }
}

TEST_F(KingWindows, TheCountdownAsksForTheStateWhenItReachesTheStart)
{
    State s;
    // The clock stands at kNow, so the distance to the start is exactly 3661 seconds.
    s.beginTime = static_cast<int32_t>(kingtest::kNow) + 3661;
    ASSERT_NE(nullptr, openPage(s));
    EXPECT_EQ("1:01:01", text("m_pTimeStr"));
    // A start already past: one request a second after each refresh, until
    // the state changes.
    s.beginTime = static_cast<int32_t>(kingtest::kNow) - 61;
    state(s);
    EXPECT_EQ("0:-1:-1", text("m_pTimeStr"));
    // Counted after the state has been delivered, so the requests sent while opening the page are
    // left out and the checks below can use differences.
    const size_t before = sentBodies(QD_KingDataManager::kEnterRequest).size();
    for (int i = 0; i < 3; ++i) frame(1.0f);
    EXPECT_EQ(before + 1, sentBodies(QD_KingDataManager::kEnterRequest).size()) << "sent once, then the timer stops";
    // A fresh state starts the timer again even though the start time is still past, which gives
    // exactly one more request.
    state(s);
    for (int i = 0; i < 3; ++i) frame(1.0f);
    EXPECT_EQ(before + 2, sentBodies(QD_KingDataManager::kEnterRequest).size());
    // With the state at 3 the same three seconds pass without a request, so the count stays at two
    // more than before.
    s.state = 3;
    state(s);
    for (int i = 0; i < 3; ++i) frame(1.0f);
    EXPECT_EQ(before + 2, sentBodies(QD_KingDataManager::kEnterRequest).size()) << "fights running: no countdown";
}

TEST_F(KingWindows, AClosedEventClosesThePageAndOnlyTheNewestPageSaysGoodbye)
{
    ASSERT_NE(nullptr, openPage());
    // Two more pages, destroyed oldest first as the frame's pool drains.
    ASSERT_NE(nullptr, QD_LayerKing::create());
    // Neither page is added to a parent, so the autorelease pool holds the last reference and the
    // next frame destroys both.
    ASSERT_NE(nullptr, QD_LayerKing::create());
    frame();
    EXPECT_EQ(1u, sentBodies(QD_KingDataManager::kQuitRequest).size()) << "only the newest says goodbye";
    // The first page is still open in the hub and goes on answering clicks after the newer ones
    // have gone.
    page->onFullClick(nullptr, 0);
    EXPECT_EQ("所有名额已经饱满，下届请早。", toastText());

    // This comes last because the push closes the page: after the next frame the hub has no
    // sub-layer, and `page` must not be used again.
    reply(QD_KingDataManager::kNotOpenPush, Body().u32(kingtest::kNow + 60).bytes);
    frame();
    EXPECT_EQ("活动未开启", toastText());
    EXPECT_EQ(nullptr, hub->getSubLayer());
}

TEST_F(KingWindows, TheLiveListStaysWhileItFitsAndJumpsToTheNewestOnceItOutgrowsTheTable)
{
    State s;
    s.state = 3;
    ASSERT_NE(nullptr, openPage(s));
    engine::extension::CCTableView* table = page->getLiveTable();
    ASSERT_NE(nullptr, table);
    const float c = page->getRowSize().height;
    const float h = table->getViewSize().height;
    // Whole rows that fit in the view. The cast drops the remainder, so a view 5.4 rows high gives
    // 5.
    const auto fits = static_cast<unsigned int>(h / c);
    // Stage 5 fights: a header and then fights, one row each.
    // The first row's place on screen (the view's origin at the container's 0).
    auto firstRowY = [&] { return table->getContainer()->getPositionY() + table->cellAtIndex(0)->getPositionY(); };
    // The first fight adds two rows, the stage header and itself. Later fights of the same stage
    // add one row, so the loop below stops with the table exactly full.
    push({"A0", "B0", 5, 1});
    const float start = firstRowY();
    while (page->getLiveRowCount() < fits) {
        push({"A", "B", 5, 2});
        EXPECT_EQ(start, firstRowY()) << "fits: does not move";
    }
    push({"A", "B", 5, 3});
    EXPECT_GT(page->getLiveRowCount(), fits);
    // Offset 0 puts the container's lower edge at the bottom of the view, where the newest row is.
    EXPECT_EQ(0.0f, table->getContentOffset().y) << "outgrown: the newest row";
    push({"A", "B", 5, 4});
    EXPECT_EQ(0.0f, table->getContentOffset().y) << "watching the newest keeps watching it";
    // Scrolls two rows back without animation, so the offset holds at once. A new row makes the
    // content one row taller at the lower end, and the offset has to drop from -2 to -3 rows for
    // the visible rows to stay where they are.
    table->setContentOffset(engine::CCPoint(0, -2 * c), false);
    push({"A", "B", 5, 5});
    EXPECT_EQ(-3 * c, table->getContentOffset().y) << "scrolled back: the rows stay in place";

    // Leaving state 3 removes the live table.
    s.state = 1;
    state(s);
    EXPECT_EQ(nullptr, page->getLiveTable());
}

TEST_F(KingWindows, AReportOfTheFinalShowsTheChampionTheFinalAndItsHeaderOnTop)
{
    State s;
    s.round = 3;
    ASSERT_NE(nullptr, openPage(s));
    page->onReportClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto asked = sentBodies(QD_KingDataManager::kHistoryRequest);
    ASSERT_EQ(1u, asked.size());
    // Request layout: period (2 for the current one, 1 for the previous), round, first fight as
    // uint16, and page size.
    EXPECT_EQ(Body().u8(2).u8(1).u16(0).u8(64).bytes, asked[0]);

    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody({{"Ash", "Birch", 0x81, 77}}));
    frame();
    EXPECT_FALSE(waiting());
    QD_LayerKingReport* window = report();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, page->getReport());
    EXPECT_EQ("第7届 战报", std::string(window->getTitle()->getString()));
    // One fight of the final makes three rows: the champion's line, the fight and the stage
    // header.
    EXPECT_EQ(3u, window->getRowCount());
    EXPECT_EQ("经过一场大战，本轮的冠军得主是Ash", std::string(reportRow(window, 0)->getFighterLabel()->getString()));
    EXPECT_EQ("Ash 对阵 Birch", std::string(reportRow(window, 1)->getFighterLabel()->getString()));
    EXPECT_EQ(kingtext::stageHeader(1), reportRow(window, 2)->getFighterLabel()->getString());
    // Row 0 at the bottom: the header is the topmost row.
    EXPECT_GT(window->getTable()->cellAtIndex(2)->getPositionY(), window->getTable()->cellAtIndex(0)->getPositionY());
    // The round asked is marked.
    EXPECT_EQ(0, window->getSelectedTab());
    auto* sprite = dynamic_cast<engine::CCSprite*>(window->getTab(0)->getNormalImage());
    // The tab's look is tested through the frame its sprite displays, so the marked and the normal
    // frame have to differ.
    EXPECT_TRUE(sprite->isFrameDisplayed(window->getSelectedMark()));
    EXPECT_FALSE(sprite->isFrameDisplayed(window->getNormalMark()));

    // A stage-ordered reply from the final upwards reads top-down.
    reply(QD_KingDataManager::kHistoryReply,
          kingtest::historyBody({{"Ash", "Birch", 0x81, 1}, {"Ash", "Cedar", 0x82, 2}, {"Dune", "Birch", 0x02, 3}}));
    EXPECT_EQ(window, report()) << "later pages go to the same window";
    // Six rows are the champion's line, the final and its header, then two fights under one more
    // header. Types 0x82 and 0x02 therefore belong to the same stage.
    EXPECT_EQ(6u, window->getRowCount());
}

TEST_F(KingWindows, EmptyRepliesToastAndOpenNothing)
{
    ASSERT_NE(nullptr, openPage());
    // A count of 0 gives a toast and no window, so the page stays on top. The rank reply has one
    // more byte in front of its count.
    reply(QD_KingDataManager::kHistoryReply, Body().u16(0).bytes);
    EXPECT_EQ("没有更多战报信息", toastText());
    EXPECT_EQ(page, top());
    reply(QD_KingDataManager::kRankReply, Body().u8(0).u16(0).bytes);
    EXPECT_EQ("没有更多排名信息", toastText());
    EXPECT_EQ(page, top());
}

TEST_F(KingWindows, ReportTabsOfTheCurrentPeriodWaitForTheirRound)
{
    State s;
    s.round = 2;
    ASSERT_NE(nullptr, openPage(s));
    // The request is made first because the window takes its period from what was last asked;
    // nothing passed to historyBody names one.
    king()->cs_king_history(2, 1, 0, 64);
    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(kingtest::fights(3)));
    QD_LayerKingReport* window = report();
    ASSERT_NE(nullptr, window);
    // The direct call above has already sent a request, so the tab clicks are measured from here.
    const size_t before = sentBodies(QD_KingDataManager::kHistoryRequest).size();
    // Round 2 is running and round 3 has not begun, so neither tab may send a request. Round 1 is
    // over and its tab asks for the first page.
    window->onStarTowListClick(nullptr);
    EXPECT_EQ("本轮还未结束不能查看", toastText());
    window->onStarThreeListClick(nullptr);
    EXPECT_EQ(before, sentBodies(QD_KingDataManager::kHistoryRequest).size());
    window->onStarOneListClick(nullptr);
    auto sent = sentBodies(QD_KingDataManager::kHistoryRequest);
    ASSERT_EQ(before + 1, sent.size());
    EXPECT_EQ(Body().u8(2).u8(1).u16(0).u8(64).bytes, sent.back());

    // The previous period opens every tab.
    king()->cs_king_history(1, 1, 0, 64);
    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(kingtest::fights(3)));
    EXPECT_EQ("第6届 战报", std::string(window->getTitle()->getString()));
    window->onStarThreeListClick(nullptr);
    sent = sentBodies(QD_KingDataManager::kHistoryRequest);
    EXPECT_EQ(Body().u8(1).u8(3).u16(0).u8(64).bytes, sent.back());
}

TEST_F(KingWindows, TheOwnFightsSwitchKeepsTheTextLinesAndThePlayersFightsAndNeverPages)
{
    ASSERT_NE(nullptr, openPage());
    // Starting at 64 with a full page of 64 fights leaves a neighbour page on both sides. A lack
    // of requests below is then due to the switch and not to the paging limits.
    king()->cs_king_history(2, 1, 64, 64);
    std::vector<Fight> list = kingtest::fights(64, 3);
    // One fight has the player on the left and one on the right, so both names must be compared.
    list[5].a = "Myra";
    list[9].b = "Myra";
    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(list));
    QD_LayerKingReport* window = report();
    ASSERT_NE(nullptr, window);
    window->onRankSelfClick(nullptr, 0);
    EXPECT_TRUE(window->isOwnOnly());
    // The two buttons take turns: the visible one leads to the view that is not shown.
    EXPECT_FALSE(window->getSelfButton()->isVisible());
    EXPECT_TRUE(window->getAllButton()->isVisible());
    EXPECT_EQ(4u, window->getRowCount()) << "two headers and two fights";
    EXPECT_EQ("Myra 对阵 Q5", std::string(reportRow(window, 1)->getFighterLabel()->getString()));
    const size_t before = sentBodies(QD_KingDataManager::kHistoryRequest).size();
    // Far past both ends, where the full list would ask for a neighbour page.
    pull(window->getTable(), 1000);
    pull(window->getTable(), -5000);
    EXPECT_EQ(before, sentBodies(QD_KingDataManager::kHistoryRequest).size());
    window->onRankAllClick(nullptr, 0);
    // The full list returns without a new request: 64 fights and two text lines.
    EXPECT_EQ(66u, window->getRowCount());
    EXPECT_TRUE(window->getSelfButton()->isVisible());
}

TEST_F(KingWindows, ReportPagingAsksForTheNeighbourPagesWithinTheLimits)
{
    ASSERT_NE(nullptr, openPage());
    // Pages start at multiples of 64. Pulling past the lower end asks for the page before (64
    // gives 0) and past the upper end for the page after (448 gives 512). Start 0 has nothing
    // before it and 512 is the last start. A page of 63 fights is not full, so nothing follows it.
    const struct {
        uint16_t start;
        int fights;
        int texts;  // extra text lines: stage changes every fight
        bool pullUp;
        int expectStart;  // -1: nothing sent
    } cases[] = {
            {0, 64, 0, true, -1},   {64, 64, 0, true, 0},     {128, 64, 0, false, 192},
            {448, 64, 0, false, 512}, {512, 64, 0, false, -1}, {64, 63, 0, false, -1},
            {64, 63, 64, false, -1},
    };
    for (const auto& c : cases) {
        // Records the start and size of the page that the reply answers. The paging limits are
        // worked out from them, so the call must come before the reply.
        king()->cs_king_history(2, 2, c.start, 64);
        std::vector<Fight> list = kingtest::fights(c.fights, 3);
        if (c.texts)
            for (int i = 0; i < c.fights; ++i) list[i].type = static_cast<uint8_t>(2 + i % 2);
        reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(list));
        QD_LayerKingReport* window = report();
        ASSERT_NE(nullptr, window);
        engine::extension::CCTableView* table = window->getTable();
        const float c_ = window->getTable()->getDataSource()->cellSizeForTable(table).height;
        const size_t before = sentBodies(QD_KingDataManager::kHistoryRequest).size();
        if (c.pullUp)
            pull(table, c_ * 0.6f);
        else
            pull(table, table->getViewSize().height - c_ * (window->getRowCount() + 0.6f));
        const auto sent = sentBodies(QD_KingDataManager::kHistoryRequest);
        if (c.expectStart < 0) {
            EXPECT_EQ(before, sent.size()) << c.start << " " << c.fights;
            continue;
        }
        ASSERT_EQ(before + 1, sent.size()) << c.start;
        EXPECT_EQ(Body().u8(2).u8(2).u16(c.expectStart).u8(64).bytes, sent.back()) << c.start;
        // Once the request is sent the list is put back to the end it was pulled past, without the
        // 0.6 of a row. Otherwise the next scroll callback would still find it beyond the limit.
        const float pinned = c.pullUp ? 0.0f : table->getViewSize().height - c_ * window->getRowCount();
        EXPECT_EQ(pinned, table->getContainer()->getPositionY()) << c.start;
        EXPECT_TRUE(waiting());
    }
}

TEST_F(KingWindows, RankRowsReadTheirScoresAndPageWithinTheLimits)
{
    ASSERT_NE(nullptr, openPage());
    page->onRankClick(nullptr, 0);
    // Like the history request but without a round: period, first row and page size.
    EXPECT_EQ(Body().u8(2).u16(0).u8(64).bytes, sentBodies(QD_KingDataManager::kRankRequest).back());
    reply(QD_KingDataManager::kRankReply,
          kingtest::rankBody({{90, {40, 50}, "Ash"}, {80, {1, 2, 3, 4, 5}, "Myra"}, {0, {}, ""}}));
    QD_LayerKingRank* window = rankWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, page->getRank());
    EXPECT_EQ("第7届 排名", std::string(window->getTitle()->getString()));
    EXPECT_EQ(3u, window->getRowCount());
    auto row = [&](unsigned int i) {
        auto* cell = window->tableCellAtIndex(window->getTable(), i);
        return dynamic_cast<QD_LayerKingRankUnit*>(cell->getChildren()->objectAtIndex(0));
    };
    EXPECT_STREQ("-", row(0)->getItem(2)->getString()) << "two scores: the third keeps the layout's";
    EXPECT_STREQ("50", row(0)->getItem(1)->getString());
    EXPECT_STREQ("3", row(1)->getItem(2)->getString()) << "five scores: the first three";
    // The place shown starts at 1, so the row with index 1 shows 2.
    EXPECT_STREQ("2", row(1)->getLevelLabel()->getString());

    const struct {
        uint16_t start;
        int rows;
        bool pullDown;  // past the first row
        int expectStart;
    } cases[] = {{32, 64, true, 0}, {0, 64, true, -1}, {128, 64, true, 64}, {384, 64, false, 448},
                 {448, 64, false, -1}, {64, 63, false, -1}};
    for (const auto& c : cases) {
        king()->cs_king_rank(2, c.start, 64);
        reply(QD_KingDataManager::kRankReply, kingtest::rankBody(kingtest::rankRows(c.rows)));
        engine::extension::CCTableView* table = window->getTable();
        const float cell = window->cellSizeForTable(table).height;
        const float h = table->getViewSize().height;
        // Counted after the direct cs_king_rank call, which sends a request of its own.
        const size_t before = sentBodies(QD_KingDataManager::kRankRequest).size();
        if (c.pullDown)
            pull(table, h - cell * (c.rows + 0.6f));
        else
            pull(table, cell * 0.6f);
        const auto sent = sentBodies(QD_KingDataManager::kRankRequest);
        if (c.expectStart < 0) {
            EXPECT_EQ(before, sent.size()) << c.start;
            continue;
        }
        ASSERT_EQ(before + 1, sent.size()) << c.start;
        EXPECT_EQ(Body().u8(2).u16(c.expectStart).u8(64).bytes, sent.back()) << c.start;
        EXPECT_EQ(c.pullDown ? h - cell * c.rows : 0.0f, table->getContainer()->getPositionY()) << c.start;
    }
}

TEST_F(KingWindows, ChildWindowsAreForgottenHoweverTheyGo)
{
    ASSERT_NE(nullptr, openPage());
    reply(QD_KingDataManager::kRankReply, kingtest::rankBody(kingtest::rankRows(3)));
    ASSERT_NE(nullptr, rankWindow());
    // Gone by another road than its close button: the hub replaces its window.
    hub->enterLayer(QD_LayerPVP::kKing);
    // Lets the replaced page go before the hub is asked for its new one.
    frame();
    auto* second = dynamic_cast<QD_LayerKing*>(hub->getSubLayer());
    ASSERT_NE(nullptr, second);
    // The fixture's helpers work on `page`, so it must point to the new page before they are used
    // again.
    page = second;
    reply(QD_KingDataManager::kRankReply, kingtest::rankBody(kingtest::rankRows(2)));
    ASSERT_NE(nullptr, rankWindow());
    // Two rows and not three show that this window was filled by the new reply.
    EXPECT_EQ(2u, rankWindow()->getRowCount());
    rankWindow()->onCloseClick(nullptr);
    frame();
    // The page has to drop its pointer when the window closes, otherwise the next reply would go
    // to a destroyed window.
    EXPECT_EQ(nullptr, page->getRank());
    EXPECT_EQ(page, top());

    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(kingtest::fights(2)));
    ASSERT_NE(nullptr, report());
    report()->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(nullptr, page->getReport());
    reply(QD_KingDataManager::kHistoryReply, kingtest::historyBody(kingtest::fights(2)));
    EXPECT_NE(nullptr, report()) << "a later reply opens a new window";
}

TEST_F(KingWindows, AReplayPlaysTheChosenFightAndNothingWithoutOne)
{
    ASSERT_NE(nullptr, openPage());
    const ByteVector record = laddertest::fightBody(1);
    reply(QD_KingDataManager::kReplayReply, record);
    frame();
    // The reply holds a complete fight, so its content is not the reason why no battle opens.
    EXPECT_EQ(nullptr, battle()) << "no fight was chosen";

    QD_KingFightUnit* chosen = QD_KingFightUnit::create();
    chosen->nameA = "Ash";
    chosen->nameB = "Birch";
    // The id goes with the chosen fight into the battle scene, where the last check finds it
    // again.
    chosen->setFightReplayUID(4242);
    QD_LayerRpUnit* row = QD_LayerRpUnit::create(chosen);
    row->onClickReport(nullptr, 0);
    EXPECT_TRUE(waiting());
    reply(QD_KingDataManager::kReplayReply, record);
    EXPECT_FALSE(waiting());
    frame();
    // The scene change may take several frames. The loop ends as soon as the battle runs and gives
    // up after ten, so a failure does not hang the test.
    for (int i = 0; i < 10 && !battle(); ++i) frame(0.1f);
    QD_SceneGame* game = battle();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(4242u, game->getReplayID());
}

TEST_F(KingWindows, EncouragementSendsItsKindsShowsTheNewLevelAndRefreshesThePageOnClose)
{
    QD_RoleData::getInstance()->setVipLevel(3);
    State s;
    s.joined = 1;
    s.buffer = 2;
    ASSERT_NE(nullptr, openPage(s));
    EXPECT_EQ("+20%战斗力", text("m_pAddBuff"));
    page->onAddBuffClick(nullptr, 0);
    auto* window = dynamic_cast<QD_LayerKingAddBuffer*>(page->getSubLayer());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("本轮激励：+20%战斗力（最大+100%）\n斗志渐旺，本轮战斗力+20%", std::string(window->getDetail()->getString()));
    // The two buttons differ in the kind they send, 1 and 2. No reply comes in between, so the
    // second click does not depend on an answer to the first.
    window->onBufferOneClick(nullptr, 0);
    window->onBufferTowClick(nullptr, 0);
    const auto sent = sentBodies(QD_KingDataManager::kBuffRequest);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(Body().u8(1).bytes, sent[0]);
    EXPECT_EQ(Body().u8(2).bytes, sent[1]);

    const ByteVector success = Body().u8(1).u8(0).u8(3).bytes;
    // The manager gets the reply before the window, because the window's text is built from the
    // level the manager stores. The last byte is that level, and 3 reads as +30%.
    mainscenetest::deliver(king(), QD_KingDataManager::kBuffReply, success);
    mainscenetest::deliver(window, QD_KingDataManager::kBuffReply, success);
    EXPECT_EQ("气势如虹，本轮战斗力+30%", toastText());
    EXPECT_EQ("本轮激励：+30%战斗力（最大+100%）\n气势如虹，本轮战斗力+30%", std::string(window->getDetail()->getString()));
    // A level whose description does not follow it directly has none.
    mainscenetest::deliver(king(), QD_KingDataManager::kBuffReply, Body().u8(1).u8(0).u8(11).bytes);
    // Redraws from the stored level without a reply. Level 11 gives +110% even though the text
    // names 100% as the maximum, and the second line shrinks to a single space.
    window->onRestWnd();
    EXPECT_EQ("本轮激励：+110%战斗力（最大+100%）\n ", std::string(window->getDetail()->getString()));
    EXPECT_FALSE(QD_LayerKingAddBuffer::getDiscrible().has_value());

    window->onDetailCloseClick(nullptr);
    frame();
    // The page opened with +20% and has received no new state since, so the new figure shows that
    // it reads the level again when the window closes.
    EXPECT_EQ("+110%战斗力", text("m_pAddBuff"));
}

TEST_F(KingWindows, EachEncouragementButtonNamesItsPriceBelowIt)
{
    State s;
    s.joined = 1;
    ASSERT_NE(nullptr, openPage(s));
    page->onAddBuffClick(nullptr, 0);
    auto* window = dynamic_cast<QD_LayerKingAddBuffer*>(page->getSubLayer());
    ASSERT_NE(nullptr, window);
    const struct {
        const char* title;
        const char* price;
    } buttons[] = {{"金币激励", "花费5000金币"}, {"钻石激励", "花费20钻石"}};
    for (const auto& b : buttons) {
        // The predicate accepts just CCControlButton nodes, so the static cast holds, and a search
        // without a match stays null for the check below. Controls without a title are passed over
        // before strcmp.
        auto* button = static_cast<engine::extension::CCControlButton*>(
                testsupport::findNode(window, [&](engine::CCNode* node) {
                    auto* control = dynamic_cast<engine::extension::CCControlButton*>(node);
                    engine::CCString* title =
                            control ? control->getTitleForState(engine::extension::CCControlStateNormal) : nullptr;
                    return title && std::strcmp(title->getCString(), b.title) == 0;
                }));
        ASSERT_NE(nullptr, button) << b.title;
        engine::CCLabelTTF* price = testsupport::findLabel(window, b.price);
        ASSERT_NE(nullptr, price) << b.price;
        // World boxes are needed because a button and its price may have different parents and so
        // different local coordinates.
        const engine::CCRect buttonBox = testsupport::worldBox(button), priceBox = testsupport::worldBox(price);
        EXPECT_NEAR(testsupport::midX(buttonBox), testsupport::midX(priceBox), 2) << b.price;
        const float gap = testsupport::gapBelow(priceBox, buttonBox);
        // A negative gap would mean that the price overlaps its button or lies above it; the upper
        // bound keeps it close enough to be read as belonging to it.
        EXPECT_GE(gap, 0) << b.price << " lies below its button";
        EXPECT_LT(gap, 30) << b.price;
    }
}

TEST_F(KingWindows, TheHelpWindowShowsTheRulesWithTheirMarkup)
{
    ASSERT_NE(nullptr, openPage());
    page->onDetailClick(nullptr, 0);
    auto* help = dynamic_cast<QD_LayerKingHelp*>(top());
    ASSERT_NE(nullptr, help);
    const std::string markup = help->getRichBox()->getRbContent()->text;
    // The text must begin with its markup tag, and no opening brace may be left in it.
    EXPECT_EQ(0u, markup.find("<prop ffffd878")) << markup.substr(0, 40);
    EXPECT_EQ(std::string::npos, markup.find('{'));
    help->onTodayClick(nullptr);
    frame();
    EXPECT_EQ(page, top());
}

TEST_F(KingWindows, MissingTablesGiveNoDescriptionAndNoRules)
{
    // One entry lacks the value and the other has a value of 0, so neither offers a description.
    // The second file is malformed and cannot be parsed.
    writable.write("xml/king_buff.xml", "<king_buff><buff/><buff value=\"0\"/></king_buff>");
    writable.write("xml/king_help_content.xml", "not xml at all <");
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // The first search path wins, so these two files hide the ones of the same name further down.
    paths.insert(paths.begin(), std::string(writable.path()) + "/");
    files->setSearchPaths(paths);
    // CCFileUtils remembers the full paths it has resolved. Without the purge a file found earlier
    // would still be read from its old place.
    files->purgeCachedEntries();
    EXPECT_FALSE(QD_LayerKingAddBuffer::getDiscrible().has_value());
    std::string text = "unchanged";
    QD_LayerKingHelp::loadDetail(text);
    // On failure loadDetail leaves the caller's string as it was and does not clear it.
    EXPECT_EQ("unchanged", text);
}

TEST_F(KingWindows, TheHubOpensTheKingPageForTypeEighteen)
{
    ASSERT_NE(nullptr, runMainScene());
    // First way in: a hub created with the king's type has the page at once, without enterLayer
    // and without being added to a scene.
    QD_LayerPVP* fresh = QD_LayerPVP::create(QD_LayerPVP::kKing);
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerKing*>(fresh->getSubLayer()));
    // Second way in: a hub that already shows the arena is switched over, and its type has to
    // follow.
    QD_LayerPVP* arena = QD_LayerPVP::create(QD_LayerPVP::kArena);
    ASSERT_NE(nullptr, arena);
    scene->addChild(arena);
    arena->enterLayer(QD_LayerPVP::kKing);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerKing*>(arena->getSubLayer()));
    EXPECT_EQ(QD_LayerPVP::kKing, arena->getLayerPVPType());
    int pages = 0;
    // The cast result adds 0 or 1, so this counts the windows among the hub's children. An arena
    // page left underneath would make it 2.
    for (unsigned int i = 0; i < arena->getChildren()->count(); ++i)
        pages += dynamic_cast<QD_LayerWindow*>(arena->getChildren()->objectAtIndex(i)) != nullptr;
    EXPECT_EQ(1, pages) << "replaced, not stacked";
    // Takes the hub out of the scene with its cleanup, so it does not outlive this test there.
    arena->removeFromParentAndCleanup(true);
}

}  // namespace
