#pragma once

// A text drawn with a platform font, shown as one sprite. The text is
// rendered once into a texture; every change of text, font or layout renders
// a new one (only when the text is not empty). Labels showing the same text in
// the same font, size and box share one texture, kept by the texture cache.

#include <string>

#include "label_nodes/CCLabelProtocol.h"
#include "sprite_nodes/CCSprite.h"

namespace engine {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF() { m_pQueuedQuadType = &typeid(CCLabelTTF); }
    ~CCLabelTTF() override = default;

    /// Autoreleased, from init(); null when initialisation fails.
    static CCLabelTTF* create();
    /// Box 0 x 0, centred, top.
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize,
                              const CCSize& dimensions, CCTextAlignment hAlignment,
                              CCVerticalTextAlignment vAlignment);

    /// "" in "Helvetica" 12, box 0 x 0, left, top.
    bool init() override;
    /// Box 0 x 0, left, top.
    bool initWithString(const char* text, const char* fontName, float fontSize);
    /// Vertical top.
    bool initWithString(const char* text, const char* fontName, float fontSize,
                        const CCSize& dimensions, CCTextAlignment hAlignment);
    /// False only when the sprite's init fails. Stores the layout, then
    /// setString(text) renders the first texture.
    bool initWithString(const char* text, const char* fontName, float fontSize,
                        const CCSize& dimensions, CCTextAlignment hAlignment,
                        CCVerticalTextAlignment vAlignment);

    /// Renders again when the text differs from the stored one (null is "").
    void setString(const char* text) override;
    const char* getString() override { return m_string.c_str(); }

    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment alignment);
    /// Box in points; 0 lets the text take its own extent on that axis.
    const CCSize& getDimensions() const { return m_tDimensions; }
    void setDimensions(const CCSize& dimensions);
    /// Points.
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float fontSize);
    /// The cut name: after the last backslash, before the last full stop, at
    /// most 51 characters.
    const char* getFontName() const { return m_pFontName.c_str(); }
    void setFontName(const char* fontName);

protected:
    /// Renders the stored text into a new texture and shows all of it.
    bool updateTexture();

private:
    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0.0f;
    std::string m_string;
};

}  // namespace engine
