/*
 * Turns a string and its font, size, box and alignments into a texture that the underlying sprite
 * shows. Creation stores the layout first and then calls setString, which hands over to
 * updateTexture when the text has changed. The property setters take the same path, but only while
 * there is text to draw. In updateTexture a key built from the stored fields is looked up in the
 * texture cache, and a new rendering is made only on a miss. A label whose text has stayed empty
 * since construction has not rendered anything.
 */
#include "label_nodes/CCLabelTTF.h"

#include <cstdio>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace engine {

namespace {

/// Longest kept font name, bytes (the name was cut in a 52-byte buffer).
constexpr std::size_t kMaxFontNameLength = 51;

/// The stretch after the last backslash and before the last full stop; a
/// slash is not a separator here.
std::string cutFontName(const char* name)
{
    const std::string whole = name ? name : "";
    // "fonts\Face.ttf" has its backslash at 5 and its full stop at 10, so bytes 6 to 9, "Face",
    // are kept.
    const std::size_t backslash = whole.find_last_of('\\');
    const std::size_t begin = backslash == std::string::npos ? 0 : backslash + 1;
    std::size_t end = whole.find_last_of('.');
    // A full stop ahead of the backslash belongs to a folder: in "a.b\Face" end is 1 and begin is
    // 4, so the name runs to the end of the string instead of getting a negative length.
    if (end == std::string::npos || end < begin) end = whole.size();
    std::string kept = whole.substr(begin, end - begin);
    if (kept.size() > kMaxFontNameLength) {
        // kept[cut] is the first byte to be dropped. If a three-byte character fills bytes 50 to
        // 52, byte 51 is a continuation byte, so cut moves back to 50 and the whole character
        // goes.
        std::size_t cut = kMaxFontNameLength;
        // Never end inside a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0u) == 0x80u) --cut;
        kept.resize(cut);
    }
    return kept;
}

}  // namespace

CCLabelTTF* CCLabelTTF::create()
{
    auto* label = new CCLabelTTF();
    if (!label->init()) {
        // Not yet autoreleased, so this function is still the sole owner and deletes the label
        // directly.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize)
{
    return create(text, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentCenter,
                  kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment,
                               CCVerticalTextAlignment vAlignment)
{
    auto* label = new CCLabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelTTF::init()
{
    // The text equals the initial m_string, so setString returns early and no texture is made
    // until real text arrives.
    return initWithString("", "Helvetica", 12, CCSize(0, 0), kCCTextAlignmentLeft,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize)
{
    return initWithString(text, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentLeft,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment)
{
    return initWithString(text, fontName, fontSize, dimensions, hAlignment,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment)
{
    // The qualified call matters: a plain init() would dispatch to CCLabelTTF::init, which calls
    // back into this method without end.
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // These fields must be set before setString, because updateTexture reads the layout from them
    // and not from arguments.
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = cutFontName(fontName);
    m_fFontSize = fontSize;
    // Virtual: a text field shows its placeholder here.
    this->setString(text);
    return true;
}

void CCLabelTTF::setString(const char* text)
{
    const char* value = text ? text : "";
    // Changing from some text to "" does pass this test, so the old picture is replaced.
    if (m_string == value) return;
    m_string = value;
    updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment)
{
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    // With no text there is nothing to draw; the stored value is used by the next setString that
    // brings some.
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment alignment)
{
    if (alignment == m_vAlignment) return;
    m_vAlignment = alignment;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dimensions)
{
    if (dimensions.width == m_tDimensions.width && dimensions.height == m_tDimensions.height) return;
    m_tDimensions = dimensions;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontSize(float fontSize)
{
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName)
{
    // Compared with the name as given: "Face.ttf" differs from the stored "Face".
    if (m_pFontName == (fontName ? fontName : "")) return;
    m_pFontName = cutFontName(fontName);
    if (!m_string.empty()) updateTexture();
}

bool CCLabelTTF::updateTexture()
{
    // Font size and box are turned from points into pixels: size 12 at scale 2 is rendered at 24.
    // A box side of 0 stays 0.
    const float scale = detail::contentScale();
    const float fontSize = m_fFontSize * scale;
    const CCSize box(m_tDimensions.width * scale, m_tDimensions.height * scale);
    // Labels showing the same text the same way share one rendering.
    char layout[96];
    // Three %g values of at most 13 characters, two ints of at most 11 and six bars make 67, so 96
    // bytes suffice.
    std::snprintf(layout, sizeof layout, "|%g|%g|%g|%d|%d|", static_cast<double>(fontSize),
                  static_cast<double>(box.width), static_cast<double>(box.height), static_cast<int>(m_hAlignment),
                  static_cast<int>(m_vAlignment));
    // The text comes from a C string and cannot hold a zero byte, so the zero marks clearly where
    // it ends and the font name begins.
    const std::string key = m_string + '\0' + m_pFontName + layout;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = cache->textTextureForKey(key);
    bool rendered = texture != nullptr;
    if (texture) {
        // Balances the release below; a newly made texture already starts with one reference.
        texture->retain();
    } else {
        texture = new CCTexture2D();
        rendered = texture->initWithString(m_string.c_str(), m_pFontName.c_str(), fontSize, box, m_hAlignment,
                                           m_vAlignment);
        // Only successful renderings are cached, so a label asking for the same key after a
        // failure tries again.
        if (rendered) cache->addTextTexture(key, texture);
    }
    // A failed rendering still replaces the texture: the label shows nothing.
    setTexture(texture);
    // Gives up this method's own reference. The size is read afterwards, so the sprite must hold
    // its reference by then.
    texture->release();
    const CCSize size = texture->getContentSize();
    setTextureRect(CCRect(0, 0, size.width, size.height));
    return rendered;
}

}  // namespace engine
