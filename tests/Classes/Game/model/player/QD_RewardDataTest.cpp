// The reward block: its wire layout, short blocks cut at every field, the
// conversion to reward values, the named lines and (id, number) entries, and
// showing it over the main scene's current window.

#include <gtest/gtest.h>

#include "Common/SerBuffer.h"
#include "Classes/Game/ui/widgets/WidgetFixture.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "model/player/QD_RewardData.h"

namespace {

using playertest::Bytes;
using widgettest::WidgetTest;

// Sets the bytes directly, so reading starts at position 0. The buffer holds its own copy and does
// not depend on the builder afterwards.
SerBuffer bufferOf(const std::vector<uint8_t>& bytes)
{
    SerBuffer buf;
    buf.m_vecData = bytes;
    return buf;
}

/// A block with the five amounts, item views (id, level, rank, number) and
/// general views (rank, level, type).
Bytes block(std::vector<uint32_t> amounts, std::vector<std::array<uint16_t, 4>> items,
            std::vector<std::array<uint16_t, 3>> generals)
{
    Bytes bytes;
    // No count stands before the amounts, so callers must pass exactly five: coin, role
    // experience, general experience, gold, reputation. Any other number would shift the two
    // counts and whatever follows them.
    for (uint32_t amount : amounts) bytes.u32(amount);
    bytes.u16(items.size());
    for (const auto& item : items) bytes.u16(item[0]).u8(item[1]).u8(item[2]).u16(item[3]);
    bytes.u16(generals.size());
    for (const auto& ger : generals) bytes.u16(ger[0]).u16(ger[1]).u16(ger[2]);
    return bytes;
}

// Flattens the converted values to (type, id, number), where type 1 is an item or currency and
// type 2 a general. The cast is unchecked and relies on the conversion adding nothing but
// RewardTempleteValue objects.
std::vector<std::tuple<int, int, unsigned>> converted(const QD_RewardData& record)
{
    auto* list = engine::CCArray::create();
    record.convert2TemplateValueArray(list);
    std::vector<std::tuple<int, int, unsigned>> out;
    for (engine::CCObject* object : *list) {
        auto* value = static_cast<RewardTempleteValue*>(object);
        out.emplace_back(value->getType(), value->getValueID(), value->getNumber());
    }
    return out;
}

using RewardBlock = WidgetTest;

TEST_F(RewardBlock, ReadsExactlyItsBytesInWireOrder)
{
    // The numbers differ within each view, so two swapped fields would not go unnoticed.
    Bytes bytes = block({1, 2, 3, 4, 5}, {{1001, 7, 12, 3}, {2010, 0, 0, 30}}, {{13, 40, 10}});
    bytes.u8(0xAB);  // the enclosing reply reads on from here
    SerBuffer buf = bufferOf(bytes.data);
    QD_RewardData* record = QD_RewardData::create(&buf);
    ASSERT_NE(nullptr, record);
    // 24 bytes are fixed: five amounts of 4 and two counts of 2. Two items and one general add 6
    // each, which makes 42.
    EXPECT_EQ(24u + 6 * 2 + 6 * 1, buf.m_nReadPos);
    uint8_t next = 0;
    ASSERT_TRUE(buf.ReadUINT8(&next));
    EXPECT_EQ(0xAB, next);
    EXPECT_EQ(1u, record->coin);
    EXPECT_EQ(2u, record->roleExp);
    EXPECT_EQ(3u, record->gerExp);
    EXPECT_EQ(4u, record->gold);
    EXPECT_EQ(5u, record->reputation);
    ASSERT_EQ(2u, record->itemViews.size());
    EXPECT_EQ(1001, record->itemViews[0].itemTypeID);
    EXPECT_EQ(7, record->itemViews[0].itemLevel);
    EXPECT_EQ(12, record->itemViews[0].itemRank);
    EXPECT_EQ(3, record->itemViews[0].itemNum);
    ASSERT_EQ(1u, record->gerViews.size());
    EXPECT_EQ(13, record->gerViews[0].gerRank);
    EXPECT_EQ(40, record->gerViews[0].gerLevel);
    EXPECT_EQ(10, record->gerViews[0].gerTypeID);
    // Without a buffer no record is created.
    EXPECT_EQ(nullptr, QD_RewardData::create(nullptr));
}

TEST_F(RewardBlock, ShortBlocksKeepWhatWasReadWhole)
{
    const Bytes whole = block({1, 2, 3, 4, 5}, {{1001, 1, 1, 3}, {1002, 1, 1, 4}}, {{0, 1, 10}, {0, 1, 11}});
    // Item views end at 24 + 6k (k = 1, 2), general views at 38 + 6k.
    for (std::size_t cut = 0; cut <= whole.data.size(); ++cut) {
        SerBuffer buf = bufferOf(std::vector<uint8_t>(whole.data.begin(), whole.data.begin() + cut));
        // A new record for each length, so that an amount not reached still shows its starting
        // value of 0.
        QD_RewardData record;
        EXPECT_TRUE(record.init(&buf)) << cut;
        // The amounts take 20 bytes and the item count 2, so items are complete at 28 and 34
        // bytes. The general count takes the next 2, so generals are complete at 42 and 48. At 27
        // bytes (27 - 22) / 6 is 0, at 28 it is 1; the minimum holds the result at the two views
        // that were sent.
        const std::size_t items = cut < 22 ? 0 : std::min<std::size_t>(2, (cut - 22) / 6);
        const std::size_t generals = cut < 36 ? 0 : std::min<std::size_t>(2, (cut - 36) / 6);
        EXPECT_EQ(items, record.itemViews.size()) << "cut at " << cut;
        EXPECT_EQ(generals, record.gerViews.size()) << "cut at " << cut;
        EXPECT_EQ(cut >= 4 ? 1u : 0u, record.coin) << cut;
        EXPECT_EQ(cut >= 20 ? 5u : 0u, record.reputation) << cut;
        // A failed read must not push the position past the end of the data.
        EXPECT_LE(buf.m_nReadPos, cut);
    }
    // Counts of 65535 over short bodies.
    Bytes huge;
    // The count claims 65535 items, but the body has one whole item and 2 bytes of a second. The
    // partial item is dropped, and no general count is left to read.
    huge.u32(0).u32(0).u32(0).u32(0).u32(0).u16(65535).u16(1001).u8(0).u8(0).u16(2).u16(7);
    SerBuffer buf = bufferOf(huge.data);
    QD_RewardData record;
    EXPECT_TRUE(record.init(&buf));
    EXPECT_EQ(1u, record.itemViews.size());
    EXPECT_TRUE(record.gerViews.empty());
    Bytes hugeGers = block({0, 0, 0, 0, 0}, {}, {});
    // Replaces the general count, the last 2 bytes, with 65535 and adds 2 bytes, too few for one
    // general.
    hugeGers.cut(2).u16(65535).u16(5);
    SerBuffer gerBuf = bufferOf(hugeGers.data);
    // The same record is used again, so the item from the previous block must be gone as well.
    EXPECT_TRUE(record.reset(&gerBuf));
    EXPECT_TRUE(record.itemViews.empty());
    EXPECT_TRUE(record.gerViews.empty());
}

TEST_F(RewardBlock, ConversionOrderAndTheTwoLists)
{
    SerBuffer buf = bufferOf(block({100, 200, 300, 400, 500}, {{2010, 3, 4, 30}, {1001, 0, 0, 2}, {4242, 0, 0, 1}},
                                   {{13, 40, 10}, {0, 1, 999}})
                                 .data);
    QD_RewardData record;
    ASSERT_TRUE(record.init(&buf));
    using V = std::tuple<int, int, unsigned>;
    // Currencies come first under fixed item ids, in wire order, followed by items and then
    // generals. An item's level and rank are not carried over, and each general counts as 1. Ids
    // 4242 and 999 stay in, although they have no template.
    const std::vector<V> expected = {V{1, 20007, 100}, V{1, 21103, 200}, V{1, 21104, 300}, V{1, 20008, 400},
                                     V{1, 20006, 500}, V{1, 2010, 30},   V{1, 1001, 2},    V{1, 4242, 1},
                                     V{2, 10, 1},      V{2, 999, 1}};
    EXPECT_EQ(expected, converted(record));

    std::vector<p_items> lines;
    ASSERT_TRUE(record.getAllItemsDetail(lines));
    struct Line {
        const char* name;
        const char* icon;
        uint32_t num;
        bool piece;
    };
    // The detail lines use their own order: coin, general experience, role experience, reputation,
    // gold, then items and generals. That is why 300 stands before 200 and 500 before 400.
    const Line want[] = {{"金币", "item_coin.png", 100, false},     {"精灵经验", "item_exp.png", 300, false},
                         {"训练师经验", "item_exp.png", 200, false}, {"徽章", "item_badge.png", 500, false},
                         {"钻石", "item_gold.png", 400, false},     {"焰尾狐碎片", "item_piece.png", 30, true},
                         {"火焰之剑", "item_sword.png", 2, false},  {"焰尾狐", "head_10_1.png", 1, false}};
    // Ten values went in; 4242 and 999 have no template to give a name or icon, which leaves eight
    // lines.
    ASSERT_EQ(std::size(want), lines.size()) << "unknown templates are skipped";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(want[i].name, lines[i].name) << i;
        EXPECT_EQ(want[i].icon, lines[i].icon) << i;
        EXPECT_EQ(want[i].num, lines[i].num) << i;
        EXPECT_EQ(want[i].piece, lines[i].isPiece) << i;
    }

