// installGameSeams() is the one place that connects the layers: after it,
// every entry of every port a lower layer calls up through is filled (a port
// of several entries names its empty ones: missing()), every window of the
// role-voice table is registered, the engine's taps click through the game,
// and every fight kind the game plays ends in its result window.
#include "shell/GameSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCBReader/CCBReader.h"
#include "Common/SocketClient.h"
#include "model/tasks/OCandCppHelperReminders.h"
#include "menu_nodes/TapSoundPlayer.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/MainScenePort.h"
#include "model/base/PayMentViewBridge.h"
#include "model/base/QD_ClickSoundPlayer.h"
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

// The order carries the test: the ports are emptied, installGameSeams() fills them, and then each
// port is asked what it still lacks. A port left out of the emptying could pass on hooks from an
// earlier test in the same process, so a port added to the checks below belongs in the emptying
// too, if it has a way to be emptied.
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
    // hooks() hands out the stored struct, so assigning a default-constructed one clears its
    // entries in one go; the ports with an install() get the same effect from empty braces.
    FightEnergyOffer::hooks() = FightEnergyOffer::Hooks();
    rolescreens::hooks() = rolescreens::Hooks();
    roleevents::hooks() = roleevents::Hooks();
    OCandCppHelperReminders::setDailyRewardQuery(nullptr);
    MainSceneNavigator::install({});
    windowtutorial::hooks() = windowtutorial::Hooks();
    JN_FunctionManager::setCatalog(nullptr, 0, nullptr);
    engine::extension::CCBReader::setMemberLayoutHook(nullptr);
    JN_NodeSaleUnit::setFormulaPlatformMaker(nullptr);
    QD_LayerResultPve::setRegistrationMaker(nullptr);
    QD_NodeTeamCompare::equipCompareOpener() = nullptr;
    JN_NodeTeamCompare::worldKing() = WorldKingCompareHooks();
    // Kinds 1 to 10 match the ten result-layer rows of the entries table. A new kind needs both a
    // higher bound here and a row there, or a leftover maker would go unnoticed.
    for (uint32_t kind = 1; kind <= 10; ++kind) QD_SceneGame::registerResultLayer(kind, nullptr);
    SocketClient::setHeartbeatFactory(nullptr);
    // Null takes away the registration of these two rows, so unregisteredClasses() would report
    // them unless the install registers them again. Rows not named here keep what an earlier test
    // registered.
    for (const char* row : {"QD_LayerMainCampaign", "JN_LayerFriend"}) JN_RoleSoundSystem::registerVoiceClass(row, nullptr);
    engine::TapSoundPlayer::install(nullptr);

    installGameSeams();
    // Read between the two installs, so the entry tells what installGameSeams() left in the
    // factory, whatever installGameTestSeams() does to it afterwards. The other checks see the
    // state after both calls.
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

    // The ports of several entries name their empty ones themselves.
    struct Port {
        const char* name;
        std::vector<std::string> missing;
    };
    // missing() runs while this array is being built, after the installs, so each row holds a
    // finished list of names. An empty list means the port is filled; the voice rows fit in
    // because unregisteredClasses() answers in the same form.
    const Port ports[] = {
        {"RechargePort", recharge.missing()},
        {"RewardPopupPort", popups.missing()},
        {"MainScenePort", main.missing()},
        {"PayMentViewBridge", payment.missing()},
        {"QD_Message box builders", boxes.missing()},
        {"QD_NetStructFight scene makers", scenes.missing()},
        {"FightEnergyOffer", energy.missing()},
        {"rolescreens", screens.missing()},
        {"roleevents", events.missing()},
        {"MainSceneNavigator road", road.missing()},
        {"windowtutorial", tutorial.missing()},
        {"WorldKingCompareHooks", compare.missing()},
        {"JN_RoleSoundSystem voice rows", JN_RoleSoundSystem::unregisteredClasses()},
    };
    // ADD_FAILURE() does not leave the test, so one run reports the empty entries by port and
    // name. Two ports lacking one entry each print two failures, and the table of single entries
    // is still checked after them.
    for (const Port& port : ports)
        for (const std::string& entry : port.missing)
            ADD_FAILURE() << port.name << "::" << entry << " is empty after installGameSeams()";

    // The ports of one entry.
    struct Entry {
        const char* name;
        bool set;
    };
    // Each flag is computed here, once, from the state after the installs. The tap player's row
    // needs its cast: it is false both when no player is installed and when the installed one is
    // not a QD_ClickSoundPlayer.
    const Entry entries[] = {
        {"QD_NetStructFight::battleLauncher", QD_NetStructFight::hasBattleLauncher()},
        {"OCandCppHelperReminders::dailyRewardQuery", OCandCppHelperReminders::dailyRewardQuery() != nullptr},
        {"JN_FunctionManager::catalog", JN_FunctionManager::hasCatalog()},
        {"CCBReader::memberLayoutHook", engine::extension::CCBReader::getMemberLayoutHook() != nullptr},
        {"JN_NodeSaleUnit::formulaPlatformMaker", JN_NodeSaleUnit::hasFormulaPlatformMaker()},
        {"QD_LayerResultPve::registrationMaker", QD_LayerResultPve::hasRegistrationMaker()},
        {"QD_NodeTeamCompare::equipCompareOpener", static_cast<bool>(QD_NodeTeamCompare::equipCompareOpener())},
        {"the game's click player behind the engine's taps",
         dynamic_cast<QD_ClickSoundPlayer*>(engine::TapSoundPlayer::installed()) != nullptr},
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
    // EXPECT_TRUE goes on after a failure, so one unset entry does not hide those behind it. The
    // message names the entry, since the flag alone would print just false.
    for (const Entry& entry : entries) EXPECT_TRUE(entry.set) << entry.name << " is empty after installGameSeams()";
}

}  // namespace
