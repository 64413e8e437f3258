#include "ui/nav/JN_FunctionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/campaign/JN_SynopsisConfig.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "ui/nav/JN_LayerChangeAni.h"
#include "ui/frame/RichBox.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "model/main/JN_FunctionItem.h"
#include "support/JN_FunctionPlaceholderWnd.h"
#include "features/shop/QD_ShopMain.h"
#include "ui/widgets/JN_FunctionRule.h"
#include "model/main/JN_RuleData.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/main/QD_NotificationManager.h"
#include "model/main/QD_NotificationData.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "ui/nav/JN_FunctionActivatedTip.h"
#include "model/player/QD_RoleData.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_RechargeSystem.h"
#include "features/bag/QD_LayerListOther.h"
#include "model/social/JN_SystemDataManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;
using NSGameFunction::CCFunctionInterface;

/// Plays nothing: the windows opened here speak (the shop's mystery page).
class MuteAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
};

class FeatureRegistry : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        QD_Audio::getInstance()->setEngine(&mute);
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        registry = JN_FunctionManager::getInstance();
    }
    void TearDown() override
    {
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        QD_RoleData::destroyInstance();
        GameWindowTest::TearDown();
    }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    QD_SceneMain* main = nullptr;
    JN_FunctionManager* registry = nullptr;
    MuteAudio mute;
};

TEST_F(FeatureRegistry, HoldsExactlyTheThirtyTwoTypesCreatedInTheirOrder)
{
    const std::vector<int> expected{303, 304, 301, 302, 306, 305, 104, 109, 101, 106, 103, 107, 108, 102, 110, 111,
                                    112, 114, 113, 204, 105, 203, 202, 201, 205, 401, 402, 501, 502, 504, 207, 206};
    EXPECT_EQ(registry->creationOrder(), expected);
    for (int type : expected) {
        CCFunctionInterface* function = nullptr;
        ASSERT_TRUE(registry->queryFunctionByType(type, &function)) << type;
        EXPECT_EQ(function->getFunctionType(), type);
    }
    CCFunctionInterface* none = nullptr;
    EXPECT_FALSE(registry->queryFunctionByType(503, &none));
    EXPECT_FALSE(registry->queryFunctionByType(503, &none)) << "a lookup adds nothing";
    EXPECT_NE(registry->queryFunctionByType<JN_NormalShopInterface>(109), nullptr);
    EXPECT_EQ(registry->queryFunctionByType<JN_NormalShopInterface>(104), nullptr) << "another interface class";
}

TEST_F(FeatureRegistry, GoFunctionOpensByTypeOrAnswersFalse)
{
    EXPECT_FALSE(registry->goFunction(999, nullptr));
    EXPECT_EQ(openedWindow(main), nullptr);

    // The window before may be freed and its address taken by the new one:
    // windows are told by their serial numbers, never reused.
    const unsigned int before = main->getMainLayer() ? main->getMainLayer()->uniqueId() : 0;
    EXPECT_TRUE(registry->goFunction(301, nullptr));
    QD_LayerWindow* home = main->getMainLayer();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->uniqueId(), before) << "a new home window";
    EXPECT_EQ(home->getParent(), main->getMainLayerHolder());
    EXPECT_EQ(openedWindow(main), nullptr) << "the content slot is emptied";

    QD_RoleData::getInstance()->setLevel(10);
    EXPECT_TRUE(registry->goFunction(109, nullptr));
    auto* shop = dynamic_cast<QD_ShopMain*>(openedWindow(main));
    ASSERT_NE(shop, nullptr) << "the shop's window took the content slot";
    auto* bag = (registry->goFunction(108, nullptr), dynamic_cast<QD_LayerListOther*>(openedWindow(main)));
    ASSERT_NE(bag, nullptr) << "the bag's items page";
}

TEST_F(FeatureRegistry, TheEntryClickCompletesTheTutorialStepAndGatesByLevel)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    tutorial->addTemplete(QD_TutorialTemplete::create(2, 1200));
    tutorial->setCurTypeID(2);
    tutorial->setIsOpen(true);
    QD_RoleData::getInstance()->setLevel(11);
    registry->goFunction(102, nullptr);
    EXPECT_TRUE(tutorial->isPassed(2));
    EXPECT_EQ(toastText(), "训练师，此功能12级开放");
    EXPECT_EQ(openedWindow(main), nullptr);
    QD_RoleData::getInstance()->setLevel(12);
    registry->goFunction(102, nullptr);
    EXPECT_NE(openedWindow(main), nullptr) << "at the need level the window opens";
}

