#pragma once

// Text drawn into bitmaps on Linux, on FreeType with fontconfig (neither
// appears in this header). Serves CCImage's text initialiser, and through it
// every system-font label.
//
// Fonts: a font name is reduced to its last path component without extension
// and looked up among the font files registered here (by file stem), then
// among the installed fonts by family, PostScript or full name. fontconfig
// always answers some font, so "no such font" is decided by comparing the
// matched names with the requested one. Characters the chosen face lacks are
// drawn with the first installed face that has them.
//
// Output: white text, premultiplied alpha, on a transparent background.

#include <cstdint>
#include <memory>
#include <string>

namespace engine::platform {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextRequest {
    /// UTF-8; line feeds start new lines.
    const char* text = nullptr;
    /// As the caller has it (a path with an extension is allowed).
    const char* fontName = nullptr;
    /// Pixels per em; must be positive.
    int fontSize = 0;
    /// Box in pixels; 0 leaves the axis to the text's own extent. A positive
    /// width wraps the lines.
    int boxWidth = 0;
    int boxHeight = 0;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

struct TextBitmap {
    unsigned width = 0;
    unsigned height = 0;
    /// width x height x 4 bytes R, G, B, A, rows from the top, premultiplied.
    std::unique_ptr<std::uint8_t[]> pixels;
};

/// Where one character's glyph comes from.
struct GlyphSource {
    std::string fontFile;
    int faceIndex = 0;
    /// 0 when no face has the character (the primary face's missing-glyph box is drawn).
    unsigned glyphIndex = 0;
};

/// Largest width or height of a text bitmap, pixels.
constexpr int kMaxTextBitmapSide = 65535;
/// Largest text bitmap, bytes (8192 x 8192 RGBA).
constexpr std::size_t kMaxTextBitmapBytes = std::size_t{1} << 28;

class TextRenderer {
public:
    /// The one renderer (main thread only). Starts FreeType and fontconfig on
    /// the first call; when either fails, every call answers false. The
    /// first call alone may come from another thread, so that the start
    /// runs beside other work, provided the main thread waits for it.
    static TextRenderer& shared();

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Makes a font file usable by its stem and by its family names. False,
    /// with a log line, when the file is not a font.
    bool registerFontFile(const std::string& path);
    /// Registers every .ttf, .otf and .ttc file under directory (recursively);
    /// answers how many were registered.
    int registerFontsIn(const std::string& directory);

    /// Size of the text laid out in the box: the widest line and the sum of
    /// the line heights, pixels. False for no text, no font or a bad size.
    bool measure(const TextRequest& request, int& width, int& height);

    /// Renders into a new bitmap: the box where it is larger than the text,
    /// else the text's size; lines aligned in it. False (out untouched) for no
    /// text, no font, a bad size, or a bitmap above the size limits, which is
    /// refused before allocating.
    bool render(const TextRequest& request, TextBitmap& out);

    /// The face and glyph that draw code with the named font.
    bool glyphFor(const char* fontName, char32_t code, GlyphSource& out);

private:
    TextRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The font name reduced to its last path component without extension:
/// "fonts/MyFont.ttf" gives "MyFont".
std::string reduceFontName(const char* fontName);

}  // namespace engine::platform
