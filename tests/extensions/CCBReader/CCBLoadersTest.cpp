// Class loaders and relative positioning: what each loader's own property
// names do to its node, and the position and size tables.

#include "CCBReader/CCNodeLoaderLibrary.h"

#include <gtest/gtest.h>

#include "CCBReader/CCBRelativePositioning.h"
#include "CCBTestKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using namespace ccbtest;

// Reads small documents and checks what the loaders make of them, then calls the position and size
// functions directly. The fixture's tests share an owner whose log records handler calls and
// member assignments, and only() returns the single child of a wrapped document. The
// CCBRelativePositioning tests need neither fixture nor document: they pass a stored value, a type
// number and a container and compare the result. Values out of range are tried on both levels, in
// documents, where the node keeps its default, and in direct calls, where the result is zero and a
// flag turns false.
class CCBLoaders : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        owner = new RecordingOwner();
    }
    void TearDown() override {
        // Balances the new in SetUp, before the base fixture is taken down.
        owner->release();
        ReaderTest::TearDown();
    }
    /// The root's first child read from a document with that one child.
    CCNode* only(const std::string& childJson) {
        CCNode* root = read(compile(R"({"root": {"class": "CCNode", "children": [)" + childJson + "]}}"), owner);
        EXPECT_NE(root, nullptr);
        // The child is the one element of the children array, hence index 0. After a failed read
        // the null travels through the caller's cast to its ASSERT_NE.
        return root ? static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)) : nullptr;
    }
    RecordingOwner* owner = nullptr;
};

TEST_F(CCBLoaders, ColourLayerTakesColourOpacityAndBlending) {
    auto* layer = dynamic_cast<engine::CCLayerColor*>(only(R"({"class": "CCLayerColor", "properties": [
        {"name": "color", "type": "Color3", "value": [10, 20, 30]},
        {"name": "opacity", "type": "Byte", "value": 128},
        {"name": "blendFunc", "type": "BlendFunc", "value": [770, 1]},
        {"name": "isTouchEnabled", "type": "Check", "value": true}]})"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor().g, 20);
    EXPECT_EQ(layer->getOpacity(), 128);
    // The pair is source first, then destination, and both numbers arrive as written in the
    // document.
    EXPECT_EQ(layer->getBlendFunc().src, 770u);
    EXPECT_EQ(layer->getBlendFunc().dst, 1u);
    EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(CCBLoaders, GradientLayerTakesItsEndsAndVector) {
    auto* layer = dynamic_cast<engine::CCLayerGradient*>(only(R"({"class": "CCLayerGradient", "properties": [
        {"name": "startColor", "type": "Color3", "value": [255, 0, 0]},
        {"name": "endColor", "type": "Color3", "value": [0, 0, 255]},
        {"name": "endOpacity", "type": "Byte", "value": 64},
        {"name": "vector", "type": "Point", "value": [1, 0]}]})"));
    ASSERT_NE(layer, nullptr);
    // The start is pure red and the end pure blue, so swapped ends would fail both checks: each
    // compared part would be 0.
    EXPECT_EQ(layer->getStartColor().r, 255);
    EXPECT_EQ(layer->getEndColor().b, 255);
    EXPECT_EQ(layer->getEndOpacity(), 64);
    EXPECT_EQ(layer->getVector().x, 1.0f);
}

TEST_F(CCBLoaders, MenuItemBlockBindsTheOwnersHandlerOrNothing) {
    // Read directly and not through only(), because the root itself has to be a menu and both of
    // its items are needed.
    CCNode* root = read(compile(R"({"root": {"class": "CCMenu", "children": [
        {"class": "CCMenuItemImage", "properties": [{"name": "block", "type": "Block", "value": {"selector": "onTap"}}]},
        {"class": "CCMenuItemImage", "properties": [{"name": "block", "type": "Block", "value": {"selector": "onNothing"}},
                                                    {"name": "isEnabled", "type": "Check", "value": false}]}]}})"),
                        owner);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(dynamic_cast<engine::CCMenu*>(root), nullptr);
    auto* bound = dynamic_cast<engine::CCMenuItemImage*>(root->getChildren()->objectAtIndex(0));
    auto* unbound = dynamic_cast<engine::CCMenuItemImage*>(root->getChildren()->objectAtIndex(1));
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(unbound, nullptr);
    bound->activate();
    // The block value names no target, yet the owner's onTap runs. The whole log is compared, so
    // the read itself must have added nothing.
    EXPECT_EQ(owner->log, std::vector<std::string>{"tap"});
    EXPECT_FALSE(unbound->isEnabled());
    // A disabled item ignores activate(), which would hide whether a handler had been bound. It is
    // enabled first, so the unchanged log below really means that "onNothing" bound none.
    unbound->setEnabled(true);
    unbound->activate();
    EXPECT_EQ(owner->log, std::vector<std::string>{"tap"});
}

