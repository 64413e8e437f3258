// The Home Land main window over the own and a friend's stead: the player's
// own counters in both, the base's name and buttons, the friend's log, the way
// back home in place, the replies that redraw it and the requests its calls
// send; and the registry opening it in the main scene's main slot.

#include <gtest/gtest.h>

#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadError.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_LayerHomeLandRecord.h"
#include "features/home/JN_LayerHomeLandRule.h"
#include "shell/main/QD_SceneMain.h"
#include "model/player/QD_RoleData.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

// Feeds hand-built server replies to the Home Land main window and checks what it draws and what
// it sends. Replies delivered to the interface fill the steads, and a window is then opened over
// one of them, so a stead has to be delivered before open() is called. Later replies go to the
// window itself, which changes the shown stead or redraws its counters. Requests are read back in
// sending order, so an exact list of ids also proves that the other calls sent nothing. The last
// test goes through the main scene and a push from the test server instead.
class HomeLandMain : public hometest::HomeLandTest {
protected:
    /// The own stead: fusions 4, charges 2, machines 1 (growing) and 2 (empty).
    void ownStead(JN_HomeLandInterface* home, uint64_t petUid = 0)
    {
        // The two counters differ so that a mix-up shows: the window must print 4 in
        // ttf_xunoutimes and 2 in ttf_energy.
        hometest::Information info("Me", 2, 4);
        info.monsterUid = petUid;
        Body b;
        hometest::stead(b, info, {{1, 30001, hometest::serverNow() + 900}, {2}});
        deliver(home, 20206, b.bytes);
    }
    void friendStead(JN_HomeLandInterface* home, uint32_t roleId, const std::string& name)
    {
        Body b;
        // The role id comes before the stead record here, while the own stead's reply 20206 starts
        // with the record at once.
        b.u32(roleId);
        // Both counters are 9, unlike the own stead's 2 and 4, so a window printing the friend's
        // values would fail the visit test.
        hometest::Information info(name, 9, 9);
        hometest::stead(b, info, {{1}, {2}, {3}});
        deliver(home, 20208, b.bytes);
    }
    JN_LayerHomeLandMain* open(JN_HomeLandInterface* home, JN_HomeSteadData* stead)
    {
        // The cast gives null for a missing layer or one of another class, so callers assert the
        // result before using it. Once added, the window is kept alive by the scene.
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(stead));
        if (window) scene->addChild(window);
        return window;
    }
    static std::string text(JN_LayerHomeLandMain* window, const char* member)
    {
        engine::CCLabelTTF* label = window->getLabel(member);
        return label ? label->getString() : "<none>";
    }
    static bool shown(JN_LayerHomeLandMain* window, const char* member)
    {
        engine::extension::CCControlButton* button = window->getButton(member);
        // A missing button counts as hidden; an expectation of true therefore proves both that the
        // button exists and that it is visible.
        return button && button->isVisible();
    }
    static ByteVector friendLogs(uint32_t roleId, int n)
    {
        Body b;
        // The body is the friend's role id, a 16-bit count and then that many log records, named
        // Guest0, Guest1 and so on.
        b.u32(roleId).u16(n);
        for (int i = 0; i < n; ++i) hometest::log(b, {"Guest" + std::to_string(i)});
        return b.bytes;
    }
};

