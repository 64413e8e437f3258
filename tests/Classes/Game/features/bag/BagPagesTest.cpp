// The bag's pages against the fake game server: the piece row and the union
// window (order, texts, the union request and its reply), the equipment
// page's tabs, the items page's formulas and boxes, the formula row, and
// both sale windows with their marks, requests and replies.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/features/player/BagFixture.h"
#include "CCBReader/CCBSelectorNames.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "model/growth/PieceOrder.h"
#include "features/growth/QD_LayerGerUnion.h"
#include "features/growth/QD_LayerItemUnionUnit.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemData.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/player/QD_LayerShowPic.h"
#include "features/growth/QD_NodeGerList.h"
#include "features/bag/JN_LayerSale.h"
#include "features/bag/JN_LayerSaleList.h"
#include "features/bag/JN_NodeSaleUnit.h"
#include "features/bag/QD_LayerListEquip.h"
#include "features/bag/QD_LayerListItemSale.h"
#include "features/bag/QD_LayerListOther.h"
#include "model/shop/QD_ShopManager.h"

namespace {

using bagtest::Bytes;

// Fixture for bag windows driven by hand: a test fills the bag, opens a page in a window slot,
// calls its button handlers and looks at labels, requests and the slot's current layer. Replies go
// in two ways. `deliver` hands a body to one receiver, so the item store doesn't hear of it, while
// `server.push` sends it through the connection to the store and the window alike. Several pages
// refresh on their next tick, so tests pump frames before reading them.
class BagPages : public bagtest::BagTest {
protected:
    std::vector<uint16_t> ids(const std::vector<ItemData*>& list)
    {
        std::vector<uint16_t> out;
        for (ItemData* item : list) out.push_back(item->getItemID());
        return out;
    }
    std::vector<uint16_t> ids(engine::CCArray* list)
    {
        std::vector<uint16_t> out;
        // The cast is unchecked, so the array must hold ItemData and nothing else.
        for (engine::CCObject* object : *list) out.push_back(static_cast<ItemData*>(object)->getItemID());
        return out;
    }
    /// The first label under `root` that reads `text` and is shown with all its parents.
    static engine::CCLabelTTF* shownLabel(engine::CCNode* root, const std::string& text)
    {
        // A std::function is used because the lambda calls itself through the captured variable.
        std::function<engine::CCLabelTTF*(engine::CCNode*)> find = [&](engine::CCNode* node) -> engine::CCLabelTTF* {
            // A hidden node ends the search of its whole branch. A label that is visible by its
            // own flag but sits under a hidden parent is therefore not found.
            if (!node->isVisible()) return nullptr;
            auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
            if (label && text == label->getString()) return label;
            if (node->getChildren())
                for (engine::CCObject* child : *node->getChildren())
                    if (engine::CCLabelTTF* found = find(static_cast<engine::CCNode*>(child))) return found;
            return nullptr;
        };
        return find(root);
    }
    /// A node's left and right edge on the screen.
    static std::pair<float, float> span(engine::CCNode* node)
    {
        // Both edges are converted from the node's own space, so its anchor and the position and
        // scale of its parents are counted in.
        const float left = node->convertToWorldSpace(engine::CCPoint(0, 0)).x;
        return {left, node->convertToWorldSpace(engine::CCPoint(node->getContentSize().width, 0)).x};
    }
    QD_LayerItemUnionUnit* unionRow(uint64_t uid)
    {
        QD_LayerItemUnionUnit* row = QD_LayerItemUnionUnit::create();
        // ASSERT can't be used in a function that returns a value, so a failed creation is
        // reported here by an expectation.
        EXPECT_NE(nullptr, row);
        scene->addChild(row);
        row->setData(items()->getItemDataByUID(uid));
        return row;
    }
    // Null while no reward window is on the scene, which the tests use to show that a reply was
    // ignored.
    QD_LayerRewardOne* rewardOnScene() { return find<QD_LayerRewardOne>(scene); }
};

TEST_F(BagPages, ThePieceRowTellsWhatAUnionNeeds)
{
    struct Case {
        uint16_t piece;
        uint16_t owned;
        uint16_t universal;  // of 21142, the star-4 general universal piece
        const char* num;
        bool enough;
        const char* hint;    // null: hidden
    };
    // Piece 2001 needs 10 and lets universal pieces stand in for 3 at most. With 8 owned, 2 are
    // missing: two universal pieces fill the gap and one doesn't. With 6 owned, 4 are missing,
    // which is over the limit even with nine at hand. With 25 owned no universal piece is needed,
    // so the hint is hidden.
    const Case cases[] = {
        {2001, 8, 2, "8/10", true, "额外消耗2个Any 4可以合成"},
        {2001, 8, 1, "8/10", false, "最多只能使用3个Any 4"},
        {2001, 6, 9, "6/10", false, "最多只能使用3个Any 4"},
        {2001, 25, 0, "25/10", true, nullptr},
        {2103, 5, 0, "5/0", false, nullptr},  // a piece that makes nothing divides by nothing
    };
    for (const Case& c : cases) {
        std::vector<Owned> owned = {{71, c.piece, 0, 0, 0, c.owned}};
        // A count of 0 adds no stack at all, so these cases test a missing record and not an empty
        // one.
        if (c.universal) owned.push_back({72, 21142, 0, 0, 0, c.universal});
        bag(owned);
        QD_LayerItemUnionUnit* row = unionRow(71);
        EXPECT_EQ(c.num, text(row->getNumLabel())) << c.num;
        EXPECT_EQ(c.enough, visible(row->getEnoughNode())) << c.num << " " << c.universal;
        EXPECT_EQ(c.hint != nullptr, visible(row->getNeedPieceLabel())) << c.num;
        if (c.hint) {
            EXPECT_EQ(c.hint, text(row->getNeedPieceLabel()));
        }
        // The row is taken off so that each case has one row on the scene.
        row->removeFromParentAndCleanup(true);
    }
}

TEST_F(BagPages, ThePieceRowSendsTheUnionOfItsItem)
{
    bag({{71, 2001, 0, 0, 0, 12}});
    QD_LayerItemUnionUnit* row = unionRow(71);
    row->onSoldClick(nullptr);
    auto sent = requests(10631);
    ASSERT_EQ(1u, sent.size());
    // The request names the type id and not the uid 71: 2001 is 0x07D1, sent with the high byte
    // first.
    EXPECT_EQ((testsupport::ByteVector{0x07, 0xD1}), sent[0].body);
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag)) << "the waiting indicator";
}

