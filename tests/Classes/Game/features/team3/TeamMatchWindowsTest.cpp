// The 3v3 match's windows against the fake game server, through the node
// tree: the entrance's activity effect, the teams page opened from the
// entrance (cells, powers, refreshes, the countdown, the closed view), the
// page buttons' 10-second rule, the refresh and fight buttons' boxes, the
// reordering by drag, and the ladder and report cells.

#include "features/team3/JN_3v3MatchMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "TeamMatchKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "sprite_nodes/CCSprite.h"
#include "model/team3/JN_1v3Record.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "model/team3/JN_3v3RankMember.h"
#include "features/team3/JN_3v3RankUnit.h"
#include "model/team3/JN_3v3Record.h"
#include "features/team3/JN_3v3ReportUnit.h"
#include "features/team3/JN_3v3RoleIconUnit.h"
#include "features/team3/JN_Node3v3Entry.h"

namespace teammatchwindowstest {

using mainscenetest::deliver;
using teammatchtest::Body;
using teammatchtest::ByteVector;
using teammatchtest::serverNow;

// Names in list order, so a test can compare the whole order of a team in one expectation. The
// cast is unchecked: the list must hold JN_3v3MatchMember objects.
std::vector<std::string> names(engine::CCArray* list)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list->count(); ++i)
        out.push_back(static_cast<JN_3v3MatchMember*>(list->objectAtIndex(i))->getRoleName());
    return out;
}

// The tests click through the handlers directly and play the server's side themselves. Where an
// answer feeds both the interface and the window it is delivered to match() first, then to the
// window; the teams are read back through match(), the labels and cells through the window.
class TeamMatchWindowsTest : public teammatchtest::TeamMatchTest {
protected:
    /// The teams page opened from the entrance in the running main scene.
    JN_3v3MatchMain* openWindow()
    {
        // Null when the main scene does not come up, or when its sub layer is something other than
        // the teams page; callers assert on the result before they use it.
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        match()->onEntryClicked(nullptr);
        return dynamic_cast<JN_3v3MatchMain*>(main->getSubLayer());
    }
    /// The world position of a node's anchor.
    static engine::CCPoint world(engine::CCNode* node)
    {
        // A position is relative to the parent, so the parent does the conversion and the node
        // must have one. The parent is looked up on every call, so the answer holds for a cell
        // that has moved to another slot.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    /// Frames ids the client sent after a marker, without the marker.
    std::vector<uint16_t> sentSince(size_t before)
    {
        // `before` is a count of frames taken earlier with sentSoFar().size(). The min keeps the
        // start within the list: with 3 frames and a marker of 5 it begins at the end and gives an
        // empty result.
        std::vector<uint16_t> all = sentSoFar();
        return std::vector<uint16_t>(all.begin() + std::min(before, all.size()), all.end());
    }
    // False both when nothing carries the box tag and when the node there is of another type,
    // since the cast gives null in either case.
    bool boxShown() const { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    void dropBox()
    {
        // Removing the box lets a later boxShown() speak only for what was clicked after this
        // point.
        if (engine::CCNode* box = scene->getChildByTag(popup::kBoxTag)) box->removeFromParentAndCleanup(true);
    }
};

TEST_F(TeamMatchWindowsTest, TheEntranceShowsItsEffectOnlyWhileTheMatchIsOpenAndThePlayerHasEnergy)
{
    // Each row after the first changes one condition: the second takes away the energy, the third
    // sends a status byte of 0. The effect is expected only in the first.
    const struct {
        ByteVector status;
        int energy;
        bool effect;
    } cases[] = {{{1}, 10, true}, {{1}, 0, false}, {{0}, 10, false}};
    for (const auto& c : cases) {
        // The 13502 at the end of the previous round left the flag set, so each round starts again
        // from closed. Energy is set before the entrance is created and before the status arrives.
        match()->setIsOpen(false);
        QD_RoleData::getInstance()->setEnergy(static_cast<uint16_t>(c.energy));
        auto* entrance = dynamic_cast<JN_Node3v3Entry*>(match()->createEntryDialog());
        ASSERT_NE(nullptr, entrance);
        scene->addChild(entrance);
        deliver(match(), 13532, c.status);
        deliver(entrance, 13532, c.status);
        // No sequence may be running at all, so the pointer is tested before its name is read;
        // that counts as no effect.
        engine::extension::CCBSequence* running = entrance->getAnimationManager()->getRunningSequence();
        EXPECT_EQ(c.effect, running != nullptr && std::string(running->getName()) == "starequip")
                << int(c.status[0]) << " " << c.energy;
        // 13502 and 13504 change the flag without refreshing the entrance.
        teammatchtest::Open open;
        // Delivered to the interface alone. In the last round the flag was reset and the status
        // byte was 0, so the true read next comes from this answer.
        deliver(match(), 13502, teammatchtest::openBody(open));
        EXPECT_TRUE(match()->getIsOpen());
        entrance->removeFromParentAndCleanup(true);
    }
}

TEST_F(TeamMatchWindowsTest, TheEntranceOpensTheTeamsPageBelowTheRoleHeaderAndAsksForTheTeamsEveryTime)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->getShowRoleInfoPanel());
    EXPECT_TRUE(waitingShown());
    // The level drops only after the first opening, so it is the second click below that shows a
    // level 1 player still gets through.
    QD_RoleData::getInstance()->setLevel(1);  // no level test
    // Fills the team lists before the second click; a window that asked only while its lists were
    // empty would then send one request instead of two.
    deliver(match(), 13502, teammatchtest::openBody(teammatchtest::Open()));
    match()->onEntryClicked(nullptr);
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), 13501)) << "also when the lists hold teams";
    EXPECT_EQ(ByteVector{}, sentBody(13501));
}

