// A window reads its layout (a layer, a colour layer, a sprite, two labels and
// a menu item) with itself as owner into a running scene: the frame shows the
// document's colours and a tap on the item reaches the window's handler.

#include "CCBReader/CCBReader.h"

#include <gtest/gtest.h>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBTestKit.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/DirectorStage.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"

namespace {

using engine::CCNode;
using engine::extension::CCBReader;

/// A game window as the UI frame makes them: it reads its layout with itself
/// as owner and keeps the members it is given.
class Window : public engine::CCLayer,
               public engine::extension::CCBMemberVariableAssigner,
               public engine::extension::CCBSelectorResolver {
public:
    // The one reference from new is handed to the autorelease pool, so a caller has to add the
    // window to a parent, or be done with it, before that pool is next emptied.
    static Window* create() {
        auto* window = new Window();
        window->init();
        window->autorelease();
        return window;
    }
    // Passes the window itself as owner, so the two callbacks below run while the file is still
    // being read. A null root gives false and leaves the window without a child. The reader is
    // released before the tree is attached, so the tree cannot lean on the reader from then on.
    bool load(const char* file) {
        auto* reader = new CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
        CCNode* root = reader->readNodeGraphFromFile(file, this);
        reader->release();
        if (!root) return false;
        addChild(root);
        return true;
    }
    // Returning true for every name, even one that matches none of the four, claims the member and
    // ends the search for a taker. A node of another class than expected casts to null, which the
    // tests' null checks then catch.
    bool onAssignCCBMemberVariable(engine::CCObject*, const char* name, CCNode* node) override {
        const std::string member = name;
        if (member == "m_pTitle") title = dynamic_cast<engine::CCLabelTTF*>(node);
        if (member == "m_pShade") shade = dynamic_cast<engine::CCLayerColor*>(node);
        if (member == "m_pOk") ok = dynamic_cast<engine::CCMenuItemImage*>(node);
        if (member == "m_pScore") score = dynamic_cast<engine::CCLabelBMFont*>(node);
        return true;
    }
    // Turns the document's selector text into a member pointer. The cast from a Window method to
    // the base selector type holds because the target is the owner, which is a Window. Other names
    // resolve to null.
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name) override {
        return std::string(name) == "onOk" ? static_cast<engine::CallFuncOSelector>(&Window::onOk) : nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onOk(engine::CCObject* sender) { taps.push_back(sender); }

    // Members are not retained: the window's children hold them.
    engine::CCLabelTTF* title = nullptr;
    // The four pointers start as null, so a member that the document did not deliver can be told
    // from one that it did.
    engine::CCLayerColor* shade = nullptr;
    engine::CCMenuItemImage* ok = nullptr;
    engine::CCLabelBMFont* score = nullptr;
    std::vector<engine::CCObject*> taps;
};

// Builds a complete set of resources on disk for every test: a frame sheet with its plist, a
// bitmap font, a plain image and the compiled layout that refers to them all. The tests then load
// by name, as a game would.
class CCBReaderEndToEnd : public testsupport::DirectorStageTest {
protected:
    void SetUp() override {
        // Start from no director, so the stage's leak count sees only this test.
        if (engine::CCDirector::hasSharedDirector()) {
            // Ending a director is a request in cocos2d-x; the loop turn that follows carries it
            // out. Without that turn the old director would still be there when the stage is set
            // up.
            director()->end();
            director()->mainLoop();
        }
        // The shared library lives for the whole process.
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        // The base set-up comes after the old director is gone and the shared loader library
        // exists, so neither change falls inside the span in which leaks are counted.
        DirectorStageTest::SetUp();
        engine::CCFileUtilsLinux::setResourceRoots(roots.bundle.path(), roots.writable.path());
        // Dropping the file utilities after the roots change keeps anything held for the previous
        // roots from answering lookups in this test.
        engine::CCFileUtils::purgeFileUtils();
        // A sheet of two 64x64 frames: green on the left, blue on the right.
        testsupport::Bytes sheet;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                const std::uint8_t green = x < 64 ? 255 : 0;
                // Green and blue are complements: x = 63 gives (0, 255, 0, 255) and x = 64 gives
                // (0, 0, 255, 255), a sharp edge in the middle of the sheet.
                sheet.insert(sheet.end(), {0, green, static_cast<std::uint8_t>(255 - green), 255});
            }
        }
        roots.bundle.write("images/sheet.png", testsupport::toString(testsupport::encodeTestPngRgba(128, 64, sheet)));
        // Just the left half is named as a frame. If the sprite drew the whole 128-pixel sheet
        // around x = 160, the green-blue edge would lie at the sampled column, so the pixel test
        // also shows that the frame's rectangle is used.
        roots.bundle.write("images/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>green.png</key><dict>
      <key>frame</key><string>{{0,0},{64,64}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{64,64}}</string>
      <key>sourceSize</key><string>{64,64}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
        // A bitmap font whose "A" is a solid 12x20 cell.
        testsupport::Bytes glyphs(128 * 32 * 4, 0);
        // The cell is white in all four channels, so multiplying it by the label's colour gives
        // that colour unchanged. The rest of the 128x32 image stays transparent.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 12; ++x)
                for (int k = 0; k < 4; ++k) glyphs[(y * 128 + x) * 4 + k] = 255;
        roots.bundle.write("fonts/gen.png", testsupport::toString(testsupport::encodeTestPngRgba(128, 32, glyphs)));
        roots.bundle.write("fonts/gen.fnt",
                           "info face=\"Gen\" size=20 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
                           "common lineHeight=24 base=20 scaleW=128 scaleH=32 pages=1 packed=0\n"
                           "page id=0 file=\"gen.png\"\n"
                           "chars count=1\n"
                           "char id=65 x=0 y=0 width=12 height=20 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n");
        roots.bundle.write("images/blue.png",
                           testsupport::toString(testsupport::encodeTestPngRgba(
                               64, 64, testsupport::solidRgba(64, 64, 0, 0, 255, 255))));
        // The third number of a position or size chooses how it is measured. With 1, a position
        // counts down from the top left corner and a size is in percent, so [100, 50, 1] is the
        // full width and half the height. With 4, a position is in percent. Opacity 255 keeps the
        // red from blending with what lies behind it.
        const std::vector<uint8_t> layout = ccbtest::compile(R"({
          "root": { "class": "CCLayer",
            "properties": [ { "name": "contentSize", "type": "Size", "value": [100, 100, 1] } ],
            "children": [
              { "class": "CCLayerColor", "member": "m_pShade",
                "properties": [ { "name": "contentSize", "type": "Size", "value": [100, 50, 1] },
                                { "name": "color", "type": "Color3", "value": [255, 0, 0] },
                                { "name": "opacity", "type": "Byte", "value": 255 } ] },
              { "class": "CCSprite",
                "properties": [ { "name": "position", "type": "Position", "value": [160, 240, 1] },
                                { "name": "displayFrame", "type": "SpriteFrame", "value": ["images/sheet.plist", "green.png"] } ] },
              { "class": "CCLabelTTF", "member": "m_pTitle",
                "properties": [ { "name": "string", "type": "Text", "value": "Hello" },
                                { "name": "fontSize", "type": "FloatScale", "value": [24, 0] },
                                { "name": "horizontalAlignment", "type": "IntegerLabeled", "value": 1 },
                                { "name": "position", "type": "Position", "value": [50, 95, 4] } ] },
              { "class": "CCLabelBMFont", "member": "m_pScore",
                "properties": [ { "name": "fntFile", "type": "FntFile", "value": "fonts/gen.fnt" },
                                { "name": "string", "type": "Text", "value": "AA" },
                                { "name": "color", "type": "Color3", "value": [255, 255, 0] },
                                { "name": "position", "type": "Position", "value": [320, 160, 1] } ] },
              { "class": "CCMenu",
                "properties": [ { "name": "position", "type": "Position", "value": [0, 0] } ],
                "children": [
                  { "class": "CCMenuItemImage", "member": "m_pOk",
                    "properties": [ { "name": "position", "type": "Position", "value": [480, 240, 1] },
                                    { "name": "normalSpriteFrame", "type": "SpriteFrame", "value": "images/blue.png" },
                                    { "name": "block", "type": "Block", "value": { "selector": "onOk", "target": "owner" } } ] } ] } ] } })");
        roots.bundle.write("ccbfiles/window.ccbi", std::string(layout.begin(), layout.end()));
    }
    // The stage is taken down while the resource roots still point at this test's files. After
    // that the file utilities are dropped and the roots cleared, before the fixture's directories
    // go away with it.
    void TearDown() override {
        DirectorStageTest::TearDown();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setResourceRoots("", "");
    }
    testsupport::ResourceRoots roots;
};