TEST_F(BagPages, TheUnionWindowListsStacksThatCanUniteFirstAndShowsTheGeneralMade)
{
    // Fox pieces 25 and 30 (unite: 10 and 30 needed), owl pieces 9 and 7
    // (cannot), an empty stack, and universal pieces.
    bag({{71, 2003, 0, 0, 0, 7}, {72, 2002, 0, 0, 0, 9}, {73, 2004, 0, 0, 0, 30}, {74, 2001, 0, 0, 0, 25},
         {75, 2002, 0, 0, 0, 0}, {76, 21141, 0, 0, 0, 4}, {77, 21143, 0, 0, 0, 1}});
    QD_LayerGerUnion* window = QD_LayerGerUnion::create();
    ASSERT_NE(nullptr, window);
    QD_LayerWindow* slot = host(window);
    // 2001 stands before 2004 although its stack is smaller (25 against 30), because stacks that
    // can unite go by their result. Among the others 9 comes before 7. The empty stack 75 and the
    // universal pieces are not listed.
    EXPECT_EQ((std::vector<uint16_t>{2001, 2004, 2002, 2003}), ids(window->getList()))
        << "those that can first by result, then the larger stack";
    EXPECT_EQ("4", text(window->getShowNode()));
    // The count says what it counts, between it and the universal pieces.
    engine::CCLabelTTF* caption = shownLabel(window, "种碎片");
    engine::CCLabelTTF* universal = shownLabel(window, "万能碎片");
    ASSERT_NE(nullptr, caption) << "the count of stacks is captioned";
    ASSERT_NE(nullptr, universal);
    // The count must end before the caption begins, and the caption before the universal pieces,
    // so that the number reads as belonging to the caption.
    EXPECT_LT(span(window->getShowNode()).second, span(caption).first);
    EXPECT_LT(span(caption).second, span(universal).first);
    // The labels are asked by star: 21141 is the piece for star 3 and 21143 the one for star 5.
    // The bag has none for star 4, which must read 0 and not stay blank.
    EXPECT_EQ("4", text(window->getUniversalLabel(3)));
    EXPECT_EQ("0", text(window->getUniversalLabel(4)));
    EXPECT_EQ("1", text(window->getUniversalLabel(5)));
    EXPECT_TRUE(visible(window->getNodeGer()));
    EXPECT_EQ("3", text(window->getGerNumber())) << "two of 25 and one of 30";
    // The tab of the window that is open is disabled, as it has nowhere to lead.
    EXPECT_FALSE(window->getUnionTab()->isEnabled());
    EXPECT_EQ(4u, window->numberOfCellsInTableView(window->getTable()));

    // A failed union and a cut reply change nothing; a success shows the general.
    for (const Bytes& body : {Bytes().u8(0), Bytes().u8(1).u8(7), Bytes().u8(1).u16(4242)}) {
        // The three bodies are a result of 0, a success with one byte of the two-byte type id, and
        // a success that names type 4242. None may open a reward.
        deliver(window, 10632, body);
        EXPECT_EQ(nullptr, rewardOnScene());
    }
    deliver(window, 10632, Bytes().u8(1).u16(2001));
    QD_LayerRewardOne* reward = rewardOnScene();
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(4, reward->getZOrder());

    // The general list's tab goes back to the list.
    window->OnClickPreson(nullptr);
    // The tab exchanges the layer inside the same slot, so the slot is asked for its current layer
    // and not the scene.
    EXPECT_NE(nullptr, dynamic_cast<QD_NodeGerList*>(slot->getSubLayer()));
}

