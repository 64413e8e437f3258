// The main scene: what scene() builds, the layer table and the two slots, the
// hubs, the invite-code check, the one-second timer and the will-show layer.

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "Classes/Game/model/base/RecordingAudio.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "features/campaign/JN_FunctionPveMain.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "Common/NSDataExchange.h"
#include "ui/frame/JN_GlobelAchievementMsgQueue.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "cocoa/CCAffineTransform.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "model/login/QD_ServerList.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "support/JN_FunctionPlaceholderWnd.h"
#include "features/shop/QD_ShopMain.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/shop/JN_CallShop.h"
#include "features/bag/QD_LayerListEquip.h"
#include "features/bag/QD_LayerListOther.h"
#include "features/main/JN_LayerCommand.h"
#include "features/main/JN_LayerHome.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "model/player/ItemManager.h"
#include "model/player/JN_UseItemRule.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "features/arena/JN_FunctionPvpMain.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/player/QD_LayerShowPic.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "features/social/QD_LayerChatMain.h"
#include "features/social/QD_LayerSettingMain.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "features/arena/JN_ChampionshipFunctionDialog.h"
#include "features/compose/JN_LayerComposeMain.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/raid/QD_NodeNanMan.h"
#include "features/social/JN_LayerFriend.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "model/base/QD_Audio.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace mainscenetest {
namespace {

using engine::CCNode;

/// The clock both the timer and the sign-in record read.
std::time_t g_now = 0;
// These two adapters give g_now the signature each clock wants: the scene takes unsigned seconds,
// the money events a time_t. One assignment to g_now therefore moves both, and they cannot
// disagree about the day.
unsigned int serverNow() { return static_cast<unsigned int>(g_now); }
std::time_t deviceNow() { return g_now; }

/// Noon of the local day `days` after 1 March 2026.
std::time_t localNoon(int days)
{
    // tm_mon counts from 0, so 2 is March, and mktime() carries a day past the month's end over
    // into the next month. A tm_isdst of -1 lets the library work out summer time. Noon leaves
    // hours on both sides: three hours later it is still the same local day.
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 2;
    date.tm_mday = 1 + days;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

std::string toastText(engine::CCScene* scene)
{
    // No toast, or a node of another class under the tag, gives an empty text, so a comparison
    // fails instead of reading through null.
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    return toast ? toast->getTextLabel()->getString() : "";
}

bool isPlain(QD_LayerWindow* window) { return window && typeid(*window) == typeid(QD_LayerWindow); }

int count(const std::vector<uint16_t>& ids, uint16_t id)
{
    int n = 0;
    // The comparison yields 0 or 1 and is added up, so {5, 7, 5} holds 5 twice.
    for (uint16_t each : ids) n += each == id;
    return n;
}

class SceneMain : public MainSceneTest {
protected:
    /// A general in the line-up's first position: the line-up's window then
    /// has a general page to open on (an empty line-up opens on its team page).
    static void lineUpAGeneral()
    {
        // Two messages in this order: the owned generals first, then the line-up that refers to
        // one of them. Each begins with a count of 1.
        playertest::Bytes owned;
        playertest::gerRecord(owned.u16(1), 1, 10, 0, 1, 100, 1000);
        playertest::deliver(QD_GerManager::getInstance(), 10402, owned);
        playertest::Bytes list;
        list.u16(1).u64(1).u8(1).u16(0);
        playertest::deliver(QD_TeamData::getInstance(), 10412, list);
    }
    void TearDown() override
    {
        // The device clock and the location name are process-wide; left set, they would leak into
        // the next test.
        QD_MoneyEevntManager::setDeviceClock(nullptr);
        NSDataExchange::g_LocationName.clear();
        MainSceneTest::TearDown();
    }
};

// Fixes the drawing order. In the scene: main scene 0, command bar 1, chat strip 2. Inside the
// main scene: home holder 0, slot 99, header 100. The broadcast strip's 101 counts among the
// header's children, as the header is its parent, so it does not compete with the slot directly.
TEST_F(SceneMain, TheSceneHoldsTheBarTheMainSceneAndTheChatStripAndTheMainSceneItsLayers)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getZOrder(), 0);
    auto* command = dynamic_cast<JN_LayerCommand*>(scene->getChildByTag(JN_LayerCommand::kTag));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getZOrder(), 1);
    auto* chat = dynamic_cast<QD_LayerChatMain*>(scene->getChildByTag(QD_SceneMain::kChatTag));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getZOrder(), 2);

    QD_LayerWindow* holder = main->getMainLayerHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getParent(), main);
    EXPECT_EQ(holder->getZOrder(), 0);
    auto* home = dynamic_cast<JN_LayerHome*>(main->getMainLayer());
    ASSERT_NE(home, nullptr) << "the home command's main window";
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    QD_LayerWindow* slot = main->getSubLayer();
    EXPECT_TRUE(isPlain(slot)) << "an empty window stands in the slot";
    EXPECT_EQ(slot->getParent(), main);
    EXPECT_EQ(slot->getZOrder(), 99);
    QD_LayerRoleInfoHeader* header = main->getLayerRoleInfoHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getZOrder(), 100);
    EXPECT_TRUE(header->isVisible());
    ASSERT_NE(main->getWarningHeader(), nullptr);
    EXPECT_EQ(main->getWarningHeader()->getParent(), header) << "the broadcast strip goes with the header";
    EXPECT_EQ(main->getWarningHeader()->getZOrder(), 101);
    // The home leaves three values behind: the function type 301 and the status pair 1 and 0.
    // Changes through enterLayer() are told by the same pair in the tests below.
    EXPECT_EQ(main->getMainFunctionType(), 301);
    EXPECT_EQ(main->getMainLayerStatus(), 1);
    EXPECT_EQ(main->getSubLayerStatus(), 0);
}

TEST_F(SceneMain, GoingToTheHomeCommandMakesANewHomeTheMainLayerAndEmptiesTheSlot)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->getMainLayer(), nullptr);
    // The first home is freed on the way; a new one may take its address, so
    // it is told by its serial number, which is never reused.
    const unsigned int first = main->getMainLayer()->uniqueId();
    main->enterEquipCommand();
    EXPECT_EQ(main->getMainLayer(), nullptr) << "a feature window empties the holder";
    EXPECT_TRUE(JN_FunctionManager::getInstance()->goFunction(301, nullptr));
    auto* home = dynamic_cast<JN_LayerHome*>(main->getMainLayer());
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->uniqueId(), first) << "a new home";
    EXPECT_TRUE(isPlain(main->getSubLayer()));
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible()) << "the home asks for the header";
    EXPECT_EQ(main->getMainFunctionType(), 301);
}