TEST_F(CCBLoaders, ScrollViewContentSizeIsTheViewSize) {
    auto* view = dynamic_cast<engine::extension::CCScrollView*>(only(R"({"class": "CCScrollView", "properties": [
        {"name": "contentSize", "type": "Size", "value": [200, 100]},
        {"name": "bounces", "type": "Check", "value": false},
        {"name": "clipsToBounds", "type": "Check", "value": true},
        {"name": "direction", "type": "IntegerLabeled", "value": 1}]})"));
    ASSERT_NE(view, nullptr);
    // The document's contentSize of 200 by 100 is read back as the view size, the visible window
    // of the scroll view.
    EXPECT_EQ(view->getViewSize().width, 200.0f);
    EXPECT_EQ(view->getViewSize().height, 100.0f);
    EXPECT_EQ(view->getDirection(), engine::extension::kCCScrollViewDirectionVertical);
    EXPECT_FALSE(view->isBounceable());
}

TEST_F(CCBLoaders, UnclaimedNamesFallToTheBaseLoader) {
    // Opened before the read, since the unexpected name is logged during it.
    testsupport::LogCapture log;
    CCNode* node = only(R"({"class": "CCLayerColor", "properties": [
        {"name": "tint", "type": "Color3", "value": [1, 2, 3]},
        {"name": "soundFile", "type": "String", "value": "sfx/tap.wav"},
        {"name": "tag", "type": "Integer", "value": 5}]})");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(log.contains("Unexpected property: 'tint'!"));
    // The tag comes after the unexpected "tint", so one unknown name does not stop the properties
    // behind it from being applied.
    EXPECT_EQ(node->getTag(), 5);
}

/// One document value that cannot become a whole number of points or pixels.
struct OutOfRangeCase {
    // Names the case in the trace of a failed check.
    const char* what;
    const char* child;  ///< JSON of the root's only child
    // Receives the child, not the root, and returns true if the refused value left the default in
    // place.
    std::function<bool(CCNode*)> unchanged;
};