TEST_F(HomeLandMain, TheOwnBaseShowsThePlayersCountersNameAndButtons)
{
    JN_HomeLandInterface* home = homeland();
    ownStead(home);
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setCoin(123456);
    role->setGold(70);
    role->setGoldBoune(5);
    role->setReputation(321);
    JN_LayerHomeLandMain* window = open(home, home->getSelfStead());
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->isOwnBase());
    // The own base has a fixed title: the stead's player name "Me" does not appear in it, while a
    // friend's title starts with the friend's name.
    EXPECT_EQ("我的炼金工厂", text(window, "ttf_homename"));
    // From 10000 on the coins are shown in units of 万 with the rest cut off: 123456 / 10000 gives
    // 12.
    EXPECT_EQ("12万", text(window, "ttf_coin"));
    // The gold label adds both kinds of gold: 70 + 5 = 75.
    EXPECT_EQ("75", text(window, "ttf_goldNum"));
    EXPECT_EQ("321", text(window, "ttf_reputation"));
    EXPECT_EQ("4", text(window, "ttf_xunoutimes"));
    EXPECT_EQ("2", text(window, "ttf_energy"));
    EXPECT_TRUE(shown(window, "btn_addmonster"));
    EXPECT_FALSE(shown(window, "btn_moveback"));
    EXPECT_TRUE(shown(window, "btn_record"));
    for (int i = 0; i < JN_LayerHomeLandMain::kSlots; ++i) EXPECT_NE(nullptr, window->getMachineHolder(i)) << i;

    // The role's pushes redraw the counters: 99999 stays whole.
    role->setCoin(99999);
    // The body is empty because the new values are already in the role data; the message merely
    // tells the window to read them again.
    deliver(window, 10110, {});
    EXPECT_EQ("99999", text(window, "ttf_coin"));
    role->setReputation(400);
    deliver(window, 10111, {});
    EXPECT_EQ("400", text(window, "ttf_reputation"));
    role->setGold(1);
    deliver(window, 10109, {});
    // The bound gold of 5 is still set, so 1 + 5 = 6.
    EXPECT_EQ("6", text(window, "ttf_goldNum"));

    // A guardian pet hides the choice button.
    ownStead(home, 77);
    // The stead reply went to the interface and not to the window, so the buttons are refreshed by
    // hand.
    window->updateButton();
    EXPECT_FALSE(shown(window, "btn_addmonster"));
}

TEST_F(HomeLandMain, AFriendsBaseKeepsTheOwnCountersAndTurnsIntoTheOwnBaseInPlace)
{
    JN_HomeLandInterface* home = homeland();
    ownStead(home);
    friendStead(home, 7001, "Pal");
    JN_LayerHomeLandMain* window = open(home, home->getFriendStead());
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(window->isOwnBase());
    EXPECT_EQ("Pal的炼金工厂", text(window, "ttf_homename"));
    // 4 and 2 come from the own stead; the friend's stead holds 9 for both.
    EXPECT_EQ("4", text(window, "ttf_xunoutimes"));
    EXPECT_EQ("2", text(window, "ttf_energy"));
    EXPECT_TRUE(shown(window, "btn_moveback"));
    EXPECT_FALSE(shown(window, "btn_addmonster"));

    // The log button asks for the friend's log; only that friend's answer opens it.
    window->onRecordLogClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20228}), sentIds(1));
    // The role id is sent as four bytes, highest first: 7001 is 0x1b59.
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59}), sentBody(20228));
    // An answer for role 7002 does not match the visited 7001: no layer opens, yet the wait that
    // the request began still ends.
    deliver(window, 20229, friendLogs(7002, 2));
    EXPECT_EQ(nullptr, window->getSubLayer());
    EXPECT_FALSE(waiting());
    deliver(window, 20229, friendLogs(7001, 2));
    auto* logs = dynamic_cast<JN_LayerHomeLandRecord*>(window->getSubLayer());
    ASSERT_NE(nullptr, logs);
    ASSERT_EQ(2u, logs->getLogs()->count());
    for (unsigned int i = 0; i < 2; ++i)
        EXPECT_EQ("Pal", static_cast<JN_HomeSteadLog*>(logs->getLogs()->objectAtIndex(i))->getTarget()) << i;
    // The log layer is taken away before the window changes base, so the pointer must not be used
    // after this line.
    logs->removeFromParentAndCleanup(true);

    // Back home in place, with no request; a late friend's log opens nothing.
    window->onMoveBackClicked(nullptr, 0);
    EXPECT_TRUE(window->isOwnBase());
    // The window points at the interface's own stead object, so going home needs no new data from
    // the server.
    EXPECT_EQ(home->getSelfStead(), window->getStead());
    EXPECT_EQ("我的炼金工厂", text(window, "ttf_homename"));
    EXPECT_FALSE(shown(window, "btn_moveback"));
    EXPECT_TRUE(shown(window, "btn_addmonster"));
    deliver(window, 20229, friendLogs(7001, 1));
    EXPECT_EQ((std::vector<uint16_t>{20228}), sentSoFar());
}

