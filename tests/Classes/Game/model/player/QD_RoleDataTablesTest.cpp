// The role tables (VIP rows, top-up packages, level limits, the level curve,
// prices, titles) and the purchase flows with their result 10106.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Classes/Game/features/player/TopUpShortcut.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/player/JN_FirstPayTemplete.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/QD_VipConfig.h"
#include "features/shop/JN_RechargeSystem.h"

namespace {

using playertest::Bytes;
using playertest::deliver;

// Fixture for the table and purchase tests. The helpers write small XML tables through table(); a
// test then asks role() for values and compares them with the numbers written. Tables have to be
// in place before the first lookup that needs them, since the level curve and the prices are read
// once per record. The purchase tests also connect to the fake server, press boxes through
// confirm(), and check either the frames received or the texts shown after a delivered 10106.
class RoleTables : public roletest::RoleTest {
protected:
    /// 16 VIP rows: level i allows i + 1 energy purchases and 3 plunders;
    /// reaching level i + 1 needs (i + 1) * 100 diamonds bought.
    void vipTable()
    {
        // Each row's numbers follow from its level, so a wrong row shows up as a wrong number: row
        // 2 gets energybuymax 3 and lvuppay 300, row 15 gets 16 and 1600.
        std::string rows;
        for (int i = 0; i < 16; ++i) {
            const std::string v = std::to_string(i);
            rows += "<vip level=\"" + v + "\" energybuymax=\"" + std::to_string(i + 1) +
                    "\" dicoverybuymax=\"2\" pvpbuymax=\"4\" plunderbuymax=\"3\" coinbuymax=\"5\" lvuppay=\"" +
                    std::to_string((i + 1) * 100) + "\" maxfriendnum=\"20\"/>\n";
        }
        // The last argument holds the recovery settings, which belong to the table as a whole and
        // not to a level.
        table("role_vip_config.xml", "vips", rows,
              " energyrecovery=\"60\" dicoveryrecovery=\"5\" pvprecovery=\"3\" plunderrecovery=\"2\" "
              "coinrecovery=\"10000\"");
    }
    // Writes the price lists of the five purchase kinds. Their first prices run from 10 to 14, so
    // a lookup that mixes up two kinds returns a visibly wrong price.
    void priceTable()
    {
        // Two rows are unusual on purpose. The energy row for times 2 has gold before times, and
        // the plunder list puts times 3 ahead of times 0, so the wanted row is not the first one.
        table("role_buyenergy.xml", "buy",
              "<rolebuyenergy><energybuy times=\"0\" gold=\"10\"/><energybuy times=\"1\" gold=\"20\"/>"
              "<energybuy gold=\"99\" times=\"2\"/></rolebuyenergy>\n"
              "<rolebuydiscover><discoverbug times=\"0\" gold=\"11\"/></rolebuydiscover>\n"
              "<rolebuyPVPtime><PVP times=\"0\" gold=\"12\"/></rolebuyPVPtime>\n"
              "<rolebuyplunder><plunderBuy times=\"3\" gold=\"13\"/><plunderBuy times=\"0\" gold=\"13\"/>"
              "</rolebuyplunder>\n"
              "<rolebuycoin><coinbug times=\"0\" gold=\"14\"/></rolebuycoin>\n");
    }
    /// Presses the confirm button of the open box.
    void confirm()
    {
        // A missing box ends this helper but not the calling test, because a fatal gtest assertion
        // returns only from the function it stands in.
        QD_MessageBox2* open = box();
        ASSERT_NE(nullptr, open);
        open->onConfirmClicked(nullptr, 0);
        frame();
    }
    std::string confirmTitle()
    {
        // Without a box or a confirm button the result is an empty string, so a comparison fails
        // with a readable message instead of a null access.
        QD_MessageBox2* open = box();
        return open && open->getOkButton() ? open->getOkButton()->getTitleForState(1)->getCString() : "";
    }
};

// Attributes are expected in a fixed order. One that is absent is skipped and stays 0, while one
// that comes too early ends the reading of its row.
TEST_F(RoleTables, TopUpPackagesReadTheirAttributesInOrder)
{
    // Seven elements give four packages: ids 1 and 2, the row that stops early, and the firstPay
    // element. The desc row supplies only the description, and the empty pay and the other element
    // add nothing.
    table("shop/pay.xml", "pays",
          "<pay desc=\"Six hundred diamonds\" id=\"9\"/>\n"
          "<pay id=\"1\" gold=\"60\" price=\"6\"/>\n"
          "<pay id=\"2\" icon=\"p2.png\" gold=\"300\" extreward=\"7\" bonus=\"30\" price=\"30\" extra=\"1\"/>\n"
          "<pay gold=\"5\" id=\"3\"/>\n"  // out of order: the row stops after gold
          "<firstPay id=\"4\"/>\n<pay/>\n<other id=\"5\"/>\n");
    // The fractional num checks that the value is cut down to 2, not rounded to 3. The reward
    // without attributes must not become an entry.
    table("shop/firstpay.xml", "first", "<reward id=\"1\" num=\"2.7\" rewardtype=\"3\"/>\n<reward/>\n");
    engine::CCArray* packages = role()->getPayTempletes();
    EXPECT_EQ("Six hundred diamonds", role()->getPayDesc());
    ASSERT_EQ(4u, packages->count());
    auto* first = static_cast<QD_PayTemplete*>(packages->objectAtIndex(0));
    EXPECT_EQ(1u, first->getID());
    EXPECT_EQ(60, first->getGold());
    EXPECT_EQ(6, first->getPrice());
    // Row 1 has neither bonus nor extreward, yet its price, which comes after them in row 2, is
    // still read.
    EXPECT_EQ(0, first->getBonus());
    EXPECT_EQ(0, first->getExtreward());
    auto* full = static_cast<QD_PayTemplete*>(packages->objectAtIndex(1));
    EXPECT_EQ("p2.png", full->m_strIcon);
    EXPECT_EQ(7, full->getExtreward());
    EXPECT_EQ(30, full->getBonus());
    EXPECT_EQ(30, full->getPrice());
    auto* stopped = static_cast<QD_PayTemplete*>(packages->objectAtIndex(2));
    EXPECT_EQ(5, stopped->getGold());
    // The id came after gold and so was not taken. The package stays in the list with its gold of
    // 5 and an id of 0.
    EXPECT_EQ(0u, stopped->getID());
    // A firstPay element is listed among the ordinary packages, in file order.
    EXPECT_EQ(4u, static_cast<QD_PayTemplete*>(packages->objectAtIndex(3))->getID());

    ASSERT_EQ(1u, role()->getFirstPayTempletes()->count());
    auto* reward = static_cast<JN_FirstPayTemplete*>(role()->getFirstPayTempletes()->objectAtIndex(0));
    EXPECT_EQ(1u, reward->getID());
    EXPECT_EQ(2, reward->getNum());
    EXPECT_EQ(3, reward->getType());
}

TEST_F(RoleTables, LevelCurveAndPrices)
{
    // Three rows are enough to test both sides of a border: with 99 points the level is 1, with
    // 100 it is 2.
    table("role_level_exp.xml", "levels",
          "<level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"300\"/><level value=\"3\" exp=\"600\"/>\n");
    priceTable();
    struct Case {
        int64_t exp;
        int level;
    };
    // A row's exp ends its level: the level is the first row whose exp lies ahead.
    for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{150, 2}, Case{300, 3}, Case{599, 3},
                          Case{600, 0}}) {
        // At 600 the last row is used up and no row lies ahead, so the answer is 0 and not level
        // 3. Callers have to allow for that 0.
        EXPECT_EQ(c.level, role()->getLevelByExp(c.exp)) << c.exp;
    }
    EXPECT_EQ(300u, role()->getExpByLevel(2));
    // A level without a row answers 0, which cannot be told apart from a row whose exp is 0.
    EXPECT_EQ(0u, role()->getExpByLevel(9));

    // The argument is the purchase kind: 1 energy, 2 discovery, 3 PVP, 4 plunder, 5 coin. The row
    // is picked by the purchases already made, so none made means times 0 and a price of 10.
    EXPECT_EQ(10, role()->getNeedGoldByTime(1));
    EXPECT_EQ(10, role()->getNeedGold());
    role()->setEnergyBuyTimes(1);
    EXPECT_EQ(20, role()->getNeedGoldByTime(1));
    role()->setEnergyBuyTimes(2);
    EXPECT_EQ(0, role()->getNeedGoldByTime(1)) << "gold before times does not qualify";
    EXPECT_EQ(11, role()->getNeedGoldByTime(2));
    EXPECT_EQ(12, role()->getNeedGoldByTime(3));
    EXPECT_EQ(13, role()->getNeedGoldByTime(4));
    EXPECT_EQ(14, role()->getNeedGoldByTime(5));
    // Kinds outside 1 to 5 have no list and cost 0, so a price of 0 does not mean that a purchase
    // is on offer.
    EXPECT_EQ(0, role()->getNeedGoldByTime(0));
    EXPECT_EQ(0, role()->getNeedGoldByTime(6));
}