TEST_F(BagPages, TheGeneralRoomsUnionTabAndHandbookOpenTheirWindows)
{
    bag({{74, 2001, 0, 0, 0, 25}});
    QD_NodeGerList* list = QD_NodeGerList::create(0, 0, 1);
    QD_LayerWindow* slot = host(list);
    // The handbook is laid over the list, while the union tab below takes the list's place. The
    // two look alike from the slot's top layer, so the test pops the handbook to tell them apart.
    list->onGerPicClicked(nullptr, 32);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerShowPic*>(slot->getSubLayer())) << "the handbook covers the list";
    slot->getSubLayer()->popLayer(false);
    // The very same list object must come back, which shows that it was kept underneath.
    ASSERT_EQ(list, slot->getSubLayer());
    list->OnClickUnion(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerGerUnion*>(slot->getSubLayer())) << "the union tab replaces the list";
}

TEST_F(BagPages, EquipmentPiecesSortWithThoseThatCanUniteFirst)
{
    // Sword pieces 12 (can), helm pieces 3 (cannot: 1 universal allowed, 2
    // missing), armour pieces 9 (make nothing), a second helm stack of 3.
    bag({{81, 2102, 0, 0, 0, 3}, {82, 2103, 0, 0, 0, 9}, {83, 2101, 0, 0, 0, 12}, {84, 2102, 0, 0, 0, 3}});
    // The array inside the store is sorted in place, so the order read below is also the one the
    // store keeps from now on.
    pieceorder::sortEquipPieces(items()->m_pEquipPieceArray);
    // After the swords, 2103 with 9 pieces stands before the helms with 3 by stack size, although
    // it makes nothing. The two helm stacks are equal in type and count, and their order between
    // themselves is not checked.
    EXPECT_EQ((std::vector<uint16_t>{2101, 2103, 2102, 2102}), ids(items()->m_pEquipPieceArray));
}

