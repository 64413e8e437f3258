/*
 * Drives the exploration window and the panels around it as a player and the game server would: a
 * test clicks or taps, feeds a reply body to the object that handles it, then reads labels,
 * visibility, child nodes and the frames the client sent. The fixture puts a main scene with a
 * role of level 10 on the running scene and opens the window through its entry. From there the
 * tests follow the chain of an explore: request 10501, reply 10502, the reward window, then the
 * encounter detail or collect reward, the encounter's own panel, or the next explore. Tests that
 * count requests call connect() first, and tests that wait for a timeline run frames for longer
 * than it lasts. The active encounters, the role, the auto-explore setting and the server clock
 * are shared state, so their order of change matters within a test.
 */
#include "features/campaign/JN_AdventureWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "ExplorationFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/campaign/JN_AdventureEntranceWnd.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "features/campaign/QD_LayerAdventureCollectReward.h"
#include "features/campaign/QD_LayerAdventureReward.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeAdventureDetail.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "features/campaign/QD_NodeFastCollect.h"
#include "features/campaign/QD_NodeGerShop.h"
#include "features/campaign/QD_NodeQuickSearch.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "features/campaign/QD_LayerRoleLevelUp.h"
#include "model/player/detail/Request.h"
#include "features/shop/JN_RechargeSystem.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCUserDefault.h"

namespace {

using exploretest::Bytes;
using exploretest::deliver;

// Tells three cases apart in one string, so that a failed comparison shows whether the label was
// missing, hidden or held other words. Only the label's own flag is looked at: a visible label
// under a hidden parent still yields its string.
std::string text(engine::CCLabelTTF* label)
{
    if (!label) return "<none>";
    return label->isVisible() ? label->getString() : "<hidden>";
}

// Reads the stored setting and not the window, so the tests check what the window has written for
// the other panels to act on.
bool autoOn() { return engine::CCUserDefault::sharedUserDefault()->getBoolForKey(JN_AdventureWnd::kAutoKey); }

// Owns the entry and finds the other nodes by walking the scene, the window or the container, so a
// lookup yields null once a panel has left its parent.
class ExplorationWindow : public exploretest::ExplorationTest {
protected:
    void SetUp() override
    {
        ExplorationTest::SetUp();
        // The tutorial and exploration singletons are created before any window, and the role is
        // filled before the main scene is built from it.
        QD_TutorialManager::getInstance();
        QD_ExplorerManager::getInstance();
        roleForTheWindow();
        main = createWithInit<QD_SceneMain>();
        ASSERT_NE(main, nullptr);
        // The main scene gets its usual tag on the running scene; the exploration container is
        // later expected as its child.
        scene->addChild(main, 0, QD_SceneMain::kTag);
        // Created with new, so the fixture holds this reference until TearDown releases it.
        feature = new JN_AdventureEntry();
    }
    void TearDown() override
    {
        // Nodes go first and one frame passes before the singletons are destroyed, so no panel on
        // the scene is still there to use a manager that has gone. The base fixture's own teardown
        // comes last.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        feature->release();
        JN_FunctionConfigure::destroyInstance();
        JN_RechargeSystem::destroyInstance();
        // The card-star table the panels' item icons read.
        JN_CardPropertyMgr::destroyInstance();
        // Drops the shared settings object, which the auto-explore switch writes to, before the
        // next test starts.
        engine::CCUserDefault::purgeSharedUserDefault();
        ExplorationTest::TearDown();
    }

    /// Opens exploration through the entry; the window, or null.
    JN_AdventureWnd* open()
    {
        // Takes the same path as a click on the entry, level check included. When the entry
        // refuses, there is no current window and the result is null.
        feature->onEntryClicked(nullptr);
        frame();
        return JN_AdventureWnd::current();
    }
    /// Every frame id the client has sent so far: a marker request goes out
    /// last and requests go out in order.
    std::vector<uint16_t> sentSoFar()
    {
        // The marker has an id that no test looks for; it is filtered out of the result below.
        constexpr uint16_t kMarker = 1;
        playermsg::send(kMarker, 2);
        // The server keeps the markers of earlier calls too, so the count runs over the whole
        // test. On the second call two markers must have arrived; stopping at one would end the
        // wait on the old marker and miss requests sent since.
        ++m_markers;
        std::vector<testsupport::ReceivedFrame> frames = server.received();
        // Each wait ends on the next frame; only a hang ends it otherwise.
        for (;;) {
            // Recounted from the start on each pass, because the list is fetched whole each time.
            // Asking for one frame more than already seen makes the wait end on the next arrival;
            // a wait that fails ends the loop with what has come so far.
            size_t seen = 0;
            for (const auto& f : frames) seen += f.id == kMarker;
            if (seen >= m_markers || !server.waitForFrames(frames.size() + 1)) break;
            frames = server.received();
        }
        std::vector<uint16_t> ids;
        for (const auto& f : frames)
            if (f.id != kMarker) ids.push_back(f.id);
        return ids;
    }
    /// The body of the first frame `id` sent so far (empty when none).
    std::vector<uint8_t> sentBody(uint16_t id)
    {
        // Called for its wait alone: once the marker is in, a request sent before it is in the
        // received list as well.
        sentSoFar();
        for (const auto& f : server.received())
            if (f.id == id) return f.body;
        return {};
    }
    // Counts from the start of the test, not since the last call, so expected numbers in a test
    // add up: 1 after the first explore, 2 after the next.
    size_t count(uint16_t id)
    {
        size_t n = 0;
        for (uint16_t sent : sentSoFar()) n += sent == id;
        return n;
    }
    /// Replies to one explore: result 1 with `entries`, rewards 30/20/500, crit.
    Bytes exploreReply(std::initializer_list<std::pair<uint16_t, uint32_t>> entries, uint8_t crit = 1)
    {
        // Layout of a 10502 body: result, number of new encounters, the encounters, role
        // experience, card experience, coins, crit factor. The second value of each pair is the
        // absolute collect time, and each encounter closes an hour after kNow.
        Bytes body;
        body.u8(1).u16(entries.size());
        for (auto& e : entries) entry(body, e.first, kNow + 3600, e.second);
        body.u32(30).u32(20).u32(500).u8(crit);
        return body;
    }
    // Returns the first reward among the window's direct children, so a test that shows several in
    // turn has to remove each before the next. The child array may be null when nothing was added,
    // hence the check in the loop.
    QD_LayerAdventureReward* rewardOn(JN_AdventureWnd* window)
    {
        engine::CCArray* children = window->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* reward = dynamic_cast<QD_LayerAdventureReward*>(children->objectAtIndex(i))) return reward;
        return nullptr;
    }
    // Looks through the direct children of the running scene, where the detail, the collect reward
    // and the level-up pop-up are placed.
    template <typename T>
    T* onScene()
    {
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }
    // Looks through the direct children of the exploration container, where an encounter's own
    // panel opens. Without a container the result is null, the same as without a panel.
    template <typename T>
    T* inContainer()
    {
        QD_LayerMainCampaign* container = JN_AdventureWnd::currentContainer();
        engine::CCArray* children = container ? container->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }

