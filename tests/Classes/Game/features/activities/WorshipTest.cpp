// The worship sign-in window, function 102 and its entrance: the day marks
// and the appearance of a newly signed day, the king's and the other
// players' views, the box, the sign-in and box replies, and the entrance's
// mark on the home.

#include <gtest/gtest.h>

#include "EventsKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "sprite_nodes/CCSprite.h"
#include "features/main/JN_LayerHome.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "features/activities/JN_NodeSpriteKingEntry.h"
#include "features/activities/JN_SpriteKingInterface.h"
#include "features/activities/JN_SpriteRoomInterface.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace {

using namespace eventstest;

/// Reply 11946.
ByteVector signState(uint8_t signedToday, uint8_t days, uint8_t boxTaken, uint8_t king, const std::string& name)
{
    Body body;
    body.u8(signedToday).u8(days).u8(boxTaken).u8(king).str(name);
    return body.bytes;
}

// Types 1 and 2 carry a plain amount in `value`. Types 6 and 7 pack an id into the upper 16 bits
// and a count into the lower 16, so (1001 << 16) | 2 means two of item 1001.
struct RewardEntry {
    uint8_t type;
    uint32_t value;
};

/// Reply 11948 or 11950.
ByteVector signReward(uint8_t result, const std::vector<RewardEntry>& entries)
{
    // After the result byte and a 16-bit count, each entry takes nine bytes: the type, a 32-bit
    // zero and the 32-bit value.
    Body body;
    body.u8(result).u16(entries.size());
    for (const RewardEntry& e : entries) body.u8(e.type).u32(0).u32(e.value);
    return body.bytes;
}