    std::vector<PropInfo> entries;
    ASSERT_TRUE(record.getAllItemsPropInfo(entries));
    // This list puts generals before items, leaves out the five currencies and keeps ids without a
    // template.
    const std::pair<int, int> ids[] = {{10, 1}, {999, 1}, {2010, 30}, {1001, 2}, {4242, 1}};
    ASSERT_EQ(std::size(ids), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(ids[i].first, entries[i].id) << i;
        EXPECT_EQ(ids[i].second, entries[i].num) << i;
    }
}

TEST_F(RewardBlock, CurrencyLinesWithoutTheirTemplatesAreSkipped)
{
    // The item table now knows gold alone, so the other four currencies have no name or icon to
    // show.
    downloaded("xml/item/item.xml", "<Items><Item Id=\"20008\" Type=\"19\" Name=\"钻石\" Icon=\"item_gold.png\" "
                                    "Star=\"5\"/></Items>");
    SerBuffer buf = bufferOf(block({1, 2, 3, 4, 5}, {}, {}).data);
    QD_RewardData record;
    ASSERT_TRUE(record.init(&buf));
    std::vector<p_items> lines;
    ASSERT_TRUE(record.getAllItemsDetail(lines));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("钻石", lines[0].name);
    EXPECT_EQ(5u, converted(record).size()) << "the conversion reads no template";
}

