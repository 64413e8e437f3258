// The screen check on small scenes built for one rule each: a scene that
// breaks the rule gives that finding and nothing else, its twin that keeps
// it gives none; and a layout's overlap reason takes its node out.

#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCBDocument.h"
#include "CCBJson.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "support/DirectorStage.h"

namespace {

using client::ScreenCheck;
using client::ScreenFinding;
using Rule = ScreenFinding::Rule;
using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;

// Label sizes come from this font at size 24, and several scenes depend on how far a text reaches.
// A font of other widths can turn an overlap into a gap. The layout test at the end writes the
// same path inside its JSON, so the two must change together.
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The checked area in points, handed to every check. The scenes use literal coordinates chosen for
// this size, such as strips from y 880 to 960, so changing it alone breaks their geometry.
const CCSize kScreen(640, 960);
/// A test window's dimming is its child with this tag.
constexpr int kDimmingTag = 77;

class TestWindow : public engine::CCLayer {
public:
    // The window comes back autoreleased, so a caller has to add it to a parent, which retains it,
    // before the pool drains. The helpers below do that in the same call or right after.
    static TestWindow* create() {
        auto* window = new TestWindow();
        window->init();
        window->autorelease();
        return window;
    }
};

/// The screen's home: the window a strip's guides are made for.
class TestHome : public TestWindow {
public:
    // Hides the inherited create(), which would return a plain TestWindow that the isHome role
    // does not recognise. Being a TestWindow by inheritance, a home still answers to isWindow too.
    static TestHome* create() {
        auto* home = new TestHome();
        home->init();
        home->autorelease();
        return home;
    }
};

class TestStrip : public engine::CCLayer {
public:
    static TestStrip* create() {
        auto* strip = new TestStrip();
        strip->init();
        strip->autorelease();
        return strip;
    }
};

/// A strip the player can drag aside, as a floating button.
class TestFloat : public engine::CCLayer {
public:
    static TestFloat* create() {
        auto* button = new TestFloat();
        button->init();
        button->autorelease();
        return button;
    }
};

/// A figure: digits drawn as sprites, one a child.
class TestFigure : public engine::CCNode {
public:
    static TestFigure* create() {
        auto* figure = new TestFigure();
        figure->init();
        figure->autorelease();
        return figure;
    }
};

/// A guide of a flow pointing at its anchor (the tutorial's pointer).
class TestGuide : public engine::CCLayer {
public:
    static TestGuide* create(CCNode* anchor) {
        auto* guide = new TestGuide();
        guide->init();
        guide->autorelease();
        guide->anchor = anchor;
        return guide;
    }
    // A plain pointer that is not retained. The scenes keep the target in the same tree as the
    // guide, so both live until the scene's children are removed.
    CCNode* anchor = nullptr;
};

// Tells the check what part each node plays, using the class of the node alone. A test class that
// plays a new part needs its role here, or the check sees it as an ordinary node.
client::ScreenRoles testRoles() {
    client::ScreenRoles roles;
    roles.isWindow = [](CCNode* node) { return dynamic_cast<TestWindow*>(node) != nullptr; };
    // Gives null for a window made by window(), since modal() is what adds a child with this tag.
    // That is how the scenes tell a modal window from a plain one.
    roles.dimmingOf = [](CCNode* window) { return window->getChildByTag(kDimmingTag); };
    roles.isStrip = [](CCNode* node) { return dynamic_cast<TestStrip*>(node) != nullptr; };
    roles.isFloating = [](CCNode* node) { return dynamic_cast<TestFloat*>(node) != nullptr; };
    roles.isFigure = [](CCNode* node) { return dynamic_cast<TestFigure*>(node) != nullptr; };
    roles.guideAnchor = [](CCNode* node) -> CCNode* {
        auto* guide = dynamic_cast<TestGuide*>(node);
        return guide ? guide->anchor : nullptr;
    };
    roles.isHome = [](CCNode* node) { return dynamic_cast<TestHome*>(node) != nullptr; };
    return roles;
}

/// Parts placed by their bottom-left corner, in screen points.
engine::CCLabelTTF* label(CCNode* parent, const char* text, float x, float y, int z = 0) {
    engine::CCLabelTTF* node = engine::CCLabelTTF::create(text, kFont, 24);
    // A label is anchored at its centre by default. With the corner as anchor, the x and y in a
    // scene are where the text's node begins, which the traced numbers below count on.
    node->setAnchorPoint(CCPoint(0, 0));
    node->setPosition(CCPoint(x, y));
    parent->addChild(node, z);
    return node;
}

engine::CCLayerColor* box(CCNode* parent, float x, float y, float w, float h, unsigned char opacity = 255,
                          int z = 0) {
    // A colour layer is already placed by its bottom-left corner, so no anchor is set as label()
    // does. With the default opacity of 255 it hides what was drawn before it; cases about
    // translucent panels pass a lower value.
    engine::CCLayerColor* node = engine::CCLayerColor::create({90, 60, 30, opacity}, w, h);
    node->setPosition(CCPoint(x, y));
    parent->addChild(node, z);
    return node;
}

/// A menu item showing a face of its size (`shown` false: nothing, as a
/// touch shield).
engine::CCMenuItem* button(CCNode* parent, float x, float y, float w, float h, bool shown = true) {
    engine::CCMenuItem* item = engine::CCMenuItem::create();
    item->setAnchorPoint(CCPoint(0, 0));
    item->setContentSize(CCSize(w, h));
    item->setPosition(CCPoint(x, y));
    // The face goes in at z -1, behind whatever the item itself draws. Without it the item still
    // has its size and takes touches, but nothing of it can be seen.
    if (shown) item->addChild(engine::CCLayerColor::create({200, 200, 200, 255}, w, h), -1);
    // A menu of its own for this one item makes buttons separate siblings under `parent`, drawn in
    // the order they were added. It also lets a scene switch off touches for one button through
    // the item's parent.
    engine::CCMenu* menu = engine::CCMenu::create(item);
    // A new menu stands at the centre of the screen by default. Without this reset the item would
    // be shifted by half the screen from the coordinates given.
    menu->setPosition(CCPoint(0, 0));
    parent->addChild(menu);
    return item;
}

/// A figure of `digits` glyphs 20 x 30 each, its bottom-left corner at (x, y).
TestFigure* figure(CCNode* parent, int digits, float x, float y) {
    TestFigure* node = TestFigure::create();
    node->setPosition(CCPoint(x, y));
    for (int i = 0; i < digits; ++i) {
        engine::CCSprite* glyph = engine::CCSprite::create();
        // The sprite has no image, so the rectangle is what gives it a size. The figure node keeps
        // a zero size of its own, which means its extent has to come from its glyphs: five digits
        // at x 300 reach from 300 to 400.
        glyph->setTextureRect(engine::CCRect(0, 0, 20, 30));
        glyph->setAnchorPoint(CCPoint(0, 0));
        glyph->setPosition(CCPoint(20.0f * i, 0));
        node->addChild(glyph);
    }
    parent->addChild(node);
    return node;
}

/// A sprite of an image filled with one colour of alpha `alpha`, stretched
/// to w x h and placed by its bottom-left corner.
engine::CCSprite* imagePanel(CCNode* parent, float x, float y, float w, float h, unsigned char alpha) {
    constexpr int kSide = 16;
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        pixels[i * 4] = 40;
        pixels[i * 4 + 1] = 30;
        pixels[i * 4 + 2] = 70;
        // The translucency sits in the pixels while the sprite's own opacity stays at 255. A check
        // that looked at node opacity alone would take such a panel for opaque.
        pixels[i * 4 + 3] = alpha;
    }
    auto* image = new engine::CCImage;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a sprite.
    EXPECT_TRUE(image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                         engine::CCImage::kFmtRawData, kSide, kSide, 8));
    auto* texture = new engine::CCTexture2D;
    EXPECT_TRUE(texture->initWithImage(image));
    // The image is needed just until the texture has been made from it. The texture in turn is
    // released once the sprite holds it, so the sprite is left as its owner.
    image->release();
    engine::CCSprite* sprite = engine::CCSprite::createWithTexture(texture);
    texture->release();
    sprite->setAnchorPoint(CCPoint(0, 0));
    // Scaling stretches the 16-pixel square to the wanted size: a panel of 440 x 150 gets factors
    // 27.5 and 9.375. One flat colour looks the same at whatever scale.
    sprite->setScaleX(w / kSide);
    sprite->setScaleY(h / kSide);
    sprite->setPosition(CCPoint(x, y));
    parent->addChild(sprite);
    return sprite;
}

