// FreeType + fontconfig backend of the text renderer. Implements font
// registration and lookup, per-character fallback, measuring, wrapping (see
// TextLayout) and drawing of grey-scale glyphs as premultiplied white. No
// shaping: characters are placed one after another by their advances, so
// scripts that need shaping (Arabic, Indic) come out unjoined.

#include "platform/linux/text/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/text/TextLayout.h"

namespace engine::platform {

namespace {

long ceil26(long v) { return (v + 63) >> 6; }

std::string lowerCase(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// Font names compare as fontconfig compares families: case and blanks ignored.
bool sameFontName(const FcChar8* a, const std::string& b)
{
    if (!a) return false;
    std::string left, right;
    for (const FcChar8* p = a; *p; ++p) {
        if (*p != ' ') left.push_back(static_cast<char>(std::tolower(*p)));
    }
    for (unsigned char c : b) {
        if (c != ' ') right.push_back(static_cast<char>(std::tolower(c)));
    }
    return left == right;
}

/// Decodes UTF-8 into code points for drawing: invalid or cut-off sequences
/// become U+FFFD, carriage returns and other control characters except line
/// feed and tab are dropped, tab becomes a space.
std::vector<char32_t> decodeForDrawing(const char* text)
{
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char lead = *s;
        char32_t c;
        int extra;
        if (lead < 0x80) { c = lead; extra = 0; }
        else if (lead >= 0xC2 && lead < 0xE0) { c = lead & 0x1Fu; extra = 1; }
        else if (lead >= 0xE0 && lead < 0xF0) { c = lead & 0x0Fu; extra = 2; }
        else if (lead >= 0xF0 && lead < 0xF5) { c = lead & 0x07u; extra = 3; }
        else { out.push_back(0xFFFD); ++s; continue; }
        ++s;
        int got = 0;
        while (got < extra && (*s & 0xC0u) == 0x80u) {
            c = (c << 6) | (*s & 0x3Fu);
            ++s;
            ++got;
        }
        if (got < extra || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c == U'\t') c = U' ';
        if (c < 0x20 && c != U'\n') continue;
        if (c == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

// The renderer's font records. Not file-local: TextRenderer::Impl holds them,
// and a class seen by other files may not hold types of an anonymous namespace.
namespace textrenderer {

struct Face {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    int pixelSize = 0;
};

struct GlyphRef {
    Face* face = nullptr;
    unsigned index = 0;
};

/// A resolved font name: its face and the faces that stand in for it.
struct Font {
    Face* primary = nullptr;
    /// Family used to order the fallback faces.
    std::string family;
    /// Installed fonts by closeness to the family; built on the first miss.
    FcFontSet* fallbacks = nullptr;
    bool fallbacksBuilt = false;
    std::unordered_map<char32_t, GlyphRef> glyphs;

    ~Font()
    {
        if (fallbacks) FcFontSetDestroy(fallbacks);
    }
};

/// A found font file.
struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

/// A glyph as drawn at one pixel size: its advance and its coverage.
struct DrawnGlyph {
    /// 26.6 pixels.
    long advance = 0;
    /// Offsets of the bitmap from the pen and the baseline, as FreeType gives them.
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned rows = 0;
    /// Bytes per row of `coverage`.
    unsigned pitch = 0;
    /// One bit per pixel rather than one byte.
    bool mono = false;
    /// False when the glyph has no bitmap this renderer can draw.
    bool drawable = false;
    std::vector<unsigned char> coverage;
};

struct GlyphKey {
    const Face* face = nullptr;
    unsigned index = 0;
    int pixels = 0;
    bool operator==(const GlyphKey& other) const
    {
        return face == other.face && index == other.index && pixels == other.pixels;
    }
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const
    {
        std::size_t h = std::hash<const void*>()(key.face);
        h ^= std::hash<unsigned>()(key.index) + 0x9e3779b9u + (h << 6) + (h >> 2);
        h ^= std::hash<int>()(key.pixels) + 0x9e3779b9u + (h << 6) + (h >> 2);
        return h;
    }
};

}  // namespace textrenderer

namespace {

/// Glyph bitmaps kept between texts, bytes; past it the cache starts again.
constexpr std::size_t kGlyphCacheBytes = std::size_t{8} << 20;
/// A glyph bitmap larger than this is drawn each time, not kept.
constexpr std::size_t kLargestCachedGlyph = std::size_t{64} << 10;

/// Layout of a whole request.
struct Layout {
    std::vector<char32_t> codes;
    std::vector<long> advances;
    std::vector<textrenderer::GlyphRef> glyphs;
    /// Lines, with begin and end indexing codes.
    std::vector<TextLine> lines;
    int ascent = 0;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
};

}  // namespace

struct TextRenderer::Impl {
    using Face = textrenderer::Face;
    using Font = textrenderer::Font;
    using FontFile = textrenderer::FontFile;
    using GlyphRef = textrenderer::GlyphRef;
    using DrawnGlyph = textrenderer::DrawnGlyph;
    using GlyphKey = textrenderer::GlyphKey;
    using GlyphKeyHash = textrenderer::GlyphKeyHash;

    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    /// Registered font files by lower-case stem.
    std::unordered_map<std::string, std::string> stems;
    /// Glyphs already drawn, by face, glyph and size: labels repeat the same
    /// characters, and the face's hinting program need not run for them again.
    std::unordered_map<GlyphKey, DrawnGlyph, GlyphKeyHash> drawn;
    std::size_t drawnBytes = 0;
    /// The last glyph too large to keep.
    DrawnGlyph uncached;

    ~Impl()
    {
        fonts.clear();
        for (auto& entry : faces) FT_Done_Face(entry.second->face);
        if (library) FT_Done_FreeType(library);
        if (config) {
            FcConfigDestroy(config);
            FcFini();
        }
    }

    Face* openFace(const std::string& path, int index)
    {
        const auto key = std::make_pair(path, index);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
            CCLog("Text: cannot open font %s (face %d)", path.c_str(), index);
            return nullptr;
        }
        auto entry = std::make_unique<Face>();
        entry->face = face;
        entry->file = path;
        entry->index = index;
        Face* result = entry.get();
        faces.emplace(key, std::move(entry));
        return result;
    }

    static bool fileOf(FcPattern* pattern, FontFile& out)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
        int index = 0;
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
        FcChar8* family = nullptr;
        FcPatternGetString(pattern, FC_FAMILY, 0, &family);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
        out.family = family ? reinterpret_cast<const char*>(family) : "";
        return true;
    }

    /// fontconfig's best match for a family, after its substitutions; null
    /// when it has none. The caller destroys it.
    FcPattern* bestMatch(const char* family)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        return match;
    }

    /// The best match for a family; false when fontconfig's answer is another
    /// family (it always answers something).
    bool matchFamily(const std::string& name, FontFile& out)
    {
        FcPattern* match = bestMatch(name.c_str());
        bool found = false;
        if (match) {
            FcChar8* family = nullptr;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
                if (sameFontName(family, name)) {
                    found = fileOf(match, out);
                    break;
                }
            }
            FcPatternDestroy(match);
        }
        return found;
    }