TEST_F(TeamMatchWindowsTest, TheOpenViewShowsTheCellsPowersRefreshesAndTheCountdownToTheClosing)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    teammatchtest::Open open;
    // Leaves Own1 and Own2, so one side is short while the other keeps its three members.
    open.own.resize(2);
    // Each power is above the signed 32-bit limit of 2147483647, and the sum of 6000000000 is
    // above the unsigned one of 4294967295, so the total has to be added and printed in 64 bits.
    open.own[0].power = 3000000000ULL;
    open.own[1].power = 3000000000ULL;
    // Two free refreshes left on the own side and none on the other: one side must offer the free
    // button, the other the paid one.
    open.refreshSelf = 2;
    open.refreshOther = 0;
    // 3661 seconds are 3600 + 60 + 1, so the hour, minute and second parts each show a 1.
    open.closeAt = serverNow() + 3661;
    deliver(match(), 13502, teammatchtest::openBody(open));
    deliver(window, 13502, teammatchtest::openBody(open));
    EXPECT_TRUE(window->getOpenView()->isVisible());
    EXPECT_FALSE(window->getClosedView()->isVisible());
    EXPECT_STREQ("6000000000", window->getSelfPowerLabel()->getString());
    // Three default opponents of 1000 each.
    EXPECT_STREQ("3000", window->getOtherPowerLabel()->getString());
    EXPECT_TRUE(window->getFreeSelfRefresh()->isVisible());
    EXPECT_FALSE(window->getPaidSelfRefresh()->isVisible());
    EXPECT_FALSE(window->getFreeOtherRefresh()->isVisible());
    EXPECT_TRUE(window->getPaidOtherRefresh()->isVisible());
    EXPECT_STREQ("1小时1分钟1秒", window->getCloseTimeLabel()->getString());
    EXPECT_STREQ("12", window->getRankLabel()->getString());
    EXPECT_STREQ("340", window->getScoreLabel()->getString());

    // Cells are tagged by place across both teams: 0 to 2 for the own slots, 3 to 5 for the
    // opposing ones, hence the i + 3 below.
    auto* first = dynamic_cast<JN_3v3MatchTeamMemberUnit*>(window->getSelfSlot(0)->getChildByTag(0));
    ASSERT_NE(nullptr, first);
    const engine::ccColor3B green = first->getNameLabel()->getColor();
    EXPECT_EQ(0, green.r);
    EXPECT_EQ(250, green.g);
    EXPECT_EQ(124, green.b) << "the player's own name";
    EXPECT_EQ(nullptr, window->getSelfSlot(2)->getChildByTag(2)) << "two members: the third slot stays empty";
    for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, window->getOtherSlot(i)->getChildByTag(i + 3));

    // The countdown stops at its second, and when the clock steps past it.
    serverNow() = open.closeAt - 1;
    window->updateCountdown(1);
    EXPECT_STREQ("1秒", window->getCloseTimeLabel()->getString());
    // Unsigned subtraction of a clock 40 seconds past the closing would give 4294967256 instead of
    // -40. The label must keep its last text rather than show that.
    serverNow() = open.closeAt + 40;
    window->updateCountdown(1);
    EXPECT_STREQ("1秒", window->getCloseTimeLabel()->getString()) << "no wrapped, negative duration";
}