TEST_F(BagPages, TheEquipmentPageShowsEquipmentOrPiecesAndTheItemAUnionMade)
{
    bag({{11, 1001, 1}, {12, 1002}, {83, 2101, 0, 0, 0, 12}, {84, 21145, 0, 0, 0, 2}, {85, 21146, 0, 0, 0, 3}});
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    QD_LayerWindow* slot = host(page);
    // The sword and the helm count; the three stacks of pieces don't.
    EXPECT_EQ("数量2", text(page->getItemCount()));
    EXPECT_TRUE(visible(page->getSaleButton()));
    EXPECT_FALSE(visible(page->getNodePiece()));
    // Star 3 has no universal piece in this bag, while 21145 and 21146 are those of stars 4 and 5.
    EXPECT_EQ("0", text(page->getPieceCount(3)));
    EXPECT_EQ("2", text(page->getPieceCount(4)));
    EXPECT_EQ("3", text(page->getPieceCount(5)));
    EXPECT_TRUE(visible(page->getNodeItem()));
    // Twelve sword pieces are enough for one union.
    EXPECT_EQ("1", text(page->getItemNumber()));
    engine::extension::CCTableViewCell* row = page->tableCellAtIndex(page->getTable(), 0);
    // The row's content hangs in the cell under a fixed tag, and its type tells which tab filled
    // the cell: a plain item unit here, a union row after the switch to pieces.
    auto* unit = dynamic_cast<QD_NodeItemUnit*>(row->getChildByTag(QD_LayerListEquip::kCellTag));
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(0, unit->getSubType());

    // The click leaves the rebuild to the next tick, so the count is pumped for, and the other
    // checks wait until it has changed.
    page->onPieceClicked(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return text(page->getItemCount()) == "数量1"; })) << "refreshed on the next tick";
    EXPECT_FALSE(visible(page->getSaleButton()));
    EXPECT_TRUE(visible(page->getNodePiece()));
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerItemUnionUnit*>(
                           page->tableCellAtIndex(page->getTable(), 0)->getChildByTag(QD_LayerListEquip::kCellTag)));

    deliver(page, 10632, Bytes().u8(1).u16(2101));
    ASSERT_NE(nullptr, rewardOnScene());
    EXPECT_EQ(4, rewardOnScene()->getZOrder());

    // The sale button is hidden on the piece tab, so the page goes back to equipment before the
    // sale is opened.
    page->onEquipClicked(nullptr);
    page->onSaleClicked(nullptr);
    auto* sale = dynamic_cast<QD_LayerListItemSale*>(slot->getSubLayer());
    ASSERT_NE(nullptr, sale) << "the sale list covers the page";
    EXPECT_EQ(8, sale->getSubType());
}

TEST_F(BagPages, WithNoEquipmentThePageIsEmpty)
{
    // The bag isn't empty: it holds a tonic, which shows that other items are not counted as
    // equipment.
    bag({{41, 1900}});
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    host(page);
    EXPECT_EQ("数量0", text(page->getItemCount()));
    EXPECT_EQ(0u, page->numberOfCellsInTableView(page->getTable()));
    EXPECT_FALSE(visible(page->getNodeItem()));
}

TEST_F(BagPages, TheItemsPageCountsItemsSortsFormulasAndShowsTheBoxReward)
{
    bag({{41, 1900}, {21, 2400}, {31, 3801}, {91, 3701, 2, 0}, {92, 3703}, {93, 3702, 2, 0}, {94, 3701, 1, 3},
         {95, 3701, 1, 3}});
    QD_LayerListOther* page = QD_LayerListOther::create();
    QD_LayerWindow* slot = host(page);
    // The three are 1900, 2400 and 3801. The five formulas have a page of their own and don't
    // count.
    EXPECT_EQ("3", text(page->getItemCount()));
    EXPECT_FALSE(page->getItemPageButton()->isEnabled());
    page->onFormulaPageClicked(nullptr);
    EXPECT_TRUE(page->getItemPageButton()->isEnabled());
    EXPECT_FALSE(page->getFormulaPageButton()->isEnabled());
    std::vector<uint64_t> uids;
    for (ItemData* f : page->getFormulas()) uids.push_back(f->getItemUID());
    // 92 leads by its star. 93 and 91 tie on star, level 2 and rank 0, so the larger uid goes
    // first. 94 and 95 have the higher rank 3 but only level 1, so they come last, again by uid.
    EXPECT_EQ((std::vector<uint64_t>{92, 93, 91, 95, 94}), uids) << "star, level, rank, then the larger uid";
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeSaleUnit*>(
                           page->tableCellAtIndex(page->getTable(), 0)->getChildByTag(QD_LayerListOther::kCellTag)));

    // A box reply with nothing queued shows nothing; with a reward, its pop-up.
    deliver(page, 12002, Bytes().u8(1));
    // The page takes its rewards from the shop manager, which has not received a reply yet, so
    // there is nothing to show.
    EXPECT_EQ(nullptr, dynamic_cast<QD_LayerRewardOne*>(slot->getSubLayer()));
    // The manager has to get the reply first, as it queues the rewards that the page then
    // collects. The u32 packs two numbers, 3801 in the upper 16 bits and 2 in the lower.
    deliver(QD_ShopManager::getInstance(), 12002, Bytes().u8(1).u16(1).u8(6).u32((3801u << 16) | 2).u16(2400));
    deliver(page, 12002, Bytes().u8(1));
    auto* reward = dynamic_cast<QD_LayerRewardOne*>(slot->getSubLayer());
    ASSERT_NE(nullptr, reward) << "the first reward pops up over the page";
    EXPECT_EQ(QD_LayerListOther::kBoxShareType, reward->getShareType());
}

