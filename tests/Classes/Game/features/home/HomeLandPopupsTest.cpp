// The Home Land's pop-ups over the own base: the unlock confirmation with what
// the next machine needs, and the seed window with its free, held and priced
// seeds, each handing its choice to the main window that pushed it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox2.h"
#include "model/home/JN_HomeSteadData.h"
#include "features/home/JN_LayerHomeLandChooseSeed.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_LayerMachineInformation.h"
#include "model/social/QD_FriendManager.h"
#include "features/home/JN_LayerUnLockMachineRemind.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "features/home/JN_NodeHomeLandSeed.h"
#include "features/player/JN_LayerItemDetail.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/QD_RoleData.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

// Each helper feeds the home interface the server message for a base, builds the main window from
// what was stored and adds it to the scene. Both return null if the window has another class, so
// every caller asserts before using it.
class HomeLandPopups : public hometest::HomeLandTest {
protected:
    // The visit is requested before its answer is delivered, as in play. It leaves 20207 among the
    // sent messages, so a test that compares the whole list after calling this must count it.
    JN_LayerHomeLandMain* friendBase(const std::vector<hometest::Machine>& machines)
    {
        JN_HomeLandInterface* home = homeland();
        home->goFriendStead(7001);
        Body b;
        // A friend's answer starts with the role id, here the same 7001 the visit asked for; the
        // own base's 20206 carries no id and starts with the stead itself.
        b.u32(7001);
        hometest::stead(b, hometest::Information("Pal"), machines);
        deliver(home, 20208, b.bytes);
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(home->getFriendStead()));
        if (window) scene->addChild(window);
        return window;
    }
    // Delivers the own stead without asking for it, so the list of sent messages is still empty
    // afterwards. Every call adds one more window to the scene; a test that calls it in a loop has
    // to remove the previous one.
    JN_LayerHomeLandMain* ownBase(const std::vector<hometest::Machine>& machines)
    {
        JN_HomeLandInterface* home = homeland();
        Body b;
        hometest::stead(b, hometest::Information("Me"), machines);
        deliver(home, 20206, b.bytes);
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(home->getSelfStead()));
        if (window) scene->addChild(window);
        return window;
    }
};

TEST_F(HomeLandPopups, TheUnlockConfirmationShowsTheNeedsAndHandsTheNumberToTheBase)
{
    // With machines 1 to 3 unlocked, number 4 is the next to unlock. Slots count from zero, so its
    // widget is slot 3.
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}, {3}});
    ASSERT_NE(nullptr, own);
    // The fourth machine's unlock button pushes the confirmation over the base.
    own->getMachineSlot(3)->onUnlockClicked(nullptr, 0);
    auto* remind = dynamic_cast<JN_LayerUnLockMachineRemind*>(own->getSubLayer());
    ASSERT_NE(nullptr, remind);
    EXPECT_EQ(own, remind->getParent());
    // Level 30 and count 200 come from the row of machine 4. A laid-out label reads "0", so these
    // values also prove that the row was found.
    EXPECT_EQ(std::string("30"), remind->getLevelLabel()->getString());
    EXPECT_EQ(std::string("200"), remind->getCountLabel()->getString());

    // Cancelling takes the pop-up off the base, so `remind` must not be used after this; the
    // second round fetches a new one from getSubLayer().
    remind->onCancelClicked(nullptr, 0);
    EXPECT_EQ(nullptr, own->getSubLayer());
    EXPECT_TRUE(sentSoFar().empty());

    own->getMachineSlot(3)->onUnlockClicked(nullptr, 0);
    remind = dynamic_cast<JN_LayerUnLockMachineRemind*>(own->getSubLayer());
    ASSERT_NE(nullptr, remind);
    remind->onComformClicked(nullptr, 0);
    EXPECT_EQ(nullptr, own->getSubLayer());
    ASSERT_EQ((std::vector<uint16_t>{20209}), sentSoFar());
    // The body is a single byte holding the machine number 4, not the slot index 3.
    EXPECT_EQ((ByteVector{4}), sentBody(20209));
    EXPECT_TRUE(waiting());
}