    QD_SceneMain* main = nullptr;
    JN_AdventureEntry* feature = nullptr;
    // Markers sent during this test; sentSoFar waits until the server has this many.
    size_t m_markers = 0;
};

TEST_F(ExplorationWindow, BelowTheUnlockLevelTheEntryToastsOtherwiseTheWindowOpensInItsContainer)
{
    // Level 0 lies below the unlock level of 1 named in the toast. No container may exist
    // afterwards, which shows that the refusal comes before anything is built.
    role()->setLevel(0);
    feature->onEntryClicked(nullptr);
    frame();
    EXPECT_EQ(toastText(), "训练师. 此功能1级开放");
    EXPECT_EQ(JN_AdventureWnd::currentContainer(), nullptr);
    clearPopups();

    // The same entry is used again after the refusal, so a refused click must leave it able to
    // open the window.
    role()->setLevel(10);
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    QD_LayerMainCampaign* container = JN_AdventureWnd::currentContainer();
    EXPECT_EQ(container->getTag(), 102);
    EXPECT_EQ(container->getCampaignType(), 14);
    EXPECT_EQ(container->getParent(), main);
    EXPECT_EQ(window->getTag(), 108);
    EXPECT_TRUE(window->getShowRoleInfoPanel());
    QD_NodeQuickSearch* quick = window->getQuick();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->getTag(), 109);
    EXPECT_EQ(quick->gettype(), 9);
    EXPECT_EQ(text(window->getSearchVipLimit()), "可以使用");
}

TEST_F(ExplorationWindow, TheCounterAndTheRecoveryCountdownFollowTheRoleAndTheServerClock)
{
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    // 3725 s is 62 min 5 s and shows as 62:05, since minutes do not roll over into hours. With 10
    // of 10 times the countdown is 00:00 although the next time lies ahead. A time 5 s in the past
    // also gives 00:00; the clock values are unsigned, so a plain subtraction would wrap to a huge
    // number.
    struct Case {
        int times;
        unsigned int next;
        const char* count;
        const char* recover;
    } cases[] = {{3, kNow + 3725, "探险次数：3/10", "次数回复:62:05"},
                 {10, kNow + 3725, "探险次数：10/10", "次数回复:00:00"},
                 {0, kNow - 5, "探险次数：0/10", "次数回复:00:00"},
                 {4, kNow + 59, "探险次数：4/10", "次数回复:00:59"}};
    for (const Case& c : cases) {
        role()->setDiscoveryTimes(c.times);
        role()->setNextDscvTime(c.next);
        // One frame is enough for the window to pick up the role's new values; nothing is
        // delivered to it.
        frame();
        EXPECT_EQ(text(window->getSearchCount()), c.count);
        EXPECT_EQ(text(window->getSearchRecover()), c.recover) << c.times;
        // The explore-once node shows the buy face exactly without times.
        EXPECT_EQ(window->getQuick()->getBuyNode()->isVisible(), c.times == 0);
        EXPECT_EQ(window->getQuick()->getFindNode()->isVisible(), c.times > 0);
    }
}

