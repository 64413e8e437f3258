/*
 * Reads the text form of a bitmap font description and caches the results by file name.
 * FNTConfigLoadFile answers from the cache or has create read the file; parseConfigText then
 * splits the text into lines and hands each to a parser chosen by how the line begins. Those
 * parsers fill the configuration's fields, its character dictionary and its kerning dictionary,
 * while the set of character codes is returned separately for create to store. Keys missing from a
 * line leave their fields as they were.
 */
#include "label_nodes/CCBMFontConfiguration.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace engine {

namespace {

// Created by the first load and dropped by FNTConfigRemoveCache; null means nothing is cached.
CCDictionary* s_pConfigurations = nullptr;

bool lineStartsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

/// The text right after the first occurrence of key, or null when the line
/// lacks the key (the value then stays as it was).
const char* valueAfter(const std::string& line, const char* key)
{
    const std::size_t at = line.find(key);
    // The result points into line, so it is valid only while that string exists unchanged.
    return at == std::string::npos ? nullptr : line.c_str() + at + std::strlen(key);
}

/// Whole numbers are read wide and narrowed, so huge values wrap instead of
/// overflowing the reader.
bool readLong(const std::string& line, const char* key, long long& out)
{
    const char* text = valueAfter(line, key);
    if (!text) return false;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // No digits were read, so out keeps its old value.
    if (end == text) return false;
    out = value;
    return true;
}

template <typename T>
void readInteger(const std::string& line, const char* key, T& out)
{
    long long value = 0;
    // Going through unsigned keeps the low bits: -3 stays -3 in an int, and 70000 becomes 4464 in
    // a 16-bit field.
    if (readLong(line, key, value)) out = static_cast<T>(static_cast<unsigned long long>(value));
}

void readFloat(const std::string& line, const char* key, float& out)
{
    const char* text = valueAfter(line, key);
    if (!text) return;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end != text) out = value;
}

}  // namespace

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile)
{
    auto* configuration = new CCBMFontConfiguration();
    std::set<unsigned int>* set = configuration->parseConfigFile(fntFile);
    if (!set) {
        // Not autoreleased yet, so it is deleted directly.
        delete configuration;
        return nullptr;
    }
    // parseConfigFile hands over ownership of the set; from here the configuration frees it.
    configuration->m_pCharacterSet.reset(set);
    configuration->autorelease();
    return configuration;
}

CCBMFontConfiguration::~CCBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigFile(const char* fntFile)
{
    if (!fntFile || !*fntFile) return nullptr;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    CCString* contents = CCString::createWithContentsOfFile(path.c_str());
    if (!contents) {
        CCLog("Bitmap font: cannot read %s", fntFile);
        return nullptr;
    }
    return parseConfigText(std::string(contents->getCString(), contents->length()), fntFile);
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigText(const std::string& text,
                                                               const char* fntFile)
{
    auto set = std::make_unique<std::set<unsigned int>>();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line feed; start then moves past the end of the text and the
        // loop stops.
        if (end == std::string::npos) end = text.size();
        // A carriage return before the line feed stays in the line; every
        // value reader stops at it.
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The order of the tests matters: "chars c" has to come before "char", which also matches
        // the count line and would store it as a character. Lines with any other beginning are
        // skipped.
        if (lineStartsWith(line, "info face")) {
            parseInfoArguments(std::move(line));
        } else if (lineStartsWith(line, "common lineHeight")) {
            parseCommonArguments(std::move(line));
        } else if (lineStartsWith(line, "page id")) {
            parseImageFileName(std::move(line), fntFile);
        } else if (lineStartsWith(line, "chars c")) {
            // The character count: not a definition.
        } else if (lineStartsWith(line, "char")) {
            // A fresh definition for each line, so nothing carries over from the previous
            // character.
            ccBMFontDef definition;
            parseCharacterDefinition(std::move(line), &definition);
            // A repeated id replaces the earlier definition, and the set still holds it once.
            m_pFontDefDictionary[definition.charID] = definition;
            set->insert(definition.charID);
        } else if (lineStartsWith(line, "kerning first")) {
            parseKerningEntry(std::move(line));
        }
    }
    // The caller becomes the owner of the set.
    return set.release();
}