TEST_F(TeamMatchWindowsTest, BackFromTheFightTheCountdownShowsTheTimeLeftAtOnce)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    teammatchtest::Open open;
    open.closeAt = serverNow() + 3661;
    deliver(match(), 13502, teammatchtest::openBody(open));
    deliver(window, 13502, teammatchtest::openBody(open));
    ASSERT_STREQ("1小时1分钟1秒", window->getCloseTimeLabel()->getString());
    // A fight scene goes over the window and is popped 13 seconds later:
    // its paused second has not come round yet when it is back on stage.
    window->onExit();
    // 3661 - 13 leaves 3648 seconds, which is 3600 + 48. No frame runs and updateCountdown is not
    // called before the check, so the new text has to come from onEnter itself.
    serverNow() += 13;
    window->onEnter();
    EXPECT_STREQ("1小时48秒", window->getCloseTimeLabel()->getString());  // no part for zero minutes
}

TEST_F(TeamMatchWindowsTest, TheClosedViewShowsAHeadPerMemberAndTheCountdownToTheNextOpening)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    Body closed;
    // The last number is the next opening, 61 seconds ahead, which reads as one minute and one
    // second. The team list follows directly after it.
    closed.u64(1).u32(77).u32(5).u32(serverNow() + 61);
    teammatchtest::team(closed, teammatchtest::three("Top", 900));
    deliver(match(), 13504, closed.bytes);
    deliver(window, 13504, closed.bytes);
    EXPECT_TRUE(window->getClosedView()->isVisible());
    EXPECT_FALSE(window->getOpenView()->isVisible());
    for (int i = 0; i < 3; ++i) {
        // Stops the test unless the slot holds exactly one child, because the next step takes
        // child 0 without a check.
        ASSERT_EQ(1u, window->getClosedSlot(i)->getChildrenCount()) << i;
        auto* icon = dynamic_cast<JN_3v3RoleIconUnit*>(
                static_cast<engine::CCNode*>(window->getClosedSlot(i)->getChildren()->objectAtIndex(0)));
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ("Top" + std::to_string(i + 1), std::string(icon->getNameLabel()->getString()));
    }
    EXPECT_STREQ("1分钟1秒", window->getNextTimeLabel()->getString());
    bool named = false;
    // Looks only at direct children and skips those that are not labels. rfind with position 0 is
    // a prefix test, so the text after the match's name may vary.
    for (unsigned int i = 0; i < window->getClosedView()->getChildrenCount(); ++i)
        if (auto* line = dynamic_cast<engine::CCLabelTTF*>(
                    static_cast<engine::CCNode*>(window->getClosedView()->getChildren()->objectAtIndex(i))))
            named = named || std::string(line->getString()).rfind("组队对决尚未开启", 0) == 0;
    EXPECT_TRUE(named) << "the closed view names the match as the entrance does";
}

TEST_F(TeamMatchWindowsTest, AListPageIsAskedForAtMostOnceInTenSeconds)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    // Each list page's click handler with the request it sends, so the same timing is run for all
    // three.
    const struct {
        void (JN_3v3MatchMain::*open)(engine::CCObject*);
        uint16_t request;
    } pages[] = {{&JN_3v3MatchMain::onPage2Clicked, 13510},
                 {&JN_3v3MatchMain::onPage3Clicked, 13516},
                 {&JN_3v3MatchMain::onPage4Clicked, 13513}};
    for (const auto& p : pages) {
        // Three openings at 0, 9 and 10 seconds: the first asks, the second is too early, the
        // third asks again, which makes two requests. The list is compared whole, so going back to
        // page 1 must send nothing either.
        const unsigned int start = serverNow();
        const size_t before = sentSoFar().size();
        (window->*p.open)(nullptr);
        window->onPage1Clicked(nullptr);
        serverNow() = start + 9;
        (window->*p.open)(nullptr);
        window->onPage1Clicked(nullptr);
        serverNow() = start + 10;
        (window->*p.open)(nullptr);
        window->onPage1Clicked(nullptr);
        EXPECT_EQ((std::vector<uint16_t>{p.request, p.request}), sentSince(before)) << p.request;
        // Moves the clock well past the last request, so the next page does not start inside the
        // ten seconds of this one.
        serverNow() = start + 100;
    }
}