TEST_F(ExplorationWindow, AutoExploreIsOffAtCreationAndTheSwitchNeedsTheVipLimit)
{
    // The setting is stored as on before the window exists, so the check after opening proves that
    // creation resets it.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey(JN_AdventureWnd::kAutoKey, true);
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(autoOn());
    // Reply 10519 carries the VIP level from which auto-explore may be used, here 3. Level 2 is
    // refused with a toast naming that number, and level 3 is accepted.
    deliver(QD_ExplorerManager::getInstance(), 10519, Bytes().u8(3));
    role()->setVipLevel(2);
    window->onAotuResearchClick(nullptr);
    frame();
    EXPECT_EQ(toastText(), "主人，充值成为VIP3就可以一键探险哦~~~~");
    EXPECT_FALSE(autoOn());
    clearPopups();
    role()->setVipLevel(3);
    window->onAotuResearchClick(nullptr);
    EXPECT_TRUE(autoOn());
    auto* normal = dynamic_cast<engine::CCSprite*>(window->getMenuAuto()->getNormalImage());
    auto* selected = dynamic_cast<engine::CCSprite*>(window->getMenuAuto()->getSelectedImage());
    // The switch shows its state by giving the normal image the texture rectangle of the selected
    // image when on and of the disabled image when off, so comparing rectangles tells the two
    // states apart.
    EXPECT_TRUE(normal->getTextureRect().equals(selected->getTextureRect())) << "the switch shows on";
    window->onAotuResearchClick(nullptr);
    EXPECT_FALSE(autoOn());
    auto* disabled = dynamic_cast<engine::CCSprite*>(window->getMenuAuto()->getDisabledImage());
    EXPECT_TRUE(normal->getTextureRect().equals(disabled->getTextureRect())) << "the switch shows off";
}

TEST_F(ExplorationWindow, ExploringPausesTheTutorialSendsTheRequestAndTheForwardAnimationWraps)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    // Opening the window already plays step 01, so the first explore plays 02.
    EXPECT_EQ(window->getLastForward(), "adventure01") << "the first step runs at init";
    QD_NodeQuickSearch* quick = window->getQuick();
    role()->setDiscoveryTimes(10);
    quick->onActivityClicked(nullptr);
    EXPECT_TRUE(QD_TutorialManager::getInstance()->getIsPause());
    EXPECT_EQ(quick->getLastFindTimeline(), "pao");
    EXPECT_NE(scene->getChildByTag(popup::kBoxTag), nullptr) << "the waiting indicator";
    EXPECT_EQ(window->getLastForward(), "adventure02");
    // Four more explores lead from 02 to 06, the last step; the sixth wraps to 01 and the seventh
    // plays 02. No reply is delivered in between, and each click still sends its request.
    for (int i = 0; i < 4; ++i) quick->onActivityClicked(nullptr);
    EXPECT_EQ(window->getLastForward(), "adventure06");
    quick->onActivityClicked(nullptr);
    EXPECT_EQ(window->getLastForward(), "adventure01");
    quick->onActivityClicked(nullptr);
    EXPECT_EQ(window->getLastForward(), "adventure02") << "the seventh explore plays the second step";
    EXPECT_EQ(count(10501), 7u);
}

TEST_F(ExplorationWindow, WithoutTimesNoRequestGoesOutAndExploreTimesAreOffered)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    QD_RoleData* r = role();
    r->setDiscoveryTimes(0);
    // One purchase already made makes the offer the second of the day, and the 5 recovery times
    // are the number offered. Both figures appear in the expected text below.
    r->setDiscoveryBuyTimes(1);
    r->setDiscoveryRecoveryTimes(5);
    r->setVipLevel(15);
    window->getQuick()->onActivityClicked(nullptr);
    frame();
    const int limit = r->getNowBuyLimit(kBuyTimes_Discovery);
    // With a limit of 1 the single purchase already made would use it up, and the click would lead
    // to the limit message instead of the offer.
    ASSERT_GT(limit, 1) << "the sample VIP table allows more purchases";
    char expected[512];
    // Price and limit are read from the role, so the expected text follows the sample tables; only
    // the 5 and the 2 are fixed by the values set above.
    std::snprintf(expected, sizeof expected,
                  "训练师，您是否需要花费 %d 钻石，购买 %d 次探险次数?\n这是今日的第%d次购买，当前VIP等级每日购买的次数上限是%d次",
                  r->getNeedGoldByTime(kBuyTimes_Discovery), 5, 2, limit);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("购买探险次数"), std::string(expected)));
    EXPECT_EQ(JN_RechargeSystem::getInstance()->getAskedKinds(), std::vector<int>{2}) << "the refill offer is asked first";
    clearPopups();

    // Purchases made now equal the limit for VIP 15, which brings a box. At VIP 16 the same count
    // brings only a toast.
    r->setDiscoveryBuyTimes(static_cast<uint16_t>(limit));
    window->getQuick()->onActivityClicked(nullptr);
    frame();
    EXPECT_EQ(boxTexts().first, "购买次数达到上限");
    clearPopups();
    r->setVipLevel(16);
    window->getQuick()->onActivityClicked(nullptr);
    frame();
    EXPECT_EQ(toastText(), "今日的探险次数已经达到上限");
    EXPECT_EQ(count(10501), 0u);
}

