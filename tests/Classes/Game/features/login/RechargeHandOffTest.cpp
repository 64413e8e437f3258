/*
 * Checks how a shop package is handed to the recharge centre. setPay() takes a package id, finds
 * its price in shop/pay.xml and leaves the request in lastRecharge() and the outcome in
 * lastRechargeResult(). When the centre does not open, the result is -2 and a toast on the scene
 * tells the player.
 */
#include <gtest/gtest.h>

#include "PelkRechargeParameters.h"
#include "Classes/Game/features/shop/ShopFixture.h"
#include "model/login/QD_ServerList.h"
#include "features/login/QD_VKManager.h"
#include "ClientSettings.h"
#include "ui/frame/QD_MessageBox4.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"

namespace {

// The selected server and the channel type outlive a test, so SetUp saves them before they are
// changed and TearDown puts them back.
class RechargeHandOff : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        QD_VKManager::getInstance()->clearForTests();
        m_server = QD_ServerList::m_nSelectServerid;
        // The SDK build's channel: top-ups go to the publisher's centre.
        m_channel = client::ClientSettings::shared().channelType;
        client::ClientSettings::shared().channelType = 43;
    }
    void TearDown() override
    {
        QD_ServerList::m_nSelectServerid = m_server;
        client::ClientSettings::shared().channelType = m_channel;
        QD_VKManager::getInstance()->clearForTests();
        ShopTest::TearDown();
    }
    uint16_t m_server = 0;
    int m_channel = 0;
};

TEST_F(RechargeHandOff, ThePackagesPriceAndTheRoleGoToTheRechargeCentreAndAnUnknownPackageIsFree)
{
    table("shop/pay.xml", "pays",
          "<pay desc=\"d\"/>\n<pay id=\"5\" icon=\"p.png\" gold=\"60\" extreward=\"0\" bonus=\"0\" price=\"6\"/>\n"
          "<pay id=\"7\" icon=\"p.png\" gold=\"300\" extreward=\"0\" bonus=\"30\" price=\"30\"/>\n");
    QD_ServerList::m_nSelectServerid = 3;
    role()->setUID(1004);
    struct Case {
        const char* id;
        const char* amount;
    } cases[] = {{"7", "30"}, {"5", "6"}, {"9", "0"}, {"", "0"}, {nullptr, "0"},
                 // The leading number counts; a sign, an overflow or none match nothing.
                 {"7abc", "30"}, {"x", "0"}, {"-3", "0"}, {"99999999999", "0"}, {"000005", "6"}};
    QD_VKManager* bridge = QD_VKManager::getInstance();
    // "7abc" reads as 7 and costs 30, and "000005" reads as 5 and costs 6. "9" is a valid number
    // without a row, so its amount is "0". Even a null id produces a request, which is why
    // lastRecharge() must not be null.
    for (const Case& c : cases) {
        bridge->setPay(c.id);
        const auto& handed = bridge->lastRecharge();
        ASSERT_NE(handed, nullptr) << (c.id ? c.id : "null");
        EXPECT_EQ(handed->rechargeAmount(), c.amount) << (c.id ? c.id : "null");
        // Built from the server id 3 and the role's uid 1004 set above, each in its own braces.
        EXPECT_EQ(handed->roleName, "{3},{1004}");
        // No SDK project is set up here: the SDK refuses and the game goes on.
        EXPECT_EQ(bridge->lastRechargeResult(), -2);
    }
}

TEST_F(RechargeHandOff, WhenThePublishersCentreDoesNotOpenThePlayerIsToldWhy)
{
    table("shop/pay.xml", "pays", "<pay id=\"5\" icon=\"p.png\" gold=\"60\" extreward=\"0\" bonus=\"0\" price=\"6\"/>\n");
    QD_VKManager::getInstance()->setPay("5");
    ASSERT_EQ(QD_VKManager::getInstance()->lastRechargeResult(), -2);
    // The cast gives null both when nothing carries the toast tag and when a different kind of
    // node does.
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(toast, nullptr) << "a toast says why nothing opens";
    EXPECT_EQ(std::string(toast->getTextLabel()->getString()), "充值中心暂时无法打开，请稍后再试");
}

}  // namespace