TEST_F(CCBReaderEndToEnd, WindowLayoutDrawsItsColoursAndTheItemReachesTheOwner) {
    engine::CCScene* scene = engine::CCScene::create();
    Window* window = Window::create();
    scene->addChild(window);
    // These checks are fatal because everything below dereferences the members that the load
    // assigned.
    ASSERT_TRUE(window->load("ccbfiles/window"));
    ASSERT_NE(window->title, nullptr);
    EXPECT_STREQ(window->title->getString(), "Hello");
    ASSERT_NE(window->shade, nullptr);
    ASSERT_NE(window->ok, nullptr);
    ASSERT_NE(window->score, nullptr);
    EXPECT_STREQ(window->score->getString(), "AA");

    // The layout was read before the scene ran, so the pixels and the tap below test a tree that
    // was complete before it entered the stage.
    director()->runWithScene(scene);
    frame();
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    // Frame rows run from the top: the colour layer fills the lower half.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 320, 900, testsupport::Rgba8{255, 0, 0, 255}, 2));
    // Document and frame both count rows from the top, so the sprite at [160, 240, 1] is sampled
    // at exactly (160, 240), its centre. The menu item's centre is found the same way at (480,
    // 240).
    EXPECT_TRUE(testsupport::pixelIs(pixels, 160, 240, testsupport::Rgba8{0, 255, 0, 255}, 2));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 480, 240, testsupport::Rgba8{0, 0, 255, 255}, 2));
    // This point is above the red half, which starts at row 480, and outside the sprite, the item
    // and the labels, so the bare background must show.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 620, 400, testsupport::Rgba8{0, 0, 0, 255}, 2));
    // The bitmap-font label's first glyph, tinted yellow.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 314, 160, testsupport::Rgba8{255, 255, 0, 255}, 2));

    // Taps count from the bottom: the item's centre is 240 below the top of a 960-high surface,
    // which is 960 - 240 = 720.
    tap(480, 720);
    frame();
    ASSERT_EQ(window->taps.size(), 1u);
    // The sender has to be the very item bound as m_pOk, which ties the selector binding and the
    // member binding to one node.
    EXPECT_EQ(window->taps[0], window->ok);
    // Same height, but the 64-wide item spans x = 448 to 512, so x = 300 misses it and the count
    // must stay at one.
    tap(300, 720);
    frame();
    EXPECT_EQ(window->taps.size(), 1u);
}

