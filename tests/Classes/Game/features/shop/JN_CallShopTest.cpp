// The summon shop over the shop model: its tabs and pages, a page showing its
// box (prices, discount and its countdown on the server clock, summon items
// held, draws needed), the diamond check before a paid draw, the draw sent to
// the fake game server, the prizes or failure of its reply, and the summon
// shop's function interface and entrance.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Game/features/campaign/ExplorationFixture.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "ui/widgets/QD_LayerRewardTen.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_CallShop.h"
#include "features/shop/JN_CallShopInterface.h"
#include "features/shop/JN_NodeCallShopEntry.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_ShopCallElf.h"
#include "features/shop/JN_ShopCallEquipment.h"
#include "features/shop/JN_ShopPay.h"
#include "model/shop/QD_ShopManager.h"

namespace {

using exploretest::serverNow;
using playertest::Bytes;
using playertest::deliver;

constexpr uint16_t kBall = 21109;   // the general box's summon item
constexpr uint16_t kStone = 21144;  // the equipment box's

class CallShop : public exploretest::ExplorationTest {
protected:
    void SetUp() override
    {
        ExplorationTest::SetUp();
        function = new JN_CallShopInterface();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        function->release();
        QD_TutorialManager::destroyInstance();
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        ExplorationTest::TearDown();
    }
    /// Box 1 (280 / 2520, discount 85 ending `endsIn` seconds from now when
    /// `activity`) and box 2 (200 / 1800, no activity), then their summon
    /// items and the draws still needed (3 and 5).
    static void boxes(bool activity = true, int endsIn = 3725)
    {
        Bytes list;
        list.u16(2);
        list.u16(1).u32(280).u32(2520).u8(activity ? 1 : 0).u32(85).u32(serverNow() + endsIn);
        list.u16(2).u32(200).u32(1800).u8(0).u32(0).u32(0);
        deliver(QD_ShopManager::getInstance(), 12008, list);
        deliver(QD_ShopManager::getInstance(), 12012, Bytes().u32(3).u32(5).u32(kBall).u32(1).u32(kStone).u32(1));
    }
    static void ownItems(const std::vector<std::vector<unsigned int>>& stacks)
    {
        Bytes body;
        body.u16(stacks.size());
        for (const auto& s : stacks) playertest::itemRecord(body, s[0], s[1], 0, 0, s[2]);
        deliver(ItemManager::getInstance(), 10602, body);
    }
    JN_CallShop* openShop()
    {
        auto* shop = dynamic_cast<JN_CallShop*>(function->createFunctionDialog());
        if (shop) scene->addChild(shop);
        return shop;
    }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    /// A draw button of `page` tagged with the draw type.
    static engine::CCNode* drawButton(int type)
    {
        auto* button = engine::CCNode::create();
        button->setTag(type);
        return button;
    }
    /// The one child of the scene of class T, or null.
    template <typename T>
    T* onScene()
    {
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }

    JN_CallShopInterface* function = nullptr;
};

/// Remembers the effects played.
class RecordingAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char* path, bool) override
    {
        effects.emplace_back(path ? path : "");
        return static_cast<unsigned int>(effects.size());
    }
    void stopEffect(unsigned int) override {}
    /// How many played effects name `file`.
    long played(const std::string& file) const
    {
        return std::count_if(effects.begin(), effects.end(),
                             [&](const std::string& e) { return e.find(file) != std::string::npos; });
    }
    std::vector<std::string> effects;
};

