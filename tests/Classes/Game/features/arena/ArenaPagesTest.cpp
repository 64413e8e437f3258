// The arena tab of the PVP hub and its parts: report rows, the top-eight
// list and its replays, the counters, and the hub around it. The server
// clock is the heartbeat's, set by the fake server's 10014.

#include <gtest/gtest.h>

#include "LadderKit.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/arena/QD_LayerPVPRanking.h"
#include "features/arena/QD_LyaerReportTop8.h"
#include "features/arena/QD_NodeReportBox.h"
#include "features/arena/QD_PvpTable.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "model/mail/QD_MailData.h"
#include "features/mail/QD_MailList.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCFileUtils.h"
#include "support/GameTestSeams.h"

namespace {

using laddertest::ByteVector;
using laddertest::entryAt;
using laddertest::fightBody;
using laddertest::listBody;
using mainscenetest::Body;
using mainscenetest::deliver;

// The fixture takes this as its clock, so ages and countdowns are exact offsets from it and do not
// depend on when the test runs.
constexpr uint32_t kNow = 1500000000u;

struct Row {
    std::string first;
    std::string second;
    uint16_t number;
    uint64_t id;
    uint32_t time;
};

/// A 10807 body announcing `announced` rows and carrying `rows`.
ByteVector topEightBody(const std::vector<Row>& rows, size_t announced)
{
    Body body;
    // The announced count is written apart from the number of rows, so a body can promise more
    // rows than it holds.
    body.u16(announced);
    for (const Row& r : rows) body.str(r.first).str(r.second).u16(r.number).u16(9).u64(r.id).u32(r.time);
    return body.bytes;
}

std::vector<Row> rows(int n)
{
    // Row i is named Ai and Bi, has number i + 1 and id 500 + i. Row 1 is therefore A1 against B1
    // with id 501, which the replay test relies on.
    std::vector<Row> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"A" + std::to_string(i), "B" + std::to_string(i), static_cast<uint16_t>(i + 1), 500u + i, kNow});
    return out;
}

class ArenaPages : public laddertest::ClockedLadderTest<kNow> {
protected:
    /// The arena tab on the scene.
    QD_PvpTable* tab()
    {
        QD_PvpTable* page = QD_PvpTable::create();
        if (page) scene->addChild(page);
        frame();
        return page;
    }
    template <typename T>
    static T* contentOf(const QD_PvpTable* page)
    {
        // Content is returned only if the page's container holds exactly one child and that child
        // is a T. A second page stacked on the first therefore fails a test just as a wrong page
        // does.
        engine::CCNode* area = page->getPage().getContainer();
        engine::CCArray* children = area ? area->getChildren() : nullptr;
        return children && children->count() == 1 ? dynamic_cast<T*>(children->objectAtIndex(0)) : nullptr;
    }
    static QD_NodeReportBox* rowOf(QD_LyaerReportTop8* list, int i)
    {
        // The list tags its rows with their index, so a row is found by position in the reply.
        return dynamic_cast<QD_NodeReportBox*>(list->getRows()->getChildByTag(i));
    }
    // A null label gives a visible placeholder, so a missing binding shows up as a failed
    // comparison and not as a crash.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }
};

TEST_F(ArenaPages, ARowTellsItsAgeInDays)
{
    QD_NodeReportBox* row = QD_NodeReportBox::create();
    ASSERT_NE(nullptr, row);
    // Ages are whole days of 86400 seconds, rounded down: 259200 seconds make 3 days, and 86399
    // still count as today. For the stamp 600 seconds ahead, a plain unsigned subtraction would
    // wrap to about 49710 days, so it has to be caught and shown as today.
    const std::pair<uint32_t, const char*> cases[] = {
            {kNow - 259200, "3天前"}, {kNow - 86399, "今日"}, {kNow - 86400, "1天前"},
            {kNow + 600, "今日"},  // stamped after the server's time
            {kNow, "今日"},
    };
    for (const auto& c : cases) {
        row->setTime(c.first);
        EXPECT_EQ(c.second, text(row->getTimeLabel())) << c.first;
    }
}

