// The battlefield's other pages: the two kill rankings with their rows and
// compare buttons, the odd/even guess window, and the record pages whose lines
// are sentences from the record templates and whose replays play in the
// battle scene and ask again from its replay result.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Game/features/arena/LadderKit.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "WorldKingKit.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/worldking/JN_LayerWorldKingGuess.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_LayerWorldKingRank.h"
#include "features/worldking/JN_LayerWorldKingRecord.h"
#include "features/worldking/JN_NodeWorldKingKill.h"
#include "features/worldking/JN_NodeWorldKingMultiKill.h"
#include "features/worldking/JN_NodeWorldKingRecord.h"
#include "model/worldking/JN_WorldKingFighterHead.h"
#include "model/worldking/JN_WorldKingGuessInfo.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "model/worldking/detail/RecordSentence.h"

namespace worldkingpagestest {

using engine::extension::CCTableView;
using mainscenetest::deliver;
using worldkingtest::Body;
using worldkingtest::ByteVector;
using worldkingtest::Fighter;
using worldkingtest::serverNow;

// The id the fixture gives the player in SetUp. A ranking row built with this roleId counts as the
// player's own, which is what makes its compare button refuse.
constexpr uint32_t kOwnId = 500;

/// A kill-count row (head, u16 kills) or a streak row (head, u16 streak, u8 running).
Body& killRow(Body& b, const Fighter& f, int kills) { return worldkingtest::head(b, f).u16(kills); }
// Writes one row without the count in front: the caller puts a u16 row count into the body first,
// then appends that many rows.
Body& streakRow(Body& b, const Fighter& f, int streak, bool running)
{
    return worldkingtest::head(b, f).u16(streak).u8(running ? 1 : 0);
}

/// Own record: side, won, enemy, new rank, replay id, time.
Body& ownRecord(Body& b, int side, int won, const std::string& enemy, int rank, uint64_t replay, uint32_t time)
{
    // The field order and widths are the message's layout: u8, u8, string, u16, u64, u32. Changing
    // one shifts the fields after it, so the replay id and the time would be read from the wrong
    // bytes.
    return b.u8(side).u8(won).str(enemy).u16(rank).u64(replay).u32(time);
}
/// Global record: type, attacker, defender, streak, kills, replay id, time.
Body& globalRecord(Body& b, int type, const std::string& atk, const std::string& def, int streak, uint64_t replay,
                   uint32_t time)
{
    // The kills field is fixed at 1, because the sentences checked here are built from the streak
    // and not from the kill count.
    return b.u8(type).str(atk).str(def).u16(streak).u16(1).u64(replay).u32(time);
}

// Shared ground for the page tests: it opens the battlefield through the main scene, reaches the
// rows of a table and swaps the record templates. TearDown undoes what a test leaves behind,
// namely pushed scenes and loaded singletons.
class WorldKingPages : public worldkingtest::WorldKingTest {
protected:
    void SetUp() override
    {
        WorldKingTest::SetUp();
        QD_RoleData::getInstance()->setUID(static_cast<int32_t>(kOwnId));
    }
    void TearDown() override
    {
        // A test that played a replay ends with the battle scene on top of the fixture's own.
        // Popping goes on until that one runs again, and the second condition ends the loop if no
        // scene is left.
        if (engine::CCDirector::hasSharedDirector()) {
            while (director()->getRunningScene() != scene && director()->getRunningScene()) {
                director()->popScene();
                // The director swaps scenes when it draws the next frame, so without this the loop
                // would still see the popped scene running and pop once too often.
                frame();
            }
        }
        // The templates and battle data are dropped before the base TearDown, so that a later test
        // loads its own tables instead of finding those of this one.
        QD_DescriptionCommonTable::destroyInstance();
        QD_ActionManager::purgeFileCache();
        QD_ActionData::destroyInstance();
        JN_BattleConfigData::destroyInstance();
        WorldKingTest::TearDown();
    }