TEST_F(BagPages, TheFormulaRowCountsTheMaterialsAtHand)
{
    // 3701 needs sword 1001 twice and helm 1002 once; a worn sword does not count.
    own({{1, 10, 0, 1}});
    bag({{91, 3701}, {11, 1001}, {12, 1002, 0, 0, 0, 5}});
    // This second sword is worn. If it counted, the first material would read 2/2 and the formula
    // could be used.
    worn({{61, 1001, 1, 1}});
    // Builds a formula row in its normal or its sale form for the record with this uid.
    auto row = [&](uint64_t uid, bool sale) {
        JN_NodeSaleUnit* unit = JN_NodeSaleUnit::createFormula(items()->getItemDataByUID(uid), sale);
        EXPECT_NE(nullptr, unit);
        scene->addChild(unit);
        return unit;
    };
    JN_NodeSaleUnit* unit = row(91, false);
    EXPECT_EQ("Sword 1/2", text(unit->getMaterialLabel(0)));
    // The colour tells a short material from a complete one: a red part of 166 here, and full
    // green without red for the helm below.
    EXPECT_EQ(166, unit->getMaterialLabel(0)->getColor().r);
    EXPECT_EQ("Helm 1/1", text(unit->getMaterialLabel(1))) << "a stack of five counts once";
    EXPECT_EQ(255, unit->getMaterialLabel(1)->getColor().g);
    EXPECT_EQ(0, unit->getMaterialLabel(1)->getColor().r);
    // The formula has two materials, so the third label is hidden and not left with its layout
    // text.
    EXPECT_FALSE(visible(unit->getMaterialLabel(2)));
    EXPECT_FALSE(visible(unit->getUseButton()));
    EXPECT_TRUE(visible(unit->getItemNode()));
    EXPECT_FALSE(visible(unit->getSaleNode()));

    unit->removeFromParentAndCleanup(true);
    // A second loose sword completes the formula, and now the use button appears.
    bag({{91, 3701}, {11, 1001}, {13, 1001}, {12, 1002}});
    unit = row(91, false);
    EXPECT_EQ("Sword 2/2", text(unit->getMaterialLabel(0)));
    EXPECT_TRUE(visible(unit->getUseButton()));

    // The sale form shares the layout: the price and check mark replace the materials' part, so
    // exactly one of the two nodes is visible.
    JN_NodeSaleUnit* sale = row(91, true);
    EXPECT_TRUE(visible(sale->getSaleNode()));
    EXPECT_FALSE(visible(sale->getItemNode()));
    EXPECT_EQ("10", text(sale->getPriceLabel()));
    sale->onCheck_Clicked(nullptr);
    EXPECT_TRUE(sale->getChecked());
    // The same handler sets and clears the mark, so a second click undoes the first.
    sale->onCheck_Clicked(nullptr);
    EXPECT_FALSE(sale->getChecked());
}

TEST_F(BagPages, TheEquipmentSalesAutomaticChoiceSaysSoWhenNothingIsOfTwoStarsOrLess)
{
    own({{1, 10, 0, 1}});
    bag({{11, 1001}, {14, 1005}});  // a sword and a blade, stars 3 and 4
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    QD_LayerWindow* slot = host(page);
    page->onSaleClicked(nullptr);
    auto* sale = dynamic_cast<QD_LayerListItemSale*>(slot->getSubLayer());
    ASSERT_NE(nullptr, sale);
    ASSERT_EQ(2u, sale->getListed().size());
    // Earlier messages are dropped so that the toast read next can come from the automatic choice
    // alone.
    clearPopups();
    sale->onAutoClicked(nullptr);
    EXPECT_EQ(QD_LayerListItemSale::kNothingToChoose, toastText());
    // Stars 3 and 4 are both above the limit of two, so neither record may be marked.
    for (ItemData* item : sale->getListed()) EXPECT_FALSE(item->getReadyForSell());
}

