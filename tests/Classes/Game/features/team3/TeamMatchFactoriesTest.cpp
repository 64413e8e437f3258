// The 3v3 windows build every cell, head icon and the rules window through
// the feature interface's factories: an interface whose factories keep what
// they made stands in the registry, and each window's pieces must be among
// those. A window that made a cell of its own would show one that is not.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TeamMatchKit.h"
#include "features/battle/QD_ActionManager.h"
#include "cocoa/CCArray.h"
#include "shell/main/QD_SceneMain.h"
#include "model/team3/JN_3v3GainResult.h"
#include "features/team3/JN_3v3MatchMain.h"
#include "model/team3/JN_3v3MatchMember2.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "model/team3/JN_3v3RankMember.h"
#include "features/team3/JN_3v3RankUnit.h"
#include "model/team3/JN_3v3Record.h"
#include "features/team3/JN_3v3ReportUnit.h"
#include "features/team3/JN_GroupPvpFightScene.h"
#include "features/team3/JN_Layer3v3MatchResult.h"
#include "features/team3/JN_Layer3v3MatchRule.h"
#include "features/team3/JN_Node3v3BattleHeadNode.h"
#include "features/team3/JN_NodeRoundAnimation.h"

namespace {

using mainscenetest::deliver;
using teammatchtest::Body;

/// The 3v3 interface with factories that remember what they made.
class KeepingMatch : public JN_3v3MatchInterface {
public:
    // Bare addresses used only for identity checks. Nothing is retained here, so an entry may
    // outlive its node and must not be dereferenced.
    std::set<engine::CCNode*> made;
    // A multiset, so count(label) gives how many times that factory ran rather than just whether
    // it ran.
    std::multiset<std::string> calls;

