#pragma once

// A layer that draws a flat coloured rectangle over its content size, as one
// triangle strip with per-vertex colours (components 0 to 1).

#include "CCProtocols.h"
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace engine {

class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    /// One corner, two floats as GL reads them.
    struct Vertex2F {
        float x = 0.0f;
        float y = 0.0f;
    };

    CCLayerColor() = default;

    /// Transparent black, window-sized; null when init fails.
    static CCLayerColor* create();
    /// Autoreleased layer of the colour and size (points); null when init fails.
    static CCLayerColor* create(const ccColor4B& color, float width, float height);
    /// Window-sized.
    static CCLayerColor* create(const ccColor4B& color);

    /// initWithColor((0, 0, 0, 0)), window-sized.
    bool init() override;
    /// Colour and opacity from color, blending (GL_SRC_ALPHA,
    /// GL_ONE_MINUS_SRC_ALPHA), program "ShaderPositionColor". False without
    /// a director.
    virtual bool initWithColor(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);

    ccBlendFunc getBlendFunc() const override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

    /// Moves the right and top vertices with the size.
    void setContentSize(const CCSize& size) override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(unsigned char opacity) override;

    /// One triangle strip; nothing (logged once) without a usable program.
    void draw() override;

    /// Bottom-left, bottom-right, top-left, top-right; points.
    const Vertex2F* getSquareVertices() const { return m_pSquareVertices; }
    /// One colour per vertex, same order.
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    /// Every vertex gets the displayed colour and opacity.
    virtual void updateColor();

    Vertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];

private:
    ccBlendFunc m_tBlendFunc{1, 0x0303};  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
};

}  // namespace engine