TEST_F(ExplorationWindow, TheEntranceShowsTheExploreTimesWhileThereAreAny)
{
    auto* entrance = dynamic_cast<JN_AdventureEntranceWnd*>(feature->createEntryDialog());
    ASSERT_NE(entrance, nullptr);
    scene->addChild(entrance);
    // The flag needs both an unlocked level and at least one explore time: level 10 with 3 times
    // shows it, while level 10 with none and level 0 with 3 hide it.
    struct Case {
        int level;
        int times;
        bool shown;
    } cases[] = {{10, 3, true}, {10, 0, false}, {0, 3, false}};
    for (const Case& c : cases) {
        role()->setLevel(c.level);
        role()->setDiscoveryTimes(c.times);
        // The explore-times push refreshes it.
        deliver(entrance, 10115, Bytes().u8(c.times).u32(0));
        EXPECT_EQ(entrance->getFlagNode2()->isVisible(), c.shown) << c.level << "/" << c.times;
        if (c.shown) {
            EXPECT_EQ(text(entrance->getFlagLabel2()), std::to_string(c.times));
            ASSERT_NE(entrance->getFlagCaption2(), nullptr);
            EXPECT_EQ(text(entrance->getFlagCaption2()), "次数");
        }
    }
}

TEST_F(ExplorationWindow, ASuccessfulExploreOpensTheRewardWindowWithTheRewardFields)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    QD_NodeQuickSearch* quick = window->getQuick();
    // Factors 0 and 1 change nothing in the reward, so the crit line stays hidden; 3 is shown as a
    // threefold crit.
    struct Case {
        uint8_t crit;
        const char* shown;
    } cases[] = {{0, "<hidden>"}, {1, "<hidden>"}, {3, "3倍暴击"}};
    for (const Case& c : cases) {
        // The click pauses the tutorial and puts up the waiting indicator; the reply has to undo
        // both, which the next two checks confirm.
        quick->onActivityClicked(nullptr);
        deliver(quick, 10502, exploreReply({}, c.crit));
        EXPECT_FALSE(QD_TutorialManager::getInstance()->getIsPause());
        EXPECT_EQ(scene->getChildByTag(popup::kBoxTag), nullptr) << "the indicator is gone";
        QD_LayerAdventureReward* reward = rewardOn(window);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(text(reward->getRoleExpLabel()), "30");
        EXPECT_EQ(text(reward->getGerExpLabel()), "20");
        EXPECT_EQ(text(reward->getCoinLabel()), "500");
        // The crit node is checked before its label, because text() would return the label's
        // string even while the node around it is hidden.
        EXPECT_EQ(reward->getNodeCrit()->isVisible() ? text(reward->getCritLabel()) : "<hidden>", c.shown);
        EXPECT_FALSE(reward->getHasNext());
        EXPECT_TRUE(reward->ccTouchBegan(nullptr, nullptr)) << "it takes every touch";
        // Removed before the next round, as rewardOn would otherwise find this one again.
        reward->removeFromParentAndCleanup(true);
    }
    // A failure opens nothing.
    quick->onActivityClicked(nullptr);
    // Any result other than 1 would do for a failure here; the body ends after the result byte.
    deliver(quick, 10502, Bytes().u8(3));
    EXPECT_EQ(rewardOn(window), nullptr);
}

