/*
 * Checks the six-card draw by sending it server replies and comparing the cards, the current turn
 * and the tickets left in the bag. An 11102 list deals the cards; 11106 turns one, 11121 turns the
 * rest and 11108 deals anew. The turn is one more than the number of cards taken, and it selects
 * the cost row that a draw pays.
 */
#include "model/shop/QD_CallGeneralData.h"

#include <gtest/gtest.h>

#include <tuple>

#include "Classes/Game/features/shop/ShopFixture.h"

namespace {

using shoptest::Bytes;
using shoptest::deliver;

/// (type, id, num, taken) of a card.
using Card = std::tuple<int, unsigned int, unsigned int, bool>;

class CallGeneralData : public shoptest::ShopTest {
protected:
    void TearDown() override
    {
        // The singleton outlives a test unless it is destroyed. It goes before the base fixture is
        // torn down, so the next test starts with fresh cards.
        QD_CallGeneralData::destroyInstance();
        ShopTest::TearDown();
    }
    QD_CallGeneralData* cards() { return QD_CallGeneralData::getInstance(); }

    /// The cards by position 0..5 (a missing position reads as all zero).
    std::vector<Card> byPosition()
    {
        std::vector<Card> out;
        for (uint8_t pos = 0; pos < 6; ++pos) {
            sCallGeneralCard* c = cards()->queryCallGeneralCard(pos);
            out.push_back(c ? Card{c->getType(), c->getID(), c->getNum(), c->getIsTaked()} : Card{});
        }
        return out;
    }
    /// An 11102 body: taken (pos, kind, value) then hidden (kind, value).
    static Bytes list(const std::vector<std::tuple<int, int, uint32_t>>& taken,
                      const std::vector<std::pair<int, uint32_t>>& hidden)
    {
        // A taken record is 6 bytes and a hidden one 5. The counts are taken from the vectors and
        // so match the rows; tests that need a mismatch cut the result or write the body by hand.
        Bytes body;
        body.u16(taken.size());
        for (const auto& [pos, kind, value] : taken) body.u8(pos).u8(kind).u32(value);
        body.u16(hidden.size());
        for (const auto& [kind, value] : hidden) body.u8(kind).u32(value);
        return body;
    }
    /// Tickets (item 21109, the cost item of the sample cost table) in the bag.
    static unsigned int tickets() { return ItemManager::getInstance()->getItemEntityCount(21109); }
};

TEST_F(CallGeneralData, AListDealsSixCardsTakenByPositionAndHiddenPrizesIntoTheFreeOnes)
{
    cards()->setcanCallGeneral(true);
    // Kinds 1 and 2 carry an id and count as one piece. Kinds 3, 4 and 5 carry an amount and
    // become items 20008, 20007 and 20006, so (4, 100) is dealt as 100 of item 20007. Hidden
    // prizes fill positions 0, 2, 3 and 5, around the taken 1 and 4.
    deliver(cards(), 11102, list({{4, 1, 10}, {1, 3, 500}, {6, 2, 1}, {255, 2, 1}}, {{2, 20001}, {4, 100}, {5, 7}, {0, 9}, {2, 21108}}));
    EXPECT_FALSE(cards()->getcanCallGeneral());
    ASSERT_EQ(cards()->getCards()->count(), 6u);
    EXPECT_EQ(byPosition(), (std::vector<Card>{Card{2, 20001, 1, false}, Card{2, 20008, 500, true},
                                               Card{2, 20007, 100, false}, Card{2, 20006, 7, false},
                                               Card{1, 10, 1, true}, Card{2, 21108, 1, false}}))
        << "positions 6 and 255 skipped; the kind-0 prize left its card free for the next";
    // Of four taken records only two have a valid position, so the turn is 2 + 1.
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 3);

    std::vector<std::pair<int, uint32_t>> six;
    for (uint32_t id = 1; id <= 7; ++id) six.push_back({1, id});
    deliver(cards(), 11102, list({}, six));
    EXPECT_EQ(byPosition(), (std::vector<Card>{Card{1, 1, 1, false}, Card{1, 2, 1, false}, Card{1, 3, 1, false},
                                               Card{1, 4, 1, false}, Card{1, 5, 1, false}, Card{1, 6, 1, false}}))
        << "the seventh prize is dropped";
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 1);
}

TEST_F(CallGeneralData, CutListsKeepTheWholeRecordsBeforeTheCut)
{
    deliver(cards(), 11102, list({}, {{1, 1}, {1, 2}}));
    deliver(cards(), 11102, Bytes());
    EXPECT_EQ(std::get<1>(byPosition()[1]), 2u) << "an empty body changes nothing";

    Bytes cut = list({{0, 1, 5}}, {{1, 6}, {1, 7}});
    // Two of the last prize's five bytes go, which leaves its kind and half its value.
    cut.cut(2);
    deliver(cards(), 11102, cut);
    EXPECT_EQ(byPosition(), (std::vector<Card>{Card{1, 5, 1, true}, Card{1, 6, 1, false}, Card{}, Card{}, Card{},
                                               Card{}}))
        << "the cut prize is not dealt";
    // Unlike an empty body, this one has a count and so replaces the old deal. No whole record
    // follows, so no card is taken and the turn falls from 2 to 1.
    deliver(cards(), 11102, Bytes().u16(65535).u8(3));
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 1);
    EXPECT_EQ(cards()->getCards()->count(), 6u);
}