TEST_F(CallShop, TheTabsShowTheCurrentPageAndOnlyAChangeOfTabBuildsANewPage)
{
    boxes();
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getShowRoleInfoPanel());
    struct Step {
        int tab;
        bool rebuilt;
    } steps[] = {{0, false}, {1, true}, {1, false}, {2, true}, {0, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab);
        engine::CCNode* before = shop->getPage();
        ASSERT_NE(before, nullptr);
        before->retain();
        shop->onPageClicked(shop->getPageButton(step.tab));
        engine::CCNode* shown = shop->getPage();
        EXPECT_EQ(shown != before, step.rebuilt);
        EXPECT_EQ(before->getParent() == nullptr, step.rebuilt);
        before->release();
        EXPECT_EQ(step.tab == 0, dynamic_cast<JN_ShopCallElf*>(shown) != nullptr);
        EXPECT_EQ(step.tab == 1, dynamic_cast<JN_ShopCallEquipment*>(shown) != nullptr);
        EXPECT_EQ(step.tab == 2, dynamic_cast<JN_ShopPay*>(shown) != nullptr);
        for (int i = 0; i < JN_CallShop::kPages; ++i) {
            engine::CCMenuItemImage* button = shop->getPageButton(i);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), i != step.tab) << i;
            EXPECT_EQ(button->isSelected(), i == step.tab) << i;
        }
    }
}

TEST_F(CallShop, TheHintsFollowTheSummonItemsInTheBagAndAreRecheckedOnADrawReply)
{
    boxes();
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getHintGeneral(), nullptr);
    ASSERT_NE(shop->getHintEquipment(), nullptr);
    EXPECT_FALSE(shop->getHintGeneral()->isVisible());
    EXPECT_FALSE(shop->getHintEquipment()->isVisible());
    ownItems({{1, kStone, 2}});
    deliver(shop, 12004, Bytes().u8(2));
    EXPECT_FALSE(shop->getHintGeneral()->isVisible());
    EXPECT_TRUE(shop->getHintEquipment()->isVisible());
    ownItems({{1, kBall, 1}});
    shop->go2Page(JN_CallShop::kPageEquipment);  // a new page rechecks them too
    EXPECT_TRUE(shop->getHintGeneral()->isVisible());
    EXPECT_FALSE(shop->getHintEquipment()->isVisible());
}

TEST_F(CallShop, APageShowsItsBoxWithTheDiscountAndItsCountdownOnTheServerClock)
{
    boxes();
    ownItems({{1, kBall, 2}, {2, kBall, 1}, {3, kStone, 4}});
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto* general = dynamic_cast<JN_ShopCallElf*>(shop->getPage());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(text(general->getCost(0)), "1");
    EXPECT_EQ(text(general->getCost(1)), "280");
    EXPECT_EQ(text(general->getCost(2)), "2520");
    EXPECT_EQ(text(general->getItemCount()), "3");
    EXPECT_EQ(text(general->getNeedCalls()), "3");
    ASSERT_NE(general->getDiscountNode(), nullptr);
    EXPECT_TRUE(general->getDiscountNode()->isVisible());
    EXPECT_EQ(text(general->getDiscount()), "8") << "85 shows as 8";
    EXPECT_EQ(text(general->getCountdown()), "01时02分05秒");
    serverNow() += 5;
    for (int i = 0; i < 120 && text(general->getCountdown()) != "01时02分00秒"; ++i) frame();
    EXPECT_EQ(text(general->getCountdown()), "01时02分00秒");
    serverNow() += 7200;
    for (int i = 0; i < 120 && text(general->getCountdown()) != "00时00分00秒"; ++i) frame();
    EXPECT_EQ(text(general->getCountdown()), "00时00分00秒") << "an ended activity counts zero";

    shop->go2Page(JN_CallShop::kPageEquipment);
    auto* equipment = dynamic_cast<JN_ShopCallEquipment*>(shop->getPage());
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(text(equipment->getCost(1)), "200");
    EXPECT_EQ(text(equipment->getCost(2)), "1800");
    EXPECT_EQ(text(equipment->getItemCount()), "4");
    EXPECT_EQ(text(equipment->getNeedCalls()), "5");
    EXPECT_FALSE(equipment->getDiscountNode()->isVisible());

    // A new box list redraws the page shown.
    Bytes list;
    list.u16(2).u16(1).u32(280).u32(2520).u8(0).u32(0).u32(0).u16(2).u32(150).u32(1500).u8(1).u32(90).u32(serverNow() + 65);
    deliver(QD_ShopManager::getInstance(), 12008, list);
    deliver(equipment, 12008, list);
    EXPECT_EQ(text(equipment->getCost(1)), "150");
    EXPECT_TRUE(equipment->getDiscountNode()->isVisible());
    EXPECT_EQ(text(equipment->getDiscount()), "9");
    EXPECT_EQ(text(equipment->getCountdown()), "00时01分05秒");
}