TEST_F(TeamMatchWindowsTest, ThePagesListTheLadderAndTheReportsLastReceivedFirst)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    // Two records in the order received, alike but for time, name and outcome. Only t == 2 writes
    // a win, so the success text in cell 0 shows that the list is turned round.
    Body own;
    own.u16(2);
    for (uint32_t t : {uint32_t(1), uint32_t(2)}) {
        own.u32(serverNow() - t).u8(t == 2).u32(12).u32(300).u32(5).u16(1).str("a" + std::to_string(t));
        own.u16(0).u16(0);
    }
    window->onPage3Clicked(nullptr);
    deliver(match(), 13517, own.bytes);
    deliver(window, 13517, own.bytes);
    ASSERT_EQ(2u, window->numberOfCellsInTableView(window->getTable()));
    engine::extension::CCTableViewCell* cell = window->tableCellAtIndex(window->getTable(), 0);
    auto* report = dynamic_cast<JN_3v3ReportUnit*>(static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)));
    ASSERT_NE(nullptr, report);
    EXPECT_STREQ("3V3挑战成功", report->getResultLabel()->getString()) << "the second record comes first";
    EXPECT_STREQ("经验x12,金币x300,积分x5", report->getRewardLabel()->getString());
}

TEST_F(TeamMatchWindowsTest, PaidRefreshesNeedTenDiamondsAndFightsNeedEnergyOrOfferItsPurchase)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    QD_RoleData* role = QD_RoleData::getInstance();
    // 4 and 6 make exactly 10: both kinds of gold count together and the limit itself is enough.
    // The second paid click must go out too, so sending a request may not lower the balance held
    // here.
    role->setGold(4);
    role->setGoldBoune(6);
    size_t before = sentSoFar().size();
    window->onPaidSelfRefreshClicked(nullptr, 0);
    window->onPaidOtherRefreshCilcked(nullptr, 0);
    window->onFreeSelfRefreshClicked(nullptr, 0);
    window->onFreeOtherRefreshCilcked(nullptr, 0);
    EXPECT_EQ((std::vector<uint16_t>{13505, 13505, 13505, 13505}), sentSince(before));
    // One short of the price: 4 + 5 = 9.
    role->setGoldBoune(5);
    window->onPaidSelfRefreshClicked(nullptr, 0);
    EXPECT_TRUE(boxShown()) << "9 diamonds ask to top up";
    dropBox();

    role->setEnergy(3);
    before = sentSoFar().size();
    window->onFightClicked(nullptr, 0);
    EXPECT_EQ(std::vector<uint16_t>{13507}, sentSince(before));
    EXPECT_EQ(ByteVector{}, sentBody(13507));

    // Without energy the click leads to buying some. The purchases made are set to the limit,
    // which is read after the VIP level is set and again after it changes: at 16 the limit toast
    // appears, at 15 the box. The max guards the cast, as -1 would become 65535 in 16 bits.
    role->setEnergy(0);
    role->setVipLevel(16);
    role->setEnergyBuyTimes(static_cast<uint16_t>(std::max(0, role->getNowBuyLimit(1))));
    dropToast();
    window->onFightClicked(nullptr, 0);
    EXPECT_EQ("今日的购买体力次数已经达到上限", shownToast());
    role->setVipLevel(15);
    role->setEnergyBuyTimes(static_cast<uint16_t>(std::max(0, role->getNowBuyLimit(1))));
    window->onFightClicked(nullptr, 0);
    EXPECT_TRUE(boxShown()) << "the recharge box";
}

