#include "shell/GameSeams.h"

#include "CCDirector.h"
#include "model/tasks/OCandCppHelperReminders.h"
#include "StoreClient.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "menu_nodes/TapSoundPlayer.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/MainScenePort.h"
#include "model/base/QD_ClickSoundPlayer.h"
#include "model/base/PayMentViewBridge.h"
#include "model/base/RechargePort.h"
#include "model/base/RewardPopupPort.h"
#include "model/login/QD_ServerList.h"
#include "model/battle/FightEnergyOffer.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/RoleScreensPort.h"
#include "model/publisher/MyStoreObserver.h"
#include "model/publisher/PaymentViewController.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/MessageBoxBuilders.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/tutorial/TutorialHooks.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "features/arena/JN_ChampionshipFunctionDialog.h"
#include "features/arena/QD_LayerResultPVPRanking.h"
#include "features/arena/QD_TreasureRobResult.h"
#include "features/bag/JN_NodeSaleUnit.h"
#include "features/battle/QD_LayerResultPve.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "features/battle/QD_SceneGame.h"
#include "features/raid/QD_LayerResultHuLao.h"
#include "features/endless/QD_LayerResultHuaRong.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/compose/JN_LayerComposeMain.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/raid/QD_NodeNanMan.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/shop/JN_CallShop.h"
#include "features/social/JN_LayerFriend.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/login/QD_SceneRegist.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "features/publisher/RewardPopups.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_RechargeSystem.h"
#include "features/team/QD_LayerEqCompare.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "features/worldking/JN_LayerResultWorldKingRanking.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "shell/login/QD_SceneLoading.h"
#include "shell/main/FeatureCatalog.h"
#include "shell/main/QD_SceneMain.h"
#include "shell/main/SocketHeartBit.h"
#include "Common/SocketClient.h"