TEST_F(ArenaPages, ARowDescribesItsFightWithTheDataTemplate)
{
    QD_NodeReportBox* row = QD_NodeReportBox::create();
    ASSERT_NE(nullptr, row);
    p_pvp_replay_info info;
    info.firstName = "Ana";
    info.secondName = "Bo";
    info.firstNumber = 3;
    info.replayId = 77;
    info.time = kNow;
    // The row is hidden first, so that its being visible afterwards can only come from
    // setReportInfo().
    row->setVisible(false);
    row->setReportInfo(info);
    // The first player's name fills two places in the sentence and the second player's name one.
    // Each name and each stretch of plain text gets its own colour tag.
    EXPECT_EQ("<prop ffffd060-20>Ana<prop ffffffff-20>与<prop ff80d0ff-20>Bo<prop ffffffff-20>一战，"
              "<prop ffffd060-20>Ana<prop ffffffff-20>登上精灵榜第3名。",
              row->getDescriptionText());
    EXPECT_EQ(77u, row->getReportUid());
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ("今日", text(row->getTimeLabel()));
}

TEST_F(ArenaPages, TheTopEightReplaceTheChallengeListOnlyWhenTheyArrive)
{
    QD_PvpTable* page = tab();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(arena::ArenaPage::kChallenges, page->getPage().getPage());
    ASSERT_NE(nullptr, contentOf<QD_LayerPVPRanking>(page)) << "the page opens on the challenge list";
    page->OnClickReportTop8(nullptr);
    // The second tap comes before any reply and must not send a second request.
    page->OnClickReportTop8(nullptr);
    EXPECT_EQ(1u, sentBodies(JN_Championship::kTopEightRequest).size());
    EXPECT_TRUE(waiting());
    EXPECT_NE(nullptr, contentOf<QD_LayerPVPRanking>(page)) << "the old page stays until the reply";

    // Twelve rows arrive but the list keeps ten, so the last one shown has id 509.
    deliver(page, JN_Championship::kTopEightReply, topEightBody(rows(12), 12));
    EXPECT_FALSE(waiting());
    QD_LyaerReportTop8* list = contentOf<QD_LyaerReportTop8>(page);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(10u, list->getRows()->getChildrenCount());
    QD_NodeReportBox* first = rowOf(list, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(500u, first->getReportUid());
    EXPECT_FALSE(first->getBeatBackButton()->isVisible());
    // The y axis points up, so a falling y means the rows run from top to bottom in reply order.
    for (int i = 1; i < 10; ++i) EXPECT_GT(rowOf(list, i - 1)->getPositionY(), rowOf(list, i)->getPositionY());
    EXPECT_EQ(509u, rowOf(list, 9)->getReportUid());

    // A reply announcing more rows than it carries leaves the others hidden.
    QD_LyaerReportTop8* shortList = QD_LyaerReportTop8::create();
    ASSERT_NE(nullptr, shortList);
    const ByteVector body = topEightBody(rows(3), 5);
    SerBuffer buffer;
    buffer.m_vecData = body;
    shortList->setData(&buffer);
    // All five announced rows exist, but only indexes 0 to 2 received data and are shown.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i < 3, rowOf(shortList, i)->isVisible()) << i;
}

TEST_F(ArenaPages, AReplayIsAskedForByIdAndPlaysSlidingInAndAsksAgainFromItsResult)
{
    installGameTestSeams();
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    // From here the window is reached the way a player would: main scene, then hub, then the arena
    // page inside it.
    main->enterPvpHub(QD_LayerPVP::kArena);
    auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
    ASSERT_NE(nullptr, hub);
    auto* page = dynamic_cast<QD_PvpTable*>(hub->getSubLayer());
    ASSERT_NE(nullptr, page);
    page->OnClickReportTop8(nullptr);
    deliver(page, JN_Championship::kTopEightReply, topEightBody(rows(2), 2));
    QD_LyaerReportTop8* list = contentOf<QD_LyaerReportTop8>(page);
    ASSERT_NE(nullptr, list);
    rowOf(list, 1)->onReplayClicked(nullptr);
    auto* arena = JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(204);
    ASSERT_NE(nullptr, arena);
    // The arena function remembers which fight was asked for. Its id is what the request below
    // carries, as a single 64-bit field.
    EXPECT_EQ(501u, arena->getFightReplayUID());
    auto asked = sentBodies(JN_Championship::kReplayRequest);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(Body().u64(501).bytes, asked[0]);

    // An expired report: a toast, no scene.
    deliver(page, JN_Championship::kReplayReply, Body().u8(2).bytes);
    EXPECT_EQ("战报已经过期", toastText());
    frame();
    EXPECT_EQ(scene, running());

    // A playable reply is the result byte 1 followed directly by a complete fight body.
    Body reply;
    reply.u8(1);
    const ByteVector fight = fightBody(1);
    reply.bytes.insert(reply.bytes.end(), fight.begin(), fight.end());
    deliver(page, JN_Championship::kReplayReply, reply.bytes);
    frame();
    EXPECT_NE(nullptr, dynamic_cast<engine::CCTransitionScene*>(running())) << "slides in";
    // The transition is the running scene until the slide ends, so the battle is awaited for up to
    // 40 frames of 0.05 seconds, two seconds in all.
    for (int i = 0; i < 40 && !battle(); ++i) frame(0.05);
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(7u, layer->getFight()->kind);
    EXPECT_EQ(3, layer->getReplayType());
    EXPECT_EQ(4, layer->getTable());
    EXPECT_EQ(501u, layer->getReplayID());
    // The attacker's name matches the second name of the chosen row and the defender's the first,
    // so B1 attacks A1.
    EXPECT_STREQ("B1", layer->getAttackName());
    EXPECT_STREQ("A1", layer->getDefenceName());

    // The replay result's replay button leaves and asks for the same fight.
    layer->onMainOver(nullptr);
    QD_LayerResultRepLay* result = nullptr;
    // The result layer appears some time after the fight is over, so the battle's children are
    // searched after each frame, for at most 100 steps of 0.1 seconds.
    for (int i = 0; i < 100 && !result; ++i) {
        frame(0.1);
        engine::CCArray* children = layer->getChildren();
        for (unsigned int c = 0; children && c < children->count(); ++c)
            if (auto* r = dynamic_cast<QD_LayerResultRepLay*>(children->objectAtIndex(c))) result = r;
    }
    ASSERT_NE(nullptr, result);
    result->onReplayClicked(nullptr, 0);
    EXPECT_TRUE(backHome());
    // sentBodies() still holds the first request, so the repeated one is the second element and
    // must carry the same id.
    asked = sentBodies(JN_Championship::kReplayRequest);
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(Body().u64(501).bytes, asked[1]);
}

TEST_F(ArenaPages, CountersBadgeAndTabs)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setPVPTimes(3);
    // 125 seconds ahead of the fixed clock is shown as minutes and seconds, 02:05.
    role->setNextPvpcvTime(kNow + 125);
    QD_PvpTable* page = tab();
    ASSERT_NE(nullptr, page);
    const arena::ArenaPage& parts = page->getPage();
    EXPECT_EQ("剩余次数:3/15", text(parts.getChallengesLabel()));
    EXPECT_EQ("下次恢复：02:05", text(parts.getRecoveryLabel()));

    // The role's count is set before each of the two replies below, so the role data and the reply
    // agree, first on 15 and then on 7.
    role->setPVPTimes(15);
    deliver(page, 10116, Body().u8(15).u32(0).bytes);
    EXPECT_EQ("剩余次数:15/15", text(parts.getChallengesLabel()));
    // With the count full and a zero in the reply, the countdown must read 00:00 after a second of
    // frames and not go on from the earlier 02:05.
    frames(1.0);
    EXPECT_EQ("下次恢复：00:00", text(parts.getRecoveryLabel()));
    role->setPVPTimes(7);
    deliver(page, 10106, Body().u8(1).u8(3).u16(7).u16(1).bytes);
    EXPECT_EQ("剩余次数:7/15", text(parts.getChallengesLabel()));

    // The unread count goes to the mail data and not to the page, so the page is marked dirty and
    // given a frame before its badge is read. A count of 150 is shown as 99, and zero hides the
    // badge.
    deliver(QD_MailData::getInstance(), QD_MailData::kUnreadPush, Body().u8(kmMailsLadderReports).u16(150).bytes);
    page->dirty();
    frame();
    EXPECT_TRUE(parts.getUnreadBadge()->isVisible());
    EXPECT_EQ("99", text(parts.getUnreadLabel()));
    deliver(QD_MailData::getInstance(), QD_MailData::kUnreadPush, Body().u8(kmMailsLadderReports).u16(0).bytes);
    page->dirty();
    frame();
    EXPECT_FALSE(parts.getUnreadBadge()->isVisible());

    EXPECT_TRUE(parts.getTab(arena::ArenaPage::kChallenges)->isSelected());
    EXPECT_FALSE(parts.getTab(arena::ArenaPage::kReports)->isSelected());
    // Changing tabs swaps the content, moves the selection from one tab to the other and asks for
    // the report mails exactly once.
    page->OnClickReport(nullptr);
    frame();
    EXPECT_NE(nullptr, contentOf<QD_MailList>(page));
    EXPECT_TRUE(parts.getTab(arena::ArenaPage::kReports)->isSelected());
    EXPECT_FALSE(parts.getTab(arena::ArenaPage::kChallenges)->isSelected());
    EXPECT_EQ(1u, sentBodies(11501).size());
}