TEST_F(SceneMain, TheHomeIsCoveredWhileAFeatureWindowAHubOrItsPackageShows)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    auto* home = dynamic_cast<JN_LayerHome*>(main->getMainLayer());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(main->coversHome());
    // Each row is opened and closed from the same uncovered home, so a cover left over from one
    // row would fail that row's last check. The package has one handler for both directions: its
    // second call closes what the first opened.
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    } cases[] = {
        {"the PVE hub", [&] { main->onPVEClicked(nullptr); }, [&] { main->onCloseCommander(); }},
        {"the PVP hub", [&] { main->onPVPClicked(nullptr); }, [&] { main->onCloseCommander(); }},
        {"the home's package", [&] { home->onOpenPackageClicked(nullptr); }, [&] { home->onOpenPackageClicked(nullptr); }},
    };
    for (const auto& c : cases) {
        c.open();
        EXPECT_TRUE(main->coversHome()) << c.what;
        // The navigator's static answer has to agree with the scene's own, since code that holds
        // no main scene can ask the navigator alone.
        EXPECT_TRUE(MainSceneNavigator::homeCovered()) << c.what;
        c.close();
        EXPECT_FALSE(main->coversHome()) << c.what << " closed";
    }
    main->enterEquipCommand();
    EXPECT_TRUE(main->coversHome()) << "a feature window in the slot";
    main->goLayerHome();
    EXPECT_FALSE(main->coversHome()) << "home again";
    // Home Land and the world window take the home's own place: a tutorial
    // step pointing at the command bar waits behind them.
    main->replaceMainLayer(QD_LayerWindow::create());
    EXPECT_TRUE(main->coversHome()) << "another main layer in the home's place";
    EXPECT_TRUE(MainSceneNavigator::homeCovered());
    main->goLayerHome();
    EXPECT_FALSE(main->coversHome()) << "home again";
}

TEST_F(SceneMain, TheHandbookHidesTheRoleHeaderWhileItShows)
{
    // Its title band and close stand where the header would lie over them.
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
    // Opened from a window with the header and from one without it.
    for (const bool openerShowsHeader : {true, false}) {
        // Two openers are needed: closing must restore what the opener itself asks for, shown for
        // the one and hidden for the other. With the first alone, code that simply shows the
        // header on each close would pass as well.
        QD_LayerWindow* opener = openerShowsHeader ? static_cast<QD_LayerWindow*>(QD_LayerListOther::create())
                                                   : static_cast<QD_LayerWindow*>(QD_LayerListEquip::create(0));
        ASSERT_NE(opener, nullptr);
        main->replaceSubLayer(opener);
        frame();
        // Asserts the starting state after a frame, so that in the first round the hidden header
        // further down is known to be the handbook's doing.
        ASSERT_EQ(openerShowsHeader, main->getLayerRoleInfoHeader()->isVisible());
        QD_LayerShowPic* handbook = QD_LayerShowPic::create(kShowPicTreasure);
        ASSERT_NE(handbook, nullptr);
        opener->pushLayer(handbook, true);
        frame();
        EXPECT_FALSE(main->getLayerRoleInfoHeader()->isVisible());
        handbook->popLayer(false);
        frame();
        EXPECT_EQ(openerShowsHeader, main->getLayerRoleInfoHeader()->isVisible()) << "back to the window that opened it";
    }
}

// Each row holds a pair for enterLayer(), the window class it must put into the slot and the page
// to open on. The pair 2 and 7, for instance, gives a campaign container on page 7. The settings
// window has no page, and no check reads its -1.
TEST_F(SceneMain, TheLayerTablePutsEachWindowIntoTheSlotAndClosesTheHubs)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    lineUpAGeneral();
    struct Case {
        int main, sub;
        const std::type_info& window;
        int page;  // -1: the window has none
    } cases[] = {
        {2, 7, typeid(QD_LayerMainCampaign), 7}, {3, 20, typeid(QD_LayerPVP), 20},
        {4, 22, typeid(QD_LayerGerCommand), 22}, {6, 6, typeid(QD_LayerAllEvent), 6},
        {7, 3, typeid(QD_LayerSettingMain), -1},
    };
    for (const Case& c : cases) {
        // Going home first gives each row the same start, and the hub opened next makes the later
        // null check meaningful: without an open hub it would hold whatever enterLayer() did.
        main->enterHome();
        main->onPVEClicked(nullptr);
        ASSERT_NE(main->getPveMain(), nullptr);
        main->enterLayer(c.main, c.sub);
        EXPECT_EQ(main->getMainLayerStatus(), c.main);
        EXPECT_EQ(main->getSubLayerStatus(), c.sub);
        EXPECT_EQ(main->getPveMain(), nullptr) << c.main << ": the hubs are closed";
        QD_LayerWindow* window = main->getSubLayer();
        ASSERT_NE(window, nullptr) << c.main;
        // typeid on the dereferenced window gives its dynamic class, so a subclass of the expected
        // window would fail too.
        EXPECT_EQ(typeid(*window), c.window) << c.main;
        EXPECT_EQ(window->getParent(), main);
        EXPECT_EQ(main->getMainLayer(), nullptr) << c.main << ": the holder is emptied";
        // Only the campaign container asks for the header.
        EXPECT_EQ(main->getLayerRoleInfoHeader()->isVisible(), c.window == typeid(QD_LayerMainCampaign)) << c.main;
        if (auto* campaign = dynamic_cast<QD_LayerMainCampaign*>(window)) {
            EXPECT_EQ(campaign->getTag(), 102);
            EXPECT_EQ(campaign->getPage(), c.page);
        }
        if (auto* pvp = dynamic_cast<QD_LayerPVP*>(window)) { EXPECT_EQ(pvp->getLayerPVPType(), c.page); }
        if (auto* command = dynamic_cast<QD_LayerGerCommand*>(window)) { EXPECT_EQ(command->getPage(), c.page); }
        // The sub value 6 is recorded as the status but does not select a tab: the events window
        // opens at index 0.
        if (auto* events = dynamic_cast<QD_LayerAllEvent*>(window)) { EXPECT_EQ(events->getCurrentIndex(), 0); }
    }
}

