// The sale window over the sample layouts: its candidates and marks, the
// automatic choice, the request it sends and every kind of answer.

#include "features/growth/QD_LayerGerSell.h"

#include <gtest/gtest.h>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "GrowthFixture.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/growth/QD_NodeGerList.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "model/player/RewardTempleteValue.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Drives the sale window by calling its click handlers directly and reads the result from the
// generals themselves. The ready-for-sale flag sits on the general, so marks made from a row,
// through the window or on the object share one state, which the count label and the request have
// to match. ownSample supplies the common set: 4 is kept out by the line-up, while 5 is still
// offered.
class SaleWindow : public GrowthTest {
protected:
    /// 1 and 2 of star 3, 3 of star 1, 4 (star 3) in the line-up, 5 (star 3)
    /// working in the Home Land, 6 of star 5.
    void ownSample()
    {
        // Each entry begins with uid and kind, and its fourth number is the level. The generals
        // must be owned first, because the next two steps refer to them by uid.
        own({{1, 12, 0, 3}, {2, 12, 0, 1}, {3, 10, 0, 1}, {4, 12, 0, 1}, {5, 12, 0, 2}, {6, 20, 0, 1}});
        lineUp({4});
        ger(5)->setIsHomelandGer(true);
    }
    QD_NodeGerUnit* row(QD_LayerGerSell* sale, unsigned int index)
    {
        // The table returns null for a cell that is not loaded, and a child of another type fails
        // the cast, so callers assert on the row before using it.
        engine::extension::CCTableViewCell* cell = sale->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<QD_NodeGerUnit*>(cell->getChildByTag(QD_LayerGerSell::kRowTag)) : nullptr;
    }
    std::string count(QD_LayerGerSell* sale) { return sale->getCountLabel()->getString(); }
};

TEST_F(SaleWindow, OpeningClearsEveryMarkAndOffersAllButTheLineUp)
{
    ownSample();
    // 4 is marked although it will be no candidate, so the loop below shows that opening clears
    // owned generals outside the list too.
    for (uint64_t uid : {1, 4, 6}) ger(uid)->setReadyForSold(true);
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    ASSERT_NE(nullptr, sale);
    for (uint64_t uid : order()) EXPECT_FALSE(ger(uid)->getReadyForSold()) << uid;
    EXPECT_EQ(without(reversed(order()), {4}), uids(sale->getCandidates())) << "Home Land workers are offered";
    EXPECT_EQ("0", count(sale));
    // Six owned less the line-up's 4 leaves five rows.
    EXPECT_EQ(5u, sale->numberOfCellsInTableView(sale->getTable()));
    QD_NodeGerUnit* first = row(sale, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(QD_LayerGerSell::kSaleMode, first->getUnitType());
}

TEST_F(SaleWindow, TheAutomaticChoiceSaysSoWhenNoCandidateIsOfThreeStars)
{
    // Kind 10 is of star 4, 20 of star 5.
    own({{1, 10, 0, 1}, {2, 20, 0, 1}});
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    ASSERT_NE(nullptr, sale);
    clearPopups();
    sale->onAutoClicked(nullptr);
    EXPECT_EQ(QD_LayerGerSell::kNothingToChoose, toastText());
    EXPECT_EQ("0", count(sale));
}

TEST_F(SaleWindow, MarksCountOnceWhicheverWayTheyAreMade)
{
    ownSample();
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    clearPopups();
    sale->onAutoClicked(nullptr);
    EXPECT_EQ("3", count(sale)) << "the three 3-star candidates, Home Land worker included";
    EXPECT_EQ("", toastText()) << "something to choose: no word";
    for (uint64_t uid : {1, 2, 5}) EXPECT_TRUE(ger(uid)->getReadyForSold()) << uid;
    EXPECT_FALSE(ger(4)->getReadyForSold()) << "the line-up general is no candidate";
    // A second press must neither toggle nor count again: 3 stays 3, not 0 or 6.
    sale->onAutoClicked(nullptr);
    EXPECT_EQ("3", count(sale)) << "pressed twice";

    // The next three calls would upset a counter that moved blindly: 1 already has its mark, 3 is
    // a candidate without one, and 999 finds no general.
    sale->addToSell(1);
    EXPECT_EQ(3, sale->getChosenCount()) << "already marked";
    sale->removeFromSell(3);
    EXPECT_EQ(3, sale->getChosenCount()) << "not marked";
    sale->addToSell(999);
    EXPECT_EQ(3, sale->getChosenCount()) << "not owned";

    // The rows follow the marks and toggle them.
    for (unsigned int i = 0; i < sale->getCandidates()->count(); ++i) {
        QD_NodeGerUnit* unit = row(sale, i);
        ASSERT_NE(nullptr, unit);
        EXPECT_EQ(ger(unit->getUID())->getReadyForSold(), unit->getSoldSelect()->isVisible()) << unit->getUID();
    }
    QD_NodeGerUnit* unit = row(sale, 0);
    // Whether the first row is marked depends on the list's order, so the expectation starts from
    // its state before the click: 3 drops to 2 if a mark goes and rises to 4 if one is added. The
    // second click restores 3.
    const bool was = ger(unit->getUID())->getReadyForSold();
    unit->onSoldClick(nullptr);
    EXPECT_NE(was, ger(unit->getUID())->getReadyForSold());
    EXPECT_EQ(was ? 2 : 4, sale->getChosenCount());
    unit->onSoldClick(nullptr);
    EXPECT_EQ(3, sale->getChosenCount());
}

TEST_F(SaleWindow, CommitSendsTheMarkedCandidatesInTheirOrder)
{
    connect();
    ownSample();
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    // With nothing marked the commit ends in its toast, so the frame checked further down is the
    // first one sent.
    sale->onCommitClicked(nullptr);
    EXPECT_EQ("未选择任何精灵出售", toastText());
    clearPopups();

    sale->addToSell(3);
    sale->addToSell(1);
    ger(4)->setReadyForSold(true);  // marked elsewhere, but no candidate
    sale->onCommitClicked(nullptr);
    EXPECT_TRUE(waiting());
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10414, got[0].id);
    Bytes expected;
    // The body is a 16-bit count followed by one 64-bit uid per general. The count of 2 proves
    // that the flagged 4 is left out, and walking the candidates gives the list's order, not the
    // 3, 1 order of marking.
    expected.u16(2);
    for (uint64_t uid : uids(sale->getCandidates()))
        if (uid == 1 || uid == 3) expected.u64(uid);
    EXPECT_EQ(expected.data, got[0].body);
}

