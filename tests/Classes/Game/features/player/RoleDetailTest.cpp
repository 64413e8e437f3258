// The role detail pop-up and the head-portrait choice over the compiled
// sample layouts and tables, with an injected server clock: texts,
// countdowns, switches, the energy push, the header's opener; the portrait
// candidates, the choice requests and the verdicts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketClientHeartbeat.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "features/social/JN_ChangeHead.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "model/player/QD_DataShowPic.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_PicShow.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "support/CCUserDefault.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/QD_LayerWindow.h"

namespace {

/// A button of a page raised above the page's touch shield, as the shop's
/// are: it takes every touch it is asked about and counts them.
class RaisedButton : public engine::CCLayer {
public:
    // Follows the engine's usual factory pattern: the object is handed to the autorelease pool, so
    // a caller that wants to keep it adds it to a parent, which retains it.
    static RaisedButton* create()
    {
        auto* button = new RaisedButton();
        button->init();
        button->autorelease();
        // One-by-one mode is what makes the engine ask ccTouchBegan; in the all-at-once mode the
        // counter below would stay at 0.
        button->setTouchMode(engine::kCCTouchesOneByOne);
        // A lower number is asked first, so one less than the shield's priority puts this button
        // ahead of the shield. The shield alone therefore can't keep a touch from it.
        button->setTouchPriority(JN_LayerShielding::kTouchPriority - 1);
        button->setTouchEnabled(true);
        return button;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        ++taps;
        // Answering true claims the touch for this layer, as a real button under the finger would.
        // No position is checked, so a tap anywhere on the screen counts.
        return true;
    }
    int taps = 0;
};

using playertest::Bytes;
using playertest::deliver;

// The server time that FixedClock reports. SetUp puts it back to the same start before each test,
// and a test moves time by adding seconds to it.
unsigned int g_now = 1400000000u;

/// Plays nothing; remembers whether the music was stopped.
class SilentAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    // The one call that leaves a trace, so that a test can tell that switching the music off
    // reached the engine.
    void stopBackgroundMusic(bool) override { stopped = true; }
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
    bool stopped = false;
};

// Replaces the real heartbeat, so the server time stands still until a test changes g_now and the
// countdown texts can be compared exactly.
class FixedClock : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return g_now; }
};

// Gives each test a known role record, a fixed server clock and fresh singletons. Tests change the
// record through role and then make the window read it again, by a reset, a tick or a reply.
class RoleWindows : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The stores are released before the role record is fetched below, so role points at the
        // instance this test goes on to use.
        playertest::releaseStores();
        QD_DataShowPic::destroyInstance();
        // Set before a test can make the socket client, whose heartbeat comes from this factory.
        // TearDown takes the factory out again.
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedClock(); });
        g_now = 1400000000u;
        role = QD_RoleData::getInstance();
        role->setLevel(5);
        role->setEnergy(10);
        role->setEnergyMax(100);
        // 75 seconds ahead with the energy below its cap (10 of 100), so the countdown starts at
        // 01:15.
        role->setNextEnergyTime(g_now + 75);
        role->setDiscoveryTimes(20);
        role->setDiscoveryTimesMax(20);
        // The time lies 500 seconds ahead although the count is full at 20 of 20. This is the case
        // where the cap decides and the countdown must read 00:00.
        role->setNextDscvTime(g_now + 500);
        role->setPVPTimes(3);
        role->setPVPTimesMax(10);
        // Five seconds in the past with the count below its cap, the case where a negative rest
        // must show as 00:00.
        role->setNextPvpcvTime(g_now - 5);
        role->setPlunderTimes(0);
        role->setPlunderTimesMax(5);
        // 3599 seconds are 59 minutes and 59 seconds, the largest rest that fits minutes and
        // seconds without an hour.
        role->setNextPlundercvTime(g_now + 3599);
        role->setVipLevel(2);
        // The window shows the sum of this and the bonus below: 30 + 12 gives the 42 that the
        // first test expects.
        role->setGold(30);
        role->setGoldBoune(12);
        role->setGoldUsed(7);
        role->setReputation(99);
        role->setRandomPVPTime(1);
        role->setRandomPVPTimeMax(4);
    }
    void TearDown() override
    {
        // The windows go first, while the stores, the tables and the socket client they may use
        // still exist; those are destroyed further down.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        rolescreens::reset();
        installGameTestSeams();  // the game's own hooks again
        QD_DataShowPic::destroyInstance();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        // The socket client is cut off from the director's scheduler before it is destroyed, and
        // the factory is cleared last, so that the next fixture doesn't inherit the fixed clock.
        SocketClient::setScheduler(nullptr);
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        GameWindowTest::TearDown();
    }

    // Adds the pop-up to the scene at z-order 3, above a page added at 0. Returns null when the
    // window can't be made, which callers check with ASSERT_NE.
    QD_LayerRoleDetail* open()
    {
        QD_LayerRoleDetail* window = QD_LayerRoleDetail::create();
        if (window) scene->addChild(window, 3);
        return window;
    }

    static std::string text(QD_LayerRoleDetail* window, const char* name)
    {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(window->member(name));
        return label ? label->getString() : "<none>";
    }

    // Points the socket client at the fake server and lets the director's scheduler drive it. Call
    // it before a window sends anything; the requests then arrive while a test pumps frames.
    void connect(testsupport::FakeGameServer& server)
    {
        SocketClient::setScheduler(director()->getScheduler());
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(testsupport::FakeGameServer::host());
        socket->setServerPort(server.port());
    }

    QD_RoleData* role = nullptr;
};

