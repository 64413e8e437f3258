// installGameSeams() is the one place that connects the layers: after it,
// every entry of every port a lower layer calls up through is filled, and
// every fight kind the game plays ends in its result window.
#include "shell/GameSeams.h"

#include <gtest/gtest.h>

#include "CCBReader/CCBReader.h"
#include "Common/SocketClient.h"
#include "OCandCppHelper.h"
#include "model/base/MainScenePort.h"
#include "model/base/PayMentViewBridge.h"
#include "model/base/QD_Message.h"
#include "model/base/RechargePort.h"
#include "model/base/RewardPopupPort.h"
#include "model/battle/FightEnergyOffer.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/WindowTutorial.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/bag/JN_NodeSaleUnit.h"
#include "features/battle/QD_LayerResultPve.h"
#include "features/battle/QD_SceneGame.h"
#include "features/team/JN_SceneTeamCompare.h"
#include "features/team/QD_NodeTeamCompare.h"

namespace {

TEST(GameSeams, AfterTheInstallEveryEntryOfEveryPortIsSet)
{
    // Start from empty ports where a port can be emptied, so that the check
    // sees what the install fills and not what an earlier test left.
    RechargePort::install({});
    RewardPopupPort::install({});
    MainScenePort::install({});
    PayMentViewBridge::install({});
    QD_Message::setBoxBuilders({});
    QD_NetStructFight::setBattleLauncher(nullptr);
    QD_NetStructFight::setSceneMakers({});
    FightEnergyOffer::hooks() = FightEnergyOffer::Hooks();
    rolescreens::hooks() = rolescreens::Hooks();
    roleevents::hooks() = roleevents::Hooks();
    OCandCppHelper::setDailyRewardQuery(nullptr);
    MainSceneNavigator::install({});
    windowtutorial::hooks() = windowtutorial::Hooks();
    JN_FunctionManager::setCatalog(nullptr, 0, nullptr);
    engine::extension::CCBReader::setMemberLayoutHook(nullptr);
    JN_NodeSaleUnit::setFormulaPlatformMaker(nullptr);
    QD_LayerResultPve::setRegistrationMaker(nullptr);
    QD_NodeTeamCompare::equipCompareOpener() = nullptr;
    JN_NodeTeamCompare::worldKing() = WorldKingCompareHooks();
    for (uint32_t kind = 1; kind <= 10; ++kind) QD_SceneGame::registerResultLayer(kind, nullptr);
    SocketClient::setHeartbeatFactory(nullptr);

    installGameSeams();
    const bool heartbeat = SocketClient::heartbeatFactory() != nullptr;
    installGameTestSeams();

    const RechargePort::Hooks& recharge = RechargePort::installed();
    const RewardPopupPort::Hooks& popups = RewardPopupPort::installed();
    const MainScenePort::Hooks& main = MainScenePort::installed();
    const PayMentViewBridge::Parts& payment = PayMentViewBridge::installed();
    const QD_Message::BoxBuilders& boxes = QD_Message::boxBuilders();
    const QD_NetStructFight::SceneMakers& scenes = QD_NetStructFight::sceneMakers();
    const FightEnergyOffer::Hooks& energy = FightEnergyOffer::hooks();
    const rolescreens::Hooks& screens = rolescreens::hooks();
    const roleevents::Hooks& events = roleevents::hooks();
    const MainSceneNavigator::Road& road = MainSceneNavigator::installed();
    const windowtutorial::Hooks& tutorial = windowtutorial::hooks();
    const WorldKingCompareHooks& compare = JN_NodeTeamCompare::worldKing();

    struct Entry {
        const char* name;
        bool set;
    };
    const Entry entries[] = {
        // model
        {"RechargePort::showRechargeOffer", recharge.showRechargeOffer != nullptr},
        {"RechargePort::openTopUp", recharge.openTopUp != nullptr},
        {"RewardPopupPort::rewardPopup", popups.rewardPopup != nullptr},
        {"RewardPopupPort::pushOverMainWindow", popups.pushOverMainWindow != nullptr},
        {"MainScenePort::openEventsScreen", main.openEventsScreen != nullptr},
        {"MainScenePort::openGoodsShop", main.openGoodsShop != nullptr},
        {"MainScenePort::mainSceneRunning", main.mainSceneRunning != nullptr},
        {"PayMentViewBridge::makeController", payment.makeController != nullptr},
        {"PayMentViewBridge::observe", payment.observe != nullptr},
        {"PayMentViewBridge::finish", payment.finish != nullptr},
        {"QD_Message::timedBox", boxes.timedBox != nullptr},
        {"QD_Message::toast", boxes.toast != nullptr},
        {"QD_Message::messageBox", boxes.messageBox != nullptr},
        {"QD_Message::editBox", boxes.editBox != nullptr},
        {"QD_NetStructFight::battleLauncher", QD_NetStructFight::hasBattleLauncher()},
        {"QD_NetStructFight::replay", scenes.replay != nullptr},
        {"QD_NetStructFight::ranking", scenes.ranking != nullptr},
        {"QD_NetStructFight::rob", scenes.rob != nullptr},
        {"FightEnergyOffer::needGold", static_cast<bool>(energy.needGold)},
        {"FightEnergyOffer::buyLimit", static_cast<bool>(energy.buyLimit)},
        {"FightEnergyOffer::buyTimes", static_cast<bool>(energy.buyTimes)},
        {"FightEnergyOffer::buyEnergy", static_cast<bool>(energy.buyEnergy)},
        {"FightEnergyOffer::charge", static_cast<bool>(energy.charge)},
        {"rolescreens::openTeamCompare", static_cast<bool>(screens.openTeamCompare)},
        {"rolescreens::openRoleDetail", static_cast<bool>(screens.openRoleDetail)},
        {"roleevents::worldKingInfo", static_cast<bool>(events.worldKingInfo)},
        {"roleevents::rebateRefresh", static_cast<bool>(events.rebateRefresh)},
        {"OCandCppHelper::dailyRewardQuery", OCandCppHelper::dailyRewardQuery() != nullptr},
        // ui
        {"MainSceneNavigator::running", road.running != nullptr},
        {"MainSceneNavigator::mainScene", road.mainScene != nullptr},
        {"MainSceneNavigator::loadingBarrier", road.loadingBarrier != nullptr},
        {"MainSceneNavigator::loadingBarriers", road.loadingBarriers != nullptr},
        {"windowtutorial::checkAnchors", tutorial.checkAnchors != nullptr},
        {"windowtutorial::tick", tutorial.tick != nullptr},
        {"windowtutorial::completeOpenStep", tutorial.completeOpenStep != nullptr},
        {"JN_FunctionManager::catalog", JN_FunctionManager::hasCatalog()},
        {"CCBReader::memberLayoutHook", engine::extension::CCBReader::getMemberLayoutHook() != nullptr},
        // features
        {"JN_NodeSaleUnit::formulaPlatformMaker", JN_NodeSaleUnit::hasFormulaPlatformMaker()},
        {"QD_LayerResultPve::registrationMaker", QD_LayerResultPve::hasRegistrationMaker()},
        {"QD_NodeTeamCompare::equipCompareOpener", static_cast<bool>(QD_NodeTeamCompare::equipCompareOpener())},
        {"WorldKingCompareHooks::available", static_cast<bool>(compare.available)},
        {"WorldKingCompareHooks::isSigned", static_cast<bool>(compare.isSigned)},
        {"WorldKingCompareHooks::requestDetail", static_cast<bool>(compare.requestDetail)},
        // Fight kinds 1 (campaign), 2 (ladder), 3 (treasure rob), 4 and 5
        // (Hulao), 6 (Huarong), 7, 9 and 10 (replays), 8 (world king).
        {"QD_SceneGame result layer of kind 1", QD_SceneGame::hasResultLayer(1)},
        {"QD_SceneGame result layer of kind 2", QD_SceneGame::hasResultLayer(2)},
        {"QD_SceneGame result layer of kind 3", QD_SceneGame::hasResultLayer(3)},
        {"QD_SceneGame result layer of kind 4", QD_SceneGame::hasResultLayer(4)},
        {"QD_SceneGame result layer of kind 5", QD_SceneGame::hasResultLayer(5)},
        {"QD_SceneGame result layer of kind 6", QD_SceneGame::hasResultLayer(6)},
        {"QD_SceneGame result layer of kind 7", QD_SceneGame::hasResultLayer(7)},
        {"QD_SceneGame result layer of kind 8", QD_SceneGame::hasResultLayer(8)},
        {"QD_SceneGame result layer of kind 9", QD_SceneGame::hasResultLayer(9)},
        {"QD_SceneGame result layer of kind 10", QD_SceneGame::hasResultLayer(10)},
        {"SocketClient heartbeat factory", heartbeat},
    };
    for (const Entry& entry : entries) EXPECT_TRUE(entry.set) << entry.name << " is empty after installGameSeams()";
}

}  // namespace
