/*
 * Turns marked-up text into rows of styled, measured pieces. reParse drives the work: the text is
 * cut at style tags into runs, the runs are split at line breaks, and the result is placed
 * character by character, each run going on from the x where the one before it stopped. Character
 * sizes come from the text renderer through one cache that all parsers share. Fonts in the search
 * paths are registered before anything is measured, because new ones empty that cache.
 */
#include "model/base/RbfParser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <set>
#include <unordered_map>

#include "CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/text/TextRenderer.h"

using engine::CCSize;

namespace {

/// Measured characters of one font at one size, by packed character bytes.
using CharacterSizes = std::unordered_map<std::uint64_t, CCSize>;

/// Every font and size measured so far. Bounded: past kMaxCachedCharacters
/// entries new answers are measured but not kept.
struct MeasureCache {
    std::unordered_map<std::string, CharacterSizes> byFont;
    // Counts characters over all fonts together, so it must go back to 0 whenever byFont is
    // cleared.
    std::size_t entries = 0;
};
// The two limits act differently: at 65536 characters the cache stops taking new ones, while a new
// key beyond 256 fonts empties it.
constexpr std::size_t kMaxCachedCharacters = 1u << 16;
constexpr std::size_t kMaxCachedFonts = 256;

MeasureCache& measureCache()
{
    static MeasureCache cache;
    return cache;
}

// Pixels per point; without a director the two are taken as equal.
float contentScale()
{
    return engine::CCDirector::hasSharedDirector() ? engine::CCDirector::sharedDirector()->getContentScaleFactor()
                                                   : 1.0f;
}

/// Labels find the fonts shipped below the search paths; measuring must see
/// the same fonts, so the same folders are registered before measuring. A
/// folder that brings new fonts invalidates the cached sizes.
void registerShippedFonts()
{
    static std::set<std::string> scanned;
    engine::platform::TextRenderer& renderer = engine::platform::TextRenderer::shared();
    for (const std::string& path : engine::CCFileUtils::sharedFileUtils()->getSearchPaths()) {
        // Only absolute paths count. The insert comes last, so skipped paths are not recorded, and
        // a folder once scanned is not scanned again.
        if (path.empty() || path[0] != '/' || !scanned.insert(path).second) continue;
        if (renderer.registerFontsIn(path) > 0) {
            // This destroys the maps that sizesFor hands out, so callers register fonts first and
            // take their reference afterwards.
            measureCache().byFont.clear();
            measureCache().entries = 0;
        }
    }
}

CharacterSizes& sizesFor(const std::string& fontName, int fontSize, float scale)
{
    // The separator byte keeps the parts apart: without it, "Font1" at size 2 and "Font" at size
    // 12 would share a key. The scale belongs in it because the rounding to whole pixels differs
    // with each scale.
    std::string key = fontName;
    key += '\x01';
    key += std::to_string(fontSize);
    key += '\x01';
    key += std::to_string(scale);
    MeasureCache& cache = measureCache();
    // Texts naming ever new fonts must not grow the cache without end; no
    // reference into it is held across this call.
    if (cache.byFont.size() >= kMaxCachedFonts && cache.byFont.find(key) == cache.byFont.end()) {
        cache.byFont.clear();
        cache.entries = 0;
    }
    return cache.byFont[key];
}

CCSize measureUncached(const char* character, std::size_t length, const std::string& fontName, int fontSize,
                       float scale)
{
    // Four bytes hold the longest UTF-8 character; the fifth stays zero and ends the string.
    char text[5] = {};
    std::copy(character, character + std::min<std::size_t>(length, 4), text);
    engine::platform::TextRequest request;
    request.text = text;
    request.fontName = fontName.c_str();
    // Measured in whole pixels and divided back to points below: 15 points at scale 1.5 become 22
    // pixels, and a measured width of 33 pixels is returned as 22 points.
    request.fontSize = static_cast<int>(static_cast<float>(fontSize) * scale);
    int width = 0, height = 0;
    // A label whose text draws nothing (no width) has an empty texture.
    if (request.fontSize <= 0 || !engine::platform::TextRenderer::shared().measure(request, width, height) ||
        width <= 0 || height <= 0)
        return CCSize(0, 0);
    return CCSize(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
}

/// A byte of a word that wrapping keeps whole: printable ASCII but a space.
bool isWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
}

CCSize measureCached(CharacterSizes& sizes, const char* character, std::size_t length, const std::string& fontName,
                     int fontSize, float scale)
{
    // The length sits above bit 32 and the bytes fill the low half, first byte lowest, so "A"
    // gives 0x100000041.
    std::uint64_t key = static_cast<std::uint64_t>(length) << 32;
    for (std::size_t i = 0; i < length && i < 4; ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(character[i])) << (8 * i);
    auto found = sizes.find(key);
    if (found != sizes.end()) return found->second;
    const CCSize size = measureUncached(character, length, fontName, fontSize, scale);
    MeasureCache& cache = measureCache();
    if (cache.entries >= kMaxCachedCharacters) return size;
    sizes.emplace(key, size);
    ++cache.entries;
    return size;
}

/// Leading decimal integer as atoi reads it, saturated to the int range.
int leadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps a long row of digits from overflowing, yet still
        // lets a negative number reach INT_MIN; the clamp at the end takes a positive one down to
        // INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

RbfParser::RbfParser() { clearAllData(); }

RbfParser::~RbfParser() = default;

void RbfParser::clearAllData()
{
    m_content = sRbfContent();
    m_rows.clear();
}

void RbfParser::reParse()
{
    if (m_content.text.empty()) return;
    // Must come before the layout, which keeps a reference into the size cache while it places a
    // run.
    registerShippedFonts();
    m_rows.clear();
    std::vector<sRbText> runs;
    parseRbfText2Elment(m_content.text, runs);
    parseElements2Row(runs);
}

CCSize RbfParser::measureCharacter(const std::string& character, const std::string& fontName, int fontSize)
{
    registerShippedFonts();
    const float scale = contentScale();
    return measureCached(sizesFor(fontName, fontSize, scale), character.data(), character.size(), fontName,
                         fontSize, scale);
}

bool RbfParser::isClosingMark(const char* character, std::size_t length)
{
    // Each of these takes three bytes in UTF-8. The length is compared first, so memcmp reads no
    // further than the character given.
    static const char* const kMarks[] = {"\uFF0C", "\u3002", "\u3001", "\uFF01", "\uFF1F", "\uFF1B",
                                         "\uFF1A", "\uFF09", "\u300D", "\u300F", "\u201D", "\u2019",
                                         "\u300B", "\u3009", "\u3011"};
    for (const char* mark : kMarks)
        if (std::strlen(mark) == length && std::memcmp(mark, character, length) == 0) return true;
    return false;
}

std::size_t RbfParser::characterLength(const char* text, std::size_t size, std::size_t index)
{
    // A stray continuation byte (0x80 to 0xBF) matches no range and counts as one byte, so callers
    // move forward on any input. The bytes E4 B8 AD give 3, but E4 B8 at the end of the text gives
    // 1.
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 1;
    if (lead >= 0xC0 && lead < 0xE0) length = 2;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3;
    else if (lead >= 0xF0 && lead < 0xF8) length = 4;
    if (length == 1) return 1;
    // A cut or broken sequence: the lead byte alone is the character.
    if (index + length > size) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[index + k]) & 0xC0u) != 0x80u) return 1;
    return length;
}

