/*
 * Plays back lists of run rewards in the sweep window and checks what appears at which time. Tests
 * set the role's energy, build reward records, hand them with their count to the window and step a
 * simulated clock; the window reveals its rows one after another and unlocks its end controls
 * after the last. A record's experience decides between win and loss, and its linked drops fill
 * the item labels. Two tests also read the rendered frame, and the last one covers the campaign
 * container, which holds one pushed window at a time.
 */
#include "features/campaign/QD_LayerSweep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "CCBReader/CCBAnimationManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeSweepUnit.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/ItemManager.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace qd_layersweeptest {

std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }

// Each drop is linked in front of the previous one, so the list comes out in reverse order of
// making, which does not show because the entries are equal. A count of 0 returns null, the form
// of a list without drops.
p_drop* dropList(int count, uint16_t type, uint16_t amount)
{
    p_drop* head = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* d = static_cast<p_drop*>(std::calloc(1, sizeof(p_drop)));
        *d = {type, 1, 0, amount, head};
        head = d;
    }
    return head;
}

class Sweep : public gametest::GameWindowTest {
protected:
    // Energy of 20 is the default for these tests. Those that need another value set it before
    // creating the window.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        QD_RoleData::getInstance()->setEnergy(20);
    }
    void TearDown() override
    {
        // The star colours of the drop labels.
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }
    /// `count` runs, each won with 10 experience and 5 coins.
    static p_reward* runs(uint16_t count)
    {
        // The drops field is not set here. Tests that want a loss or some drops change single
        // records before passing the array on.
        p_reward* rewards = allocRewardRecords(count);
        for (uint16_t i = 0; i < count; ++i) {
            rewards[i].roleExp = 10;
            rewards[i].coin = 5;
        }
        return rewards;
    }
    // The count travels beside the array because a plain pointer carries no length. No frame is
    // run here, so a test that depends on time has to advance the clock itself.
    QD_LayerSweep* shown(p_reward* rewards, uint16_t count)
    {
        QD_LayerSweep* window = QD_LayerSweep::create(rewards, count);
        if (window) scene->addChild(window);
        return window;
    }
    // Rows carry their run index, from 0, as tag inside the scroll container. An index without a
    // row gives null, so check for it where the row may be missing.
    QD_NodeSweepUnit* row(QD_LayerSweep* window, int i)
    {
        return static_cast<QD_NodeSweepUnit*>(window->getScrollView()->getContainer()->getChildByTag(i));
    }
    /// Advances the clock by `seconds` in 1/60 s frames.
    /// Eighth-second frames: the rows come by the clock, not by drawn frames.
    void advance(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame count: 0.25 s gives 2 frames, 2.0 s gives 16 and
        // 2.5 s gives 20. A step of 0.125 is exact in binary, so repeated steps do not drift.
        for (int i = 0, n = static_cast<int>(seconds * 8 + 0.5); i < n; ++i) frame(0.125);
    }
};

TEST_F(Sweep, RowsAppearEveryTwoSecondsThenTheEnd)
{
    struct Case {
        uint16_t count;
        uint16_t energy;
        bool shortage;
        const char* energyText;
    };
    // Ten runs end without a notice. Four runs end with one, and the energy left selects its
    // wording: with 20 it is about the number of runs, with 0 about the energy.
    const Case cases[] = {
        {10, 20, false, nullptr},
        {4, 20, true, "训练师，您的冒险次数不足了！"},
        {4, 0, true, "体力不足，请补充体力"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " runs, energy " + std::to_string(c.energy));
        QD_RoleData::getInstance()->setEnergy(c.energy);
        QD_LayerSweep* window = shown(runs(c.count), c.count);
        ASSERT_NE(window, nullptr);
        advance(0.25);  // checks fall 0.25 s after each row's time, clear of frame edges
        const engine::CCSize size = window->getRowSize();
        ASSERT_GT(size.height, 0);
        // Positions grow upwards and mark the row's centre, so with 4 rows run 0 lies at 3.5 row
        // heights and run 3 at 0.5.
        EXPECT_FLOAT_EQ(row(window, 0)->getPosition().y, size.height * (c.count - 0.5f)) << "run 0 at the top";
        EXPECT_EQ(text(row(window, 0)->getFightNum()), "第1次冒险");
        // In round i the clock stands at 0.25 + 2i seconds, so row i is already out and row i + 1
        // is not. With 4 runs the last round falls at 6.25 s, with no further wait before the end
        // controls are checked.
        for (int i = 0; i < c.count; ++i) {
            EXPECT_TRUE(row(window, i)->isVisible()) << i;
            if (i + 1 < c.count) {
                EXPECT_FALSE(row(window, i + 1)->isVisible()) << i + 1;
                EXPECT_FALSE(window->getNodeEnd()->isVisible());
                // The menu has to stay locked while rows are still to come. It is enabled together
                // with the end node.
                EXPECT_FALSE(window->getMenu()->isEnabled());
                advance(2.0);
            }
        }
        EXPECT_TRUE(window->getOver()->isVisible());
        EXPECT_TRUE(window->getNodeEnd()->isVisible());
        EXPECT_TRUE(window->getMenu()->isEnabled());
        EXPECT_EQ(window->getEnergyLow()->isVisible(), c.shortage);
        if (c.energyText) {
            EXPECT_EQ(text(window->getEnergyLow()), c.energyText);
        }
        if (c.count == 10) {
            // The list followed the last row down to the bottom.
            EXPECT_FLOAT_EQ(window->getScrollView()->getContentOffset().y, 0.0f);
        }
        // Keeps the window alive past its own closing so that its parent can be read.
        window->retain();
        window->onOverClick(nullptr, 0);
        EXPECT_EQ(window->getParent(), nullptr);
        window->release();
    }
}

