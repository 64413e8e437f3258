// resgen: draws the sample resources' placeholder images from short JSON
// descriptions, writes the sprite sheets' property lists and short sound
// tones.
//
//   resgen <description.json> <output folder>
//
// A description is an object with three optional lists:
//
//   { "images": [ SHAPE + { "file": "images/common/box.png" } ... ],
//     "sheets": [ { "texture": "images/common/buttons.png",
//                   "plist": "images/common/buttons.plist",
//                   "frames": [ SHAPE + { "name": "btn_ok.png" } ... ] } ],
//     "sounds": [ { "file": "sounds/click.wav",
//                   "frequency": 880,      // Hz, 20..20000
//                   "duration": 0.08,      // seconds, 0.01..10
//                   "volume": 0.5 } ] }    // 0..1, optional (0.5)
//
//   SHAPE = { "size": [w, h], "fill": "#rrggbb" or "#rrggbbaa",
//             "radius": 12,                                  // rounded corners, points
//             "border": { "width": 3, "color": "#rrggbbaa" }, // inside the edge
//             "shape": "rect" | "disc",
//             "label": { "text": "副本", "size": 18,                  // pixels per em
//                        "color": "#rrggbbaa",                       // optional, white
//                        "cells": true } }                            // optional: one character per cell
//
// A file ending in ".pvr.ccz" is written as a compressed PVR texture (a
// battle map) instead of a PNG.
//
// A label with "cells" draws each of its characters (one byte each) centred in its own cell,
// the cells splitting the width evenly: a character map for a digit label.
// A label is drawn centred on the shape in the system's sans face (the one
// the client's labels use), so a placeholder button says what it does.
//
// Pixels are written as straight-alpha RGBA PNG through the engine's writer,
// unfiltered (flat art: small files that decode fast);
// sheets are packed by SheetPacker and described in the sheet format 2 property list.
// Sounds are 16-bit mono 22050 Hz PCM WAVE files of a sine tone with 5 ms
// fades at both ends.
// Every output goes through a temporary file and a rename. Any error names the
// JSON path, exits 1 and leaves earlier outputs as they were.

#include <json/json.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SheetPacker.h"
#include "platform/linux/image/ImageCodec.h"
#include "platform/linux/text/TextRenderer.h"

namespace {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Shape {
    int width = 0;
    int height = 0;
    Rgba fill;
    float radius = 0;
    float borderWidth = 0;
    Rgba borderColor;
    bool disc = false;
    std::string label;
    int labelSize = 0;
    Rgba labelColor{255, 255, 255, 255};
    bool labelCells = false;
};

/// An error in the description, with the JSON path it was found at.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw DescriptionError(path + ": " + what);
}