std::uint32_t RbfParser::hexStrToUint32(const std::string& text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else digit = 0xFFFFFFFFu;  // -1
        // Unsigned wrap-around is relied on here: "1G" gives 16 - 1 = 15, and of more than eight
        // hex digits only the last eight remain.
        value = value * 16u + digit;
    }
    return value;
}

bool RbfParser::calculateIsPropNode(const std::string& text, std::size_t index) const
{
    if (index >= text.size() || text[index] != '<') return false;
    // The two tables must belong to this same text; parseRbfText2Elment fills them before it asks
    // and empties them when done.
    const std::size_t close = m_nextClose[index];
    // A '<' without a closing '>' starts no tag.
    if (close >= text.size()) return false;
    // All four letters must lie before the '>'. In "<a>prop" the word starts at 3 and the '>' is
    // at 2, so 7 <= 2 fails; with no "prop" ahead the entry is the text size, which fails too.
    return m_nextProp[index] + 4 <= close;
}

void RbfParser::parseRbfText2Elment(const std::string& text, std::vector<sRbText>& runs)
{
    // Next '>' and next "prop" from each index, so each '<' is judged in
    // constant time (a text of many '<' stays linear).
    const std::size_t n = text.size();
    // The extra entry at n means "none" and lets the backward pass read i + 1 at the last
    // character.
    m_nextClose.assign(n + 1, n);
    m_nextProp.assign(n + 1, n);
    for (std::size_t i = n; i-- > 0;) {
        m_nextClose[i] = text[i] == '>' ? i : m_nextClose[i + 1];
        m_nextProp[i] = text.compare(i, 4, "prop") == 0 ? i : m_nextProp[i + 1];
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A tag at the start of the current segment does not cut it again, so no empty run appears
        // before it. "ab<prop FF>cd" becomes "ab" and "<prop FF>cd".
        if (i > begin && calculateIsPropNode(text, i)) {
            runs.push_back(parseAndGenerateRbText(text.substr(begin, i - begin)));
            begin = i;
        }
    }
    if (begin < n) runs.push_back(parseAndGenerateRbText(text.substr(begin)));
    m_nextClose.clear();
    m_nextProp.clear();
}

