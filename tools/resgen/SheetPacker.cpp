#include "SheetPacker.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <numeric>

namespace resgen {

namespace {

/// A stretch of the skyline: everything below y from x to x + width is taken.
struct Segment {
    int x;
    int y;
    int width;
};

/// Skyline packing of the frames in the given order into a bin binWidth wide;
/// every frame takes its size plus the gap to its right and below, so the bin
/// is the sheet's width plus one gap. Answers false when a frame cannot fit.
bool packIntoWidth(const std::vector<FrameSize>& sizes, const std::vector<std::size_t>& order, int gap,
                   int binWidth, PackedSheet& out) {
    std::vector<Segment> skyline{{0, 0, binWidth}};
    out.places.assign(sizes.size(), FramePlace{});
    out.width = out.height = 0;
    for (const std::size_t index : order) {
        const int width = sizes[index].width + gap;
        const int height = sizes[index].height + gap;
        int bestY = INT_MAX, bestX = 0;
        std::size_t bestSegment = 0;
        for (std::size_t i = 0; i < skyline.size(); ++i) {
            const int x = skyline[i].x;
            if (x + width > binWidth) break;
            int y = 0;
            for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + width; ++j) y = std::max(y, skyline[j].y);
            if (y < bestY) {
                bestY = y;
                bestX = x;
                bestSegment = i;
            }
        }
        if (bestY == INT_MAX) return false;
        out.places[index] = FramePlace{bestX, bestY};
        out.width = std::max(out.width, bestX + sizes[index].width);
        out.height = std::max(out.height, bestY + sizes[index].height);

        // The frame's top becomes the skyline over its width; what it covers
        // of the next segments is cut away.
        std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<std::ptrdiff_t>(bestSegment));
        next.push_back(Segment{bestX, bestY + height, width});
        const int right = bestX + width;
        for (std::size_t j = bestSegment; j < skyline.size(); ++j) {
            Segment segment = skyline[j];
            const int end = segment.x + segment.width;
            if (end <= right) continue;
            if (segment.x < right) {
                segment.width = end - right;
                segment.x = right;
            }
            next.push_back(segment);
        }
        skyline.clear();
        for (const Segment& segment : next) {
            if (!skyline.empty() && skyline.back().y == segment.y)
                skyline.back().width += segment.width;
            else
                skyline.push_back(segment);
        }
    }
    return true;
}

}  // namespace

PackedSheet packFrames(const std::vector<FrameSize>& sizes, int gap, int maxWidth) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    int widest = 0;
    for (const FrameSize& size : sizes) widest = std::max(widest, size.width);

    // Candidate widths: the widest frame, then steps of 128 up to the limit.
    std::vector<int> widths{widest};
    for (int width = 128; width <= maxWidth; width += 128)
        if (width > widest) widths.push_back(width);

    PackedSheet best;
    long long bestArea = -1;
    for (const int width : widths) {
        PackedSheet sheet;
        if (!packIntoWidth(sizes, order, gap, width + gap, sheet)) continue;
        const long long area = static_cast<long long>(sheet.width) * sheet.height;
        // The smallest sheet; of equal ones the squarer, then the narrower.
        const auto longSide = [](const PackedSheet& s) { return std::max(s.width, s.height); };
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && (longSide(sheet) < longSide(best) ||
                                  (longSide(sheet) == longSide(best) && sheet.width < best.width)))) {
            best = std::move(sheet);
            bestArea = area;
        }
    }
    return best;
}

}  // namespace resgen
