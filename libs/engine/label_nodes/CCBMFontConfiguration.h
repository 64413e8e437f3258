#pragma once

// The parsed form of one bitmap-font file (the BMFont text format, ".fnt"):
// glyph rectangles and metrics by character code, line height, kerning pairs,
// the set of defined characters and the path of the glyph image. Shared
// through a process-wide cache keyed by the file name as given.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {

/// One glyph of a bitmap font; all values in pixels of the glyph image.
typedef struct _BMFontDef {
    unsigned int charID = 0;
    /// Area in the image, origin at the image's top left.
    CCRect rect;
    /// Offset of the glyph from the pen position.
    short xOffset = 0;
    /// Offset of the glyph's top from the line's top.
    short yOffset = 0;
    /// How far the pen moves after this glyph.
    short xAdvance = 0;
} ccBMFontDef;

/// The info line's padding; kept, not used for layout.
typedef struct _BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
} ccBMFontPadding;

class CCBMFontConfiguration : public CCObject {
public:
    /// Parses fntFile (looked up through the file utilities); autoreleased,
    /// or null when the file cannot be read.
    static CCBMFontConfiguration* create(const char* fntFile);

    CCBMFontConfiguration() = default;
    ~CCBMFontConfiguration() override;

    /// Reads and parses fntFile; the new character set (owned by the caller),
    /// or null when the file cannot be read.
    std::set<unsigned int>* parseConfigFile(const char* fntFile);
    /// The same parse over a file's text already in memory; fntFile names the
    /// folder the image name is relative to. Never null.
    std::set<unsigned int>* parseConfigText(const std::string& text, const char* fntFile);

    /// Every code that has a definition; null before a successful parse.
    const std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet.get(); }
    /// The definition of code; null when the font lacks it.
    const ccBMFontDef* getFontDef(unsigned int code) const;
    /// Pixels between two lines.
    int getCommonHeight() const { return m_nCommonHeight; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    /// Full path of the glyph image; "" when the file named none.
    const std::string& getAtlasName() const { return m_sAtlasName; }
    /// False when the file has no kerning pair at all.
    bool hasKerning() const { return !m_pKerningDictionary.empty(); }
    /// The amount stored under a pair key ((first << 16) | (second & 0xFFFF)); 0 when absent.
    int kerningAmountForKey(int key) const;

protected:
    void parseInfoArguments(std::string line);
    void parseCommonArguments(std::string line);
    void parseImageFileName(std::string line, const char* fntFile);
    void parseCharacterDefinition(std::string line, ccBMFontDef* definition);
    void parseKerningEntry(std::string line);
    void purgeFontDefDictionary();
    void purgeKerningDictionary();

private:
    std::unordered_map<unsigned int, ccBMFontDef> m_pFontDefDictionary;
    int m_nCommonHeight = 0;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    std::unordered_map<int, int> m_pKerningDictionary;
    std::unique_ptr<std::set<unsigned int>> m_pCharacterSet;
};

/// The configuration of fntFile, from the cache or newly parsed (and then
/// cached under the name exactly as given); not retained for the caller. Null
/// when the file cannot be read; the cache is then unchanged.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);

/// Empties and releases the cache; labels keep the configurations they retain.
void FNTConfigRemoveCache();

}  // namespace engine
