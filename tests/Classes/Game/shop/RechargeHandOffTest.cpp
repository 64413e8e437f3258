/*
 * Checks that paying for a package by its id hands the platform the price from the pay table,
 * together with the chosen server and the role's id in one string.
 */
#include <gtest/gtest.h>

#include "PelkPlatform.h"
#include "ShopFixture.h"
#include "login/QD_ServerList.h"
#include "publisher/QD_VKManager.h"

namespace {

class RechargeHandOff : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        PelkPlatform::defaultPlatform()->clearRechargeCalls();
        // The selected server is a static shared by all tests, so its value is kept here and put
        // back in TearDown.
        m_server = QD_ServerList::m_nSelectServerid;
    }
    void TearDown() override
    {
        QD_ServerList::m_nSelectServerid = m_server;
        PelkPlatform::defaultPlatform()->clearRechargeCalls();
        ShopTest::TearDown();
    }
    uint16_t m_server = 0;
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
    } cases[] = {{"7", "30"}, {"5", "6"}, {"9", "0"}, {"", "0"}, {nullptr, "0"}};
    for (const Case& c : cases) QD_VKManager::getInstance()->setPay(c.id);
    const auto& calls = PelkPlatform::defaultPlatform()->rechargeCalls();
    // Calls are recorded in the order made, so calls[i] belongs to cases[i]; equal sizes keep that
    // index in range.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].amount, cases[i].amount) << i;
        EXPECT_EQ(calls[i].roleName, "{3},{1004}") << i;
    }
}

}  // namespace