TEST_F(ExplorationWindow, TheFullMarkFollowsTheActiveCountAgainstTheFreeCount)
{
    role()->setEnCounterFreeNum(2);
    // With a free count of 2 the mark appears from 8 active encounters on. When the explore has
    // just brought a new one, that one is already in the list and is left out: 9 with a new one
    // counts as 8 and is full, 8 with a new one counts as 7 and is not.
    struct Case {
        int active;
        bool hasNext;
        bool full;
    } cases[] = {{9, true, true}, {8, true, false}, {8, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        Bytes list;
        list.u16(c.active);
        // The sample table has five templates; a template stands once per entry.
        for (int i = 0; i < c.active; ++i) entry(list, i % 2 ? 1001 : 4001, kNow + 60);
        // 10513 replaces the whole active list, so each case starts from exactly its own number of
        // entries.
        deliver(QD_ExplorerManager::getInstance(), 10513, list);
        ASSERT_EQ(QD_ExplorerManager::getInstance()->getExplorerArray()->count(), static_cast<unsigned>(c.active));
        QD_LayerAdventureReward* reward = QD_LayerAdventureReward::create();
        ASSERT_NE(reward, nullptr);
        scene->addChild(reward);
        // Setting this flag is what decides the full mark, so the active list has to be in place
        // before.
        reward->setHasNext(c.hasNext);
        EXPECT_EQ(reward->getNodeFull()->isVisible(), c.full) << c.active << "/" << c.hasNext;
    }
}

TEST_F(ExplorationWindow, TheRewardTimelineOpensTheNextStepByTheNewEncounter)
{
    connect();
    // Only the levy 4001 whose collect time has passed or is close goes straight to the collect
    // reward: 10 s ahead and 30 s ago do, 600 s ahead does not. The other encounters open the
    // detail, even with a collect time of now.
    struct Case {
        uint16_t chapter;
        int collectIn;
        bool collectReward;
    } cases[] = {{4001, 10, true}, {4001, -30, true}, {4001, 600, false}, {5001, 0, false}, {1001, 0, false},
                 {6666, 0, false}};
    for (const Case& c : cases) {
        // Empties the active list, so the encounter in the reply is new and is the only one the
        // reward window can pick.
        deliver(QD_ExplorerManager::getInstance(), 10513, Bytes().u16(0));
        JN_AdventureWnd* window = open();
        ASSERT_NE(window, nullptr);
        QD_NodeQuickSearch* quick = window->getQuick();
        quick->onActivityClicked(nullptr);
        // The sum is unsigned, so adding -30 wraps around and gives kNow - 30, a collect time in
        // the past.
        deliver(quick, 10502, exploreReply({{c.chapter, static_cast<uint32_t>(kNow + c.collectIn)}}));
        QD_LayerAdventureReward* reward = rewardOn(window);
        ASSERT_NE(reward, nullptr);
        EXPECT_TRUE(reward->getHasNext());
        // Called directly to end the timeline at once, without running its frames.
        reward->onAnimationOver();
        EXPECT_EQ(rewardOn(window), nullptr) << "it closes";
        auto* collect = onScene<QD_LayerAdventureCollectReward>();
        auto* detail = onScene<QD_NodeAdventureDetail>();
        EXPECT_EQ(collect != nullptr, c.collectReward) << c.chapter << " in " << c.collectIn;
        EXPECT_EQ(detail != nullptr, !c.collectReward) << c.chapter << " in " << c.collectIn;
        // At most one of the two is expected; the cast gives both branches a common type, and the
        // null check keeps a failed case from stopping the remaining ones.
        engine::CCNode* opened = collect ? static_cast<engine::CCNode*>(collect) : detail;
        if (opened) {
            EXPECT_EQ(opened->getZOrder(), 4);
            opened->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(ExplorationWindow, WithoutANewEncounterALevelGainShowsTheLevelUpAndStopsAutoExplore)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    // A limit of 0 lets a role of any VIP level turn the switch on.
    deliver(QD_ExplorerManager::getInstance(), 10519, Bytes().u8(0));
    window->onAotuResearchClick(nullptr);
    ASSERT_TRUE(autoOn());
    QD_NodeQuickSearch* quick = window->getQuick();
    quick->onActivityClicked(nullptr);
    deliver(quick, 10502, exploreReply({}));
    // The level rises after the reply and before the timeline ends, so the reward window must
    // compare with the level from before. One request in total shows that auto-explore did not go
    // on under the pop-up.
    role()->setLevel(11);
    rewardOn(window)->onAnimationOver();
    EXPECT_NE(onScene<QD_LayerRoleLevelUp>(), nullptr);
    EXPECT_FALSE(autoOn());
    EXPECT_EQ(count(10501), 1u);
}

TEST_F(ExplorationWindow, WithAutoExploreAndNoNewEncounterTheNextExploreGoesOutWhenTheTimelineEnds)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    deliver(QD_ExplorerManager::getInstance(), 10519, Bytes().u8(0));
    window->onAotuResearchClick(nullptr);
    QD_NodeQuickSearch* quick = window->getQuick();
    quick->onActivityClicked(nullptr);
    deliver(quick, 10502, exploreReply({}));
    ASSERT_NE(rewardOn(window), nullptr);
    // Longer than the reward's timeline, which ends by itself here. The two requests are the
    // click's and the automatic one.
    frames(1.5);  // the reward timeline ends
    EXPECT_EQ(rewardOn(window), nullptr);
    EXPECT_EQ(onScene<QD_LayerRoleLevelUp>(), nullptr);
    EXPECT_EQ(count(10501), 2u);
}

TEST_F(ExplorationWindow, TheDetailShowsTheNewestEncounterAndItsButtonsFollowItsKind)
{
    connect();
    ASSERT_NE(open(), nullptr);
    // Stars come from the encounter's template: star i is visible for i below the number, so 3
    // stars show the first three. The going-on node is hidden for the levy 4001 alone.
    struct Case {
        uint16_t chapter;
        int stars;
        bool going;
    } cases[] = {{1001, 3, true}, {4001, 2, false}, {5001, 4, true}, {6666, 5, true}};
    for (const Case& c : cases) {
        activate({c.chapter});
        QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
        ASSERT_NE(detail, nullptr);
        scene->addChild(detail, 4);
        EXPECT_EQ(detail->getRunTimeline(), "find");
        EXPECT_EQ(detail->getChapterId(), c.chapter);
        const QD_ExplorerData* record = QD_ExplorerManager::getInstance()->getExplorerDataByID(c.chapter);
        EXPECT_EQ(text(detail->getChapterName()), record->name);
        EXPECT_EQ(text(detail->getDescribe()), record->description);
        for (int i = 0; i < QD_NodeAdventureDetail::kStars; ++i)
            EXPECT_EQ(detail->getStar(i)->isVisible(), i < c.stars) << c.chapter << " star " << i + 1;
        EXPECT_EQ(detail->getNodeGoing()->isVisible(), c.going) << c.chapter;
        EXPECT_NE(detail->getChapterCard()->displayFrame(), nullptr) << "the card frame of its sheet";
    }
    // With nothing open the panel is blank and its buttons act on nothing.
    deliver(QD_ExplorerManager::getInstance(), 10513, Bytes().u16(0));
    // Created with an empty active list, the detail has chapter id 0; clicks on it must not send a
    // dungeon list or give-up request for that id.
    QD_NodeAdventureDetail* blank = QD_NodeAdventureDetail::create();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getChapterId(), 0);
    scene->addChild(blank, 4);
    blank->onChapterClick(nullptr, 0);
    blank->onGiveUpCilck(nullptr, 0);
    EXPECT_EQ(count(10504) + count(10510), 0u);
}

TEST_F(ExplorationWindow, GoingOnOpensTheEncountersPanelOnTheContainerAndTheDetailMakesWay)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    // A dungeon encounter: the dungeon list once 10505 has come.
    activate({1001});
    QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
    // The level is unchanged, so no level-up pop-up mixes with the panel checks.
    detail->setPreLevel(role()->getLevel());
    scene->addChild(detail, 4);
    // The detail removes itself from the scene when it makes way. The extra reference keeps the
    // pointer valid for the getParent check and is given back right after.
    detail->retain();
    detail->onChapterClick(nullptr, 0);
    frame();
    EXPECT_NE(scene->getChildByTag(popup::kBoxTag), nullptr) << "\"读取章节\" waits";
    EXPECT_EQ(count(10504), 1u);
    EXPECT_EQ(detail->getParent(), scene) << "the detail stays while the list is asked for";
    ASSERT_NE(QD_ExplorerManager::getInstance()->getDungeonArrayByChapterID(1001), nullptr);
    Bytes list;
    list.u16(1001).u16(0).u8(100);
    // The reply goes to the manager first and then to the detail, so the manager has handled the
    // list before the detail opens the panel on it.
    deliver(QD_ExplorerManager::getInstance(), 10505, list);
    deliver(detail, 10505, list);
    EXPECT_NE(inContainer<QD_NodeDowninfo>(), nullptr);
    EXPECT_EQ(scene->getChildByTag(popup::kBoxTag), nullptr);
    EXPECT_EQ(detail->getParent(), nullptr) << "the list is not left under the detail";
    EXPECT_TRUE(window->isDirty()) << "the exploration window shows the encounter's state when it shows again";
    detail->release();
    inContainer<QD_NodeDowninfo>()->removeFromParentAndCleanup(true);

    // The shop, the levy's and the treasure hunt's collect panels; after a
    // level gain the level-up pop-up follows, over the panel.
    struct Case {
        uint16_t chapter;
        bool shop;
        bool levelGained;
    } cases[] = {{6666, true, false}, {4001, false, false}, {5001, false, true}};
    for (const Case& c : cases) {
        activate({c.chapter});
        QD_NodeAdventureDetail* next = QD_NodeAdventureDetail::create();
        // A previous level one below the current one stands for a level gained during the explore,
        // without changing the role.
        next->setPreLevel(role()->getLevel() - (c.levelGained ? 1 : 0));
        scene->addChild(next, 4);
        next->retain();
        next->onChapterClick(nullptr, 0);
        EXPECT_EQ(inContainer<QD_NodeGerShop>() != nullptr, c.shop) << c.chapter;
        EXPECT_EQ(inContainer<QD_NodeFastCollect>() != nullptr, !c.shop) << c.chapter;
        EXPECT_EQ(next->getParent(), nullptr) << c.chapter << ": the panel is not left under the detail";
        EXPECT_EQ(onScene<QD_LayerRoleLevelUp>() != nullptr, c.levelGained) << c.chapter;
        EXPECT_EQ(count(10501), 0u) << "going on never explores on";
        next->release();
        // Panels and pop-up are cleared so that the lookups of the next case cannot find those of
        // this one.
        if (auto* shop = inContainer<QD_NodeGerShop>()) shop->removeFromParentAndCleanup(true);
        if (auto* collect = inContainer<QD_NodeFastCollect>()) collect->removeFromParentAndCleanup(true);
        if (auto* levelUp = onScene<QD_LayerRoleLevelUp>()) levelUp->removeFromParentAndCleanup(true);
    }
}

