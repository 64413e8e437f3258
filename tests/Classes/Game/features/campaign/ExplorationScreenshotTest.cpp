// The exploration window over a solid scene, compared with a frame painted
// from its layout's flat-colour rectangles once the first forward step and its
// particles are over, alone and under the reward of an explore. Label areas
// and sprite edges are masked in both frames; the counter and the other
// labels are checked for ink on their own.

#include <gtest/gtest.h>

#include "ExplorationFixture.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "features/campaign/QD_LayerAdventureReward.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/main/JN_FunctionConfigure.h"
#include "support/CCUserDefault.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::dimFrame;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kScene{10, 10, 10, 255};
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBack{28, 56, 72, 255};
const Rgba8 kFieldColour{52, 98, 84, 255};

class ExplorationScreenshot : public exploretest::ExplorationTest {
protected:
    /// The window over the solid scene once its first step is over.
    JN_AdventureWnd* openWindow()
    {
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
        QD_ExplorerManager::getInstance();
        roleForTheWindow();
        m_entry = new JN_AdventureEntry();
        auto* window = dynamic_cast<JN_AdventureWnd*>(m_entry->createFunctionDialog());
        if (!window) return nullptr;
        scene->addChild(window);
        frames(2.0);  // the first forward step and its particles are over
        return window;
    }
    /// The window's rectangles as its layout places them: the back (640 x
    /// 700 from y 130), the field (600 x 440 from 20, 360), the two shop
    /// backs, the auto-explore switch (off: steel blue, not the grey of a
    /// control that cannot be used) and the find button.
    struct Sprite {
        Box box;
        Rgba8 colour;
    };
    static constexpr Box kWindowBack{320, 480, 640, 700};
    static constexpr Box kField{320, 580, 600, 440};
    static constexpr Box kCounter{200, 322, 220, 32};
    static constexpr Box kSwitchTitle{530, 326, 72, 24};
    const Sprite sprites[4] = {{{140, 740, 120, 80}, {0x2c, 0x56, 0x49, 255}},
                               {{500, 740, 120, 80}, {0x2c, 0x56, 0x49, 255}},
                               {{530, 326, 80, 44}, {0x3a, 0x5a, 0x80, 255}},
                               {{320, 200, 200, 80}, {0xe0, 0xa0, 0x20, 255}}};
    testsupport::Frame windowFrame() const
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
        paint(expected, kWindowBack, 0, kBack);
        paint(expected, kField, 0, kFieldColour);
        for (const Sprite& s : sprites) paint(expected, s.box, 0, s.colour);
        return expected;
    }
    /// Masks the window's sprite and back edges in `f`.
    void maskWindowEdges(testsupport::Frame& f) const
    {
        for (const Sprite& s : sprites) maskEdges(f, s.box, 2, kMask);
        maskEdges(f, kWindowBack, 2, kMask);
        maskEdges(f, kField, 2, kMask);
    }

    JN_AdventureEntry* m_entry = nullptr;

    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        if (m_entry) m_entry->release();
        JN_FunctionConfigure::destroyInstance();
        engine::CCUserDefault::purgeSharedUserDefault();
        ExplorationTest::TearDown();
    }
};

