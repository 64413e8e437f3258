// The VIP privilege pages over the compiled sample layout and pages: the
// opening page, the arrows, the distance line, the member named after the
// level, and page files that are missing, empty or unbalanced.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "PlayerStoreFixture.h"
#include "platform/CCFileUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/player/QD_LayerVipInfo.h"
#include "model/player/QD_RoleData.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/frame/QD_LayerWindow.h"

namespace {

// Opens the VIP window on the bundled page file or on one that a test writes itself. Such a file
// has to be in place before open(), since the tests look at the pages right after the window is
// made.
class VipPages : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        GameWindowTest::TearDown();
    }
    QD_LayerVipInfo* open()
    {
        QD_LayerVipInfo* window = QD_LayerVipInfo::create();
        if (window) scene->addChild(window);
        return window;
    }
    /// An "xml/vip_content.xml" in a search path before the bundle's.
    void downloaded(const std::string& text)
    {
        // Each call gets a directory of its own, so a second file in the same test doesn't
        // overwrite the first.
        const std::string root = writable.path() + "/over" + std::to_string(++m_nOverrides) + "/";
        ASSERT_EQ(0, std::system(("mkdir -p '" + root + "xml'").c_str()));
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the window looks for it.
        std::ofstream(root + "xml/vip_content.xml") << text;
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths({root});
    }
    int m_nOverrides = 0;
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(VipPages, ArrowsWalkThePagesAndStopAtTheEnds)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setGoldPay(30);
    QD_LayerVipInfo* window = open();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(15u, window->getPages().size()) << "a page for every VIP level of the sample tables";
    // The file writes its markup with braces, and the window turns them into angle brackets when
    // it loads the pages. No opening brace may be left over.
    EXPECT_EQ(0u, window->getPages()[0].find("<prop FFFFD040-24>"));
    EXPECT_EQ(std::string::npos, window->getPages()[0].find('{'));
    EXPECT_EQ(0, window->getPage());
    EXPECT_EQ("vip 1", text(window->getVipTitle()));
    EXPECT_FALSE(window->getBtnLeft()->isVisible());
    EXPECT_TRUE(window->getBtnRight()->isVisible());
    // One child before and after turning: a new page has to replace the old one in the container,
    // not lie on top of it.
    EXPECT_EQ(1u, window->getVipContainer()->getChildrenCount());
    const std::string distance = "再充7元, 享受vip-1特权.";
    EXPECT_EQ(distance, text(window->getNextVipDistance()));

    // 14 presses lead from page 0 to the last of the 15 pages. The two extra ones check that the
    // window stays there.
    for (int press = 0; press < 16; ++press) window->onTurnRightClicked(nullptr, 0);
    EXPECT_EQ(14, window->getPage());
    EXPECT_EQ("vip 15", text(window->getVipTitle()));
    EXPECT_FALSE(window->getBtnRight()->isVisible());
    EXPECT_TRUE(window->getBtnLeft()->isVisible());
    EXPECT_EQ(distance, text(window->getNextVipDistance()));  // the player's next level, whatever the page
    EXPECT_EQ(1u, window->getVipContainer()->getChildrenCount());
    window->onTurnleftClicked(nullptr, 0);
    EXPECT_EQ("vip 14", text(window->getVipTitle()));
}