// Shows what this road leaves alone. A change through replaceSubLayer() empties the holder and
// sets the header anew; the goods shop takes the slot while the same home object stays in the
// holder and the header stays visible.
TEST_F(SceneMain, TheGoodsShopTakesTheSlotWithoutTheOtherStepsOfASlotChange)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_LayerWindow* home = main->getMainLayer();
    main->enterGoodsShop(MainSceneNavigator::kShopFromCommandBar);
    EXPECT_EQ(main->getMainLayerStatus(), 5);
    EXPECT_EQ(main->getSubLayerStatus(), 23);
    auto* shop = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentPage(), kShopPageMystery);
    EXPECT_EQ(main->getMainLayer(), home) << "the holder keeps the home";
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible()) << "the header keeps its state";
}

TEST_F(SceneMain, HomeEmptiesAnOccupiedSlotAndOtherValuesOnlyRecordTheStatuses)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_LayerWindow* home = main->getMainLayer();
    QD_LayerWindow* slot = main->getSubLayer();
    main->enterHome();
    EXPECT_EQ(main->getMainLayer(), home) << "an empty slot: nothing changes";
    EXPECT_EQ(main->getSubLayer(), slot);
    // The pair 9 and 4 is stored while neither the holder nor the slot moves, so the statuses
    // alone do not prove that a window was opened.
    main->enterLayer(9, 4);
    EXPECT_EQ(main->getMainLayerStatus(), 9);
    EXPECT_EQ(main->getSubLayerStatus(), 4);
    EXPECT_EQ(main->getMainLayer(), home);
    EXPECT_EQ(main->getSubLayer(), slot);

    main->enterEquipCommand();
    main->enterHome();
    EXPECT_TRUE(isPlain(main->getSubLayer())) << "the slot is emptied";
    EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr) << "the home is shown again";
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
}

/// A window that asks for the role-info header.
class HeaderWindow : public QD_LayerWindow {
public:
    static HeaderWindow* create()
    {
        // autorelease() hands the creating reference to the pool, so the window is freed when the
        // pool drains unless a slot or a parent has retained it by then.
        auto* window = new HeaderWindow();
        window->init();
        window->autorelease();
        return window;
    }
    // Set in the constructor, so the wish stands before the main scene reads it at the slot
    // change.
    HeaderWindow() { m_bShowRoleInfoPanel = true; }
};

TEST_F(SceneMain, ASlotChangePurgesUnusedArtSetsTheHeaderAndIgnoresNull)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_LayerWindow* slot = main->getSubLayer();
    // Null is ignored by both calls and the old windows stay, so a create() that failed does not
    // leave the scene without a window.
    main->replaceSubLayer(nullptr);
    main->replaceMainLayer(nullptr);
    EXPECT_EQ(main->getSubLayer(), slot);
    EXPECT_NE(main->getMainLayer(), nullptr);

    // A frame that nothing else uses.
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage("images/login/login_bg.png");
    ASSERT_NE(texture, nullptr);
    // Once the frame below has passed, the cache holds the sole reference to this sprite frame,
    // which is what makes it unused. The slot change then has to throw it out, and the lookup by
    // name gives null. With the autorelease reference still standing, the purge would count it as
    // used.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, 8, 8)), "unused-by-anyone.png");
    frame();  // the frame's own autorelease reference goes
    main->replaceSubLayer(QD_LayerGerCommand::create(1));
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("unused-by-anyone.png"), nullptr);
    EXPECT_FALSE(main->getLayerRoleInfoHeader()->isVisible());
    int voice = 0;
    // The key comes back through the second argument; the return value tells whether the window
    // has a voice at all.
    EXPECT_TRUE(JN_RoleSoundSystem::getInstance()->queryKeyByNode(main->getSubLayer(), voice));
    EXPECT_EQ(voice, 10) << "the command page speaks";

    // The command page has just hidden the header, so its return can come only from the wish of
    // the new window.
    main->replaceSubLayer(HeaderWindow::create());
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
}

/// A window of class T shown without its data: it enters the scene as a
/// plain node, since only its class speaks.
template <typename T>
class Unfilled : public T {
public:
    // init() is not called, so the window has neither layout nor data. It still is a T for a
    // dynamic_cast, which is enough for the voice lookup.
    static QD_LayerWindow* create()
    {
        auto* window = new Unfilled<T>();
        window->autorelease();
        return window;
    }
    // Both overrides skip T's own version and go straight to CCNode. They belong together: T's
    // onExit() would otherwise undo steps that its onEnter() did not take.
    void onEnter() override { engine::CCNode::onEnter(); }
    void onExit() override { engine::CCNode::onExit(); }
};