TEST_F(CallGeneralData, ASingleDrawPutsThePrizeAtTheChosenPositionAndPaysForTheCurrentTurn)
{
    ownItems({{1, 21109, 10}});
    deliver(cards(), 11102, list({{5, 2, 20001}}, {{1, 10}, {1, 11}, {1, 12}, {1, 11}, {2, 21108}}));
    cards()->setcanCallGeneral(true);
    // Puts up the waiting message that the reply has to take down.
    QD_Message::sharedQD_Message()->showMessage("", 10);

    // Turn 2 costs 2; the server's prize (general 11) lies at 1 and again at 3.
    deliver(cards(), 11106, Bytes().u8(1).u8(4).u16(1).u8(1).u32(11));
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(cards()->getcanCallGeneral());
    // One card was taken, so this was turn 2: 10 - 2 = 8.
    EXPECT_EQ(tickets(), 8u);
    EXPECT_EQ(byPosition(), (std::vector<Card>{Card{1, 10, 1, false}, Card{2, 21108, 1, false}, Card{1, 12, 1, false},
                                               Card{1, 11, 1, false}, Card{1, 11, 1, true},
                                               Card{2, 20001, 1, true}}))
        << "the first equal card made way; the chosen position's card moved to 1";
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 3);

    // The prize already at the chosen position: nothing else moves.
    deliver(cards(), 11106, Bytes().u8(1).u8(2).u16(1).u8(1).u32(12));
    EXPECT_EQ(std::get<3>(byPosition()[2]), true);
    EXPECT_EQ(std::get<1>(byPosition()[0]), 10u);
    EXPECT_EQ(std::get<1>(byPosition()[3]), 11u);
    // Two cards were taken by then, so the draw cost 3: 8 - 3 = 5.
    EXPECT_EQ(tickets(), 5u);

    // No prize: cards stand, the turn is still paid.
    deliver(cards(), 11106, Bytes().u8(1).u8(0).u16(0));
    // Three cards are taken, so turn 4 is paid: 5 - 4 = 1. No card was turned this time, so the
    // turn stays at 4.
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 4);
    EXPECT_EQ(tickets(), 1u);
}

TEST_F(CallGeneralData, AOneKeyDrawTakesTheRestAndPaysEveryTurnLeftFromAllStacks)
{
    // Two stacks of the cost item: the deduction takes from both.
    ownItems({{1, 21109, 10}, {2, 21109, 10}});
    deliver(cards(), 11102, list({{0, 1, 10}, {1, 1, 11}}, {{1, 12}, {1, 13}, {1, 14}, {1, 15}}));
    Bytes body;
    body.u8(1).u16(4);
    for (int pos = 2; pos < 6; ++pos) body.u8(pos).u8(2).u32(20000 + pos);
    deliver(cards(), 11121, body);
    // The 18 tickets exceed either stack of 10, and 2 of the 20 remain.
    EXPECT_EQ(tickets(), 2u) << "rows 3 to 6: 3 + 4 + 5 + 6";
    // With all six cards taken the turn is 7, past the last cost row, so the sum from there on is
    // 0. From turn 1 it is 1 + 2 + 3 + 4 + 5 + 6 = 21.
    EXPECT_EQ(cards()->queryCurrentCallGeneralTurn(), 7);
    EXPECT_EQ(byPosition()[5], (Card{2, 20005, 1, true}));
    EXPECT_EQ(cards()->queryAllCallGeneralNumber(7), 0);
    EXPECT_EQ(cards()->queryAllCallGeneralNumber(1), 21);
}

TEST_F(CallGeneralData, AMissingCostRowKeepsThePreviousRow)
{
    table("description/callgeneral_cost.xml", "callgeneral_cost",
          "<item index=\"1\" num=\"2\" costItem=\"21109\" costRatio=\"7\" costBackItem=\"8\"/>\n");
    const sCallGeneralCost& first = cards()->queryCallGeneralCost(1);
    EXPECT_EQ(first.num, 2);
    EXPECT_EQ(first.costItem, 21109);
    EXPECT_EQ(first.costRatio, 7);
    EXPECT_EQ(first.costBackItem, 8);
    // The table has only row 1, so asking for row 4 still gives its num of 2.
    EXPECT_EQ(cards()->queryCallGeneralCost(4).num, 2);
}

TEST_F(CallGeneralData, FailedDrawsAskToShopOrShowTheirTipAndChangeNothing)
{
    ownItems({{1, 21109, 10}});
    deliver(cards(), 11102, list({}, {{1, 10}, {1, 11}}));
    cards()->setcanCallGeneral(true);
    // The single and the one-key draw share their failure texts: 2 means too few tickets, 3 a card
    // already turned.
    for (uint16_t reply : {11106, 11121}) {
        deliver(cards(), reply, Bytes().u8(2));
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("提示"), std::string("探宝令不足，是否前往商店购买？")))
            << reply;
        auto* two = box();
        ASSERT_NE(two, nullptr);
        clearPopups();
        deliver(cards(), reply, Bytes().u8(3));
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("提示"), std::string("这张牌已经翻开了"))) << reply;
        clearPopups();
    }
    deliver(cards(), 11108, Bytes().u8(2));
    EXPECT_EQ(boxTexts().second, "钻石不足，无法刷新");
    clearPopups();
    // After five refusals the tickets, the draw flag and the dealt cards are all as before.
    EXPECT_EQ(tickets(), 10u);
    EXPECT_TRUE(cards()->getcanCallGeneral());
    EXPECT_EQ(std::get<1>(byPosition()[1]), 11u);

    // A refresh body has only hidden prizes, with no taken part. One prize fills position 0, and
    // the old card at position 1 is cleared, not kept.
    deliver(cards(), 11108, Bytes().u8(1).u16(1).u8(4).u32(30));
    EXPECT_EQ(byPosition()[0], (Card{2, 20007, 30, false}));
    EXPECT_EQ(std::get<1>(byPosition()[1]), 0u);
    EXPECT_FALSE(cards()->getcanCallGeneral());
}

}  // namespace
