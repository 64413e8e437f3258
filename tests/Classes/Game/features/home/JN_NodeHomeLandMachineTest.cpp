// The machine widget inside the main window: locked, empty, growing, busy,
// finished and mature machines against the set server clock, the progress
// bar and its count-down, the stars, the unlock button's place, the taps
// turned into requests and the harvest's reward.

#include <gtest/gtest.h>

#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "HomeLandKit.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"

namespace {

using hometest::Body;
using hometest::serverNow;
using mainscenetest::deliver;
using testsupport::ByteVector;

// Checks the machine widgets of the main window, reached through its slots: slot i holds the
// widget of machine i + 1. A test delivers a stead with chosen machine records, opens the window
// over it and then compares picture, animation, bar and buttons with the state those records
// describe. Growth and charge are measured against the server clock, which the tests set by hand,
// so time passes for a widget when the clock is moved and a tick or reset follows. Taps are made
// by calling the handlers directly, and what they lead to is read from the requests sent. Harvest
// replies go to the window, which passes the reward on to the right widget.
class HomeLandMachine : public hometest::HomeLandTest {
protected:
    JN_LayerHomeLandMain* ownBase(const std::vector<hometest::Machine>& machines)
    {
        JN_HomeLandInterface* home = homeland();
        Body b;
        hometest::stead(b, hometest::Information("Me"), machines);
        // The reply must come before createHomeStead(), since the window is built from the stead
        // that it fills.
        deliver(home, 20206, b.bytes);
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(home->getSelfStead()));
        if (window) scene->addChild(window);
        return window;
    }
    JN_LayerHomeLandMain* friendBase(const std::vector<hometest::Machine>& machines)
    {
        JN_HomeLandInterface* home = homeland();
        Body b;
        // A friend's reply carries the role id ahead of the stead; the widgets later give it back
        // as getFriendID() and send it with a charge.
        b.u32(7001);
        hometest::stead(b, hometest::Information("Pal"), machines);
        deliver(home, 20208, b.bytes);
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(home->getFriendStead()));
        if (window) scene->addChild(window);
        return window;
    }
    static bool shown(JN_NodeHomeLandMachine* widget, const char* member)
    {
        engine::CCNode* node = widget->getMember(member);
        // A member that is missing reads as hidden, the same as one that is present but invisible.
        return node && node->isVisible();
    }
    static std::string text(JN_NodeHomeLandMachine* widget, const char* member)
    {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(widget->getMember(member));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(HomeLandMachine, LockedWidgetsShowTheLockAndOnlyTheNextOneOffersUnlocking)
{
    JN_LayerHomeLandMain* own = ownBase({{1}, {2}});
    ASSERT_NE(nullptr, own);
    for (int i = 0; i < JN_LayerHomeLandMain::kSlots; ++i) {
        JN_NodeHomeLandMachine* widget = own->getMachineSlot(i);
        ASSERT_NE(nullptr, widget) << i;
        EXPECT_EQ(i + 1, widget->getNumber());
        // Two machines are open, so slots 0 and 1 hold a record and the slots from 2 on are
        // locked.
        const bool locked = i >= 2;
        EXPECT_EQ(locked, widget->getMachine() == nullptr) << i;
        EXPECT_EQ(locked ? "hl_machine_lock.png" : "hl_machine_normal.png", widget->getPicture()) << i;
        EXPECT_EQ(!locked, static_cast<engine::CCMenuItemImage*>(widget->getMember("menuimage_machine"))->isEnabled())
                << i;
        // The highest open machine is 2, so just the next one, machine 3 in slot 2, offers its
        // button.
        EXPECT_EQ(i == 2, shown(widget, "btn_unlock")) << i;
    }
    // Highest 5: a reset locked machine 6 keeps its button; the record of machine 2 is refused by widget 3.
    JN_NodeHomeLandMachine* third = own->getMachineSlot(2);
    // A widget takes a record only if the number is its own: machine 2 offered to widget 3 is
    // turned down and the widget stays locked.
    EXPECT_FALSE(third->activateMachine(homeland()->getSelfStead()->queryHomeSteadMachineByNumber(2)));
    EXPECT_EQ(nullptr, third->getMachine());
    own->getMachineSlot(5)->onResetWnd();
    // The button belongs to the machine after the highest open one: 5 + 1 = 6, which is slot 5.
    own->getMachineSlot(5)->setMaxUnlockNumber(5);
    EXPECT_TRUE(shown(own->getMachineSlot(5), "btn_unlock"));

    // Unlocking machine 3: the interface appends it, the window redraws slot 3 (machine 4).
    Body unlocked;
    hometest::machine(unlocked, {3});
    // The interface gets the reply first, because the window draws from the stead that the
    // interface extends.
    deliver(homeland(), 20210, unlocked.bytes);
    deliver(own, 20210, unlocked.bytes);
    EXPECT_NE(nullptr, third->getMachine());
    EXPECT_FALSE(shown(third, "btn_unlock"));
    EXPECT_TRUE(shown(own->getMachineSlot(3), "btn_unlock"));

    // A friend's base never offers unlocking, and says so on a tap.
    JN_LayerHomeLandMain* visit = friendBase({{1}});
    ASSERT_NE(nullptr, visit);
    for (int i = 0; i < JN_LayerHomeLandMain::kSlots; ++i) {
        EXPECT_EQ(7001u, visit->getMachineSlot(i)->getFriendID()) << i;
        // With a highest number of 1, machine 2 would be next and would show its button in the own
        // base; here it must stay hidden.
        visit->getMachineSlot(i)->setMaxUnlockNumber(1);
        EXPECT_FALSE(shown(visit->getMachineSlot(i), "btn_unlock")) << i;
    }
    // The handler is called although the button is hidden, so the refusal is checked in the
    // handler itself.
    visit->getMachineSlot(3)->onUnlockClicked(nullptr, 0);
    EXPECT_EQ("不可为好友解锁", toastText());
}

TEST_F(HomeLandMachine, GrowthCountsDownIntoTheBarAndTheTimeText)
{
    // serverNow() gives access to the clock itself, which is moved further down; this copy keeps
    // the starting time.
    const uint32_t now = serverNow();
    // Seed 30002 ripens in 3600 s; 30999 has no row (ripe time 0).
    JN_LayerHomeLandMain* own = ownBase({{1, 30002, now + 900}, {2, 30002, now + 3600}, {3, 30999, now + 50},
                                         {4, 30002, now + 4000}, {5, 30101, now + 10, 0, 0, now + 5}});
    ASSERT_NE(nullptr, own);
    struct Case {
        int slot;
        float scale;
        const char* percent;
        const char* picture;
        const char* animation;
    };
    // The bar shows the grown share, (ripe time - time left) / ripe time. Slot 0 has 900 of 3600 s
    // left, so 2700 / 3600 = 0.75. Slot 1 has all 3600 s left and gets a tiny scale in place of
    // zero. Slot 2 has a ripe time of 0 and counts as full, which avoids a division by zero. Slot
    // 4 ripens in 1800 s with 10 s left, so 1 - 10 / 1800 gives 99.44%, and its charge, running 5
    // s more, makes it busy.
    const Case cases[] = {
            {0, 0.75f, "75.00%", "hl_machine_coin.png", "normal"},
            {1, 0.000001f, "0.00%", "hl_machine_coin.png", "normal"},
            {2, 1.0f, "100.00%", "hl_machine_reputation.png", "normal"},
            // More time left than the seed's ripe time (a clock behind the
            // server's): nothing has grown yet.
            {3, 0.000001f, "0.00%", "hl_machine_coin.png", "normal"},
            {4, 1.0f - 10.0f / 1800.0f, "99.44%", "hl_machine_reputation.png", "busy"},
    };
    for (const Case& c : cases) {
        JN_NodeHomeLandMachine* widget = own->getMachineSlot(c.slot);
        ASSERT_NE(nullptr, widget) << c.slot;
        // The scale is compared as a float, while the percent text next to it is rounded to two
        // decimals.
        EXPECT_FLOAT_EQ(c.scale, widget->getMember("sp_progress")->getScaleX()) << c.slot;
        EXPECT_EQ(c.percent, text(widget, "ttf_progress_bar")) << c.slot;
        EXPECT_EQ(c.picture, widget->getPicture()) << c.slot;
        EXPECT_EQ(c.animation, widget->getAnimation()) << c.slot;
        EXPECT_TRUE(shown(widget, "node_grogress")) << c.slot;
        EXPECT_TRUE(shown(widget, "btn_uproot")) << c.slot;
    }

    JN_NodeHomeLandMachine* first = own->getMachineSlot(0);
    engine::CCLabelTTF* timeText = engine::CCLabelTTF::create("", "Helvetica", 20);
    first->setTimeTextProxy(timeText);
    // Passing null does not detach the label: the tick below still writes into it.
    first->setTimeTextProxy(nullptr);
    // The tick is called by hand, so the text is there without waiting a second: 900 s left are 15
    // minutes.
    first->updateTick(1.0f);
    EXPECT_EQ("00时15分00秒", std::string(timeText->getString()));
    // The one-second tick follows the clock.
    serverNow() = now + 300;
    // Slightly more than a second of frames, so that the one-second tick is sure to fire; the
    // frames do not move the server clock.
    frames(1.1);
    EXPECT_EQ("00时10分00秒", std::string(timeText->getString()));
    // Growth ends: the next tick hides the bar; the picture waits for the next reset.
    serverNow() = now + 900;
    frames(1.1);
    EXPECT_FALSE(shown(first, "node_grogress"));
    EXPECT_EQ("hl_machine_coin.png", first->getPicture());
    // The tick only handles the bar, while the reset chooses the picture from the state again, now
    // a ripe one.
    first->onResetWnd();
    EXPECT_EQ("hl_machine_coin_ripe.png", first->getPicture());
}

TEST_F(HomeLandMachine, StarsCentreOnTheirLaidOutPlaces)
{
    JN_LayerHomeLandMain* own = ownBase({{1, 30002, serverNow() + 60}});
    ASSERT_NE(nullptr, own);
    JN_NodeHomeLandMachine* widget = own->getMachineSlot(0);
    // With all five stars shown they stand on their laid-out places, which are recorded here for
    // the comparisons below.
    widget->setStars(5);
    float home[5];
    for (int i = 0; i < 5; ++i) home[i] = widget->getMember(("star" + std::to_string(i + 1)).c_str())->getPositionX();
    const float width = home[1] - home[0];
    widget->setStars(3);
    for (int i = 0; i < 5; ++i) {
        engine::CCNode* star = widget->getMember(("star" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(i < 3, star->isVisible()) << i;
        if (i < 3) {
            // Three of five stars leave two places free, so the row moves right by half of that,
            // one star width: star 1 stands where star 2 was laid out. The tolerance allows for
            // uneven spacing in the layout.
            EXPECT_NEAR(home[i] + width, star->getPositionX(), 1.5f) << i;
        }
    }
    // 6 is more than the five stars there are and is ignored: the row stays at three, so star 4 is
    // still hidden.
    widget->setStars(6);
    EXPECT_FALSE(widget->getMember("star4")->isVisible());
    // Returning to five must give the exact first places, which fails if each call shifts the
    // stars from where the last one left them.
    widget->setStars(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(home[i], widget->getMember(("star" + std::to_string(i + 1)).c_str())->getPositionX()) << i;
}

TEST_F(HomeLandMachine, TapsBecomeTheStatesRequestsAndAHarvestShowsItsReward)
{
    const uint32_t now = serverNow();
    // 1 empty, 2 growing, 3 mature, 4 finished (its end passed, no harvest marked yet).
    JN_LayerHomeLandMain* own = ownBase({{1}, {2, 30001, now + 60}, {3, 30001, 0, 500}, {4, 30001, now - 1}});
    ASSERT_NE(nullptr, own);
    // Four taps give one request, the harvest of mature machine 3. The empty, the growing and the
    // finished machine send nothing.
    for (int i = 0; i < 4; ++i) own->getMachineSlot(i)->onMachineClicked(nullptr);
    own->getMachineSlot(1)->onUpRootClicked(nullptr, 0);
    // The uproot button asks first; the request for machine 2 leaves when onUpRoot() confirms it.
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag));
    own->onUpRoot();
    ASSERT_EQ((std::vector<uint16_t>{20213, 20211}), sentIds(2));
    EXPECT_EQ((ByteVector{3}), sentBody(20213));
    EXPECT_EQ((ByteVector{2}), sentBody(20211));
    // A finished machine already looks ripe although a tap on it sent no harvest request.
    EXPECT_EQ("hl_machine_coin_ripe.png", own->getMachineSlot(3)->getPicture());

    // The harvest: machine 3 emptied, a coin reward of 120 on its widget; gold plays nothing.
    JN_NodeHomeLandMachine* third = own->getMachineSlot(2);
    Body harvest;
    hometest::machine(harvest, {3});
    // The reply is built on a copy of the body, so the kind and amount added here do not pile up
    // in `harvest`, which is used again below.
    deliver(own, 20214, Body(harvest).u8(1).u32(120).bytes);
    EXPECT_EQ("120", text(third, "ttf_coinreward"));
    EXPECT_EQ("add_reward_coin", third->getAnimation());
    EXPECT_EQ("hl_machine_normal.png", third->getPicture());
    // Kind 3 is reputation and has its own label and animation. The machine is empty by now, but
    // the reward is still shown.
    deliver(own, 20214, Body(harvest).u8(3).u32(40).bytes);
    EXPECT_EQ("40", text(third, "ttf_reward_reputation"));
    EXPECT_EQ("add_reward_reputation", third->getAnimation());
    // These kinds have no animation, so the last one played, the reputation reward, must still be
    // the current one.
    for (uint8_t kind : {2, 6, 7, 99}) {
        deliver(own, 20214, Body(harvest).u8(kind).u32(9).bytes);
        EXPECT_EQ("add_reward_reputation", third->getAnimation()) << int(kind);
    }

    // A display-only widget ignores every tap.
    JN_NodeHomeLandMachine* growing = own->getMachineSlot(1);
    growing->setDisplayOnly(true);
    // The reset applies the display-only flag to the buttons and the picture.
    growing->onResetWnd();
    EXPECT_FALSE(shown(growing, "btn_uproot"));
    auto* picture = dynamic_cast<engine::CCMenuItem*>(growing->getMember("menuimage_machine"));
    ASSERT_NE(nullptr, picture);
    EXPECT_FALSE(picture->isEnabled()) << "its picture offers no tap";
    // The handlers are called directly, past the disabled picture and the hidden button, so they
    // have to check the flag themselves.
    growing->onMachineClicked(nullptr);
    growing->onUpRootClicked(nullptr, 0);
    own->getMachineSlot(2)->onMachineClicked(nullptr);  // empty now: the seed window (not built) opens nothing
    EXPECT_EQ((std::vector<uint16_t>{20213, 20211}), sentSoFar());
}

TEST_F(HomeLandMachine, AFriendsGrowingMachineTakesACharge)
{
    const uint32_t now = serverNow();
    // Machine 1 grows without a charge, machine 2 grows with a charge that runs for 50 s, and
    // machine 3 is empty. Only the first can take a charge.
    JN_LayerHomeLandMain* visit = friendBase({{1, 30001, now + 100}, {2, 30001, now + 100, 0, 5, now + 50}, {3}});
    ASSERT_NE(nullptr, visit);
    JN_NodeHomeLandMachine* free = visit->getMachineSlot(0);
    JN_NodeHomeLandMachine* busy = visit->getMachineSlot(1);
    EXPECT_TRUE(shown(free, "btn_addEnergy"));
    EXPECT_FALSE(shown(free, "btn_uproot"));
    EXPECT_FALSE(shown(busy, "btn_addEnergy"));
    EXPECT_EQ("busy", busy->getAnimation());
    EXPECT_FALSE(shown(visit->getMachineSlot(2), "btn_addEnergy"));
    // Uprooting is no option in a friend's base: the list of sent ids below holds the charge
    // alone.
    free->onUpRootClicked(nullptr, 0);
    free->onAddEnergyClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20223}), sentIds(1));
    // The friend's role id 7001 as four bytes, 0x1b59, then the machine number 1.
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59, 1}), sentBody(20223));
    // When the charge ends the timeline's end follows the clock to "normal".
    serverNow() = now + 60;
    // Called by hand in place of the timeline's end, the moment at which the widget chooses its
    // next animation from the clock.
    busy->fixAnimation();
    EXPECT_EQ("normal", busy->getAnimation());
}

}  // namespace