/// A framed panel: a nine-slice sprite placed by its bottom-left corner.
engine::extension::CCScale9Sprite* frame(CCNode* parent, float x, float y, float w, float h) {
    engine::extension::CCScale9Sprite* node = engine::extension::CCScale9Sprite::create();
    node->setAnchorPoint(CCPoint(0, 0));
    // No image is loaded, so this size alone makes the panel's extent; a scene can ask for a large
    // panel or a slot without an asset.
    node->setPreferredSize(CCSize(w, h));
    node->setPosition(CCPoint(x, y));
    parent->addChild(node);
    return node;
}

TestWindow* window(CCNode* parent, int z = 0) {
    TestWindow* node = TestWindow::create();
    parent->addChild(node, z);
    return node;
}

/// A modal window: its dimming over the screen, then its content on top.
TestWindow* modal(CCNode* parent) {
    TestWindow* node = window(parent);
    // Added first and at z 0, so content put into the window later at the same z is drawn over it.
    // At alpha 128 the dimming leaves the screen below half visible, and a modal window therefore
    // needs a panel of its own behind its content.
    node->addChild(engine::CCLayerColor::create({0, 0, 0, 128}, kScreen.width, kScreen.height), 0, kDimmingTag);
    return node;
}

/// The home over the screen and the command bar in front of it, with the
/// bar's button a tutorial step points at; the home is returned.
TestHome* homeAndBar(CCNode* parent, engine::CCMenuItem** target, TestStrip** bar) {
    // The home stays at z 0 and the bar goes to z 5, so windows added to the scene or the home
    // afterwards at z 0 remain behind the bar. The backdrop starts at y 100, clear of the bar's
    // button, which ends at y 52.
    TestHome* home = TestHome::create();
    parent->addChild(home);
    box(home, 0, 100, 640, 760);
    *bar = TestStrip::create();
    parent->addChild(*bar, 5);
    *target = button(*bar, 100, 0, 120, 52);
    return home;
}