TEST_F(BagPages, TheEquipmentSaleListMarksSellsAndClears)
{
    // Sword 11 (star 3), blade 14 (star 4), helm 12 (star 4); swords 1001 are
    // star 3: nothing of star 2 or less but the ring... none: the automatic
    // choice marks nothing here, then a star-2 tonic is not equipment.
    table("item/item.xml", "Items",
          bagtest::bagItems() + "<Item Id=\"1010\" Type=\"1\" Name=\"Stick\" Star=\"2\"/>\n"
                                "<Item Id=\"1011\" Type=\"2\" Name=\"Cap\" Star=\"1\"/>\n");
    // The item table is read by the manager, so it is destroyed after the table is rewritten; the
    // next use builds it with the stick and the cap.
    ItemManager::destroyInstance();
    own({{1, 10, 0, 1}});
    bag({{11, 1001}, {14, 1005}, {16, 1010}, {17, 1011}, {41, 1900}});
    // This stick has two stars like the loose one, so being worn is the one thing that keeps it
    // out of the list.
    worn({{61, 1010, 1, 1}});
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    QD_LayerWindow* slot = host(page);
    // The mark lives on the item record and not in a window, so it outlasts whatever set it. The
    // new sale window has to clear it.
    items()->getItemDataByUID(11)->setReadyForSell(true);  // a stale mark
    page->onSaleClicked(nullptr);
    auto* sale = dynamic_cast<QD_LayerListItemSale*>(slot->getSubLayer());
    ASSERT_NE(nullptr, sale);
    EXPECT_FALSE(items()->getItemDataByUID(11)->getReadyForSell()) << "a new sale window starts unmarked";
    std::vector<uint64_t> listed;
    for (ItemData* item : sale->getListed()) listed.push_back(item->getItemUID());
    // The four are the sword 11, the blade 14, the stick 16 and the cap 17; the tonic 41 is no
    // equipment.
    EXPECT_EQ(4u, listed.size()) << "the worn stick is not listed";
    EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), 61u));

    // The blade has four stars, so the automatic choice would not pick it. Its mark stands for one
    // the player set by hand.
    items()->getItemDataByUID(14)->setReadyForSell(true);
    clearPopups();
    sale->onAutoClicked(nullptr);
    EXPECT_EQ("", toastText()) << "something to choose: no word";
    // The three are the blade marked above and the stick and cap the automatic choice adds. The
    // sword with three stars stays out.
    ASSERT_TRUE(pumpUntil([&] { return text(sale->getSelectCount()) == "3"; })) << "recounted on the next tick";
    EXPECT_TRUE(items()->getItemDataByUID(16)->getReadyForSell());
    EXPECT_TRUE(items()->getItemDataByUID(17)->getReadyForSell());
    EXPECT_TRUE(items()->getItemDataByUID(14)->getReadyForSell()) << "no mark is cleared";
    EXPECT_FALSE(items()->getItemDataByUID(11)->getReadyForSell());
    EXPECT_EQ("3", text(sale->getSelectCount()));

    sale->onCommitClicked(nullptr);
    auto sent = requests(10607);
    ASSERT_EQ(1u, sent.size());
    // The body is a u16 count and then the 64-bit uids. It is put together from the window's own
    // list, so the order is tested without being written out.
    Bytes expected;
    expected.u16(3);
    for (ItemData* item : sale->getListed())
        if (item->getReadyForSell()) expected.u64(item->getItemUID());
    EXPECT_EQ(expected.data, sent[0].body) << "the marked records in bag order";

    // The reply: the store removes the sold records, the list shows the rewards.
    ASSERT_TRUE(server.push(10608, Bytes().u8(1).u16(1).u8(1).u16(20007).u32(300).u32(300).data));
    // This reply came through the server, so the reward window appears some frames later, and the
    // records are gone from the store as well.
    ASSERT_TRUE(pumpUntil([&] { return find<QD_LayerRewardMore>(sale) != nullptr; }));
    frame();
    // Four were listed and three sold, so the unmarked sword is what remains.
    EXPECT_EQ(1u, sale->getListed().size());

    sale->onCloseClick(nullptr);
    EXPECT_EQ(page, slot->getSubLayer());
}

