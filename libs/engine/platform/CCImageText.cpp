// CCImage's text initialiser: hands the text to the platform text renderer
// and adopts its bitmap. Font files shipped with the resources are registered
// with the renderer before the first text is drawn, so labels find them by
// file stem or family name.

#include <cstddef>
#include <set>
#include <string>

#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/text/TextRenderer.h"

namespace engine {

namespace {

/// Registers the fonts below every absolute search path not scanned yet.
void registerShippedFonts(platform::TextRenderer& renderer)
{
    static std::set<std::string> scanned;
    for (const std::string& path : CCFileUtils::sharedFileUtils()->getSearchPaths()) {
        if (path.empty() || path[0] != '/' || !scanned.insert(path).second) continue;
        renderer.registerFontsIn(path);
    }
}

}  // namespace

bool CCImage::initWithString(const char* text, int width, int height, ETextAlign alignMask,
                             const char* fontName, int fontSize)
{
    if (!text) return false;
    platform::TextRenderer& renderer = platform::TextRenderer::shared();
    registerShippedFonts(renderer);

    platform::TextRequest request;
    request.text = text;
    request.fontName = fontName;
    request.fontSize = fontSize;
    request.boxWidth = width > 0 ? width : 0;
    request.boxHeight = height > 0 ? height : 0;
    const int horizontal = alignMask & 0x0F;
    const int vertical = (alignMask >> 4) & 0x0F;
    request.hAlign = horizontal == 2   ? platform::TextHAlign::Right
                     : horizontal == 3 ? platform::TextHAlign::Center
                                       : platform::TextHAlign::Left;
    request.vAlign = vertical == 1   ? platform::TextVAlign::Top
                     : vertical == 3 ? platform::TextVAlign::Center
                                     : platform::TextVAlign::Bottom;

    platform::TextBitmap bitmap;
    if (!renderer.render(request, bitmap)) return false;
    return adopt(bitmap.width, bitmap.height, bitmap.pixels.release(), true);
}

bool CCImage::measureString(const char* text, int width, const char* fontName, int fontSize, int& outWidth,
                            int& outHeight)
{
    if (!text) return false;
    platform::TextRenderer& renderer = platform::TextRenderer::shared();
    registerShippedFonts(renderer);
    platform::TextRequest request;
    request.text = text;
    request.fontName = fontName;
    request.fontSize = fontSize;
    request.boxWidth = width > 0 ? width : 0;
    int w = 0, h = 0;
    if (!renderer.measure(request, w, h)) return false;
    // As the rendered bitmap: at least the box wide, within the size limits.
    if (request.boxWidth > w) w = request.boxWidth;
    if (w <= 0 || h <= 0 || w > platform::kMaxTextBitmapSide || h > platform::kMaxTextBitmapSide ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > platform::kMaxTextBitmapBytes) {
        return false;
    }
    outWidth = w;
    outHeight = h;
    return true;
}

}  // namespace engine
