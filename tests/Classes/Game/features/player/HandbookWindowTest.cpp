// The handbook window over the compiled sample layouts and tables: which
// catalogue entries become icons, the grid's rows and places, the detail
// buttons, the tabs and the close.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_DataShowPic.h"
#include "features/player/QD_LayerGerDetail.h"
#include "features/player/QD_LayerShowPic.h"
#include "model/player/QD_PicShow.h"

namespace {

using Pic = std::tuple<int, int, bool>;  // id, shape, activata

// Replaces whatever the list held, so a test can call it again to swap the contents.
void fill(engine::CCArray* list, const std::vector<Pic>& pics)
{
    list->removeAllObjects();
    for (const Pic& pic : pics) {
        auto* entry = new QD_PicShow();
        entry->setID(static_cast<uint16_t>(std::get<0>(pic)));
        entry->setShape(static_cast<uint16_t>(std::get<1>(pic)));
        entry->setActivata(std::get<2>(pic));
        list->addObject(entry);
        // addObject took its own reference, so this drops the one from new and leaves the list as
        // sole owner; the next removeAllObjects can then free the entry.
        entry->release();
    }
}

/// One icon of the grid, read through the icon layout's child order.
struct Icon {
    engine::CCNode* node;
    // The tag sits on the button, the first child of the menu at index 3. For generals it is id *
    // 10 + shape, so kind 10 in form 3 gives 103; for items it is the bare id. The casts are
    // unchecked, so these indexes must change together with the icon layout.
    int tag() const
    {
        auto* menu = static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(3));
        return static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0))->getTag();
    }
    // Child 4 is the mark laid over an entry that is listed but not collected.
    bool invalid() const { return static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(4))->isVisible(); }
    std::string name() const
    {
        return static_cast<engine::CCLabelTTF*>(node->getChildren()->objectAtIndex(5))->getString();
    }
    engine::CCMenuItem* button() const
    {
        auto* menu = static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(3));
        return static_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
    }
};

class HandbookWindow : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The stores are singletons and outlive a test, so they are emptied before the handbook
        // store is created afresh.
        playertest::releaseStores();
        QD_DataShowPic::destroyInstance();
        store = QD_DataShowPic::getInstance();
    }
    void TearDown() override
    {
        // The scene is emptied and a frame run while the stores still exist; only then are they
        // destroyed, so no window outlives the data it was built from.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_DataShowPic::destroyInstance();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }

    // Returns null when creation fails, leaving the caller's ASSERT_NE to report it.
    QD_LayerShowPic* open(kShowPicType type)
    {
        QD_LayerShowPic* window = QD_LayerShowPic::create(type);
        if (window) scene->addChild(window);
        frame();  // the window's tick starts counting
        return window;
    }

    static std::vector<Icon> icons(QD_LayerShowPic* window)
    {
        std::vector<Icon> out;
        engine::CCNode* container = window->getScrollView()->getContainer();
        // A container that never had a child has no child array at all, which here means an empty
        // grid. The icons come back in child order, and the tests index them by it.
        if (container->getChildren())
            for (engine::CCObject* child : *container->getChildren()) out.push_back({static_cast<engine::CCNode*>(child)});
        return out;
    }

    // Borrowed from the singleton: valid from SetUp until TearDown destroys the instance.
    QD_DataShowPic* store = nullptr;
};

// An entry is listed when it is collected or its activata is false, and marked invalid when it is
// not collected. So 10/2 and 11/2 appear marked, 11/1 appears because it is collected, and 10/3
// and 20/1 are left out: seven entries give five icons.
TEST_F(HandbookWindow, MonsterTabShowsCollectedAndAlwaysListedEntries)
{
    fill(store->getGerTempletes(), {{10, 1, false}, {10, 2, false}, {10, 3, true}, {11, 1, true},
                                    {11, 2, false}, {12, 1, false}, {20, 1, true}});
    // 10/1, 11/1 and 12/1 collected; 20 only in form 2, which is not 20/1.
    fill(store->m_pGerGather, {{10, 1, false}, {11, 1, false}, {12, 1, false}, {20, 2, false}});
    QD_LayerShowPic* window = open(kShowPicGer);
    ASSERT_NE(nullptr, window);
    const std::vector<Icon> grid = icons(window);
    ASSERT_EQ(5u, grid.size());
    const engine::CCSize cell = window->getCellSize();
    // Five icons fill exactly one row, so the content is one cell high.
    EXPECT_FLOAT_EQ(cell.height, window->getScrollView()->getContentSize().height);
    std::vector<std::tuple<int, bool, float>> seen;
    // Dividing by the cell width turns x into columns: 0.5 is the middle of the first cell, 4.5
    // that of the fifth.
    for (const Icon& icon : grid) seen.emplace_back(icon.tag(), icon.invalid(), icon.node->getPosition().x / cell.width);
    EXPECT_EQ((std::vector<std::tuple<int, bool, float>>{
                  {101, false, 0.5f}, {102, true, 1.5f}, {111, false, 2.5f}, {112, true, 3.5f}, {121, false, 4.5f}}),
              seen);
    EXPECT_EQ("炽尾狐", grid[1].name());
    EXPECT_FLOAT_EQ(cell.height * 0.5f, grid[0].node->getPosition().y);
}