TEST_F(HomeLandMain, RepliesApplyToTheShownSteadOnlyAndErrorsToast)
{
    JN_HomeLandInterface* home = homeland();
    ownStead(home);
    JN_LayerHomeLandMain* window = open(home, home->getSelfStead());
    ASSERT_NE(nullptr, window);

    struct Case {
        uint8_t code;
        const char* toast;
    };
    // Code 255 wraps onto the table's code 3.
    for (const Case& c : {Case{8, "钻石不足"}, Case{7, "没有该机器"}, Case{13, "种子不存在"}}) {
        deliver(window, 20204, {c.code});
        // The code is printed as an int because a uint8_t would be streamed as a character.
        EXPECT_EQ(c.toast, toastText()) << int(c.code);
    }
    deliver(window, 20204, {255});
    EXPECT_EQ(getHomeSteadError(3), toastText());

    // Sowing machine 2 copies the whole record; a machine the stead lacks changes nothing.
    Body sown;
    hometest::machine(sown, {2, 30002, 5000});
    deliver(window, 20216, sown.bytes);
    // This pointer is kept for the rest of the test: the later checks read through it, so they
    // need the stead to change this record in place.
    JN_HomeSteadMachine* second = home->getSelfStead()->queryHomeSteadMachineByNumber(2);
    EXPECT_EQ(30002, second->getSeedItemID());
    EXPECT_EQ(5000u, second->getEndSecond());
    // The stead has machines 1 and 2. 0 lies below them, 4 and 7 lie above, and 255 is the largest
    // number a byte can hold.
    for (int number : {0, 7, 255, 4}) {
        Body stray;
        hometest::machine(stray, {number, 30003, 77});
        deliver(window, 20216, stray.bytes);
        // The harvest reply is the same machine record followed by a kind byte and a 32-bit
        // amount, so the two fields are appended to the body just sent.
        deliver(window, 20214, stray.u8(1).u32(120).bytes);
    }
    // The count shows that no stray record was added as a new machine.
    EXPECT_EQ(2u, home->getSelfStead()->m_pMachines->count());
    EXPECT_EQ(30002, second->getSeedItemID());

    // Uprooting resets that machine; a cut body resets nothing.
    deliver(window, 20212, {});
    EXPECT_EQ(30002, second->getSeedItemID());
    deliver(window, 20212, {2});
    EXPECT_EQ(0, second->getSeedItemID());

    // A friend's base applies no own-base replies.
    friendStead(home, 7001, "Pal");
    // The friend's stead does have a machine 2, so the sowing below is refused because of the base
    // and not for want of a machine.
    JN_LayerHomeLandMain* visit = open(home, home->getFriendStead());
    ASSERT_NE(nullptr, visit);
    Body friendSown;
    hometest::machine(friendSown, {2, 30001, 9999});
    deliver(visit, 20216, friendSown.bytes);
    EXPECT_EQ(0, home->getFriendStead()->queryHomeSteadMachineByNumber(2)->getSeedItemID());
    // The machine push applies to whatever stead is shown.
    deliver(visit, 20217, friendSown.bytes);
    EXPECT_EQ(30001, home->getFriendStead()->queryHomeSteadMachineByNumber(2)->getSeedItemID());
}

