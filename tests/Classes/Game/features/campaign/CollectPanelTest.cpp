// The collect panel of a levy or treasure hunt: texts and payability, the
// countdown with its one collect request, forcing (10516/10517), the
// collect reply (10515), giving up, and an encounter removed while open.

#include "ExplorePanelKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/campaign/QD_NodeFastCollect.h"
#include "features/publisher/QD_LayerRewardOne.h"

namespace {

using namespace explorepaneltest;

// Chapter ids of the two encounters under test. They key the record lookups in the manager and
// travel as 16-bit fields in the requests and replies below.
constexpr uint16_t kLevy = 902;
constexpr uint16_t kTreasure = 903;

// Fixture for the panel's tests. A test first creates its encounter with timed(), then sets what
// the player owns, then calls open(), because the panel is built from the encounter's record.
class CollectPanel : public ExplorePanelTest {
protected:
    /// A levy (type 4) or treasure hunt (5) due `secs` from now, costs 1, 50, 20.
    QD_ExplorerData* timed(uint16_t id, uint8_t type, int secs)
    {
        // Times are offsets from kNow, the same base the tests use to move serverNow(), so the
        // countdown is exact. The close time stays two hours off, well behind the collect times
        // used here.
        QD_ExplorerData* record = encounter(id, type);
        record->setCollectEndTime(static_cast<int32_t>(kNow + secs));
        record->setCloseTime(static_cast<int32_t>(kNow + 7200));
        record->setCostType1(1);
        record->setCostType2(50);
        record->setCostType3(20);
        // The amount is 800 for a levy, where it shows as coins, and 3 for a treasure hunt.
        record->setCollectNum(type == 4 ? 800 : 3);
        record->setCollectType(1);
        record->setCollectValue(20007);
        record->setChapterisgiveup(1);
        return record;
    }
    /// Holdings: `items` of the force item, reputation 60, 25 diamonds.
    void holdings(uint16_t item, uint16_t items)
    {
        // With a count of 0 no stack is added, which is how tests make the item price unpayable.
        if (items > 0) addItems(item, items, 7001);
        role()->setReputation(60);
        // Diamonds are split over two balances, 20 and 5. The panel shows their sum, 25, so a
        // label that read just one of them would fail.
        role()->setGold(20);
        role()->setGoldBoune(5);
    }
    QD_NodeFastCollect* open(uint16_t id)
    {
        // A null panel is passed back without being pushed, so the caller can assert on it. A test
        // that reads the panel after it has left the container must retain it first.
        QD_NodeFastCollect* panel = QD_NodeFastCollect::create(id);
        if (panel) container->pushLayer(panel, false);
        return panel;
    }
};

TEST_F(CollectPanel, ALevyShowsItsPricesHoldingsCoinsAndEveryKindIsPayable)
{
    timed(kLevy, 4, 3725);
    // Each holding covers its price: 1 item for 1, 60 reputation for 50, 25 diamonds for 20.
    holdings(QD_NodeFastCollect::kLevyItem, 1);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCostLabel(1)->getString(), std::string("使用感恩书：1"));
    EXPECT_EQ(panel->getCostLabel(2)->getString(), std::string("使用徽章：50"));
    EXPECT_EQ(panel->getCostLabel(3)->getString(), std::string("使用钻石：20"));
    EXPECT_EQ(panel->getOwnLabel(1)->getString(), std::string("拥有：1"));
    EXPECT_EQ(panel->getOwnLabel(2)->getString(), std::string("拥有：60"));
    EXPECT_EQ(panel->getOwnLabel(3)->getString(), std::string("拥有：25"));
    EXPECT_EQ(panel->getCoin()->getString(), std::string("金币：800"));
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_TRUE(panel->canPay(kind)) << kind;
        EXPECT_EQ(panel->getItemNode(kind)->getChildrenCount(), 1u) << kind;
    }
    EXPECT_TRUE(panel->getGiveupButton()->isVisible());
}