TEST_F(ExplorationWindow, AWaitingTreasureHuntKeepsATileWithItsTimeLeftThatOpensItsCollectPanel)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    // A levy and a treasure hunt, both due in ten minutes.
    Bytes body;
    body.u16(2);
    // Both entries have the same times, so the difference in tiles can come only from their kind.
    entry(body, 4001, kNow + 3600, kNow + 600);
    entry(body, 5001, kNow + 3600, kNow + 600);
    deliver(manager(), 10513, body);
    // Marks the window for a refresh; the next frame builds the tiles from the new list.
    window->dirty();
    frame();
    EXPECT_EQ(window->getWaitingTime(4001), nullptr) << "a levy's collect reward follows by itself";
    engine::CCLabelTTF* time = window->getWaitingTime(5001);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(text(time), "剩余0:10:00");
    // 600 - 61 leaves 539 s, that is 8 min 59 s. The same label pointer is read after each clock
    // change, so the window has to update the label in place and not build a new tile. At exactly
    // 600 s the text switches to collectable.
    exploretest::serverNow() = kNow + 61;
    frame();
    EXPECT_EQ(text(time), "剩余0:08:59");
    exploretest::serverNow() = kNow + 600;
    frame();
    EXPECT_EQ(text(time), "可以领取");

    // Its tile opens the hunt's collect panel on the container.
    window->onWaitingClick(time->getParent());
    EXPECT_NE(inContainer<QD_NodeFastCollect>(), nullptr);
    inContainer<QD_NodeFastCollect>()->removeFromParentAndCleanup(true);

    // Once the hunt has left the active list its tile goes with it.
    deliver(manager(), 10513, Bytes().u16(0));
    frame();
    frame();
    EXPECT_EQ(window->getWaitingTime(5001), nullptr);
}