TEST_F(BagPages, ClosingTheSaleListClearsItsMarksAndAnEmptySaleSendsNothing)
{
    bag({{11, 1001}, {12, 1002}});
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    QD_LayerWindow* slot = host(page);
    page->onSaleClicked(nullptr);
    auto* sale = dynamic_cast<QD_LayerListItemSale*>(slot->getSubLayer());
    ASSERT_NE(nullptr, sale);
    // Nothing is marked yet, so the window answers with a toast and sends no request.
    sale->onCommitClicked(nullptr);
    EXPECT_EQ("未选择出售道具.", toastText());
    EXPECT_EQ(0u, requestCount(10607));
    items()->getItemDataByUID(12)->setReadyForSell(true);
    // The marks are on the shared records, so closing without a sale has to take them off, or they
    // would still be there for the next window.
    sale->onCloseClick(nullptr);
    EXPECT_FALSE(items()->getItemDataByUID(12)->getReadyForSell());
}

TEST_F(BagPages, TheFormulaSaleSellsExactlyTheChoice)
{
    bag({{91, 3701, 2}, {92, 3702}, {93, 3703, 0, 5}, {11, 1001}});
    // A sale list left by a feature switch leaves its marks behind.
    items()->getItemDataByUID(11)->setReadyForSell(true);
    JN_LayerSale* sale = JN_LayerSale::create(JN_LayerSale::kShowFormulas);
    host(sale);
    ASSERT_NE(nullptr, sale->getSaleList());
    const auto& units = sale->getSaleList()->getUnits();
    ASSERT_EQ(3u, units.size());
    EXPECT_EQ(93u, units[0]->getItemData()->getItemUID()) << "the star-4 formula first";

    sale->onCommitClicked(nullptr);
    EXPECT_EQ("还没有选择要出售的物品", toastText());
    // Each click adds one formula to the window's own choice, which is kept apart from the sale
    // marks on the records.
    for (JN_NodeSaleUnit* unit : units) unit->onCheck_Clicked(nullptr);
    EXPECT_EQ("3", text(sale->getSelectCount()));
    EXPECT_EQ("70", text(sale->getSilverCost())) << "template costs, whatever the level or rank";
    // Two clicks on one row must bring the count back to 3. A choice that added without removing
    // would end with 5.
    units[1]->onCheck_Clicked(nullptr);
    units[1]->onCheck_Clicked(nullptr);
    EXPECT_EQ("3", text(sale->getSelectCount()));

    // The sword is marked once more just before the commit, so a request collected from the marks
    // would carry uid 11.
    items()->getItemDataByUID(11)->setReadyForSell(true);
    sale->onCommitClicked(nullptr);
    auto sent = requests(10607);
    ASSERT_EQ(1u, sent.size());
    // The order is that of the sorted list and not of the uids: 93 by its star, then 91 with level
    // 2, then 92.
    EXPECT_EQ(Bytes().u16(3).u64(93).u64(91).u64(92).data, sent[0].body) << "only the formulas chosen, in bag order";

    // A refusal keeps the choice; a success empties it and rebuilds the list.
    deliver(sale, 10608, Bytes().u8(2));
    EXPECT_EQ(3u, sale->getChoice()->count());
    // The reply below goes to the window alone, so the sold formulas are taken out of the bag by
    // hand first; the window then rebuilds from what is left.
    bag({{11, 1001}});
    deliver(sale, 10608, Bytes().u8(1).u16(0).u32(70));
    EXPECT_EQ(0u, sale->getChoice()->count());
    EXPECT_TRUE(sale->getSaleList()->getUnits().empty());
    // The amount is the reply's u32, here 70 after a count of 0 rewards.
    EXPECT_EQ("出售成功，获得70金币", toastText());
}

/// The shown menu items of `window`'s own layout under `node` (not those of
/// a row with a layout of its own) whose callback `window` does not answer.
template <typename Window>
void unansweredItems(engine::CCNode* node, Window* window, std::vector<std::string>& out)
{
    // Items in a hidden branch can't be clicked, so they need no answer.
    if (!node->isVisible()) return;
    // A node that resolves selectors itself answers for its own layout, so the walk stops there.
    // The window is such a resolver too and has to be let through, or the search would end at its
    // root.
    if (node != window && dynamic_cast<engine::extension::CCBSelectorResolver*>(node)) return;
    if (dynamic_cast<engine::CCMenuItem*>(node)) {
        // Items without a recorded selector name are passed over, since there is nothing to ask
        // the window for.
        const std::string* name = engine::extension::CCBSelectorNames::find(node);
        // A null handler means that the window doesn't know the name, so a click on the item would
        // do nothing.
        if (name && !window->onResolveCCBCCMenuItemSelector(window, name->c_str())) out.push_back(*name);
    }
    if (engine::CCArray* children = node->getChildren())
        for (engine::CCObject* child : *children) unansweredItems(static_cast<engine::CCNode*>(child), window, out);
}