TEST_F(SceneMain, EachWindowOfTheVoiceTableSpeaksItsLineWhenItTakesTheSlot)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    // Takes the sound engine's place and notes each effect played. QD_Audio is given a pointer to
    // this local object, so the pointer has to be cleared before the test returns.
    gametest::RecordingAudio recorder;
    QD_Audio* audio = QD_Audio::getInstance();
    audio->setEngine(&recorder);
    audio->setEffectsoundOpen(true);
    JN_RoleSoundSystem::destroyInstance();  // reads the shipped table
    // A copy taken from the freshly made instance. The expected sounds come from this table, so
    // replacing a sound file there needs no change here.
    const std::map<int, std::string> voices = JN_RoleSoundSystem::getInstance()->getVoices();
    struct Case {
        const char* window;
        // A key into the voice table and not a position: 6, 14 and 15 do not appear among the rows
        // below.
        int type;
        QD_LayerWindow* (*make)();
    } cases[] = {
        {"QD_NodeNanMan", 1, &Unfilled<QD_NodeNanMan>::create},
        {"QD_NodeHuLao", 2, &Unfilled<QD_NodeHuLao>::create},
        {"QD_LayerHuaRong", 3, &Unfilled<QD_LayerHuaRong>::create},
        {"JN_LayerTaskMain", 4, &Unfilled<JN_LayerTaskMain>::create},
        {"JN_ChampionshipFunctionDialog", 5, &Unfilled<JN_ChampionshipFunctionDialog>::create},
        {"JN_LayerHomeLandMain", 7, &Unfilled<JN_LayerHomeLandMain>::create},
        {"JN_CallShop", 8, &Unfilled<JN_CallShop>::create},
        {"QD_LayerEventEmperor", 9, &Unfilled<QD_LayerEventEmperor>::create},
        {"QD_LayerGerCommand", 10, &Unfilled<QD_LayerGerCommand>::create},
        {"QD_LayerMainCampaign", 11, &Unfilled<QD_LayerMainCampaign>::create},
        {"JN_LayerFriend", 12, &Unfilled<JN_LayerFriend>::create},
        {"QD_LayerDailyReward", 13, &Unfilled<QD_LayerDailyReward>::create},
        {"JN_LayerComposeMain", 16, &Unfilled<JN_LayerComposeMain>::create},
    };
    for (const Case& c : cases) {
        const auto voice = voices.find(c.type);
        ASSERT_NE(voice, voices.end()) << c.window << ": xml/role_sound.xml has no voice of type " << c.type;
        ASSERT_FALSE(voice->second.empty()) << c.window;
        // Emptied right before the slot change, so the list compared afterwards belongs to this
        // window alone. The comparison is with a list of one entry, so silence, a wrong line and a
        // line played twice all fail.
        recorder.effects.clear();
        main->replaceSubLayer(c.make());
        EXPECT_EQ(recorder.effects, std::vector<std::string>{voice->second}) << c.window << " speaks its line";
        // A plain window between two keeps the next one's voice its own.
        main->replaceSubLayer(QD_LayerWindow::create());
    }
    // The order matters: the last window leaves while the recorder is still in place, then the
    // engine pointer is cleared, and last the voice table's instance goes so that the next test
    // reads it anew.
    main->enterHome();
    audio->setEffectsoundOpen(false);
    audio->setEngine(nullptr);
    JN_RoleSoundSystem::destroyInstance();
}

TEST_F(SceneMain, AFeatureWindowThatClosesItselfBringsTheHomeBackAndTheSlotKeepsWorking)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        std::function<void(QD_LayerWindow* window)> close;
    };
    // The last way leaves the slot naming a freed window unless the slot
    // hears of it.
    const Case cases[] = {
        {"pops", [](QD_LayerWindow* window) { window->popLayer(false); }},
        {"pops asking for a refresh", [](QD_LayerWindow* window) { window->popLayer(true); }},
        {"a pushed window pops, then its opener",
         [](QD_LayerWindow* window) {
             // A nested close: the detail window lies over its opener and goes first, asking for a
             // refresh, and the opener goes after it. The slot has to follow the opener, not the
             // detail.
             QD_LayerWindow* detail = HeaderWindow::create();
             window->pushLayer(detail, true);
             detail->popLayer(true);
             window->popLayer(false);
         }},
        {"removes itself", [](QD_LayerWindow* window) { window->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases) {
        main->replaceSubLayer(HeaderWindow::create());
        // With the holder known to be empty here, a home found after the closing must have been
        // made by it.
        ASSERT_EQ(main->getMainLayer(), nullptr) << c.name;
        c.close(main->getSubLayer());
        EXPECT_TRUE(isPlain(main->getSubLayer())) << c.name << ": the stand-in is back at once";
        // The main scene's next tick (a timer's first frame only starts it).
        for (int i = 0; i < 3 && !main->getMainLayer(); ++i) frame();
        EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr) << c.name << ": the home is shown again";
        ASSERT_NE(main->getSubLayer(), nullptr) << c.name;
        EXPECT_EQ(main->getSubLayer()->getParent(), main) << c.name;

        // Opening another feature shows that the slot no longer refers to the closed window;
        // enterHome() then gives the next case the same start.
        main->enterEquipCommand();
        EXPECT_NE(dynamic_cast<QD_LayerGerCommand*>(main->getSubLayer()), nullptr) << c.name << ": a feature opens";
        main->enterHome();
    }
}

TEST_F(SceneMain, TheHubButtonsToggleTheirHubAndCloseTheOther)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial step of type 2 shows which button completes it. PVP is pressed first: once
    // PVE has passed the step, a check after the PVP button would tell nothing.
    tutorial->addTemplete(QD_TutorialTemplete::create(2, 1200));
    tutorial->setCurTypeID(2);
    tutorial->setIsOpen(true);

    main->onPVPClicked(nullptr);
    ASSERT_NE(main->getPvpMain(), nullptr);
    EXPECT_EQ(main->getPvpMain()->getParent(), main);
    EXPECT_EQ(main->getPvpMain()->getZOrder(), 20);
    EXPECT_FALSE(tutorial->isPassed(2)) << "the PVP button does not complete the step";

    main->onPVEClicked(nullptr);
    EXPECT_TRUE(tutorial->isPassed(2)) << "the PVE button completes the step";
    ASSERT_NE(main->getPveMain(), nullptr);
    EXPECT_EQ(main->getPveMain()->getZOrder(), 20);
    EXPECT_EQ(main->getPvpMain(), nullptr) << "opening PVE closes PVP";

    main->onPVEClicked(nullptr);
    EXPECT_EQ(main->getPveMain(), nullptr) << "pressed again it closes";

    // The mirror of the case above: now PVP is opened over PVE. After it onCloseCommander() has to
    // clear whichever hub is open.
    main->onPVEClicked(nullptr);
    main->onPVPClicked(nullptr);
    EXPECT_EQ(main->getPveMain(), nullptr);
    ASSERT_NE(main->getPvpMain(), nullptr);
    main->onCloseCommander();
    EXPECT_EQ(main->getPveMain(), nullptr);
    EXPECT_EQ(main->getPvpMain(), nullptr);
    frames(0.5);  // the closed hubs remove themselves when "close" ends
    unsigned int hubs = 0;
    // The getters are null as soon as the closing begins, but the page stays a child until its
    // animation ends, hence the half second and the count over the children. The cast finds the
    // PVP page too: the next test counts 1 after onPVPClicked().
    for (unsigned int i = 0; i < main->getChildrenCount(); ++i)
        hubs += dynamic_cast<JN_FunctionPveMain*>(static_cast<CCNode*>(main->getChildren()->objectAtIndex(i))) != nullptr;
    EXPECT_EQ(hubs, 0u);
}