TEST_F(CCBLoaders, OutOfRangeSizesAndPercentagesAreRefusedAndTheRestIsRead) {
    const auto origin = [](CCNode* n) { return n->getPosition().equals(CCPoint(0, 0)); };
    const auto noSize = [](CCNode* n) { return n->getContentSize().equals(CCSize(0, 0)); };
    // Gives null for a node that is not a label, so the predicates test the result before they use
    // it.
    const auto label = [](CCNode* n) { return dynamic_cast<engine::CCLabelTTF*>(n); };
    // Asked of a fresh label instead of being written as a number, so the cases hold if the
    // default changes.
    const float defaultFontSize = engine::CCLabelTTF::create()->getFontSize();
    // Percentages are judged after they are applied: -1e9 percent of 320 is -3.2e9, below the
    // smallest int. One bad axis refuses both, so [50, 1e30] leaves the width at 0 although 50
    // percent of 480 is 240. With the huge container the percentage is ordinary, but half of 3e38
    // is far too large; that predicate therefore looks at the child's own child.
    const OutOfRangeCase cases[] = {
        {"percent position", R"({"class": "CCNode", "properties": [
             {"name": "position", "type": "Position", "value": [1e30, 50, 4]}]})", origin},
        {"negative percent position", R"({"class": "CCNode", "properties": [
             {"name": "position", "type": "Position", "value": [50, -1e9, 4]}]})", origin},
        {"percent size", R"({"class": "CCNode", "properties": [
             {"name": "contentSize", "type": "Size", "value": [50, 1e30, 1]}]})", noSize},
        {"horizontal percent size", R"({"class": "CCNode", "properties": [
             {"name": "contentSize", "type": "Size", "value": [3e9, 10, 3]}]})", noSize},
        {"percent of a huge container", R"({"class": "CCNode", "properties": [
             {"name": "contentSize", "type": "Size", "value": [3e38, 3e38, 0]}],
             "children": [{"class": "CCNode", "properties": [
               {"name": "position", "type": "Position", "value": [50, 50, 4]}]}]})",
         [&](CCNode* n) { return origin(static_cast<CCNode*>(n->getChildren()->objectAtIndex(0))); }},
        {"font size", R"({"class": "CCLabelTTF", "properties": [
             {"name": "fontSize", "type": "FloatScale", "value": [1e30, 0]}]})",
         [&](CCNode* n) { return label(n) && label(n)->getFontSize() == defaultFontSize; }},
        {"negative font size", R"({"class": "CCLabelTTF", "properties": [
             {"name": "fontSize", "type": "FloatScale", "value": [-12, 0]}]})",
         [&](CCNode* n) { return label(n) && label(n)->getFontSize() == defaultFontSize; }},
        {"text box", R"({"class": "CCLabelTTF", "properties": [
             {"name": "dimensions", "type": "Size", "value": [1e30, 20, 0]}]})",
         [&](CCNode* n) { return label(n) && label(n)->getDimensions().equals(CCSize(0, 0)); }},
        {"negative text box", R"({"class": "CCLabelTTF", "properties": [
             {"name": "dimensions", "type": "Size", "value": [100, -20, 0]}]})",
         [&](CCNode* n) { return label(n) && label(n)->getDimensions().equals(CCSize(0, 0)); }},
        {"button title size", R"({"class": "CCControlButton", "properties": [
             {"name": "titleTTFSize|1", "type": "FloatScale", "value": [70000, 0]}]})",
         [](CCNode* n) {
             // 70000 would fit an int and is refused all the same, so the limit for a title size
             // is tighter than the int range. The expected size is that of a fresh button.
             auto* button = dynamic_cast<engine::extension::CCControlButton*>(n);
             return button && button->getTitleTTFSizeForState(engine::extension::CCControlStateNormal) ==
                                  engine::extension::CCControlButton::create()->getTitleTTFSizeForState(
                                      engine::extension::CCControlStateNormal);
         }},
    };
    // Each child is given a member name: inserting at index 1 puts it right behind the opening
    // brace, so the JSON stays valid. The last check of the loop looks for that assignment in the
    // owner's log.
    for (const OutOfRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One capture for each case, so that an earlier "out of range" line cannot satisfy a later
        // case.
        testsupport::LogCapture log;
        // The root is 480 x 320, the container of its child's percentages.
        CCNode* root = read(compile(R"({"root": {"class": "CCNode", "properties": [
            {"name": "contentSize", "type": "Size", "value": [480, 320, 0]}], "children": [)" +
                                    std::string(c.child).insert(1, R"("member": "m_pNode", )") + "]}}"),
                            owner);
        ASSERT_NE(root, nullptr);
        auto* node = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
        EXPECT_TRUE(c.unchanged(node));
        EXPECT_TRUE(log.contains("out of range")) << (log.lines().empty() ? "no log line" : log.lines()[0]);
        EXPECT_EQ(owner->log, std::vector<std::string>{"member:m_pNode"}) << "the rest of the document is read";
        // The owner serves all the cases and its whole log is compared, so without this the second
        // case would find two entries.
        owner->log.clear();
    }
}

struct PositionCase {
    CCPoint stored;
    int type;
    CCPoint expected;
};

