// The settings window and its rows against the fake game server: the rows
// the role's setting kinds give and where they stand, the switches and what
// they keep, the microblog states, the logout, and gift codes.

#include "MainQueueWait.h"
#include "MicroblogPeers.h"
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "OCandCppHelper.h"
#include "ui/frame/QD_MessageBox5.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/login/QD_ServerList.h"
#include "model/base/QD_Audio.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "model/player/RewardTempleteValue.h"
#include "features/login/QD_VKManager.h"
#include "features/publisher/WeiboManager.h"
#include "features/social/QD_LayerSettingMain.h"
#include "features/social/QD_NodeUnitCode.h"
#include "features/social/QD_NodeUnitLock.h"
#include "features/social/QD_NodeUnitLogout.h"
#include "features/social/QD_NodeUnitMusic.h"
#include "features/social/QD_NodeUnitWeibo.h"
#include "support/CCUserDefault.h"

namespace {

using chattest::Bytes;
using chattest::deliver;

// Fixture that puts the microblog peers under the chat test's scene and fake server. A test
// normally sends kinds() first, then open(), then takes a row by its index. `peers` is a member,
// so its loopback server outlives TearDown and goes with the fixture.
class SettingWindow : public chattest::ChatTest {
protected:
    // The base set-up runs first because peers.start() needs the writable folder in place. The
    // managers and the screen lock are shared by the whole process, so what an earlier test left
    // in them is cleared before the body runs.
    void SetUp() override
    {
        ChatTest::SetUp();
        ASSERT_TRUE(peers.peer.ok());
        peers.start();
        WeiboManager::getInstance()->resetForTests();
        QD_VKManager::getInstance()->clearForTests();
        OCandCppHelper::setLockSceen(false);
    }
    void TearDown() override
    {
        // Before the leak check: a binding may still await its reward's reply.
        WeiboManager::getInstance()->resetForTests();
        ChatTest::TearDown();
        WeiboManager::getInstance()->resetForTests();
        QD_VKManager::getInstance()->clearForTests();
        OCandCppHelper::setLockSceen(false);
        QD_ServerList::destroyInstance();
        peers.stop();
    }
    weibotest::MicroblogPeers peers;
    // Sends the role its setting kinds as the server would: a 16-bit count, then one byte per
    // kind, so {9, 6, 1} goes as 3, 9, 6, 1. A kind must fit in 0 to 255. The role keeps the list,
    // so one call can serve several windows.
    void kinds(std::initializer_list<int> values)
    {
        Bytes body;
        body.u16(values.size());
        for (int kind : values) body.u8(kind);
        deliver(role(), 10125, body);
    }
    // Gives null when the layout cannot be created, and then adds nothing to the scene.
    QD_LayerSettingMain* open()
    {
        QD_LayerSettingMain* window = QD_LayerSettingMain::create();
        if (window) scene->addChild(window, 4);
        return window;
    }
    // A row's tag is its index from the top, starting at 0. The result is null when the window has
    // no rows node, when no row has that tag, or when the row there is of another class, so a
    // non-null result also proves the kind of the row. `window` itself must not be null.
    template <typename Row>
    Row* row(QD_LayerSettingMain* window, int index)
    {
        engine::CCNode* rows = window->getRows();
        return rows ? dynamic_cast<Row*>(rows->getChildByTag(index)) : nullptr;
    }
    // A name the layout lacks reads as hidden, so false alone does not prove that the node exists;
    // the tests mostly pair it with a node that must be visible. Only the node's own flag is read,
    // not its parents'.
    static bool shown(socialui::NamedMemberWindow* window, const char* name)
    {
        engine::CCNode* node = window->member(name);
        return node && node->isVisible();
    }
};

TEST_F(SettingWindow, TheFirstKindIsTheTopRowAndEachRowStandsByItsCentre)
{
    kinds({9, 6, 1});
    QD_LayerSettingMain* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getRowCount(), 3);
    const float width = window->getPanel()->getContentSize().width;
    const float height = window->getRowHeight();
    EXPECT_GT(height, 0);
    // Kinds 9, 6 and 1 in that order. typeid on the dereferenced node compares the exact dynamic
    // class, so a subclass of the expected row would fail too.
    const std::type_info* types[] = {&typeid(QD_NodeUnitLogout), &typeid(QD_NodeUnitMusic), &typeid(QD_NodeUnitWeibo)};
    for (int i = 0; i < 3; ++i) {
        engine::CCNode* node = window->getRows()->getChildByTag(i);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), *types[i]) << i;
        EXPECT_FLOAT_EQ(node->getPosition().x, width / 2);
        // The container's y grows upwards, so the first kind gets the highest place: with three
        // rows of 100 the centres stand at 250, 150 and 50.
        EXPECT_FLOAT_EQ(node->getPosition().y, height * (3 - i - 0.5f)) << i;
    }
    // The list shows from its top.
    const float panelHeight = window->getPanel()->getContentSize().height;
    // The container is as tall as its rows, and its top must meet the panel's top. A panel of 600
    // with three rows of 100 puts it at 300; a list taller than the panel would get a negative y.
    EXPECT_FLOAT_EQ(window->getRows()->getPosition().y, panelHeight - 3 * height);
}