    // Like the other overrides, this lets the base class build the real piece and only records the
    // result, so the windows under test get the same nodes as without the recording.
    JN_3v3MatchTeamMemberUnit* createTeamMemberUnit(JN_3v3MatchMember* member, int order, bool flag) override
    {
        return keep("own", JN_3v3MatchInterface::createTeamMemberUnit(member, order, flag));
    }
    JN_3v3MatchOtherTeamMemberUnit* createOtherTeamMemberUnit(JN_3v3MatchMember* member, int order, bool flag) override
    {
        return keep("other", JN_3v3MatchInterface::createOtherTeamMemberUnit(member, order, flag));
    }
    JN_3v3RoleIconUnit* createRoleIconUnit(ShowModel model, JN_3v3MatchMember* member, bool flag, int order) override
    {
        // The label depends on the model: kShowModelOrder counts as "icon-order", and any other
        // value counts as "icon-name".
        return keep(model == kShowModelOrder ? "icon-order" : "icon-name",
                    JN_3v3MatchInterface::createRoleIconUnit(model, member, flag, order));
    }
    JN_3v3RankUnit* createRankUnit(JN_3v3RankMember* row) override
    {
        return keep("rank", JN_3v3MatchInterface::createRankUnit(row));
    }
    JN_3v3ReportUnit* creatrSelfReportUnit(JN_3v3Record* record) override
    {
        return keep("own-report", JN_3v3MatchInterface::creatrSelfReportUnit(record));
    }
    JN_3v3ReportUnit* creatr1v3ReportUnit(JN_1v3Record* record) override
    {
        return keep("1v3-report", JN_3v3MatchInterface::creatr1v3ReportUnit(record));
    }
    JN_Layer3v3MatchRule* creatr3v3MatchRule() override
    {
        return keep("rule", JN_3v3MatchInterface::creatr3v3MatchRule());
    }

private:
    // T is deduced from the argument, so each override gets its own return type back without a
    // cast. Storing the pointer as a CCNode needs the complete class, not just a forward
    // declaration.
    template <typename T>
    T* keep(const char* what, T* node)
    {
        // Counted before the null check, so a factory call that yields nothing still shows in
        // calls but adds nothing to made.
        calls.insert(what);
        if (node) made.insert(node);
        return node;
    }
};

/// Every node under `root` of type T (the root included).
template <typename T>
void collect(engine::CCNode* root, std::vector<T*>& out)
{
    // A match does not end the descent, so a T nested inside another T is found too. The cast also
    // accepts classes derived from T.
    if (auto* hit = dynamic_cast<T*>(root)) out.push_back(hit);
    engine::CCArray* children = root->getChildren();
    // The array may be null for a node without children, so it is tested before count() is called.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        collect(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

class TeamMatchFactoriesTest : public teammatchtest::TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        keeping = new KeepingMatch();
        JN_FunctionManager::getInstance()->store(JN_3v3MatchInterface::kType, keeping);
        // Drops the reference from new. From here the fixture's pointer is borrowed and stays
        // valid only while the registry keeps the object.
        keeping->release();  // the registry holds it
    }
    void TearDown() override
    {
        // Pops whatever a test pushed above the fixture's own scene. The frame after each pop lets
        // the director complete the switch, since the loop condition reads the running scene
        // again.
        while (director()->getRunningScene() && director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
        // The fights' effect layouts stay cached as in a game; they go before the objects are counted.
        QD_ActionManager::purgeFileCache();
        TeamMatchTest::TearDown();
    }

    /// How many nodes of type T lie under `root`, and whether each of them came from a factory.
    template <typename T>
    size_t expectAllMade(engine::CCNode* root, const char* where)
    {
        std::vector<T*> found;
        collect(root, found);
        // Membership in a set counts 0 or 1, so 1 means the node was recorded. An empty search
        // passes this loop without checking anything, which is why callers also compare the
        // returned size.
        for (T* node : found) EXPECT_EQ(1u, keeping->made.count(node)) << where << ": a piece no factory made";
        return found.size();
    }

    KeepingMatch* keeping = nullptr;
};

TEST_F(TeamMatchFactoriesTest, TheTeamsPagesCellsAndIconsComeFromTheInterface)
{
    // Proves that match() resolves to the recording instance. Otherwise the counts below would be
    // read from an object the windows never use.
    ASSERT_EQ(keeping, match());
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    match()->onEntryClicked(nullptr);
    auto* window = dynamic_cast<JN_3v3MatchMain*>(main->getSubLayer());
    ASSERT_NE(nullptr, window);

    deliver(match(), 13502, teammatchtest::openBody(teammatchtest::Open()));
    deliver(window, 13502, teammatchtest::openBody(teammatchtest::Open()));
    EXPECT_EQ(6u, expectAllMade<JN_3v3MatchTeamMemberUnit>(window, "open view"));
    frames(0.5);  // the opening timeline moves the own cells out of their slots
    ASSERT_TRUE(window->isDragReady());
    // Collected afresh because the cells have changed places. Six again, with three calls per side
    // below, shows the move reused the cells instead of building new ones.
    EXPECT_EQ(6u, expectAllMade<JN_3v3MatchTeamMemberUnit>(window, "after the opening timeline"));
    EXPECT_EQ(3u, keeping->calls.count("own"));
    EXPECT_EQ(3u, keeping->calls.count("other"));

    Body closed;
    closed.u64(1).u32(77).u32(5).u32(teammatchtest::serverNow() + 61);
    teammatchtest::team(closed, teammatchtest::three("Top", 900));
    deliver(match(), 13504, closed.bytes);
    deliver(window, 13504, closed.bytes);
    // Searches the closed view alone, so icons elsewhere in the window cannot affect the count.
    EXPECT_EQ(3u, expectAllMade<JN_3v3RoleIconUnit>(window->getClosedView(), "closed view"));

    window->onRuleClicked(nullptr, 0);
    EXPECT_EQ(1u, expectAllMade<JN_Layer3v3MatchRule>(window, "rules"));
}

TEST_F(TeamMatchFactoriesTest, TheListPagesCellsComeFromTheInterface)
{
    auto* window = dynamic_cast<JN_3v3MatchMain*>(match()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    Body rank;
    // The 2 matches the two rows appended by the loop: role 901 with 10 and 1, then role 902 with
    // 20 and 2.
    rank.u32(4).u16(2);
    for (uint32_t r = 1; r <= 2; ++r) {
        teammatchtest::Member m;
        m.roleId = 900 + r;
        teammatchtest::member(rank, m).u32(10 * r).u32(r);
    }
    Body own;
    own.u16(1).u32(teammatchtest::serverNow()).u8(1).u32(12).u32(300).u32(5).u16(1).str("a").u16(0).u16(0);
    Body god;
    god.u16(1).u8(1).u32(teammatchtest::serverNow()).str("Win").str("God").u16(0);
    const struct {
        void (JN_3v3MatchMain::*open)(engine::CCObject*);
        uint16_t reply;
        // Refers to the bodies built above, so those locals must outlive the table.
        const Body& body;
        const char* factory;
    } pages[] = {{&JN_3v3MatchMain::onPage2Clicked, 13511, rank, "rank"},
                 {&JN_3v3MatchMain::onPage3Clicked, 13517, own, "own-report"},
                 {&JN_3v3MatchMain::onPage4Clicked, 13514, god, "1v3-report"}};
    for (const auto& page : pages) {
        (window->*page.open)(nullptr);
        deliver(match(), page.reply, page.body.bytes);
        deliver(window, page.reply, page.body.bytes);
        const unsigned int n = window->numberOfCellsInTableView(window->getTable());
        ASSERT_GT(n, 0u) << page.reply;
        // Taken after the reply is delivered, so cells the window builds by itself while handling
        // it are not counted. Only the explicit requests below may raise the number.
        const size_t before = keeping->calls.count(page.factory);
        for (unsigned int i = 0; i < n; ++i) {
            engine::CCNode* cell = window->tableCellAtIndex(window->getTable(), i);
            // One base type serves all three pages: each cell must hold exactly one
            // QD_LayerWindow, counting the cell itself, and a factory must have made it.
            EXPECT_EQ(1u, expectAllMade<QD_LayerWindow>(cell, page.factory)) << page.reply << " cell " << i;
        }
        // Exactly one factory call per requested cell: with n = 2 the count must rise by 2, so
        // neither a skipped nor a repeated call passes.
        EXPECT_EQ(before + n, keeping->calls.count(page.factory)) << page.reply;
        window->onPage1Clicked(nullptr);
    }
}

TEST_F(TeamMatchFactoriesTest, TheBattlesHeadsAnnouncementAndResultCellsComeFromTheInterface)
{
    teammatchtest::Result result;
    deliver(match(), 13508, teammatchtest::resultBody(result));
    frame();
    JN_GroupPvpFightScene* layer = nullptr;
    std::vector<JN_GroupPvpFightScene*> layers;
    collect(director()->getRunningScene(), layers);
    // Stops the test here if no fight layer was found, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(1u, layers.size()) << "the chain is pushed";
    layer = layers.front();

    // Two rows of three heads plus the announcement's two make 8. The label counts below split the
    // same total into 6 and 2.
    EXPECT_EQ(8u, expectAllMade<JN_3v3RoleIconUnit>(layer, "head rows and announcement"));
    EXPECT_EQ(6u, keeping->calls.count("icon-order")) << "three heads a row";
    EXPECT_EQ(2u, keeping->calls.count("icon-name")) << "the announcement's two heads";

    JN_Layer3v3MatchResult* window = nullptr;
    // Steps the fight until its result window appears. The cap of 4000 frames at 1/20 second
    // allows 200 simulated seconds, so a fight that never ends fails the assertion below instead
    // of hanging.
    for (int i = 0; i < 4000 && !window; ++i) {
        frame(1.0 / 20);
        std::vector<JN_Layer3v3MatchResult*> windows;
        collect(layer, windows);
        if (!windows.empty()) window = windows.front();
    }
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(6u, expectAllMade<JN_3v3MatchTeamMemberUnit>(window, "result window"));
    // At least six rather than exactly six: the head rows must still be there, while further icons
    // under the layer are allowed but must also come from a factory.
    EXPECT_LE(6u, expectAllMade<JN_3v3RoleIconUnit>(layer, "head rows at the end"));
}

}  // namespace