TEST_F(TeamMatchWindowsTest, DraggingAnOwnCellOntoAnotherSwapsThemAndAsksTheServer)
{
    JN_3v3MatchMain* window = openWindow();
    ASSERT_NE(nullptr, window);
    deliver(match(), 13502, teammatchtest::openBody(teammatchtest::Open()));
    deliver(window, 13502, teammatchtest::openBody(teammatchtest::Open()));
    EXPECT_FALSE(window->isDragReady()) << "drags wait for the opening timeline";
    frames(0.5);
    ASSERT_TRUE(window->isDragReady());
    JN_3v3MatchTeamMemberUnit* dragged = window->getSelfCell(0);
    ASSERT_NE(nullptr, dragged);

    // A release outside every slot snaps back and sends nothing.
    size_t before = sentSoFar().size();
    // The slots' places are taken before any touch and serve both as touch targets and as the
    // expected resting places of the cell.
    const engine::CCPoint one = world(window->getSelfSlot(0));
    const engine::CCPoint three = world(window->getSelfSlot(2));
    touchBegin(0, one.x, one.y);
    touchMove(0, 320, 700);
    touchEnd(0, 320, 760);
    frames(0.2);
    // Only 13519 is counted, so other frames sent while the scene runs do not matter.
    const std::vector<uint16_t> none = sentSince(before);
    EXPECT_EQ(0, std::count(none.begin(), none.end(), 13519));
    EXPECT_FLOAT_EQ(one.x, world(dragged).x);
    EXPECT_EQ(-1, window->getDragSource());

    // `before` still marks the time ahead of the first drag. That one sent no 13519, so the single
    // one counted below belongs to this drag.
    touchBegin(0, one.x, one.y);
    touchMove(0, (one.x + three.x) / 2, one.y);
    touchMove(0, three.x, three.y);
    touchEnd(0, three.x, three.y);
    frames(0.2);
    const std::vector<uint16_t> moved = sentSince(before);
    EXPECT_EQ(1, std::count(moved.begin(), moved.end(), 13519));
    // The request names places counted from 1: cell 0 was dropped on slot 2, so it carries 1 and
    // 3. getOrder() counts the same way.
    EXPECT_EQ((ByteVector{1, 3}), sentBody(13519));
    // The cells have changed places already on release, before the server's answer is delivered.
    EXPECT_EQ(dragged, window->getSelfCell(2));
    EXPECT_EQ(3, dragged->getOrder());
    EXPECT_EQ(1, window->getSelfCell(0)->getOrder());
    EXPECT_FLOAT_EQ(three.x, world(dragged).x);

    deliver(match(), 13520, {0});  // the interface takes the waiting indicator away
    // Result 0 accepts the move. Own1 and Own3 trade places in the interface's list while Own2
    // stays in the middle.
    deliver(window, 13520, {0});
    EXPECT_EQ((std::vector<std::string>{"Own3", "Own2", "Own1"}), names(match()->getSelfTeamList()));
    EXPECT_EQ(-1, window->getDragSource());

    // A refusal keeps the list; without a pending drag a reply changes nothing.
    EXPECT_TRUE(window->isDragReady());
    before = sentSoFar().size();
    // No move in between: the release point alone picks the target slot.
    touchBegin(0, one.x, one.y);
    touchEnd(0, world(window->getSelfSlot(1)).x, one.y);
    frames(0.2);
    const std::vector<uint16_t> again = sentSince(before);
    EXPECT_EQ(1, std::count(again.begin(), again.end(), 13519));
    deliver(match(), 13520, {2});
    deliver(window, 13520, {2});
    EXPECT_EQ("不可移动", shownToast());
    EXPECT_EQ((std::vector<std::string>{"Own3", "Own2", "Own1"}), names(match()->getSelfTeamList()));
    dropToast();
    // No drag is pending now, so the answer has only its message to show. The earlier toast was
    // dropped first, so the text read below must be a new one.
    deliver(window, 13520, {1});
    EXPECT_EQ("参数错误", shownToast());
}

