/*
 * Drives plain, colour and gradient layers against a live director and GL surface, checking touch
 * registration, vertex data and blend state. The touch tests change a layer's settings around
 * onEnter and onExit, then ask the dispatcher which handler it holds for the layer. The drawing
 * tests read the vertex arrays a layer exposes, count draw calls, query GL_BLEND after a draw or
 * read a rendered frame back. GL_BLEND outlives the draw that set it, so the order of draws
 * matters in the blending tests. The last test stands apart: it needs a process in which no
 * director is alive.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccShaders.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"

using engine::CCLayer;
using engine::CCLayerColor;
using engine::CCLayerGradient;
using engine::ccColor4B;
using engine::ccColor4F;

namespace {

class Layer : public testsupport::DirectorGLTest {
protected:
    // Asks the dispatcher rather than the layer, so a test sees the real registration and not the
    // layer's stored settings. Null means the layer is not registered.
    engine::CCTouchHandler* handlerOf(CCLayer* layer) {
        return director()->getTouchDispatcher()->findHandler(layer);
    }
};

// The tolerance is far below one 8-bit colour step (1/255, about 0.004), so a channel that is off
// by a single step still fails.
void expectColour(const ccColor4F& got, float r, float g, float b, float a) {
    EXPECT_NEAR(got.r, r, 1e-5f);
    EXPECT_NEAR(got.g, g, 1e-5f);
    EXPECT_NEAR(got.b, b, 1e-5f);
    EXPECT_NEAR(got.a, a, 1e-5f);
}

}  // namespace

TEST_F(Layer, IsWindowSizedAndPlacedByItsCorner) {
    CCLayer* layer = CCLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 640.0f);
    EXPECT_EQ(layer->getContentSize().height, 960.0f);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));
}

// The stored priority of 50 applies only to one-by-one mode. In all-at-once mode the handler sits
// at 0 whatever was stored, and switching the mode on a running layer replaces the handler with a
// targeted one that picks the 50 up.
TEST_F(Layer, AllAtOnceRegistersAsStandardAtPriorityZeroAndOneByOneMovesToTargeted) {
    CCLayer* layer = CCLayer::create();
    layer->setTouchPriority(50);
    layer->setTouchEnabled(true);
    EXPECT_EQ(handlerOf(layer), nullptr) << "not running: only stored";

    layer->onEnter();
    auto* standard = dynamic_cast<engine::CCStandardTouchHandler*>(handlerOf(layer));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->getPriority(), 0);

    layer->setTouchMode(engine::kCCTouchesOneByOne);
    auto* targeted = dynamic_cast<engine::CCTargetedTouchHandler*>(handlerOf(layer));
    ASSERT_NE(targeted, nullptr);
    EXPECT_EQ(targeted->getPriority(), 50);

    layer->setTouchEnabled(false);
    EXPECT_EQ(handlerOf(layer), nullptr);
    // Enabled again so that onExit has a registration to remove; otherwise the last check would
    // pass trivially.
    layer->setTouchEnabled(true);
    layer->onExit();
    EXPECT_EQ(handlerOf(layer), nullptr) << "leaving the stage unregisters";
}

TEST_F(Layer, SamePriorityKeepsTheRegistrationAndANewOneReRegisters) {
    CCLayer* layer = CCLayer::create();
    layer->setTouchMode(engine::kCCTouchesOneByOne);
    layer->setTouchPriority(5);
    layer->setTouchEnabled(true);
    layer->onEnter();
    engine::CCTouchHandler* first = handlerOf(layer);
    ASSERT_NE(first, nullptr);
    // Holding the old handler keeps its memory from being reused, so a new handler cannot turn up
    // at the same address and defeat the pointer comparison below.
    first->retain();
    layer->setTouchPriority(5);
    EXPECT_EQ(handlerOf(layer), first);
    layer->setTouchPriority(-3);
    ASSERT_NE(handlerOf(layer), nullptr);
    EXPECT_NE(handlerOf(layer), first);
    EXPECT_EQ(handlerOf(layer)->getPriority(), -3);
    first->release();
    layer->onExit();
}

// The mode is changed after touch is enabled but before onEnter, so the handler must be built from
// the values stored at the time of entering.
TEST_F(Layer, ChangingModeWhileNotRunningOnlyStoresIt) {
    CCLayer* layer = CCLayer::create();
    layer->setTouchEnabled(true);
    layer->setTouchMode(engine::kCCTouchesOneByOne);
    EXPECT_EQ(handlerOf(layer), nullptr);
    layer->onEnter();
    EXPECT_NE(dynamic_cast<engine::CCTargetedTouchHandler*>(handlerOf(layer)), nullptr);
    layer->onExit();
}

TEST_F(Layer, ColourLayerReportsItsOpacityAndDrawsWithIt) {
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{68, 68, 68, 68}, 100, 50);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 68);
    EXPECT_EQ(layer->getDisplayedOpacity(), 68);
    // Vertex 3 is the top-right corner, so its position equals the layer's size, 100 x 50. Colour
    // channels are held as fractions: 68 becomes 68 / 255, about 0.267, and the colour is not
    // multiplied by its alpha.
    expectColour(layer->getSquareColors()[3], 68 / 255.0f, 68 / 255.0f, 68 / 255.0f, 68 / 255.0f);
    EXPECT_EQ(layer->getSquareVertices()[3].x, 100.0f);
    EXPECT_EQ(layer->getSquareVertices()[3].y, 50.0f);
    EXPECT_EQ(layer->getBlendFunc().src, static_cast<unsigned>(GL_SRC_ALPHA));

    engine::platform::GLCallCounter calls;
    layer->draw();
    EXPECT_EQ(calls.draws(), 1u);

    // Resizing must rewrite the vertices at once, without a draw in between; an empty size
    // collapses the four corners onto the origin.
    layer->setContentSize(engine::CCSize(0, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->getSquareVertices()[i].x, 0.0f);
        EXPECT_EQ(layer->getSquareVertices()[i].y, 0.0f);
    }
}

TEST_F(Layer, DefaultColourLayerIsTransparentAndWindowSized) {
    CCLayerColor* layer = CCLayerColor::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 640.0f);
    EXPECT_EQ(layer->getContentSize().height, 960.0f);
    expectColour(layer->getSquareColors()[0], 0, 0, 0, 0);
    EXPECT_EQ(layer->getOpacity(), 0);
}

TEST_F(Layer, GradientAlongXGivesTheLeftVerticesTheStartColourExactly) {
    CCLayerGradient* layer = CCLayerGradient::create(ccColor4B{255, 0, 0, 255},
                                                     ccColor4B{0, 0, 255, 255}, engine::CCPoint(1, 0));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isCompressedInterpolation());
    const ccColor4F* colours = layer->getSquareColors();
    expectColour(colours[0], 1, 0, 0, 1);  // bottom-left
    expectColour(colours[2], 1, 0, 0, 1);  // top-left
    expectColour(colours[1], 0, 0, 1, 1);  // bottom-right
    expectColour(colours[3], 0, 0, 1, 1);  // top-right

    // The colours pointer was taken before this call, so the check also relies on the layer
    // recomputing its vertex colours in place.
    layer->setCompressedInterpolation(false);
    // Without compression the corners no longer reach the pure end colours. Here f is 2.4142 /
    // 2.8284, about 0.854, so the bottom-left vertex is 85.4% red and 14.6% blue.
    const float f = (std::sqrt(2.0f) + 1) / (2 * std::sqrt(2.0f));
    expectColour(colours[0], f, 0, 1 - f, 1);
}

TEST_F(Layer, GradientDefaultsDownwardsAndAZeroVectorIsFlat) {
    CCLayerGradient* down = CCLayerGradient::create(ccColor4B{255, 255, 255, 255}, ccColor4B{0, 0, 0, 0});
    const ccColor4F* colours = down->getSquareColors();
    expectColour(colours[2], 1, 1, 1, 1);  // top-left: start
    expectColour(colours[0], 0, 0, 0, 0);  // bottom-left: end

    // With no direction to run along, the vertices take the start colour, white, and the
    // transparent black end colour plays no part. Opacity 51 gives an alpha of 51 / 255 = 0.2.
    down->setVector(engine::CCPoint(0, 0));
    down->setOpacity(51);
    expectColour(colours[0], 1, 1, 1, 0.2f);
    expectColour(colours[3], 1, 1, 1, 0.2f);
}

// The first half relies on cascading being off by default, so the child keeps its own 200. Once it
// is on, 200 x 127 / 255 is 99.6 and the expected 99 shows that the fraction is dropped.
TEST_F(Layer, OpacityDoesNotCascadeUnlessAsked) {
    auto* parent = engine::CCLayerRGBA::create();
    CCLayerColor* child = CCLayerColor::create(ccColor4B{0, 0, 0, 200}, 10, 10);
    parent->addChild(child);
    parent->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(127);
    EXPECT_EQ(child->getDisplayedOpacity(), 99);  // 200 x 127 / 255
}

namespace {

struct LayerOverLayerCase {
    const char* what;
    ccColor4B colour;
    engine::ccBlendFunc blend;
    testsupport::Rgba8 expected;  // over opaque (200, 0, 0)
    bool blended;                 // GL_BLEND on while the layer draws
};

}  // namespace

// A colour layer that is opaque under a function keeping an opaque source
// draws with blending off and gives exactly its colour; any other layer still
// blends, also right after an unblended one (the one beneath here).
TEST_F(Layer, OpaqueColourLayersDrawUnblendedAndOthersStillBlend) {
    // The blended rows follow from the blend equation over (200, 0, 0, 255). Additive: red is 30 +
    // 200 = 230, and alpha 255 + 255 clamps to 255. Half transparent: the source weighs 128 / 255,
    // about 0.502, so red is 30 x 0.502 + 200 x 0.498, about 115, and alpha is 128 x 0.502 + 255 x
    // 0.498, about 191.
    const LayerOverLayerCase cases[] = {
        {"opaque, default function", {30, 60, 90, 255}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
         {30, 60, 90, 255}, false},
        {"opaque, premultiplied function", {30, 60, 90, 255}, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
         {30, 60, 90, 255}, false},
        {"opaque, replacing", {30, 60, 90, 255}, {GL_ONE, GL_ZERO}, {30, 60, 90, 255}, false},
        {"opaque, additive", {30, 40, 90, 255}, {GL_ONE, GL_ONE}, {230, 40, 90, 255}, true},
        {"half transparent", {30, 60, 90, 128}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
         {115, 30, 45, 191}, true},
    };
    for (const LayerOverLayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(CCLayerColor::create(ccColor4B{200, 0, 0, 255}));
        // Covers only the left half of the 640-wide window, so one frame shows both the overlap (x
        // = 100) and the bare layer beneath (x = 500).
        CCLayerColor* top = CCLayerColor::create(c.colour, 320, 960);
        top->setBlendFunc(c.blend);
        scene->addChild(top);
        // Only the first case finds no running scene; the later ones replace the scene of the case
        // before.
        if (director()->getRunningScene()) {
            director()->replaceScene(scene);
        } else {
            director()->runWithScene(scene);
        }
        frame();
        testsupport::Frame pixels;
        ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
        // A blended result may be one unit off through rounding, while an unblended one must match
        // exactly.
        EXPECT_TRUE(testsupport::pixelIs(pixels, 100, 480, c.expected, c.blended ? 1 : 0));
        EXPECT_TRUE(testsupport::pixelIs(pixels, 500, 480, testsupport::Rgba8{200, 0, 0, 255}));
        // Drawn once more by itself so that the layer is the last thing to touch GL_BLEND before
        // it is queried.
        top->draw();
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blended ? GL_TRUE : GL_FALSE);
    }
}

// A program of the layer's own may write any alpha: such a layer blends.
TEST_F(Layer, AnOpaqueLayerWithItsOwnProgramStillBlends) {
    // The shader halves its output, alpha included, so the result is half transparent although the
    // layer's colour has alpha 255. The layer's colour alone therefore cannot decide whether
    // blending may be switched off.
    auto* program = new engine::CCGLProgram;
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        engine::ccPositionColor_vert,
        "precision lowp float;\n"
        "varying vec4 v_fragmentColor;\n"
        "void main() { gl_FragColor = vec4(v_fragmentColor.rgb, 1.0) * 0.5; }\n"));
    // Attribute locations take effect when a program is linked, so they are bound before link().
    program->addAttribute("a_position", engine::kCCVertexAttrib_Position);
    program->addAttribute("a_color", engine::kCCVertexAttrib_Color);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{30, 60, 90, 255});
    layer->setShaderProgram(program);
    program->release();
    layer->draw();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
}

// One transparent end is enough to need blending. The opaque layer is drawn first to leave
// GL_BLEND off, so finding it on afterwards can only be the gradient's doing.
TEST_F(Layer, AGradientTowardsTransparentStillBlends) {
    CCLayerGradient* layer =
        CCLayerGradient::create(ccColor4B{255, 255, 255, 255}, ccColor4B{255, 255, 255, 0});
    ASSERT_NE(layer, nullptr);
    CCLayerColor* opaque = CCLayerColor::create(ccColor4B{1, 2, 3, 255});
    opaque->draw();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    layer->draw();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
}

// Uses no fixture, because the fixture would provide a director. The guard skips the test when
// another test in the same process has left one alive.
TEST(LayerWithoutDirector, InitFails) {
    if (engine::CCDirector::hasSharedDirector()) GTEST_SKIP() << "a director is alive";
    auto* layer = new CCLayer;
    EXPECT_FALSE(layer->init());
    layer->release();
}