sRbText RbfParser::parseAndGenerateRbText(const std::string& segment) const
{
    sRbText run;
    // Every run starts from the defaults, so a style does not carry over from the run before.
    run.fontName = m_content.fontName;
    if (segment.empty() || segment[0] != '<') {
        run.text = segment;
        return run;
    }
    const std::size_t close = segment.find('>');
    // "<" with no ">": the whole segment is the (unfinished) tag.
    const std::string tag = segment.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    // The tag itself is dropped even when it holds no "prop". A segment without '>' arises when
    // two tags share one, as in "<prop a<prop b>"; the first then yields a run with no text.
    run.text = close == std::string::npos ? std::string() : segment.substr(close + 1);
    const std::size_t prop = tag.find("prop");
    if (prop == std::string::npos) return run;

    // For "<prop FF00FF00-20-Arial-1-2>" the fields are the colour, 20 points, Arial, middle and
    // right. An empty field keeps its default, so "<prop --Arial>" sets the font alone. As '-'
    // always separates, no field can contain one.
    const std::string params = tag.substr(prop + 4);
    std::size_t fieldBegin = 0;
    for (int field = 0; field < 5 && fieldBegin <= params.size(); ++field) {
        std::size_t dash = params.find('-', fieldBegin);
        if (dash == std::string::npos) dash = params.size();
        const std::string value = params.substr(fieldBegin, dash - fieldBegin);
        // After the last field this is one past the size, which ends the loop.
        fieldBegin = dash + 1;
        if (value.empty()) continue;
        switch (field) {
        case 0: {
            std::string digits;
            for (char c : value)
                if (c != ' ') digits += c;
            if (!digits.empty()) run.color = hexStrToUint32(digits);
            break;
        }
        case 1: run.fontSize = static_cast<float>(std::min(leadingInt(value), kMaxFontSize)); break;
        case 2: run.fontName = value; break;
        case 3: run.vAlign = leadingInt(value); break;
        case 4: run.align = leadingInt(value); break;
        default: break;
        }
    }
    return run;
}

bool RbfParser::isReturnChar(const std::string& text, std::size_t index, std::size_t& length)
{
    // The index must lie inside the text. The two-character form is a forward slash and an n, and
    // length is written only when a break is found.
    if (text[index] == '\n') {
        length = 1;
        return true;
    }
    if (text[index] == '/' && index + 1 < text.size() && text[index + 1] == 'n') {
        length = 2;
        return true;
    }
    return false;
}

sRbText RbfParser::generateRbtextByElement(const sRbText& run, const std::string& text)
{
    sRbText piece = run;
    piece.text = text;
    return piece;
}

void RbfParser::tansformReturnToElement(std::vector<sRbText>& runs)
{
    std::vector<sRbText> out;
    out.reserve(runs.size());
    sRbText lineBreak;
    lineBreak.type = sRbText::kLineBreak;
    lineBreak.color = 0;
    lineBreak.fontSize = 0;
    for (sRbText& run : runs) {
        if (run.text.empty()) {
            // Runs without text are kept because they still set the alignment of their row.
            out.push_back(std::move(run));
            continue;
        }
        std::string collected;
        for (std::size_t i = 0; i < run.text.size();) {
            std::size_t length = 0;
            if (isReturnChar(run.text, i, length)) {
                if (!collected.empty()) out.push_back(generateRbtextByElement(run, collected));
                collected.clear();
                // Each break adds its own run, so "a/n/nb" gives a, break, break, b, and the
                // second break leaves an empty row between them.
                out.push_back(lineBreak);
                i += length;
                continue;
            }
            if (run.text[i] != '\r') collected += run.text[i];
            ++i;
        }
        if (!collected.empty()) out.push_back(generateRbtextByElement(run, collected));
    }
    runs.swap(out);
}