class Worship : public EventsTest {
protected:
    /// The window on the scene after the manager took `state`.
    QD_LayerEventEmperor* open(const ByteVector& state)
    {
        reply(11946, state);
        QD_LayerEventEmperor* window = QD_LayerEventEmperor::create();
        // A window that failed to build is not added but still returned, so that the calling test
        // can stop on its own null check.
        if (window) scene->addChild(window);
        frame();  // its tick runs from the next frame on
        return window;
    }
    /// Feeds a reply to the manager and then to the window, as the socket
    /// client does (the manager registered first), then runs a frame.
    void both(QD_LayerEventEmperor* window, uint16_t id, const ByteVector& body)
    {
        reply(id, body);
        mainscenetest::deliver(window, id, body);
        frame();
    }
    static int marks(QD_LayerEventEmperor* window)
    {
        int n = 0;
        // A day counts once however many children its node holds, so a mark added twice would go
        // unnoticed here. The result tops out at 5, the number of day nodes.
        for (int k = 0; k < 5; ++k) n += window->getDayNode(k)->getChildrenCount() > 0;
        return n;
    }
    static std::string itemName(uint16_t id)
    {
        const ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(id);
        return item ? item->getName() : "";
    }
    std::pair<std::string, std::string> notice()
    {
        // The box is looked up by its tag on the scene. With no box there, or with another type
        // under that tag, the result is a pair of empty strings.
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
        if (!box) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
};

TEST_F(Worship, ANewlySignedDayPlaysItsAppearanceOnce)
{
    QD_LayerEventEmperor* window = open(signState(0, 2, 0, 0, "Orla"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(2, marks(window));
    EXPECT_EQ("", window->getPlayedDayTimeline());
    EXPECT_TRUE(window->getButton(1)->isEnabled());

    // Day 3 is signed by this reply alone, with no new 11946 behind it. The count goes from 2 to
    // 3, and the new mark sits in the node with index 2.
    both(window, 11950, signReward(1, {}));
    EXPECT_EQ(3, marks(window));
    // marks() cannot tell one child from two, so the new day's node is checked on its own for a
    // single mark.
    EXPECT_EQ(1u, window->getDayNode(2)->getChildrenCount());
    EXPECT_EQ("Default Timeline", window->getPlayedDayTimeline());
    EXPECT_FALSE(window->getButton(1)->isEnabled());

    // A forced refresh with no newly signed day has to keep the three marks without playing the
    // appearance a second time.
    window->dirty();
    frame();
    EXPECT_EQ(3, marks(window));
    EXPECT_EQ("", window->getPlayedDayTimeline());

    // The next day's state: not signed, the button takes taps again.
    both(window, 11946, signState(0, 3, 0, 0, "Orla"));
    EXPECT_TRUE(window->getButton(1)->isEnabled());
}

TEST_F(Worship, TheKingPraysAndEveryoneElseIsBlessed)
{
    struct Case {
        uint8_t king;
        uint8_t signedToday;
        bool emperorGroup;
        int button;
    };
    // Only the value 1 selects the king's view and button 2. The value 2 is included to show that
    // other non-zero values get the ordinary view and button 1. In both views, having signed today
    // disables the button.
    const Case cases[] = {{1, 0, true, 2}, {1, 1, true, 2}, {0, 0, false, 1}, {0, 1, false, 1}, {2, 0, false, 1}};
    for (const Case& c : cases) {
        QD_LayerEventEmperor* window = open(signState(c.signedToday, 1, 0, c.king, "Orla"));
        ASSERT_NE(window, nullptr);
        const std::string what = "king " + std::to_string(c.king) + " signed " + std::to_string(c.signedToday);
        EXPECT_EQ(c.emperorGroup, window->getNodeEmperor()->isVisible()) << what;
        EXPECT_EQ(!c.emperorGroup, window->getNodeNormal()->isVisible()) << what;
        EXPECT_EQ(c.signedToday != 1, window->getButton(c.button)->isEnabled()) << what;
        // The mark is the view's own layout: the king's prayer or the blessing.
        auto* mark = static_cast<engine::CCNode*>(window->getDayNode(0)->getChildren()->objectAtIndex(0));
        // A separate copy of the expected layout is read and the frames the two sprites display
        // are compared, because the sprites themselves are different objects. Every case has one
        // signed day, so day node 0 holds a mark to compare.
        auto* expected = readLayout(c.emperorGroup ? QD_LayerEventEmperor::kKingDay : QD_LayerEventEmperor::kNormalDay,
                                    nullptr);
        ASSERT_NE(expected, nullptr);
        auto* markSprite = dynamic_cast<engine::CCSprite*>(mark->getChildren()->objectAtIndex(0));
        auto* expectedSprite = dynamic_cast<engine::CCSprite*>(expected->getChildren()->objectAtIndex(0));
        ASSERT_TRUE(markSprite && expectedSprite);
        EXPECT_TRUE(markSprite->isFrameDisplayed(expectedSprite->displayFrame())) << what;
        EXPECT_EQ("Orla", std::string(window->getRoleName()->getString())) << what;
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(Worship, TheBoxWaitsOpensAndCloses)
{
    struct Case {
        uint8_t days, taken;
        const char* timeline;
    };
    // Below five days the box waits whatever the taken flag says, as 4/1 shows. From five days on
    // the flag decides: 5/0 is open and 5/1 is closed. Seven days behave like five.
    const Case cases[] = {{0, 0, "wait"}, {4, 0, "wait"}, {4, 1, "wait"}, {5, 0, "open"}, {5, 1, "closed"},
                          {7, 0, "open"}};
    for (const Case& c : cases) {
        QD_LayerEventEmperor* window = open(signState(0, c.days, c.taken, 0, "Orla"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(c.timeline, window->getBoxTimeline()) << int(c.days) << "/" << int(c.taken);
        EXPECT_EQ(1u, window->getNodeBox()->getChildrenCount());
        // Day counts beyond the five nodes are clamped, so the case of 7 days expects 5 marks.
        EXPECT_EQ(std::min<int>(c.days, 5), marks(window));
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(Worship, WithoutAKingTheNameGroupIsHidden)
{
    QD_LayerEventEmperor* window = open(signState(0, 0, 0, 0, ""));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getNodeKingName()->isVisible());
    window->removeFromParentAndCleanup(true);
    window = open(signState(0, 0, 0, 0, "Orla"));
    EXPECT_TRUE(window->getNodeKingName()->isVisible());
}

TEST_F(Worship, TheSignInNoticeNamesTheRewards)
{
    // The names are read from the item table, so the expected texts follow the game data. Id 20007
    // is the item whose name stands for rewards of type 1.
    const std::string coin = itemName(20007);
    const std::string item = itemName(1001);
    ASSERT_FALSE(coin.empty());
    ASSERT_FALSE(item.empty());
    struct Case {
        uint8_t king;
        std::vector<RewardEntry> entries;
        std::string title, text;
    };
    const std::string rewards = coin + "x50," + item + "x2";
    // Beyond the plain notice for each view, the cases cover entries that must be dropped. Type 9
    // is left out of the king's text, and item 65000 is left out together with its comma, leaving
    // only the coins. An empty list still gives the full sentence, with nothing between the colon
    // and the full stop.
    const Case cases[] = {
        {0, {{1, 50}, {6, (1001u << 16) | 2}}, "赐福",
         "受到精灵王赐福获得：" + rewards + "。\n连续5天领取精灵王赐福将会获得开启宝箱机会"},
        {1, {{1, 50}, {9, 77}, {6, (1001u << 16) | 2}}, "祷告",
         "精灵王为众生祷告获得：" + rewards + "。\n连续祷告5天将会获得开启宝箱机会"},
        {0, {}, "赐福", "受到精灵王赐福获得：。\n连续5天领取精灵王赐福将会获得开启宝箱机会"},
        {0, {{6, (65000u << 16) | 2}, {1, 50}}, "赐福",
         "受到精灵王赐福获得：" + coin + "x50。\n连续5天领取精灵王赐福将会获得开启宝箱机会"},
    };
    for (const Case& c : cases) {
        QD_LayerEventEmperor* window = open(signState(0, 1, 0, c.king, "Orla"));
        ASSERT_NE(window, nullptr);
        both(window, 11950, signReward(1, c.entries));
        EXPECT_EQ(notice(), std::make_pair(c.title, c.text));
        // notice() finds a box by tag, so one left over from this case could be mistaken for the
        // next case's notice.
        clearPopups();
        window->removeFromParentAndCleanup(true);
    }
    // A failed sign-in shows no notice from the window.
    QD_LayerEventEmperor* window = open(signState(0, 1, 0, 0, "Orla"));
    // The reply still carries a reward entry, which shows that the result byte, not an empty list,
    // keeps the notice away.
    both(window, 11950, signReward(2, {{1, 50}}));
    EXPECT_EQ(notice(), std::make_pair(std::string(), std::string()));
}

TEST_F(Worship, TheOpenedBoxShowsItsRewardsOverTheWindow)
{
    // Five days with the box not yet taken is the state in which the box stands open.
    QD_LayerEventEmperor* window = open(signState(1, 5, 0, 0, "Orla"));
    ASSERT_NE(window, nullptr);
    both(window, 11948, signReward(1, {{2, 30}, {7, (1201u << 16) | 1}}));
    auto* popup = dynamic_cast<QD_LayerRewardMore*>(window->getSubLayer());
    ASSERT_NE(popup, nullptr);
    engine::CCArray* values = popup->getRewardValues();
    ASSERT_EQ(2u, values->count());
    auto* gold = static_cast<RewardTempleteValue*>(values->objectAtIndex(0));
    auto* general = static_cast<RewardTempleteValue*>(values->objectAtIndex(1));
    // The entry of type 2 becomes a reward of type 1 with id 20008 and the plain amount 30. The
    // entry of type 7 is unpacked into a reward of type 2 with id 1201 and count 1.
    EXPECT_EQ(std::make_tuple(1, 20008, 30u), std::make_tuple(int(gold->getType()), int(gold->getValueID()),
                                                              unsigned(gold->getNumber())));
    EXPECT_EQ(std::make_tuple(2, 1201, 1u), std::make_tuple(int(general->getType()), int(general->getValueID()),
                                                            unsigned(general->getNumber())));
    // The box closes on the 11948 reply itself, as no fresh 11946 state is delivered in between.
    EXPECT_EQ("closed", window->getBoxTimeline());
}

TEST_F(Worship, TheButtonsSendTheirRequests)
{
    QD_LayerEventEmperor* window = open(signState(0, 5, 0, 0, "Orla"));
    ASSERT_NE(window, nullptr);
    using Sel = engine::CallFuncOSelector;
    // The handlers are resolved by name through the window's own resolvers and called directly, so
    // a name that no longer binds fails here without any touch being simulated.
    Sel box = window->onResolveCCBCCMenuItemSelector(window, "clickActive");
    ASSERT_NE(box, nullptr);
    (window->*box)(nullptr);
    engine::ControlSelector beg = window->onResolveCCBCCControlSelector(window, "onBegClick");
    engine::ControlSelector pray = window->onResolveCCBCCControlSelector(window, "onGetRewardClick");
    ASSERT_TRUE(beg && pray);
    (window->*beg)(nullptr, 0);
    (window->*pray)(nullptr, 0);
    // The box sends 11947, and the two sign-in buttons, one for each view, both send 11949.
    EXPECT_EQ(sentSoFar(), (std::vector<uint16_t>{11947, 11949, 11949}));
    // The box handler has the menu item signature, so the resolver for control handlers must not
    // offer it.
    EXPECT_EQ(window->onResolveCCBCCControlSelector(window, "clickActive"), nullptr);
}

TEST_F(Worship, FunctionOneOTwoOpensTheWindowFromTheHomesEntrance)
{
    reply(11946, signState(0, 2, 0, 0, "Orla"));
    QD_RoleData::getInstance()->setLevel(12);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    auto* home = dynamic_cast<JN_LayerHome*>(main->getMainLayer());
    ASSERT_NE(home, nullptr);
    engine::CCNode* slot = home->getSlot("node_kingstatue");
    ASSERT_NE(slot, nullptr);
    JN_NodeSpriteKingEntry* entry = nullptr;
    // A node's child array is null until its first child is added, hence the check in the loop
    // condition. The first entrance found is kept.
    for (unsigned int i = 0; slot->getChildren() && i < slot->getChildren()->count(); ++i)
        if (!entry) entry = dynamic_cast<JN_NodeSpriteKingEntry*>(slot->getChildren()->objectAtIndex(i));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->getEventNode(), nullptr);
    EXPECT_TRUE(entry->getEventNode()->isVisible());
    // Once today is signed, the entrance's mark has to go. The new state reaches the manager
    // first, and onResetWnd() then brings the entrance in line with it.
    reply(11946, signState(1, 3, 0, 0, "Orla"));
    entry->onResetWnd();
    EXPECT_FALSE(entry->getEventNode()->isVisible());

    // Only its own interface binds.
    auto* king = function<JN_SpriteKingInterface>(102);
    auto* room = function<JN_SpriteRoomInterface>(105);
    ASSERT_TRUE(king && room);
    // Created with `new`, this entrance belongs to the test and is released below. The wrong
    // interface is offered first, so the test also shows that a refusal does not stop the right
    // one from binding afterwards.
    auto* stray = new JN_NodeSpriteKingEntry();
    EXPECT_FALSE(stray->setDataSource(room));
    EXPECT_TRUE(stray->setDataSource(king));
    stray->release();

    entry->onEntranceClicked(entry);
    frame();
    EXPECT_NE(dynamic_cast<QD_LayerEventEmperor*>(shown()), nullptr);
}

}  // namespace