TEST_F(SceneMain, AWindowPutIntoEitherSlotClosesAnOpenHubEvenWhenABattleSceneCutsItsClosingShort)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    // Counts the pages in the tree, because the getters forget a page while it is still closing. A
    // page that stayed behind would be missed by a null check.
    auto hubsShown = [main] {
        unsigned int hubs = 0;
        for (unsigned int i = 0; i < main->getChildrenCount(); ++i)
            hubs += dynamic_cast<JN_FunctionPveMain*>(static_cast<CCNode*>(main->getChildren()->objectAtIndex(i))) != nullptr;
        return hubs;
    };
    // The PVP page's arena banner opens its page straight into the slot.
    main->onPVPClicked(nullptr);
    frames(0.5);
    ASSERT_EQ(hubsShown(), 1u);
    // Goes straight to replaceSubLayer(), without enterLayer(), so the closing of the hub has to
    // happen on this road as well and not just for windows of the layer table.
    main->replaceSubLayer(QD_LayerSettingMain::create());
    EXPECT_EQ(main->getPvpMain(), nullptr);
    frames(0.5);
    EXPECT_EQ(hubsShown(), 0u) << "the page went with the window that opened from it";
    // A feature's close goes home through the main layer.
    main->onPVEClicked(nullptr);
    frames(0.5);
    // The same rule for the holder: a window that replaces the main layer closes an open hub,
    // although the slot is not touched by the caller.
    main->replaceMainLayer(QD_LayerWindow::create());
    EXPECT_EQ(main->getPveMain(), nullptr);
    frames(0.5);
    EXPECT_EQ(hubsShown(), 0u);

    // A fight's scene covers the main scene while the page closes: back
    // from the fight, the page finishes closing.
    main->onPVPClicked(nullptr);
    frames(0.5);
    // No frame runs between this call and pushScene(), so the closing is cut off at its beginning.
    // The first second then passes with the main scene off the stage; the second one, after
    // popScene(), has to carry the closing to its end.
    main->onCloseCommander();
    director()->pushScene(engine::CCScene::create());
    frames(1.0);
    director()->popScene();
    frames(1.0);
    EXPECT_EQ(hubsShown(), 0u);
}

TEST_F(SceneMain, TheHomeCarriesTheHubButtonsWhoseTapsOpenTheHubs)
{
    // The buttons' layout is read with the main scene as owner: its named
    // buttons come to the main scene, and stand on the home.
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    frame();
    // Real taps instead of handler calls test the layout, its owner and the touch handling
    // together. The buttons stand in one row at y 795: x 60 is PVE, 160 is PVP and 260 is the
    // events screen.
    tap(60, 795);
    frame();
    ASSERT_NE(main->getPveMain(), nullptr) << "the PVE button";
    tap(160, 795);
    frame();
    EXPECT_EQ(main->getPveMain(), nullptr);
    ASSERT_NE(main->getPvpMain(), nullptr) << "the PVP button";
    main->onCloseCommander();
    frames(0.5);
    tap(260, 795);
    frame();
    EXPECT_NE(dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer()), nullptr) << "the events button";
    ASSERT_TRUE(JN_FunctionManager::getInstance()->goFunction(301, nullptr));
    frame();
    // The events screen took the home away while the pressed button was
    // growing back: home again, every button shows at its own size.
    std::vector<engine::CCMenuItemSprite*> hubButtons;
    // A std::function, because the lambda calls itself. It walks the whole tree under the home and
    // keeps the menu items at y 795, the row that the taps use; the count of 3 after it guards
    // against an empty search.
    std::function<void(engine::CCNode*)> collect = [&](engine::CCNode* node) {
        if (auto* item = dynamic_cast<engine::CCMenuItemSprite*>(node); item && item->getPositionY() == 795)
            hubButtons.push_back(item);
        for (unsigned int i = 0; i < node->getChildrenCount(); ++i)
            collect(static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i)));
    };
    collect(main->getMainLayer());
    ASSERT_EQ(hubButtons.size(), 3u) << "the hub buttons stand on the home";
    for (engine::CCMenuItemSprite* item : hubButtons)
        EXPECT_FLOAT_EQ(item->getNormalImage()->getScale(), 1.0f) << "the button at x " << item->getPositionX();

    // A feature window takes the home away, and its buttons with it; the new
    // home carries them again.
    main->enterEquipCommand();
    frame();
    // The same spot as before with the home gone: if a hub opened now, the button would be
    // attached to something that outlives the home.
    tap(60, 795);
    frame();
    EXPECT_EQ(main->getPveMain(), nullptr) << "no button without the home";
    ASSERT_TRUE(JN_FunctionManager::getInstance()->goFunction(301, nullptr));
    frame();
    tap(60, 795);
    frame();
    EXPECT_NE(main->getPveMain(), nullptr);
}

TEST_F(SceneMain, TheNamedButtonsResolveByName)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    // The six names are what a layout can ask for. One that resolved to null here would leave its
    // button without a handler; the unknown name and the null target after the loop must give
    // null.
    for (const char* name :
         {"onMainClicked", "onPVEClicked", "onPVPClicked", "onRoleClicked", "onShopClicked", "onOtherClicked"})
        EXPECT_NE(main->onResolveCCBCCMenuItemSelector(main, name), nullptr) << name;
    EXPECT_EQ(main->onResolveCCBCCMenuItemSelector(main, "onNothing"), nullptr);
    EXPECT_EQ(main->onResolveCCBCCMenuItemSelector(nullptr, "onMainClicked"), nullptr);
    // The handlers run one after the other without going home between them, so each also has to
    // replace the window of the one before. The status pairs are those of enterLayer(): 4 and 22
    // for the role, 6 for the others, 23 for the shop.
    main->onRoleClicked(nullptr);
    EXPECT_EQ(main->getMainLayerStatus(), 4);
    EXPECT_EQ(main->getSubLayerStatus(), 22);
    main->onOtherClicked(nullptr);
    EXPECT_EQ(main->getMainLayerStatus(), 6);
    main->onShopClicked(nullptr);
    EXPECT_EQ(main->getSubLayerStatus(), 23);
    main->onMainClicked(nullptr);
    EXPECT_EQ(main->getMainLayerStatus(), 1);
    EXPECT_TRUE(isPlain(main->getSubLayer()));
}

