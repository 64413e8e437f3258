// The top-up page over the role's packages: the one-time extras moved to the
// top, the first-top-up panel for a role that never paid, the VIP line, and
// a purchase handed to the publisher SDK's recharge centre.

#include <gtest/gtest.h>

#include "Common/NSDataExchange.h"
#include "PelkRechargeParameters.h"
#include "ShopFixture.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/QD_ServerList.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "features/login/QD_VKManager.h"
#include "features/shop/JN_ShopPay.h"
#include "support/FramesUntil.h"

namespace {

// Runs the top-up page against package tables written by the tests and role data set by hand, then
// reads the rows, the panel and the VIP line back through the page's getters. A test that needs
// the page writes its table and sets the role first, then calls openPage, which builds the page on
// the fixture's scene. Later changes reach the page by a direct handler call or by replies pushed
// from the fake server. The SDK bridge and the in-charge flag outlive a test, so they are cleared
// before and after each one.
class ShopPay : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        QD_VKManager::getInstance()->clearForTests();
        NSDataExchange::g_bInCharge = false;
    }
    void TearDown() override
    {
        QD_VKManager::getInstance()->clearForTests();
        NSDataExchange::g_bInCharge = false;
        ShopTest::TearDown();
    }
    static std::string pay(int id, int gold, int extra, int bonus, int price)
    {
        return "<pay id=\"" + std::to_string(id) + "\" icon=\"p.png\" gold=\"" + std::to_string(gold) +
               "\" extreward=\"" + std::to_string(extra) + "\" bonus=\"" + std::to_string(bonus) + "\" price=\"" +
               std::to_string(price) + "\"/>\n";
    }
    // Builds from the tables and role as they stand at this moment, so both must be set before the
    // call. If init fails, release drops the reference from new and the caller gets null.
    // Otherwise the scene keeps the page alive once the autorelease pool lets go.
    JN_ShopPay* openPage()
    {
        auto* page = new JN_ShopPay();
        if (!page->init()) {
            page->release();
            return nullptr;
        }
        page->autorelease();
        page->onResetWnd();
        scene->addChild(page);
        return page;
    }
    /// The texts of a row's labels, in child order.
    static std::vector<std::string> texts(engine::CCNode* row)
    {
        std::vector<std::string> out;
        engine::CCArray* children = row->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i)))
                out.push_back(label->getString());
        return out;
    }
    static bool shows(engine::CCNode* row, const std::string& text)
    {
        for (const std::string& t : texts(row))
            if (t == text) return true;
        return false;
    }
    /// The package id a row's buy button carries.
    static int buyTag(engine::CCNode* row)
    {
        // Looks only at the first item of the first menu in the row. A row without a menu gives
        // -1, which matches no package id used here.
        engine::CCArray* children = row->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i)))
                return static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0))->getTag();
        return -1;
    }
};

TEST_F(ShopPay, OneTimeExtrasMoveToTheTopAndTheOthersShowTheirPlainBonus)
{
    // Five elements are written but four rows are expected: the leading one with only a desc is
    // not a package.
    table("shop/pay.xml", "pays",
          "<pay desc=\"d\"/>\n" + pay(1001, 60, 60, 6, 6) + pay(1002, 300, 300, 30, 30) + pay(1004, 980, 0, 98, 98) +
              pay(1003, 680, 680, 68, 68));
    // A mask of 2 has bit 1 set, and the bit is the id minus 1001, so it marks 1002.
    role()->setPayInfoId(2);  // 1002 bought before
    role()->setGoldPay(30);
    JN_ShopPay* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getBonusPanel(), nullptr) << "a role that paid sees no first-top-up panel";
    const auto& rows = page->getRows();
    ASSERT_EQ(rows.size(), 4u);
    // The table order is 1001, 1002, 1004, 1003. 1001 still has its extra and stays at place 0;
    // 1003 is the next with one and swaps with 1002 at place 1, which sends 1002 to the end and
    // leaves 1004 where it was.
    std::vector<int> order;
    for (engine::CCNode* row : rows) order.push_back(buyTag(row));
    // A moved row changes places with the row it lands on.
    EXPECT_EQ(order, (std::vector<int>{1001, 1003, 1004, 1002}));
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i - 1]->getPositionY(), rows[i]->getPositionY()) << "shown top-down in list order";
    EXPECT_TRUE(shows(rows[0], "再送60钻石(仅限1次)"));
    EXPECT_TRUE(shows(rows[0], "6.00"));
    EXPECT_TRUE(shows(rows[0], "60钻石"));
    EXPECT_TRUE(shows(rows[0], "￥"));
    EXPECT_TRUE(shows(rows[1], "再送680钻石(仅限1次)"));
    EXPECT_TRUE(shows(rows[3], "再送30钻石")) << "bit set: the plain bonus";
    EXPECT_TRUE(shows(rows[2], "再送98钻石")) << "no one-time extra: the plain bonus";
    EXPECT_TRUE(JN_ShopPay::hasFirstPayDouble());
}

