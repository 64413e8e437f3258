// The compose window: tabs, the lucky-star countdown, the formula list and
// the formula tables it opens, the sale hook and the rules.

#include <gtest/gtest.h>

#include "ComposeFixture.h"
#include "Common/SocketClient.h"
#include "FixedServerClock.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "features/compose/JN_ComposeInterface.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/compose/JN_LayerComposeRule.h"
#include "features/compose/JN_LayerFormulaList.h"
#include "features/bag/JN_LayerSale.h"
#include "features/bag/JN_LayerSaleList.h"
#include "features/compose/JN_NodeFormulaUnit.h"
#include "features/compose/JN_RandomComposePlatformEx.h"
#include "support/LogCapture.h"
#include "ui/widgets/JN_LayerRewardMoreCard.h"

namespace {

using composetest::Bytes;
using composetest::ComposeTest;
using composetest::deliver;

using composetest::FixedHeartbeat;
using composetest::serverNow;

// Fixture for the window tests. It fixes the server clock, gives the socket client a fixed
// heartbeat and holds one interface, into which tests deliver an event reply before opening a
// window from it. Countdown results then depend on the numbers in the test and not on how long it
// runs.
class ComposeWindow : public ComposeTest {
protected:
    // The moment the server clock starts at in each test; event ends are counted from it.
    static constexpr unsigned int kNow = 1500000000u;

    void SetUp() override
    {
        ComposeTest::SetUp();
        serverNow() = kNow;
        // The old client goes before the factory is set, so the next one to be created takes its
        // heartbeat from this factory.
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        SocketClient::setScheduler(director()->getScheduler());
        compose = new JN_ComposeInterface();
    }
    void TearDown() override
    {
        // Windows leave the scene and a frame runs while the interface still exists; only then is
        // it released.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        compose->release();
        ComposeTest::TearDown();
        // The factory is static and would otherwise stay set for tests that come after this
        // fixture.
        SocketClient::setHeartbeatFactory(nullptr);
    }
    /// The event reply: ends `left` seconds from now.
    void event(long long left)
    {
        Bytes body;
        // A `left` of 0 sends 0 as the end time, meaning no event, and not an event ending right
        // now. Other values are added to kNow: 5400 gives 1500005400, and -5 gives 1499999995, an
        // event already over.
        body.u32(static_cast<uint32_t>(left == 0 ? 0 : kNow + left));
        // Two lists of lucky stars follow the name, generals and then equipment, each with the
        // single star 3.
        roletest::text(body, "Lucky week").u16(1).u8(3).u16(1).u8(3);
        deliver(compose, 13208, body);
    }
    // Gives null, and adds nothing to the scene, when the dialog is not a compose window. An event
    // has to be delivered before this call for the new window to open with it.
    JN_LayerComposeMain* open()
    {
        auto* window = dynamic_cast<JN_LayerComposeMain*>(compose->createFunctionDialog());
        if (window) scene->addChild(window);
        return window;
    }
    /// Formula items owned: (uid, template id, level).
    static void formulas(const std::vector<std::tuple<uint64_t, uint16_t, uint8_t>>& owned)
    {
        // The list replaces the whole bag. A later call with fewer entries takes the others away,
        // which is how a test plays the server using up a formula.
        std::vector<Owned> list;
        for (const auto& [uid, id, level] : owned) list.push_back({uid, id, level});
        bag(list);
    }