TEST_F(VipPages, TheArrowsAndTheCloseAnswerTapsOverTheShieldAndClearTheRoleHeader)
{
    QD_RoleData::getInstance()->setGoldPay(30);
    // Pushed over a page as the top-up page does.
    QD_LayerWindow* host = QD_LayerWindow::create();
    ASSERT_NE(nullptr, host);
    scene->addChild(host);
    QD_LayerVipInfo* window = QD_LayerVipInfo::create();
    ASSERT_NE(nullptr, window);
    // Pushed as a sub-layer and not added to the scene, so that closing can be checked on the host
    // at the end.
    host->pushLayer(window, false);
    // Taps are given in screen points, so the middle of a node is converted from the node's own
    // space first.
    auto centre = [](engine::CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        return node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    };
    engine::CCPoint at = centre(window->getBtnRight());
    tap(at.x, at.y);
    EXPECT_EQ(1, window->getPage());
    at = centre(window->getBtnLeft());
    tap(at.x, at.y);
    EXPECT_EQ(0, window->getPage());

    // The close button: below the role header's band (the top 130 points).
    engine::CCMenuItem* close = nullptr;
    // Walks the whole tree and keeps the menu item it meets last, which is the close button in
    // this layout. A menu item added after it would be picked instead.
    std::function<void(engine::CCNode*)> find = [&](engine::CCNode* node) {
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) close = item;
        if (node->getChildren())
            for (engine::CCObject* child : *node->getChildren()) find(static_cast<engine::CCNode*>(child));
    };
    find(window);
    ASSERT_NE(nullptr, close);
    // The upper left corner of the button in screen points. The y axis points up, so staying clear
    // of the header means that this edge is at most the screen height less 130.
    const engine::CCPoint top = close->convertToWorldSpace(engine::CCPoint(0, close->getContentSize().height));
    EXPECT_LE(top.y, director()->getWinSize().height - 130);
    at = centre(close);
    tap(at.x, at.y);
    // The host must have let go of the window in both places, as its sub-layer and as a child.
    EXPECT_EQ(nullptr, host->getSubLayer());
    EXPECT_EQ(0u, host->getChildrenCount());
}

TEST_F(VipPages, OpensOnThePlayersLevelAndShowsItsMember)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setVipLevel(2);
    QD_LayerVipInfo* window = open();
    ASSERT_NE(nullptr, window);
    // Pages count from 0 and levels from 1, so level 2 opens page 1.
    EXPECT_EQ(1, window->getPage());
    // Members "1" to "3" are hidden in the layout; the one of the level shows.
    int shown = 0;
    std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
        if (!node->getChildren()) return;
        for (engine::CCObject* child : *node->getChildren()) {
            auto* n = static_cast<engine::CCNode*>(child);
            // The members aren't reached by name here. They are recognised as sprites 48 wide at
            // height 790, so a change of the layout has to be followed in these numbers.
            if (dynamic_cast<engine::CCSprite*>(n) && n->getContentSize().width == 48 && n->getPosition().y == 790 &&
                n->isVisible())
                ++shown;
            walk(n);
        }
    };
    walk(window);
    EXPECT_EQ(1, shown);
    // Above VIP 15 the distance is 0.
    role->setVipLevel(16);
    window->onResetWnd();
    EXPECT_EQ("再充0元, 享受vip-17特权.", text(window->getNextVipDistance()));
}

TEST_F(VipPages, AnEmptyPageFileShowsNothing)
{
    downloaded("");
    QD_LayerVipInfo* empty = open();
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->getPages().empty());
    // With no pages there is nothing to turn to, so the index must stay at 0 and not run past the
    // empty list.
    empty->onTurnRightClicked(nullptr, 0);
    EXPECT_EQ(0, empty->getPage());
    EXPECT_EQ(0u, empty->getVipContainer()->getChildrenCount());
}

TEST_F(VipPages, UnbalancedBracesAndMissingTextsStillMakePages)
{
    // Each brace is replaced on its own, without looking for its partner, so the doubled and the
    // unclosed one come through as they are. The second entry has no vip attribute and becomes an
    // empty page, not a skipped one.
    downloaded("<helps><help vip=\"{prop FF/n}}a{\"/><help/></helps>");
    QD_LayerVipInfo* odd = open();
    ASSERT_NE(nullptr, odd);
    ASSERT_EQ(2u, odd->getPages().size());
    EXPECT_EQ("<prop FF/n>>a<", odd->getPages()[0]);
    EXPECT_EQ("", odd->getPages()[1]);
    // An empty page is still a page, so the arrow must reach it.
    odd->onTurnRightClicked(nullptr, 0);
    EXPECT_EQ(1, odd->getPage());
}

}  // namespace