TEST_F(HomeLandPopups, TheUnlockConfirmationClosesAloneAndKeepsItsLabelsWithoutARow)
{
    // Confirming without a main window above sends nothing and still closes.
    auto* remind = dynamic_cast<JN_LayerUnLockMachineRemind*>(homeland()->createUnlockMachineRemindDialog(4));
    ASSERT_NE(nullptr, remind);
    // Closing takes the pop-up off the scene, which may drop the last reference. The extra retain
    // keeps it alive for the getParent() check below and is balanced by the release after it.
    remind->retain();
    scene->addChild(remind);
    remind->onComformClicked(nullptr, 0);
    EXPECT_EQ(nullptr, remind->getParent());
    remind->release();
    EXPECT_TRUE(sentSoFar().empty());

    // Machine 9 has no row: the labels stay as laid out.
    auto* unknown = dynamic_cast<JN_LayerUnLockMachineRemind*>(homeland()->createUnlockMachineRemindDialog(9));
    ASSERT_NE(nullptr, unknown);
    EXPECT_EQ(std::string("0"), unknown->getLevelLabel()->getString());
    EXPECT_EQ(std::string("0"), unknown->getCountLabel()->getString());
}

/// The cell at `index` of a row.
JN_NodeHomeLandSeed* cellOf(engine::CCNode* row, unsigned int index)
{
    // Gives null for a missing row, a row without children, an index past the end or a child of
    // another class, so callers need only one null check before they use the cell.
    engine::CCArray* children = row ? row->getChildren() : nullptr;
    if (!children || index >= children->count()) return nullptr;
    return dynamic_cast<JN_NodeHomeLandSeed*>(children->objectAtIndex(index));
}

// Reads the node's own visible flag and not that of its parents. A member that does not exist
// counts as hidden, so a false result does not prove that the name is right.
bool shown(JN_NodeHomeLandSeed* cell, const char* member)
{
    engine::CCNode* node = cell->getMember(member);
    return node && node->isVisible();
}

std::string text(JN_NodeHomeLandSeed* cell, const char* member)
{
    auto* label = dynamic_cast<engine::CCLabelTTF*>(cell->getMember(member));
    return label ? label->getString() : "<none>";
}

TEST_F(HomeLandPopups, TheSeedWindowLaysOutTheRowsWithTheirStatesAndProducts)
{
    // The level must be set before the window is built, because the cells work out their product
    // values from the row of the player's level.
    QD_RoleData::getInstance()->setLevel(30);
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}});
    ASSERT_NE(nullptr, own);
    own->onMachineSeeding(2);
    auto* window = dynamic_cast<JN_LayerHomeLandChooseSeed*>(own->getSubLayer());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(2, window->getMachineNumber());

    // Coin seeds 30001 (free) and 30002 (50 diamonds), reputation seed 30101.
    ASSERT_EQ(2u, window->getCoinRow()->getChildrenCount());
    ASSERT_EQ(1u, window->getReputationRow()->getChildrenCount());
    JN_NodeHomeLandSeed* a = cellOf(window->getCoinRow(), 0);
    JN_NodeHomeLandSeed* b = cellOf(window->getCoinRow(), 1);
    JN_NodeHomeLandSeed* c = cellOf(window->getReputationRow(), 0);
    // One check for all three cells, since the lines below read them without looking for null
    // again.
    ASSERT_TRUE(a && b && c);
    const float w = a->getContentSize().width;
    const float h = a->getContentSize().height;
    ASSERT_GT(w, 0.f);
    // Cells are placed by their centres, side by side from the row's left edge: with a width of
    // 180 they stand at x 90 and 270. Each row starts again at the left, so the reputation seed
    // has the same x as the first coin seed.
    EXPECT_FLOAT_EQ(w / 2, a->getPosition().x);
    EXPECT_FLOAT_EQ(3 * w / 2, b->getPosition().x);
    EXPECT_FLOAT_EQ(w / 2, c->getPosition().x);
    EXPECT_FLOAT_EQ(h / 2, c->getPosition().y);
    // Only the first coin cell serves the tutorial and holds anchors for it. An anchor array that
    // was never created counts as empty here.
    EXPECT_TRUE(a->isTutorial());
    EXPECT_FALSE(b->isTutorial());
    EXPECT_FALSE(c->isTutorial());
    EXPECT_GT(a->getTutorialAnchors() ? a->getTutorialAnchors()->count() : 0u, 0u);
    EXPECT_EQ(0u, b->getTutorialAnchors() ? b->getTutorialAnchors()->count() : 0u);

    // The free, pay and have nodes exclude each other: the free seed shows the first with one
    // usable piece, the priced one shows the second with none.
    EXPECT_TRUE(shown(a, "node_free"));
    EXPECT_FALSE(shown(a, "node_pay"));
    EXPECT_FALSE(shown(a, "node_have"));
    EXPECT_EQ(1, a->getUsableCount());
    EXPECT_FALSE(shown(b, "node_free"));
    EXPECT_TRUE(shown(b, "node_pay"));
    EXPECT_FALSE(shown(b, "node_have"));
    EXPECT_EQ("50", text(b, "ttf_price"));
    EXPECT_EQ(0, b->getUsableCount());
    EXPECT_EQ("30", text(c, "ttf_price"));

    // The level-30 row: coin 2000 per step above the first coin seed, reputation 40.
    EXPECT_EQ("2000", text(a, "m_pProductValue"));
    // Seed 30001 counts as step one and 30002 as step two, so at 2000 per step the second cell
    // shows 2 x 2000 = 4000.
    EXPECT_EQ("4000", text(b, "m_pProductValue"));
    EXPECT_EQ("40", text(c, "m_pProductValue"));
}

