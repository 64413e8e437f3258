#pragma once

// A node drawing a number of quads from one texture atlas whose image is cut
// into equal cells, tinted by one colour uniform. The character-map label
// builds on it.

#include "CCProtocols.h"
#include "base_nodes/CCNodeRGBA.h"
#include "platform/CCGL.h"

namespace engine {

class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCAtlasNode() = default;
    /// Releases the atlas.
    ~CCAtlasNode() override;

    /// Autoreleased node, or null when initWithTexture fails.
    static CCAtlasNode* create(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);

    /// Cells of tileWidth x tileHeight points, an atlas of itemsToRender
    /// quads. False when the atlas cannot be made, for a null texture, or
    /// when the image is narrower or lower than one cell (no cell to show).
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    /// Submits the first quads-to-draw quads of the atlas in one call.
    void draw() override;

    /// Premultiplied by the displayed opacity when opacity modifies RGB.
    void setColor(const ccColor3B& color) override;
    /// The colour as last set (before premultiplication) when opacity
    /// modifies RGB, else the node's real colour.
    const ccColor3B& getColor() const override;
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_bIsOpacityModifyRGB; }

    /// Retained by the node; may be null before initialisation.
    virtual CCTextureAtlas* getTextureAtlas() const { return m_pTextureAtlas; }
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    ccBlendFunc getBlendFunc() const override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual unsigned int getQuadsToDraw() const { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quads) { m_uQuadsToDraw = quads; }
    /// Writes the quads; nothing here, subclasses fill the atlas.
    virtual void updateAtlasValues() {}
    CCTexture2D* getTexture() const override;
    /// The atlas texture; blending and opacity-modifies-RGB follow its
    /// premultiplied flag.
    void setTexture(CCTexture2D* texture) override;

protected:
    /// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) for a texture without
    /// premultiplied alpha; unchanged otherwise.
    void updateBlendFunc();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    /// Points.
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    ccColor3B m_tColorUnmodified = ccWHITE;
    /// Retained.
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    ccBlendFunc m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    unsigned int m_uQuadsToDraw = 0;
    /// Location of "u_color" in the node's program.
    GLint m_nUniformColor = 0;
};

}  // namespace engine