TEST_F(RewardBlock, EmptyBlockShowsNothing)
{
    // A window is present, so the false result below comes from the empty block and not from a
    // missing place to show it.
    mainSceneWith(QD_LayerWindow::create());
    SerBuffer buf = bufferOf(block({0, 0, 0, 0, 0}, {}, {}).data);
    QD_RewardData* record = QD_RewardData::create(&buf);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(24u, buf.m_nReadPos);
    EXPECT_FALSE(record->showReward());
    std::vector<p_items> lines;
    std::vector<PropInfo> entries;
    EXPECT_FALSE(record->getAllItemsDetail(lines));
    EXPECT_FALSE(record->getAllItemsPropInfo(entries));
}

TEST_F(RewardBlock, ShowsTheRightPopUpOnTheCurrentWindow)
{
    QD_LayerWindow* current = QD_LayerWindow::create();
    // The pop-up goes on the main layer's current sub-layer, so that link is checked before
    // anything is shown.
    QD_LayerWindow* main = mainSceneWith(current);
    ASSERT_EQ(current, main->getSubLayer());

    // One general alone: the general form through createGer (it plays row 5).
    SerBuffer one = bufferOf(block({0, 0, 0, 0, 0}, {}, {{13, 40, 10}}).data);
    ASSERT_TRUE(QD_RewardData::create(&one)->showReward());
    auto* ger = dynamic_cast<QD_LayerRewardOne*>(current->getSubLayer());
    ASSERT_NE(nullptr, ger);
    EXPECT_EQ(current, ger->getParent()) << "pushed on the current window, not replacing it";
    EXPECT_EQ(2, ger->getType());
    EXPECT_EQ(10, ger->getTypeID());
    EXPECT_EQ(1u, ger->getNum());
    // The block sent rank 13, but the pop-up for a general reports rank 0.
    EXPECT_EQ(0, ger->getRank());
    EXPECT_EQ(std::vector<std::string>{"sounds/reward_one.wav once"}, sounds.effects);
    // Confirming takes the pop-up off the window. Each step does this before the next one, so
    // getSubLayer() below returns the new pop-up.
    ger->onCommitClicked(nullptr, 0);
    EXPECT_EQ(nullptr, current->getSubLayer());
    EXPECT_EQ(main, current->getParent()) << "the window underneath stays";

    // Coin alone: the plain pop-up, silently.
    SerBuffer coin = bufferOf(block({500, 0, 0, 0, 0}, {}, {}).data);
    ASSERT_TRUE(QD_RewardData::create(&coin)->showReward());
    auto* item = dynamic_cast<QD_LayerRewardOne*>(current->getSubLayer());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(1, item->getType());
    EXPECT_EQ(20007, item->getTypeID());
    EXPECT_EQ(500u, item->getNum());
    // The count is still 1 from the general's sound, so the coin pop-up added none.
    EXPECT_EQ(1u, sounds.effects.size());
    item->onCommitClicked(nullptr, 0);

    // Gold and one item: the several-rewards pop-up, diamonds first.
    SerBuffer more = bufferOf(block({0, 0, 0, 10, 0}, {{1001, 5, 2, 1}}, {}).data);
    ASSERT_TRUE(QD_RewardData::create(&more)->showReward());
    auto* several = dynamic_cast<QD_LayerRewardMore*>(current->getSubLayer());
    ASSERT_NE(nullptr, several);
    // Amounts of 0 produce no value: of the five currencies just gold is listed, next to the one
    // item.
    ASSERT_EQ(2u, several->getRewardValues()->count());
    auto* first = static_cast<RewardTempleteValue*>(several->getRewardValues()->objectAtIndex(0));
    EXPECT_EQ(20008, first->getValueID());
    EXPECT_EQ(10u, first->getNumber());
    EXPECT_EQ(1001, static_cast<RewardTempleteValue*>(several->getRewardValues()->objectAtIndex(1))->getValueID());
}