TEST_F(SettingWindow, UnknownKindsAndTheGuestRowOfAnAccountAddNoRowAndTakeNoPlace)
{
    // The brace initialisation of `cases` keeps the arrays behind these initializer lists alive as
    // long as `cases` itself. A Case copied out of this scope would point at arrays that are gone,
    // hence the loop by reference.
    struct Case {
        std::initializer_list<int> kinds;
        int rows;
    } cases[] = {
        {{0, 4, 5, 255}, 0},
        {{8, 9}, 1},  // not a guest: registration is left out
        {{1, 2, 3, 6, 7, 9, 0, 4, 5, 255}, 6},
    };
    for (const Case& c : cases) {
        kinds(c.kinds);
        QD_LayerSettingMain* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getRowCount(), c.rows);
        // Tags must run from 0 without gaps: in the last case six known kinds stand among four
        // unknown ones and still take tags 0 to 5.
        for (int i = 0; i < c.rows; ++i) EXPECT_NE(window->getRows()->getChildByTag(i), nullptr) << i;
        window->removeFromParentAndCleanup(true);
    }
}

// The switch on show names the action it offers, so "musicOpen" is visible while the music is off
// and "musicClose" is hidden then.
TEST_F(SettingWindow, MusicOffStopsTheMusicAndIsStillStoredAfterTheWindowGoes)
{
    kinds({6});
    QD_LayerSettingMain* window = open();
    auto* music = row<QD_NodeUnitMusic>(window, 0);
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(shown(music, "musicOpen")) << "the music plays";
    music->onMusicOffClick(nullptr, 0);
    EXPECT_TRUE(shown(music, "musicOpen"));
    EXPECT_FALSE(shown(music, "musicClose"));
    EXPECT_FALSE(QD_Audio::getInstance()->getBackGroundOpen());
    music->onSoundOffClick(nullptr, 0);
    EXPECT_FALSE(QD_Audio::getInstance()->getEffectsoundOpen());
    window->removeFromParentAndCleanup(true);
    frame();
    // Drops the shared instance with its values in memory, so the checks below read what really
    // reached the storage. The keys are negative: true means switched off, and a missing key reads
    // as false, which would fail here.
    engine::CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("musicOff"));
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("soundOff"));
}

TEST_F(SettingWindow, TheLockRowKeepsTheScreenOnAndAsksTheServerForTheNightMute)
{
    kinds({7});
    QD_LayerSettingMain* window = open();
    auto* lock = row<QD_NodeUnitLock>(window, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(shown(lock, "TimeTipOpen"));
    EXPECT_TRUE(shown(lock, "m_pLockScreenOpen"));
    // This switch acts locally and at once: it stores the choice, tells the platform helper and
    // swaps the two buttons without a server reply.
    lock->onLockScreenOpenClick(nullptr, 0);
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("LockScreen"));
    EXPECT_TRUE(OCandCppHelper::isLockSceenDisabled());
    EXPECT_FALSE(shown(lock, "m_pLockScreenOpen"));
    EXPECT_TRUE(shown(lock, "m_pLockScreenClose"));

    // The night mute goes through the server instead. The click sends a request whose last byte is
    // 1 to mute and 0 to lift it, and the buttons are checked after the reply has been delivered.
    lock->onTimeTipOpenClick(nullptr, 0);
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 10150);
    EXPECT_EQ(frames[0].body, (testsupport::ByteVector{2, 0, 1}));
    // The role record reads the reply first, then the row.
    Bytes muted;
    muted.u8(1).u8(2).u16(1);
    deliver(role(), 10151, muted);
    deliver(lock, 10151, muted);
    EXPECT_FALSE(shown(lock, "TimeTipOpen"));
    EXPECT_TRUE(shown(lock, "TimeTipClose"));
    lock->onTimeTipCloseClick(nullptr, 0);
    // Received frames add up over the test, so the second request is at index 1, behind the first.
    frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].body, (testsupport::ByteVector{2, 0, 0}));
}

