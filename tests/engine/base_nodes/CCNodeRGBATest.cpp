/*
 * Checks how a node's own opacity and colour combine with those of its parent into the displayed
 * values. A displayed value is the node's own times the parent's displayed one over 255, cut to a
 * whole number, and it passes between two nodes only if both have cascading switched on. The cases
 * build small trees, set values on parents and children in different orders and compare own and
 * displayed values. Nothing is drawn or stepped, since the setters do the work at once.
 */
#include "base_nodes/CCNodeRGBA.h"

#include <gtest/gtest.h>

#include "support/ObjectLeakCheck.h"

using namespace engine;

namespace {

class NodeRGBATest : public testsupport::ObjectLeakTest {
protected:
    /// Autoreleased node with the given cascade flags for both colour and opacity.
    static CCNodeRGBA* rgba(bool cascade) {
        // A new node has opacity cascading switched off, so the trees below set both flags
        // explicitly instead of relying on the defaults.
        CCNodeRGBA* node = CCNodeRGBA::create();
        node->setCascadeOpacityEnabled(cascade);
        node->setCascadeColorEnabled(cascade);
        return node;
    }
};

TEST_F(NodeRGBATest, StartsWhiteAndOpaque) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    EXPECT_EQ(255, node->getOpacity());
    EXPECT_EQ(255, node->getDisplayedOpacity());
    EXPECT_EQ(255, node->getDisplayedColor().g);
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    EXPECT_FALSE(node->isOpacityModifyRGB());
}

TEST_F(NodeRGBATest, OpacityCascadesOnlyBetweenCascadingNodes) {
    struct Case {
        const char* name;
        bool parentCascades;
        bool childCascades;
        unsigned char expectedChild;
    };
    const Case cases[] = {
        // 128 × 128 / 255 = 64.25, truncated.
        {"both cascade", true, true, 64},
        {"parent does not pass it on", false, true, 128},
        {"child ignores its parent", true, false, 128},
    };
    // A fresh pair for each row, so no displayed value is carried over from the row before.
    for (const Case& c : cases) {
        CCNodeRGBA* parent = rgba(c.parentCascades);
        CCNodeRGBA* child = rgba(c.childCascades);
        parent->addChild(child);
        parent->setOpacity(128);
        // Set after the parent's, so the child's setter itself has to look up what the parent
        // displays. Its own value stays at 128 in each row, whatever is displayed.
        child->setOpacity(128);
        EXPECT_EQ(128, child->getOpacity()) << c.name;
        EXPECT_EQ(c.expectedChild, child->getDisplayedOpacity()) << c.name;
    }
}

TEST_F(NodeRGBATest, DisplayedValueIsRealTimesParentOverTwoFiftyFive) {
    // 51 × 155 / 255 is exactly 31: dividing the parent by 255 first would
    // round it down to 30.99… and truncate to 30.
    CCNodeRGBA* parent = rgba(true);
    CCNodeRGBA* child = rgba(true);
    parent->addChild(child);
    // Each channel has another parent value. Blue at 255 is the neutral case and must leave the
    // child's 200 as it is.
    parent->setOpacity(155);
    parent->setColor(ccColor3B{155, 187, 255});
    child->setOpacity(51);
    child->setColor(ccColor3B{51, 75, 200});
    EXPECT_EQ(31, child->getDisplayedOpacity());
    EXPECT_EQ(31, child->getDisplayedColor().r);
    EXPECT_EQ(55, child->getDisplayedColor().g);  // 75 × 187 / 255 = 55 exactly
    EXPECT_EQ(200, child->getDisplayedColor().b);
}

TEST_F(NodeRGBATest, ParentOpacityChangeReachesCascadingDescendants) {
    CCNodeRGBA* root = rgba(true);
    CCNodeRGBA* child = rgba(true);
    CCNodeRGBA* grandchild = rgba(true);
    root->addChild(child);
    child->addChild(grandchild);
    // Set while the root is still opaque, so the values checked later can only come from the
    // change at the root.
    child->setOpacity(128);
    grandchild->setOpacity(255);

    // The change goes down level by level, each level working with the cut value of the one above:
    // the child's 25.6 becomes 25, and the grandchild multiplies with that 25.
    root->setOpacity(51);  // 20 %
    EXPECT_EQ(51, root->getDisplayedOpacity());
    EXPECT_EQ(25, child->getDisplayedOpacity());       // 128 × 0.2 = 25.6
    EXPECT_EQ(25, grandchild->getDisplayedOpacity());  // 255 × 25 / 255
    EXPECT_EQ(255, grandchild->getOpacity()) << "the real value stays";
}

TEST_F(NodeRGBATest, NodeWithoutColourStopsTheCascadeForItsSubtree) {
    CCNodeRGBA* root = rgba(true);
    CCNode* plain = CCNode::create();
    CCNodeRGBA* below = rgba(true);
    root->addChild(plain);
    plain->addChild(below);

    // Zero is the strongest value to pass down: had any of it got past the plain node, the node
    // below would no longer show 255.
    root->setOpacity(0);
    root->setColor(ccColor3B{0, 0, 0});
    EXPECT_EQ(255, below->getDisplayedOpacity());
    EXPECT_EQ(255, below->getDisplayedColor().r);
    // Nor does the node below see a colour source above the plain node.
    below->setOpacity(200);
    EXPECT_EQ(200, below->getDisplayedOpacity());
}

TEST_F(NodeRGBATest, ColourCascadesPerChannel) {
    CCNodeRGBA* parent = rgba(true);
    CCNodeRGBA* child = rgba(true);
    parent->addChild(child);
    parent->setColor(ccColor3B{255, 128, 0});
    // Full red leaves the child's 200 and zero blue wipes it out, so each channel must use its own
    // factor.
    child->setColor(ccColor3B{200, 200, 200});

    const ccColor3B shown = child->getDisplayedColor();
    EXPECT_EQ(200, shown.r);
    EXPECT_EQ(100, shown.g);  // 200 × 128 / 255 = 100.4
    EXPECT_EQ(0, shown.b);
    EXPECT_EQ(200, child->getColor().g);
}

TEST_F(NodeRGBATest, CascadeSettersOnlyStoreTheFlag) {
    CCNodeRGBA* parent = rgba(true);
    CCNodeRGBA* child = rgba(true);
    parent->addChild(child);
    parent->setOpacity(0);
    ASSERT_EQ(0, child->getDisplayedOpacity());
    // Switching the flag off does not work out the displayed value again, so the child goes on
    // showing the 0 it took from its parent. Code that flips the flag has to set the opacity again
    // to see an effect.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(0, child->getDisplayedOpacity());
}

}  // namespace
