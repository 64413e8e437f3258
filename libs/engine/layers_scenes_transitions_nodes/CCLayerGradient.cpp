/*
 * Blends the corner colours of a rectangle from a start to an end colour along a vector. Every
 * init ends in the three-argument initWithColor(), which stores the gradient fields and then lets
 * CCLayerColor set up the layer. Each setter here stores one field and calls updateColor(), which
 * recomputes all corners from the current fields, so setters may come in any order.
 */
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"

#include <cmath>

#include "CCDirector.h"

namespace engine {
namespace {

template <typename Init>
CCLayerGradient* makeLayerGradient(Init init) {
    auto* layer = new CCLayerGradient;
    if (init(layer)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

}  // namespace

CCLayerGradient* CCLayerGradient::create() {
    return makeLayerGradient([](CCLayerGradient* layer) { return layer->init(); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
    return makeLayerGradient([&](CCLayerGradient* layer) { return layer->initWithColor(start, end); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end,
                                         const CCPoint& v) {
    return makeLayerGradient(
        [&](CCLayerGradient* layer) { return layer->initWithColor(start, end, v); });
}

bool CCLayerGradient::init() {
    return initWithColor(ccColor4B{0, 0, 0, 255}, ccColor4B{0, 0, 0, 255});
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColor(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end,
                                    const CCPoint& v) {
    // The gradient fields are stored before the base init, so an updateColor() run during it
    // already sees them.
    m_endColor = ccColor3B{end.r, end.g, end.b};
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    const CCSize size =
        CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getWinSize() : CCSize();
    // The base gets alpha 255 because updateColor() multiplies the start opacity in itself;
    // passing 128 here as well would apply it twice and give about 64.
    return CCLayerColor::initWithColor(ccColor4B{start.r, start.g, start.b, 255}, size.width,
                                       size.height);
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(unsigned char opacity) {
    m_cStartOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setEndOpacity(unsigned char opacity) {
    m_cEndOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setVector(const CCPoint& vector) {
    m_AlongVector = vector;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compressed) {
    m_bCompressedInterpolation = compressed;
    updateColor();
}

void CCLayerGradient::updateColor() {
    CCLayerColor::updateColor();

    const float h = std::sqrt(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
    // A zero vector has no direction and would divide by zero below; returning keeps the flat
    // colours the base has just set.
    if (h == 0.0f) {
        return;
    }
    const float c = std::sqrt(2.0f);
    float ux = m_AlongVector.x / h;
    float uy = m_AlongVector.y / h;
    // Stretches the unit vector until |ux| + |uy| is the square root of 2, so that the extreme
    // corners reach factors 0 and 1. For (0, -1), uy becomes -1.414 and the bottom corners get 0,
    // the top ones 1; unstretched they get about 0.146 and 0.854.
    if (m_bCompressedInterpolation) {
        const float scale = c / (std::fabs(ux) + std::fabs(uy));
        ux *= scale;
        uy *= scale;
    }
    const float opacity = m_cDisplayedOpacity / 255.0f;
    const ccColor4F start{m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f,
                          m_tDisplayedColor.b / 255.0f, m_cStartOpacity * opacity / 255.0f};
    const ccColor4F end{m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                        m_cEndOpacity * opacity / 255.0f};
    // A factor of 1 is the pure start colour, 0 the pure end colour. The vector (1, 1) gives 1,
    // 0.5, 0.5, 0.
    const float factors[4] = {
        (c + ux + uy) / (2.0f * c),  // bottom-left
        (c - ux + uy) / (2.0f * c),  // bottom-right
        (c + ux - uy) / (2.0f * c),  // top-left
        (c - ux - uy) / (2.0f * c),  // top-right
    };
    for (int i = 0; i < 4; ++i) {
        const float f = factors[i];
        m_pSquareColors[i] = ccColor4F{end.r + (start.r - end.r) * f, end.g + (start.g - end.g) * f,
                                       end.b + (start.b - end.b) * f, end.a + (start.a - end.a) * f};
    }
}

}  // namespace engine