TEST_F(RoleTables, VipRowsGiveLimitsAndTheNextLevelPrice)
{
    vipTable();
    EXPECT_EQ(60, role()->getEnergyRecoveryTimes());
    EXPECT_EQ(5, role()->getDiscoveryRecoveryTimes());
    EXPECT_EQ(3, role()->getPvpRecoveryTimes());
    EXPECT_EQ(2, role()->getPlunderRecoveryTimes());
    EXPECT_EQ(10000, role()->getCoinRecoveryimes());
    ASSERT_EQ(16u, role()->getVipConfigs()->count());
    EXPECT_EQ(15, static_cast<QD_VipConfig*>(role()->getVipConfigs()->objectAtIndex(15))->getlevel());

    // Level 2 reads row 2, whose energy limit is 2 + 1 = 3. The other four limits are the same in
    // each row and differ mostly by kind.
    role()->setVipLevel(2);
    role()->setGoldPay(120);
    EXPECT_EQ(3, role()->getNowBuyLimit(1));
    EXPECT_EQ(2, role()->getNowBuyLimit(2));
    EXPECT_EQ(4, role()->getNowBuyLimit(3));
    EXPECT_EQ(3, role()->getNowBuyLimit(4));
    EXPECT_EQ(5, role()->getNowBuyLimit(5));
    // An unknown kind answers -1, unlike the 0 that kind 1 gives when the table is empty.
    EXPECT_EQ(-1, role()->getNowBuyLimit(6));
    // The price of the next level stands in the row after the current one: lvuppay 400, less the
    // 120 already bought, leaves 280.
    EXPECT_EQ(400 - 120, role()->getVipLevelUpPay());  // row 3

    // A level beyond the table gets the limit of the last row, 15 + 1 = 16, and has nothing left
    // to pay for a next level.
    role()->setVipLevel(20);
    EXPECT_EQ(16, role()->getNowBuyLimit(1));
    EXPECT_EQ(0, role()->getVipLevelUpPay());
    role()->setVipLevel(15);
    EXPECT_EQ(0, role()->getVipLevelUpPay()) << "no row 16";
}