TEST_F(RoleWindows, TextsFollowTheRoleRecord)
{
    QD_LayerRoleDetail* window = open();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QD_LayerRoleDetail::kTag, window->getTag());
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"roleLevel", "等级：5"},           {"roleVip", "VIP等级：2"},
        {"roleGold", "钻石：42"},           {"roleGoldUse", "消费积分：7"},
        {"roleReputation", "徽章：99"},     {"roleEnergy", "体力：10/100"},
        {"roleDiscoveryTime", "探险次数:20/20"}, {"rolePVPTimes", "精灵榜次数:3/10"},
        {"rolePlunderTimes", "夺宝次数:0/5"}, {"roleSinglePVPTImes", "讨伐次数:1/4"},
        {"roleTitle", "头衔：见习训练师"},
    };
    for (const auto& e : expected) EXPECT_EQ(e.second, text(window, e.first)) << e.first;
    // The expected text is built from the header's own calculation, so this line checks that the
    // window and the header agree and doesn't depend on the numbers in the sample table.
    long long into = 0;
    long long span = 0;
    QD_LayerRoleInfoHeader::expOfLevel(into, span);
    EXPECT_EQ("经验：" + std::to_string(into) + "/" + std::to_string(span), text(window, "roleExp"));

    // A title the table does not know leaves the name empty.
    role->setTitle(200);
    window->onResetWnd();
    EXPECT_EQ("头衔：", text(window, "roleTitle"));
}

TEST_F(RoleWindows, CountdownsRunOnTheServerClock)
{
    QD_LayerRoleDetail* window = open();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("下一点恢复：01:15", text(window, "roleEnergyNextRecoryTime"));
    EXPECT_EQ("下一点恢复：00:00", text(window, "roleDisNextRecoryTime"));  // at its cap
    EXPECT_EQ("下一点恢复：00:00", text(window, "m_pNextPvp"));             // passed
    EXPECT_EQ("下一点恢复：59:59", text(window, "m_pNextPlunder"));

    // The passed counter's count text is rewritten from the record.
    role->setPVPTimes(4);
    // 15 of the 75 seconds pass, which leaves 60 and gives 01:00. The tick is called by hand here,
    // so the result doesn't depend on frame timing.
    g_now += 15;
    window->tickSecond(1.0f);
    EXPECT_EQ("精灵榜次数:4/10", text(window, "rolePVPTimes"));
    EXPECT_EQ("下一点恢复：01:00", text(window, "roleEnergyNextRecoryTime"));
    EXPECT_EQ("下一点恢复：00:00", text(window, "m_pNextPvp"));

    // The scheduled tick runs once a second.
    g_now += 60;
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    EXPECT_TRUE(pump.runUntil([&] { return text(window, "roleEnergyNextRecoryTime") == "下一点恢复：00:00"; }, 200));

    // 10106 rewrites the energy text once the record has it.
    role->setEnergy(11);
    // The packet carries the same 11 that was just stored in the record, so this checks the
    // rewriting of the text and not which of the two the window reads.
    deliver(window, 10106, Bytes().u16(11));
    EXPECT_EQ("体力：11/100", text(window, "roleEnergy"));
}

