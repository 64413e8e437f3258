/*
 * Keeps a coarse alpha map for textures made from images: the mean alpha of each kBlock x kBlock
 * pixel square. CCTexture2D calls note when it uploads an image's pixels and forget from its
 * destructor; alphaAt reads the map in between. Whatever has no usable entry, such as a PNG still
 * waiting for its upload, reads as 255, fully opaque.
 */
#include "textures/CCTextureAlpha.h"

#include <unordered_map>
#include <vector>

#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

namespace engine {

namespace {

struct BlockMap {
    unsigned int serial = 0;
    unsigned int columns = 0;
    unsigned int rows = 0;
    std::vector<unsigned char> alpha;
};

std::unordered_map<const CCTexture2D*, BlockMap>& maps() {
    static std::unordered_map<const CCTexture2D*, BlockMap> table;
    return table;
}

}  // namespace

void CCTextureAlpha::note(const CCTexture2D* texture, const CCImage& image) {
    if (!texture) return;
    const unsigned int width = image.getWidth();
    const unsigned int height = image.getHeight();
    const unsigned char* pixels = image.getData();
    if (!image.hasAlpha() || !pixels || width == 0 || height == 0) {
        // Drops the map of an earlier image, so a texture initialised again doesn't answer with
        // old alpha.
        maps().erase(texture);
        return;
    }
    BlockMap map;
    map.serial = texture->uniqueId();
    // Rounds up: one pixel beyond a multiple of kBlock adds a column.
    map.columns = (width + kBlock - 1) / kBlock;
    map.rows = (height + kBlock - 1) / kBlock;
    std::vector<unsigned long> sums(static_cast<std::size_t>(map.columns) * map.rows, 0);
    for (unsigned int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<std::size_t>(y) * width * 4;
        unsigned long* blockRow = sums.data() + static_cast<std::size_t>(y / kBlock) * map.columns;
        for (unsigned int x = 0; x < width; ++x) blockRow[x / kBlock] += row[x * 4 + 3];
    }
    map.alpha.resize(sums.size());
    for (unsigned int r = 0; r < map.rows; ++r) {
        // The last row and column may be cut short, so the mean divides by the pixels really
        // there.
        const unsigned int h = (r + 1) * kBlock <= height ? kBlock : height - r * kBlock;
        for (unsigned int c = 0; c < map.columns; ++c) {
            const unsigned int w = (c + 1) * kBlock <= width ? kBlock : width - c * kBlock;
            const std::size_t i = static_cast<std::size_t>(r) * map.columns + c;
            // Truncates: 255 means every pixel is opaque, but 0 can still hide faint ones.
            map.alpha[i] = static_cast<unsigned char>(sums[i] / (static_cast<unsigned long>(w) * h));
        }
    }
    maps()[texture] = std::move(map);
}

void CCTextureAlpha::forget(const CCTexture2D* texture) {
    if (!maps().empty()) maps().erase(texture);
}

unsigned int CCTextureAlpha::alphaAt(const CCTexture2D* texture, unsigned int x, unsigned int y) {
    if (!texture || maps().empty()) return 255;
    const auto found = maps().find(texture);
    // Entries are keyed by address, which a later texture can reuse; the serial rejects another
    // object's map.
    if (found == maps().end() || found->second.serial != texture->uniqueId()) return 255;
    const BlockMap& map = found->second;
    const unsigned int column = x / kBlock;
    const unsigned int row = y / kBlock;
    if (column >= map.columns || row >= map.rows) return 255;
    return map.alpha[static_cast<std::size_t>(row) * map.columns + column];
}

}  // namespace engine