TEST_F(RoleTables, LevelLimitsSetTheTwentyFields)
{
    // Each of the first eighteen elements has its own position as its level, so a value stored in
    // the wrong field is seen at once. The unknown element and the extra attribute of rolesweep
    // must be ignored.
    table("role_level_limit.xml", "limits",
          "<rolenormal level=\"1\"/><roleadventure level=\"2\"/><rolecarbon level=\"3\"/><rolehulao level=\"4\"/>"
          "<rolehuarong level=\"5\"/><roleplunder level=\"6\"/><rolepvp level=\"7\"/><roleking level=\"8\"/>"
          "<rolenanm level=\"9\"/><rolechangban level=\"10\"/><roleger level=\"11\"/><roleaid level=\"12\"/>"
          "<roleones level=\"13\"/><roleonessign level=\"14\"/><rolegwushuang level=\"15\"/>"
          "<rolepurgatory level=\"16\"/><rolechat level=\"17\"/><rolesweep level=\"18\" vip=\"3\" other=\"9\"/>"
          "<roleemperor level=\"275\"/><unknown level=\"99\"/>\n");
    QD_RoleData* r = role();
    // The getters must stand in the order of the elements above, as the loop compares by position.
    // Some names differ: roleger is read by getRoleChallengeGodLimit and rolepurgatory by
    // getRoleAdvanceLimit.
    const int got[] = {r->getRoleNormalLimit(),    r->getRoleAdventureLimit(),    r->getCarbonLimit(),
                       r->getRoleHulaoLimit(),     r->getRoleHuaRongLimit(),      r->getRolePlunderLimit(),
                       r->getRolePvpLimit(),       r->getRoleKingLimit(),         r->getRoleNanMLimit(),
                       r->getRoleChangbanLimit(),  r->getRoleChallengeGodLimit(), r->getRoleAidLimit(),
                       r->getRoleOnesLimit(),      r->getRoleOnesSignLimit(),     r->getRoleWushuangLimit(),
                       r->getRoleAdvanceLimit(),   r->getRoleChatLimit(),         r->getRoleSweepLimit()};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(i + 1, got[i]) << "element " << i;
    EXPECT_EQ(3, r->getRoleSweepVip());
    // The limit is kept in one byte, so 275 wraps to 275 - 256 = 19.
    EXPECT_EQ(275 % 256, r->getRoleEmperorLimit());
}