TEST_F(RoleWindows, SwitchesWriteTheDefaultsAndShowTheOtherState)
{
    SilentAudio audio;
    // The audio singleton keeps using this local object, so it is destroyed at the end of the
    // test, before the local goes out of scope.
    QD_Audio::getInstance()->setEngine(&audio);
    QD_LayerRoleDetail* window = open();
    ASSERT_NE(nullptr, window);
    // One press and what must follow: the flag stored under key, the control that is shown
    // afterwards and the one that is hidden.
    struct Case {
        void (QD_LayerRoleDetail::*press)(engine::CCObject*, unsigned int);
        const char* key;
        bool off;
        const char* shown;
        const char* hidden;
    };
    // The order matters, as each "on" press undoes the "off" press before it. After the loop both
    // switches are on again.
    const std::vector<Case> cases = {
        {&QD_LayerRoleDetail::onMusicOffClick, "musicOff", true, "musicOpen", "musicClose"},
        {&QD_LayerRoleDetail::onMusicOnClick, "musicOff", false, "musicClose", "musicOpen"},
        {&QD_LayerRoleDetail::onSoundOffClick, "soundOff", true, "soundOpen", "soundClose"},
        {&QD_LayerRoleDetail::onSoundOnClick, "soundOff", false, "soundClose", "soundOpen"},
    };
    for (const Case& c : cases) {
        (window->*c.press)(nullptr, 0);
        EXPECT_EQ(c.off, engine::CCUserDefault::sharedUserDefault()->getBoolForKey(c.key)) << c.key;
        EXPECT_TRUE(window->member(c.shown)->isVisible()) << c.shown;
        EXPECT_FALSE(window->member(c.hidden)->isVisible()) << c.hidden;
    }
    // The loop left the music on, so it is switched off once more; the stored flag then decides
    // what the reopened window shows below.
    window->onMusicOffClick(nullptr, 0);
    EXPECT_FALSE(QD_Audio::getInstance()->getBackGroundOpen());
    EXPECT_TRUE(audio.stopped);
    // Opening with music off shows the "open" control.
    window->removeFromParentAndCleanup(true);
    QD_LayerRoleDetail* again = open();
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->member("musicOpen")->isVisible());
    EXPECT_FALSE(again->member("musicClose")->isVisible());
    again->removeFromParentAndCleanup(true);
    QD_Audio::destroyInstance();
}

TEST_F(RoleWindows, HeaderOpensTheDetailAndItsButtonsClose)
{
    // Goes through the hook that other screens use and not through open(), so the z-order passed
    // here has to arrive at the window.
    rolescreens::hooks().openRoleDetail(scene, 3);
    auto* window = dynamic_cast<QD_LayerRoleDetail*>(scene->getChildByTag(QD_LayerRoleDetail::kTag));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3, window->getZOrder());
    window->onChangeHeadClicked(nullptr, 0);
    // The head choice is found as the child added last. The same lookup after it closes must give
    // no JN_ChangeHead.
    auto* head = dynamic_cast<JN_ChangeHead*>(window->getChildren()->lastObject());
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(QD_LayerRoleDetail::kChildZOrder, head->getZOrder());
    // The detail's own title and 关闭 hide while the choice lies over them.
    engine::CCNode* level = window->member("roleLevel");
    ASSERT_NE(nullptr, level);
    // Visibility is a flag of each node alone, so a label inside a hidden parent still says it is
    // visible. Walking up to the root tells whether it can really be seen.
    auto shown = [](engine::CCNode* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    };
    EXPECT_FALSE(shown(level));
    // Leaving the head choice refreshes the detail and closes the choice.
    role->setLevel(9);
    head->onBreakClicked(nullptr, 0);
    EXPECT_TRUE(shown(level)) << "the detail shows again";
    EXPECT_EQ("等级：9", text(window, "roleLevel"));
    EXPECT_EQ(nullptr, dynamic_cast<JN_ChangeHead*>(window->getChildren()->lastObject()));
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ(nullptr, scene->getChildByTag(QD_LayerRoleDetail::kTag));
}