TEST_F(ExplorationWindow, GivingUpFromTheDetailFollowsTheReply)
{
    connect();
    ASSERT_NE(open(), nullptr);
    // The detail takes the newest encounter, the last in the list, here 1001.
    activate({4001, 1001});
    QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
    scene->addChild(detail, 4);
    // Results 3 and 2 keep the encounter and the detail, each with its own message, so the same
    // detail can ask again. Result 1 drops 1001 from the list and closes the detail.
    struct Case {
        int result;
        const char* text;
    } cases[] = {{3, "不能放弃"}, {2, "失败"}};
    for (const Case& c : cases) {
        detail->onGiveUpCilck(nullptr, 0);
        deliver(detail, 10511, Bytes().u8(c.result));
        frame();
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("放弃"), std::string(c.text)));
        clearPopups();
    }
    EXPECT_EQ(count(10510), 2u);
    // The body is the chapter id with the high byte first: 0x03E9 is 1001.
    EXPECT_EQ(sentBody(10510), (std::vector<uint8_t>{0x03, 0xE9}));
    // Keeps the detail alive past its own removal, so its parent can still be read.
    detail->retain();
    detail->onGiveUpCilck(nullptr, 0);
    deliver(detail, 10511, Bytes().u8(1));
    EXPECT_EQ(activeIds(), std::vector<int>{4001});
    EXPECT_EQ(detail->getParent(), nullptr) << "the detail leaves the scene";
    detail->release();
}

TEST_F(ExplorationWindow, AnEncounterClosedWhileTheDetailIsOpenIsNotMistakenForAnother)
{
    connect();
    ASSERT_NE(open(), nullptr);
    activate({4001, 1001});
    QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
    scene->addChild(detail, 4);
    // Closes 1001 in the manager while the detail still shows it. The newest entry is now 4001, so
    // a detail that looked up the newest one again on a click would act on the wrong encounter.
    deliver(QD_ExplorerManager::getInstance(), 10509, Bytes().u16(1001));
    detail->onChapterClick(nullptr, 0);
    detail->onGiveUpCilck(nullptr, 0);
    EXPECT_EQ(count(10504) + count(10510), 0u);
    EXPECT_EQ(inContainer<QD_NodeFastCollect>(), nullptr) << "the levy is not opened instead";
}

TEST_F(ExplorationWindow, WithAutoExploreTheDetailPassesOnByItself)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    deliver(QD_ExplorerManager::getInstance(), 10519, Bytes().u8(0));
    window->onAotuResearchClick(nullptr);
    activate({1001});
    QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
    detail->setPreLevel(role()->getLevel());  // no level gain
    scene->addChild(detail, 4);
    // The wait covers the whole "find" timeline. No explore was clicked in this test, so the one
    // 10501 comes from the detail going on by itself.
    frames(1.5);  // "find" ends; OK is pressed for the player
    EXPECT_EQ(onScene<QD_NodeAdventureDetail>(), nullptr);
    EXPECT_EQ(count(10501), 1u) << "exploring goes on";
    EXPECT_EQ(count(10504), 0u) << "the dungeon list is not opened";
}

TEST_F(ExplorationWindow, TheCollectRewardAsksForItsLevyAndFollowsOnlyItsOwnReply)
{
    connect();
    ASSERT_NE(open(), nullptr);
    // Two encounters are active, so a reply for 1001 could wrongly be taken for the levy's.
    activate({4001, 1001});
    // A pointer to the manager's entry. It is not used after the accepted reply below, which takes
    // the entry off the active list.
    QD_ExplorerData* levy = QD_ExplorerManager::getInstance()->getExplorerDataByID(4001);
    QD_LayerAdventureCollectReward* collect = QD_LayerAdventureCollectReward::create(levy);
    ASSERT_NE(collect, nullptr);
    scene->addChild(collect, 4);
    EXPECT_EQ(text(collect->getChapterName()), levy->description);
    frame();
    EXPECT_NE(scene->getChildByTag(popup::kBoxTag), nullptr) << "the waiting indicator";
    EXPECT_EQ(count(10514), 1u);
    // 0x0FA1 is 4001, high byte first.
    EXPECT_EQ(sentBody(10514), (std::vector<uint8_t>{0x0F, 0xA1}));

    // The reply names chapter 1001, so the collect reward ignores it and the list keeps both
    // encounters.
    deliver(collect, 10515, Bytes().u16(1001).u8(0).u16(1));
    EXPECT_FALSE(collect->hasReply()) << "another chapter's reply";
    EXPECT_EQ(activeIds(), (std::vector<int>{4001, 1001}));
    collect->cs_explore_collect(4001);
    // The last field is 0x0101; its low byte is 1, which counts as collected, so the levy leaves
    // the list despite the set high byte.
    deliver(collect, 10515, Bytes().u16(4001).u8(0).u16(0x0101));
    EXPECT_TRUE(collect->hasReply());
    EXPECT_EQ(activeIds(), std::vector<int>{1001}) << "outcome 1 by its low byte";
    // Committing removes the node from the scene; this reference keeps it readable for the parent
    // check.
    collect->retain();
    collect->onCommitClicked(nullptr, 0);
    EXPECT_EQ(collect->getParent(), nullptr);
    collect->release();
}