TEST(CCBRelativePositioning, PositionsFromEachCorner) {
    const CCSize container(480, 320);
    // Type 1 measures y from the top, 320 - 20 = 300; type 3 measures x from the right, 480 - 10 =
    // 470; type 2 does both. Type 4 takes percentages and cuts off the fraction: 33.3 percent of
    // 320 is 106.56, which gives 106 and not 107. Type 5 returns the pair as stored, and the
    // unknown type 9 gives the origin.
    const PositionCase cases[] = {
        {{10, 20}, 0, {10, 20}},   {{10, 20}, 1, {10, 300}},  {{10, 20}, 2, {470, 300}},
        {{10, 20}, 3, {470, 20}},  {{50, 33.3f}, 4, {240, 106}}, {{10, 20}, 5, {10, 20}},
        {{10, 20}, 9, {0, 0}},
    };
    for (const PositionCase& c : cases) {
        const CCPoint got = engine::extension::getAbsolutePosition(c.stored, c.type, container, "position");
        EXPECT_EQ(got.x, c.expected.x) << "type " << c.type;
        EXPECT_EQ(got.y, c.expected.y) << "type " << c.type;
    }
}

// The type numbers here are not those of positions: 1 is a percentage of the container for a size,
// but an offset from the top left for a position.
struct SizeCase {
    CCSize stored;
    int type;
    CCSize expected;
};

TEST(CCBRelativePositioning, PercentagesThatDoNotFitAWholeNumberGiveZeroAndSaySo) {
    testsupport::LogCapture log;
    // Starts as true, so that finding it false proves the call has written it.
    bool inRange = true;
    // Half of 480 would fit, but the y value does not, and both parts come back as zero.
    const CCPoint point =
        engine::extension::getAbsolutePosition(CCPoint(50, 1e30f), 4, CCSize(480, 320), "position", &inRange);
    EXPECT_FALSE(inRange);
    EXPECT_TRUE(point.equals(CCPoint(0, 0)));
    inRange = true;
    // Here the container is at fault: half of 3e38 fits no int, while the height would be 160.
    const CCSize size = engine::extension::getAbsoluteSize(CCSize(50, 50), 1, CCSize(3e38f, 320), &inRange);
    EXPECT_FALSE(inRange);
    EXPECT_TRUE(size.equals(CCSize(0, 0)));
    EXPECT_TRUE(log.contains("out of range"));
    // Large values that still fit an int.
    inRange = true;
    // 100 percent of 2e9 stays under the largest int, 2147483647, and -100 percent stays above the
    // smallest.
    const CCPoint large =
        engine::extension::getAbsolutePosition(CCPoint(100, -100), 4, CCSize(2e9f, 2e9f), "position", &inRange);
    EXPECT_TRUE(inRange);
    // Floats of this size lie 128 apart, so the tolerance allows two steps of rounding.
    EXPECT_NEAR(large.x, 2e9f, 256.0f);
    EXPECT_NEAR(large.y, -2e9f, 256.0f);
}

TEST(CCBRelativePositioning, SizesAgainstTheContainer) {
    const CCSize container(480, 320);
    // Type 1 takes both parts as percentages, type 3 the width alone and type 4 the height alone,
    // so 10 percent of 320 is 32. Type 2 subtracts the stored size from the container: 480 - 20 =
    // 460 and 320 - 20 = 300. Types 0 and 5 return it unchanged.
    const SizeCase cases[] = {
        {{20, 20}, 0, {20, 20}},   {{50, 50}, 1, {240, 160}}, {{20, 20}, 2, {460, 300}},
        {{50, 10}, 3, {240, 10}},  {{50, 10}, 4, {50, 32}},   {{20, 30}, 5, {20, 30}},
    };
    for (const SizeCase& c : cases) {
        const CCSize got = engine::extension::getAbsoluteSize(c.stored, c.type, container);
        EXPECT_EQ(got.width, c.expected.width) << "type " << c.type;
        EXPECT_EQ(got.height, c.expected.height) << "type " << c.type;
    }
    // Opened after the table, so the line it finds can only come from the call with type 9.
    testsupport::LogCapture log;
    // An unknown size type keeps the stored size, unlike an unknown position type, which gives
    // zero.
    const CCSize kept = engine::extension::getAbsoluteSize(CCSize(20, 20), 9, container);
    EXPECT_EQ(kept.width, 20.0f);
    EXPECT_TRUE(log.contains("Unknown CCB type."));
}

}  // namespace
