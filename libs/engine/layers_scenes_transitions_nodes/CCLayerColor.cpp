/*
 * Draws a rectangle of one colour, the size of the layer, as a four-corner triangle strip.
 * Position and colour live in two member arrays: setContentSize writes the corners, while
 * updateColor copies the displayed colour and opacity to all four. draw passes both arrays to the
 * GL, so a change of size or colour must go through these methods to become visible. The create
 * functions share one helper for ownership and lead to the three-argument initWithColor.
 */
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace engine {
namespace {

// Shared by all colour layers, so the message is logged once and not on each frame.
bool g_layerColorWarnedNoProgram = false;

// Runs the given initialiser on a new layer and returns it autoreleased; on failure the only
// reference is released and null comes back.
template <typename Init>
CCLayerColor* makeLayerColor(Init init) {
    auto* layer = new CCLayerColor;
    if (init(layer)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

/// True when the blend function leaves a fully opaque source colour as it is
/// (source factor 1 and destination factor 0 at source alpha 1).
bool passesOpaqueSourceThrough(const ccBlendFunc& blend) {
    // At source alpha 1, GL_SRC_ALPHA is 1 and GL_ONE_MINUS_SRC_ALPHA is 0, so both pairs amount
    // to source * 1 + destination * 0.
    return (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) &&
           (blend.dst == GL_ZERO || blend.dst == GL_ONE_MINUS_SRC_ALPHA);
}

CCSize windowSize() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getWinSize() : CCSize();
}

}  // namespace

CCLayerColor* CCLayerColor::create() {
    return makeLayerColor([](CCLayerColor* layer) { return layer->init(); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, float width, float height) {
    return makeLayerColor(
        [&](CCLayerColor* layer) { return layer->initWithColor(color, width, height); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    return makeLayerColor([&](CCLayerColor* layer) { return layer->initWithColor(color); });
}

bool CCLayerColor::init() {
    const CCSize size = windowSize();
    return initWithColor(ccColor4B{0, 0, 0, 0}, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    const CCSize size = windowSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height) {
    if (!CCLayer::init()) {
        return false;
    }
    m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Set directly, both displayed and real, so that updateColor below already finds the final
    // values.
    m_tDisplayedColor = m_tRealColor = ccColor3B{color.r, color.g, color.b};
    m_cDisplayedOpacity = m_cRealOpacity = color.a;
    // setContentSize writes only the coordinates that depend on the size; the other four must be 0
    // beforehand.
    for (Vertex2F& vertex : m_pSquareVertices) {
        vertex = Vertex2F{};
    }
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCLayerColor::setContentSize(const CCSize& size) {
    // The corners run (0, 0), (w, 0), (0, h), (w, h), the order a triangle strip needs: corners 0,
    // 1, 2 and then 1, 2, 3 fill the rectangle.
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    // Must follow the base call, since updateColor reads the displayed colour, not the argument.
    updateColor();
}

void CCLayerColor::setOpacity(unsigned char opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::updateColor() {
    // Bytes become the range 0 to 1: 255 gives exactly 1.0, which the opaque test in draw depends
    // on, and 128 gives about 0.502.
    const ccColor4F colour{m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f,
                           m_tDisplayedColor.b / 255.0f, m_cDisplayedOpacity / 255.0f};
    for (ccColor4F& vertex : m_pSquareColors) {
        vertex = colour;
    }
}

void CCLayerColor::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program || !program->isValid()) {
        if (!g_layerColorWarnedNoProgram) {
            g_layerColorWarnedNoProgram = true;
            CCLog("CCLayerColor: no usable shader program; colour layers are not drawn");
        }
        return;
    }
    ccGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // These are pointers into the layer's own memory, not buffer offsets, so no GL_ARRAY_BUFFER
    // may be bound here. The GL reads them during glDrawArrays.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    // Opaque at every corner, drawn by the built-in colour program (which
    // writes the corners' colour as it is) under a function that keeps an
    // opaque source: blending would give the source's pixels exactly, so it
    // is left off and the GL writes without reading what lies beneath.
    bool opaque = passesOpaqueSourceThrough(m_tBlendFunc) &&
                  program == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor);
    // An opacity of 254 gives about 0.996 and already takes the blending path.
    for (const ccColor4F& corner : m_pSquareColors) {
        opaque = opaque && corner.a >= 1.0f;
    }
    if (opaque) {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    } else {
        ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    }
    if (!ccGLDrawsSkipped()) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counted even when the GL call was skipped.
    ++g_uNumberOfDraws;
}

}  // namespace engine