// Holds the scene and the check that a test works on. A test fills the scene with the helpers
// above, passes it to the check, and compares the rules of the findings; the text from listed()
// explains a mismatch.
class ScreenCheckTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override {
        // The base fixture's stage is set up before a node is made, and TearDown goes the other
        // way round, letting go of the scene before the stage.
        DirectorStageTest::SetUp();
        scene = engine::CCScene::create();
        // create() returns an autoreleased scene. This reference keeps it alive for the whole
        // test, whatever happens to the pool, and is given back in TearDown.
        scene->retain();
    }
    void TearDown() override {
        scene->release();
        DirectorStageTest::TearDown();
    }
    // Order and repeats are kept, so a scene that yields the same finding twice does not match an
    // expectation that names it once.
    std::vector<Rule> rules(const std::vector<ScreenFinding>& findings) {
        std::vector<Rule> out;
        for (const ScreenFinding& finding : findings) out.push_back(finding.rule);
        return out;
    }
    static std::string listed(const std::vector<ScreenFinding>& findings) {
        std::string text;
        for (const ScreenFinding& finding : findings) {
            text += std::string("\n") + client::screenRuleName(finding.rule) + ": " + finding.message;
            for (const std::string& path : finding.paths) text += " | " + path;
        }
        return text;
    }
    engine::CCScene* scene = nullptr;
    ScreenCheck check{testRoles()};
};

// One scene and its exact outcome. `build` receives an emptied scene and must add everything it
// needs; an empty `expected` means that the check has to stay silent.
struct Case {
    const char* name;
    std::function<void(CCNode* scene)> build;
    std::vector<Rule> expected;
};