/// A feature that records the replies it decodes.
class RecordingFunction : public CCFunctionInterface {
public:
    QD_LayerWindow* createEntryDialog() override { return nullptr; }
    QD_LayerWindow* createFunctionDialog() override { return nullptr; }
    void onMsgDeliver(int messageId, SerBuffer* buffer) override
    {
        ids.push_back(messageId);
        positions.push_back(buffer->m_nReadPos);
    }
    std::vector<int> ids;
    std::vector<unsigned int> positions;
};

TEST_F(FeatureRegistry, AReplyReachesOnMsgDeliverPositionedAtItsBody)
{
    auto* request = new SocketRequest();
    auto* response = new SocketResponse(request);
    SerBuffer* data = response->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(10602);
    data->WriteUINT32(7);
    data->WriteEnd();
    data->m_nReadPos = 3;  // wherever an earlier reader left it
    RecordingFunction function;
    function.onServerMsgRecv(nullptr, response);
    EXPECT_EQ(function.ids, std::vector<int>{10602});
    EXPECT_EQ(function.positions, std::vector<unsigned int>{5});
    response->release();
    request->release();
}

TEST_F(FeatureRegistry, OneLevelUpShowsOnlyTheLowestTypesTipAndTheChapterGetsThemAll)
{
    EXPECT_TRUE(registry->onRoleLevelUp(10));
    int tips = 0;
    engine::CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* tip = dynamic_cast<JN_FunctionActivatedTip*>(children->objectAtIndex(i));
        if (!tip) continue;
        ++tips;
        EXPECT_EQ(tip->getZOrder(), CCFunctionInterface::kTipZOrder);
        ASSERT_NE(tip->getFunctionInterface(), nullptr);
        EXPECT_EQ(tip->getFunctionInterface()->getFunctionType(), 109);
    }
    EXPECT_EQ(tips, 1);

    engine::CCArray* all = registry->getFunctionLevelUpTips(10);
    ASSERT_EQ(all->count(), 2u);
    EXPECT_EQ(static_cast<JN_FunctionActivatedTip*>(all->objectAtIndex(0))->getFunctionInterface()->getFunctionType(),
              109);
    EXPECT_EQ(static_cast<JN_FunctionActivatedTip*>(all->objectAtIndex(1))->getFunctionInterface()->getFunctionType(),
              204);
    EXPECT_FALSE(registry->onRoleLevelUp(11)) << "nothing opens at 11";
    EXPECT_EQ(registry->getFunctionLevelUpTips(1)->count(), 0u) << "the level-1 features have no activation layout";
}

TEST_F(FeatureRegistry, ConfigurationReadsRootRowsThenPagesAndRestrictions)
{
    JN_FunctionConfigure* config = JN_FunctionConfigure::getInstance();
    EXPECT_EQ(config->itemCount(), 32u);
    EXPECT_EQ(config->getResource(), "images/function/function.plist");
    const JN_FunctionItem* shop = config->queryFunctionItemByType(109);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getNeedLevel(), 10);
    EXPECT_EQ(shop->getFunctionName(), "商店");
    EXPECT_EQ(shop->getEnableFile(), "fn_109_on.png");
    EXPECT_EQ(config->getFunctionLimitLevel(109), 10);
    EXPECT_EQ(config->getFunctionLimitLevel(505), 0);

    // A restriction (level 30, VIP 3) decides alone where it exists.
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setLevel(35);
    role->setVipLevel(2);
    EXPECT_FALSE(config->getIsRoleOutOfRestrict(206));
    role->setVipLevel(3);
    EXPECT_TRUE(config->getIsRoleOutOfRestrict(206));
    role->setLevel(9);
    EXPECT_FALSE(config->getIsRoleOutOfRestrict(109)) << "no restriction: the item's level";
    role->setLevel(10);
    EXPECT_TRUE(config->getIsRoleOutOfRestrict(109));
    EXPECT_FALSE(config->getIsRoleOutOfRestrict(505)) << "neither";
}