TEST_F(Sweep, NoRunsShowTheEndAtOnceAndManyRunsBuildEveryRow)
{
    // The clock is not advanced here: with no rows to wait for, the end state must be in place as
    // soon as the window is in the scene.
    QD_LayerSweep* none = shown(allocRewardRecords(0), 0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getNodeEnd()->isVisible());
    EXPECT_TRUE(none->getMenu()->isEnabled());
    none->onCloseClick(nullptr);

    // 300 does not fit in 8 bits. Cut down it would be 44, and the row tagged 299 would not exist.
    QD_LayerSweep* many = shown(runs(300), 300);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->getCount(), 300);
    ASSERT_NE(row(many, 299), nullptr) << "the count is not cut to 8 bits";
    EXPECT_EQ(text(row(many, 299)->getFightNum()), "第300次冒险");
}

TEST_F(Sweep, ARowNamesItsFiguresAndItsOutcomeBlockSaysWinOrLoss)
{
    // The label just left of a figure on its line, or none.
    auto nameBefore = [](engine::CCLabelTTF* figure) -> std::string {
        engine::CCArray* siblings = figure->getParent()->getChildren();
        // Both boxes are in the space of the shared parent, so they can be compared without
        // conversion.
        const engine::CCRect own = figure->boundingBox();
        std::string found;
        float nearest = 1e9f;
        for (unsigned int i = 0; i < siblings->count(); ++i) {
            auto* label = dynamic_cast<engine::CCLabelTTF*>(siblings->objectAtIndex(i));
            // Hidden labels are passed over, since a caption that is not drawn names nothing.
            if (!label || label == figure || !label->isVisible()) continue;
            const engine::CCRect box = label->boundingBox();
            const float middle = (box.getMinY() + box.getMaxY()) / 2;
            // The label's middle must fall within the figure's height, which accepts a caption in
            // a different font size on the same line.
            const bool sameLine = middle > own.getMinY() && middle < own.getMaxY();
            const float gap = own.getMinX() - box.getMaxX();
            // A negative gap means that the label overlaps the figure or stands to its right. Of
            // the rest the closest wins.
            if (sameLine && gap >= 0 && gap < nearest) {
                nearest = gap;
                found = label->getString();
            }
        }
        return found;
    };
    // Joins the words of the block's direct label children in child order, so an extra label in
    // the block makes the comparison fail.
    auto words = [](engine::CCNode* block) {
        std::string out;
        engine::CCArray* children = block->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i))) out += label->getString();
        return out;
    };
    p_reward* rewards = runs(2);
    // Zero experience is what turns the second run into a loss.
    rewards[1].roleExp = 0;
    QD_LayerSweep* window = shown(rewards, 2);
    ASSERT_NE(window, nullptr);
    QD_NodeSweepUnit* won = row(window, 0);
    EXPECT_EQ(nameBefore(won->getExp()), "经验");
    EXPECT_EQ(nameBefore(won->getCoin()), "金币");
    EXPECT_EQ(words(won->getNodeWin()), "胜利");
    EXPECT_EQ(words(row(window, 1)->getNodeFail()), "失败");
    // The outcome block must not cover the figures it shares the row with.
    EXPECT_FALSE(won->getExp()->boundingBox().intersectsRect(won->getNodeWin()->boundingBox()));
    EXPECT_FALSE(won->getCoin()->boundingBox().intersectsRect(won->getNodeWin()->boundingBox()));
    // The second row comes at 2 s, so after 2.5 s the saved picture shows both. The picture is for
    // viewing, and nothing is compared against it.
    advance(2.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    testsupport::saveFrameForInspection(shot, ".sweep-rows.png");
}

