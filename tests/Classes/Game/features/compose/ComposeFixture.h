#pragma once

// Fixture of the composition window tests: the equipment growth fixture
// (sample layouts, generals, items, the fake game server, a recording audio
// engine) with formulas, random costs, formula items and an item of five
// attributes, and helpers to find the nodes a window shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/features/growth/EquipGrowthFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/compose/JN_ComposeMgr.h"
#include "features/compose/JN_LayerComposeMain.h"

namespace composetest {

using playertest::Bytes;
using playertest::deliver;

/// The growth items and: 1201 (type 1, star 2, attributes 2, 5, 9, 11 and
/// 14), 1202 (type 1, star 3, attributes 1 and the percentage 13), 1301 (type 1, star 1), 1401 (type 1, star 4), formula items 3701
/// (star 5), 3702 (star 3), 3703 (star 5) and 3709 (no formula).
inline std::string composeItems()
{
    return std::string(equipgrowthtest::growthItems()) +
           "<Item Id=\"1201\" Type=\"1\" Name=\"Charm\" Star=\"2\" RankMax=\"10\"><Attribute Type=\"2\" Value=\"20\"/>"
           "<Attribute Type=\"5\" Value=\"50\"/><Attribute Type=\"9\" Value=\"90\"/><Attribute Type=\"11\" Value=\"110\"/>"
           "<Attribute Type=\"14\" Value=\"140\"/></Item>\n"
           "<Item Id=\"1202\" Type=\"1\" Name=\"Ring\" Star=\"3\" RankMax=\"10\"><Attribute Type=\"1\" Value=\"48\"/>"
           "<Attribute Type=\"13\" Value=\"1250\"/></Item>\n"
           "<Item Id=\"1301\" Type=\"1\" Name=\"Stick\" Star=\"1\" RankMax=\"10\"><Attribute Type=\"1\" Value=\"5\"/></Item>\n"
           "<Item Id=\"1401\" Type=\"1\" Name=\"Spear\" Star=\"4\" RankMax=\"10\"><Attribute Type=\"1\" Value=\"90\"/></Item>\n"
           "<Item Id=\"3701\" Type=\"37\" Name=\"FoxRecipe\" Icon=\"item_package.png\" Star=\"5\" Stack=\"true\"/>\n"
           "<Item Id=\"3702\" Type=\"37\" Name=\"ArmourRecipe\" Icon=\"item_package.png\" Star=\"3\" Stack=\"true\"/>\n"
           "<Item Id=\"3703\" Type=\"37\" Name=\"OddRecipe\" Icon=\"item_package.png\" Star=\"5\" Stack=\"true\"/>\n"
           "<Item Id=\"3709\" Type=\"37\" Name=\"LostRecipe\" Icon=\"item_package.png\" Star=\"5\" Stack=\"true\"/>\n";
}

class ComposeTest : public equipgrowthtest::GrowthTest {
public:
    /// Every node of class T under `root`, in tree order.
    template <typename T>
    static std::vector<T*> all(engine::CCNode* root)
    {
        std::vector<T*> out;
        std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
            if (auto* typed = dynamic_cast<T*>(node)) out.push_back(typed);
            if (node->getChildren())
                for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
        };
        if (root) walk(root);
        return out;
    }

protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        table("item/item.xml", "Items", composeItems());
        // 3701: generals 10, 10, 12 for 20; 3702: items 1001, 1001, 1002 for
        // 1003; 3703: one material; 3704: kind 3.
        table("item/combine.xml", "Composes",
              "<compose id=\"3701\" type=\"1\" coin=\"5000\" material=\"10,10,12\" target=\"20\"/>"
              "<compose id=\"3702\" type=\"2\" coin=\"200000\" material=\"1001,1001,1002\" target=\"1003\"/>"
              "<compose id=\"3703\" type=\"1\" coin=\"100\" material=\"10\" target=\"20\"/>"
              "<compose id=\"3704\" type=\"3\" coin=\"100\" material=\"10,11\" target=\"20\"/>");
        table("item/RandomCombine.xml", "RandomCombine",
              "<Monster><Combine star=\"1\" cost=\"100\"/><Combine star=\"3\" cost=\"3000\"/>"
              "<Combine star=\"4\" cost=\"8000\"/></Monster>"
              "<Item><Combine star=\"3\" cost=\"2000\"/><Combine star=\"4\" cost=\"6000\"/></Item>");
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        JN_ComposeMgr::destroyInstance();
        GrowthTest::TearDown();
    }

    template <typename T>
    static T* first(engine::CCNode* root)
    {
        std::vector<T*> found = all<T>(root);
        return found.empty() ? nullptr : found.front();
    }
    /// The title of a control button.
    static std::string title(engine::extension::CCControlButton* button)
    {
        if (button == nullptr) return "<none>";
        engine::CCString* text = button->getTitleForState(engine::extension::CCControlStateNormal);
        return text ? text->getCString() : "";
    }
    /// The control button of `title` under `root`.
    static engine::extension::CCControlButton* buttonTitled(engine::CCNode* root, const std::string& wanted)
    {
        for (auto* button : all<engine::extension::CCControlButton>(root))
            if (title(button) == wanted) return button;
        return nullptr;
    }
    /// `node` on the scene (so it is cleaned up with it).
    template <typename T>
    T* shown(T* node)
    {
        if (node) scene->addChild(node);
        return node;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& wanted)
    {
        for (const std::string& text : texts)
            if (text == wanted) return true;
        return false;
    }
};

}  // namespace composetest