    // Starts the main scene and hands the interface a 13602 info answer, which puts the
    // battlefield into the main scene's sub layer. Gives null if the scene did not start or the
    // sub layer is another type, so callers assert on the result before using m_window.
    JN_LayerWorldKingMain* open()
    {
        m_main = runMainScene();
        if (!m_main) return nullptr;
        worldkingtest::Info info;
        deliver(king(), 13602, worldkingtest::infoBody(info));
        m_window = dynamic_cast<JN_LayerWorldKingMain*>(m_main->getSubLayer());
        return m_window;
    }
    /// The row node of cell `index` of `table`.
    template <typename Row>
    static Row* rowAt(engine::extension::CCTableViewDataSource* source, CCTableView* table, unsigned int index)
    {
        // Asks the data source directly, so a row can be checked whether or not it is scrolled
        // into view. The cell is not added to the table, so a row obtained this way cannot find
        // its page through its parents; use shownRow for clicks that need that.
        auto* cell = source->tableCellAtIndex(table, index);
        // Retain with autorelease keeps the cell, and with it the returned row, alive until the
        // pool is drained. The caller therefore must not hold the row across frames.
        cell->retain();
        cell->autorelease();
        return cell->getChildren() && cell->getChildren()->count() ? dynamic_cast<Row*>(cell->getChildren()->objectAtIndex(0))
                                                                    : nullptr;
    }
    /// The shown row of `table` that `pick` chooses, or null.
    template <typename Row, typename Pick>
    static Row* shownRow(CCTableView* table, Pick pick)
    {
        // Walks the cells that currently hang in the table's container, so a row scrolled out of
        // view is not found. Cells without children are skipped, and the row is taken to be a
        // cell's first child.
        engine::CCArray* cells = table->getContainer()->getChildren();
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* cell = static_cast<engine::CCNode*>(cells->objectAtIndex(i));
            if (!cell->getChildren() || cell->getChildren()->count() == 0) continue;
            auto* row = dynamic_cast<Row*>(cell->getChildren()->objectAtIndex(0));
            if (row && pick(row)) return row;
        }
        return nullptr;
    }
    /// Replaces the record templates with `rows` (index, des).
    void templates(const std::vector<std::pair<int, std::string>>& rows)
    {
        // The text goes into the attribute as it is, so a template passed here may not hold
        // quotes, ampersands or angle brackets. Markup is written with braces instead, as in {b},
        // which the sentence code turns into <b>.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><email_content>";
        for (const auto& row : rows) xml += "<item index=\"" + std::to_string(row.first) + "\" des=\"" + row.second + "\"/>";
        table("description/email_content.xml", xml + "</email_content>");
        // Without this a table that is already loaded would go on answering with the old
        // templates. Tests call templates() several times and rely on each call taking effect.
        QD_DescriptionCommonTable::destroyInstance();
    }
    int count(uint16_t id)
    {
        // Counts over everything sent so far in the test, not since the last look. After a second
        // request with the same id the expected value is therefore 2, not 1.
        const std::vector<uint16_t> sent = sentSoFar();
        return static_cast<int>(std::count(sent.begin(), sent.end(), id));
    }
    static engine::CCScene* running() { return director()->getRunningScene(); }

    // Both pointers are borrowed from the scene's node tree and are not retained here. A null
    // m_window also tells guess() that the battlefield has not been opened yet.
    QD_SceneMain* m_main = nullptr;
    JN_LayerWorldKingMain* m_window = nullptr;
};

// ---- Rank page -------------------------------------------------------------