TEST_F(ArenaPages, TheHubShowsTheArenaForItsTypeAndKeepsOtherTypes)
{
    QD_LayerPVP* arenaHub = QD_LayerPVP::create(16);
    ASSERT_NE(nullptr, arenaHub);
    scene->addChild(arenaHub);
    EXPECT_EQ(16, arenaHub->getLayerPVPType());
    QD_LayerWindow* first = arenaHub->getSubLayer();
    ASSERT_NE(nullptr, dynamic_cast<QD_PvpTable*>(first));
    // The first window is freed on the way and the second may take its
    // address: they are told by their serial numbers.
    const unsigned int firstSerial = first->uniqueId();

    // Entering the arena again replaces the window, never stacks a second.
    arenaHub->enterLayer(16);
    QD_LayerWindow* second = arenaHub->getSubLayer();
    ASSERT_NE(nullptr, dynamic_cast<QD_PvpTable*>(second));
    EXPECT_NE(firstSerial, second->uniqueId());
    // The children are counted by type, because the hub holds other nodes, such as its backdrop,
    // beside the window.
    int windows = 0;
    for (unsigned int i = 0; i < arenaHub->getChildren()->count(); ++i)
        windows += dynamic_cast<QD_PvpTable*>(arenaHub->getChildren()->objectAtIndex(i)) != nullptr;
    EXPECT_EQ(1, windows);

    // These types have no window of their own here. The hub is still made and remembers its type,
    // but holds no window.
    for (int type : {21, 22}) {
        QD_LayerPVP* empty = QD_LayerPVP::create(type);
        ASSERT_NE(nullptr, empty) << type;
        EXPECT_EQ(nullptr, empty->getSubLayer()) << type;
        EXPECT_EQ(type, empty->getLayerPVPType());
        EXPECT_EQ(1u, empty->getChildrenCount()) << "only the backdrop";
    }
}

}  // namespace