    /// The first installed font whose value of object (PostScript or full name) is name.
    bool listByName(const char* object, const std::string& name, FontFile& out)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        bool found = false;
        if (set) {
            for (int i = 0; i < set->nfont && !found; ++i) found = fileOf(set->fonts[i], out);
            FcFontSetDestroy(set);
        }
        return found;
    }

    /// A font of exactly this name: a registered file stem, a family, a
    /// PostScript name or a full name.
    bool findNamed(const std::string& name, FontFile& out)
    {
        if (name.empty()) return false;
        auto stem = stems.find(lowerCase(name));
        if (stem != stems.end()) {
            out.path = stem->second;
            out.index = 0;
            out.family.clear();
            Face* face = openFace(out.path, 0);
            if (face && face->face->family_name) out.family = face->face->family_name;
            return face != nullptr;
        }
        return matchFamily(name, out) || listByName(FC_POSTSCRIPT_NAME, name, out) ||
               listByName(FC_FULLNAME, name, out);
    }

    bool systemFont(FontFile& out)
    {
        FcPattern* match = bestMatch("sans-serif");
        bool found = false;
        if (match) {
            found = fileOf(match, out);
            FcPatternDestroy(match);
        }
        return found;
    }

    /// The font for a name as the caller passed it; null when there is no
    /// font at all.
    Font* fontFor(const char* fontName)
    {
        const std::string passed = fontName ? fontName : "";
        auto it = fonts.find(passed);
        if (it != fonts.end()) return it->second.get();

        FontFile file;
        bool found = findNamed(reduceFontName(fontName), file);
        if (!found) {
            // The unreduced name naming an installed font picks the system
            // font; anything else tries the wide marker face first. With that
            // face not installed both end at the default sans.
            FontFile ignored;
            const bool passedIsInstalled = findNamed(passed, ignored);
            if (!passedIsInstalled) found = findNamed("MarkerFelt-Wide", file);
            if (!found) found = systemFont(file);
        }
        Face* face = found ? openFace(file.path, file.index) : nullptr;
        if (!face) {
            CCLog("Text: no font for \"%s\"", passed.c_str());
            return nullptr;
        }
        auto font = std::make_unique<Font>();
        font->primary = face;
        font->family = !file.family.empty() ? file.family
                       : face->face->family_name ? face->face->family_name
                                                 : "sans-serif";
        Font* result = font.get();
        fonts.emplace(passed, std::move(font));
        return result;
    }

