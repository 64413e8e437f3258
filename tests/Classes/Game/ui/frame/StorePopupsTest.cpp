// The stores over the compiled sample resources: the sample tables load (the
// general table from its scrambled twin only), and the replies that tell the
// player something show the right pop-up on the running scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWindowTest.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "ClientSettings.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_LayerWindowEx.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCFileUtils.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_SkillData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;
using playertest::itemRecord;

/// A registered window that records the data events it receives.
class EventWindow : public QD_LayerWindowEx {
public:
    // The layout name has to be set before init runs. A window that fails to initialise is deleted
    // here and null returned; otherwise it goes to the autorelease pool, so the caller must add it
    // to a parent to keep it.
    static EventWindow* create()
    {
        auto* window = new EventWindow();
        window->setWndccb("ccbfiles/gui_warning_messagelite.ccbi");
        if (!window->init()) {
            delete window;
            return nullptr;
        }
        window->autorelease();
        return window;
    }
    // Only the event number is kept, in order of arrival, so a test can check both which events
    // came and how many.
    void onMessage(unsigned int event, engine::CCObject*) override { events.push_back(event); }
    std::vector<unsigned int> events;
};

// Each test delivers raw replies to the stores and then looks for the resulting box or toast on
// the scene by its tag. The stores are released before and after, so counts and uids start from
// nothing.
class StorePopups : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
    }
    void TearDown() override
    {
        playertest::releaseStores();
        GameWindowTest::TearDown();
    }

    // The instance is fetched on each call instead of being stored, so the accessor stays usable
    // after the stores have been released.
    QD_GerManager* gers() { return QD_GerManager::getInstance(); }
    ItemManager* items() { return ItemManager::getInstance(); }

    /// Title and text of the one box on the scene; empty strings when none.
    std::pair<std::string, std::string> boxTexts()
    {
        // The cast gives null both for a missing child and for one of another type. A box whose
        // title and text are empty looks the same as no box, so tests that need certainty count
        // the tagged children.
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
        if (box == nullptr) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast != nullptr ? toast->getTextLabel()->getString() : "";
    }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        // The toast is removed by its own tag, apart from the messages, and a frame then runs so
        // the next check starts on a settled scene.
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
        frame();
    }
};

TEST_F(StorePopups, SampleTablesLoadAndTheGeneralTableShipsOnlyScrambled)
{
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    // With no plain file in the sample folder, every general looked up below must have been read
    // from the scrambled twin.
    EXPECT_FALSE(files->isFileExist(std::string(CLIENT_SAMPLE_RESOURCES) + "/xml/general.xml"));
    EXPECT_TRUE(files->isFileExist(std::string(CLIENT_SAMPLE_RESOURCES) + "/xml/general.xb"));

    GerTemplete* emberFox = gers()->getGerTempleteByID(10);
    ASSERT_NE(nullptr, emberFox);
    EXPECT_STREQ("炽尾狐", emberFox->getGerName(2));
    EXPECT_EQ(1007, emberFox->getSkillIDByIndex(6));
    ASSERT_EQ(2u, emberFox->getTalentList()->count());
    EXPECT_EQ("攻击", static_cast<QD_DestinyAttribute*>(emberFox->getTalentList()->objectAtIndex(0))->getName());
    EXPECT_EQ(100u, gers()->getExpByLevel(1));
    EXPECT_EQ("火花", QD_SkillManager::getInstance()->getSkillDataByID(1001)->getSkillName());
    EXPECT_EQ("启程三友", QD_DestinyManager::getInstance()->getDestinyDataByID(1)->getDestinyName());

    for (uint16_t id : {1001, 1002, 1003, 4001, 2010, 2102, 21141, 21146, 20006, 20007, 20008, 21103, 21104, 24001})
        EXPECT_NE(nullptr, items()->getItemTempleteByID(id)) << id;
    EXPECT_EQ(24, items()->getItemTempleteByID(24001)->getItemType());
    // The value counts hundredths of a percent: -250 is -2.5, which the text shows as -2%.
    EXPECT_EQ("命中：-2%", items()->attrConvertToDes(13, -250.0f));
    // No use has been reported yet, so this is the full number of uses.
    EXPECT_EQ(5, items()->getUseItemLastTimesByTID(20001));
}

TEST_F(StorePopups, EverySampleTopUpPackageGivesBonusDiamonds)
{
    // The app-store channels read one table, the others another; a top-up row
    // shows its package's bonus, so none of them may offer nothing extra.
    client::ClientSettings& settings = client::ClientSettings::shared();
    // The settings object is shared by the whole process, so the channel is remembered here and
    // put back at the end.
    const int channel = settings.channelType;
    for (int type : {0, 43}) {
        settings.channelType = type;
        // The role data is dropped after each channel change so that the packages are read afresh
        // for the new channel instead of being kept from the previous one.
        QD_RoleData::destroyInstance();
        engine::CCArray* packages = QD_RoleData::getInstance()->getPayTempletes();
        ASSERT_NE(nullptr, packages);
        EXPECT_LT(0u, packages->count()) << type;
        for (unsigned int i = 0; i < packages->count(); ++i) {
            const auto* package = static_cast<QD_PayTemplete*>(packages->objectAtIndex(i));
            EXPECT_LT(0, package->getBonus()) << "channel " << type << ", package " << package->getID();
        }
    }
    settings.channelType = channel;
    // Later users must not find the package list of the last channel tried.
    QD_RoleData::destroyInstance();
}