TEST_F(WorldKingPages, TheRankPageShowsBothRankingsSideBySideAndComparesOthersOnly)
{
    ASSERT_NE(nullptr, open());
    m_window->changePage(kWorldKingRankPage);
    JN_LayerWorldKingRank* ranks = m_window->getRankWindow();
    ASSERT_NE(nullptr, ranks);
    EXPECT_NE(nullptr, ranks->getParent()) << "attached to the left container";
    const float cellWidth = ranks->cellSizeForTable(ranks->getKillTable()).width;
    EXPECT_GT(cellWidth, 0);
    // The streak table starts exactly one cell width to the right of the kill table, so the two
    // lists neither overlap nor leave a gap.
    EXPECT_EQ(cellWidth, ranks->getStreakTable()->getPositionX());

    Fighter own;
    own.roleId = kOwnId;
    own.name = "石岳";
    Fighter rich;
    rich.roleId = 0x258;
    // 2^32 + 5 = 4294967301 does not fit into 32 bits. Cut to a uint32 anywhere between the
    // message and the label it would show as 5.
    rich.power = (1ull << 32) + 5;
    rich.rank = 2;
    rich.server = 7;
    rich.name = "<b>斗士";
    Body kills;
    kills.u16(2);
    killRow(kills, own, 4);
    killRow(kills, rich, 17);
    // The same answer goes to two receivers: the window, whose page start is checked below, and
    // the rank page, which holds the rows.
    deliver(m_window, 13608, kills.bytes);
    deliver(ranks, 13608, kills.bytes);
    EXPECT_EQ(0, m_window->getKillRankStart()) << "the first page";
    ASSERT_EQ(2u, ranks->numberOfCellsInTableView(ranks->getKillTable()));
    auto* row = rowAt<JN_NodeWorldKingKill>(ranks, ranks->getKillTable(), 1);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("17", row->getKillsLabel()->getString());
    EXPECT_STREQ("4294967301", row->getPowerLabel()->getString());
    EXPECT_STREQ("[7区]<b>斗士", row->getNameLabel()->getString());
    EXPECT_STREQ("2", row->getRankLabel()->getString());
    auto byId = [](uint32_t id) { return [id](JN_NodeWorldKingKill* r) { return r->getRow()->getRoleID() == id; }; };
    JN_NodeWorldKingKill* other = shownRow<JN_NodeWorldKingKill>(ranks->getKillTable(), byId(0x258));
    JN_NodeWorldKingKill* self = shownRow<JN_NodeWorldKingKill>(ranks->getKillTable(), byId(kOwnId));
    ASSERT_NE(nullptr, other);
    ASSERT_NE(nullptr, self);
    other->onCompareClick(nullptr);
    EXPECT_EQ(1, count(13637));
    // The request body is the role id as four bytes, highest first: 0x258 is 600, hence 0, 0, 2,
    // 0x58.
    EXPECT_EQ((ByteVector{0, 0, 0x02, 0x58}), sentBody(13637));
    self->onCompareClick(nullptr);
    EXPECT_EQ("不能对比自己", shownToast());
    // The count is still the 1 from comparing the other fighter, so the refusal was decided
    // locally and nothing was sent.
    EXPECT_EQ(1, count(13637));

    // An empty page keeps the rows shown.
    m_window->onLeftNextClicked(nullptr, 0);
    deliver(m_window, 13608, Body().u16(0).bytes);
    deliver(ranks, 13608, Body().u16(0).bytes);
    EXPECT_EQ(2u, ranks->numberOfCellsInTableView(ranks->getKillTable()));
    // The start stands at 0 again although the next page was asked for, so it agrees with the rows
    // still on screen.
    EXPECT_EQ(0, m_window->getKillRankStart());
    // The sizing row has no fighter: its compare does nothing.
    JN_NodeWorldKingKill* sizing = JN_NodeWorldKingKill::create(nullptr);
    ASSERT_NE(nullptr, sizing);
    EXPECT_FALSE(sizing->getEnabled());

    m_window->changePage(kWorldKingLadderPage);
    EXPECT_EQ(nullptr, ranks->getParent()) << "taken off when the page changes";
}

TEST_F(WorldKingPages, StreakRowsShowTheirTitleAndWhetherTheStreakRuns)
{
    // The configuration is a singleton, so the new title table counts only after the instance is
    // destroyed below and loaded again.
    table("worldekill.xml", "<WorldKing><Titles><Title kill=\"3\" name=\"初露锋芒\"/>"
                            "<Title kill=\"10\" name=\"势不可挡\"/></Titles></WorldKing>");
    JN_WorldKingConfigure::destroyInstance();
    ASSERT_NE(nullptr, open());
    m_window->changePage(kWorldKingRankPage);
    JN_LayerWorldKingRank* ranks = m_window->getRankWindow();
    struct Case {
        int streak;
        bool running;
        const char* title;
    };
    // A streak takes the title with the highest threshold it reaches. With thresholds 3 and 10, 2
    // has none, 3 and 9 have the first, 10 and 400 the second. The running flag alternates so that
    // both marks are seen shown and hidden.
    const Case cases[] = {{2, true, ""}, {3, false, "初露锋芒"}, {9, true, "初露锋芒"}, {10, false, "势不可挡"},
                          {400, true, "势不可挡"}};
    Body body;
    body.u16(static_cast<int>(std::size(cases)));
    Fighter f;
    for (const Case& c : cases) streakRow(body, f, c.streak, c.running);
    deliver(ranks, 13611, body.bytes);
    ASSERT_EQ(std::size(cases), ranks->numberOfCellsInTableView(ranks->getStreakTable()));
    for (unsigned int i = 0; i < std::size(cases); ++i) {
        auto* row = rowAt<JN_NodeWorldKingMultiKill>(ranks, ranks->getStreakTable(), i);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(std::to_string(cases[i].streak), row->getStreakLabel()->getString());
        EXPECT_STREQ(cases[i].title, row->getTitleLabel()->getString()) << cases[i].streak;
        EXPECT_EQ(cases[i].running, row->getRunningMark()->isVisible());
        EXPECT_EQ(!cases[i].running, row->getBrokenMark()->isVisible());
    }
}