TEST_F(RewardBlock, WithoutAPlaceNothingIsShown)
{
    // One record serves both attempts, since a refused showReward() leaves its amounts in place.
    SerBuffer buf = bufferOf(block({500, 0, 0, 0, 0}, {}, {}).data);
    QD_RewardData* record = QD_RewardData::create(&buf);
    EXPECT_FALSE(record->showReward()) << "no main-scene layer";
    EXPECT_FALSE(QD_RewardData::pushRewardLayer(nullptr));
    // From here a main layer exists but has no sub-layer, which is the second way to lack a place.
    QD_LayerWindow* main = mainSceneWith(nullptr);
    EXPECT_FALSE(record->showReward()) << "no current sub-layer";
    // The main layer must not serve as a substitute parent for the pop-up.
    EXPECT_EQ(0u, main->getChildrenCount());
}

TEST_F(RewardBlock, ResetLeavesOnlyTheNewBlock)
{
    // The first block fills every field and both lists, so anything the reset leaves behind would
    // be visible.
    SerBuffer three = bufferOf(block({9, 9, 9, 9, 9}, {{1001, 0, 0, 1}, {1002, 0, 0, 1}, {1003, 0, 0, 1}}, {{0, 1, 10}}).data);
    QD_RewardData* record = QD_RewardData::create(&three);
    ASSERT_EQ(3u, record->itemViews.size());
    SerBuffer one = bufferOf(block({0, 0, 0, 0, 1}, {{4001, 0, 0, 2}}, {}).data);
    ASSERT_TRUE(record->reset(&one));
    ASSERT_EQ(1u, record->itemViews.size());
    EXPECT_EQ(4001, record->itemViews[0].itemTypeID);
    EXPECT_TRUE(record->gerViews.empty());
    // Coin went from 9 to 0 and reputation from 9 to 1: amounts are replaced, not added up.
    EXPECT_EQ(0u, record->coin);
    EXPECT_EQ(1u, record->reputation);
}

}  // namespace