// With five icons to a row, eleven entries need three rows. Kind 99 gets no icon, and two
// uncollected entries with activata set leave a grid of no height.
TEST_F(HandbookWindow, RowsFollowTheShownCountAndUnknownKindsKeepNoPlace)
{
    struct Case {
        std::vector<Pic> catalogue;
        int rows;
        std::size_t icons;
    };
    std::vector<Pic> eleven;
    for (int id : {10, 11, 12, 20})
        for (int shape = 1; shape <= 3; ++shape) eleven.emplace_back(id, shape, false);
    // Four kinds in three forms make twelve; dropping one leaves a single icon in the third row.
    eleven.pop_back();
    std::vector<Pic> withUnknown = {{10, 1, false}, {99, 1, false}, {11, 1, false}};
    const std::vector<Case> cases = {{eleven, 3, 11}, {withUnknown, 1, 2}, {{{10, 1, true}, {11, 1, true}}, 0, 0}};
    for (const Case& c : cases) {
        fill(store->getGerTempletes(), c.catalogue);
        QD_LayerShowPic* window = open(kShowPicGer);
        ASSERT_NE(nullptr, window);
        const engine::CCSize cell = window->getCellSize();
        const float height = static_cast<float>(c.rows) * cell.height;
        EXPECT_FLOAT_EQ(height, window->getScrollView()->getContentSize().height);
        const std::vector<Icon> grid = icons(window);
        ASSERT_EQ(c.icons, grid.size());
        if (c.icons == 11) {
            // Index 10 is the first column of the third row. Rows are counted down from the top
            // while y grows upwards, so its centre lies 2.5 cells below the content's height.
            EXPECT_FLOAT_EQ(0.5f * cell.width, grid[10].node->getPosition().x);
            EXPECT_FLOAT_EQ(height - 2.5f * cell.height, grid[10].node->getPosition().y);
        }
        // Kind 11 stands in the second column, directly after kind 10: the unknown kind between
        // them leaves no gap.
        if (c.icons == 2) {
            EXPECT_FLOAT_EQ(1.5f * cell.width, grid[1].node->getPosition().x);
        }
        // Each case opens its own window, so the last one has to leave the scene first.
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(HandbookWindow, DetailButtonsOpenTheDetailAboveTheHandbook)
{
    fill(store->getGerTempletes(), {{10, 3, false}});
    fill(store->getEquipTempletes(), {{1002, 1, false}});
    // Items match on id alone, whatever the shape.
    fill(store->m_pEquipGather, {{1002, 0, false}});
    QD_LayerShowPic* window = open(kShowPicGer);
    ASSERT_NE(nullptr, window);
    std::vector<Icon> grid = icons(window);
    ASSERT_EQ(1u, grid.size());
    EXPECT_EQ(103, grid[0].tag());
    grid[0].button()->activate();
    // The detail is looked for as the scene's last child, so it has to be added beside the
    // handbook and not inside it.
    auto* general = dynamic_cast<QD_LayerGerDetail*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, general);
    EXPECT_EQ(QD_LayerShowPic::kDetailZOrder, general->getZOrder());
    EXPECT_EQ(std::string("烈焰狐王"), general->getNameLabel()->getString());
    general->removeFromParentAndCleanup(true);

    // The grid is read only after a frame has run, by which time the window must no longer be
    // dirty.
    window->onEquipClicked(nullptr);
    frame();
    EXPECT_FALSE(window->isDirty());
    EXPECT_EQ(kShowPicEquip, window->getType());
    EXPECT_TRUE(window->getScrollView() && icons(window).size() == 1u);
    // The icons hold bare node pointers into the previous tab's grid, so they are read again after
    // the switch.
    grid = icons(window);
    EXPECT_EQ(1002, grid[0].tag());
    EXPECT_FALSE(grid[0].invalid());
    grid[0].button()->activate();
    auto* item = dynamic_cast<JN_LayerItemDetail*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(QD_LayerShowPic::kDetailZOrder, item->getZOrder());
    EXPECT_EQ(std::string("勇者头盔"), item->getItemName()->getString());
}

TEST_F(HandbookWindow, TabsRebuildTheGridFromTheStoreAndCloseReturnsTheOpener)
{
    // Nothing is collected yet, so only 4001 is listed; 4002 has activata set and stays out until
    // it is gathered.
    fill(store->getTreasureTempletes(), {{4001, 1, false}, {4002, 1, true}});
    QD_LayerWindow* opener = QD_LayerWindow::create();
    scene->addChild(opener);
    QD_LayerShowPic* window = QD_LayerShowPic::create(kShowPicTreasure);
    ASSERT_NE(nullptr, window);
    opener->pushLayer(window, true);
    frame();
    EXPECT_EQ(1u, icons(window).size());
    // A push arriving while the tab is shown appears at the next switch.
    fill(store->m_pTreasureGather, {{4002, 0, false}});
    // Both switches happen before a single frame, so the last tab clicked decides the type, and
    // its grid must show the newly gathered 4002 as well.
    window->onGerClicked(nullptr);
    window->onTreasureClicked(nullptr);
    frame();
    EXPECT_EQ(2u, icons(window).size());
    EXPECT_EQ(kShowPicTreasure, window->getType());

    // After the close and one frame the opener must hang directly under the scene again, with no
    // rebuild pending.
    window->onCloseClicked(nullptr);
    frame();
    EXPECT_EQ(scene, opener->getParent());
    EXPECT_FALSE(opener->isDirty());
}

}  // namespace
