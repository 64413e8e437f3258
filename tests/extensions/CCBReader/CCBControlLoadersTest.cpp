// The loaders of nine-slice sprites, control buttons and edit boxes: what
// their property names do to the node a document describes.

#include "CCBReader/CCEditBoxLoader.h"

#include <gtest/gtest.h>

#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBTestKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CCEditBoxImpl.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using namespace engine::extension;
using namespace ccbtest;

// Builds nodes from one-child documents through the nine-slice, button and edit box loaders and
// checks the values those nodes end up with. SetUp registers the three loaders in the inherited
// library before a test reads its document, and makes the owner whose log records handler calls.
// only() wraps a child's JSON in a plain root, compiles it, reads it with that owner and hands the
// child back for the test to cast and inspect.
class CCBControlLoaders : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        library->registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
        library->registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
        library->registerCCNodeLoader("CCEditBox", CCEditBoxLoader::loader());
        owner = new RecordingOwner();
    }
    void TearDown() override
    {
        // Gives up the reference that new took in SetUp. The base teardown runs last, the reverse
        // of the set-up order.
        owner->release();
        ReaderTest::TearDown();
    }
    /// The root's first child read from a document with that one child.
    CCNode* only(const std::string& childJson)
    {
        CCNode* root = read(compile(R"({"root": {"class": "CCNode", "children": [)" + childJson + "]}}"), owner);
        EXPECT_NE(root, nullptr);
        // A failed read is recorded and gives null; the caller's dynamic_cast then stays null too,
        // and its ASSERT_NE ends the test before anything is dereferenced.
        return root ? static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)) : nullptr;
    }
    RecordingOwner* owner = nullptr;
};

TEST_F(CCBControlLoaders, ButtonTitlesByStateNumberPreferredSizeAndHandlers)
{
    auto* button = dynamic_cast<CCControlButton*>(only(R"({"class": "CCControlButton", "properties": [
        {"name": "title|1", "type": "String", "value": "Go"},
        {"name": "title|3", "type": "String", "value": "Locked"},
        {"name": "titleColor|2", "type": "Color3", "value": [10, 20, 30]},
        {"name": "preferedSize", "type": "Size", "value": [120, 50]},
        {"name": "zoomOnTouchDown", "type": "Check", "value": false},
        {"name": "enabled", "type": "Check", "value": false},
        {"name": "ccControl", "type": "BlockCCControl", "value": {"selector": "onControl", "events": 32}}]})"));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ("Go", button->getTitleForState(CCControlStateNormal)->getCString());
    // "|3" is the disabled state (4).
    EXPECT_STREQ("Locked", button->getTitleForState(CCControlStateDisabled)->getCString());
    // "|2" is the highlighted state; 30 is the blue part of [10, 20, 30].
    EXPECT_EQ(30, button->getTitleColorForState(CCControlStateHighlighted).b);
    EXPECT_TRUE(button->getPreferredSize().equals(CCSize(120, 50)));
    // The document gives no contentSize, so the content size has followed the preferred one.
    EXPECT_TRUE(button->getContentSize().equals(CCSize(120, 50)));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_FALSE(button->isEnabled());
    // The document disables the button, so the current title is the "|3" one and not "Go".
    EXPECT_STREQ("Locked", button->getCurrentTitle()->getCString());

    // Emptied so that the comparison below sees just what the event adds.
    owner->log.clear();
    // The document binds the handler with events 32, the touch-up-inside bit. The event is sent
    // directly, and it reaches the handler although the button is disabled.
    button->sendActionsForControlEvents(CCControlEventTouchUpInside);
    EXPECT_EQ(std::vector<std::string>{"control"}, owner->log);
}

TEST_F(CCBControlLoaders, NineSliceSizeComesFromPreferredSizeNotContentSize)
{
    // The two sizes differ so that the result shows which one counted: 90 by 40, not 10 by 10.
    auto* sprite = dynamic_cast<CCScale9Sprite*>(only(R"({"class": "CCScale9Sprite", "properties": [
        {"name": "contentSize", "type": "Size", "value": [10, 10]},
        {"name": "preferedSize", "type": "Size", "value": [90, 40]},
        {"name": "anchorPoint", "type": "Point", "value": [0, 1]},
        {"name": "insetLeft", "type": "Float", "value": 4},
        {"name": "opacity", "type": "Byte", "value": 70}]})"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(90, 40)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0, 1)));
    EXPECT_FLOAT_EQ(4, sprite->getInsetLeft());
    EXPECT_EQ(70, sprite->getOpacity());
}

TEST_F(CCBControlLoaders, EditBoxIsInitialisedWithTheSizeAndPositionSetBeforeItsBackground)
{
    // Must be open before the read, because the line about the missing image is logged while the
    // document is being read.
    testsupport::LogCapture log;
    auto* box = dynamic_cast<CCEditBox*>(only(R"({"class": "CCEditBox", "properties": [
        {"name": "position", "type": "Position", "value": [150, 60]},
        {"name": "contentSize", "type": "Size", "value": [200, 36]},
        {"name": "BackgroundResName", "type": "String", "value": "missing-box.png"},
        {"name": "PlaceHolder", "type": "String", "value": "account"},
        {"name": "MaxLength", "type": "Integer", "value": 12},
        {"name": "ReturnType", "type": "Integer", "value": 1},
        {"name": "SomethingElse", "type": "Integer", "value": 5}]})"));
    ASSERT_NE(box, nullptr);
    // The implementation object exists even though the background image could not be found.
    ASSERT_NE(box->getImpl(), nullptr);
    EXPECT_TRUE(box->getPosition().equals(CCPoint(150, 60)));
    EXPECT_TRUE(box->getPreferredSize().equals(CCSize(200, 36)));
    EXPECT_TRUE(box->getContentSize().equals(CCSize(200, 36)));
    EXPECT_EQ(12, box->getMaxLength());
    EXPECT_FALSE(box->getZoomOnTouchDown());
    // The missing image is said; other Integer names pass silently.
    EXPECT_TRUE(log.contains("missing-box.png"));
    EXPECT_FALSE(log.contains("SomethingElse"));
}

}  // namespace