// The bit number is the id minus 1001 and must lie in 0 to 31: 1032 gives bit 31, the highest.
// 1033 would give 32, a shift as wide as the word, which C++ leaves undefined. 1000, 999 and 0
// wrap to huge unsigned numbers, so they too must read as clear even with a full mask.
TEST_F(ShopPay, FirstPayBitsOutsideTheWordReadAsClear)
{
    struct Case {
        uint32_t id;
        uint32_t mask;
        bool set;
    } cases[] = {{1001, 1, true}, {1002, 1, false}, {1032, 0x80000000u, true}, {1033, 0xffffffffu, false},
                 {1000, 0xffffffffu, false}, {0, 0xffffffffu, false}, {999, 0xffffffffu, false}};
    for (const Case& c : cases) EXPECT_EQ(JN_ShopPay::firstPayBitSet(c.id, c.mask), c.set) << c.id;
}

TEST_F(ShopPay, ARoleThatNeverPaidSeesTheFirstTopUpPanelAndTheTopVipLine)
{
    table("shop/pay.xml", "pays", "<pay desc=\"d\"/>\n" + pay(1001, 60, 60, 6, 6));
    table("shop/firstpay.xml", "firstpays",
          "<firstpay id=\"1001\" num=\"2\" rewardtype=\"1\"/>\n<firstpay id=\"1002\" num=\"1\" rewardtype=\"1\"/>\n"
          "<firstpay id=\"20001\" num=\"3\" rewardtype=\"1\"/>\n<firstpay id=\"10\" num=\"1\" rewardtype=\"0\"/>\n"
          "<firstpay id=\"20003\" num=\"1\" rewardtype=\"1\"/>\n");
    role()->setGoldPay(0);
    role()->setVipLevel(16);
    JN_ShopPay* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getBonusPanel(), nullptr);
    // A count of exactly one catches an empty place as well as a fifth reward stacked on a used
    // one.
    for (int i = 0; i < JN_ShopPay::kBonusPlaces; ++i)
        EXPECT_EQ(page->getBonusNode(i)->getChildrenCount(), 1u) << "four of the five rewards, one a place";
    EXPECT_GT(page->getBonusPanel()->getPositionY(), page->getRows()[0]->getPositionY()) << "above the rows";
    EXPECT_EQ(std::string(page->getVipInfo()->getString()), "vip等级已达到最高.");
}

TEST_F(ShopPay, APaymentsMaskWritesTheVipLineAgainWithTheRows)
{
    table("shop/pay.xml", "pays", "<pay desc=\"d\"/>\n" + pay(1001, 60, 60, 6, 6));
    role()->setGoldPay(0);
    role()->setVipLevel(15);
    JN_ShopPay* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getBonusPanel(), nullptr);
    // Copied into a string, because the label's own text is replaced later in the test.
    const std::string before = page->getVipInfo()->getString();
    EXPECT_NE(before.find("vip-16"), std::string::npos) << before;

    // The payment raised the role to the top level before its mask came.
    role()->setVipLevel(16);
    role()->setGoldPay(60);
    // Both arguments are null, so the new line and rows can come only from the role data set just
    // above.
    page->onPayMaskPush(nullptr, nullptr);
    EXPECT_EQ(std::string(page->getVipInfo()->getString()), "vip等级已达到最高.");
    EXPECT_EQ(page->getBonusPanel(), nullptr) << "the rows are built again too";
}