// ---- Guess window ----------------------------------------------------------

class WorldKingGuess : public WorldKingPages {
protected:
    /// The guess info (13614) read by the interface, and its window.
    JN_LayerWorldKingGuess* guess(uint32_t coin, int side, uint32_t odd, uint32_t even, int open = 1)
    {
        // The battlefield is opened once per test and reused by later calls. The `this->` is
        // needed because the parameter `open` hides the method of the same name.
        if (!m_window && !this->open()) return nullptr;
        // Set before the dialog is created, so that its buttons are laid out for an open or a
        // closed event as the test wants.
        king()->getInfo()->setisOpen(open != 0);
        Body b;
        // The body holds the placed stake (0 for none), its side (0 odd, 1 even), the number of
        // guesses on each side and then six stakes after their count. The first three stakes
        // belong to odd and the last three to even.
        b.u32(coin).u8(side).u32(odd).u32(even).u16(6);
        for (uint32_t stake : {100u, 500u, 1000u, 200u, 600u, 1200u}) b.u32(stake);
        deliver(king(), 13614, b.bytes);
        auto* window = dynamic_cast<JN_LayerWorldKingGuess*>(king()->createGuessDialog());
        if (window) m_window->pushLayer(window, false);
        return window;
    }
    static std::vector<bool> enabled(JN_LayerWorldKingGuess* window)
    {
        std::vector<bool> out;
        // Indexes 0 to 2 are the odd side's buttons and 3 to 5 the even side's, in the order of
        // the stakes in the message.
        for (int i = 0; i < JN_LayerWorldKingGuess::kButtons; ++i) out.push_back(window->getButton(i)->isEnabled());
        return out;
    }
};

/// A page of the main scene that shows the role header above it.
class PageWithHeader : public QD_LayerWindow {
public:
    PageWithHeader() { m_bShowRoleInfoPanel = true; }
};

TEST_F(WorldKingGuess, ItsOwnRoleHeaderShowsOverEveryPage)
{
    // The battlefield has a title row of its own where the main scene's
    // header would be: the guess's own header stands over it, with the coins.
    JN_LayerWorldKingGuess* onField = guess(0, 0, 1, 1);
    ASSERT_NE(nullptr, onField);
    ASSERT_NE(nullptr, onField->getRoleHeader());
    // The precondition of this case: if the battlefield asked for the main scene's header, the
    // next check would say nothing about the guess's own one.
    ASSERT_FALSE(m_window->getShowRoleInfoPanel());
    EXPECT_FALSE(m_main->getLayerRoleInfoHeader()->isVisible());
    EXPECT_TRUE(onField->getRoleHeader()->isVisible());

    auto* page = new PageWithHeader();
    ASSERT_TRUE(page->init());
    page->autorelease();
    running()->addChild(page);
    auto* onPage = dynamic_cast<JN_LayerWorldKingGuess*>(king()->createGuessDialog());
    ASSERT_NE(nullptr, onPage);
    page->pushLayer(onPage, false);
    EXPECT_TRUE(onPage->getRoleHeader()->isVisible());

    // The third dialog is added straight to the scene, so no page lies under it that it could ask
    // about a header.
    auto* alone = dynamic_cast<JN_LayerWorldKingGuess*>(king()->createGuessDialog());
    ASSERT_NE(nullptr, alone);
    running()->addChild(alone);
    EXPECT_TRUE(alone->getRoleHeader()->isVisible()) << "on no page";
}