TEST_F(CallShop, APageWithoutItsBoxShowsNothingAndIgnoresItsButtons)
{
    connect();
    deliver(QD_ShopManager::getInstance(), 12008,
            Bytes().u16(1).u16(1).u32(280).u32(2520).u8(0).u32(0).u32(0));  // no equipment box
    role()->setGold(100000);
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->go2Page(JN_CallShop::kPageEquipment);
    auto* page = dynamic_cast<JN_ShopCallEquipment*>(shop->getPage());
    ASSERT_NE(page, nullptr);
    const std::string designed = text(page->getCost(1));
    for (int type = 0; type < 3; ++type) page->onDrawClicked(drawButton(type));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(text(page->getCost(1)), designed);
    // The general page draws: its request is the first the server sees.
    shop->go2Page(JN_CallShop::kPageGeneral);
    static_cast<JN_ShopCallElf*>(shop->getPage())->onDrawClicked(drawButton(1));
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 12003);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0, 0, 1, 1}));
}

TEST_F(CallShop, APaidDrawNeedsTheDiamondsAndOffersTheTopUpPageWhenShort)
{
    connect();
    boxes();
    role()->setGold(2000);
    role()->setGoldBoune(519);  // one short of a ten draw
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto* page = dynamic_cast<JN_ShopCallElf*>(shop->getPage());
    ASSERT_NE(page, nullptr);
    page->onDrawClicked(drawButton(2));
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>("提示", "你的钻石已不足，是否前往充值")));
    EXPECT_FALSE(waiting());
    clearPopups();

    role()->setGoldBoune(520);  // exactly the price
    page->onDrawClicked(drawButton(2));
    EXPECT_TRUE(waiting());
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u) << "the short draw sent nothing";
    EXPECT_EQ(frames[0].id, 12003);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0, 0, 1, 2}));
    clearPopups();

    // The offer's "前往" turns the summon shop to its top-up page.
    role()->setGold(0);
    role()->setGoldBoune(0);
    page->onDrawClicked(drawButton(1));
    QD_MessageBox2* offer = box();
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->getOkButton(), nullptr);
    offer->onConfirmClicked(offer->getOkButton(), 0);
    frame();
    EXPECT_EQ(shop->getCurrentPage(), JN_CallShop::kPagePay);
    EXPECT_NE(dynamic_cast<JN_ShopPay*>(shop->getPage()), nullptr);
}