TEST_F(RoleWindows, OverAShieldedPageTheCloseAndConfirmAnswerAndThePageTakesNoTouch)
{
    // A tapped button plays its sound through the game's audio, made here and
    // taken down at the end like the other objects the test makes.
    SilentAudio audio;
    QD_Audio::getInstance()->setEngine(&audio);
    QD_LayerWindow* page = QD_LayerWindow::create();
    ASSERT_NE(nullptr, page);
    scene->addChild(page, 0);
    const engine::CCSize screen = director()->getWinSize();
    // The shield leaves out 220 points of the screen's height. The raised button is asked before
    // it, so what keeps taps from the page has to be the pop-up itself.
    page->addChild(JN_LayerShielding::createExceptRoleInfoAndCommand(screen.width, screen.height - 220));
    RaisedButton* below = RaisedButton::create();
    page->addChild(below);
    // The layout's close (560, 850) and 确定 (500, 235).
    const engine::CCPoint buttons[] = {{560, 850}, {500, 235}};
    for (const engine::CCPoint& at : buttons) {
        // A tap that works closes the pop-up, so each button needs a new one.
        ASSERT_NE(nullptr, open());
        tap(at.x, at.y);
        EXPECT_EQ(nullptr, scene->getChildByTag(QD_LayerRoleDetail::kTag)) << at.x << "," << at.y;
        // The count must still be 0 after both rounds: a tap that closed the pop-up and also
        // reached the page would raise it.
        EXPECT_EQ(0, below->taps);
    }
    // Once the pop-up is gone the page answers again.
    tap(320, 480);
    EXPECT_EQ(1, below->taps);
    page->removeFromParentAndCleanup(true);
    QD_Audio::destroyInstance();
}

// Replaces the contents of a store's list with entries made from pairs of kind and shape.
void fill(engine::CCArray* list, const std::vector<std::pair<int, int>>& pics)
{
    list->removeAllObjects();
    for (const auto& pic : pics) {
        auto* entry = new QD_PicShow();
        entry->setID(static_cast<uint16_t>(pic.first));
        entry->setShape(static_cast<uint16_t>(pic.second));
        entry->setActivata(false);
        list->addObject(entry);
        // The array retains the entry, so the reference from new is given back here and the list
        // is left as the owner.
        entry->release();
    }
}

// Reads the tags of the head buttons in the order of their cells. It relies on the cell's build
// order: the child at index 3 is the menu, and the menu's first child is the button. Changing that
// order breaks the casts here.
std::vector<int> tags(JN_ChangeHead* window)
{
    std::vector<int> out;
    engine::CCNode* container = window->getScrollView()->getContainer();
    if (!container->getChildren()) return out;
    for (engine::CCObject* child : *container->getChildren()) {
        auto* cell = static_cast<engine::CCNode*>(child);
        auto* menu = static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(3));
        out.push_back(static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0))->getTag());
    }
    return out;
}

TEST_F(RoleWindows, HeadCandidatesAreStrongCollectedFormsThreeTwoOne)
{
    QD_DataShowPic* store = QD_DataShowPic::getInstance();
    // Kinds 10, 11 and 20 have 4 or 5 stars; 12 has 3 and ends every pass.
    fill(store->getGerTempletes(), {{10, 1}, {10, 2}, {10, 3}, {11, 1}, {11, 2}, {11, 3}, {20, 3}, {12, 1}, {20, 1}});
    // Form 2 of kind 11 is absent here, so it stays a candidate but gets no cell. The entry with
    // shape 0 matches no pass.
    fill(store->m_pGerGather, {{10, 1}, {10, 2}, {10, 3}, {11, 1}, {11, 3}, {20, 3}, {20, 1}, {11, 0}});
    auto* window = JN_ChangeHead::create();
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    EXPECT_EQ(7u, window->getCandidates()->count());
    const int f = static_cast<int>(JN_ChangeHead::kShapeFactor);
    // A tag is the kind plus the shape times the factor, the same number that is later sent as the
    // head. Six of the seven candidates are collected, so six cells are expected.
    EXPECT_EQ((std::vector<int>{10 + 3 * f, 11 + 3 * f, 20 + 3 * f, 10 + 2 * f, 10 + f, 11 + f}), tags(window));
    const engine::CCSize cell = window->getCellSize();
    // Six cells take two rows. The sixth sits half a cell from the left and half a cell from the
    // bottom, so it opens the second row after five in the first.
    EXPECT_FLOAT_EQ(2 * cell.height, window->getScrollView()->getContentSize().height);
    engine::CCNode* sixth = static_cast<engine::CCNode*>(window->getScrollView()->getContainer()->getChildren()->objectAtIndex(5));
    EXPECT_FLOAT_EQ(0.5f * cell.width, sixth->getPosition().x);
    EXPECT_FLOAT_EQ(0.5f * cell.height, sixth->getPosition().y);

    // A catalogue led by a 3-star general gives no candidates.
    fill(store->getGerTempletes(), {{12, 1}, {10, 1}});
    // The 3-star kind now comes first, so each pass ends before it reaches kind 10, and the
    // candidates of the earlier sort must be gone too.
    window->sortArray();
    EXPECT_EQ(0u, window->getCandidates()->count());
}