TEST_F(CCBReaderEndToEnd, AbsoluteFileNamesInADocumentAreRefusedWithALogLine) {
    // Files outside both roots, reachable only by their absolute names.
    testsupport::TempDir outside;
    outside.write("plain.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                   2, 2, testsupport::Bytes(16, 255))));
    // The outside files are copies of working ones, and the sheet's image lies beside its plist. A
    // refusal therefore comes from the absolute name and not from broken content.
    outside.write("sheet.plist", testsupport::readFile(roots.bundle.path() + "images/sheet.plist"));
    outside.write("sheet.png", testsupport::readFile(roots.bundle.path() + "images/sheet.png"));
    outside.write("inner.ccbi", testsupport::readFile(roots.bundle.path() + "ccbfiles/window.ccbi"));
    const std::string image = outside.path() + "plain.png";
    const std::string sheet = outside.path() + "sheet.plist";
    // Each raw string stops just before a path and the next one begins with the closing quote, so
    // the paths land inside the JSON strings. The last sprite uses an ordinary relative name as a
    // control.
    const std::vector<uint8_t> layout = ccbtest::compile(R"({ "root": { "class": "CCLayer", "children": [
        { "class": "CCSprite", "properties": [
            { "name": "displayFrame", "type": "SpriteFrame", "value": ")" + image + R"(" } ] },
        { "class": "CCSprite", "properties": [
            { "name": "displayFrame", "type": "SpriteFrame", "value": [")" + sheet + R"(", "green.png"] } ] },
        { "class": "CCBFile", "properties": [
            { "name": "ccbFile", "type": "CCBFile", "value": ")" + outside.path() + R"(inner.ccbi" } ] },
        { "class": "CCSprite", "properties": [
            { "name": "displayFrame", "type": "SpriteFrame", "value": "images/blue.png" } ] } ] } })");
    roots.bundle.write("ccbfiles/outside.ccbi", std::string(layout.begin(), layout.end()));

    testsupport::LogCapture log;
    Window* window = Window::create();
    // A refused name costs the node its content but does not reject the document, so the load
    // still succeeds.
    ASSERT_TRUE(window->load("ccbfiles/outside"));
    for (const std::string& name : {image, sheet, outside.path() + "inner.ccbi"})
        EXPECT_TRUE(log.contains("refused the absolute file name \"" + name + "\"")) << name;
    ASSERT_EQ(1u, window->getChildrenCount());
    CCNode* root = static_cast<CCNode*>(window->getChildren()->objectAtIndex(0));
    // Indexes follow the document's child order. Child 2 is the nested-document placeholder, which
    // is no sprite, so 0, 1 and 3 are looked at.
    auto sprite = [&](unsigned int index) {
        return dynamic_cast<engine::CCSprite*>(root->getChildren()->objectAtIndex(index));
    };
    ASSERT_NE(sprite(0), nullptr);
    ASSERT_NE(sprite(1), nullptr);
    ASSERT_NE(sprite(3), nullptr);
    EXPECT_EQ(sprite(0)->getTexture(), nullptr);
    EXPECT_EQ(sprite(1)->getTexture(), nullptr);
    // The frame name is missing from the cache too, which shows that the outside plist was not
    // loaded at all rather than loaded and left unused.
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("green.png"), nullptr);
    // The outside document is a copy of the window layout, and nested documents bind to the same
    // owner. Had it been read, it would have set the title.
    EXPECT_EQ(window->title, nullptr) << "the nested document outside the roots was not read";
    // The names below the roots still load.
    EXPECT_NE(sprite(3)->getTexture(), nullptr);
}

}  // namespace