TEST_F(WorldKingGuess, BarsShareTheGuessesAndStakesStandOnTheirSides)
{
    JN_LayerWorldKingGuess* window = guess(0, 0, 3, 1);
    ASSERT_NE(nullptr, window);
    // Each bar shows its side's share of all guesses: 3 of 3 + 1 is 75 percent, 1 of 4 is 25.
    EXPECT_FLOAT_EQ(75.0f, window->getLeftBar()->getPercentage());
    EXPECT_FLOAT_EQ(25.0f, window->getRightBar()->getPercentage());
    EXPECT_STREQ("3", window->getLeftCount()->getString());
    EXPECT_STREQ("1", window->getRightCount()->getString());
    const char* stakes[] = {"100", "500", "1000", "200", "600", "1200"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(stakes[i], window->getStakeLabel(i)->getString());
    EXPECT_EQ(std::vector<bool>(6, true), enabled(window)) << "no guess placed";

    // With no guesses at all the share would be 0 / 0. Both bars must then stand at 0 and not at
    // an undefined value.
    JN_LayerWorldKingGuess* none = guess(0, 0, 0, 0);
    ASSERT_NE(nullptr, none);
    EXPECT_FLOAT_EQ(0.0f, none->getLeftBar()->getPercentage());
    EXPECT_FLOAT_EQ(0.0f, none->getRightBar()->getPercentage());
}

TEST_F(WorldKingGuess, OnlyThePlacedStakeStaysEnabledAndAClosedEventEnablesNone)
{
    struct Case {
        uint32_t coin;
        int side;
        int open;
        std::vector<bool> enabled;
    };
    // A button stays enabled when both its side and its stake match the placed guess. 500 on odd
    // is index 1 and 600 on even is index 4, while 500 on even matches none of 200, 600 and 1200.
    // The last case has no guess placed, so it is the closed event that disables all six.
    const Case cases[] = {
            {500, 0, 1, {false, true, false, false, false, false}},
            {600, 1, 1, {false, false, false, false, true, false}},
            {500, 1, 1, {false, false, false, false, false, false}},  // even, with an odd side's stake
            {0, 0, 0, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        JN_LayerWorldKingGuess* window = guess(c.coin, c.side, 1, 1, c.open);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(c.enabled, enabled(window)) << c.coin << "/" << c.side;
    }
    // The placed stake's button can still be pressed, and the press is answered with a toast.
    // Sending 13615 here would place a second guess.
    JN_LayerWorldKingGuess* placed = guess(500, 0, 1, 1);
    placed->onClickBtnLeft1(nullptr);
    EXPECT_EQ("已经竞猜", shownToast());
    EXPECT_EQ(0, count(13615));
}

TEST_F(WorldKingGuess, AGuessChecksTheCoinsSendsAndCountsTheAnswerIn)
{
    JN_LayerWorldKingGuess* window = guess(0, 0, 3, 1);
    ASSERT_NE(nullptr, window);
    // One coin short of the 500 stake is refused before anything is sent; exactly 500 further down
    // is enough.
    QD_RoleData::getInstance()->setCoin(499);
    window->onClickBtnLeft1(nullptr);
    EXPECT_EQ("金币不足", shownToast());
    EXPECT_EQ(0, count(13615));
    QD_RoleData::getInstance()->setCoin(500);
    window->onClickBtnLeft1(nullptr);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(1, count(13615));
    // The stake as four bytes, 500 being 0x01F4, followed by one byte for the side, 0 for odd.
    EXPECT_EQ((ByteVector{0, 0, 0x01, 0xF4, 0}), sentBody(13615));
    // While the answer is outstanding no button can be pressed, so one guess cannot be sent twice.
    EXPECT_EQ(std::vector<bool>(6, false), enabled(window));

    // Result 0 is success. The page then adds the guess itself: the odd count goes from 3 to 4,
    // the stake is kept as the placed one and its button comes back alone.
    deliver(window, 13616, ByteVector{0});
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ("成功", shownToast());
    EXPECT_STREQ("4", window->getLeftCount()->getString());
    EXPECT_EQ((std::vector<bool>{false, true, false, false, false, false}), enabled(window));
    EXPECT_EQ(500, king()->getGuessInfo()->getGuessCoin());
    EXPECT_EQ(0, count(13613)) << "counted in without asking again";
}

TEST_F(WorldKingGuess, RefusalsToastTheirTextAndLeaveTheButtonsDisabled)
{
    // Results 1 to 5 have a text of their own. 6 and 0xFF stand for codes outside that range,
    // which give an empty toast but still count as refusals.
    const std::pair<uint8_t, const char*> cases[] = {{1, "参数错误"}, {2, "金币不够"}, {3, "活动未开启"},
                                                     {4, "不在竞猜时间内"}, {5, "已参与竞猜"}, {6, ""}, {0xFF, ""}};
    // Plenty of coins, so that the local check lets each guess through and the refusal under test
    // is the one in the answer.
    QD_RoleData::getInstance()->setCoin(100000);
    for (const auto& c : cases) {
        JN_LayerWorldKingGuess* window = guess(0, 0, 1, 1);
        ASSERT_NE(nullptr, window);
        // Clears the toast of the previous round. Otherwise the cases that expect an empty text
        // would read the old one.
        dropToast();
        ASSERT_TRUE(window->confirmGuess(200, 1));
        deliver(window, 13616, ByteVector{c.first});
        EXPECT_EQ(c.second, shownToast()) << int(c.first);
        EXPECT_EQ(std::vector<bool>(6, false), enabled(window));
        // A refused stake must not be remembered, or the window would treat the player as having
        // guessed already.
        EXPECT_EQ(0, king()->getGuessInfo()->getGuessCoin());
    }
    JN_LayerWorldKingGuess* window = guess(0, 0, 1, 1);
    deliver(window, 13616, ByteVector{});
    EXPECT_EQ(0, king()->getGuessInfo()->getGuessCoin()) << "an empty answer changes nothing";
}

// ---- Record pages ----------------------------------------------------------

TEST_F(WorldKingPages, OwnLinesTellTheFightByItsTemplateWithEscapedNames)
{
    // 1102 and 1101 are an attack won and lost, 1103 and 1104 a defence won and lost. Each takes
    // the enemy's name and then the new rank.
    templates({{1101, "败%s{b}%d"}, {1102, "胜%s%d"}, {1103, "守%s%d"}, {1104, "失%s%d"}});
    struct Case {
        int side, won;
        std::string expected;
    };
    // The literal is split before the `a` because a hex escape takes in every hex digit after it:
    // written in one piece, `a` would become part of \x9C. The `b` of the next expectation is
    // split off for the same reason.
    const std::string escaped = "\xEF\xBC\x9C" "a";  // "<a" with its bracket made harmless
    // Side 1 is the attacker. The last case uses 2 to show that another value is told as a
    // defence, just like 0.
    const Case cases[] = {{1, 1, "胜" + escaped + "8"}, {1, 0, "败" + escaped + "<b>8"}, {0, 1, "守" + escaped + "8"},
                          {2, 0, "失" + escaped + "8"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, worldkingtext::ownSentence(c.side, c.won != 0, "<a", 8)) << c.side << c.won;
    // Replacing the opening bracket is enough to keep a name from starting a tag, so the closing
    // one stays as typed.
    EXPECT_EQ("胜\xEF\xBC\x9C" "b>8", worldkingtext::ownSentence(1, true, "<b>", 8)) << "a name opens no markup";
    // 0xFF cannot occur in valid UTF-8, and the slash with its n is no line break. Both come
    // through unchanged.
    EXPECT_EQ("胜名/n\xFF" "8", worldkingtext::ownSentence(1, true, "名/n\xFF", 8)) << "bytes kept";
}

TEST_F(WorldKingPages, TemplatesThatDoNotTakeTheirArgumentsGiveNoSentence)
{
    // A template must take one %s and then one %d. Wrong order, extra or missing conversions, %n
    // and a lone percent sign at the end each give an empty sentence, since formatting with them
    // would read arguments that do not exist or have another type. %% is allowed and prints one
    // percent sign.
    const std::pair<std::string, std::string> own[] = {
            {"%s%d", "x5"},       {"%d%s", ""},  {"%s%s%s%s", ""},  {"%n%s%d", ""},  {"%s%d%", ""},
            {"无括号 %s %d", "无括号 x 5"}, {"100%% %s %d", "100% x 5"}, {"%5d%s", ""}, {"%s", ""}, {"", ""}};
    for (const auto& c : own) {
        templates({{1102, c.first}});
        EXPECT_EQ(c.second, worldkingtext::ownSentence(1, true, "x", 5)) << c.first;
    }
    templates({});
    EXPECT_EQ("", worldkingtext::ownSentence(1, true, "x", 5)) << "a missing row";
}

TEST_F(WorldKingPages, GlobalLinesCarryTheStreakAndItsTitle)
{
    table("worldekill.xml", "<WorldKing><Titles><Title kill=\"3\" name=\"初露锋芒\"/></Titles></WorldKing>");
    JN_WorldKingConfigure::destroyInstance();
    templates({{1105, "{prop ff-20}%s胜%s，%s%d连杀%s"}, {1106, "%s终结%s，%s止于%d"}});
    // Type 0 fills 1105 with attacker, defender, attacker again, streak and title. A streak of 3
    // reaches the first threshold; the 2 below does not and gets the text for an unknown title.
    EXPECT_EQ("<prop ff-20>甲胜乙，甲3连杀初露锋芒", worldkingtext::globalSentence(0, "甲", "乙", 3));
    EXPECT_EQ("<prop ff-20>甲胜乙，甲2连杀未知称号", worldkingtext::globalSentence(0, "甲", "乙", 2));
    // The other types tried here use 1106, which names the defender twice and ends with the streak
    // that was broken. It has no title argument.
    EXPECT_EQ("甲终结乙，乙止于7", worldkingtext::globalSentence(4, "甲", "乙", 7));
    // Each template is now off by one conversion: 1105 lacks the title and 1106 has a %s too many.
    // Both must give nothing rather than a partly filled line.
    templates({{1105, "%s%s%s%d"}, {1106, "%s%s%s%d%s"}});
    EXPECT_EQ("", worldkingtext::globalSentence(0, "甲", "乙", 3));
    EXPECT_EQ("", worldkingtext::globalSentence(1, "甲", "乙", 3));
}

TEST_F(WorldKingPages, DatesCountWholeDaysAndAFutureTimeIsToday)
{
    // Ages are in seconds and divided by 86400 without rounding up: 86399 is still today, 86400 is
    // one day, 172800 two. A negative age is a time ahead of the server's and is not shown as a
    // negative day.
    const std::pair<long long, const char*> cases[] = {
            {0, "今日"}, {86399, "今日"}, {86400, "1天前"}, {172800, "2天前"}, {-5000, "今日"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, worldkingtext::ageText(1000000, 1000000 - c.first)) << c.first;
}

TEST_F(WorldKingPages, TheOwnPageListsItsRecordsAndPlaysAReplayThatAsksAgain)
{
    templates({{1102, "胜%s%d"}, {1103, "守%s%d"}});
    ASSERT_NE(nullptr, open());
    m_window->changePage(kWorldKingSelfRecordPage);
    JN_LayerWorldKingRecord* own = m_window->getRecordWindow(JN_LayerWorldKingRecord::kOwn);
    ASSERT_NE(nullptr, own);
    EXPECT_NE(nullptr, own->getParent());
    Body body;
    body.u16(2);
    // Exactly one day old, so it reads as one day ago even if the clock moves on a second before
    // the row is built. The eight different bytes of the replay id fill its whole width.
    ownRecord(body, 1, 1, "敌手", 9, 0x0102030405060708ull, serverNow() - 86400);
    ownRecord(body, 0, 1, "来犯者", 9, 77, serverNow());
    deliver(king(), 13624, body.bytes);
    deliver(own, 13624, body.bytes);
    ASSERT_EQ(2u, own->numberOfCellsInTableView(own->getTable()));
    auto* line = rowAt<JN_NodeWorldKingRecord>(own, own->getTable(), 0);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ("胜敌手9", line->getText());
    EXPECT_STREQ("1天前", line->getTimeLabel()->getString());

    // The line's replay button finds its page through the table.
    own->getTable()->reloadData();
    // The row is taken from the table's own container because the button climbs its parents to
    // reach the page. It is chosen by its text, so the cell order does not matter.
    JN_NodeWorldKingRecord* shown = shownRow<JN_NodeWorldKingRecord>(
            own->getTable(), [](JN_NodeWorldKingRecord* r) { return r->getText() == "守来犯者9"; });
    ASSERT_NE(nullptr, shown);
    shown->OnReplayClick(nullptr);
    EXPECT_TRUE(waitingShown());
    // The interface remembers the id of the replay asked for. Replaying from the battle result
    // relies on it, as the end of this test shows.
    EXPECT_EQ(77, king()->getNowReplayID());
    EXPECT_EQ("来犯者", own->getFirstName()) << "defended: the enemy first";
    EXPECT_EQ("石岳", own->getSecondName());
    EXPECT_EQ(1, count(13630));
    // The replay id travels as eight bytes, highest first.
    EXPECT_EQ((ByteVector{0, 0, 0, 0, 0, 0, 0, 77}), sentBody(13630));

    // 13633 is the global page's; the own page plays 13631 as kind 10.
    deliver(own, 13633, laddertest::fightBody(1));
    // A new scene takes over on the next frame, so a frame must pass before the running scene is
    // looked at. Without it the check would pass even if a battle had been started.
    frame();
    EXPECT_EQ(scene, running());
    deliver(own, 13631, laddertest::fightBody(1));
    frame();
    ASSERT_NE(scene, running());
    auto* battle = dynamic_cast<QD_SceneGame*>(running()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(10u, battle->getFight()->kind);
    // Replaying leaves the battle first and then sends the request again, so the fixture's scene
    // runs again and 13630 has gone out twice.
    battle->rePlay();
    frame();
    EXPECT_EQ(scene, running());
    EXPECT_EQ(2, count(13630)) << "asked again with the remembered id";
}

TEST_F(WorldKingPages, TheGlobalPageAsksWithItsOwnRequestAndPlaysKindNine)
{
    templates({{1106, "%s终结%s，%s止于%d"}});
    ASSERT_NE(nullptr, open());
    m_window->changePage(kWorldKingRecordPage);
    JN_LayerWorldKingRecord* global = m_window->getRecordWindow(JN_LayerWorldKingRecord::kGlobal);
    ASSERT_NE(nullptr, global);
    EXPECT_NE(nullptr, global->getParent());
    Body body;
    body.u16(1);
    // Type 2 is another of the types told by 1106. The time lies 50 seconds ahead of the server's,
    // which the date has to show as today.
    globalRecord(body, 2, "甲", "乙", 7, 900, serverNow() + 50);
    deliver(king(), 13626, body.bytes);
    deliver(global, 13626, body.bytes);
    ASSERT_EQ(1u, global->numberOfCellsInTableView(global->getTable()));
    auto* line = rowAt<JN_NodeWorldKingRecord>(global, global->getTable(), 0);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ("甲终结乙，乙止于7", line->getText());
    EXPECT_STREQ("今日", line->getTimeLabel()->getString()) << "stamped after the server time";
    // Called directly with an id and two names, which tests the page's request without going
    // through a row's button. 900 is 0x0384, the last two bytes of the body.
    global->fightRepaly(900, "甲", "乙");
    EXPECT_EQ(1, count(13632));
    EXPECT_EQ((ByteVector{0, 0, 0, 0, 0, 0, 0x03, 0x84}), sentBody(13632));
    deliver(global, 13631, laddertest::fightBody(1));
    frame();
    EXPECT_EQ(scene, running()) << "13631 is the own page's";
    // Half of a valid fight body, so that reading it runs out of bytes midway. The page must give
    // up without changing the scene and still be able to play the complete fight that follows.
    ByteVector cut = laddertest::fightBody(1);
    cut.resize(cut.size() / 2);
    deliver(global, 13633, cut);
    frame();
    EXPECT_EQ(scene, running()) << "a cut fight plays nothing";
    deliver(global, 13633, laddertest::fightBody(1));
    frame();
    ASSERT_NE(scene, running());
    auto* battle = dynamic_cast<QD_SceneGame*>(running()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, battle);
    // The kind tells the battle which page it came from: 9 for the global records, 10 for the
    // player's own.
    EXPECT_EQ(9u, battle->getFight()->kind);
}

}  // namespace worldkingpagestest

namespace worldkingpagestest {

// Loads the map through the texture cache as the game would, so a missing or unreadable image
// fails here and not first in a replay.
TEST_F(WorldKingPages, TheBattleMapIsATextureTheLoaderReads)
{
    engine::CCTexture2D* map =
            engine::CCTextureCache::sharedTextureCache()->addImage(JN_LayerWorldKingRecord::kBattleMap);
    ASSERT_NE(nullptr, map);
    // These are the texture's raw pixels, not its size in points, so a content scale would not
    // change the result.
    EXPECT_EQ(640u, map->getPixelsWide());
    EXPECT_EQ(960u, map->getPixelsHigh());
}

}  // namespace worldkingpagestest