TEST_F(RoleTables, TitlesKeepTheFirstOfAnId)
{
    // Four elements leave two titles: the second row with id 1 is dropped and the element named
    // other is no title. The four frame names all differ, so swapped attributes would be noticed.
    table("title.xml", "titles",
          "<title titleId=\"1\" titleName=\"Rookie\" mface=\"mf.png\" mcard=\"mc.png\" fface=\"ff.png\" "
          "fcard=\"fc.png\" level_need=\"5\" rank_need=\"100\"/>\n"
          "<title titleName=\"Again\" titleId=\"1\"/>\n<title titleId=\"2\" titleName=\"Ace\"/>\n<other titleId=\"3\"/>\n");
    QD_TitleManager* titles = QD_TitleManager::getInstance();
    EXPECT_EQ(2u, titles->count());
    QD_TitleTemplete* rookie = titles->getTitleByID(1);
    ASSERT_NE(nullptr, rookie);
    EXPECT_STREQ("Rookie", rookie->getTitleName());
    EXPECT_STREQ("mc.png", rookie->getMCardFrame());
    EXPECT_STREQ("fc.png", rookie->getFCardFrame());
    EXPECT_STREQ("mf.png", rookie->getMFaceFrame());
    EXPECT_STREQ("ff.png", rookie->getFFaceFrame());
    EXPECT_EQ(5, rookie->getLeveLNeed());
    EXPECT_EQ(100, rookie->getRankNeed());
    // An id that is not in the list gives null, so callers need to check the result.
    EXPECT_EQ(nullptr, titles->getTitleByID(3));
}

TEST_F(RoleTables, TheLevelCurveAndPricesAreReadOncePerRecord)
{
    table("role_level_exp.xml", "levels", "<level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"300\"/>\n");
    priceTable();
    // These two lookups trigger the reading and therefore have to run before the files are broken.
    EXPECT_EQ(300u, role()->getExpByLevel(2));
    EXPECT_EQ(10, role()->getNeedGoldByTime(1));
    // Later lookups answer from what was read, whatever the files hold now.
    brokenTable("role_level_exp.xml");
    brokenTable("role_buyenergy.xml");
    EXPECT_EQ(300u, role()->getExpByLevel(2));
    // This question was not asked before the file broke. It is answered from the same curve that
    // getExpByLevel read.
    EXPECT_EQ(2, role()->getLevelByExp(150));
    EXPECT_EQ(10, role()->getNeedGoldByTime(1));
    // Discovery was not asked for earlier either, so the first energy lookup must have read the
    // lists of the other kinds too.
    EXPECT_EQ(11, role()->getNeedGoldByTime(2));
}

TEST_F(RoleTables, EmptyOrBrokenTablesLeaveTheRecordAtItsStart)
{
    // All seven files are broken before anything is looked up, so no earlier reading can supply a
    // value.
    for (const char* name : {"role_vip_config.xml", "role_level_limit.xml", "role_level_exp.xml",
                             "role_buyenergy.xml", "shop/pay.xml", "shop/firstpay.xml", "title.xml"})
        brokenTable(name);
    EXPECT_EQ(0u, role()->getVipConfigs()->count());
    EXPECT_EQ(0u, role()->getPayTempletes()->count());
    EXPECT_EQ(0u, role()->getFirstPayTempletes()->count());
    EXPECT_EQ(0, role()->getEnergyRecoveryTimes());
    EXPECT_EQ(0, role()->getRoleSweepLimit());
    EXPECT_EQ(0, role()->getNowBuyLimit(1));
    EXPECT_EQ(0, role()->getVipLevelUpPay());
    EXPECT_EQ(0, role()->getNeedGoldByTime(1));
    // With no rows, no exp value lies ahead, which gives the same 0 as running past the end of a
    // full curve.
    EXPECT_EQ(0, role()->getLevelByExp(100));
    EXPECT_EQ(0u, role()->getExpByLevel(1));
    EXPECT_EQ(0u, QD_TitleManager::getInstance()->count());
}

// --- Purchases ---