TEST_F(RoleWindows, ChoosingSendsTheHeadAndTheVerdictDecidesThePortraitInUseSaysSo)
{
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.listening());
    connect(server);
    // Kind 10 in shape 3, coded as the choice codes its buttons, so the press on "same" below
    // names the portrait already in use.
    const uint32_t current = 10 + 3 * JN_ChangeHead::kShapeFactor;
    role->setHead(current);
    auto* window = JN_ChangeHead::create();
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    engine::CCNode* same = engine::CCNode::create();
    same->setTag(static_cast<int>(current));
    // The handler takes the chosen head from the tag of the node it is given, so a bare node
    // stands for a cell's button.
    window->onDetailClicked(same);  // in use: nothing goes out, the player is told
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(nullptr, toast);
    EXPECT_STREQ(JN_ChangeHead::kInUseText, toast->getTextLabel()->getString());
    engine::CCNode* other = engine::CCNode::create();
    other->setTag(static_cast<int>(11 + JN_ChangeHead::kShapeFactor));
    window->onDetailClicked(other);
    window->onDefClicked(nullptr, 0);
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    EXPECT_TRUE(pump.runUntil([&] { return server.received().size() >= 2; }));
    // Exactly two requests after three presses: the press on the portrait in use sent nothing. The
    // default goes out as head 0.
    ASSERT_EQ(2u, server.received().size());
    EXPECT_EQ(JN_ChangeHead::kRequest, server.received()[0].id);
    EXPECT_EQ(Bytes().u32(11 + JN_ChangeHead::kShapeFactor).data, server.received()[0].body);
    EXPECT_EQ(Bytes().u32(0).data, server.received()[1].body);

    struct Case {
        uint8_t result;
        const char* toast;
    };
    // Each refusal carries head 77 as well, so a window that stored the head without looking at
    // the result would fail here.
    for (const Case& c : std::vector<Case>{{2, "头像不存在"}, {3, "请选择4星以上精灵头像"}, {9, "未知错误"}}) {
        deliver(window, JN_ChangeHead::kReply, Bytes().u8(c.result).u32(77));
        EXPECT_EQ(current, role->getHead()) << c.toast;
    }
    deliver(window, JN_ChangeHead::kReply, Bytes().u8(1).u32(77));
    EXPECT_EQ(77u, role->getHead());  // unknown kind: the default card shows
    // Three bytes where the result and a 32-bit head need five. The result says success, yet the
    // head must stay at 77.
    deliver(window, JN_ChangeHead::kReply, Bytes().u8(1).u16(5));  // cut short: nothing changes
    EXPECT_EQ(77u, role->getHead());
}

TEST_F(RoleWindows, TheDefaultPortraitInUseSaysSoAndAsksNothing)
{
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.listening());
    connect(server);
    role->setHead(0);
    auto* window = JN_ChangeHead::create();
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    // Head 0 is the default portrait, so this press asks for what is already set and brings up the
    // same notice as a press on a cell in use.
    window->onDefClicked(nullptr, 0);
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(nullptr, toast);
    EXPECT_STREQ(JN_ChangeHead::kInUseText, toast->getTextLabel()->getString());
    // The next choice is the first request the server sees.
    engine::CCNode* other = engine::CCNode::create();
    other->setTag(static_cast<int>(11 + JN_ChangeHead::kShapeFactor));
    window->onDetailClicked(other);
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    ASSERT_TRUE(pump.runUntil([&] { return !server.received().empty(); }));
    // Requests arrive in the order they are sent. If the default press had sent one, its body of 0
    // would be first here.
    EXPECT_EQ(Bytes().u32(11 + JN_ChangeHead::kShapeFactor).data, server.received()[0].body);

    // Back to the default from another portrait asks the server.
    deliver(window, JN_ChangeHead::kReply, Bytes().u8(1).u32(11 + JN_ChangeHead::kShapeFactor));
    window->onDefClicked(nullptr, 0);
    ASSERT_TRUE(pump.runUntil([&] { return server.received().size() >= 2; }));
    EXPECT_EQ(Bytes().u32(0).data, server.received()[1].body);
}

}  // namespace