Rgba parseColour(const Json::Value& value, const std::string& path) {
    if (!value.isString()) fail(path, "a colour is a text \"#rrggbb\" or \"#rrggbbaa\"");
    const std::string text = value.asString();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        fail(path, "a colour is a text \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)); };
    Rgba colour{byteAt(1), byteAt(3), byteAt(5), 255};
    if (text.size() == 9) colour.a = byteAt(7);
    return colour;
}

void checkKeys(const Json::Value& object, const std::string& path, const std::vector<std::string>& allowed) {
    if (!object.isObject()) fail(path, "expected an object");
    for (const std::string& key : object.getMemberNames())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail(path + "." + key, "unknown key");
}

Shape parseShape(const Json::Value& object, const std::string& path) {
    Shape shape;
    const Json::Value& size = object["size"];
    if (!size.isArray() || size.size() != 2 || !size[0].isInt() || !size[1].isInt())
        fail(path + ".size", "expected [width, height] in whole pixels");
    shape.width = size[0].asInt();
    shape.height = size[1].asInt();
    if (shape.width < 1 || shape.height < 1 || shape.width > 4096 || shape.height > 4096)
        fail(path + ".size", "sides must lie in 1..4096");
    shape.fill = parseColour(object["fill"], path + ".fill");
    if (object.isMember("radius")) {
        if (!object["radius"].isNumeric() || object["radius"].asFloat() < 0) fail(path + ".radius", "expected a number >= 0");
        shape.radius = object["radius"].asFloat();
    }
    if (object.isMember("border")) {
        const Json::Value& border = object["border"];
        checkKeys(border, path + ".border", {"width", "color"});
        if (!border["width"].isNumeric() || border["width"].asFloat() < 0) fail(path + ".border.width", "expected a number >= 0");
        shape.borderWidth = border["width"].asFloat();
        shape.borderColor = parseColour(border["color"], path + ".border.color");
    }
    if (object.isMember("shape")) {
        const std::string kind = object["shape"].asString();
        if (kind != "rect" && kind != "disc") fail(path + ".shape", "expected \"rect\" or \"disc\"");
        shape.disc = kind == "disc";
    }
    if (object.isMember("label")) {
        const Json::Value& label = object["label"];
        checkKeys(label, path + ".label", {"text", "size", "color", "cells"});
        if (!label["text"].isString() || label["text"].asString().empty()) fail(path + ".label.text", "expected text");
        if (!label["size"].isInt() || label["size"].asInt() < 6 || label["size"].asInt() > 200)
            fail(path + ".label.size", "expected whole pixels in 6..200");
        shape.label = label["text"].asString();
        shape.labelSize = label["size"].asInt();
        if (label.isMember("color")) shape.labelColor = parseColour(label["color"], path + ".label.color");
        if (label.isMember("cells")) {
            if (!label["cells"].isBool()) fail(path + ".label.cells", "expected true or false");
            shape.labelCells = label["cells"].asBool();
            if (shape.labelCells && shape.width % static_cast<int>(shape.label.size()) != 0)
                fail(path + ".size", "the width must split evenly into one cell per character");
        }
    }
    return shape;
}

/// Draws the shape's label centred on it, over what is there (straight alpha).
void drawLabel(const Shape& shape, std::vector<std::uint8_t>& out, int stride, int left, int top) {
    engine::platform::TextRequest request;
    request.text = shape.label.c_str();
    request.fontName = "Helvetica";
    request.fontSize = shape.labelSize;
    request.boxWidth = shape.width;
    request.boxHeight = shape.height;
    request.hAlign = engine::platform::TextHAlign::Center;
    request.vAlign = engine::platform::TextVAlign::Center;
    engine::platform::TextBitmap bitmap;
    if (!engine::platform::TextRenderer::shared().render(request, bitmap) || !bitmap.pixels)
        throw std::runtime_error("cannot draw the label \"" + shape.label + "\" (no font?)");
    const int w = std::min<int>(static_cast<int>(bitmap.width), shape.width);
    const int h = std::min<int>(static_cast<int>(bitmap.height), shape.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The text's coverage, tinted with the label's colour.
            const float cover = bitmap.pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] / 255.0f;
            const float a = cover * shape.labelColor.a / 255.0f;
            if (a <= 0) continue;
            std::uint8_t* p = &out[(static_cast<std::size_t>(top + y) * stride + left + x) * 4];
            const float da = p[3] / 255.0f;
            const float oa = a + da * (1 - a);
            auto blend = [&](std::uint8_t src, std::uint8_t dst) {
                return static_cast<std::uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
            };
            p[0] = blend(shape.labelColor.r, p[0]);
            p[1] = blend(shape.labelColor.g, p[1]);
            p[2] = blend(shape.labelColor.b, p[2]);
            p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

/// Signed distance from (x, y) to the edge of the shape: negative inside.
float edgeDistance(const Shape& shape, float x, float y) {
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    if (shape.disc) {
        const float rx = w / 2, ry = h / 2;
        const float nx = (x - rx) / rx, ny = (y - ry) / ry;
        return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
    }
    const float r = std::min({shape.radius, w / 2, h / 2});
    // Distance to a rectangle shrunk by r, minus r: rounded corners.
    const float qx = std::fabs(x - w / 2) - (w / 2 - r);
    const float qy = std::fabs(y - h / 2) - (h / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

/// Straight-alpha RGBA rows, top row first. Edges are anti-aliased by 4x4 samples.
void drawShape(const Shape& shape, std::vector<std::uint8_t>& out, int stride, int left, int top) {
    for (int py = 0; py < shape.height; ++py) {
        for (int px = 0; px < shape.width; ++px) {
            float cover = 0, border = 0;
            for (int s = 0; s < 16; ++s) {
                const float x = px + (s % 4 + 0.5f) / 4, y = py + (s / 4 + 0.5f) / 4;
                const float d = edgeDistance(shape, x, y);
                if (d > 0) continue;
                cover += 1.0f / 16;
                if (shape.borderWidth > 0 && d > -shape.borderWidth) border += 1.0f / 16;
            }
            if (cover <= 0) continue;
            // Blend border over fill by the border's share of the covered samples.
            const float t = border / cover;
            auto mix = [t](std::uint8_t a, std::uint8_t b) { return a + (b - a) * t; };
            const float alpha = mix(shape.fill.a, shape.borderColor.a) * cover;
            std::uint8_t* p = &out[(static_cast<std::size_t>(top + py) * stride + left + px) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(mix(shape.fill.r, shape.borderColor.r)));
            p[1] = static_cast<std::uint8_t>(std::lround(mix(shape.fill.g, shape.borderColor.g)));
            p[2] = static_cast<std::uint8_t>(std::lround(mix(shape.fill.b, shape.borderColor.b)));
            p[3] = static_cast<std::uint8_t>(std::lround(alpha));
        }
    }
    if (shape.label.empty()) return;
    if (!shape.labelCells) {
        drawLabel(shape, out, stride, left, top);
        return;
    }
    Shape cell = shape;
    cell.width = shape.width / static_cast<int>(shape.label.size());
    for (std::size_t i = 0; i < shape.label.size(); ++i) {
        cell.label = shape.label.substr(i, 1);
        drawLabel(cell, out, stride, left + static_cast<int>(i) * cell.width, top);
    }
}

void writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> png;
    if (!engine::platform::encodePng(rgba.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), 4, png,
                                        engine::platform::PngRows::Flat) ||
        !engine::platform::writeFileAtomically(path, png))
        throw std::runtime_error("cannot write " + path);
}

/// A texture in the compressed form the engine's texture loader reads: a
/// version 3 PVR of 8-bit RGBA (straight alpha, one level) inside a CCZ
/// wrapper (the 16-byte "CCZ!" header, then its zlib stream).
void writePvrCcz(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> pvr(52, 0);
    auto le32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) pvr[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const std::uint8_t version[4] = {'P', 'V', 'R', 3};
    const std::uint8_t letters[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    std::copy(version, version + 4, pvr.begin());
    std::copy(letters, letters + 8, pvr.begin() + 8);
    le32(24, static_cast<std::uint32_t>(height));
    le32(28, static_cast<std::uint32_t>(width));
    le32(32, 1);  // depth
    le32(36, 1);  // surfaces
    le32(40, 1);  // faces
    le32(44, 1);  // levels
    pvr.insert(pvr.end(), rgba.begin(), rgba.end());
    uLongf packedSize = compressBound(static_cast<uLong>(pvr.size()));
    std::vector<std::uint8_t> out(16 + packedSize, 0);
    if (compress2(out.data() + 16, &packedSize, pvr.data(), static_cast<uLong>(pvr.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress " + path);
    out.resize(16 + packedSize);
    const std::uint8_t magic[4] = {'C', 'C', 'Z', '!'};
    std::copy(magic, magic + 4, out.begin());
    out[7] = 2;  // version 2, compression 0 (zlib), big-endian fields
    const auto length = static_cast<std::uint32_t>(pvr.size());
    for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    if (!engine::platform::writeFileAtomically(path, out)) throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, const std::string& text) {
    if (!engine::platform::writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())))
        throw std::runtime_error("cannot write " + path);
}

std::string outputPath(const std::string& folder, const Json::Value& name, const std::string& path) {
    if (!name.isString() || name.asString().empty()) fail(path, "expected a relative file name");
    const std::string file = name.asString();
    if (file[0] == '/' || file.find("..") != std::string::npos) fail(path, "names stay inside the output folder");
    return folder + "/" + file;
}

void makeFoldersFor(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot make folder " + folder);
    }
}

struct Placed {
    std::string name;
    Shape shape;
    int x = 0, y = 0;
};

void writeSheet(const Json::Value& sheet, const std::string& path, const std::string& folder) {
    checkKeys(sheet, path, {"texture", "plist", "frames"});
    const std::string texturePath = outputPath(folder, sheet["texture"], path + ".texture");
    const std::string plistPath = outputPath(folder, sheet["plist"], path + ".plist");
    const Json::Value& frames = sheet["frames"];
    if (!frames.isArray() || frames.empty()) fail(path + ".frames", "expected a list of frames");

    std::vector<Placed> placed;
    for (Json::ArrayIndex i = 0; i < frames.size(); ++i) {
        const std::string framePath = path + ".frames[" + std::to_string(i) + "]";
        checkKeys(frames[i], framePath, {"name", "size", "fill", "radius", "border", "shape", "label"});
        if (!frames[i]["name"].isString() || frames[i]["name"].asString().empty()) fail(framePath + ".name", "expected a frame name");
        Placed p{frames[i]["name"].asString(), parseShape(frames[i], framePath)};
        for (const Placed& other : placed)
            if (other.name == p.name) fail(framePath + ".name", "frame \"" + p.name + "\" given twice");
        placed.push_back(p);
    }
    // Frames 2 pixels apart (a scaled frame's filtering never reaches its
    // neighbour), on a sheet at most 2048 pixels wide.
    constexpr int kGap = 2, kSheetWidthLimit = 2048;
    std::vector<resgen::FrameSize> sizes;
    for (const Placed& p : placed) sizes.push_back({p.shape.width, p.shape.height});
    const resgen::PackedSheet packed = resgen::packFrames(sizes, kGap, kSheetWidthLimit);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i].x = packed.places[i].x;
        placed[i].y = packed.places[i].y;
    }
    const int width = packed.width, height = packed.height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Placed& p : placed) {
        drawShape(p.shape, rgba, width, p.x, p.y);
        const std::string size = "{" + std::to_string(p.shape.width) + "," + std::to_string(p.shape.height) + "}";
        plist << "    <key>" << p.name << "</key>\n    <dict>\n"
              << "      <key>frame</key><string>{{" << p.x << "," << p.y << "}," << size << "}</string>\n"
              << "      <key>offset</key><string>{0,0}</string>\n"
              << "      <key>rotated</key><false/>\n"
              << "      <key>sourceColorRect</key><string>{{0,0}," << size << "}</string>\n"
              << "      <key>sourceSize</key><string>" << size << "</string>\n    </dict>\n";
    }
    const std::string textureName = texturePath.substr(texturePath.rfind('/') + 1);
    plist << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
          << "    <key>format</key><integer>2</integer>\n"
          << "    <key>size</key><string>{" << width << "," << height << "}</string>\n"
          << "    <key>textureFileName</key><string>" << textureName << "</string>\n"
          << "  </dict>\n</dict>\n</plist>\n";
    makeFoldersFor(texturePath);
    makeFoldersFor(plistPath);
    writePng(texturePath, rgba, width, height);
    writeText(plistPath, plist.str());
}