TEST_F(HomeLandMain, CallsBecomeRequestsOnlyWhereTheBaseAllowsThem)
{
    JN_HomeLandInterface* home = homeland();
    ownStead(home, 77);
    JN_LayerHomeLandMain* own = open(home, home->getSelfStead());
    ASSERT_NE(nullptr, own);
    // The first four calls send nothing: uid 0 is no pet, 77 already guards the base, there is no
    // change to make on cancelling, and the fusion is meant for a friend's base.
    own->onSelectedMonster(0);
    own->onSelectedMonster(77);
    own->onCancelSelectedMonster(0);
    own->onMattingConform();
    own->onTryUpRoot(2);
    // Trying to uproot just opens the question box; the request goes out from onUpRoot(), which
    // uses the machine number 2 remembered from the try.
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag));
    own->onUpRoot();
    own->onSelectedMonster(78);
    own->onTryCollect(1);
    own->onSelectedSeed(30001, 2);
    own->onUnlockMachineConform(3);
    ASSERT_EQ((std::vector<uint16_t>{20211, 20218, 20213, 20215, 20209}), sentIds(5));
    EXPECT_EQ((ByteVector{2}), sentBody(20211));
    EXPECT_EQ((ByteVector{0, 0, 0, 0, 0, 0, 0, 78}), sentBody(20218));
    // Machine number first, then the seed id in two bytes: 30001 is 0x7531.
    EXPECT_EQ((ByteVector{2, 0x75, 0x31}), sentBody(20215));
    EXPECT_EQ((ByteVector{3}), sentBody(20209));
    // The pet change's answer reaches the window once and ends its registration.
    Body changed;
    changed.u64(78);
    deliver(home, 20219, changed.bytes);
    deliver(own, 20219, changed.bytes);
    EXPECT_FALSE(waiting());

    // In a friend's base only the fusion and the friend's log go out.
    friendStead(home, 7001, "Pal");
    JN_LayerHomeLandMain* visit = open(home, home->getFriendStead());
    ASSERT_NE(nullptr, visit);
    visit->onSelectedMonster(99);
    visit->onTryCollect(1);
    visit->onSelectedSeed(30001, 2);
    visit->onUnlockMachineConform(3);
    visit->onMattingConform();
    // The visit adds one id to the five sent before, 20220 from the fusion; its other four calls
    // leave no trace.
    EXPECT_EQ((std::vector<uint16_t>{20211, 20218, 20213, 20215, 20209, 20220}), sentIds(6));
}

TEST_F(HomeLandMain, TheRegistryAndAVisitOpenTheBaseInTheMainSlot)
{
    QD_RoleData::getInstance()->setLevel(30);
    JN_HomeLandInterface* home = homeland();
    ownStead(home);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    // The window is opened through the registry by function id 401, not created by hand as in the
    // tests above.
    ASSERT_TRUE(JN_FunctionManager::getInstance()->goFunction(401, nullptr));
    frame();
    auto* own = dynamic_cast<JN_LayerHomeLandMain*>(main->getMainLayer());
    ASSERT_NE(nullptr, own);
    EXPECT_TRUE(own->isOwnBase());

    home->goFriendStead(7001);
    // The visit's request has to be out before the friend's stead is pushed as its answer.
    ASSERT_EQ(20207, sentIds(1).back());
    Body b;
    b.u32(7001);
    hometest::stead(b, hometest::Information("Pal"), {{1}});
    ASSERT_TRUE(server.push(20208, b.bytes));
    ASSERT_TRUE(pumpUntil([&] {
        // The main layer is fetched again on each pass because the visit replaces it; the pointer
        // `own` is not used after that.
        auto* shown = dynamic_cast<JN_LayerHomeLandMain*>(main->getMainLayer());
        return shown && !shown->isOwnBase();
    }));
    EXPECT_EQ("Pal的炼金工厂", text(dynamic_cast<JN_LayerHomeLandMain*>(main->getMainLayer()), "ttf_homename"));
}

}  // namespace
