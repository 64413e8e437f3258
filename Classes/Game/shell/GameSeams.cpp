#include "shell/GameSeams.h"

#include "CCDirector.h"
#include "StoreClient.h"
#include "model/base/PayMentViewBridge.h"
#include "model/base/QD_Message.h"
#include "model/base/StorePort.h"
#include "base_nodes/CCNode.h"
#include "features/battle/QD_LayerResultPve.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/MessageBoxBuilders.h"
#include "ui/frame/QD_LayerWindow.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shell/login/QD_SceneLoading.h"
#include "features/login/QD_SceneRegist.h"
#include "shell/main/FeatureCatalog.h"
#include "shell/main/QD_SceneMain.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCCommon.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/RoleNeighbours.h"
#include "model/publisher/MyStoreObserver.h"
#include "model/publisher/PaymentViewController.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/bag/JN_NodeSaleUnit.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/shop/JN_RechargeSystem.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "ui/tutorial/TutorialHooks.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"

namespace {

// ---- the main scene and the road between scenes

MainSceneNavigator* runningMainScene() { return QD_SceneMain::runningMainScene(); }

engine::CCNode* newLoadingBarrier() { return QD_SceneLoading::create(); }

// ---- the stores' port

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

/// One general in the general one-reward pop-up, one item in the plain
/// one-reward pop-up, more in the several-rewards pop-up.
QD_LayerWindow* rewardPopup(engine::CCArray* values)
{
    if (!values || values->count() == 0) return nullptr;
    if (values->count() > 1) return QD_LayerRewardMore::create(values);
    auto* value = static_cast<RewardTempleteValue*>(values->objectAtIndex(0));
    if (value->getType() == 2) return QD_LayerRewardOne::createGer(2, value->getValueID(), 1, 0);
    return QD_LayerRewardOne::create(1, value->getValueID(), value->getNumber(), 0);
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

bool enterMainLayer(int main, int sub)
{
    QD_SceneMain* scene = QD_SceneMain::runningMainScene();
    if (!scene) return false;
    scene->enterLayer(main, sub);
    return true;
}

bool mainSceneRunning() { return mainSceneNode() != nullptr; }

// ---- the store glue behind the payment bridge

PaymentViewController* makePaymentController() { return new PaymentViewController(); }

void observeStore()
{
    StoreClient& store = StoreClient::shared();
    if (!store.isObserving(MyStoreObserver::instance())) store.addObserver(MyStoreObserver::instance());
}

void finishTransaction(const std::string& receipt) { MyStoreObserver::instance()->finishTransactionByRec(receipt); }

}  // namespace

void installGameSeams()
{
    messageboxbuilders::install();
    tutorialhooks::install();
    FeatureCatalog::install();

    MainSceneNavigator::Road road;
    road.running = &runningMainScene;
    road.mainScene = &QD_SceneMain::scene;
    road.loadingBarrier = &newLoadingBarrier;
    road.loadingBarriers = &QD_SceneLoading::liveCount;
    MainSceneNavigator::install(road);

    StorePort::Hooks store;
    store.showRechargeOffer = &showRechargeOffer;
    store.openTopUp = &openTopUp;
    store.rewardPopup = &rewardPopup;
    store.pushOverMainWindow = &pushOverMainWindow;
    store.enterMainLayer = &enterMainLayer;
    store.mainSceneRunning = &mainSceneRunning;
    StorePort::install(store);

    PayMentViewBridge::Parts payment;
    payment.makeController = &makePaymentController;
    payment.observe = &observeStore;
    payment.finish = &finishTransaction;
    PayMentViewBridge::install(payment);

    QD_SceneGame::installSceneMakers();
    // A formula row of the bag opens the composition's platform (kind 3: a
    // formula composed from the bag).
    JN_NodeSaleUnit::setFormulaPlatformMaker([](int itemId) -> QD_LayerWindow* {
        return JN_LayerComposePlatform::create(static_cast<uint16_t>(itemId), 3);
    });
    QD_LayerResultPve::setRegistrationMaker([]() -> QD_LayerWindow* { return QD_SceneRegist::create(105); });
    roleneighbours::installRoleDetailOpener([](engine::CCNode* scene, int zOrder) {
        if (QD_LayerRoleDetail* window = QD_LayerRoleDetail::create()) scene->addChild(window, zOrder);
    });
    roleneighbours::installRebateRefresh([] {
        QD_GiftMoneyManager* giftMoney = QD_GiftMoneyManager::getInstance();
        if (giftMoney->getIsOpen()) giftMoney->cs_activity_rebate_info();
    });
}