TEST_F(RoleTables, EnergyAtItsCapNeedsNoPurchase)
{
    connect();
    // The record starts with 200 energy, so a cap of 100 counts as full.
    role()->setEnergyMax(100);
    role()->buyEenergy();  // 200 of 100
    EXPECT_EQ(std::make_pair(std::string("购买体力"), std::string("体力已满无需购买")), boxTexts());
    EXPECT_EQ("确定", confirmTitle());
    // This request serves as a marker. Had the purchase sent something, that frame would arrive
    // first, so finding 10101 in front proves silence without waiting for a timeout.
    role()->cs_role_info();
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10101, got[0].id) << "nothing went out before";
}

TEST_F(RoleTables, EnergyBelowItsCapOffersThePurchaseAtTodaysPrice)
{
    vipTable();
    priceTable();
    connect();
    role()->setEnergyMax(100);
    role()->setEnergy(20);
    // Gold and bonus gold count together: 5 + 5 is exactly the price of 10, the lowest sum that
    // still allows the purchase.
    role()->setGold(5);
    role()->setGoldBoune(5);
    // A fresh instance makes sure that the kinds listed below were asked by this purchase alone.
    JN_RechargeSystem::destroyInstance();
    role()->buyEenergy();
    EXPECT_EQ(std::vector<int>{1}, JN_RechargeSystem::getInstance()->getAskedKinds()) << "the refill offer first";
    JN_RechargeSystem::destroyInstance();
    // Both numbers come from the tables: 10 is the energy price for times 0, and 60 is the
    // energyrecovery setting of the VIP table.
    EXPECT_EQ(std::make_pair(std::string("购买体力"), std::string("训练师，是否需要花费10钻石回复60点体力？")),
              boxTexts());
    confirm();
    // 10 diamonds of the 10 needed, 0 of 1 purchase made: the request goes out.
    auto* waiting = dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag));
    // After the confirmation a QD_MessageBox3 must stand under the box tag. The cast gives null
    // for a missing child as well as for one of another type.
    EXPECT_NE(nullptr, waiting);
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10105, got[0].id);
    // The request body is the purchase kind alone; no price is sent.
    EXPECT_EQ(Bytes().u8(1).data, got[0].body);
}

TEST_F(RoleTables, PurchasesShortOfDiamondsOfferTheTopUp)
{
    priceTable();
    // The purchase methods share one signature, so a member pointer lets a single loop run through
    // all five.
    struct Case {
        void (QD_RoleData::*buy)(engine::CCObject*);
        const char* title;
    };
    const Case cases[] = {{&QD_RoleData::goBuyEnergy, "购买体力"},
                          {&QD_RoleData::goBuyDiscoveryTimes, "购买探险次数"},
                          {&QD_RoleData::goBuyPvpTimes, "购买精灵榜次数"},
                          {&QD_RoleData::goBuyPlunderTimes, "购买夺宝次数"},
                          {&QD_RoleData::goBuyCoin, "购买失败"}};
    // 5 + 4 = 9 is one short of the cheapest first price, so all five purchases must be refused
    // for lack of diamonds.
    role()->setGold(5);
    role()->setGoldBoune(4);
    for (const Case& c : cases) {
        // The box of the previous kind has to go first, or its texts could be taken for those of
        // this one.
        clearPopups();
        (role()->*c.buy)(nullptr);
        EXPECT_EQ(std::make_pair(std::string(c.title), std::string("您的钻石不足，是否要立即进行充值？")), boxTexts());
        EXPECT_EQ("充值", confirmTitle());
        ASSERT_NE(nullptr, box()->getCancelButton());
        EXPECT_STREQ("取消", box()->getCancelButton()->getTitleForState(1)->getCString());
    }
    // The main scene is set up before the press, because confirming opens the shop window there.
    // The box pressed is the one left by the coin purchase.
    QD_SceneMain* main = topup::mainSceneOn(scene);
    confirm();
    EXPECT_EQ(kShopPagePay, topup::shownShopPage(main)) << "the shop window on its top-up page";
    // The children are removed and a frame is run before the features are released, so that the
    // shop window is gone by then.
    scene->removeAllChildrenWithCleanup(true);
    frame();
    topup::releaseFeatures();
}