// The row counts as bound only when the stored type names a service whose own authorisation is
// saved and still valid. Type 2 with only Sina saved is therefore not bound, nor is type 0 with
// both saved. An expired authorisation shows the expiry note together with the login buttons.
TEST_F(SettingWindow, TheMicroblogRowShowsTheBoundServiceOrAnExpiredAuthorisation)
{
    struct Case {
        int type;
        bool sina, sinaExpired, tc, tcExpired;
        bool hasLogin, notLogin, outDate;
        const char* text;
    } cases[] = {
        {1, true, false, false, false, true, false, false, "已经绑定了 新浪微博。"},
        {2, false, false, true, false, true, false, false, "已经绑定了 腾讯微博。"},
        {1, true, true, false, false, false, true, true, ""},
        {2, false, false, true, true, false, true, true, ""},
        {0, true, false, true, false, false, true, false, ""},
        {2, true, false, false, false, false, true, false, ""},
    };
    kinds({1});
    for (const Case& c : cases) {
        engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", c.type);
        WeiboManager::getInstance()->resetForTests();
        // Both saved authorisations go before the case writes its own. Otherwise the fifth case's
        // valid Tencent data would still be there in the sixth, which expects type 2 to be
        // unbound.
        PelkUserDefaults::secureStore().removeObjectForKey("SinaWeiboAuthData");
        PelkUserDefaults::secureStore().removeObjectForKey("TencentWeiboAuthData");
        if (c.sina) weibotest::MicroblogPeers::savedSina(!c.sinaExpired);
        if (c.tc) weibotest::MicroblogPeers::savedTencent(!c.tcExpired);
        QD_LayerSettingMain* window = open();
        auto* weibo = row<QD_NodeUnitWeibo>(window, 0);
        ASSERT_NE(weibo, nullptr);
        EXPECT_EQ(shown(weibo, "m_pNodeHasLogin"), c.hasLogin) << c.type;
        EXPECT_EQ(shown(weibo, "m_pNodeNotLogin"), c.notLogin) << c.type;
        EXPECT_EQ(shown(weibo, "m_pNodeOutDate"), c.outDate) << c.type;
        if (c.hasLogin) {
            EXPECT_STREQ(weibo->labelMember("m_pTextLock")->getString(), c.text);
        }
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(SettingWindow, AFinishedBindingStoresTheKindAndRefreshesTheRow)
{
    kinds({1});
    QD_LayerSettingMain* window = open();
    auto* weibo = row<QD_NodeUnitWeibo>(window, 0);
    ASSERT_NE(weibo, nullptr);
    weibo->onTCLoginClick(nullptr, 0);
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    // The token answer arrives over HTTP and lands on the SDK's main queue, so the wait has to
    // drain that queue as well as run frames. The toast marks the end of the binding, after which
    // the stored type and the row can be checked.
    ASSERT_TRUE(sharetest::runUntil([&] { return toastText() == "登录成功"; }, [this] { frame(); }));
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("LastWeiboType"), 2);
    EXPECT_TRUE(shown(weibo, "m_pNodeHasLogin"));
    weibo->onLogOutClick(nullptr, 0);
    EXPECT_EQ(toastText(), "解除绑定成功");
    EXPECT_TRUE(shown(weibo, "m_pNodeNotLogin"));
    // The refusal comes with status 200, so the client has to find the failure in the body. The
    // route must change before the page is answered, since that sets off the token request.
    peers.peer.route("/sina/oauth2/access_token", weibotest::reply(R"({"error":"denied"})"));
    weibo->onSinaLoginClick(nullptr, 0);
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    ASSERT_TRUE(sharetest::runUntil([&] { return toastText() == "登录失败"; }, [this] { frame(); }));
    window->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(WeiboManager::getInstance()->getDelegate(), nullptr) << "the bridge forgets the window";
}

TEST_F(SettingWindow, AnEmptyCodeIsRefusedAndAnyOtherGoesOut)
{
    kinds({3});
    QD_LayerSettingMain* window = open();
    auto* code = row<QD_NodeUnitCode>(window, 0);
    ASSERT_NE(code, nullptr);
    code->onCodeRewardClick(nullptr, 0);
    QD_MessageBox5* input = nullptr;
    for (unsigned int i = 0; i < scene->getChildren()->count() && !input; ++i)
        input = dynamic_cast<QD_MessageBox5*>(scene->getChildren()->objectAtIndex(i));
    ASSERT_NE(input, nullptr) << "the input box";
    input->removeFromParentAndCleanup(true);
    // setString is what the input box would call with the typed text; calling it directly stands
    // in for typing.
    code->setString("");
    EXPECT_EQ(toastText(), "输入为空");
    code->setString("SPRING24");
    auto frames = receivedFrames(1);
    // Had the empty code been sent, its frame would have come first and failed the checks on frame
    // 0.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 12201);
    const std::string expected = "SPRING24";
    // The code travels as a two-byte length, high byte first, then its characters: 0, 8,
    // "SPRING24". The fixed 0 holds for codes shorter than 256 bytes.
    testsupport::ByteVector body{0, static_cast<uint8_t>(expected.size())};
    body.insert(body.end(), expected.begin(), expected.end());
    EXPECT_EQ(frames[0].body, body);
    EXPECT_EQ(window->getLastGiftCode(), "SPRING24");
}

TEST_F(SettingWindow, EachRefusedCodeHasItsToast)
{
    QD_LayerSettingMain* window = open();
    ASSERT_NE(window, nullptr);
    // The window remembers the code it last asked for, and the toast for result 4 quotes it, hence
    // OLD1 in the table.
    window->cs_gift_request("OLD1");
    // Result 1 is left out because it means success and carries rewards. Values without a text of
    // their own, here 0 and 42, fall back to the network toast.
    const std::pair<int, const char*> cases[] = {
        {2, "此礼物码已经被使用！"}, {3, "礼品码无效"},     {4, "您已经获得过OLD1"},
        {5, "未知错误"},             {6, "请求超时"},       {7, "当前服务器不可使用"},
        {8, "已使用与此类型互斥的礼品码"}, {9, "不在可使用期限内"}, {0, "检查网络"},
        {42, "检查网络"},
    };
    for (const auto& [result, text] : cases) {
        Bytes body;
        body.u8(result);
        deliver(window, 12202, body);
        EXPECT_EQ(toastText(), text) << result;
    }
}

TEST_F(SettingWindow, ATakenCodeShowsItsRewardsInWireOrder)
{
    QD_LayerSettingMain* window = open();
    ASSERT_NE(window, nullptr);
    Bytes body;
    // After the result come five amounts, then two counted lists. Zero amounts give no reward, so
    // 100 in the first place and 5 in the fourth become ids 20007 and 20008. The item 11001 brings
    // its number 3 from the wire, while 5020 from the second list comes out as type 2 with number
    // 1.
    body.u8(1).u16(0).u32(100).u32(0).u32(0).u32(5).u32(0);
    body.u16(1).u16(11001).u8(0).u8(0).u16(3);
    body.u16(1).u16(5020).u16(0).u16(0);
    deliver(window, 12202, body);
    QD_LayerRewardMore* popup = nullptr;
    if (engine::CCArray* children = window->getChildren())
        for (unsigned int i = 0; i < children->count() && !popup; ++i)
            popup = dynamic_cast<QD_LayerRewardMore*>(children->objectAtIndex(i));
    ASSERT_NE(popup, nullptr);
    engine::CCArray* values = popup->getRewardValues();
    ASSERT_EQ(values->count(), 4u);
    const struct {
        int type, id, number;
    } expected[] = {{1, 20007, 100}, {1, 20008, 5}, {1, 11001, 3}, {2, 5020, 1}};
    for (unsigned int i = 0; i < 4; ++i) {
        auto* value = static_cast<RewardTempleteValue*>(values->objectAtIndex(i));
        EXPECT_EQ(value->getType(), expected[i].type) << i;
        EXPECT_EQ(value->getValueID(), expected[i].id) << i;
        EXPECT_EQ(value->getNumber(), static_cast<uint32_t>(expected[i].number)) << i;
    }
}

TEST_F(SettingWindow, AGiftReplyCutShortOpensNothing)
{
    QD_LayerSettingMain* window = open();
    ASSERT_NE(window, nullptr);
    Bytes body;
    // The first list announces two entries but holds one, and the second list is absent. The
    // amounts before it are complete, yet the reply must be dropped whole rather than open a popup
    // with part of the rewards.
    body.u8(1).u16(0).u32(100).u32(0).u32(0).u32(5).u32(0).u16(2).u16(11001).u8(0).u8(0).u16(3);
    const unsigned int before = window->getChildrenCount();
    deliver(window, 12202, body);
    EXPECT_EQ(window->getChildrenCount(), before);
}

TEST_F(SettingWindow, TheRoleDetailsSettingsButtonShowsTheWindowAndItsCloseRefreshesTheDetail)
{
    QD_LayerRoleDetail* detail = QD_LayerRoleDetail::create();
    ASSERT_NE(detail, nullptr);
    scene->addChild(detail);
    detail->onScrollSettingClicked(nullptr, 0);
    QD_LayerSettingMain* window = nullptr;
    if (engine::CCArray* children = detail->getChildren())
        for (unsigned int i = 0; i < children->count() && !window; ++i)
            window = dynamic_cast<QD_LayerSettingMain*>(children->objectAtIndex(i));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getZOrder(), QD_LayerRoleDetail::kChildZOrder);
    window->onSoldClick(nullptr);
    frame();
    // The child array is fetched again on every turn and may be null once the detail has no
    // children, so the loop tests it before counting.
    for (unsigned int i = 0; detail->getChildren() && i < detail->getChildren()->count(); ++i)
        EXPECT_EQ(dynamic_cast<QD_LayerSettingMain*>(detail->getChildren()->objectAtIndex(i)), nullptr);
}

}  // namespace
