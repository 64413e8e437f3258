#pragma once

// The moving-sprites workload without any renderer: the 32x32 texture's
// pixels, where sprite i starts, how fast it moves and how it bounces off the
// 640x960 surface's edges. The engine benchmarks and the reference renderer
// benchmark draw exactly these frames. Coordinates are the engine's: points
// with the origin at the bottom left, a sprite's position is its centre.

#include <algorithm>
#include <ctime>
#include <vector>

namespace movingsprites {

constexpr int kSide = 32;
constexpr float kWidth = 640.0f;
constexpr float kHeight = 960.0f;

/// 32x32 premultiplied RGBA pixels (top row first) with a 4-pixel soft
/// alpha edge.
inline std::vector<unsigned char> texturePixels() {
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &pixels[(y * kSide + x) * 4];
            const int edge = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
            p[3] = static_cast<unsigned char>(edge >= 4 ? 255 : 32 + edge * 56);
            p[0] = static_cast<unsigned char>(x * 8 * p[3] / 255);
            p[1] = static_cast<unsigned char>(y * 8 * p[3] / 255);
            p[2] = static_cast<unsigned char>(160 * p[3] / 255);
        }
    }
    return pixels;
}

/// Where sprite `i` starts (its centre).
inline void startPosition(int i, float& x, float& y) {
    x = static_cast<float>(16 + (i * 37) % 608);
    y = static_cast<float>(16 + (i * 53) % 928);
}

/// Sprite `i`'s velocity at the start, points per frame.
inline void startVelocity(int i, float& vx, float& vy) {
    vx = static_cast<float>((i * 7) % 9 - 4) + 0.5f;
    vy = static_cast<float>((i * 11) % 9 - 4) + 0.5f;
}

/// Moves one sprite a frame on, turning its velocity back at the edges.
inline void advance(float& x, float& y, float& vx, float& vy) {
    const float half = kSide / 2.0f;
    x += vx;
    y += vy;
    if (x < half || x > kWidth - half) vx = -vx;
    if (y < half || y > kHeight - half) vy = -vy;
}

/// CPU time of the whole process (every thread), milliseconds.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace movingsprites