namespace {

TEST_F(ArenaPages, WindowsWhoseLayoutCannotBeReadAreNeverShown)
{
    // The page is built while all layouts are still readable, so only what it loads later meets
    // the broken ones.
    QD_PvpTable* page = tab();
    ASSERT_NE(nullptr, page);
    // A downloaded top-eight layout that cannot be read: the challenge list stays.
    writable.write("Res/ccbfiles/gui_main_pvprc_1.ccbi", "not a layout");
    // A cell layout that cannot be read: its table cell stays empty.
    writable.write("Res/ccbfiles/obj_role_unitpvp.ccbi", "not a layout");
    // File lookups remember the paths they resolved. Without the purge, a layout already looked up
    // could still come from its earlier place instead of the file just written.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    page->OnClickReportTop8(nullptr);
    deliver(page, JN_Championship::kTopEightReply, topEightBody(rows(2), 2));
    EXPECT_FALSE(waiting()) << "the indicator goes either way";
    EXPECT_NE(nullptr, contentOf<QD_LayerPVPRanking>(page));

    // The two entries use different cell layouts: rank 11 the broken one, rank 3 one that still
    // reads. One bad layout must empty its own cell and leave its neighbour alone.
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, {entryAt(11), entryAt(3)}));
    QD_LayerPVPRanking* ranking = QD_LayerPVPRanking::create(engine::CCSize(600, 470));
    ASSERT_NE(nullptr, ranking);
    auto* empty = ranking->tableCellAtIndex(ranking->getTable(), 0);
    EXPECT_EQ(0u, empty->getChildrenCount()) << "rank 11's layout is the broken one";
    auto* full = ranking->tableCellAtIndex(ranking->getTable(), 1);
    EXPECT_EQ(1u, full->getChildrenCount());

    // The page's own layout: the hub stays empty, and the front page is not made.
    writable.write("Res/ccbfiles/gui_main_pvprp_1.ccbi", "not a layout");
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_EQ(nullptr, QD_PvpTable::create());
    QD_LayerPVP* hub = QD_LayerPVP::create(16);
    ASSERT_NE(nullptr, hub);
    EXPECT_EQ(nullptr, hub->getSubLayer());
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    // The current window is noted first, so the test can show that a failed front page leaves the
    // main scene as it was.
    QD_LayerWindow* before = main->getSubLayer();
    JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(204)->onEntryClicked(nullptr);
    EXPECT_EQ(before, main->getSubLayer());
}

}  // namespace