    // Owned by the fixture: created in SetUp and released in TearDown. Windows opened in a test
    // work with this one object.
    JN_ComposeInterface* compose = nullptr;
};

TEST_F(ComposeWindow, ItOpensOnTheGeneralTableAndEachTabBuildsAFreshOne)
{
    own({{1, 51, 0, 1}});
    JN_LayerComposeMain* window = open();
    ASSERT_NE(nullptr, window);
    // Looked up anew on each call, because a tab click puts another table in the container and a
    // kept pointer would refer to the old one.
    auto table = [&] { return first<JN_RandomComposePlatformEx>(window->getContainer()); };
    ASSERT_NE(nullptr, table());
    EXPECT_EQ(1, table()->getType());
    // The chosen tab is the disabled one, here and in the checks that follow.
    EXPECT_FALSE(window->getGerTab()->isEnabled());
    EXPECT_TRUE(window->getEquipTab()->isEnabled());
    EXPECT_EQ("五只同星精灵随机合成一只高一星的精灵", text(table()->getRuleLabel())) << "the page says what it composes";
    // Puts general 1 into the table, so that the count of 0 further down proves the table is a new
    // one and not the first one shown again.
    table()->onNodeSelected(1, 1);
    window->onCardComposeClicked(nullptr);
    EXPECT_EQ(2, table()->getType());
    EXPECT_TRUE(window->getGerTab()->isEnabled());
    EXPECT_FALSE(window->getEquipTab()->isEnabled());
    EXPECT_EQ("五件同星装备随机合成一件高一星的装备", text(table()->getRuleLabel()));
    window->onMonsterComposeClicked(nullptr);
    EXPECT_EQ(1, table()->getType());
    EXPECT_EQ(0, table()->getInputedCount()) << "a fresh, empty table";
    // A single child shows that the earlier tables were removed, not just covered.
    EXPECT_EQ(1u, window->getContainer()->getChildrenCount());
}

TEST_F(ComposeWindow, TheChosenTabFollowsTheKindAnAutoPickTurnsTheTableTo)
{
    // Five generals and, below, five pieces of equipment: each auto-pick has a full set of its
    // kind to work with, so either can turn the table.
    own({{20, 12, 0, 1}, {21, 12, 0, 1}, {22, 12, 0, 1}, {23, 12, 0, 1}, {24, 12, 0, 1}});
    bag({{11, 1001}, {12, 1001}, {13, 1001}, {14, 1001}, {15, 1001}});
    JN_LayerComposeMain* window = open();
    ASSERT_NE(nullptr, window);
    auto table = [&] { return first<JN_RandomComposePlatformEx>(window->getContainer()); };
    window->onCardComposeClicked(nullptr);
    ASSERT_NE(nullptr, table());
    // Started from the equipment tab on purpose: the pick changes the table's type, and the tabs
    // have to follow although no tab was clicked.
    table()->onGerAutopickClicked(nullptr, 0);
    EXPECT_EQ(1, table()->getType()) << "the equipment tab's general auto-pick composes generals";
    EXPECT_FALSE(window->getGerTab()->isEnabled()) << "the general tab is the chosen one";
    EXPECT_TRUE(window->getEquipTab()->isEnabled());
    table()->onEquipAutopickClicked(nullptr, 0);
    EXPECT_EQ(2, table()->getType());
    EXPECT_TRUE(window->getGerTab()->isEnabled());
    EXPECT_FALSE(window->getEquipTab()->isEnabled()) << "the equipment tab is the chosen one again";
}

TEST_F(ComposeWindow, TheCountdownShowsHoursMinutesAndSeconds)
{
    // Only the largest fitting unit is shown, rounded down, and a unit is used only above its own
    // length. 5400 seconds is one and a half hours and shows 1 hour, but exactly 3600 still shows
    // 60 minutes; 61 shows 1 minute, but 60 shows 60 seconds.
    struct Case {
        long long left;
        const char* shown;
    } cases[] = {{5400, "1小时"}, {3600, "60分钟"}, {61, "1分钟"}, {60, "60秒"}};
    for (const Case& c : cases) {
        event(c.left);
        JN_LayerComposeMain* window = open();
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(visible(window->getActivePanel()));
        EXPECT_EQ("Lucky week", text(window->getActiveDesc()));
        EXPECT_EQ(c.shown, text(window->getLeftTime())) << c.left;
        // Removed so that the next case opens its window alone in the scene.
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(ComposeWindow, TheEventPanelHidesWhenTheEventIsOverOrNone)
{
    // The two ways to have no event: an end time of 0, and an end time 5 seconds in the past.
    for (long long left : {0LL, -5LL}) {
        event(left);
        JN_LayerComposeMain* window = open();
        EXPECT_FALSE(visible(window->getActivePanel())) << left;
        window->removeFromParentAndCleanup(true);
    }
    event(2);
    JN_LayerComposeMain* window = open();
    EXPECT_TRUE(visible(window->getActivePanel()));
    // The clock is moved to the event's exact end and the tick is called by hand, so the test
    // needs no real waiting. The time left is 2 - 2 = 0, and the panel has to hide at 0 already.
    serverNow() = kNow + 2;
    window->tickCountdown(1);
    EXPECT_FALSE(visible(window->getActivePanel())) << "the countdown stops at 0";
}

TEST_F(ComposeWindow, TheLuckyNodeShowsForALuckyStarOfTheTablesKind)
{
    event(600);
    // This table is created on its own, without the window, so the interface holding the event is
    // made available through the manager.
    JN_FunctionManager::getInstance()->store(JN_ComposeInterface::kType, compose);
    bag({{11, 1001}, {12, 1002}});
    JN_RandomComposePlatformEx* platform = JN_RandomComposePlatformEx::create(2);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    EXPECT_FALSE(visible(platform->getLuckyNode()));
    EXPECT_TRUE(visible(platform->getNormalNode()));
    // The arguments are the item's uid and its kind, 2 for equipment. Before this the table is
    // empty and has no star to compare, so the normal node shows.
    platform->onNodeSelected(11, 2);
    EXPECT_TRUE(visible(platform->getLuckyNode())) << "equipment star 3 is lucky";
    EXPECT_FALSE(visible(platform->getNormalNode()));
    platform->setType(2);
    // The reset empties the table, and with no material left the lucky star no longer applies.
    platform->onResetWnd();
    EXPECT_FALSE(visible(platform->getLuckyNode()));
    EXPECT_TRUE(visible(platform->getNormalNode()));
    // The managers are shared, so they are destroyed here, before TearDown releases the interface
    // that was stored in one of them.
    JN_FunctionManager::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
    QD_NotificationManager::purgeData();
}

TEST_F(ComposeWindow, TheFormulaListOpensAFormulasTable)
{
    // Exactly the materials of formula 3701: two of template 10 and one of template 12. That is
    // what marks its cell as complete.
    own({{1, 10, 0, 1}, {2, 10, 0, 1}, {3, 12, 0, 1}});
    formulas({{21, 3701, 0}, {22, 3702, 0}});
    JN_LayerComposeMain* window = open();
    // The list is not counted on right after opening, so frames are run until it appears or the
    // limit is reached.
    pumpUntil([&] { return window->getFormulaList() != nullptr; }, 10);
    JN_LayerFormulaList* list = window->getFormulaList();
    ASSERT_NE(nullptr, list) << "the list comes up when the window opens";
    std::vector<JN_NodeFormulaUnit*> cells = all<JN_NodeFormulaUnit>(list);
    ASSERT_EQ(2u, cells.size());
    // The order in which the cells are found is not relied on; the formula's id picks the right
    // one.
    JN_NodeFormulaUnit* fox = cells[0]->getComposeID() == 3701 ? cells[0] : cells[1];
    EXPECT_TRUE(visible(fox->getComplete())) << "two 10s and a 12 are at hand";
    EXPECT_EQ("FoxRecipe", text(fox->getName()));
    fox->onFormulaClicked(nullptr);
    JN_LayerComposePlatform* table = first<JN_LayerComposePlatform>(window->getContainer());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(3701, table->getComposeID());
    EXPECT_FALSE(table->isRandom());
}

TEST_F(ComposeWindow, AFormulaUsedUpLeavesTheListOnceItsCardsShow)
{
    own({{1, 10, 0, 1}, {2, 10, 0, 1}, {3, 12, 0, 1}});
    formulas({{21, 3701, 0}, {22, 3702, 0}});
    JN_LayerComposeMain* window = open();
    pumpUntil([&] { return window->getFormulaList() != nullptr; }, 10);
    ASSERT_NE(nullptr, window->getFormulaList());
    std::vector<JN_NodeFormulaUnit*> cells = all<JN_NodeFormulaUnit>(window->getFormulaList());
    ASSERT_EQ(2u, cells.size());
    (cells[0]->getComposeID() == 3701 ? cells[0] : cells[1])->onFormulaClicked(nullptr);
    JN_LayerComposePlatform* table = first<JN_LayerComposePlatform>(window->getContainer());
    ASSERT_NE(nullptr, table);
    // The server takes the formula item and the materials, then names the product.
    formulas({{22, 3702, 0}});
    // Delivered after the bag has changed, so when the list is rebuilt it already finds formula
    // 3701 gone.
    deliver(table, 13203, Bytes().u16(1).u16(20).u8(1).u8(0));
    ASSERT_TRUE(pumpUntil([&] { return first<JN_LayerRewardMoreCard>(table) != nullptr; }));
    // The list is fetched from the window in each round, since a rebuild may replace its cells or
    // the list itself. A cell pointer from before the reply must not be used here.
    ASSERT_TRUE(pumpUntil([&] { return all<JN_NodeFormulaUnit>(window->getFormulaList()).size() == 1; }));
    EXPECT_EQ(3702, all<JN_NodeFormulaUnit>(window->getFormulaList())[0]->getComposeID());
}

TEST_F(ComposeWindow, WithoutFormulasTheDisplaySaysSo)
{
    // One formula is needed at first so that the list comes up. The bag is emptied afterwards and
    // the reset makes the window read it again, which tests the change from some formulas to none.
    formulas({{21, 3701, 0}});
    JN_LayerComposeMain* window = open();
    pumpUntil([&] { return window->getFormulaList() != nullptr; }, 10);
    ASSERT_NE(nullptr, window->getFormulaList());
    bag({});
    window->onResetWnd();
    EXPECT_TRUE(contains(texts(window->getDisplay()), "没有找到可用配方"));
}

TEST_F(ComposeWindow, RulesOpenOverAndTheFormulaSaleTakesTheWindowsPlace)
{
    formulas({{91, 3701, 0}, {92, 3702, 0}});
    // As in the game, the window is the main scene's feature window.
    QD_SceneMain* main = QD_SceneMain::create();
    // Added under its tag, by which other code can find the main scene.
    scene->addChild(main, 0, QD_SceneMain::kTag);
    auto* window = dynamic_cast<JN_LayerComposeMain*>(compose->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    main->pushLayer(window, false);
    // The rules become a child of the window, which stays in place beneath them.
    window->onRuleClicked(nullptr, 0);
    EXPECT_NE(nullptr, first<JN_LayerComposeRule>(window));

    window->onSaleClicked(nullptr, 0);
    // The sale is taken from the main scene, because it has replaced the compose window there. The
    // window pointer is not used after this point.
    auto* sale = dynamic_cast<JN_LayerSale*>(main->getSubLayer());
    ASSERT_NE(nullptr, sale) << "the formula sale replaces the compose window";
    EXPECT_EQ(JN_LayerSale::kShowFormulas, sale->getShowType());
    ASSERT_NE(nullptr, sale->getSaleList());
    EXPECT_EQ(2u, sale->getSaleList()->getUnits().size());
}

// Adds nothing to ComposeWindow; it gives the list tests a suite name of their own with the same
// set-up.
class ComposeFormulaList : public ComposeWindow {};

TEST_F(ComposeFormulaList, FourColumnsWithTheHighestStarFirst)
{
    struct Case {
        int count;
        int rows;
    } cases[] = {{5, 2}, {4, 1}};
    for (const Case& c : cases) {
        std::vector<std::tuple<uint64_t, uint16_t, uint8_t>> owned;
        // Even positions get formula 3701 and odd ones 3702, so 5 items make three of the first
        // and two of the second, with the two stars mixed in the bag.
        for (int i = 0; i < c.count; ++i) owned.emplace_back(30 + i, i % 2 ? 3702 : 3701, 0);
        formulas(owned);
        JN_LayerFormulaList* list = shown(JN_LayerFormulaList::create(engine::CCSize(400, 300)));
        ASSERT_NE(nullptr, list);
        const float w = 400, cell = w / 4, h = cell * 1.2f;
        // A cell is 100 wide and a row 120 high. For 5 items this gives 120 * 2 = 240. For 4 the
        // division also counts a second row, and one cell width is taken off again: 240 - 100 =
        // 140.
        const float height = h * (c.count / 4 + 1) - (c.count % 4 == 0 ? cell : 0);
        EXPECT_FLOAT_EQ(height, list->getContainer()->getContentSize().height) << c.count;
        EXPECT_EQ(static_cast<unsigned int>(c.count), list->getCount());
        std::vector<JN_NodeFormulaUnit*> cells = all<JN_NodeFormulaUnit>(list);
        ASSERT_EQ(static_cast<size_t>(c.count), cells.size());
        for (JN_NodeFormulaUnit* unit : cells) {
            // The tag is the cell's place in the sorted list and fixes its column and row. With 5
            // items, tag 4 starts the second row at x 50 and y 240 - (60 + 120) = 60.
            const int i = unit->getTag();
            EXPECT_FLOAT_EQ(cell / 2 + cell * (i % 4), unit->getPositionX());
            EXPECT_FLOAT_EQ(height - (h / 2 + h * (i / 4)), unit->getPositionY());
        }
        // Searches for tag 0 because the cells may be found in any order. If no cell has that tag
        // the result is 0, which fails the comparison.
        EXPECT_EQ(3701, [&] {
            for (JN_NodeFormulaUnit* unit : cells)
                if (unit->getTag() == 0) return static_cast<int>(unit->getComposeID());
            return 0;
        }()) << "star 5 before star 3";
    }
}

TEST_F(ComposeFormulaList, AFormulaItemWithoutAFormulaGetsNoCell)
{
    // Formula 3709 does not exist and stands between two good ones, so skipping it would leave a
    // gap if the tags followed the bag's order.
    formulas({{31, 3701, 0}, {32, 3709, 0}, {33, 3701, 0}});
    // Has to exist before the list is created, since the error is logged during creation.
    testsupport::LogCapture log;
    JN_LayerFormulaList* list = shown(JN_LayerFormulaList::create(engine::CCSize(400, 300)));
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(log.contains("[Error]:Can not find the compose id 3709"));
    std::vector<JN_NodeFormulaUnit*> cells = all<JN_NodeFormulaUnit>(list);
    ASSERT_EQ(2u, cells.size());
    std::vector<int> tags{cells[0]->getTag(), cells[1]->getTag()};
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ((std::vector<int>{0, 1}), tags) << "the rest close up";
    // Counts the formula items in the bag, not the cells: 3 here, although only 2 cells were made.
    EXPECT_EQ(3u, list->getCount());
    bag({});
    // With no formula items at all, create gives null instead of an empty list, so callers have to
    // check the result.
    EXPECT_EQ(nullptr, JN_LayerFormulaList::create(engine::CCSize(400, 300)));
}

}  // namespace