TEST_F(RoleTables, PlunderLimitUsedUpShowsItsBoxAndSendsNothing)
{
    vipTable();
    priceTable();
    connect();
    // 100 diamonds cover the plunder price of 13, so only the limit can stop this purchase.
    role()->setGold(100);
    role()->setPlunderBuyTimes(3);
    // The sender is the role record and not a button, so the method must cope with an object it
    // cannot disable.
    role()->goBuyPlunderTimes(role());
    EXPECT_EQ(std::make_pair(std::string("购买次数使用完毕"),
                             std::string("训练师，您今日的夺宝次数已经达到上限，充值提升VIP等级，可以增加购买的次数。")),
              boxTexts());
    EXPECT_EQ("充值", confirmTitle());

    // Two purchases of five made: coins go out, and the button that asked is disabled.
    role()->setCoinBuyTimes(2);
    auto* button = engine::extension::CCControlButton::create();
    ASSERT_NE(nullptr, button);
    role()->goBuyCoin(button);
    EXPECT_FALSE(button->isEnabled());
    // The first frame to arrive is the coin request, which also proves that the refused plunder
    // purchase sent nothing.
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10105, got[0].id);
    EXPECT_EQ(Bytes().u8(5).data, got[0].body);
}

TEST_F(RoleTables, PurchaseResultsStoreTheCountsOrExplain)
{
    // Pairs the two getters of a kind: count is the stock after the purchase, bought the number of
    // purchases made.
    struct Stored {
        uint8_t kind;
        const char* toast;
        std::function<int(QD_RoleData*)> count, bought;
    };
    const Stored stored[] = {
        {1, "训练师，您的体力回复了。", [](QD_RoleData* r) { return int(r->getEnergy()); },
         [](QD_RoleData* r) { return int(r->getEnergyBuyTimes()); }},
        {2, "购买成功。", [](QD_RoleData* r) { return int(r->getDiscoveryTimes()); },
         [](QD_RoleData* r) { return int(r->getDiscoveryBuyTimes()); }},
        {3, "购买成功。", [](QD_RoleData* r) { return int(r->getPVPTimes()); },
         [](QD_RoleData* r) { return int(r->getPvpBuyTimes()); }},
        {4, "购买成功。", [](QD_RoleData* r) { return int(r->getPlunderTimes()); },
         [](QD_RoleData* r) { return int(r->getPlunderBuyTimes()); }},
    };
    for (const Stored& s : stored) {
        clearPopups();
        // A successful 10106 holds the result 1, the kind, the new stock and the purchases made,
        // the last two as 16-bit numbers.
        deliver(role(), 10106, Bytes().u8(1).u8(s.kind).u16(40).u16(2));
        EXPECT_EQ(40, s.count(role())) << int(s.kind);
        EXPECT_EQ(2, s.bought(role())) << int(s.kind);
        EXPECT_EQ(s.toast, toastText()) << int(s.kind);
    }
    clearPopups();
    // For coins only the purchase count is checked. No toast may appear, unlike with the four
    // kinds above.
    deliver(role(), 10106, Bytes().u8(1).u8(5).u16(40).u16(3));
    EXPECT_EQ(3, role()->getCoinBuyTimes());
    EXPECT_EQ("", toastText());
    deliver(role(), 10106, Bytes().u8(1).u8(1).u16(99));  // one count only: nothing
    // The new energy of 99 was readable, but without the second count neither may be stored, so
    // the 40 from before stays.
    EXPECT_EQ(40, role()->getEnergy());

    // Result 3 means that the limit is reached. At VIP level 12 a toast says so, while at level 11
    // a box offers a top-up instead.
    role()->setVipLevel(12);
    deliver(role(), 10106, Bytes().u8(3).u8(1));
    EXPECT_EQ("今日的体力回复次数已经购买完毕", toastText());
    deliver(role(), 10106, Bytes().u8(3).u8(5));
    EXPECT_EQ("今日的招财次数已经达到上限", toastText());
    role()->setVipLevel(11);
    deliver(role(), 10106, Bytes().u8(3).u8(1));
    EXPECT_EQ("购买失败", boxTexts().first);
    EXPECT_EQ("充值", confirmTitle());
    role()->setVipLevel(5);
    deliver(role(), 10106, Bytes().u8(3).u8(4));
    EXPECT_EQ(std::make_pair(std::string("购买次数达到上限"),
                             std::string("训练师，您今日的精灵榜次数已经达到上限，充值提升VIP等级，可以增加购买的次数。")),
              boxTexts());
    deliver(role(), 10106, Bytes().u8(2).u8(1));
    EXPECT_EQ(std::make_pair(std::string("购买失败"), std::string("您的钻石不足，是否要立即进行充值？")), boxTexts());
    // A result other than the known ones still tells the player something, through a general
    // toast.
    deliver(role(), 10106, Bytes().u8(4).u8(1));
    EXPECT_EQ("未知错误.", toastText());
}

}  // namespace
