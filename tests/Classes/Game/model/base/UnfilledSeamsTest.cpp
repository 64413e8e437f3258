// The model layer on its own, before the shell fills its seams: each call up
// answers its failure value and leaves nothing behind (the sanitizer's leak
// check sees a record that is not freed).
#include <gtest/gtest.h>

#include "model/base/PayMentViewBridge.h"
#include "model/base/QD_Message.h"
#include "model/base/MainScenePort.h"
#include "model/base/RechargePort.h"
#include "model/base/RewardPopupPort.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCArray.h"

namespace {

TEST(UnfilledSeams, ThePopUpServiceBuildsNoBoxWithoutTheFramesBuilders)
{
    QD_Message* service = QD_Message::sharedQD_Message();
    EXPECT_EQ(service->createMessageBox1("T", "x", "ok", nullptr, nullptr), nullptr);
    EXPECT_EQ(service->createMessageBox2("T", "x", "ok", "no", nullptr, nullptr, nullptr), nullptr);
    service->showMessage("no running scene, no builder");  // answers nothing, crashes nothing
    QD_Message::purgeSharedQD_Message();
}

TEST(UnfilledSeams, TheStoresPortsAnswerFalseAndNull)
{
    EXPECT_FALSE(RechargePort::showRechargeOffer(1, true));
    RechargePort::openTopUp();
    EXPECT_FALSE(MainScenePort::openEventsScreen());
    EXPECT_FALSE(MainScenePort::openGoodsShop());
    EXPECT_FALSE(MainScenePort::mainSceneRunning());
    // The array made with new starts with one reference, owned by the test. The release below
    // therefore frees it, provided the port kept no reference when it answered null.
    auto* values = new engine::CCArray();
    values->init();
    EXPECT_EQ(RewardPopupPort::rewardPopup(values), nullptr);
    values->release();
    EXPECT_FALSE(RewardPopupPort::pushOverMainWindow(nullptr));
}

TEST(UnfilledSeams, AFightWithoutItsSceneMakerIsFreedWithItsOutcome)
{
    // The record goes in as a temporary the test keeps no pointer to, so replayScene has to free
    // it on the way to its null answer. The same holds for both records given to rankingScene.
    EXPECT_EQ(QD_NetStructFight::replayScene(allocFightRecord(), "a", "b", 7, 0, 1), nullptr);
    EXPECT_EQ(QD_NetStructFight::rankingScene(allocFightRecord(), new p_result_ranking(), nullptr), nullptr);
    // This outcome lives on the stack and is passed by address: robScene has to free the fight
    // record but must not delete this one, unlike the ranking outcome made with new above.
    sTreasureRobResult rob;
    rob.name = "对手";
    EXPECT_EQ(QD_NetStructFight::robScene(allocFightRecord(), &rob), nullptr);
}

TEST(UnfilledSeams, ThePaymentBridgeWithoutTheStoreGlueHasNoControllerAndFinishesNothing)
{
    PayMentViewBridge* bridge = PayMentViewBridge::sharedPayMentView();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->paymentController(), nullptr);
    // With paymentController() null, the call has to return without reaching for a controller.
    bridge->removeCoord("receipt");
}

}  // namespace