    GlyphRef glyphFor(Font& font, char32_t code)
    {
        auto cached = font.glyphs.find(code);
        if (cached != font.glyphs.end()) return cached->second;
        GlyphRef ref{font.primary, FT_Get_Char_Index(font.primary->face, code)};
        if (ref.index == 0 && code >= 0x20) {
            if (!font.fallbacksBuilt) {
                font.fallbacksBuilt = true;
                FcPattern* pattern = FcPatternCreate();
                FcPatternAddString(pattern, FC_FAMILY,
                                   reinterpret_cast<const FcChar8*>(font.family.c_str()));
                FcConfigSubstitute(config, pattern, FcMatchPattern);
                FcDefaultSubstitute(pattern);
                FcResult result = FcResultNoMatch;
                font.fallbacks = FcFontSort(config, pattern, FcTrue, nullptr, &result);
                FcPatternDestroy(pattern);
            }
            for (int i = 0; font.fallbacks && i < font.fallbacks->nfont; ++i) {
                FcCharSet* charset = nullptr;
                FcPattern* candidate = font.fallbacks->fonts[i];
                if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
                    !FcCharSetHasChar(charset, code)) {
                    continue;
                }
                FontFile file;
                if (!fileOf(candidate, file)) continue;
                Face* face = openFace(file.path, file.index);
                const unsigned index = face ? FT_Get_Char_Index(face->face, code) : 0;
                if (index != 0) {
                    ref = GlyphRef{face, index};
                    break;
                }
            }
        }
        font.glyphs.emplace(code, ref);
        return ref;
    }

    static bool useSize(Face& face, int pixels)
    {
        if (face.pixelSize == pixels) return true;
        if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
        face.pixelSize = pixels;
        return true;
    }

    /// The glyph drawn at the size, from the cache or from its face; null
    /// when the face refuses the size. Valid until the next call.
    const DrawnGlyph* drawnGlyph(const GlyphRef& glyph, int pixels)
    {
        if (!glyph.face) return nullptr;
        const GlyphKey key{glyph.face, glyph.index, pixels};
        const auto found = drawn.find(key);
        if (found != drawn.end()) return &found->second;
        if (!useSize(*glyph.face, pixels)) return nullptr;

        DrawnGlyph made;
        FT_Face face = glyph.face->face;
        if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            made.advance = slot->advance.x;
            made.left = slot->bitmap_left;
            made.top = slot->bitmap_top;
            made.mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            made.drawable = made.mono || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
            if (made.drawable && bitmap.buffer && bitmap.rows > 0) {
                made.width = bitmap.width;
                made.rows = bitmap.rows;
                made.pitch = static_cast<unsigned>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
                made.coverage.resize(static_cast<std::size_t>(made.pitch) * made.rows);
                for (unsigned row = 0; row < made.rows; ++row) {
                    std::memcpy(made.coverage.data() + static_cast<std::size_t>(row) * made.pitch,
                                bitmap.buffer + static_cast<long>(row) * bitmap.pitch, made.pitch);
                }
            }
        } else if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) == 0) {
            // Measured, but not drawable.
            made.advance = face->glyph->advance.x;
        }

        const std::size_t bytes = made.coverage.size() + sizeof(DrawnGlyph);
        if (bytes > kLargestCachedGlyph) {
            uncached = std::move(made);
            return &uncached;
        }
        if (drawnBytes + bytes > kGlyphCacheBytes) {
            drawn.clear();
            drawnBytes = 0;
        }
        drawnBytes += bytes;
        return &drawn.emplace(key, std::move(made)).first->second;
    }

    /// Lays out the whole request; false for no text, no font or a size the
    /// face refuses.
    bool layout(const TextRequest& request, Layout& out)
    {
        if (!library || !request.text || request.fontSize <= 0 ||
            request.fontSize > kMaxTextBitmapSide) {
            return false;
        }
        Font* font = fontFor(request.fontName);
        if (!font || !useSize(*font->primary, request.fontSize)) return false;
        const FT_Size_Metrics& metrics = font->primary->face->size->metrics;
        out.ascent = static_cast<int>(ceil26(metrics.ascender));
        const int descent = static_cast<int>(ceil26(-metrics.descender));
        out.lineHeight = std::max(static_cast<int>(ceil26(metrics.height)), out.ascent + descent);
        if (out.lineHeight <= 0) return false;

        out.codes = decodeForDrawing(request.text);
        out.advances.assign(out.codes.size(), 0);
        out.glyphs.assign(out.codes.size(), GlyphRef{});
        for (std::size_t i = 0; i < out.codes.size(); ++i) {
            if (out.codes[i] == U'\n') continue;
            GlyphRef glyph = glyphFor(*font, out.codes[i]);
            out.glyphs[i] = glyph;
            if (const DrawnGlyph* drawnGlyph = this->drawnGlyph(glyph, request.fontSize)) {
                out.advances[i] = drawnGlyph->advance;
            }
        }

        // Each paragraph is measured within the box: a box height keeps the
        // lines that fit (at least one), a box width wraps.
        const long maxWidth = request.boxWidth > 0 ? static_cast<long>(request.boxWidth) * 64 : 0;
        const std::size_t linesInBox =
            request.boxHeight > 0
                ? std::max<std::size_t>(1, static_cast<std::size_t>(request.boxHeight / out.lineHeight))
                : static_cast<std::size_t>(-1);
        long widest = 0;
        std::size_t start = 0;
        std::vector<TextLine> paragraph;
        for (std::size_t i = 0; i <= out.codes.size(); ++i) {
            if (i < out.codes.size() && out.codes[i] != U'\n') continue;
            paragraph.clear();
            breakParagraph(out.codes.data() + start, out.advances.data() + start, i - start,
                           maxWidth, paragraph);
            if (paragraph.size() > linesInBox) paragraph.resize(linesInBox);
            for (TextLine line : paragraph) {
                line.begin += start;
                line.end += start;
                widest = std::max(widest, line.width);
                out.lines.push_back(line);
            }
            start = i + 1;
        }
        const long height = static_cast<long>(out.lines.size()) * out.lineHeight;
        if (ceil26(widest) > kMaxTextBitmapSide || height > kMaxTextBitmapSide) {
            CCLog("Text: %ld x %ld pixels of text exceed the bitmap limit", ceil26(widest), height);
            return false;
        }
        out.width = static_cast<int>(ceil26(widest));
        out.height = static_cast<int>(height);
        return true;
    }

    void drawLine(const Layout& layout, const TextLine& line, int x, int baseline, int fontSize,
                  TextBitmap& bitmap)
    {
        long pen = static_cast<long>(x) * 64;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const DrawnGlyph* glyph = drawnGlyph(layout.glyphs[i], fontSize);
            if (glyph && glyph->drawable) {
                blit(*glyph, static_cast<int>(pen >> 6) + glyph->left, baseline - glyph->top, bitmap);
            }
            pen += layout.advances[i];
        }
    }

    static void blit(const DrawnGlyph& glyph, int left, int top, TextBitmap& bitmap)
    {
        const bool mono = glyph.mono;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.height);
        for (int row = 0; row < static_cast<int>(glyph.rows); ++row) {
            const int y = top + row;
            if (y < 0 || y >= height) continue;
            const unsigned char* src = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.pitch;
            for (int col = 0; col < static_cast<int>(glyph.width); ++col) {
                const int x = left + col;
                if (x < 0 || x >= width) continue;
                const unsigned coverage =
                    mono ? ((src[col >> 3] >> (7 - (col & 7))) & 1u) * 255u : src[col];
                if (coverage == 0) continue;
                std::uint8_t* pixel = bitmap.pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
                // White over what is there, premultiplied: all four channels equal alpha.
                const unsigned alpha = coverage + pixel[3] * (255u - coverage) / 255u;
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = static_cast<std::uint8_t>(alpha);
            }
        }
    }
};

