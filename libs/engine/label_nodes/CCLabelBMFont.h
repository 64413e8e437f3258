#pragma once

// A text shown with a bitmap font: one sprite per character, all drawn in one
// batch from the font's glyph image. Lays the glyphs out with the font's
// offsets, advances, line height and kerning; can wrap at a width and align
// lines left, centre or right. The glyph of the character at index i of the
// laid-out text has tag and z-order i; glyph sprites are hidden and reused,
// never removed, when the text gets shorter.

#include <string>
#include <vector>

#include "base_nodes/CCRGBAProtocol.h"
#include "label_nodes/CCLabelProtocol.h"
#include "sprite_nodes/CCSpriteBatchNode.h"

namespace engine {

class CCBMFontConfiguration;
class CCSprite;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    /// Width of a label that does not wrap.
    static constexpr float kAutomaticWidth = -1.0f;

    CCLabelBMFont() = default;
    /// Releases the configuration.
    ~CCLabelBMFont() override;

    /// Autoreleased, from init(); null on failure.
    static CCLabelBMFont* create();
    static CCLabelBMFont* create(const char* text, const char* fntFile);
    /// Null when the font file cannot be read.
    static CCLabelBMFont* create(const char* text, const char* fntFile, float width,
                                 CCTextAlignment alignment, const CCPoint& imageOffset);
    /// Drops every cached font configuration.
    static void purgeCachedData();

    /// No font, no text.
    bool init() override;
    /// False when fntFile is given and cannot be read, or the batch cannot be made.
    bool initWithString(const char* text, const char* fntFile, float width,
                        CCTextAlignment alignment, const CCPoint& imageOffset);

    /// setString(text, true).
    void setString(const char* text) override;
    /// update true: the text as set (kept for getString) and a full layout;
    /// false: the laid-out text only, glyphs without wrapping or alignment.
    virtual void setString(const char* text, bool update);
    /// The 16-bit form of setString(text, update); units is 0-terminated.
    virtual void setString(const unsigned short* units, bool update);
    virtual void setCString(const char* text) { setString(text); }
    /// The text as set, not the wrapped one.
    const char* getString() override { return m_sInitialStringUTF8.c_str(); }

    /// Lays out the glyphs, wraps at the width and aligns the lines.
    virtual void updateLabel();
    virtual void setAlignment(CCTextAlignment alignment);
    /// Points; 0 or below does not wrap.
    virtual void setWidth(float width);
    /// Wrap inside words instead of before the word that overflows.
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const CCPoint& point) override;

    /// Loads another font (glyph layout only, no wrapping or alignment pass).
    /// Nothing for null, the current name, or a file that cannot be read.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return m_sFntFile.c_str(); }
    /// The configuration's kerning of the pair; 0 when absent.
    int kerningAmountForFirst(unsigned short first, unsigned short second) const;

    // CCRGBAProtocol ------------------------------------------------------------
    bool isOpacityModifyRGB() const override { return m_bIsOpacityModifyRGB; }
    /// Stored and passed to every coloured child.
    void setOpacityModifyRGB(bool value) override;
    unsigned char getOpacity() const override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_cDisplayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
    const ccColor3B& getColor() const override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() const override { return m_tDisplayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }

protected:
    /// Places one glyph per character of the laid-out text.
    void createFontChars();

private:
    /// Glyph sprites by tag, for tags below count (null where none).
    std::vector<CCSprite*> glyphsByTag(std::size_t count) const;
    float letterLeft(CCSprite* glyph) const;
    float letterRight(CCSprite* glyph) const;
    void wrapToWidth();
    void alignLines();

    /// The text after wrapping (line feeds inserted); no terminator.
    std::vector<unsigned short> m_sString;
    std::string m_sFntFile;
    /// The text as set; no terminator.
    std::vector<unsigned short> m_sInitialString;
    std::string m_sInitialStringUTF8;
    CCTextAlignment m_pAlignment = kCCTextAlignmentLeft;
    float m_fWidth = kAutomaticWidth;
    /// Retained.
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    bool m_bLineBreakWithoutSpaces = false;
    /// Points, added to every glyph rectangle's origin.
    CCPoint m_tImageOffset;
    unsigned char m_cDisplayedOpacity = 255;
    unsigned char m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = ccWHITE;
    ccColor3B m_tRealColor = ccWHITE;
    bool m_bCascadeColorEnabled = true;
    bool m_bCascadeOpacityEnabled = true;
    bool m_bIsOpacityModifyRGB = false;
};

}  // namespace engine