TEST_F(CollectPanel, ATreasureHuntNamesItsOwnItemAndHasNoCoinLine)
{
    QD_ExplorerData* record = timed(kTreasure, 5, 3725);
    // Must be cleared before open(), so that the panel is built from a template that forbids
    // giving up.
    record->setChapterisgiveup(0);
    holdings(QD_NodeFastCollect::kTreasureItem, 0);
    QD_NodeFastCollect* panel = open(kTreasure);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCostLabel(1)->getString(), std::string("使用探宝令：1"));
    EXPECT_EQ(panel->getCoin(), nullptr);
    EXPECT_FALSE(panel->canPay(1));
    EXPECT_FALSE(panel->getGiveupButton()->isVisible()) << "not allowed by its template";
}

TEST_F(CollectPanel, AnEncounterThatIsNotActiveBuildsNoPanel)
{
    // The last argument leaves the encounter inactive. create() then returns null, yet the waiting
    // state is on afterwards.
    encounter(kLevy, 4, false);
    EXPECT_EQ(QD_NodeFastCollect::create(kLevy), nullptr);
    EXPECT_TRUE(waiting());
}

TEST_F(CollectPanel, TheCountdownReachesZeroOnceAndSendsExactlyOneCollect)
{
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so the label starts at 1:02:05.
    timed(kLevy, 4, 3725);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTimeTick()->getString(), std::string("1:02:05"));
    // The clock jumps exactly to the end time, and just over a second of frames lets the countdown
    // notice it.
    serverNow() = kNow + 3725;
    frames(1.05);
    EXPECT_EQ(panel->getTimeTick()->getString(), std::string("0:00:00"));
    EXPECT_FALSE(panel->getGiveupButton()->isVisible());
    // Going on past the end must not repeat the request: after 75 more seconds on the clock there
    // is still one.
    serverNow() = kNow + 3800;
    frames(3.0);
    const std::vector<ByteVector> sent = sentOf(10514);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kLevy));
}

TEST_F(CollectPanel, ForcingIsRefusedOnTheClientWhenUnpayableOrRemoved)
{
    timed(kLevy, 4, 3725);
    holdings(QD_NodeFastCollect::kLevyItem, 0);
    // 10 reputation is below the price of 50, and there is no item either, while the 25 diamonds
    // would cover 20.
    role()->setReputation(10);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    panel->onUserType2Click(nullptr, 0);
    EXPECT_EQ(toastText(), "资源不足");
    // With the record gone the order of the checks shows. Kind 1 still reports the missing item,
    // but kind 2 reports the deleted encounter although its reputation is also too low.
    manager()->removeExplorerByChapterId(kLevy);
    struct Case {
        int kind;
        std::string toast;
    } cases[] = {{1, "资源不足"}, {2, "此探险已经删除"}, {3, "此探险已经删除"}};
    for (const Case& c : cases) {
        // Drops the previous toast, so that each case reads its own.
        clearPopups();
        if (c.kind == 1) panel->onUserType1Click(nullptr, 0);
        if (c.kind == 2) panel->onUserType2Click(nullptr, 0);
        if (c.kind == 3) panel->onUserType3Click(nullptr, 0);
        EXPECT_EQ(toastText(), c.toast) << c.kind;
    }
    EXPECT_TRUE(sentOf(10516).empty());
}

TEST_F(CollectPanel, APaidCollectionWithItemsTakesTheWholePriceAndLeavesThePanel)
{
    QD_ExplorerData* record = timed(kLevy, 4, 3725);
    // 300 needs two bytes; cut to one it would be 44 and leave 306 items. Neither stack covers the
    // price alone, so the payment has to draw on both: 200 + 150 - 300 = 50.
    record->setCostType1(300);  // above one byte
    addItems(QD_NodeFastCollect::kLevyItem, 200, 7001);
    addItems(QD_NodeFastCollect::kLevyItem, 150, 7002);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    panel->onUserType1Click(nullptr, 0);
    EXPECT_TRUE(waiting());
    const std::vector<ByteVector> sent = sentOf(10516);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Body().u16(kLevy).u8(1).bytes);

    // A successful collection takes the panel out of the container, which drops its reference.
    // This one keeps the panel readable until the release at the end.
    panel->retain();
    // The reply holds the chapter id, the kind paid with and the result, where 1 is success. The
    // price is taken on this reply, not on the click.
    deliver(panel, 10517, Body().u16(kLevy).u8(1).u8(1).bytes);
    EXPECT_EQ(ItemManager::getInstance()->getItemEntityCount(QD_NodeFastCollect::kLevyItem), 50u);
    EXPECT_EQ(toastText(), "恭喜训练师，成功征收到金币：800");
    EXPECT_EQ(manager()->getExplorerDataByID(kLevy), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(exploration->isDirty());
    panel->release();
}