TEST_F(FeatureRegistry, EntrancesShowOpenOrLockedByLevelAndSaySoWhenLocked)
{
    QD_RoleData::getInstance()->setLevel(9);
    CCNode* host = CCNode::create();
    scene->addChild(host);
    ASSERT_TRUE(registry->bindEntry2Target(109, host));
    auto* entrance = dynamic_cast<JN_FunctionEntranceWnd*>(static_cast<CCNode*>(host->getChildren()->objectAtIndex(0)));
    ASSERT_NE(entrance, nullptr);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_FALSE(entrance->isEnabled());
    EXPECT_TRUE(entrance->getNamePlate()->isFrameDisplayed(frames->spriteFrameByName("fn_109_name_off.png")));

    testsupport::LogCapture log;
    entrance->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "商店将在10级开放");
    EXPECT_TRUE(log.contains("function is not opened"));
    EXPECT_EQ(openedWindow(main), nullptr);

    QD_RoleData::getInstance()->setLevel(10);
    entrance->dirty();
    frame();  // a window scheduled this frame ticks from the next one
    frame();
    EXPECT_TRUE(entrance->isEnabled());
    EXPECT_TRUE(entrance->getNamePlate()->isFrameDisplayed(frames->spriteFrameByName("fn_109_name_on.png")));
    entrance->onEntranceClicked(nullptr);
    EXPECT_NE(openedWindow(main), nullptr) << "an open entrance opens its feature";

    EXPECT_FALSE(registry->bindEntry2Target(999, host));
    EXPECT_FALSE(registry->bindEntry2Target(109, nullptr));
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

TEST_F(FeatureRegistry, TheFirstDayCallComesAtTheTurnOfTheDayAndTheTimerGoesWithTheRegistry)
{
    // 2014-05-20 10:00:00 UTC: the turn is at 16:00:04 UTC.
    EXPECT_EQ(JN_FunctionManager::firstDayCallDelay(1400580000u), 21604);
    // Within five seconds of the target second (15:59:54 onwards): at once.
    EXPECT_EQ(JN_FunctionManager::firstDayCallDelay(1400601590u), 14) << "15:59:50";
    EXPECT_EQ(JN_FunctionManager::firstDayCallDelay(1400601595u), 0) << "15:59:55";

    registry->retain();
    JN_FunctionManager* old = registry;
    JN_FunctionManager::destroyInstance();
    registry = nullptr;
    EXPECT_EQ(old->retainCount(), 1u) << "no timer holds the old registry";
    old->release();
}

/// A feature that counts the turns of the day it hears.
class DayCounter : public CCFunctionInterface {
public:
    QD_LayerWindow* createEntryDialog() override { return nullptr; }
    QD_LayerWindow* createFunctionDialog() override { return nullptr; }
    void onDayPassed() override { ++days; }
    int days = 0;
};

TEST_F(FeatureRegistry, TheDayTimerCallsAtTheTurnOfTheDayAndThenEveryTwentyFourHours)
{
    // The registry is made afresh, its timer counted from this server time.
    JN_FunctionManager::destroyInstance();
    registry = JN_FunctionManager::getInstance();
    const unsigned int now = SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0;
    const long first = JN_FunctionManager::firstDayCallDelay(now);
    ASSERT_GT(first, 1);
    auto* counter = new DayCounter();
    registry->store(503, counter);
    counter->release();

    frame(0);  // a timer's clock starts on the step after it is scheduled
    frame(static_cast<double>(first) - 1);
    EXPECT_EQ(counter->days, 0) << "a second before the turn";
    frame(1);
    EXPECT_EQ(counter->days, 1) << "at the turn";
    frame(86400 - 1);
    EXPECT_EQ(counter->days, 1) << "a second before the next turn";
    frame(1);
    EXPECT_EQ(counter->days, 2) << "24 hours after the first call";
    frame(86400);
    EXPECT_EQ(counter->days, 3) << "and every 24 hours after that";
}