TEST_F(SceneMain, AnInviteCodeIsCheckedOnceAndTheReplySaysWhetherItHeld)
{
    QD_ServerList::getInstance()->setInviteCode("FRIEND42");
    // Kept because the scene under construction is not running yet: the indicator goes onto the
    // scene still on show, which is this one.
    engine::CCScene* before = scene;
    engine::CCScene* built = QD_SceneMain::scene();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(before->getChildByTag(popup::kBoxTag), nullptr) << "the waiting indicator";
    EXPECT_EQ(QD_ServerList::getInstance()->getInviteCode(), "") << "the code is used once";
    // The director changes scenes with the next frame, and the fixture's scene pointer has to
    // follow, as toastText() looks for its toast there.
    director()->replaceScene(built);
    frame();
    scene = built;
    auto* main = dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag));
    ASSERT_NE(main, nullptr);
    const std::vector<uint16_t> ids = sentSoFar();
    EXPECT_EQ(count(ids, 11820), 1);
    // The code was already emptied in the server list when the scene was built, yet the frame
    // still carries it: it is taken before it is cleared.
    EXPECT_EQ(sentBody(11820), Body().str("FRIEND42").bytes);

    // A reply is a result byte, followed on success by the player's own code. The third row ends
    // right after the byte: the check is accepted all the same and the code stays empty.
    struct Case {
        ByteVector reply;
        const char* toast;
        bool accepted;
        const char* invite;
    } cases[] = {
        {Body().u8(0).bytes, "好友邀请码不正确。您可以在设置的邀请有礼中重新输入！", false, ""},
        {Body().u8(1).str("INV-9").bytes, "邀请码验证成功", true, "INV-9"},
        {Body().u8(1).bytes, "邀请码验证成功", true, ""},  // no string after the result
    };
    for (const Case& c : cases) {
        // Each reply meets a fresh role store. Otherwise the INV-9 of the second row would still
        // stand when the third row, which brings no code, expects an empty one.
        QD_RoleData::destroyInstance();
        deliver(main, QD_SceneMain::kInviteReply, c.reply);
        EXPECT_EQ(toastText(scene), c.toast);
        EXPECT_EQ(QD_RoleData::getInstance()->getisInputInviteCode(), c.accepted);
        EXPECT_EQ(QD_RoleData::getInstance()->getInviteString(), c.invite);
    }
    deliver(main, 11822, Body().u8(1).bytes);
    EXPECT_EQ(toastText(scene), "邀请码验证成功") << "another id is ignored";
}

// With an empty code neither half of the check may happen: no box on the old scene and no 11820 on
// the wire.
TEST_F(SceneMain, WithoutAnInviteCodeNothingIsSentAndNoIndicatorShows)
{
    engine::CCScene* before = scene;
    engine::CCScene* built = QD_SceneMain::scene();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(before->getChildByTag(popup::kBoxTag), nullptr);
    director()->replaceScene(built);
    frame();
    scene = built;
    EXPECT_EQ(count(sentSoFar(), 11820), 0);
}

TEST_F(SceneMain, TheTimerSignsInOncePerLocalDayResetsTheLimitsOnADayChangeAndReportsTheLocationOnce)
{
    g_now = localNoon(0);
    // Both clocks are set before the scene runs, so its first tick already sees the test's day and
    // not the real one.
    QD_SceneMain::setServerClock(&serverNow);
    QD_MoneyEevntManager::setDeviceClock(&deviceNow);
    NSDataExchange::g_LocationName = "上海";
    ItemManager* items = ItemManager::getInstance();
    // The unspent limit is 5 and spend() sets it to 1, so from here on 5 means reset and 1 means
    // untouched.
    ASSERT_EQ(items->getUseItemLastTimesByTID(20001), 5);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(count(sentSoFar(), 11945), 0) << "the first run is a second away";

    // Spent limits survive the first tick: it only records the day.
    auto spend = [items] {
        auto* rule = new JN_UseItemRule();
        rule->setItemTID(20001);
        rule->setLastTime(1);
        items->setUseItemLastTimes(rule);
        rule->release();
    };
    spend();
    // Quarter-second frames: the sign-in timer ticks by the second.
    frames(1.05, 0.25);
    std::vector<uint16_t> ids = sentSoFar();
    EXPECT_EQ(count(ids, 11945), 1) << "the first tick of the day asks";
    EXPECT_EQ(count(ids, 10159), 1);
    EXPECT_EQ(sentBody(10159), Body().str("上海").bytes);
    EXPECT_EQ(items->getUseItemLastTimesByTID(20001), 1);

    // Moves 12:00 to 15:00 of the same day, and three seconds of frames give the timer further
    // ticks. They must neither sign in again nor reset the limits.
    g_now += 3 * 3600;
    frames(3.0, 0.25);
    ids = sentSoFar();
    EXPECT_EQ(count(ids, 11945), 1) << "once per local day";
    EXPECT_EQ(count(ids, 10159), 1) << "once per process";
    EXPECT_EQ(items->getUseItemLastTimesByTID(20001), 1);

    // Noon of the next day is less than 24 hours after the last tick, so the sign-in has to go by
    // the local date and not by time passed. The same tick brings the limit from 1 back to 5.
    g_now = localNoon(1);
    frames(1.05, 0.25);
    ids = sentSoFar();
    EXPECT_EQ(count(ids, 11945), 2) << "the next local day asks again";
    EXPECT_EQ(items->getUseItemLastTimesByTID(20001), 5) << "the limits are reset";
    // Spent again on the new day, the limit has to stay at 1 over two more seconds; a reset on
    // each tick would put it back to 5.
    spend();
    frames(2.0, 0.25);
    EXPECT_EQ(items->getUseItemLastTimesByTID(20001), 1) << "once per day";

    // A new main scene in the same process does not report the location again.
    runMainScene();
    // The record of sent frames covers both scenes, so a count of 1 after the second scene's first
    // tick means that it sent no location of its own.
    frames(1.05, 0.25);
    EXPECT_EQ(count(sentSoFar(), 10159), 1);
}