const ccBMFontDef* CCBMFontConfiguration::getFontDef(unsigned int code) const
{
    auto it = m_pFontDefDictionary.find(code);
    // The pointer leads into the dictionary, so it must not be used after a purge or once the
    // configuration is destroyed.
    return it == m_pFontDefDictionary.end() ? nullptr : &it->second;
}

int CCBMFontConfiguration::kerningAmountForKey(int key) const
{
    auto it = m_pKerningDictionary.find(key);
    // A pair without an entry needs no adjustment, hence 0.
    return it == m_pKerningDictionary.end() ? 0 : it->second;
}

void CCBMFontConfiguration::parseInfoArguments(std::string line)
{
    const char* text = valueAfter(line, "padding=");
    if (!text) return;
    // Top, right, bottom, left in the order of the file.
    int* fields[] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
    for (int* field : fields) {
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        if (end == text) return;
        *field = static_cast<int>(static_cast<unsigned long long>(value));
        // A short list ends here and the remaining sides keep their values: "padding=1,2" sets top
        // to 1 and right to 2 only.
        if (*end != ',') return;
        text = end + 1;
    }
}

void CCBMFontConfiguration::parseCommonArguments(std::string line)
{
    readInteger(line, "lineHeight=", m_nCommonHeight);
}

void CCBMFontConfiguration::parseImageFileName(std::string line, const char* fntFile)
{
    const std::size_t open = line.find('"');
    // A missing opening quote is passed on as npos, so the one test below covers both quotes.
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) {
        CCLog("Bitmap font: page line without a quoted file name in %s", fntFile ? fntFile : "");
        return;
    }
    const std::string image = line.substr(open + 1, close - open - 1);
    // The image name is resolved relative to the font file, so the two are expected to lie
    // together.
    const char* full = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(image.c_str(), fntFile);
    m_sAtlasName = full ? full : "";
}

void CCBMFontConfiguration::parseCharacterDefinition(std::string line, ccBMFontDef* definition)
{
    // Keys may come in any order, because each read searches the whole line from its start.
    readInteger(line, "id=", definition->charID);
    readFloat(line, "x=", definition->rect.origin.x);
    readFloat(line, "y=", definition->rect.origin.y);
    readFloat(line, "width=", definition->rect.size.width);
    readFloat(line, "height=", definition->rect.size.height);
    readInteger(line, "xoffset=", definition->xOffset);
    readInteger(line, "yoffset=", definition->yOffset);
    readInteger(line, "xadvance=", definition->xAdvance);
}

void CCBMFontConfiguration::parseKerningEntry(std::string line)
{
    int first = 0;
    int second = 0;
    int amount = 0;
    readInteger(line, "first=", first);
    readInteger(line, "second=", second);
    readInteger(line, "amount=", amount);
    // Packs the pair into one key, first code in the high 16 bits and second in the low 16: 65 and
    // 86 give 65 * 65536 + 86 = 4259926. Callers of kerningAmountForKey must build the key the
    // same way. The shift is done unsigned so that a large first code cannot overflow a signed
    // int.
    const int key = static_cast<int>((static_cast<unsigned int>(first) << 16) |
                                     (static_cast<unsigned int>(second) & 0xFFFFu));
    m_pKerningDictionary[key] = amount;
}

void CCBMFontConfiguration::purgeFontDefDictionary() { m_pFontDefDictionary.clear(); }

void CCBMFontConfiguration::purgeKerningDictionary() { m_pKerningDictionary.clear(); }

// The cache key is the name exactly as passed, so two spellings of one path are loaded and kept
// separately.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile)
{
    if (!fntFile) return nullptr;
    if (!s_pConfigurations) s_pConfigurations = new CCDictionary();
    if (auto* cached = static_cast<CCBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile))) {
        return cached;
    }
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(fntFile);
    // The dictionary's reference keeps the autoreleased configuration alive. A failed load is not
    // stored, so the next call tries the file again.
    if (configuration) s_pConfigurations->setObject(configuration, fntFile);
    return configuration;
}

void FNTConfigRemoveCache()
{
    if (!s_pConfigurations) return;
    // Configurations retained elsewhere survive this; the next load starts a new dictionary and
    // reads its file again.
    s_pConfigurations->removeAllObjects();
    s_pConfigurations->release();
    s_pConfigurations = nullptr;
}

}  // namespace engine