TEST_F(Sweep, RowShowsOutcomeAndTheFirstSixDrops)
{
    p_reward* rewards = allocRewardRecords(3);
    rewards[0].roleExp = 0;
    // Eight drops for six labels: the last two have no place. The run is also a loss, which shows
    // that the drops are listed whatever the outcome.
    rewards[0].drops = dropList(8, 1001, 3);
    rewards[1].roleExp = 7;
    // The special amount marks the drop as a general, so type 10 is looked up among the generals
    // and the label ends in x1, not in the amount.
    rewards[1].drops = dropList(2, 10, kFightDropGeneral);
    QD_LayerSweep* window = shown(rewards, 3);
    ASSERT_NE(window, nullptr);
    QD_NodeSweepUnit* lost = row(window, 0);
    EXPECT_TRUE(lost->getNodeFail()->isVisible());
    EXPECT_FALSE(lost->getNodeWin()->isVisible());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(lost->getItem(i)->isVisible());
        EXPECT_EQ(text(lost->getItem(i)), "火焰之剑x3");
    }
    QD_NodeSweepUnit* won = row(window, 1);
    EXPECT_TRUE(won->getNodeWin()->isVisible());
    EXPECT_EQ(text(won->getExp()), "7");
    EXPECT_EQ(text(won->getItem(0)), QD_GerManager::getInstance()->getGerRealName(10, 0) + "x1");
    // Two drops fill labels 0 and 1, and the remaining four must be hidden.
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(won->getItem(i)->isVisible()) << i;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(row(window, 2)->getItem(i)->isVisible()) << "no drops";
}

TEST_F(Sweep, TheScreenshotsCloseSaysWhatItDoes)
{
    // gui_main_sweep: the close, a 140 x 60 blue button round (530, 900)
    // above the rows, carries its word as the rule windows' closes do.
    using testsupport::layoutframe::Box;
    QD_LayerSweep* window = shown(allocRewardRecords(0), 0);
    ASSERT_NE(window, nullptr);
    frames(5.0 / 60);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".sweep.png");
    constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
    const testsupport::Rgba8 blue{0x3a, 0x78, 0xd0, 0xff};
    // The button reaches from x 460 to 600, so both probes lie 12 pixels inside its ends and
    // outside the word area from 502 to 558. Frame rows count from the top and layout heights from
    // the bottom, hence the flipped y.
    for (const int x : {472, 588})
        EXPECT_TRUE(testsupport::pixelIs(actual, x, kHeight - 1 - 900, blue, 4)) << "the close's face at x " << x;
    EXPECT_TRUE(testsupport::layoutframe::hasInk(actual, Box{530, 900, 56, 28}, blue)) << "the close's words";
}

TEST_F(Sweep, ContainerOpensAsksForTheHeaderAndSwapsItsPushedWindow)
{
    QD_LayerMainCampaign* container = QD_LayerMainCampaign::create(3);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getCampaignType(), 3);
    EXPECT_TRUE(container->getShowRoleInfoPanel());
    scene->addChild(container);
    EXPECT_EQ(container->getSubLayer(), nullptr);
    QD_LayerWindow* first = QD_LayerWindow::create();
    // The container makes the pushed window its child and remembers it as the current one.
    container->pushFunctionLayer(first);
    EXPECT_EQ(container->getSubLayer(), first);
    EXPECT_EQ(first->getParent(), container);
    QD_LayerWindow* second = QD_LayerWindow::create();
    container->pushFunctionLayer(second);
    EXPECT_EQ(container->getSubLayer(), second);
    EXPECT_EQ(second->getParent(), container);
    EXPECT_EQ(first->getParent(), nullptr) << "replaced, not stacked";
    // Pushing null is ignored, so the current window stays.
    container->pushFunctionLayer(nullptr);
    EXPECT_EQ(container->getSubLayer(), second);
}

}  // namespace qd_layersweeptest
