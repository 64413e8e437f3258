// A rule window's panel sized to its text: the frame, the title above the
// text area and the close button below it close in on a short text and stay
// as they are for a text that fills the area; the rule window with a one-line
// rule, as the player sees it.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/FramePixels.h"
#include "ui/widgets/JN_FunctionRule.h"
#include "ui/widgets/JN_LayerFunctionRule.h"
#include "ui/widgets/RulePanelFit.h"

namespace rulepanelfittest {
namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;

class RulePanelFit : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        scene->removeAllChildrenWithCleanup(true);
        frame();
        // The rule table the rule window reads.
        JN_FunctionRule::destroyInstance();
        GameWindowTest::TearDown();
    }
    /// The shape of the rule layouts: a dimming as large as the screen, a
    /// 560 x 640 panel round (320, 480), the title at 770, a 520 x 460 text
    /// area from (60, 260) and a close button at 210 in a menu at the origin.
    void build()
    {
        root = CCNode::create();
        root->setContentSize(CCSize(640, 960));
        root->addChild(engine::CCLayerColor::create({0, 0, 0, 160}, 640, 960));
        panel = engine::extension::CCScale9Sprite::create();
        panel->setPreferredSize(CCSize(560, 640));
        panel->setAnchorPoint(CCPoint(0.5f, 0.5f));
        panel->setPosition(CCPoint(320, 480));
        root->addChild(panel);
        title = engine::CCLabelTTF::create("规则说明", "Helvetica", 30);
        title->setPosition(CCPoint(320, 770));
        root->addChild(title);
        holder = CCNode::create();
        holder->setContentSize(CCSize(520, 460));
        holder->setPosition(CCPoint(60, 260));
        root->addChild(holder);
        engine::CCMenuItem* close = engine::CCMenuItem::create();
        close->setPosition(CCPoint(320, 210));
        menu = engine::CCMenu::create();
        menu->setPosition(CCPoint(0, 0));
        menu->addChild(close);
        root->addChild(menu);
        button = close;
    }

    CCNode* root = nullptr;
    engine::extension::CCScale9Sprite* panel = nullptr;
    engine::CCLabelTTF* title = nullptr;
    CCNode* holder = nullptr;
    engine::CCMenu* menu = nullptr;
    CCNode* button = nullptr;
};

TEST_F(RulePanelFit, AShortTextDrawsThePanelTitleAndCloseInAroundIt)
{
    struct Case {
        float text;
        float saved;  // the area keeps 12 points under the text
    } cases[] = {{48, 400}, {448, 0}, {460, 0}, {900, 0}, {0, 0}};
    for (const Case& c : cases) {
        build();
        EXPECT_FLOAT_EQ(rulepanelfit::fit(root, holder, c.text), c.saved) << c.text;
        const float half = c.saved / 2;
        EXPECT_FLOAT_EQ(panel->getPreferredSize().height, 640 - c.saved) << c.text;
        EXPECT_FLOAT_EQ(panel->getPositionY(), 480) << "the panel keeps its centre";
        EXPECT_FLOAT_EQ(title->getPositionY(), 770 - half) << c.text;
        EXPECT_FLOAT_EQ(button->getPositionY(), 210 + half) << c.text;
        EXPECT_FLOAT_EQ(menu->getPositionY(), 0) << "the menu stays at the origin";
        EXPECT_FLOAT_EQ(holder->getContentSize().height, 460 - c.saved) << c.text;
        EXPECT_FLOAT_EQ(holder->getPositionY() + holder->getContentSize().height, 720 - half)
            << "the text keeps its place under the title";
    }
    build();
    EXPECT_FLOAT_EQ(rulepanelfit::fit(nullptr, holder, 48), 0);
    EXPECT_FLOAT_EQ(rulepanelfit::fit(root, nullptr, 48), 0);
    EXPECT_FLOAT_EQ(rulepanelfit::fit(root, CCNode::create(), 48), 0) << "a holder outside the layout";
    EXPECT_FLOAT_EQ(rulepanelfit::fitBox(nullptr), 0);
}

TEST_F(RulePanelFit, TheRuleWindowOfAOneLineRuleHasAPanelItsSize)
{
    JN_LayerFunctionRule* window = JN_LayerFunctionRule::create(202);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".png");

    CCNode* area = window->getRuleNode();
    ASSERT_EQ(area->getChildrenCount(), 1u);
    auto* text = static_cast<CCNode*>(area->getChildren()->objectAtIndex(0));
    EXPECT_LT(area->getContentSize().height, 120) << "one line of text, not 460 points";
    EXPECT_FLOAT_EQ(text->getContentSize().width, area->getContentSize().width);
    const float areaTop = area->getPositionY() + area->getContentSize().height;
    EXPECT_GT(window->getTitle()->getPositionY(), areaTop) << "the title stays above the text";
    EXPECT_LT(window->getTitle()->getPositionY(), 770) << "and comes down with the panel's top";
    // The panel's frame ends above and below the text by the title's and the
    // button's rows: the screen above the title is the dimming, not the
    // panel's fill.
    const testsupport::Rgba8 above = actual.at(320, 960 - static_cast<int>(window->getTitle()->getPositionY()) - 80);
    const testsupport::Rgba8 inside = actual.at(320, 960 - static_cast<int>(area->getPositionY()) + 2);
    EXPECT_LT(above.r + above.g + above.b, inside.r + inside.g + inside.b)
        << "dimmed " << above << " over the panel's " << inside;
}

}  // namespace
}  // namespace rulepanelfittest