TEST_F(StorePopups, EatReplyRemovesTheFoodsOrShowsWhyNot)
{
    Bytes owned;
    // General 1 is the eater; 2, an experience card, and 3 are the foods.
    gerRecord(owned.u16(3), 1, 10, 0, 1, 1, 1);
    gerRecord(owned, 2, 3, 0, 1, 1, 1);
    gerRecord(owned, 3, 12, 0, 1, 1, 1);
    deliver(gers(), 10402, owned);
    engine::CCArray* foods = engine::CCArray::create(gers()->getGerDataByUID(2), gers()->getGerDataByUID(3));
    foods->retain();  // outlives the frames run below

    // The request parks the foods in the pending array. The reply names no foods, so that array is
    // what tells the store which generals to remove.
    gers()->cs_ger_eat(1, foods);
    EXPECT_EQ(2u, gers()->getPendingFoodArray()->count());
    // Any result other than 1 is a failure. The pending foods are forgotten and all three generals
    // stay.
    deliver(gers(), 10423, Bytes().u8(3).u64(0));
    EXPECT_EQ(std::make_pair(std::string("吞噬失败"), std::string("被吞噬精灵超过8个")), boxTexts());
    EXPECT_EQ(0u, gers()->getPendingFoodArray()->count());
    EXPECT_EQ(3u, gers()->getGerDataArray()->count());

    // A result without a text of its own falls back to the general "unknown reason" message.
    deliver(gers(), 10423, Bytes().u8(42).u64(0));
    EXPECT_EQ("未知原因", boxTexts().second);

    clearPopups();
    // The failure emptied the pending array, so the request has to be made again before a success
    // can remove anything. Result 1 then removes generals 2 and 3, leaving one, and shows no box.
    gers()->cs_ger_eat(1, foods);
    deliver(gers(), 10423, Bytes().u8(1).u64(0));
    EXPECT_EQ(std::make_pair(std::string(), std::string()), boxTexts());
    EXPECT_EQ(1u, gers()->getGerDataArray()->count());
    EXPECT_EQ(0u, gers()->getPendingFoodArray()->count());
    // Balances the retain above.
    foods->release();
}

TEST_F(StorePopups, RankUpReplyClosesPopupsAndExplainsFailures)
{
    Bytes owned;
    // General 1 has rank 9 and is the one raised; general 2 is the one used up.
    gerRecord(gerRecord(owned.u16(2), 1, 10, 9, 1, 1, 1), 2, 10, 0, 1, 1, 1);
    deliver(gers(), 10402, owned);
    // An attribute is added by hand so that the success reply has something to clear.
    gers()->getGerDataByUID(1)->getAttributeList()->addObject(QD_DestinyAttribute::create(3, 1));

    // A box with a long running time is put up first, so its absence afterwards is due to the
    // reply and not to a timeout.
    QD_Message::sharedQD_Message()->showMessage("", 600.0f);
    // The fields are the result, the raised general and the consumed one. Success removes general
    // 2 and empties the attribute list of general 1.
    deliver(gers(), 10425, Bytes().u8(1).u64(1).u64(2));
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
    EXPECT_EQ(nullptr, gers()->getGerDataByUID(2));
    EXPECT_EQ(0u, gers()->getGerDataByUID(1)->getAttributeList()->count());

    // Failure replies consist of the result alone. Result 13 is told by a toast, while 6 and the
    // unknown 77 use a box, the latter with a general text.
    deliver(gers(), 10425, Bytes().u8(13));
    EXPECT_EQ("精灵需要转生", toastText());
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
    deliver(gers(), 10425, Bytes().u8(6));
    EXPECT_EQ(std::make_pair(std::string(), std::string("升品失败,金币不足")), boxTexts());
    deliver(gers(), 10425, Bytes().u8(77));
    EXPECT_EQ("升品失败,请检查您的升品条件.", boxTexts().second);
}

TEST_F(StorePopups, SaleFailureClearsTheMarksAndShowsTheTableText)
{
    Bytes bag;
    itemRecord(itemRecord(bag.u16(2), 1, 1001), 2, 1002);
    deliver(items(), 10602, bag);
    // The reply carries no uids, so the marks on the items decide what a success removes. A
    // failure must clear them, or a later success would take items from the refused sale.
    items()->getItemDataByUID(1)->setReadyForSell(true);
    deliver(items(), 10608, Bytes().u8(2));
    EXPECT_FALSE(items()->getItemDataByUID(1)->getReadyForSell());
    EXPECT_EQ(std::make_pair(std::string("提示"), std::string("出售失败，道具不存在")), boxTexts());

    // The mark is set again because the failure cleared it. Result 1 now removes item 1 only, and
    // the unmarked item 2 stays.
    items()->getItemDataByUID(1)->setReadyForSell(true);
    deliver(items(), 10608, Bytes().u8(1));
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
    EXPECT_EQ(nullptr, items()->getItemDataByUID(1));
    EXPECT_EQ(1u, items()->m_pEquipArray->count());
}