std::time_t tenInTheMorning()
{
    std::tm local{};
    local.tm_year = 114;
    local.tm_mon = 4;
    local.tm_mday = 20;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST_F(FeatureRegistry, LoadingStoresTheDailyRemindersThatAreStillAhead)
{
    JN_FunctionManager::setDeviceClock(&tenInTheMorning);
    QD_NotificationManager::setDeviceClock(&tenInTheMorning);
    registry->onLoadingScene();
    JN_FunctionManager::setDeviceClock(nullptr);
    QD_NotificationManager::setDeviceClock(nullptr);
    QD_NotificationManager* store = QD_NotificationManager::getInstence();
    ASSERT_NE(store->findTips("llt_open_tips"), nullptr);
    EXPECT_EQ(store->findTips("llt_open_tips")->getTime(), 2 * 3600 + 20 * 60);
    EXPECT_EQ(store->findTips("llt_open_tips")->getType(), 3);
    ASSERT_NE(store->findTips("yjs_open_tips"), nullptr);
    EXPECT_EQ(store->findTips("yjs_open_tips")->getText().rfind("研究所还有5分钟就开始了\t35级以上\t", 0), 0u);
    EXPECT_EQ(store->findTips("abss_open_tips"), nullptr) << "07:58 has passed";
    ASSERT_NE(store->findTips("login_reward"), nullptr);
    EXPECT_EQ(store->findTips("login_reward")->getTime(), 14 * 3600) << "at the next local midnight";
    EXPECT_EQ(store->findTips("login_reward")->getType(), 2);
}

TEST_F(FeatureRegistry, RulesGiveARichBoxALabelOrNothing)
{
    JN_FunctionRule* rules = JN_FunctionRule::getInstance();
    EXPECT_EQ(rules->ruleCount(), 4u);
    const engine::CCSize size(300, 200);
    struct Case {
        int type;
        const char* kind;  // "rich", "label" or "none"
    };
    for (const Case& c : {Case{203, "rich"}, Case{204, "rich"}, Case{202, "label"}, Case{201, "label"},
                          Case{999, "none"}}) {
        CCNode* node = rules->craeteRuleNodeByType(c.type, size);
        const std::string kind = !node                                          ? "none"
                                 : dynamic_cast<RichBox*>(node)                 ? "rich"
                                 : dynamic_cast<engine::CCLabelTTF*>(node) ? "label"
                                                                                 : "other";
        EXPECT_EQ(kind, c.kind) << c.type;
    }
    ASSERT_NE(rules->getRuleByType(202), nullptr);
    EXPECT_EQ(rules->getRuleByType(202)->getContent(), "玲珑塔每天12:25开启，15级以上可以挑战塔主。");
    auto* label = dynamic_cast<engine::CCLabelTTF*>(rules->craeteRuleNodeByType(202, size));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), rules->getRuleByType(202)->getContent());
}

TEST_F(FeatureRegistry, WithoutTheRuleFileThereAreNoRules)
{
    testsupport::TempDir empty;
    engine::CCFileUtilsLinux::setResourceRoots(empty.path(), writable.path());
    engine::CCFileUtils::purgeFileUtils();
    JN_FunctionRule* rules = JN_FunctionRule::getInstance();
    EXPECT_EQ(rules->ruleCount(), 0u);
    EXPECT_EQ(rules->craeteRuleNodeByType(203, engine::CCSize(100, 100)), nullptr);
    EXPECT_FALSE(rules->readConfig());
    JN_FunctionRule::destroyInstance();
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.path());
    engine::CCFileUtils::purgeFileUtils();
}

TEST_F(FeatureRegistry, DestroyingTheRegistryDestroysTheSingletonsOfItsLogin)
{
    JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWnd(QD_SceneMain::create());
    JN_RechargeSystem::getInstance();
    JN_SynopsisConfig::getInstance();
    JN_SystemDataManager::getInstance();
    JN_FunctionRule::getInstance();
    JN_FunctionManager::destroyInstance();
    registry = nullptr;
    EXPECT_FALSE(JN_FunctionManager::hasInstance());
    EXPECT_FALSE(JN_GlobelModalDlgMsgQueue::hasInstance());
    EXPECT_FALSE(JN_RechargeSystem::hasInstance());
    EXPECT_FALSE(JN_SynopsisConfig::hasInstance());
    EXPECT_FALSE(JN_SystemDataManager::hasInstance());
    EXPECT_FALSE(JN_FunctionRule::hasInstance());
}

TEST_F(FeatureRegistry, ThePageChangeOpensAKnownFeatureWhileTheScreenIsCovered)
{
    const unsigned int before = scene->getChildrenCount();
    JN_LayerChangeAni::change2Target(999);
    EXPECT_EQ(scene->getChildrenCount(), before) << "an unknown type shows no animation";

    JN_LayerChangeAni::change2Target(301);
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    auto* animation =
        dynamic_cast<JN_LayerChangeAni*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(before)));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getZOrder(), JN_LayerChangeAni::kZOrder);
    EXPECT_EQ(animation->getFunctionType(), 301);
    QD_LayerWindow* home = main->getMainLayer();
    EXPECT_EQ(main->getMainLayer(), home) << "nothing switches before the screen is covered";
    frames(0.4);  // "close" has ended
    EXPECT_NE(main->getMainLayer(), home) << "a new home screen opened while covered";
    EXPECT_NE(main->getMainLayer(), nullptr);
    EXPECT_EQ(animation->getParent(), scene) << "still uncovering";
    frames(0.5);
    EXPECT_EQ(scene->getChildrenCount(), before) << "the animation removed itself";
}

}  // namespace