TEST_F(ExplorationScreenshot, TheWindowWithItsCounterAndTheFindButton)
{
    JN_AdventureWnd* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(std::string(window->getSearchCount()->getString()), "探险次数：3/10");
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::Frame expected = windowFrame();

    const Box labels[] = {{200, 286, 200, 28}, {530, 286, 110, 28}};
    const Box findTitle{320, 200, 80, 36};
    EXPECT_TRUE(hasInk(actual, kCounter, kBack)) << "the counter is drawn";
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, kBack)) << "label drawn at " << b.cx << "," << b.cy;
    EXPECT_TRUE(hasInk(actual, findTitle, sprites[3].colour)) << "the find button's title";
    EXPECT_TRUE(hasInk(actual, kSwitchTitle, sprites[2].colour)) << "the switch's title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, kCounter, 0, kMask);
        for (const Box& b : labels) paint(*f, b, 0, kMask);
        paint(*f, findTitle, 0, kMask);
        paint(*f, kSwitchTitle, 0, kMask);
        maskWindowEdges(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// A treasure hunt waiting for its collect time keeps an opaque tile in the
// field's centre column (chapter2: 320, 450), its name over the time left.
TEST_F(ExplorationScreenshot, AWaitingTreasureHuntShowsItsTileInTheField)
{
    exploretest::Bytes body;
    body.u16(1);
    entry(body, 5001, kNow + 3600, kNow + 600);
    exploretest::deliver(QD_ExplorerManager::getInstance(), 10513, body);
    JN_AdventureWnd* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getWaitingTime(5001), nullptr);
    EXPECT_EQ(std::string(window->getWaitingTime(5001)->getString()), "剩余0:10:00");
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::Frame expected = windowFrame();
    const Rgba8 tileColour{160, 112, 36, 255};
    const Box tile{320, 450, 150, 84};
    paint(expected, tile, 0, tileColour);
    const Box name{320, 465, 100, 26};
    const Box time{320, 433, 140, 26};
    EXPECT_TRUE(hasInk(actual, name, tileColour)) << "the hunt's name";
    EXPECT_TRUE(hasInk(actual, time, tileColour)) << "the time left";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, kCounter, 0, kMask);
        paint(*f, Box{200, 286, 200, 28}, 0, kMask);
        paint(*f, Box{530, 286, 110, 28}, 0, kMask);
        paint(*f, Box{320, 200, 80, 36}, 0, kMask);
        paint(*f, kSwitchTitle, 0, kMask);
        paint(*f, name, 0, kMask);
        paint(*f, time, 0, kMask);
        maskWindowEdges(*f);
        maskEdges(*f, tile, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// The reward of an explore dims the whole window evenly and lays its opaque
// panel clear of the counter and the auto-explore switch below it, wide
// enough to hide the field's particle row.
TEST_F(ExplorationScreenshot, TheRewardDimsTheWindowAndStandsClearOfItsCounter)
{
    JN_AdventureWnd* window = openWindow();
    ASSERT_NE(window, nullptr);
    QD_LayerAdventureReward* reward = QD_LayerAdventureReward::create();
    ASSERT_NE(reward, nullptr);
    reward->setRoleExp(30);
    reward->setGerExp(20);
    reward->setConin(300);
    reward->setCrit(2);
    reward->setHasNext(false);  // no active explore: the full mark stays hidden
    window->addChild(reward);
    frames(0.2);  // well within its one-second timeline
    ASSERT_EQ(reward->getParent(), window) << "the reward is still shown";
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // Everything of the window dimmed, then the panel (500 x 300 from 70, 360).
    testsupport::Frame expected = windowFrame();
    dimFrame(expected);
    const Rgba8 panelColour{70, 50, 30, 255};
    const Box panel{320, 510, 500, 300};
    paint(expected, panel, 0, panelColour);
    const Box titles[] = {{320, 630, 140, 36}, {220, 590, 130, 28}, {220, 550, 130, 28}, {220, 510, 130, 28}};
    const Box values[] = {{400, 590, 80, 28}, {400, 550, 80, 28}, {400, 510, 80, 28}, {320, 460, 140, 32}};
    for (const Box& b : titles) EXPECT_TRUE(hasInk(actual, b, panelColour)) << "title at " << b.cx << "," << b.cy;
    for (const Box& b : values) EXPECT_TRUE(hasInk(actual, b, panelColour)) << "value at " << b.cx << "," << b.cy;
    // The counter and the switch's title show whole under the dimming.
    Rgba8 dimmedBack = testsupport::layoutframe::overStraight(kBack, Rgba8{0, 0, 0, 255}, 160 / 255.0);
    EXPECT_TRUE(hasInk(actual, kCounter, dimmedBack)) << "the counter below the panel";
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : titles) paint(*f, b, 0, kMask);
        for (const Box& b : values) paint(*f, b, 0, kMask);
        paint(*f, kCounter, 0, kMask);
        paint(*f, Box{200, 286, 200, 28}, 0, kMask);
        paint(*f, Box{530, 286, 110, 28}, 0, kMask);
        paint(*f, Box{320, 200, 80, 36}, 0, kMask);
        paint(*f, kSwitchTitle, 0, kMask);
        maskWindowEdges(*f);
        maskEdges(*f, panel, 1, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