TEST_F(SceneMain, TheWillShowLayerOpensItsFeatureOnEntryAndIsReset)
{
    // Rows to note: values 1 and 2 both lead to the shop, 109; 7 opens no window but makes a new
    // home; 8 opens the summon shop, 104, at level 99 and nothing at level 2; 9 and -2 open
    // nothing.
    struct Case {
        int value;
        int level;
        int opened;  // the function type whose window opens; 0 none
        bool newHome;
    } cases[] = {
        {1, 99, 109, false}, {2, 99, 109, false}, {3, 99, 105, false}, {4, 99, 306, false}, {5, 99, 304, false},
        {6, 99, 106, false}, {8, 99, 104, false}, {7, 99, 0, true},    {8, 2, 0, false},    {9, 99, 0, false},
        {-2, 99, 0, false},
    };
    lineUpAGeneral();
    for (const Case& c : cases) {
        // Level and value have to stand before the scene is entered, because the entry reads them
        // and then clears the value.
        QD_RoleData::getInstance()->setLevel(c.level);
        QD_RoleData::getInstance()->setWillShowLayer(static_cast<kSceneTipLayerType>(c.value));
        engine::CCScene* built = QD_SceneMain::scene();
        auto* main = dynamic_cast<QD_SceneMain*>(built->getChildByTag(QD_SceneMain::kTag));
        ASSERT_NE(main, nullptr);
        // Noted between building and entering, so the comparison at the end of the round tells
        // whether the entry replaced the home or kept it.
        QD_LayerWindow* firstHome = main->getMainLayer();
        director()->replaceScene(built);
        frame();
        scene = built;
        // Holds for each row, also where nothing opens. A value left standing would open its
        // feature again on the next entry.
        EXPECT_EQ(QD_RoleData::getInstance()->getWillShowLayer(), 0) << c.value;
        QD_LayerWindow* opened = openedWindow(main);
        if (c.opened == 0) {
            EXPECT_EQ(opened, nullptr) << c.value << " at level " << c.level;
        } else if (c.opened == 306) {
            // The line-up feature opens its command page on the equipment page.
            auto* command = dynamic_cast<QD_LayerGerCommand*>(opened);
            ASSERT_NE(command, nullptr) << c.value;
            EXPECT_EQ(command->getLayerGerType(), QD_LayerGerCommand::kEquipPage) << c.value;
        } else if (c.opened == 304) {
            // Exploration opens its window inside the campaign container.
            auto* container = dynamic_cast<QD_LayerMainCampaign*>(opened);
            ASSERT_NE(container, nullptr) << c.value;
            EXPECT_NE(dynamic_cast<JN_AdventureWnd*>(container->getChildByTag(JN_AdventureWnd::kTag)), nullptr);
        } else if (c.opened == 109) {
            // The shop opens its own window.
            EXPECT_NE(dynamic_cast<QD_ShopMain*>(opened), nullptr) << c.value;
        } else if (c.opened == 105) {
            // The general room opens the general list.
            EXPECT_NE(dynamic_cast<QD_NodeGerList*>(opened), nullptr) << c.value;
        } else if (c.opened == 106) {
            // The equipment opens the bag's equipment page.
            EXPECT_NE(dynamic_cast<QD_LayerListEquip*>(opened), nullptr) << c.value;
        } else if (c.opened == 104) {
            // The summon shop opens its own window.
            EXPECT_NE(dynamic_cast<JN_CallShop*>(opened), nullptr) << c.value;
        } else {
            auto* window = dynamic_cast<JN_FunctionPlaceholderWnd*>(opened);
            ASSERT_NE(window, nullptr) << c.value;
            EXPECT_EQ(window->getFeatureName(),
                      JN_FunctionConfigure::getInstance()->queryFunctionItemByType(c.opened)->getFunctionName())
                << c.value;
        }
        if (c.newHome) {
            EXPECT_NE(main->getMainLayer(), firstHome) << c.value;
            EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr) << c.value;
        } else if (c.opened == 0) {
            EXPECT_EQ(main->getMainLayer(), firstHome) << c.value;
        }
    }
    // A function that is not registered is skipped; the value is reset all the same.
    JN_FunctionManager::getInstance()->safeRelease(105);
    QD_RoleData::getInstance()->setWillShowLayer(static_cast<kSceneTipLayerType>(3));
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(openedWindow(main), nullptr);
    EXPECT_EQ(QD_RoleData::getInstance()->getWillShowLayer(), 0);
}

TEST_F(SceneMain, EveryEntryPlaysTheWaitingAchievementMessage)
{
    auto* tasks = JN_FunctionManager::getInstance()->queryFunctionByType<JN_TaskSystemInterface>(101);
    ASSERT_NE(tasks, nullptr);
    // A chain whose turn came while no main scene ran keeps its toast queued.
    QD_LayerWindow* first = QD_LayerWindow::create();
    tasks->getAchievementQueue()->addMsgWnd(first);
    tasks->delayPlay();
    // Runs a little past the delay, so the chain's turn has come. With no main scene to show the
    // message on, the window gets no parent, and the chain stays busy so that it can go on later.
    frames(JN_TaskSystemInterface::kToastDelay + 0.2, 0.1);
    EXPECT_FALSE(tasks->isToastIdle());
    EXPECT_EQ(first->getParent(), nullptr);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(first->getParent(), main);
    EXPECT_EQ(first->getZOrder(), JN_GlobelAchievementMsgQueue::kMainSceneZOrder);

    // The chain goes on at every entry while it is not idle.
    QD_LayerWindow* second = QD_LayerWindow::create();
    tasks->getAchievementQueue()->addMsgWnd(second);
    // Leaving the scene drops the scene's reference, so the test needs one of its own or the main
    // scene would be freed. The false keeps timers and actions: this is a leaving and coming back,
    // not an end.
    main->retain();
    main->removeFromParentAndCleanup(false);
    scene->addChild(main, 0, QD_SceneMain::kTag);
    main->release();
    // No frame runs between addChild() and this check, so it is the entry itself, not a later
    // tick, that shows the message.
    EXPECT_EQ(second->getParent(), main) << "shown on the next entry";
}