TEST_F(CollectPanel, APaidCollectionWithBadgesLowersTheReputationAndATreasureHuntShowsItsReward)
{
    timed(kTreasure, 5, 3725);
    holdings(QD_NodeFastCollect::kTreasureItem, 0);
    QD_NodeFastCollect* panel = open(kTreasure);
    ASSERT_NE(panel, nullptr);
    panel->onUserType2Click(nullptr, 0);
    // Kind 2 pays with reputation: 60 - 50 leaves 10. Owning no item does not matter for this
    // kind.
    deliver(panel, 10517, Body().u16(kTreasure).u8(2).u8(1).bytes);
    EXPECT_EQ(role()->getReputation(), 10);
    auto* popup = dynamic_cast<QD_LayerRewardOne*>(container->getSubLayer());
    ASSERT_NE(popup, nullptr) << "pushed on the container";
    EXPECT_EQ(popup->getShareType(), 10004);
    EXPECT_EQ(manager()->getExplorerDataByID(kTreasure), nullptr);
}

TEST_F(CollectPanel, ServerRefusalsShowTheirFailureBoxes)
{
    timed(kLevy, 4, 3725);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    // The two replies number their failures differently: 4 is a lack of resources in 10517 but an
    // unknown reason in 10515.
    struct Case {
        uint16_t reply;
        uint8_t result;
        std::string text;
    } cases[] = {{10517, 2, "时间未到"},   {10517, 3, "此探险已经关闭"}, {10517, 4, "资源不足"},
                 {10517, 5, "未知原因"},   {10517, 6, "已领取过"},       {10515, 2, "时间未到"},
                 {10515, 3, "此探险已经关闭"}, {10515, 4, "未知原因"},   {10515, 5, "已领取过"}};
    for (const Case& c : cases) {
        clearPopups();
        // 10515 carries its result in the low byte of a 16-bit field. The high byte is set to 1
        // here, so result 2 arrives as 0x0102 and must still read as 2.
        const ByteVector body = c.reply == 10517 ? Body().u16(kLevy).u8(3).u8(c.result).bytes
                                                 : Body().u16(kLevy).u8(0).u16(0x0100 | c.result).bytes;
        deliver(panel, c.reply, body);
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("失败"), c.text)) << c.reply << " " << int(c.result);
    }
    // A refusal leaves both the encounter and the panel in place.
    EXPECT_EQ(manager()->getExplorerDataByID(kLevy) != nullptr, true);
    EXPECT_NE(panel->getParent(), nullptr);
}