void RbfParser::parseElements2Row(std::vector<sRbText>& runs)
{
    tansformReturnToElement(runs);
    m_rows.clear();
    if (runs.empty()) return;
    // element2Row and addPiece work on the last row, so one must exist before the first run is
    // placed.
    openRow(0, runs.front().align);
    float x = 0;
    for (const sRbText& run : runs) x = element2Row(run, run.text, x);
}

srbRowElement& RbfParser::openRow(int height, int align)
{
    auto row = std::make_unique<srbRowElement>();
    row->height = height;
    row->align = align;
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

void RbfParser::addPiece(const sRbText& run, std::string text, const CCSize& size)
{
    auto piece = std::make_unique<sRbText>(run);
    piece->text = std::move(text);
    piece->size = size;
    m_rows.back()->elements.push_back(std::move(piece));
}

float RbfParser::element2Row(const sRbText& run, const std::string& text, float x)
{
    if (run.type == sRbText::kLineBreak) {
        // The new row starts with the height of the row it ends, so a blank line is as tall as the
        // line above it. Heights only grow from there: smaller text after the break does not lower
        // the row.
        openRow(m_rows.back()->height, run.align);
        return 0;
    }
    if (text.empty()) {
        addPiece(run, std::string(), CCSize(0, 0));
        m_rows.back()->align = run.align;
        return x;
    }

    const float scale = contentScale();
    const int fontSize = static_cast<int>(run.fontSize);
    CharacterSizes& sizes = sizesFor(run.fontName, fontSize, scale);
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pieceBegin = 0;
    float pieceWidth = 0, pieceHeight = 0;
    // Tells whether this piece begins its row or follows an earlier run on it; x is set to exactly
    // 0 at each new row.
    bool rowStartsHere = x == 0;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = characterLength(bytes, size, i);
        const CCSize glyph = measureCached(sizes, bytes + i, length, run.fontName, fontSize, scale);
        srbRowElement& row = *m_rows.back();
        if (glyph.height > static_cast<float>(row.height)) row.height = static_cast<int>(glyph.height);
        x += glyph.width;
        // The first character of a row that starts at x = 0 always stays on
        // it, and so does a closing mark that would begin the next row.
        const bool first = i == pieceBegin && rowStartsHere;
        if (x > m_content.width && !first && !isClosingMark(bytes + i, length)) {
            // A word of Latin letters, digits and signs (a time, a number)
            // moves whole to the next row, unless it began the row.
            std::size_t wordBegin = i;
            while (wordBegin > pieceBegin && isWordByte(bytes[wordBegin - 1]) && isWordByte(bytes[i])) --wordBegin;
            // With a width of 100 and characters 10 wide, "hello world" passes the limit at the d.
            // The word began at index 6, so "hello " stays as a piece 60 wide and the w opens the
            // next row. A word that itself began the row has nowhere better to go and is split at
            // the current character.
            if (wordBegin > pieceBegin || !rowStartsHere) {
                // These widths were added when the characters were passed, so they are taken off
                // again; word bytes are ASCII, hence one byte each.
                for (std::size_t k = wordBegin; k < i; ++k)
                    pieceWidth -= measureCached(sizes, bytes + k, 1, run.fontName, fontSize, scale).width;
                i = wordBegin;
            }
            if (i > pieceBegin) addPiece(run, text.substr(pieceBegin, i - pieceBegin), CCSize(pieceWidth, pieceHeight));
            // Unlike after a line break, the height starts at 0 and comes from the characters
            // placed here.
            openRow(0, run.align);
            pieceBegin = i;
            pieceWidth = pieceHeight = 0;
            x = 0;
            // Makes the next character count as the first, which is placed even if it is wider
            // than the content; otherwise rows would be opened without end.
            rowStartsHere = true;
            continue;  // measured again as the first character of the new row
        }
        pieceWidth += glyph.width;
        pieceHeight = std::max(pieceHeight, glyph.height);
        i += length;
    }
    addPiece(run, text.substr(pieceBegin), CCSize(pieceWidth, pieceHeight));
    // Where several runs end on the same row, the last one decides its alignment.
    m_rows.back()->align = run.align;
    return x;
}