TEST_F(HomeLandPopups, AFreeSeedSowsAtOnceAndAPricedOneOnlyAfterConfirming)
{
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}});
    ASSERT_NE(nullptr, own);
    own->onMachineSeeding(2);
    auto* window = dynamic_cast<JN_LayerHomeLandChooseSeed*>(own->getSubLayer());
    ASSERT_NE(nullptr, window);

    // A priced seed asks first; "取消" sends nothing and keeps the window.
    JN_NodeHomeLandSeed* priced = cellOf(window->getCoinRow(), 1);
    ASSERT_NE(nullptr, priced);
    priced->onSeedSelectClicked(nullptr);
    // The question box hangs on the running scene and not on the seed window, so it is looked up
    // by its tag there, while getSubLayer() still returns the seed window.
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(std::string("提示"), box->getTitleLabel()->getString());
    EXPECT_EQ("主人，购买" + priced->getSeedName() + "，需要消耗50钻石哟！", box->getTextLabel()->getString());
    box->onBackClicked(nullptr, 0);
    EXPECT_EQ(window, own->getSubLayer());
    EXPECT_TRUE(sentSoFar().empty());

    // "确定" sows it and closes the window.
    priced->onSeedSelectClicked(nullptr);
    // The second tap opens its own box; the pointer from the cancelled one must not be used again.
    box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(nullptr, box);
    box->onConfirmClicked(nullptr, 0);
    EXPECT_EQ(nullptr, own->getSubLayer());
    ASSERT_EQ((std::vector<uint16_t>{20215}), sentSoFar());
    // Machine number 2 in one byte, then the seed id in two bytes with the high one first: 0x7532
    // is 30002.
    EXPECT_EQ((ByteVector{2, 0x75, 0x32}), sentBody(20215));

    // The free seed is chosen at the first tap, without a box.
    own->onMachineSeeding(2);
    window = dynamic_cast<JN_LayerHomeLandChooseSeed*>(own->getSubLayer());
    ASSERT_NE(nullptr, window);
    JN_NodeHomeLandSeed* free = cellOf(window->getCoinRow(), 0);
    ASSERT_NE(nullptr, free);
    free->onSeedSelectClicked(nullptr);
    EXPECT_EQ(nullptr, own->getSubLayer());
    // Reading the sent messages does not clear them, so the first sowing is still in the list and
    // the free seed adds the second 20215.
    EXPECT_EQ((std::vector<uint16_t>{20215, 20215}), sentSoFar());
}

/// The menu items under `node`, leaving out those of `skip`.
void menuItems(engine::CCNode* node, engine::CCNode* skip, std::vector<engine::CCMenuItem*>& out)
{
    // Meeting `skip` ends the descent, so its whole subtree is left out and not just the node
    // itself. Passing null for `skip` collects everything.
    if (!node || node == skip) return;
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) out.push_back(item);
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            menuItems(static_cast<engine::CCNode*>(children->objectAtIndex(i)), skip, out);
}

