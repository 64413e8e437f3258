/*
 * Lays out a text as glyph sprites inside a sprite batch, working in stages that each build on the
 * positions left by the one before. updateLabel first places the unwrapped text, then wrapToWidth
 * measures those glyphs, inserts line feeds and has the result placed again, and alignLines
 * finally shifts whole lines sideways. The text as set and the laid-out text are stored apart, so
 * a change of width, scale or alignment can start over from the unwrapped form. Setting a text
 * hides all children first, and createFontChars shows again just the sprites it needs.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "base_nodes/RGBACascade.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/ccUTF8.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace engine {

namespace {

using Units = std::vector<unsigned short>;

// Copies the units into a vector of their own, so the caller's buffer may be freed afterwards.
Units toUnits(const unsigned short* units)
{
    return cc_utf16_vec_from_utf16_str(units);
}

CCRect pixelsToPoints(const CCRect& r, float scale)
{
    return CCRect(r.origin.x / scale, r.origin.y / scale, r.size.width / scale, r.size.height / scale);
}

/// True when the units hold something other than U+0020.
bool hasNonSpace(const Units& units) { return cc_utf8_find_last_not_char(units, 0x20) != -1; }

}  // namespace

CCLabelBMFont::~CCLabelBMFont()
{
    // Balances the retain made in initWithString or setFntFile; the pointer stays null for a label
    // that never had a font.
    if (m_pConfiguration) m_pConfiguration->release();
}

CCLabelBMFont* CCLabelBMFont::create()
{
    auto* label = new CCLabelBMFont();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile)
{
    return create(text, fntFile, kAutomaticWidth, kCCTextAlignmentLeft, CCPoint(0, 0));
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile, float width,
                                     CCTextAlignment alignment, const CCPoint& imageOffset)
{
    auto* label = new CCLabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

bool CCLabelBMFont::init()
{
    return initWithString(nullptr, nullptr, kAutomaticWidth, kCCTextAlignmentLeft, CCPoint(0, 0));
}

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width,
                                   CCTextAlignment alignment, const CCPoint& imageOffset)
{
    CCTexture2D* texture = nullptr;
    if (fntFile) {
        CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (!configuration) {
            CCLog("CCLabelBMFont: cannot load the font %s", fntFile);
            return false;
        }
        // Retaining before releasing keeps the object alive when the old and the new configuration
        // are the same one.
        configuration->retain();
        if (m_pConfiguration) m_pConfiguration->release();
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
        // A missing glyph image is only logged here; the result then depends on whether the batch
        // accepts a null texture.
        texture = CCTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName().c_str());
        if (!texture) CCLog("CCLabelBMFont: cannot load the glyph image of %s", fntFile);
    } else {
        // Without a font the batch still gets a texture object, an empty one, which the
        // autorelease pool takes over so that nothing has to be released here.
        texture = new CCTexture2D();
        texture->autorelease();
    }
    const char* value = text ? text : "";
    // The byte count is a sufficient first capacity, since UTF-8 never takes fewer bytes than
    // UTF-16 takes units: "é" is two bytes but one unit.
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(std::strlen(value)))) {
        return false;
    }
    m_fWidth = width;
    m_pAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    setContentSize(CCSize(0, 0));
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    // The qualified call bypasses this class's setAnchorPoint, which would run a full layout
    // before the text is set.
    CCNode::setAnchorPoint(CCPoint(0.5f, 0.5f));
    setString(value, true);
    return true;
}

void CCLabelBMFont::setString(const char* text) { setString(text, true); }

void CCLabelBMFont::setString(const char* text, bool update)
{
    const char* value = text ? text : "";
    if (update) m_sInitialStringUTF8 = value;
    // The converted buffer lives only until this method returns; the 16-bit overload copies what
    // it needs.
    std::unique_ptr<unsigned short[]> units(cc_utf8_to_utf16(value));
    setString(units.get(), update);
}

// With update true, this stores the new source text and updateLabel calls back with update false
// to place it. With update false, it replaces only the laid-out text, so the calls do not recurse
// any further.
void CCLabelBMFont::setString(const unsigned short* units, bool update)
{
    if (update) {
        m_sInitialString = toUnits(units);
    } else {
        m_sString = toUnits(units);
    }
    if (CCArray* children = getChildren()) {
        // Sprites are hidden rather than removed, so those the new text does not use stay as
        // spares. A glyph that is still hidden after layout therefore belongs to no character of
        // the current text.
        for (unsigned int i = 0; i < children->count(); ++i) {
            static_cast<CCNode*>(children->objectAtIndex(i))->setVisible(false);
        }
    }
    if (update) {
        updateLabel();
    } else {
        createFontChars();
    }
}

// Gives glyph lookup by character index in one pass over the children. Spare sprites with tags
// from count upwards are left out. The cast relies on children with tags in range being the
// sprites that createFontChars added.
std::vector<CCSprite*> CCLabelBMFont::glyphsByTag(std::size_t count) const
{
    std::vector<CCSprite*> glyphs(count, nullptr);
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            const int tag = child->getTag();
            if (tag >= 0 && static_cast<std::size_t>(tag) < count) {
                glyphs[static_cast<std::size_t>(tag)] = static_cast<CCSprite*>(child);
            }
        }
    }
    return glyphs;
}

int CCLabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second) const
{
    if (!m_pConfiguration || !m_pConfiguration->hasKerning()) return 0;
    // The shift is done unsigned because a first unit of 0x8000 or more would overflow a signed
    // int. For 65 followed by 86 the key is 65 * 65536 + 86 = 4259926.
    const auto key = static_cast<int>((static_cast<unsigned int>(first) << 16) | (second & 0xFFFFu));
    return m_pConfiguration->kerningAmountForKey(key);
}

// Works in pixels throughout and divides by the content scale only when a position or the content
// size is handed over. The pen starts on the top line and moves down by one line height at each
// line feed.
void CCLabelBMFont::createFontChars()
{
    if (m_sString.empty() || !m_pConfiguration) return;
    const float scale = detail::contentScale();
    const int commonHeight = m_pConfiguration->getCommonHeight();
    const std::size_t count = m_sString.size();

    int lines = 1;
    // The last unit is not looked at, so a line feed at the very end adds no height. "A\nB" counts
    // two lines: with a line height of 32 the total is 64 and the first line starts at nextY 32.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (m_sString[i] == '\n') ++lines;
    }
    const int totalHeight = commonHeight * lines;
    int nextX = 0;
    int nextY = commonHeight * (lines - 1);
    int longestLine = 0;
    // 0xFFFF is not a Unicode character, so the first glyph normally finds no kerning pair.
    unsigned short previous = 0xFFFF;
    const ccBMFontDef* lastPlaced = nullptr;
    std::vector<CCSprite*> glyphs = glyphsByTag(count);
    CCTexture2D* texture = getTexture();
    const std::set<unsigned int>* characters = m_pConfiguration->getCharacterSet();

    for (std::size_t i = 0; i < count; ++i) {
        const unsigned short c = m_sString[i];
        if (c == '\n') {
            nextX = 0;
            nextY -= commonHeight;
            continue;
        }
        // A character the font lacks gets no sprite and does not move the pen. As previous stays
        // unchanged too, kerning is applied between the glyphs on either side of it.
        if (!characters || characters->find(c) == characters->end()) continue;
        const ccBMFontDef* definition = m_pConfiguration->getFontDef(c);
        if (!definition) continue;

        const int kerning = kerningAmountForFirst(previous, c);
        CCRect rect = pixelsToPoints(definition->rect, scale);
        rect.origin.x += m_tImageOffset.x;
        rect.origin.y += m_tImageOffset.y;

        CCSprite* glyph = glyphs[i];
        if (glyph) {
            glyph->setVisible(true);
        } else {
            glyph = new CCSprite();
            glyph->initWithTexture(texture, rect);
            // Tag and z-order are both the character index, which glyphsByTag relies on. The child
            // list holds the sprite from here on, so the reference from new is given up right
            // after.
            addChild(glyph, static_cast<int>(i), static_cast<int>(i));
            glyph->release();
            glyphs[i] = glyph;
            glyph->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            // A new sprite has missed earlier colour and opacity changes, so it takes the label's
            // displayed values now.
            glyph->updateDisplayedColor(m_tDisplayedColor);
            glyph->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        // A reused sprite still shows the character it had before, so the rectangle is set for old
        // and new sprites alike.
        glyph->setTextureRect(rect, false, rect.size);

        // The position is the glyph's centre. With line height 32, scale 1, the pen at 0 on the
        // bottom line, a glyph of 20 by 24, offsets 2 and 4 and no kerning, x is 0 + 2 + 10 = 12
        // and y is 0 + 28 - 12 = 16.
        const float x = static_cast<float>(nextX + definition->xOffset) +
                        definition->rect.size.width * 0.5f + static_cast<float>(kerning);
        const float y = static_cast<float>(nextY + (commonHeight - definition->yOffset)) -
                        rect.size.height * 0.5f * scale;
        glyph->setPosition(CCPoint(x / scale, y / scale));

        nextX += definition->xAdvance + kerning;
        longestLine = std::max(longestLine, nextX);
        previous = c;
        lastPlaced = definition;
    }

    float width = static_cast<float>(longestLine);
    // A glyph wider than its advance would stick out of the content size. With an advance of 18
    // and a width of 20, the label becomes 2 pixels wider.
    if (lastPlaced && lastPlaced->xAdvance < lastPlaced->rect.size.width) {
        width += lastPlaced->rect.size.width - lastPlaced->xAdvance;
    }
    setContentSize(CCSize(width / scale, totalHeight / scale));
}

// Edges include the label's x scale, so they compare directly with m_fWidth. A glyph at x 30, 20
// wide with anchor 0.5, spans 20 to 40 at scale 1 and 40 to 80 at scale 2.
float CCLabelBMFont::letterLeft(CCSprite* glyph) const
{
    return glyph->getPositionX() * getScaleX() -
           glyph->getContentSize().width * getScaleX() * glyph->getAnchorPoint().x;
}

float CCLabelBMFont::letterRight(CCSprite* glyph) const
{
    return glyph->getPositionX() * getScaleX() +
           glyph->getContentSize().width * getScaleX() * glyph->getAnchorPoint().x;
}

void CCLabelBMFont::updateLabel()
{
    {
        // Lay the whole text out unwrapped; the copy keeps the units alive.
        Units initial = m_sInitialString;
        // The stored text has no terminator, but the pointer form of setString reads up to a 0.
        initial.push_back(0);
        setString(initial.data(), false);
    }
    if (m_fWidth > 0) wrapToWidth();
    if (m_pAlignment != kCCTextAlignmentLeft) alignLines();
}

// Measures the glyphs of the unwrapped layout and builds a new text with line feeds, which is then
// laid out again. Finished words go to output, while the word being read waits in word until it is
// known to fit. Only differences between edges count, so positions need no correction after a
// break.
void CCLabelBMFont::wrapToWidth()
{
    // Glyphs are paired with characters by index (tag i draws character i),
    // so characters without a glyph never put the walk out of step.
    const Units text = m_sString;
    const std::vector<CCSprite*> glyphs = glyphsByTag(text.size());
    Units output;
    Units word;
    bool wordStarted = false;
    bool lineStarted = false;
    float wordStart = -1;
    float lineStart = -1;

    // The pending word, trimmed, closes the output's current line.
    auto endLineAfterWord = [&]() {
        cc_utf8_trim_ws(&word);
        word.push_back('\n');
        output.insert(output.end(), word.begin(), word.end());
        word.clear();
        wordStarted = lineStarted = false;
        wordStart = lineStart = -1;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned short c = text[i];
        CCSprite* glyph = glyphs[i];
        // A hidden sprite is a spare from an earlier text and says nothing about this character.
        if (glyph && !glyph->isVisible()) glyph = nullptr;

        if (c == '\n') {
            endLineAfterWord();
            ++i;
            continue;
        }
        if (!glyph && !isspace_unicode(c)) {
            // A character the font lacks takes no room.
            word.push_back(c);
            ++i;
            continue;
        }
        if (glyph && !wordStarted) {
            wordStart = letterLeft(glyph);
            wordStarted = true;
        }
        // A line is measured from its first glyph, or from the current word while no line has been
        // started.
        const float reference = lineStarted ? lineStart : wordStart;
        const bool referenceKnown = lineStarted || wordStarted;

        if (isspace_unicode(c)) {
            word.push_back(c);
            output.insert(output.end(), word.begin(), word.end());
            word.clear();
            wordStarted = false;
            wordStart = -1;
            // The space closes the word, so the line keeps its start while the next word records
            // its own.
            if (referenceKnown) {
                lineStart = reference;
                lineStarted = true;
            }
            ++i;
            continue;
        }

        // The first glyph of a line always stays: wrapping must advance even
        // when one glyph is wider than the width.
        const bool firstOnLine = !lineStarted && word.empty();
        if (!firstOnLine && letterRight(glyph) - reference > m_fWidth) {
            if (!m_bLineBreakWithoutSpaces) {
                // The word moves to the next line.
                word.push_back(c);
                // With no word before it there is nothing to break after, so a first word wider
                // than the width stays whole and gets no blank line above it.
                if (!hasNonSpace(output)) {
                    output.clear();
                } else {
                    cc_utf8_trim_ws(&output);
                    if (!output.empty()) output.push_back('\n');
                }
                // wordStart is kept, so the new line is measured from the start of the moved word.
                // For "aa bb" with 30-point characters and width 100, the first b ends at 120 and
                // overflows; the second ends at 150, only 60 from the word's start at 90, which
                // gives "aa\nbb".
                lineStarted = false;
                lineStart = -1;
                ++i;
            } else {
                // The line ends before this glyph, which is examined again.
                endLineAfterWord();
            }
            continue;
        }
        word.push_back(c);
        lineStart = reference;
        lineStarted = true;
        ++i;
    }
    // The last word has no space or line feed after it to flush it, so it is added here.
    output.insert(output.end(), word.begin(), word.end());
    output.push_back(0);
    setString(output.data(), false);
}

// Expects a fresh layout in which lines start at the left, because the shift is added to the
// current positions.
void CCLabelBMFont::alignLines()
{
    const std::vector<CCSprite*> glyphs = glyphsByTag(m_sString.size());
    const float labelWidth = getContentSize().width;
    std::size_t lineStartIndex = 0;
    // Running up to and including the size closes the last line, which has no line feed after it.
    for (std::size_t i = 0; i <= m_sString.size(); ++i) {
        if (i < m_sString.size() && m_sString[i] != '\n') continue;
        // Characters lineStartIndex .. i - 1 form one line.
        CCSprite* last = nullptr;
        for (std::size_t k = i; k > lineStartIndex && !last; --k) {
            if (glyphs[k - 1] && glyphs[k - 1]->isVisible()) last = glyphs[k - 1];
        }
        if (last) {
            // The right edge of the last visible glyph serves as the line's width. In a label 200
            // wide, a last glyph at x 90 that is 20 wide gives 100, so the line moves by 100 for
            // right alignment and by 50 for centre.
            const float lineWidth = last->getPositionX() + last->getContentSize().width * 0.5f;
            const float shift = m_pAlignment == kCCTextAlignmentRight ? labelWidth - lineWidth
                                                                      : labelWidth * 0.5f - lineWidth * 0.5f;
            if (shift != 0) {
                for (std::size_t k = lineStartIndex; k < i; ++k) {
                    CCSprite* glyph = glyphs[k];
                    if (glyph && glyph->isVisible()) glyph->setPositionX(glyph->getPositionX() + shift);
                }
            }
        }
        lineStartIndex = i + 1;
    }
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    // The full layout is needed even for a plain change of alignment, since shifting lines that
    // were already shifted would add up.
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setScale(float scale)
{
    // Wrapping compares scaled edges with the width, so breaks can move: at width 100 a line of 80
    // fits at scale 1 but takes 160 at scale 2.
    CCSpriteBatchNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX)
{
    CCSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY)
{
    CCSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point)
{
    // An unchanged anchor returns early and saves a full layout.
    if (point.equals(getAnchorPoint())) return;
    CCSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

void CCLabelBMFont::setFntFile(const char* fntFile)
{
    if (!fntFile || m_sFntFile == fntFile) return;
    CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
    if (!configuration) {
        CCLog("CCLabelBMFont: cannot load the font %s; the label keeps its font", fntFile);
        return;
    }
    // The name changes only after a successful load, so a failed one leaves name and font matching
    // and can be tried again.
    m_sFntFile = fntFile;
    configuration->retain();
    if (m_pConfiguration) m_pConfiguration->release();
    m_pConfiguration = configuration;
    setTexture(CCTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName().c_str()));
    createFontChars();
}

void CCLabelBMFont::setOpacityModifyRGB(bool value)
{
    m_bIsOpacityModifyRGB = value;
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            // Children without the colour protocol are passed over. Glyphs created later take the
            // stored value in createFontChars.
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
                rgba->setOpacityModifyRGB(value);
            }
        }
    }
}

void CCLabelBMFont::setOpacity(unsigned char opacity)
{
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(cascade::parentOpacity(getParent()));
}

// The glyphs always follow the label's displayed values, whether or not the
// label cascades to its parent.
void CCLabelBMFont::updateDisplayedOpacity(unsigned char parentOpacity)
{
    // Scaling starts from the real opacity rather than the last displayed one, so repeated updates
    // from the parent do not compound.
    m_cDisplayedOpacity = cascade::scaled(m_cRealOpacity, parentOpacity);
    cascade::toChildren(this, m_cDisplayedOpacity);
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(cascade::parentColor(getParent()));
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor)
{
    // As with opacity, the real colour is the base, so the label regains its full colour when the
    // parent returns to white.
    m_tDisplayedColor = cascade::scaled(m_tRealColor, parentColor);
    cascade::toChildren(this, m_tDisplayedColor);
}

}  // namespace engine