TEST_F(ExplorationWindow, ATreasureCollectRewardShowsItsCardAndCount)
{
    activate({5001});
    QD_LayerAdventureCollectReward* collect =
        QD_LayerAdventureCollectReward::create(QD_ExplorerManager::getInstance()->getExplorerDataByID(5001));
    ASSERT_NE(collect, nullptr);
    scene->addChild(collect, 4);
    // One child under the card node is the card itself; the name label joins the item's name and
    // its count with an asterisk.
    EXPECT_EQ(collect->getCardNode()->getChildrenCount(), 1u);
    EXPECT_EQ(text(collect->getNameLabel()), "体力药水*2");
}

TEST_F(ExplorationWindow, WithAutoExploreTheCollectRewardGoesOnOnceReplyAndTimelineHaveCome)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    deliver(QD_ExplorerManager::getInstance(), 10519, Bytes().u8(0));
    window->onAotuResearchClick(nullptr);
    activate({4001});
    QD_LayerAdventureCollectReward* collect =
        QD_LayerAdventureCollectReward::create(QD_ExplorerManager::getInstance()->getExplorerDataByID(4001));
    collect->setPreLevel(role()->getLevel());
    scene->addChild(collect, 4);
    // The timeline ends first, and without the reply nothing more is sent. The reply then
    // completes the pair, and one frame later the panel is gone and the next explore is out.
    frames(1.5);  // the timeline ends before the reply
    ASSERT_TRUE(collect->isAnimationOver());
    EXPECT_EQ(count(10501), 0u);
    deliver(collect, 10515, Bytes().u16(4001).u8(0).u16(1));
    frame();
    EXPECT_EQ(onScene<QD_LayerAdventureCollectReward>(), nullptr);
    EXPECT_EQ(count(10501), 1u);
}

/// World centre of the first menu item under `node`; false when none.
bool firstItemCentre(engine::CCNode* node, engine::CCPoint& centre)
{
    // The node itself is tested before its children, so the search goes depth first in child
    // order. A null node fails the cast, has no children and gives false.
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) {
        const engine::CCRect box = item->rect();
        // The item's rectangle is in its parent's coordinates, so the parent converts the centre
        // to world space; converting through the item would count its position twice.
        centre = item->getParent()->convertToWorldSpace(
                engine::CCPoint(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        return true;
    }
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (firstItemCentre(static_cast<engine::CCNode*>(children->objectAtIndex(i)), centre)) return true;
    return false;
}

TEST_F(ExplorationWindow, APanelPushedOverTheWindowTakesTheTapsMeantForTheWindowBelow)
{
    connect();
    JN_AdventureWnd* window = open();
    ASSERT_NE(window, nullptr);
    role()->setDiscoveryTimes(10);
    engine::CCPoint button;
    // The point is taken once while the window is on top and used for each later tap, so a panel
    // above is tapped exactly where the button lies.
    ASSERT_TRUE(firstItemCentre(window->getQuick()->getFindNode(), button));
    // Replaces the fixture's helper inside this test: besides removing each box with the tag, the
    // waiting indicator included, it lifts the tutorial pause that an explore sets. Either could
    // swallow the next tap and hide what the panel does.
    auto clearPopups = [this] {
        QD_TutorialManager::getInstance()->setIsPause(false);
        while (engine::CCNode* box = scene->getChildByTag(popup::kBoxTag)) box->removeFromParentAndCleanup(true);
    };
    tap(button.x, button.y);
    frame();
    // Proves that the point really hits the button. Without this check a tap that misses would
    // look the same as one held back by a panel.
    ASSERT_EQ(count(10501), 1u) << "the explore button answers a tap while the window is on top";
    clearPopups();

    // The encounter list (a dungeon encounter), the explore shop and the
    // collect panel, each opened from the encounter detail, which then goes.
    for (uint16_t chapter : {1001, 6666, 4001}) {
        activate({chapter});
        QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
        detail->setPreLevel(role()->getLevel());
        scene->addChild(detail, 4);
        detail->onChapterClick(nullptr, 0);
        // The dungeon encounter opens its list only after 10505; the shop and the collect panel
        // open on the click itself.
        if (chapter == 1001) {
            Bytes list;
            list.u16(1001).u16(0).u8(100);
            deliver(QD_ExplorerManager::getInstance(), 10505, list);
            deliver(detail, 10505, list);
        }
        EXPECT_EQ(onScene<QD_NodeAdventureDetail>(), nullptr) << chapter;
        clearPopups();
        // The container's current sub-layer must be the new panel and not the exploration window,
        // otherwise the tap below would test nothing.
        QD_LayerWindow* panel = JN_AdventureWnd::currentContainer()->getSubLayer();
        ASSERT_NE(panel, nullptr) << chapter;
        ASSERT_NE(panel, window) << chapter;
        frame();
        tap(button.x, button.y);
        frame();
        // The total stays at the one explore from the start, so no tap has reached the button
        // under this panel.
        EXPECT_EQ(count(10501), 1u) << "an explore went out through the panel of encounter " << chapter;
        clearPopups();
        // Taken off the container before the next encounter, so each panel is tested alone over
        // the window.
        panel->popLayer(false);
        frame();
    }
    // With the panels gone the window takes its taps again.
    tap(button.x, button.y);
    frame();
    EXPECT_EQ(count(10501), 2u);
}

}  // namespace