std::string reduceFontName(const char* fontName)
{
    std::string name = fontName ? fontName : "";
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

TextRenderer& TextRenderer::shared()
{
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>())
{
    // A configuration of our own, so that fonts registered here and the
    // library's caches are all released at exit.
    impl_->config = FcInitLoadConfigAndFonts();
    if (!impl_->config) {
        CCLog("Text: fontconfig did not start; no text can be drawn");
        return;
    }
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        CCLog("Text: FreeType did not start; no text can be drawn");
    }
}

TextRenderer::~TextRenderer() = default;

bool TextRenderer::registerFontFile(const std::string& path)
{
    if (!impl_->library) return false;
    FT_Face probe = nullptr;
    if (FT_New_Face(impl_->library, path.c_str(), 0, &probe) != 0) {
        CCLog("Text: %s is not a font file", path.c_str());
        return false;
    }
    FT_Done_Face(probe);
    if (!FcConfigAppFontAddFile(impl_->config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        CCLog("Text: fontconfig refused %s", path.c_str());
        return false;
    }
    impl_->stems[lowerCase(std::filesystem::path(path).stem().string())] = path;
    // Names resolved before may now find this font.
    impl_->fonts.clear();
    return true;
}

int TextRenderer::registerFontsIn(const std::string& directory)
{
    namespace fs = std::filesystem;
    std::error_code error;
    int count = 0;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string extension = lowerCase(it->path().extension().string());
        if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") continue;
        if (registerFontFile(it->path().string())) ++count;
    }
    return count;
}