// A node's position is given in its parent's space, so the parent does the conversion and must not
// be null. The result is the middle of the node only while its anchor point is the middle, as it
// is by default for menu items.
engine::CCPoint centre(engine::CCNode* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

TEST_F(HomeLandPopups, ASeedsDetailOverTheShieldedSeedWindowAnswersItsCloseAndNothingBelow)
{
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}});
    ASSERT_NE(nullptr, own);
    own->onMachineSeeding(2);
    auto* window = dynamic_cast<JN_LayerHomeLandChooseSeed*>(own->getSubLayer());
    ASSERT_NE(nullptr, window);
    JN_NodeHomeLandSeed* free = cellOf(window->getCoinRow(), 0);
    ASSERT_NE(nullptr, free);
    // Collected while nothing covers the window; these are the spots tapped later, once the detail
    // lies on top.
    std::vector<engine::CCMenuItem*> below;
    menuItems(free, nullptr, below);
    ASSERT_FALSE(below.empty());

    // 详情 of the free seed: the detail opens on the running scene.
    free->onItemClicked(nullptr);
    // Searches the scene's direct children anew on every call, so the check after closing does not
    // have to touch the removed `detail`.
    auto details = [&] {
        std::vector<JN_LayerItemDetail*> found;
        for (engine::CCObject* child : *scene->getChildren())
            if (auto* detail = dynamic_cast<JN_LayerItemDetail*>(child)) found.push_back(detail);
        return found;
    };
    ASSERT_EQ(1u, details().size());
    JN_LayerItemDetail* detail = details().front();

    // A tap on a seed's buttons under the pop-up reaches none of them.
    for (engine::CCMenuItem* item : below) {
        // These are real taps at screen positions and not direct handler calls, because the point
        // is which layer receives the touch. One that got through could open a second detail or
        // sow the seed, which the three checks after the loop would show.
        const engine::CCPoint at = centre(item);
        tap(at.x, at.y);
    }
    EXPECT_EQ(1u, details().size());
    EXPECT_EQ(window, own->getSubLayer());
    EXPECT_TRUE(sentSoFar().empty());

    // Its close button removes it and leaves the seed window as it was.
    std::vector<engine::CCMenuItem*> ownButtons;
    // The detail's own getMenuUntouch() is left out, so exactly one item should remain, the close
    // button. The count is asserted because the next step taps whatever comes first.
    menuItems(detail, detail->getMenuUntouch(), ownButtons);
    ASSERT_EQ(1u, ownButtons.size());
    const engine::CCPoint close = centre(ownButtons.front());
    tap(close.x, close.y);
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(window, own->getSubLayer());
    EXPECT_TRUE(sentSoFar().empty());
}

TEST_F(HomeLandPopups, ASeedWindowWithoutAMainWindowStaysOpenAndSendsNothing)
{
    auto* window = dynamic_cast<JN_LayerHomeLandChooseSeed*>(homeland()->createChooseSeedDialog(1));
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    JN_NodeHomeLandSeed* free = cellOf(window->getCoinRow(), 0);
    ASSERT_NE(nullptr, free);
    free->onSeedSelectClicked(nullptr);
    // Unlike the unlock confirmation, which closes even without a main window, the seed window
    // stays on the scene when there is nobody to take the choice.
    EXPECT_EQ(scene, window->getParent());
    EXPECT_TRUE(sentSoFar().empty());
}

std::string text(JN_LayerMachineInformation* info, const char* member)
{
    auto* label = dynamic_cast<engine::CCLabelTTF*>(info->getMember(member));
    return label ? label->getString() : "<none>";
}

bool shown(JN_LayerMachineInformation* info, const char* member)
{
    engine::CCNode* node = info->getMember(member);
    return node && node->isVisible();
}