const std::vector<Case>& cases() {
    // Cases mostly come as neighbours that differ in one respect, so that a failure points at one
    // condition of a rule. When adding one, check its coordinates against the other rules too,
    // since an additional finding also fails it.
    static const std::vector<Case> table = {
        {"labels side by side", [](CCNode* s) { label(s, "left", 40, 500); label(s, "right", 300, 500); }, {}},
        {"labels on one another", [](CCNode* s) { label(s, "left text", 40, 500); label(s, "right", 80, 505); },
         {Rule::LabelsOverlap}},
        {"a hidden label on another",
         [](CCNode* s) { label(s, "left text", 40, 500); label(s, "right", 80, 505)->setVisible(false); }, {}},
        {"a clear label on another",
         [](CCNode* s) { label(s, "left text", 40, 500); label(s, "right", 80, 505)->setOpacity(0); }, {}},
        {"an empty label on another", [](CCNode* s) { label(s, "left text", 40, 500); label(s, " ", 80, 505); }, {}},
        {"labels on one another under an opaque box",
         [](CCNode* s) {
             // The box covers x 0 to 640 and y 400 to 600 and is added last, so both texts are
             // hidden. A clash that cannot be seen is no finding.
             label(s, "left text", 40, 500);
             label(s, "right", 80, 505);
             box(s, 0, 400, 640, 200);
         },
         {}},
        {"labels meeting where an opaque box drawn between them hides the lower one",
         [](CCNode* s) {
             label(s, "left text", 40, 500);
             // Siblings of equal z are drawn in the order added, so the box lies over the first
             // label and under the second. It hides the first from x 90 on and the second begins
             // at x 100, so no visible parts meet.
             box(s, 90, 480, 300, 80);
             label(s, "right", 100, 505);
         },
         {}},
        {"labels meeting beside an opaque box drawn between them",
         [](CCNode* s) {
             label(s, "left text", 40, 500);
             // Here the box starts at x 160 while the second label starts at x 80. The stretch
             // between them is left bare and both texts show there.
             box(s, 160, 480, 300, 80);
             label(s, "right", 80, 505);
         },
         {Rule::LabelsOverlap}},
        {"a short text in a wide box beside a label past its end",
         [](CCNode* s) {
             // The label's box spans x 40 to 540 and y 500 to 560, which takes in the other
             // label's corner at (400, 530). The text drawn in it is far shorter, so the extent of
             // the text must be judged and not that of the box.
             label(s, "short", 40, 500)->setDimensions(CCSize(500, 60));
             label(s, "far", 400, 530);
         },
         {}},
        {"a wrapped text in a wide box under a label",
         [](CCNode* s) {
             // The counterpart of the case before: the text is long enough to fill its lines, so
             // the label at (250, 560) lands on drawn words in the upper part of the box, which
             // ends at y 590.
             label(s, "a line long enough to wrap in its box", 40, 500)->setDimensions(CCSize(300, 90));
             label(s, "over", 250, 560);
         },
         {Rule::LabelsOverlap}},
        {"a text taller than its box",
         [](CCNode* s) {
             engine::CCLabelTTF* boxed = label(s, "many words that wrap over lines", 40, 500);
             // Wrapped at a width of 120 the words need several lines of size 24, while the box is
             // 30 high and has room for one. The finding comes from the label's own box, with no
             // other node involved.
             boxed->setDimensions(CCSize(120, 30));
         },
         {Rule::LabelOutside}},
        {"a text within its box",
         [](CCNode* s) { label(s, "fits", 40, 500)->setDimensions(CCSize(200, 60)); }, {}},
        {"a text off the screen's right", [](CCNode* s) { label(s, "runs off the edge", 560, 500); },
         {Rule::LabelOutside}},
        {"a text cut by its scroll view",
         [](CCNode* s) {
             engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(CCSize(200, 100));
             view->setPosition(CCPoint(440, 400));
             s->addChild(view);
             // The view ends at x 640, and this text starts at 440 + 150 = 590 and runs past it.
             // The next one lies at y 400 - 300 = 100, below the view. Being cut by a scroll view
             // is normal for a list, so neither counts as outside.
             label(view->getContainer(), "runs past the view", 150, 20);
             label(view->getContainer(), "far below the view", 0, -300);
         },
         {}},
        {"a text across its window's panel edge",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // The panel ends at x 400 and the caption starts at x 300, so its last words stand
             // beyond the panel though still well inside the screen. The edge that matters is that
             // of the window's panel.
             box(w, 100, 300, 300, 300);
             label(w, "a caption too long", 300, 400);
         },
         {Rule::LabelOutside}},
        {"a text inside its window's panel",
         [](CCNode* s) {
             TestWindow* w = window(s);
             box(w, 100, 300, 300, 300);
             label(w, "a caption", 120, 400);
         },
         {}},
        {"a button under a box of its window",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             // The button spans x 100 to 220 and y 100 to 160. The box takes x 150 to 220 and y
             // 100 to 150 of it, 3500 of 7200 square points, and runs on far to the right.
             box(w, 150, 50, 300, 100);
         },
         {Rule::ControlCovered}},
        {"a button under another button",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             button(w, 110, 95, 120, 70);
         },
         {Rule::ControlCovered}},
        {"a button under an icon's button whose menu takes no touches",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             // The geometry is that of the case before, which gives ControlCovered. button()
             // returns the item, so its parent is the menu, and with touches off there the upper
             // button cannot take a press from the lower one.
             static_cast<engine::CCMenu*>(button(w, 110, 95, 120, 70)->getParent())->setTouchEnabled(false);
         },
         {}},
        {"a button with its icon on it",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             box(w, 140, 110, 40, 40);
             label(w, "OK", 120, 110);
         },
         {}},
        {"a button with a portrait larger than it set on it",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             // The portrait covers 90 x 60 of the button, 5400 of 7200 square points, which is
             // more than the box in the reported case above. The share covered is therefore not
             // enough to decide; this one sits within the button's width and rises over its top
             // and bottom.
             box(w, 110, 80, 90, 90);
         },
         {}},
        {"a button in a frame drawn above it",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 100, 100, 120, 60);
             // The box reaches 5 points beyond the button on each side and covers it completely.
             // It counts as the button's frame, whereas a box lying across one edge is reported.
             box(w, 95, 95, 130, 70);
         },
         {}},
        {"a touch shield under its window's panel",
         [](CCNode* s) {
             TestWindow* w = window(s);
             button(w, 0, 0, 640, 960);
             box(w, 100, 200, 440, 500);
         },
         {}},
        {"a bare touch shield under part of its window's panel",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // The panel reaches 50 points to the left of this shield, so it does not lie wholly
             // within it as in the case before. With `shown` false the item has no face, and
             // nothing visible is being covered.
             button(w, 100, 100, 440, 700, false);
             box(w, 50, 200, 440, 500);
         },
         {}},
        {"a button under its window's own backdrop of negative z-order",
         [](CCNode* s) {
             TestWindow* w = window(s);
             box(w, 0, 0, 640, 960, 255, -1);
             button(w, 100, 100, 120, 60);
         },
         {}},
        {"a modal window whose content stands on no panel",
         [](CCNode* s) {
             window(s);
             // It stands at the very spot of the question, so both texts show at once through the
             // dimming. The expected finding is the missing panel alone, not an overlap between
             // the two labels.
             label(s, "below", 200, 500);
             TestWindow* w = modal(s);
             label(w, "a question", 200, 500);
             button(w, 200, 300, 120, 60);
         },
         {Rule::ModalSeeThrough}},
        {"a modal window on a translucent panel",
         [](CCNode* s) {
             label(s, "below", 200, 500);
             TestWindow* w = modal(s);
             box(w, 100, 200, 440, 500, 200);
             label(w, "a question", 200, 500);
         },
         {Rule::ModalSeeThrough}},
        {"a modal window's bare caption over nothing of the screen below",
         [](CCNode* s) {
             // With the text below at y 800 and the caption at y 500, nothing shows through behind
             // the caption. A missing panel matters just where something lies underneath.
             label(s, "below", 200, 800);
             TestWindow* w = modal(s);
             label(w, "a reward", 200, 500);
         },
         {}},
        {"a modal window on an opaque panel over overlapping labels below",
         [](CCNode* s) {
             // These two clash from x 80 on, partly outside the panel that starts at x 100, so the
             // panel alone does not hide them. They go unreported because they lie under the modal
             // window's dimming.
             label(s, "left text", 40, 500);
             label(s, "right", 80, 505);
             button(s, 40, 40, 100, 50);
             TestWindow* w = modal(s);
             box(w, 100, 200, 440, 500);
             label(w, "a question", 200, 500);
             button(w, 200, 300, 120, 60);
         },
         {}},
        {"a window's label under the strip",
         [](CCNode* s) {
             TestWindow* w = window(s);
             label(w, "hidden title", 100, 900);
             TestStrip* strip = TestStrip::create();
             s->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {Rule::UnderStrip}},
        {"a window's label touching the strip's edge",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // The text starts 26 points below the strip's edge at y 880, so a line of size 24
             // ends about at that edge. A slight touch like this leaves the text readable and is
             // tolerated.
             label(w, "shown title", 100, 854);
             TestStrip* strip = TestStrip::create();
             s->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {}},
        {"a window's label below the strip",
         [](CCNode* s) {
             TestWindow* w = window(s);
             label(w, "shown title", 100, 820);
             TestStrip* strip = TestStrip::create();
             s->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {}},
        {"a window's own strip over the window below it",
         [](CCNode* s) {
             TestWindow* below = window(s);
             label(below, "title below", 100, 900);
             TestWindow* w = window(below);
             box(w, 40, 200, 560, 600);
             TestStrip* strip = TestStrip::create();
             // The strip covers the title at y 900, but it belongs to the upper window while the
             // title belongs to the one below. In the next case strip and label share a window,
             // and the same geometry is reported.
             w->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {}},
        {"a window's own strip over its own label",
         [](CCNode* s) {
             TestWindow* w = window(s);
             label(w, "hidden title", 100, 900);
             TestStrip* strip = TestStrip::create();
             w->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {Rule::UnderStrip}},
        {"a window's button under the floating button",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // The button reaches x 600 and the floating button begins at x 568, so a piece 32
             // points wide is covered. A button that stays in place is reported even though the
             // floating one could be dragged off.
             button(w, 480, 140, 120, 52);
             TestFloat* chat = TestFloat::create();
             s->addChild(chat);
             box(chat, 568, 127, 64, 64);
         },
         {Rule::UnderStrip}},
        {"a list row passing under the floating button",
         [](CCNode* s) {
             TestWindow* w = window(s);
             engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(CCSize(600, 400));
             view->setPosition(CCPoint(20, 100));
             w->addChild(view);
             // The row lands at (20 + 500, 100 + 40) = (520, 140) and runs under the floating
             // button at x 568. It is in a scroll view and can be moved clear, unlike the fixed
             // button in the case before.
             label(view->getContainer(), "row five", 500, 40);
             TestFloat* chat = TestFloat::create();
             s->addChild(chat);
             box(chat, 568, 127, 64, 64);
         },
         {}},
        {"a list row under a strip",
         [](CCNode* s) {
             TestWindow* w = window(s);
             engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(CCSize(600, 400));
             view->setPosition(CCPoint(20, 520));
             w->addChild(view);
             // The row lands at y 520 + 370 = 890, inside the strip that begins at y 880.
             // Scrolling excuses a row under a floating button but not one under a fixed strip.
             label(view->getContainer(), "row one", 100, 370);
             TestStrip* strip = TestStrip::create();
             s->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {Rule::UnderStrip}},
        {"a name beside a figure of digits",
         [](CCNode* s) {
             TestWindow* w = window(s);
             figure(w, 5, 300, 500);
             label(w, "name", 100, 500);
         },
         {}},
        {"a name drawn over another's figure of digits",
         [](CCNode* s) {
             TestWindow* w = window(s);
             figure(w, 5, 300, 500);
             label(w, "name", 330, 500);
         },
         {Rule::LabelsOverlap}},
        {"a framed panel holding a list's row",
         [](CCNode* s) {
             TestWindow* w = window(s);
             frame(w, 10, 200, 620, 410);
             label(w, "row one", 40, 560);
         },
         {}},
        {"a framed panel holding nothing",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // The title at y 800 lies above the frame, which ends at y 200 + 410 = 610. Content
             // elsewhere in the window does not fill the panel.
             label(w, "title", 40, 800);
             frame(w, 10, 200, 620, 410);
         },
         {Rule::EmptyPanel}},
        {"a framed panel whose content is hidden",
         [](CCNode* s) {
             TestWindow* w = window(s);
             frame(w, 10, 200, 620, 410);
             label(w, "row one", 40, 560)->setVisible(false);
         },
         {Rule::EmptyPanel}},
        {"a small frame holding nothing (a slot)",
         [](CCNode* s) {
             TestWindow* w = window(s);
             // As empty as the large frames above, but 100 x 100 instead of 620 x 410. Small
             // frames are left alone, since an empty slot is an ordinary sight.
             frame(w, 10, 200, 100, 100);
         },
         {}},
        {"a guide over the window it points into",
         [](CCNode* s) {
             TestWindow* w = window(s);
             box(w, 20, 100, 600, 700);
             engine::CCMenuItem* target = button(w, 100, 300, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             s->addChild(guide, 10);
             box(guide, 10, 880, 100, 50);
         },
         {}},
        {"a guide left over a window opened after it",
         [](CCNode* s) {
             TestStrip* bar = TestStrip::create();
             s->addChild(bar, 5);
             engine::CCMenuItem* target = button(bar, 100, 0, 120, 52);
             // The guide is created before the shop yet joins the scene after it, so it is the
             // older object although it was added later. Keep this order of creation: it is what
             // makes the shop a window opened since.
             TestGuide* guide = TestGuide::create(target);
             TestWindow* shop = window(s);
             box(shop, 20, 100, 600, 700);
             s->addChild(guide, 10);
             box(guide, 10, 880, 100, 50);
         },
         {Rule::GuideLeftOver}},
        // The home with an entrance the guide points at (its pointer on it,
        // its skip button in the top corner), then a window opened after the
        // guide: a feature window over the home, or the small panel the home
        // drops down, beside the entrance or over it.
        {"a guide left on a feature window opened over its home",
         [](CCNode* s) {
             TestWindow* home = window(s);
             box(home, 0, 100, 640, 760);
             engine::CCMenuItem* target = button(home, 60, 650, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             // The feature window is a sibling of the home and spans x 20 to 620 and y 100 to 800,
             // which takes in the whole entrance at (60, 650).
             TestWindow* feature = window(s);
             box(feature, 20, 100, 600, 700);
             label(feature, "feature", 60, 720);
             s->addChild(guide, 10);
             box(guide, 60, 650, 120, 52);
             box(guide, 10, 880, 100, 50);
         },
         {Rule::GuideLeftOver}},
        {"a guide over a panel its home dropped down on the entrance pointed at",
         [](CCNode* s) {
             TestWindow* home = window(s);
             box(home, 0, 100, 640, 760);
             engine::CCMenuItem* target = button(home, 200, 350, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             // The panel is a child of the home this time. It spans x 170 to 610 and y 280 to 480
             // and so buries the entrance at (200, 350), which leaves the guide pointing at
             // something the player cannot see.
             TestWindow* bag = window(home);
             box(bag, 170, 280, 440, 200);
             button(bag, 420, 300, 120, 52);
             s->addChild(guide, 10);
             box(guide, 200, 350, 120, 52);
             box(guide, 10, 880, 100, 50);
         },
         {Rule::GuideLeftOver}},
        {"a guide beside a panel its home dropped down since",
         [](CCNode* s) {
             TestWindow* home = window(s);
             box(home, 0, 100, 640, 760);
             engine::CCMenuItem* target = button(home, 60, 650, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             // The same panel as before, but the entrance starts at y 650 and the panel ends at y
             // 480. The target stays in view, so a window newer than the guide is no reason by
             // itself to report it.
             TestWindow* bag = window(home);
             box(bag, 170, 280, 440, 200);
             button(bag, 220, 300, 120, 52);
             s->addChild(guide, 10);
             box(guide, 60, 650, 120, 52);
             box(guide, 10, 880, 100, 50);
         },
         {}},
        {"a strip's guide over the home",
         [](CCNode* s) {
             engine::CCMenuItem* target = nullptr;
             TestStrip* bar = nullptr;
             homeAndBar(s, &target, &bar);
             TestGuide* guide = TestGuide::create(target);
             bar->addChild(guide, 10);
             box(guide, 10, 880, 100, 50);
         },
         {}},
        {"a strip's guide over a home made again since it",
         [](CCNode* s) {
             TestStrip* bar = TestStrip::create();
             s->addChild(bar, 5);
             engine::CCMenuItem* target = button(bar, 100, 0, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             bar->addChild(guide, 10);
             box(guide, 10, 880, 100, 50);
             // Back from a feature window: a new home under the same bar.
             TestHome* home = TestHome::create();
             // This home is newer than the guide, which would look like a window opened since. It
             // is exempt because the isHome role marks it as the window that a strip's guides
             // belong to.
             s->addChild(home);
             box(home, 0, 100, 640, 760);
         },
         {}},
        {"a strip's guide made while a shop shows over the home",
         [](CCNode* s) {
             engine::CCMenuItem* target = nullptr;
             TestStrip* bar = nullptr;
             TestHome* home = homeAndBar(s, &target, &bar);
             // The shop exists before the guide, so the guide is not older here. It is still
             // reported, because what shows under it is the shop and not the home.
             TestWindow* shop = window(home);
             box(shop, 20, 100, 600, 700);
             // The command bar's step comes up again while the shop shows.
             TestGuide* guide = TestGuide::create(target);
             bar->addChild(guide, 10);
             box(guide, 10, 880, 100, 50);
         },
         {Rule::GuideLeftOver}},
        {"a strip's guide under a pop-up over the home",
         [](CCNode* s) {
             engine::CCMenuItem* target = nullptr;
             TestStrip* bar = nullptr;
             homeAndBar(s, &target, &bar);
             TestGuide* guide = TestGuide::create(target);
             bar->addChild(guide, 10);
             // Covers the home as the shop did, but is made by modal() and so has a dimming. A
             // pop-up of that kind interrupts the step for a while and does not leave its guide
             // behind.
             TestWindow* popup = modal(s);
             box(popup, 100, 300, 440, 300);
         },
         {}},
        {"a guide under a pop-up opened after it",
         [](CCNode* s) {
             TestWindow* w = window(s);
             engine::CCMenuItem* target = button(w, 100, 300, 120, 52);
             TestGuide* guide = TestGuide::create(target);
             s->addChild(guide, 10);
             TestWindow* popup = modal(s);
             box(popup, 100, 300, 440, 300);
         },
         {}},
        {"a toast with an opaque panel over the screen's text",
         [](CCNode* s) {
             TestWindow* home = window(s);
             label(home, "home entrance", 200, 500);
             TestWindow* toast = window(s);
             // The panel spans x 100 to 540 and y 420 to 570 and lies over the home's text at
             // (200, 500). Its pixels have full alpha, so that text is hidden.
             imagePanel(toast, 100, 420, 440, 150, 255);
             label(toast, "done", 120, 530);
         },
         {}},
        {"a toast whose panel image is translucent over the screen's text",
         [](CCNode* s) {
             TestWindow* home = window(s);
             label(home, "home entrance", 200, 500);
             TestWindow* toast = window(s);
             // The one change from the case before is an alpha of 240 in the pixels. Even this
             // faint translucency lets the text below through and is reported.
             imagePanel(toast, 100, 420, 440, 150, 240);
             label(toast, "done", 120, 530);
         },
         {Rule::SeeThrough}},
        {"a toast whose panel is drawn half opaque over the screen's button",
         [](CCNode* s) {
             TestWindow* home = window(s);
             button(home, 200, 480, 120, 52);
             TestWindow* toast = window(s);
             // Here the node's own opacity of 200 makes the panel translucent, not its image, and
             // what lies below is a button instead of a text. Both sources of translucency have to
             // be noticed.
             box(toast, 100, 420, 440, 150, 200);
         },
         {Rule::SeeThrough}},
        {"a window whose largest sprite is clear (a touch catcher) over the screen's text",
         [](CCNode* s) {
             TestWindow* home = window(s);
             label(home, "1.0.5", 560, 20);
             TestWindow* check = window(s);
             // With alpha 0 it shows nothing and must not be taken for the window's panel, large
             // as it is. The visible box starts at y 130, above the text at y 20, so it does not
             // lie over it.
             imagePanel(check, 0, 0, 640, 960, 0);
             box(check, 40, 130, 560, 140);
         },
         {}},
        {"a toast with a translucent panel over nothing but the screen's backdrop",
         [](CCNode* s) {
             TestWindow* home = window(s);
             box(home, 0, 0, 640, 960);
             // The text at y 800 is clear of the toast's panel, which ends at y 570. What shows
             // through is the plain backdrop, and that does no harm to reading.
             label(home, "home entrance", 200, 800);
             TestWindow* toast = window(s);
             imagePanel(toast, 100, 420, 440, 150, 240);
         },
         {}},
        {"a strip under a modal window's dimming",
         [](CCNode* s) {
             TestWindow* w = window(s);
             label(w, "hidden title", 100, 900);
             // Label and strip are those of the UnderStrip case above. With a modal window open,
             // the window underneath is no longer the one being used, and its covered title is not
             // reported.
             TestWindow* m = modal(s);
             box(m, 100, 200, 440, 500);
             TestStrip* strip = TestStrip::create();
             s->addChild(strip);
             box(strip, 0, 880, 640, 80);
         },
         {}},
    };
    return table;
}

TEST_F(ScreenCheckTest, EachRuleFindsTheSceneThatBreaksItAndOnlyThat) {
    for (const Case& c : cases()) {
        // One scene serves the whole table, so what the previous case left has to go first.
        // Otherwise its nodes would add findings to this one.
        scene->removeAllChildrenWithCleanup(true);
        c.build(scene);
        const std::vector<ScreenFinding> findings = check.check(scene, kScreen);
        // The comparison is exact in number and order. EXPECT lets the loop go on after a
        // mismatch, so one run shows each failing case by its name.
        EXPECT_EQ(rules(findings), c.expected) << c.name << listed(findings);
        for (const ScreenFinding& finding : findings) {
            EXPECT_FALSE(finding.paths.empty()) << c.name;
            EXPECT_FALSE(finding.message.empty()) << c.name;
        }
    }
}

TEST_F(ScreenCheckTest, AFindingNamesTheNodesByClassFromTheRoot) {
    TestWindow* w = window(scene);
    label(w, "first", 100, 500);
    label(w, "second", 110, 505);
    const std::vector<ScreenFinding> findings = check.check(scene, kScreen);
    // Fatal, because the lines after it read findings[0], which does not exist if the check found
    // nothing.
    ASSERT_EQ(rules(findings), std::vector<Rule>{Rule::LabelsOverlap}) << listed(findings);
    // A path names the classes from the scene down, then the node's index and its text, which is
    // what tells two labels of one window apart. The label drawn first is listed first.
    const std::vector<std::string> expected = {
        "CCScene/TestWindow/CCLabelTTF[0] \"first\"",
        "CCScene/TestWindow/CCLabelTTF[1] \"second\"",
    };
    EXPECT_EQ(findings[0].paths, expected);
}

TEST_F(ScreenCheckTest, ALayoutsOverlapReasonTakesItsNodeAndSubtreeOutOfTheCheck) {
    // Builds the node tree from a layout: JSON is compiled to a document, encoded to bytes and
    // read back by the reader. The overlap reason thus has to survive the whole route before the
    // check can honour it.
    auto read = [](const std::string& reason) {
        // An empty reason leaves the property out altogether. A given one is pasted into the JSON
        // as it is, so it must not contain a quote or a backslash.
        const std::string extra =
            reason.empty() ? "" : R"(, "extraProperties": [{"name": "overlapAllowed", "type": "String", "value": ")" +
                                          reason + R"("}])";
        // The reason is set on a plain node that wraps the second label and not on the label
        // itself, so the case also proves that the subtree is taken out. The wrapper has no
        // position, which puts the labels at (100, 500) and (110, 505), one on the other.
        const std::string json = R"({"root": {"class": "CCLayer", "children": [
            {"class": "CCLabelTTF", "properties": [
                {"name": "string", "type": "Text", "value": "coins"},
                {"name": "fontName", "type": "FontTTF", "value": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                {"name": "fontSize", "type": "FloatScale", "value": [24, 0]},
                {"name": "anchorPoint", "type": "Point", "value": [0, 0]},
                {"name": "position", "type": "Position", "value": [100, 500]}]},
            {"class": "CCNode")" + extra + R"(, "children": [
                {"class": "CCLabelTTF", "properties": [
                    {"name": "string", "type": "Text", "value": "99"},
                    {"name": "fontName", "type": "FontTTF", "value": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                    {"name": "fontSize", "type": "FloatScale", "value": [24, 0]},
                    {"name": "anchorPoint", "type": "Point", "value": [0, 0]},
                    {"name": "position", "type": "Position", "value": [110, 505]}]}]}]}})";
        ccb::Document document;
        std::string error;
        EXPECT_TRUE(ccb::compileJson(json, document, &error)) << error;
        const std::vector<uint8_t> bytes = ccb::encode(document);
        // `bytes` is a local of this lambda and stays alive until the reader has finished with the
        // data below.
        auto* data = new engine::extension::CCData(bytes.data(), bytes.size());
        data->autorelease();
        engine::extension::CCNodeLoaderLibrary* library =
            engine::extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        auto* reader = new engine::extension::CCBReader(library, nullptr, nullptr, nullptr);
        CCNode* root = reader->readNodeGraphFromData(data, nullptr, kScreen);
        reader->release();
        return root;
    };
    for (const std::string reason : {"", "the count sits on the coin's word by design"}) {
        scene->removeAllChildrenWithCleanup(true);
        CCNode* root = read(reason);
        // Stops the test if the layout could not be read, before a null child is added to the
        // scene.
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        const std::vector<ScreenFinding> findings = check.check(scene, kScreen);
        // The run without a reason is the control: it proves that the two labels really clash, so
        // the silence of the other run can be put down to the reason.
        const std::vector<Rule> expected =
            reason.empty() ? std::vector<Rule>{Rule::LabelsOverlap} : std::vector<Rule>{};
        EXPECT_EQ(rules(findings), expected) << "reason \"" << reason << "\"" << listed(findings);
    }
}

}  // namespace