TEST_F(StorePopups, UseReplyNotifiesTheWindowsAndToasts)
{
    Bytes bag;
    // One record with a stack of three.
    itemRecord(bag.u16(1), 1, 20001, 0, 0, 3);
    deliver(items(), 10602, bag);
    EventWindow* window = EventWindow::create();
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    // Only windows registered with the item store receive its data events; being on the scene is
    // not enough.
    items()->addWindow("package", window);

    // The fields are the result, the uid and the number used: 3 - 2 leaves 1. The window hears of
    // it under the reply's own number.
    deliver(items(), 10618, Bytes().u8(1).u64(1).u8(2));
    EXPECT_EQ(1, items()->getItemDataByUID(1)->getItemNumber());
    EXPECT_EQ(std::vector<unsigned int>({10618}), window->events);
    EXPECT_EQ("使用成功", toastText());

    struct Case {
        uint8_t result;
        const char* toast;
    };
    const Case cases[] = {{2, "使用失败-数量不足"}, {3, "使用失败-原因未知"},
                          {4, "今日使用次数已达上限，请明日再使用"}, {5, "体力值已满，使用失败"}};
    for (const Case& c : cases) {
        // A failure reply has no uid or number behind the result, and these four results are told
        // by a toast alone.
        deliver(items(), 10618, Bytes().u8(c.result));
        EXPECT_EQ(c.toast, toastText());
    }
    deliver(items(), 10618, Bytes().u8(6));
    EXPECT_EQ("该道具不能使用", boxTexts().second);
    // Still the single event from the success: none of the failures reached the window.
    EXPECT_EQ(1u, window->events.size());
    // Undoes addWindow before the fixture takes down the stores and the scene.
    items()->removeWindow(window);
}

TEST_F(StorePopups, FailureBoxesOfReinforcementRankUpRefinementAndDailyClaims)
{
    struct Case {
        uint16_t id;
        uint8_t result;
        const char* title;
        const char* text;
    };
    // Each row holds the reply number, the result, and the expected title and text. The 10626
    // failures have an empty title. For 10634 the results 0 and 9 give the same text, and for
    // 10626 the result 0 gives the unknown error.
    const Case cases[] = {
        {10621, 2, "强化失败", "金币不足"},          {10623, 6, "强化失败", "该装备不能强化"},
        {10626, 7, "", "升品失败,非装备不能升品."},   {10626, 0, "", "升品失败,未知错误."},
        {10634, 4, "精炼失败", "该宝物已满阶"},       {10634, 0, "精炼失败", "被精炼宝物中有已装备宝物"},
        {10634, 9, "精炼失败", "被精炼宝物中有已装备宝物"},
    };
    for (const Case& c : cases) {
        // Without this the box of the previous row could be read in place of the new one.
        clearPopups();
        deliver(items(), c.id, Bytes().u8(c.result));
        EXPECT_EQ(std::make_pair(std::string(c.title), std::string(c.text)), boxTexts()) << c.id;
    }
    clearPopups();
    // Unlike the other replies, 10621 shows nothing at all for a result it has no text for.
    deliver(items(), 10621, Bytes().u8(9));
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));

    // The outcome of a daily claim is told by a toast, and so is the lack of materials in 10632.
    deliver(items(), 11006, Bytes().u8(1).u8(1).u8(1).u8(1));
    EXPECT_EQ("领取成功", toastText());
    deliver(items(), 10632, Bytes().u8(0));
    EXPECT_EQ("材料不足", toastText());

    // No item is marked for sale, or even owned. The box is put up first to show that an empty
    // sale takes it down and explains itself with a toast.
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    items()->cs_item_sell();
    EXPECT_EQ("未选择出售道具.", toastText());
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
}

TEST_F(StorePopups, ItemIconsComeFromTheItemSheet)
{
    // The sprite starts with a picture from elsewhere, so both a kept and a changed frame can be
    // recognised.
    engine::CCSprite* icon = engine::CCSprite::create("head_10_1.png");
    ASSERT_NE(nullptr, icon);
    engine::CCSpriteFrame* before = icon->displayFrame();
    // An empty name and a name missing from the sheet both leave the sprite as it was.
    items()->setSpriteFrame(icon, "");
    items()->setSpriteFrame(icon, "no_such_icon.png");
    EXPECT_TRUE(icon->isFrameDisplayed(before));
    // A null sprite is tolerated, even with a valid name.
    items()->setSpriteFrame(nullptr, "item_sword.png");
    items()->setSpriteFrame(icon, items()->getItemTempleteByID(1001)->getIcon());
    // The frame is asked for after setSpriteFrame has run, by which time the shared cache must
    // know it.
    engine::CCSpriteFrame* sword = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("item_sword.png");
    ASSERT_NE(nullptr, sword);
    EXPECT_TRUE(icon->isFrameDisplayed(sword));
}

}  // namespace