TEST_F(HomeLandPopups, TheOwnMachinesInformationAddsTheBonusesAndOffersUprooting)
{
    QD_RoleData::getInstance()->setLevel(30);
    const uint32_t now = hometest::serverNow();
    // The values used here are the machine's number, its seed, the time it ripens and, in fifth
    // place, the charge in percent. Machine 1 has a charge of 10, machine 2 has none.
    JN_LayerHomeLandMain* own = ownBase({{1, 30002, now + 900, 0, 10}, {2, 30001, now + 600}});
    ASSERT_NE(nullptr, own);
    own->onViewMachineInfo(1);
    auto* info = dynamic_cast<JN_LayerMachineInformation*>(own->getSubLayer());
    ASSERT_NE(nullptr, info);
    frame();
    // Seed 30002 at level 30 yields 4000; no pet, a charge of 10%.
    EXPECT_EQ(4000, info->getBaseProduct());
    EXPECT_EQ("4000", text(info, "m_pItemProduct"));
    EXPECT_EQ("0%", text(info, "m_pMonsterAddPersents"));
    EXPECT_EQ("10%", text(info, "m_pEngeryAddPersents"));
    // The total adds the bonuses to the base product: 4000 + 0% + 10% = 4400.
    EXPECT_EQ("4400", text(info, "m_pTotalProduct"));
    // In the own base only uprooting is offered; both the charge button and the node that replaces
    // it during a running charge stay hidden.
    EXPECT_TRUE(shown(info, "m_pBtnRootUp"));
    EXPECT_FALSE(shown(info, "m_pBtnAddEngery"));
    EXPECT_FALSE(shown(info, "m_pNodeUnAddEngery"));
    EXPECT_EQ("00时15分00秒", text(info, "m_pCountDownText"));

    // The embedded widget is display-only and offers neither charge nor uproot.
    engine::CCArray* held = info->getMember("m_pNodeMachine")->getChildren();
    ASSERT_TRUE(held && held->count() == 1);
    auto* widget = dynamic_cast<JN_NodeHomeLandMachine*>(held->objectAtIndex(0));
    ASSERT_NE(nullptr, widget);
    // The button may be absent or merely hidden; both count as not offered.
    EXPECT_FALSE(widget->getMember("btn_addEnergy") && widget->getMember("btn_addEnergy")->isVisible());
    EXPECT_FALSE(widget->getMember("btn_uproot") && widget->getMember("btn_uproot")->isVisible());
    // A tap on the embedded widget must not open anything, or the information pop-up would no
    // longer be the base's sub-layer.
    widget->onMachineClicked(nullptr);
    EXPECT_EQ(info, own->getSubLayer());

    // Another machine's uproot keeps the button; this one's disables it.
    auto* uproot = dynamic_cast<engine::extension::CCControlButton*>(info->getMember("m_pBtnRootUp"));
    // The pop-up receives the uproot answers of all machines and compares the number in the body
    // with its own, so 2 changes nothing and 1 disables the button.
    deliver(info, 20212, Body().u8(2).bytes);
    EXPECT_TRUE(uproot->isEnabled());
    deliver(info, 20212, Body().u8(1).bytes);
    EXPECT_FALSE(uproot->isEnabled());

    // The uproot button asks the base for confirmation.
    info->onRootUpClicked(nullptr, 0);
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag));
}

TEST_F(HomeLandPopups, TheInformationsMachineShowsHowFarItsSeedHasGrown)
{
    // Seed 30001 grows in 600 s. A machine sown a moment ago, seen on a
    // clock a few seconds behind the server's, has not grown at all.
    const uint32_t now = hometest::serverNow();
    // The percentage is the time grown over the 600 s: with 150 s left it is (600 - 150) / 600 =
    // 75%. With 607 s left it would fall below zero and is held at 0.00%, while the countdown
    // still shows the full 10 minutes and 7 seconds.
    const struct {
        uint32_t end;
        const char* percent;
        const char* countdown;
    } cases[] = {
            {now + 607, "0.00%", "00时10分07秒"},
            {now + 600, "0.00%", "00时10分00秒"},
            {now + 150, "75.00%", "00时02分30秒"},
    };
    for (const auto& c : cases) {
        JN_LayerHomeLandMain* own = ownBase({{1, 30001, c.end}});
        ASSERT_NE(nullptr, own);
        own->onViewMachineInfo(1);
        auto* info = dynamic_cast<JN_LayerMachineInformation*>(own->getSubLayer());
        ASSERT_NE(nullptr, info);
        engine::CCArray* held = info->getMember("m_pNodeMachine")->getChildren();
        ASSERT_TRUE(held && held->count() == 1);
        auto* widget = dynamic_cast<JN_NodeHomeLandMachine*>(held->objectAtIndex(0));
        ASSERT_NE(nullptr, widget);
        auto* bar = dynamic_cast<engine::CCLabelTTF*>(widget->getMember("ttf_progress_bar"));
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(c.percent, std::string(bar->getString())) << c.countdown;
        EXPECT_EQ(c.countdown, text(info, "m_pCountDownText"));
        // Each pass builds a new base from a new message, so the old window leaves the scene
        // first, together with its pop-up.
        own->removeFromParentAndCleanup(true);
    }
}