namespace {

TEST_F(ArenaPages, TopEightAndReplayRepliesCutAnywhereShowOnlyWhatTheyCarry)
{
    QD_PvpTable* page = tab();
    ASSERT_NE(nullptr, page);
    const ByteVector list = topEightBody(rows(2), 2);
    // Row 0 ends after the count and (2+2) + (2+2) + 2 + 2 + 8 + 4 bytes.
    const size_t firstEnd = 2 + 24;
    // The upper bound is included, so the last pass feeds the complete body and shows both rows.
    for (size_t length = 0; length <= list.size(); ++length) {
        QD_LyaerReportTop8* cut = QD_LyaerReportTop8::create();
        ASSERT_NE(nullptr, cut);
        SerBuffer buffer;
        buffer.m_vecData.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(length));
        cut->setData(&buffer);
        // The two-byte count alone decides how many rows are made. A shorter body makes none, and
        // from two bytes on both announced rows exist even if their data is missing.
        const unsigned rowsMade = length < 2 ? 0u : 2u;
        EXPECT_EQ(rowsMade, cut->getRows()->getChildrenCount()) << length;
        if (rowsMade == 0) continue;
        // A row is shown only when its last byte has arrived: row 0 from 26 bytes on, row 1 only
        // at the full 50.
        EXPECT_EQ(length >= firstEnd, rowOf(cut, 0)->isVisible()) << length;
        EXPECT_EQ(length == list.size(), rowOf(cut, 1)->isVisible()) << length;
    }

    Body whole;
    whole.u8(1);
    const ByteVector fight = fightBody(1);
    whole.bytes.insert(whole.bytes.end(), fight.begin(), fight.end());
    // The complete length is left out here, since a whole reply would start the replay. The
    // shortest cuts are an empty body and the result byte alone.
    for (size_t length = 0; length < whole.bytes.size(); ++length) {
        deliver(page, JN_Championship::kReplayReply,
                ByteVector(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        // A frame runs before the check, so that a scene change set off by the cut reply would
        // have time to show.
        frame();
        EXPECT_EQ(scene, running()) << "no replay from " << length << " bytes";
    }
}

}  // namespace