TEST_F(CollectPanel, ACollectReplyCollectsALevyByTheLowByteAndIgnoresOtherChapters)
{
    timed(kLevy, 4, 0);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    // A success for chapter 952 must not touch the encounter of this panel, 902.
    deliver(panel, 10515, Body().u16(kLevy + 50).u8(0).u16(1).bytes);
    EXPECT_NE(manager()->getExplorerDataByID(kLevy), nullptr);
    panel->retain();
    // The low byte of 0x0201 is 1, a success; the 2 in the high byte must not turn it into a
    // refusal.
    deliver(panel, 10515, Body().u16(kLevy).u8(0).u16(0x0201).bytes);
    EXPECT_EQ(toastText(), "恭喜训练师，成功征收到金币：800");
    EXPECT_EQ(manager()->getExplorerDataByID(kLevy), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

TEST_F(CollectPanel, EveryCollectionCancelsTheEncountersReminders)
{
    // As the collect reward window does: a collected encounter no longer
    // warns that it is about to close.
    struct Case {
        uint16_t id;
        uint8_t type;
        uint16_t reply;
        ByteVector body;
    } cases[] = {
        {kLevy, 4, 10517, Body().u16(kLevy).u8(3).u8(1).bytes},
        {kTreasure, 5, 10517, Body().u16(kTreasure).u8(3).u8(1).bytes},
        {kLevy, 4, 10515, Body().u16(kLevy).u8(0).u16(1).bytes},
    };
    QD_NotificationManager* tips = QD_NotificationManager::getInstence();
    for (const Case& c : cases) {
        QD_ExplorerData* record = timed(c.id, c.type, 3725);
        // The key is copied before the reply, since the collection removes the record it is made
        // from.
        const std::string key = QD_ExplorerManager::tipKey(record);
        manager()->addTip(record);
        // Two reminders have to go: this one under the plain key and the one under the key plus
        // "closetime". Asserting that the latter exists first gives its later absence a meaning.
        tips->setLocalTips("collect", 3725, key.c_str(), 0);
        ASSERT_NE(tips->findTips((key + "closetime").c_str()), nullptr);
        QD_NodeFastCollect* panel = open(c.id);
        ASSERT_NE(panel, nullptr);
        panel->retain();
        deliver(panel, c.reply, c.body);
        EXPECT_EQ(manager()->getExplorerDataByID(c.id), nullptr) << c.reply << " " << key;
        EXPECT_EQ(tips->findTips((key + "closetime").c_str()), nullptr) << c.reply << " " << key;
        EXPECT_EQ(tips->findTips(key.c_str()), nullptr) << c.reply << " " << key;
        panel->release();
        // Clears the toast or reward of this round before the next panel opens.
        clearPopups();
    }
}

TEST_F(CollectPanel, GivingUpAsksThenRemovesTheEncounterAndLeaves)
{
    timed(kLevy, 4, 3725);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    panel->onGiveupClick(nullptr, 0);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("放弃探险"), std::string("训练师，是否确定要放弃掉此次征收？")));
    // Called directly in place of confirming the box. Only this step sends the request; the click
    // before it just asks.
    panel->onGiveUpGo(nullptr);
    const std::vector<ByteVector> sent = sentOf(10510);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kLevy));
    // The give-up reply is a lone result byte without a chapter id. 3 is a refusal, after which
    // the panel still handles the success that follows.
    deliver(panel, 10511, Body().u8(3).bytes);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("放弃"), std::string("不能放弃")));
    panel->retain();
    deliver(panel, 10511, Body().u8(1).bytes);
    EXPECT_EQ(manager()->getExplorerDataByID(kLevy), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

TEST_F(CollectPanel, AnEncounterRemovedWhileThePanelIsOpenLeavesNothingDangling)
{
    timed(kLevy, 4, 2);
    QD_NodeFastCollect* panel = open(kLevy);
    ASSERT_NE(panel, nullptr);
    // Both the record and the templates go while the panel is open, so whatever it does next must
    // cope with finding neither.
    manager()->removeExplorerByChapterId(kLevy);
    manager()->getTempleteArray()->removeAllObjects();
    // Three seconds past the end time, so the countdown runs out with no record behind it.
    serverNow() = kNow + 5;
    frames(2.0);
    EXPECT_EQ(panel->getTimeTick()->getString(), std::string("0:00:00"));
    panel->onUserType3Click(nullptr, 0);
    EXPECT_EQ(toastText(), "此探险已经删除");
    panel->onGiveupClick(nullptr, 0);
    EXPECT_EQ(boxTexts().first, "") << "no template, no question";
    // Even a success reply does not close the panel when the encounter is gone; the player leaves
    // it through gameBack.
    deliver(panel, 10517, Body().u16(kLevy).u8(3).u8(1).bytes);
    EXPECT_NE(panel->getParent(), nullptr) << "nothing to collect";
    panel->gameBack(nullptr, 0);
    EXPECT_EQ(container->getSubLayer(), nullptr);
}

}  // namespace