TEST_F(SaleWindow, ASaleShowsTheRewardsAndRebuildsTheList)
{
    connect();
    ownSample();
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    sale->addToSell(1);
    sale->addToSell(3);
    sale->onCommitClicked(nullptr);
    ASSERT_EQ(1u, receivedFrames(1).size());
    // Result 1, then two rewards, each a byte, a 16-bit id and a 32-bit amount; the first is read
    // back below as id 20007 with amount 600.
    ASSERT_TRUE(server.push(10415, Bytes().u8(1).u16(2).u8(1).u16(20007).u32(600).u8(2).u16(12).u32(1).data));
    ASSERT_TRUE(pumpUntil([&] { return sale->getSubLayer() != nullptr; }));
    auto* popup = dynamic_cast<QD_LayerRewardMore*>(sale->getSubLayer());
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(2u, popup->getRewardValues()->count());
    auto* coin = static_cast<RewardTempleteValue*>(popup->getRewardValues()->objectAtIndex(0));
    EXPECT_EQ(20007, coin->getValueID());
    EXPECT_EQ(600u, coin->getNumber());
    EXPECT_FALSE(waiting());
    EXPECT_EQ("0", count(sale));
    EXPECT_EQ(without(reversed(order()), {4}), uids(sale->getCandidates()));
    EXPECT_EQ(nullptr, ger(1)) << "the store removed the sold generals";
    // Six owned less the sold 1 and 3 and the line-up's 4 leaves 2, 5 and 6.
    EXPECT_EQ(3u, sale->getCandidates()->count());
}

TEST_F(SaleWindow, RefusalsShowTheirBoxAndOtherAnswersOnlyEndTheWait)
{
    connect();
    ownSample();
    QD_LayerGerSell* sale = openOver(QD_LayerGerSell::create());
    struct Case {
        std::vector<uint8_t> body;
        const char* text;
    };
    // A null text stands for no box. The last case is an empty body, which lacks even the result
    // byte and must still end the wait.
    const Case cases[] = {
        {{2}, "精灵不存在"}, {{3}, "某个精灵不能卖"}, {{4}, "未知原因"}, {{0}, nullptr}, {{5}, nullptr}, {{255}, nullptr}, {{}, nullptr},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        sale->addToSell(1);
        sale->onCommitClicked(nullptr);
        ++sent;
        // Received frames add up over the loop, so round n expects n of them.
        ASSERT_EQ(sent, receivedFrames(sent).size());
        ASSERT_TRUE(waiting());
        ASSERT_TRUE(server.push(10415, c.body));
        ASSERT_TRUE(pumpUntil([&] { return !waiting() || !boxTexts().first.empty(); })) << (c.text ? c.text : "none");
        EXPECT_FALSE(waiting()) << "every answer ends the wait";
        if (c.text) {
            EXPECT_EQ("失败", boxTexts().first);
            EXPECT_EQ(c.text, boxTexts().second);
        } else {
            EXPECT_EQ("", boxTexts().first);
        }
        EXPECT_EQ(nullptr, sale->getSubLayer());
        EXPECT_NE(nullptr, ger(1)) << "nothing sold";
        // A box left open would satisfy the next round's pump condition at once and break the
        // cases that expect none.
        clearPopups();
    }
}

TEST_F(SaleWindow, TheGeneralListsSaleButtonOpensItAndClosingRefreshesTheList)
{
    ownSample();
    QD_NodeGerList* list = openOver(QD_NodeGerList::create(0, 0, 1));
    list->onSoldClick(nullptr);
    EXPECT_EQ(nullptr, list->getParent()) << "covered by the sale window";
    // The list is off the scene and comes back only when the sale window closes, so the test holds
    // its own reference until the last check.
    list->retain();
    QD_LayerGerSell* top = nullptr;
    // The search goes on after a match, so the last sale window in the scene's child order is the
    // one used.
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<QD_LayerGerSell*>(static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i))))
            top = found;
    ASSERT_NE(nullptr, top);
    top->onBackClicked(nullptr);
    EXPECT_NE(nullptr, list->getParent());
    EXPECT_TRUE(list->isDirty());
    list->release();
}

}  // namespace