bool TextRenderer::measure(const TextRequest& request, int& width, int& height)
{
    Layout layout;
    if (!impl_->layout(request, layout)) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

bool TextRenderer::render(const TextRequest& request, TextBitmap& out)
{
    Layout layout;
    if (!impl_->layout(request, layout)) return false;
    const int tw = layout.width;
    const int th = layout.height;
    const int boxW = request.boxWidth;
    const int boxH = request.boxHeight;
    int top = 0;
    if (boxH > th) {
        switch (request.vAlign) {
        case TextVAlign::Top: top = 0; break;
        case TextVAlign::Center: top = (boxH - th) / 2; break;
        case TextVAlign::Bottom: top = boxH - th; break;
        }
    }
    const int W = boxW > 0 && boxW > tw ? boxW : tw;
    const int H = boxH > 0 && boxH > th ? boxH : th;
    if (W <= 0 || H <= 0) return false;
    if (W > kMaxTextBitmapSide || H > kMaxTextBitmapSide ||
        static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4 > kMaxTextBitmapBytes) {
        CCLog("Text: a %d x %d bitmap is above the size limit", W, H);
        return false;
    }
    TextBitmap bitmap;
    bitmap.width = static_cast<unsigned>(W);
    bitmap.height = static_cast<unsigned>(H);
    bitmap.pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(W) * H * 4]());
    if (!bitmap.pixels) return false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const int lineWidth = static_cast<int>(ceil26(line.width));
        int x = 0;
        if (request.hAlign == TextHAlign::Right) x = W - lineWidth;
        else if (request.hAlign == TextHAlign::Center) x = (W - lineWidth) / 2;
        const int lineTop = top + static_cast<int>(i) * layout.lineHeight;
        if (lineTop >= H) break;
        impl_->drawLine(layout, line, x, lineTop + layout.ascent, request.fontSize, bitmap);
    }
    out = std::move(bitmap);
    return true;
}

bool TextRenderer::glyphFor(const char* fontName, char32_t code, GlyphSource& out)
{
    if (!impl_->library) return false;
    Impl::Font* font = impl_->fontFor(fontName);
    if (!font) return false;
    const Impl::GlyphRef glyph = impl_->glyphFor(*font, code);
    out.fontFile = glyph.face->file;
    out.faceIndex = glyph.face->index;
    out.glyphIndex = glyph.index;
    return true;
}

}  // namespace engine::platform