/// The rectangle `node` covers on the screen.
engine::CCRect worldBox(CCNode* node)
{
    // Carries the content box through the transforms of the node and its parents. For a rotated
    // node the result is the upright box around it, which can be larger than what is drawn.
    return engine::CCRectApplyAffineTransform(
        engine::CCRect(0, 0, node->getContentSize().width, node->getContentSize().height),
        node->nodeToWorldTransform());
}

/// Whether `node` and every ancestor are visible.
bool drawn(CCNode* node)
{
    // Walks up to the root, because a node keeps its own visible flag when a parent is hidden;
    // checking the node alone would miss that.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

TEST_F(SceneMain, TheBroadcastStripLiesInTheHeadersLowerBandOverNoneOfItsPartsAndGoesWithIt)
{
    // Windows below the header put their titles and tab rows right under its
    // lower edge, and the header's bars, texts and buttons fill its upper
    // part: a crossing broadcast must stay inside the header's band and off
    // every part of it.
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_LayerRoleInfoHeader* header = main->getLayerRoleInfoHeader();
    QD_LayerWarningHeader* strip = main->getWarningHeader();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(strip, nullptr);
    deliver(strip, 10301, Body().str("欢迎来到精灵世界").bytes);
    frame();
    ASSERT_TRUE(drawn(strip->getLayoutRoot())) << "a broadcast crosses";

    // The header's layout: its band (the first child) and its parts.
    CCNode* layout = nullptr;
    for (unsigned int i = 0; i < header->getChildrenCount(); ++i) {
        auto* child = static_cast<CCNode*>(header->getChildren()->objectAtIndex(i));
        // The strip is a child of the header as well and has to be left out, or it would be
        // compared with itself. If several other children exist, the last one is kept.
        if (child != strip) layout = child;
    }
    ASSERT_NE(layout, nullptr);
    ASSERT_GT(layout->getChildrenCount(), 1u);
    // The layout's first child is the band and the loop over the parts starts at 1, so the strip
    // may lie on the band without counting as an overlap. Reordering the layout's children would
    // break this reading.
    const engine::CCRect band = worldBox(static_cast<CCNode*>(layout->getChildren()->objectAtIndex(0)));
    std::vector<CCNode*> parts;
    for (unsigned int i = 1; i < layout->getChildrenCount(); ++i) {
        auto* part = static_cast<CCNode*>(layout->getChildren()->objectAtIndex(i));
        // A menu is a full-screen holder: its buttons are the parts.
        if (dynamic_cast<engine::CCMenu*>(part))
            for (unsigned int j = 0; j < part->getChildrenCount(); ++j)
                parts.push_back(static_cast<CCNode*>(part->getChildren()->objectAtIndex(j)));
        else
            parts.push_back(part);
    }
    // Without this guard a wrongly read layout would give no parts, and the overlap loop would
    // pass without comparing anything.
    ASSERT_GT(parts.size(), 10u);

    CCNode* root = strip->getLayoutRoot();
    for (unsigned int i = 0; i < root->getChildrenCount(); ++i) {
        auto* piece = static_cast<CCNode*>(root->getChildren()->objectAtIndex(i));
        // Broken up like the header's parts: a menu gives way to its buttons, since its own box
        // spans the screen and would overlap everything.
        std::vector<CCNode*> boxes{piece};
        if (dynamic_cast<engine::CCMenu*>(piece)) {
            boxes.clear();
            for (unsigned int j = 0; j < piece->getChildrenCount(); ++j)
                boxes.push_back(static_cast<CCNode*>(piece->getChildren()->objectAtIndex(j)));
        }
        for (CCNode* node : boxes) {
            const engine::CCRect box = worldBox(node);
            // A box without width or height, such as that of an empty label, covers nothing and is
            // skipped.
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            EXPECT_GE(box.getMinY(), band.getMinY()) << "strip piece " << i << " reaches below the header";
            EXPECT_LE(box.getMaxY(), band.getMaxY()) << "strip piece " << i;
            for (CCNode* part : parts) {
                const engine::CCRect covered = worldBox(part);
                if (covered.size.width <= 0 || covered.size.height <= 0) continue;
                // Two boxes are apart when one ends before the other begins on at least one axis.
                // Touching counts as apart: 0 to 10 beside 10 to 20 passes, while 0 to 11 beside
                // 10 to 20 needs a gap on the other axis.
                const bool apart = box.getMaxX() <= covered.getMinX() || covered.getMaxX() <= box.getMinX() ||
                                   box.getMaxY() <= covered.getMinY() || covered.getMaxY() <= box.getMinY();
                EXPECT_TRUE(apart) << "strip piece " << i << " (" << box.origin.x << ", " << box.origin.y << ", "
                                   << box.size.width << " x " << box.size.height << ") covers the header's part at ("
                                   << covered.origin.x << ", " << covered.origin.y << ", " << covered.size.width
                                   << " x " << covered.size.height << ")";
            }
        }
    }

    // The header is switched here, not the strip. The strip disappears because its parent does,
    // which is why drawn() has to climb the ancestors.
    main->showRoleHeader(false);
    EXPECT_FALSE(drawn(strip->getLayoutRoot())) << "a window that hides the header is not crossed by the strip";
    main->showRoleHeader(true);
    EXPECT_TRUE(drawn(strip->getLayoutRoot()));
}

TEST_F(SceneMain, TheHeaderEnergyButtonAnswersBesideACrossingBroadcast)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_LayerWarningHeader* strip = main->getWarningHeader();
    ASSERT_NE(strip, nullptr);
    deliver(strip, 10301, Body().str("欢迎来到精灵世界").bytes);
    frame();
    // A screen point on the header's energy button. The broadcast has been on show for a frame by
    // now, so a strip that swallowed touches there would keep the box from opening.
    const engine::CCPoint energy(462, 876);
    // With 120 of 120 the button answers that the energy is full. The title and text checked below
    // therefore identify this button and this state, not just some box.
    QD_RoleData::getInstance()->setEnergy(120);
    QD_RoleData::getInstance()->setEnergyMax(120);

    tap(energy.x, energy.y);
    frame();
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr) << "the energy button was not reached";
    // The std::string makes EXPECT_EQ compare the characters; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(box->getTitleLabel()->getString(), std::string("购买体力"));
    EXPECT_EQ(box->getTextLabel()->getString(), std::string("体力已满无需购买"));
}

}  // namespace
}  // namespace mainscenetest