TEST_F(ShopPay, TheVipLineFollowsThePaidTotalThatComesAfterTheMask)
{
    // A store purchase: the mask comes first, then the result with the new
    // paid total; VIP 1 asks for 100 diamonds (the sample table).
    table("shop/pay.xml", "pays", "<pay desc=\"d\"/>\n" + pay(1001, 60, 60, 6, 6));
    role()->setGoldPay(0);
    role()->setVipLevel(0);
    JN_ShopPay* page = openPage();
    ASSERT_NE(page, nullptr);
    // 100 diamonds are missing and ten diamonds count as one yuan, so 10 is shown; after 60 are
    // paid, 40 are missing and the line says 4.
    EXPECT_EQ(std::string(page->getVipInfo()->getString()), "再充10元, 享受vip-1特权.");
    connect();
    role()->cs_role_pay_ios("r1", "t");
    // The request must have reached the server before the replies are pushed on the same
    // connection.
    ASSERT_TRUE(server.waitForFrames(1));
    ASSERT_TRUE(server.push(10131, Bytes().u32(1).data));
    Bytes result;
    result.u8(1);
    roletest::text(result, "r1").u32(60).u8(1);
    ASSERT_TRUE(server.push(10191, result.data));
    SocketClient* socket = SocketClient::getInstance();
    // The new total alone shows only that the model took the result. The empty queue shows that
    // the remaining responses were handed out too.
    auto delivered = [&] { return role()->getGoldPay() == 60 && socket->getPendingResponseCount() == 0; };
    ASSERT_TRUE(testsupport::framesUntil(delivered, [this] { frame(); }));
    frame();
    EXPECT_EQ(std::string(page->getVipInfo()->getString()), "再充4元, 享受vip-1特权.");
    // The total was still 0 when the mask came, so a page that rebuilt only on the mask would keep
    // the panel.
    EXPECT_EQ(page->getBonusPanel(), nullptr) << "a role that paid sees no first-top-up panel";
}

TEST_F(ShopPay, BuyingHandsThePackageToTheRechargeCentre)
{
    table("shop/pay.xml", "pays", "<pay desc=\"d\"/>\n" + pay(5, 60, 0, 0, 6) + pay(7, 300, 0, 30, 30));
    QD_ServerList::m_nSelectServerid = 3;
    role()->setUID(1004);
    role()->setGoldPay(10);
    JN_ShopPay* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getRows().size(), 2u);
    // Neither package has a one-time extra, so nothing moves and row 1 is package 7.
    engine::CCNode* row = page->getRows()[1];
    // Relies on the buy menu being the last child added to a row.
    auto* menu = dynamic_cast<engine::CCMenu*>(row->getChildren()->objectAtIndex(row->getChildrenCount() - 1));
    ASSERT_NE(menu, nullptr);
    page->onBuyClicked(static_cast<engine::CCObject*>(menu->getChildren()->objectAtIndex(0)));
    EXPECT_EQ(role()->getCurPayID(), 7u);
    EXPECT_TRUE(NSDataExchange::g_bInCharge);
    const auto& handed = QD_VKManager::getInstance()->lastRecharge();
    ASSERT_NE(handed, nullptr) << "handed to the SDK";
    EXPECT_EQ(handed->rechargeAmount(), "30");
    EXPECT_EQ(handed->roleName, "{3},{1004}");
    EXPECT_EQ(QD_VKManager::getInstance()->getDelegate(), page) << "the page is the bridge's delegate";
    page->removeFromParentAndCleanup(true);
    // openPage left a reference in the autorelease pool, so the page may outlive its removal until
    // a frame has run.
    frame();
    EXPECT_EQ(QD_VKManager::getInstance()->getDelegate(), nullptr) << "and stops being it when gone";
}

}  // namespace