double numberIn(const Json::Value& object, const char* key, const std::string& path, double low, double high) {
    const Json::Value& value = object[key];
    if (!value.isNumeric() || value.asDouble() < low || value.asDouble() > high)
        fail(path + "." + key, "expected a number in " + std::to_string(low) + ".." + std::to_string(high));
    return value.asDouble();
}

void writeTone(const Json::Value& sound, const std::string& path, const std::string& folder) {
    checkKeys(sound, path, {"file", "frequency", "duration", "volume"});
    const std::string file = outputPath(folder, sound["file"], path + ".file");
    const double frequency = numberIn(sound, "frequency", path, 20, 20000);
    const double duration = numberIn(sound, "duration", path, 0.01, 10);
    const double volume = sound.isMember("volume") ? numberIn(sound, "volume", path, 0, 1) : 0.5;
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(std::lround(duration * kRate));
    const double fade = 0.005 * kRate;
    // The 44-byte header and the 16-bit samples: the file's size is known, so
    // the buffer is made whole and filled in place.
    constexpr std::size_t kHeaderBytes = 44;
    std::vector<std::uint8_t> wav(kHeaderBytes + std::size_t{frames} * 2);
    std::size_t at = 0;
    auto put32 = [&wav, &at](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    auto put16 = [&wav, &at](std::uint16_t v) { wav[at++] = static_cast<std::uint8_t>(v); wav[at++] = static_cast<std::uint8_t>(v >> 8); };
    auto tag = [&wav, &at](const char* t) { for (int i = 0; i < 4; ++i) wav[at++] = static_cast<std::uint8_t>(t[i]); };
    tag("RIFF");
    put32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);          // PCM
    put16(1);          // mono
    put32(kRate);
    put32(kRate * 2);  // bytes per second
    put16(2);          // bytes per frame
    put16(16);
    tag("data");
    put32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double envelope = std::min({1.0, i / fade, (frames - 1 - i) / fade});
        const double sample = std::sin(2 * 3.14159265358979 * frequency * i / kRate) * volume * envelope;
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767))));
    }
    makeFoldersFor(file);
    if (!engine::platform::writeFileAtomically(file, wav)) throw std::runtime_error("cannot write " + file);
}