TEST_F(TeamMatchWindowsTest, LadderCellsShowMedalsBackgroundsAndTheOwnRowMark)
{
    // Places 1 to 3 show the label sprite for anyone, and the player's own row (role id 100) shows
    // it at other places too. Rank 0 is there because a bare test for 3 or less would let it pass
    // as a medal place.
    const struct {
        uint32_t rank;
        uint32_t roleId;
        bool label;
    } cases[] = {{1, 7, true}, {3, 7, true}, {4, 7, false}, {0, 7, false}, {4, 100, true}, {2, 100, true}};
    for (const auto& c : cases) {
        auto* row = new JN_3v3RankMember();
        row->setRank(c.rank);
        row->setRoleID(c.roleId);
        row->setFightPower(5000000000ULL);
        JN_3v3RankUnit* cell = JN_3v3RankUnit::create(match(), row);
        // Gives up the reference that came with new; the checks below read only the cell.
        row->release();
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(c.label, cell->getLabelSprite()->isVisible()) << c.rank << " " << c.roleId;
        EXPECT_STREQ("5000000000", cell->getPowerLabel()->getString());
    }
    EXPECT_EQ(nullptr, JN_3v3RankUnit::create(nullptr, nullptr));

    // An interface without a row still gives a cell, enough for its click handler, which takes the
    // role id from the cell's tag.
    JN_3v3RankUnit* own = JN_3v3RankUnit::create(match(), nullptr);
    own->setTag(100);
    own->onRoleInfoClicked(nullptr);
    EXPECT_EQ("不能对比自己", shownToast());
    own->setTag(77);
    own->onRoleInfoClicked(nullptr);
    // The whole list of frames is compared, so the click on the own id of 100 must have sent
    // nothing.
    EXPECT_EQ(std::vector<uint16_t>{10419}, sentSoFar());
    EXPECT_EQ((Body().u32(77).u16(0).bytes), sentBody(10419));
}

TEST_F(TeamMatchWindowsTest, ReportCellsReadTheirDatesAndTellTheRightStoryWithEscapedNames)
{
    ASSERT_NE(nullptr, match());
    auto* record = new JN_1v3Record();
    record->setIsWin(true);
    record->setWinName("A<b>");
    record->setGodName("God{x}");
    // One second less than a day of 86400 seconds, the last moment that still reads as today; the
    // full 86400 below reads as one day ago.
    record->setTime(serverNow() - 86399);
    JN_3v3ReportUnit* cell = JN_3v3ReportUnit::create(record);
    ASSERT_NE(nullptr, cell);
    EXPECT_STREQ("今日", cell->getTimeLabel()->getString());
    EXPECT_STREQ("God{x} 的1V3战报", cell->getTitleLabel()->getString());
    const std::string story = JN_3v3ReportUnit::story(*record);
    EXPECT_EQ(std::string::npos, story.find("<b>")) << "a name cannot open a tag";
    EXPECT_NE(std::string::npos, story.find("的大腿")) << "won with different names";
    record->setTime(serverNow() - 86400);
    // The label follows the record only when the data is set again, so every change to the record
    // is followed by this call.
    cell->setData(record);
    EXPECT_STREQ("1天前", cell->getTimeLabel()->getString());
    // A report 500 seconds in the future: an unsigned difference would wrap to a huge number of
    // days, so this has to fall back to today.
    record->setTime(serverNow() + 500);
    cell->setData(record);
    EXPECT_STREQ("今日", cell->getTimeLabel()->getString()) << "a clock behind the report";

    // The story takes its wording from two things, the outcome and whether both names are equal;
    // this is a win with equal names.
    record->setWinName("God{x}");
    EXPECT_NE(std::string::npos, JN_3v3ReportUnit::story(*record).find("拿下三杀")) << "equal names";
    record->setIsWin(false);
    EXPECT_NE(std::string::npos, JN_3v3ReportUnit::story(*record).find("躺尸小队")) << "lost";
    // The bytes ff and fe occur nowhere in valid UTF-8. The explicit length takes all six bytes:
    // these two, the space and three letters.
    record->setWinName(std::string("\xff\xfe bad", 6));
    cell->setData(record);  // invalid UTF-8 in the story: laid out, no crash
    record->release();

    auto* own = new JN_3v3Record();
    own->setIsWin(false);
    JN_3v3ReportUnit* lost = JN_3v3ReportUnit::create(own);
    ASSERT_NE(nullptr, lost);
    EXPECT_STREQ("3V3挑战失败", lost->getResultLabel()->getString());
    const engine::ccColor3B grey = lost->getResultLabel()->getColor();
    EXPECT_EQ(215, grey.r);

    // The replay asks for the record's fights, a count of 0 too.
    lost->onReplayClicked(nullptr, 0);
    // Released only after the click, which needs the record to build its request.
    own->release();
    EXPECT_EQ(std::vector<uint16_t>{13525}, sentSoFar());
    // A 16-bit count of zero and nothing after it.
    EXPECT_EQ((ByteVector{0, 0}), sentBody(13525));
}

}  // namespace teammatchwindowstest