TEST_F(BagPages, EachSaleWindowShowsOnlyTheButtonsItAnswers)
{
    // The two windows share one layout: the formula sale has no automatic
    // choice, so its button is not shown there.
    bag({{91, 3701, 2}, {11, 1001}});
    JN_LayerSale* formulas = JN_LayerSale::create(JN_LayerSale::kShowFormulas);
    host(formulas);
    std::vector<std::string> unanswered;
    unansweredItems(formulas, formulas, unanswered);
    EXPECT_EQ(std::vector<std::string>{}, unanswered) << "the formula sale";
    QD_LayerListItemSale* equipment = QD_LayerListItemSale::create(0);
    host(equipment);
    // The helper appends to the list, so it is emptied before the second window is walked.
    unanswered.clear();
    unansweredItems(equipment, equipment, unanswered);
    EXPECT_EQ(std::vector<std::string>{}, unanswered) << "the equipment sale";
}

TEST_F(BagPages, AFormulaSaleWithoutFormulasShowsAnEmptyListAndSendsNothing)
{
    // Equipment marked for sale elsewhere must not ride along.
    bag({{11, 1001}, {41, 1900}});
    items()->getItemDataByUID(11)->setReadyForSell(true);
    JN_LayerSale* sale = JN_LayerSale::create(JN_LayerSale::kShowFormulas);
    host(sale);
    ASSERT_NE(nullptr, sale->getSaleList());
    EXPECT_TRUE(sale->getSaleList()->getUnits().empty());
    // An empty choice must hold even though the sword carries a sale mark: the formula sale
    // doesn't take marks over.
    EXPECT_EQ(0u, sale->getChoice()->count());
    EXPECT_EQ("0", text(sale->getSelectCount()));
    EXPECT_EQ("0", text(sale->getSilverCost()));
    sale->onCommitClicked(nullptr);
    EXPECT_EQ("还没有选择要出售的物品", toastText());
    EXPECT_EQ(0u, requestCount(10607));
    // A success reply arriving anyway leaves the empty list as it is.
    deliver(sale, 10608, Bytes().u8(1).u16(0).u32(0));
    EXPECT_TRUE(sale->getSaleList()->getUnits().empty());
    // The count is taken again after the reply, so a request sent in answer to it would be
    // noticed.
    EXPECT_EQ(0u, requestCount(10607));
}

TEST_F(BagPages, SaleRepliesCutAtEveryFieldAreRefused)
{
    // The fields are the result, the number of rewards, one reward of type, item id and count, and
    // the coins: 1 + 2 + 1 + 2 + 4 + 4 = 14 bytes.
    const Bytes whole = Bytes().u8(1).u16(1).u8(1).u16(20007).u32(300).u32(45);
    // The cut starts at one byte and ends at all 14, so the shortest body tried is empty and the
    // complete one is left out.
    for (size_t cut = 1; cut <= whole.data.size(); ++cut) {
        Bytes body = whole;
        body.cut(cut);
        SerBuffer buffer;
        for (uint8_t byte : body.data) buffer.WriteUINT8(byte);
        uint8_t result = 0;
        uint32_t coin = 0;
        EXPECT_FALSE(QD_LayerListItemSale::readSaleReply(&buffer, result, engine::CCArray::create(), coin)) << cut;
    }
    SerBuffer huge;
    // The reply promises 65535 rewards and ends there, so the reader has to fail at the first
    // missing record and not trust the count.
    const Bytes hugeCount = Bytes().u8(1).u16(65535);
    for (uint8_t byte : hugeCount.data) huge.WriteUINT8(byte);
    uint8_t result = 0;
    uint32_t coin = 0;
    // No array is passed for the rewards, so this also covers a caller that doesn't collect them.
    EXPECT_FALSE(QD_LayerListItemSale::readSaleReply(&huge, result, nullptr, coin));
}

}  // namespace
