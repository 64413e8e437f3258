#pragma once

// Fixture of the bag's page tests: the equipment growth fixture (line-up,
// generals, fake game server, small item tables) with pieces, universal
// pieces, formulas and their compositions, and helpers to find the windows
// the pages put on the scene.

#include <functional>
#include <string>

#include "Classes/Game/features/growth/EquipGrowthFixture.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/player/JN_SuitEquipmentMgr.h"

namespace bagtest {

using equipgrowthtest::Bytes;
using equipgrowthtest::deliver;

/// Pieces: general pieces 2001 (general 10, 10 needed, 3 universal), 2002
/// and 2003 (general 11), 2004 (general 10, 30 needed); equipment pieces
/// 2101 (sword 1001, 10 needed, 3 universal), 2102 (helm 1002, 5 needed),
/// 2103 (armour 1003, none needed); the universal pieces 21141 to 21146;
/// formulas 3701 (star 3, cost 10), 3702 (star 3, cost 20), 3703 (star 4,
/// cost 40).
inline std::string bagItems()
{
    return std::string(equipgrowthtest::growthItems()) +
           "<Item Id=\"2001\" Type=\"20\" Name=\"Fox piece\" Star=\"3\" ComposeItemID=\"10\" ComposeNeedNum=\"10\" "
           "ComposeCommonMaxNum=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"2002\" Type=\"20\" Name=\"Owl piece\" Star=\"3\" ComposeItemID=\"11\" ComposeNeedNum=\"10\" "
           "ComposeCommonMaxNum=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"2003\" Type=\"20\" Name=\"Owl shard\" Star=\"3\" ComposeItemID=\"11\" ComposeNeedNum=\"10\" "
           "ComposeCommonMaxNum=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"2004\" Type=\"20\" Name=\"Fox shard\" Star=\"3\" ComposeItemID=\"10\" ComposeNeedNum=\"30\" "
           "ComposeCommonMaxNum=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"2101\" Type=\"21\" Name=\"Sword piece\" Star=\"2\" ComposeItemID=\"1001\" ComposeNeedNum=\"10\" "
           "ComposeCommonMaxNum=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"2102\" Type=\"22\" Name=\"Helm piece\" Star=\"3\" ComposeItemID=\"1002\" ComposeNeedNum=\"5\" "
           "ComposeCommonMaxNum=\"1\" Stack=\"true\"/>\n"
           "<Item Id=\"2103\" Type=\"23\" Name=\"Armour piece\" Star=\"4\" ComposeItemID=\"1003\" ComposeNeedNum=\"0\" "
           "ComposeCommonMaxNum=\"1\" Stack=\"true\"/>\n"
           "<Item Id=\"21141\" Type=\"19\" Name=\"Any 3\" Star=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"21142\" Type=\"19\" Name=\"Any 4\" Star=\"4\" Stack=\"true\"/>\n"
           "<Item Id=\"21143\" Type=\"19\" Name=\"Any 5\" Star=\"5\" Stack=\"true\"/>\n"
           "<Item Id=\"21144\" Type=\"19\" Name=\"Any gear 3\" Star=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"21145\" Type=\"19\" Name=\"Any gear 4\" Star=\"4\" Stack=\"true\"/>\n"
           "<Item Id=\"21146\" Type=\"19\" Name=\"Any gear 5\" Star=\"5\" Stack=\"true\"/>\n"
           "<Item Id=\"3701\" Type=\"37\" Name=\"Plan A\" Desc=\"Makes armour\" Star=\"3\" Cost=\"10\"/>\n"
           "<Item Id=\"3702\" Type=\"37\" Name=\"Plan B\" Desc=\"Makes a fox\" Star=\"3\" Cost=\"20\"/>\n"
           "<Item Id=\"3703\" Type=\"37\" Name=\"Plan C\" Desc=\"No composition\" Star=\"4\" Cost=\"40\"/>\n";
}

class BagTest : public equipgrowthtest::GrowthTest {
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        table("item/item.xml", "Items", bagItems());
        table("item/combine.xml", "Composes",
              "<compose id=\"3701\" type=\"2\" coin=\"100\" material=\"1001,1001,1002\" target=\"1003\"/>"
              "<compose id=\"3702\" type=\"1\" coin=\"100\" material=\"10,11\" target=\"10\"/>\n");
        table("item/RandomCombine.xml", "RandomCombine", "");
        ItemManager::destroyInstance();
        JN_ComposeMgr::destroyInstance();
        JN_SuitEquipmentMgr::destroyInstance();
        connect();
    }
    void TearDown() override
    {
        JN_ComposeMgr::destroyInstance();
        JN_SuitEquipmentMgr::destroyInstance();
        GrowthTest::TearDown();
    }
    /// The first node of class T under `root` (depth first), or null.
    template <typename T>
    static T* find(engine::CCNode* root)
    {
        if (root == nullptr) return nullptr;
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        if (root->getChildren())
            for (engine::CCObject* child : *root->getChildren())
                if (T* hit = find<T>(static_cast<engine::CCNode*>(child))) return hit;
        return nullptr;
    }
    /// A host window on the scene with `window` pushed over it, as a feature
    /// window sits in the main scene's slot.
    QD_LayerWindow* host(QD_LayerWindow* window)
    {
        EXPECT_NE(nullptr, window);
        QD_LayerWindow* slot = QD_LayerWindow::create();
        scene->addChild(slot);
        if (window) slot->pushLayer(window, false);
        return slot;
    }
};

}  // namespace bagtest