TEST_F(HomeLandPopups, AFriendsChargedMachineCountsTheChargeDownAndThenOffersCharging)
{
    // The friend must be listed with a level before the base opens, since the product is taken
    // from the friend's level and a role not listed counts as level 1.
    hometest::listFriend(7001, 18);
    const uint32_t now = hometest::serverNow();
    JN_LayerHomeLandMain* visit = friendBase({{1, 30001, now + 600, 0, 5, now + 90}});
    ASSERT_NE(nullptr, visit);
    visit->onViewMachineInfo(1);
    auto* info = dynamic_cast<JN_LayerMachineInformation*>(visit->getSubLayer());
    ASSERT_NE(nullptr, info);
    // The friend's level 18: seed 30001 yields 1000.
    EXPECT_EQ("1000", text(info, "m_pItemProduct"));
    // 1000 plus the charge of 5% gives 1050.
    EXPECT_EQ("1050", text(info, "m_pTotalProduct"));
    EXPECT_FALSE(shown(info, "m_pBtnRootUp"));
    EXPECT_FALSE(shown(info, "m_pBtnAddEngery"));
    EXPECT_TRUE(shown(info, "m_pNodeUnAddEngery"));
    EXPECT_TRUE(pumpUntil([&] { return text(info, "m_pCoolDownText") == "00时01分30秒"; }));
    // Moves the server clock itself, so no real time has to pass: 90 s less 30 s leaves one minute
    // on the next frame.
    hometest::serverNow() = now + 30;
    frame();
    EXPECT_EQ("00时01分00秒", text(info, "m_pCoolDownText"));

    // At expiry the stop time is cleared and the charge is offered.
    hometest::serverNow() = now + 91;
    frame();
    // The record itself changes, not just the labels: a stop time of 0 means that no charge is
    // running. The countdown stops at zero although the clock is already one second past the end.
    EXPECT_EQ(0u, info->getMachineRecord()->getAddEnergyStopTime());
    EXPECT_EQ("00时00分00秒", text(info, "m_pCoolDownText"));
    EXPECT_TRUE(shown(info, "m_pBtnAddEngery"));
    EXPECT_FALSE(shown(info, "m_pNodeUnAddEngery"));

    // Charging: the waiting indicator and 20223 {friend, machine}.
    info->onAddEngeryClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    // 20207 is left from opening the friend's base; only 20223 comes from the charge button.
    ASSERT_EQ((std::vector<uint16_t>{20207, 20223}), sentSoFar());
    // The friend's id takes four bytes with the highest first, 0x1b59 being 7001, and the machine
    // number one byte.
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59, 1}), sentBody(20223));
    // The answer (stored by the interface first) hides the button and raises the bonus.
    const ByteVector answer = Body().u32(7001).u8(1).u8(0).u32(15).u32(now + 400).u16(0).bytes;
    // The order matters: the interface stores the new charge of 15 and its stop time, and the
    // pop-up then refreshes from the stored record. The stop time now + 400 lies ahead of the
    // clock at now + 91, so charging is not offered again.
    deliver(homeland(), 20224, answer);
    deliver(info, 20224, answer);
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(shown(info, "m_pBtnAddEngery"));
    EXPECT_EQ("15%", text(info, "m_pEngeryAddPersents"));
}

TEST_F(HomeLandPopups, AnInformationPopUpForAMachineAboveTheHighestStaysAsLaidOut)
{
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}});
    ASSERT_NE(nullptr, own);
    auto* info = dynamic_cast<JN_LayerMachineInformation*>(
            homeland()->createMachineInfoByNumber(homeland()->getSelfStead(), 5));
    ASSERT_NE(nullptr, info);
    // Only two machines exist, so number 5 finds no record. The pop-up is still created, with its
    // labels untouched and no widget embedded.
    EXPECT_EQ(nullptr, info->getMachineRecord());
    EXPECT_EQ("0", text(info, "m_pTotalProduct"));
    EXPECT_EQ(0u, info->getMember("m_pNodeMachine")->getChildrenCount());
}

TEST_F(HomeLandPopups, AFriendsLevelIsTheListedOneAndOneForARoleNotListed)
{
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    hometest::listFriend(7001, 18);
    EXPECT_EQ(18, friends->getFriendLevel(7001));
    EXPECT_TRUE(friends->isListed(QD_FriendManager::kFriendList, 7001));
    // The fallback is 1 and not 0, so a role that is not listed still has a usable level.
    EXPECT_EQ(1, friends->getFriendLevel(7002));
}

}  // namespace