namespace {

// ---- the model: what one store answers for another through a port

/// The sounds of the model's audio service: the engine's menu items and
/// control buttons click through the game's click player (effects of the
/// audio service, so its switch silences them), and each window of the
/// role-voice table speaks its line when it takes the main scene's slot.
void installModelBase()
{
    static QD_ClickSoundPlayer clicks;
    engine::TapSoundPlayer::install(&clicks);

    JN_RoleSoundSystem::registerVoiceClass<QD_NodeNanMan>("QD_NodeNanMan");
    JN_RoleSoundSystem::registerVoiceClass<QD_NodeHuLao>("QD_NodeHuLao");
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerHuaRong>("QD_LayerHuaRong");
    JN_RoleSoundSystem::registerVoiceClass<JN_LayerTaskMain>("JN_LayerTaskMain");
    JN_RoleSoundSystem::registerVoiceClass<JN_ChampionshipFunctionDialog>("JN_ChampionshipFunctionDialog");
    JN_RoleSoundSystem::registerVoiceClass<JN_LayerHomeLandMain>("JN_LayerHomeLandMain");
    JN_RoleSoundSystem::registerVoiceClass<JN_CallShop>("JN_CallShop");
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerEventEmperor>("QD_LayerEventEmperor");
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerGerCommand>("QD_LayerGerCommand");
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerMainCampaign>("QD_LayerMainCampaign");
    JN_RoleSoundSystem::registerVoiceClass<JN_LayerFriend>("JN_LayerFriend");
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerDailyReward>("QD_LayerDailyReward");
    JN_RoleSoundSystem::registerVoiceClass<JN_LayerComposeMain>("JN_LayerComposeMain");
}

/// The role record: the fight's energy purchase (price, today's limit and
/// purchases, the purchase, the top-up) and the reminders' daily reward.
void installModelPlayer()
{
    FightEnergyOffer::Hooks energy;
    energy.needGold = [] { return QD_RoleData::getInstance()->getNeedGold(); };
    energy.buyLimit = [] { return QD_RoleData::getInstance()->getNowBuyLimit(kBuyTimes_Energy); };
    energy.buyTimes = [] { return static_cast<int>(QD_RoleData::getInstance()->getEnergyBuyTimes()); };
    energy.buyEnergy = [] { QD_RoleData::getInstance()->goBuyEnergy(nullptr); };
    energy.charge = [] { QD_RoleData::getInstance()->goCharge(); };
    FightEnergyOffer::hooks() = energy;

    // The background step's login-reward reminders follow the item store's
    // first daily state of type 2.
    OCandCppHelperReminders::setDailyRewardQuery(
        [](int& value, bool& taken) { return ItemManager::getInstance()->firstDailyState(2, value, taken); });
}

/// The gift-money event refreshes its activities when the role push asks.
void installModelActivities()
{
    roleevents::hooks().rebateRefresh = [] {
        QD_GiftMoneyManager* giftMoney = QD_GiftMoneyManager::getInstance();
        if (giftMoney->getIsOpen()) giftMoney->cs_activity_rebate_info();
    };
}

/// The store glue behind the payment bridge.
PaymentViewController* makePaymentController() { return new PaymentViewController(); }

void observeStore()
{
    StoreClient& store = StoreClient::shared();
    // The store knows the buyer by his game session.
    store.setSessionSource([] { return QD_ServerList::getInstance()->getLoginTicket(); });
    if (!store.isObserving(MyStoreObserver::instance())) store.addObserver(MyStoreObserver::instance());
}

void finishTransaction(const std::string& receipt) { MyStoreObserver::instance()->finishTransactionByRec(receipt); }

void installModelPublisher()
{
    PayMentViewBridge::Parts payment;
    payment.makeController = &makePaymentController;
    payment.observe = &observeStore;
    payment.finish = &finishTransaction;
    PayMentViewBridge::install(payment);
}

// ---- the ui: the window frame's boxes and layout, the tutorial

void installUiFrame()
{
    messageboxbuilders::install();
    // Layout members are laid out (nine-slice sizes) as the reader binds them.
    NSGameHelper::installLayoutHook();
}

void installUiTutorial() { tutorialhooks::install(); }

// ---- the features, in their declared order

/// One general in the general one-reward pop-up, one item in the plain
/// one-reward pop-up, more in the several-rewards pop-up.
QD_LayerWindow* rewardPopup(engine::CCArray* values)
{
    return rewardpopups::forValues(values, rewardpopups::OneForm::ByKind);
}

/// The running scene's child with the main scene's tag.
engine::CCNode* mainSceneNode()
{
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    return running ? running->getChildByTag(NSGameFunction::CCFunctionInterface::kMainSceneTag) : nullptr;
}

bool pushOverMainWindow(QD_LayerWindow* window)
{
    auto* main = dynamic_cast<QD_LayerWindow*>(mainSceneNode());
    QD_LayerWindow* current = main ? main->getSubLayer() : nullptr;
    if (!current) {
        engine::CCLog("reward pop-up not shown: no main-scene window to place it on");
        return false;
    }
    current->pushLayer(window, false);
    return true;
}

/// The publisher's reward pop-ups show what a store's reply granted.
void installFeaturesPublisher()
{
    RewardPopupPort::Hooks popups;
    popups.rewardPopup = &rewardPopup;
    popups.pushOverMainWindow = &pushOverMainWindow;
    RewardPopupPort::install(popups);
}

/// Decoded fights push the battle scene, and each fight kind ends in its
/// result window; the guest's register button on the campaign result opens
/// the login feature's registration.
void installFeaturesBattle()
{
    QD_SceneGame::installSceneMakers();
    QD_SceneGame::installAsBattleLauncher();
    QD_LayerResultRepLay::registerKinds();
    QD_LayerResultPve::registerKind();
    QD_LayerResultPve::setRegistrationMaker([]() -> QD_LayerWindow* { return QD_SceneRegist::create(105); });
}

/// The header bar's commit button opens the role detail window.
void installFeaturesPlayer()
{
    rolescreens::hooks().openRoleDetail = [](engine::CCNode* scene, int zOrder) {
        if (!scene) return;
        if (QD_LayerRoleDetail* window = QD_LayerRoleDetail::create()) scene->addChild(window, zOrder);
    };
}

/// Another player's line-up (10420, 13528) opens the team compare screen,
/// whose rows open the equipment view.
void installFeaturesTeam()
{
    QD_SceneTeamCompare::installOpener();
    QD_LayerEqCompare::installOpener();
}

bool showRechargeOffer(int kind, bool orMainScene)
{
    QD_LayerWindow* host = NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd();
    if (!host && orMainScene) {
        host = QD_SceneMain::runningMainScene();
        if (!host) return false;
    }
    return JN_RechargeSystem::getInstance()->showRechargeWndByType(kind, host);
}

void openTopUp()
{
    if (!JN_FunctionManager::hasInstance()) return;
    NSGameFunction::CCFunctionInterface* function = nullptr;
    if (!JN_FunctionManager::getInstance()->queryFunctionByType(JN_NormalShopInterface::kType, &function)) return;
    if (auto* shop = dynamic_cast<JN_NormalShopInterface*>(function)) shop->openTopUpPage();
}

/// The shop answers for the refill offer of usable items and its top-up page.
void installFeaturesShop()
{
    RechargePort::Hooks recharge;
    recharge.showRechargeOffer = &showRechargeOffer;
    recharge.openTopUp = &openTopUp;
    RechargePort::install(recharge);
}

/// A formula row of the bag opens the composition's platform (kind 3: a
/// formula composed from the bag).
void installFeaturesCompose()
{
    JN_NodeSaleUnit::setFormulaPlatformMaker([](int itemId) -> QD_LayerWindow* {
        return JN_LayerComposePlatform::create(static_cast<uint16_t>(itemId), 3);
    });
}

/// The raids' fights end in their result windows.
void installFeaturesRaid() { QD_LayerResultHuLao::registerKinds(); }

/// The endless dungeon's fights end in its result window.
void installFeaturesEndless() { QD_LayerResultHuaRong::registerKind(); }

/// The ladder and the treasure rob end in their result windows.
void installFeaturesArena()
{
    QD_LayerResultPVPRanking::registerKind();
    QD_TreasureRobResult::registerKind();
}

/// The world king's ranking fight ends in its result window; the role's
/// world-king info and the compare rows reach the event's interface.
void installFeaturesWorldKing()
{
    JN_LayerResultWorldKingRanking::registerKind();
    JN_WorldKingInterface::installHooks();
}

// ---- the shell: the feature catalog, the main scene and the road to it

MainSceneNavigator* runningMainScene() { return QD_SceneMain::runningMainScene(); }

engine::CCNode* newLoadingBarrier() { return QD_SceneLoading::create(); }

bool openEventsScreen()
{
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return false;
    main->enterEvents();
    return true;
}

bool openGoodsShop()
{
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return false;
    main->enterGoodsShop(MainSceneNavigator::kShopFromPayment);
    return true;
}

bool mainSceneRunning() { return mainSceneNode() != nullptr; }

void installShell()
{
    FeatureCatalog::install();

    // The connection (Common) keeps its clock and its beat through the
    // heartbeat the shell makes.
    SocketClient::setHeartbeatFactory(&SocketHeartBit::create);

    MainSceneNavigator::Road road;
    road.running = &runningMainScene;
    road.mainScene = &QD_SceneMain::scene;
    road.loadingBarrier = &newLoadingBarrier;
    road.loadingBarriers = &QD_SceneLoading::liveCount;
    MainSceneNavigator::install(road);

    MainScenePort::Hooks main;
    main.openEventsScreen = &openEventsScreen;
    main.openGoodsShop = &openGoodsShop;
    main.mainSceneRunning = &mainSceneRunning;
    MainScenePort::install(main);
}

}  // namespace

void installGameSeams()
{
    installModelBase();
    installModelPlayer();
    installModelActivities();
    installModelPublisher();
    installUiFrame();
    installUiTutorial();
    installFeaturesPublisher();
    installFeaturesBattle();
    installFeaturesPlayer();
    installFeaturesTeam();
    installFeaturesShop();
    installFeaturesCompose();
    installFeaturesRaid();
    installFeaturesEndless();
    installFeaturesArena();
    installFeaturesWorldKing();
    installShell();
}
