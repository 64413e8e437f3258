// The exploration window over a solid scene, compared with a frame painted
// from its layout's flat-colour rectangles once the first forward step and its
// particles are over. Label areas and sprite edges are masked in both frames;
// the counter and the other labels are checked for ink on their own.

#include <gtest/gtest.h>

#include "ExplorationFixture.h"
#include "campaign/JN_AdventureEntry.h"
#include "campaign/JN_AdventureWnd.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "main/JN_FunctionConfigure.h"
#include "support/CCUserDefault.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kScene{10, 10, 10, 255};
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBack{28, 56, 72, 255};
const Rgba8 kField{52, 98, 84, 255};

class ExplorationScreenshot : public exploretest::ExplorationTest {
protected:
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        JN_FunctionConfigure::destroyInstance();
        engine::CCUserDefault::purgeSharedUserDefault();
        ExplorationTest::TearDown();
    }
};

TEST_F(ExplorationScreenshot, TheWindowWithItsCounterAndTheFindButton)
{
    scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    QD_ExplorerManager::getInstance();
    roleForTheWindow();
    auto* entry = new JN_AdventureEntry();
    auto* window = dynamic_cast<JN_AdventureWnd*>(entry->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    frames(2.0);  // the first forward step and its particles are over
    ASSERT_EQ(std::string(window->getSearchCount()->getString()), "探险次数：3/10");
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The back (640 x 700 from y 130), the field (600 x 440 from 20, 360),
    // the two shop backs, the auto-explore switch (off) and the find button.
    const Box back{320, 480, 640, 700};
    const Box field{320, 580, 600, 440};
    struct Sprite {
        Box box;
        Rgba8 colour;
    } sprites[] = {{{140, 740, 120, 80}, {0xa0, 0x60, 0x30, 255}},
                   {{500, 740, 120, 80}, {0x30, 0x70, 0xa0, 255}},
                   {{530, 326, 80, 44}, {0x60, 0x60, 0x60, 255}},
                   {{320, 200, 200, 80}, {0xe0, 0xa0, 0x20, 255}}};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
    paint(expected, back, 0, kBack);
    paint(expected, field, 0, kField);
    for (const Sprite& s : sprites) paint(expected, s.box, 0, s.colour);

    const Box counter{200, 322, 220, 32};
    const Box labels[] = {{200, 286, 200, 28}, {530, 286, 110, 28}};
    const Box findTitle{320, 200, 80, 36};
    const Box switchTitle{530, 326, 72, 24};
    EXPECT_TRUE(hasInk(actual, counter, kBack)) << "the counter is drawn";
    for (const Box& b : labels) EXPECT_TRUE(hasInk(actual, b, kBack)) << "label drawn at " << b.cx << "," << b.cy;
    EXPECT_TRUE(hasInk(actual, findTitle, sprites[3].colour)) << "the find button's title";
    EXPECT_TRUE(hasInk(actual, switchTitle, sprites[2].colour)) << "the switch's title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, counter, 0, kMask);
        for (const Box& b : labels) paint(*f, b, 0, kMask);
        paint(*f, findTitle, 0, kMask);
        paint(*f, switchTitle, 0, kMask);
        for (const Sprite& s : sprites) maskEdges(*f, s.box, 2, kMask);
        maskEdges(*f, back, 2, kMask);
        maskEdges(*f, field, 2, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    scene->removeAllChildrenWithCleanup(true);
    frame();
    entry->release();
}

}  // namespace