int run(const std::string& descriptionPath, const std::string& folder) {
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + descriptionPath);
    Json::CharReaderBuilder builder;
    builder["rejectDupKeys"] = true;
    builder["stackLimit"] = 64;
    Json::Value root;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &root, &errors)) throw std::runtime_error(descriptionPath + ": " + errors);
    checkKeys(root, "$", {"images", "sheets", "sounds"});
    const Json::Value& images = root["images"];
    if (!images.isNull() && !images.isArray()) fail("$.images", "expected a list");
    for (Json::ArrayIndex i = 0; i < images.size(); ++i) {
        const std::string path = "$.images[" + std::to_string(i) + "]";
        checkKeys(images[i], path, {"file", "size", "fill", "radius", "border", "shape", "label"});
        const std::string file = outputPath(folder, images[i]["file"], path + ".file");
        const Shape shape = parseShape(images[i], path);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(shape.width) * shape.height * 4, 0);
        drawShape(shape, rgba, shape.width, 0, 0);
        makeFoldersFor(file);
        const std::string ccz = ".pvr.ccz";
        if (file.size() > ccz.size() && file.compare(file.size() - ccz.size(), ccz.size(), ccz) == 0)
            writePvrCcz(file, rgba, shape.width, shape.height);
        else
            writePng(file, rgba, shape.width, shape.height);
    }
    const Json::Value& sheets = root["sheets"];
    if (!sheets.isNull() && !sheets.isArray()) fail("$.sheets", "expected a list");
    for (Json::ArrayIndex i = 0; i < sheets.size(); ++i)
        writeSheet(sheets[i], "$.sheets[" + std::to_string(i) + "]", folder);
    const Json::Value& sounds = root["sounds"];
    if (!sounds.isNull() && !sounds.isArray()) fail("$.sounds", "expected a list");
    for (Json::ArrayIndex i = 0; i < sounds.size(); ++i)
        writeTone(sounds[i], "$.sounds[" + std::to_string(i) + "]", folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen <description.json> <output folder>\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
}