TEST_F(CallShop, TheDrawReplyShowsThePrizesOrTheFailureOfItsPage)
{
    connect();
    boxes();
    role()->setGold(100000);
    ownItems({{1, kBall, 5}});
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    struct Case {
        int page;
        Bytes reply;
        const char* toast;  // null: a pop-up
        int prizes;
    } cases[] = {
        {0, Bytes().u8(1).u16(1).u8(7).u32(10u << 16 | 1), nullptr, 1},
        {0, Bytes().u8(1).u16(3).u8(7).u32(10u << 16 | 1).u8(6).u32(20001u << 16 | 2).u8(2).u32(50), nullptr, 3},
        {0, Bytes().u8(2), "召唤失败,钻石不足.", 0},
        {0, Bytes().u8(3), "召唤失败,契约珠不足.", 0},
        {0, Bytes().u8(9), "召唤失败.", 0},
        {1, Bytes().u8(1).u16(1).u8(6).u32(1001u << 16 | 1), nullptr, 1},
        {1, Bytes().u8(1).u16(2).u8(6).u32(1001u << 16 | 1).u8(6).u32(1002u << 16 | 1), nullptr, 2},
        {1, Bytes().u8(2), "祈求失败,钻石不足.", 0},
        {1, Bytes().u8(3), "祈求失败,装备神石不足.", 0},
        {1, Bytes().u8(0), "祈求失败.", 0},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + (c.toast ? c.toast : "prizes"));
        shop->go2Page(c.page);
        auto* page = dynamic_cast<JN_ShopCallPage*>(shop->getPage());
        ASSERT_NE(page, nullptr);
        page->onDrawClicked(drawButton(0));
        ASSERT_TRUE(server.waitForFrames(++sent));
        EXPECT_TRUE(waiting());
        deliver(QD_ShopManager::getInstance(), 12004, c.reply);  // the model hears it first
        deliver(page, 12004, c.reply);
        EXPECT_FALSE(waiting());
        auto* one = onScene<QD_LayerRewardOne>();
        auto* ten = onScene<QD_LayerRewardTen>();
        if (c.toast) {
            EXPECT_EQ(toastText(), c.toast);
            EXPECT_EQ(one, nullptr);
            EXPECT_EQ(ten, nullptr);
        } else if (c.prizes == 1) {
            ASSERT_NE(one, nullptr);
            EXPECT_EQ(one->getZOrder(), 4);
            EXPECT_EQ(one->getShareType(), 10006);
            EXPECT_EQ(one->getTypeID(), c.page == 0 ? 10 : 1001);
            EXPECT_EQ(ten, nullptr);
        } else {
            ASSERT_NE(ten, nullptr);
            EXPECT_EQ(ten->getZOrder(), 4);
            EXPECT_EQ(ten->getType(), c.page == 0 ? 2 : 1);
            EXPECT_EQ(one, nullptr);
        }
        EXPECT_EQ(QD_ShopManager::getInstance()->getRewardArray()->count(), 0u) << "every prize was taken";
        if (one) one->removeFromParentAndCleanup(true);
        if (ten) ten->removeFromParentAndCleanup(true);
        clearPopups();
    }
}

TEST_F(CallShop, TheInterfaceBuildsANewWindowEachTimeAndItsEntranceTakesOnlyIt)
{
    EXPECT_EQ(function->getFunctionType(), 104);
    EXPECT_TRUE(function->allowShow());
    QD_LayerWindow* first = function->createFunctionDialog();
    QD_LayerWindow* second = function->createFunctionDialog();
    ASSERT_NE(dynamic_cast<JN_CallShop*>(first), nullptr);
    ASSERT_NE(dynamic_cast<JN_CallShop*>(second), nullptr);
    EXPECT_NE(first, second);

    EXPECT_NE(dynamic_cast<JN_NodeCallShopEntry*>(function->createEntryDialog()), nullptr);
    auto* entrance = new JN_NodeCallShopEntry();
    auto* other = new JN_NormalShopInterface();
    EXPECT_FALSE(entrance->setDataSource(other));
    EXPECT_TRUE(entrance->setDataSource(function));
    auto* window = new JN_CallShop();
    EXPECT_FALSE(window->setDataSource(other));
    EXPECT_TRUE(window->setDataSource(function));
    window->release();
    entrance->release();
    other->release();
}

TEST_F(CallShop, TheTopUpPagePlaysItsVoiceEachTimeItIsBuilt)
{
    RecordingAudio voices;
    QD_Audio::getInstance()->setEngine(&voices);
    boxes();
    JN_CallShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    frame();
    EXPECT_EQ(voices.played("voice_shop_pay"), 0);
    shop->go2Page(JN_CallShop::kPagePay);
    frame();
    EXPECT_EQ(voices.played("voice_shop_pay"), 1);
    shop->onPageClicked(shop->getPageButton(JN_CallShop::kPagePay));
    frame();
    EXPECT_EQ(voices.played("voice_shop_pay"), 1) << "the page shown is not built again";
    shop->go2Page(JN_CallShop::kPageGeneral);
    shop->go2Page(JN_CallShop::kPagePay);
    frame();
    EXPECT_EQ(voices.played("voice_shop_pay"), 2);
    scene->removeAllChildrenWithCleanup(true);
    frame();
    QD_Audio::getInstance()->setEngine(&silent);
}

}  // namespace
