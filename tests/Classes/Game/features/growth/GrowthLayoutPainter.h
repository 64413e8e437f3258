#pragma once

// The expected frame of a growth window, painted from its layout's JSON and
// the generated art's description (resources/images/growth.json and the
// shared single pictures of common.json): every shown sprite, menu item and
// control button of that art is painted in its fill (its rounded edges
// masked), art that is not flat (discs, translucent fills, art of other
// sets) and every label are masked, and the masks go on the actual frame
// too. Labels of the art are checked for ink.

#include <json/json.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace growthtest {

using testsupport::Frame;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;

constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

class LayoutPainter {
public:
    /// `hidden`: members not shown in the state under test (with their children).
    LayoutPainter(const std::string& layout, std::set<std::string> hidden) : m_hidden(std::move(hidden))
    {
        m_art = read(std::string(CLIENT_SOURCE_RESOURCES) + "/images/growth.json");
        m_layout = read(std::string(CLIENT_SOURCE_RESOURCES) + "/ccbfiles/" + layout + ".json");
        for (const Json::Value& image : m_art["images"]) m_images[image["file"].asString()] = image;
        // The shared single pictures too (the title band of the windows that
        // hide the role header).
        const Json::Value common = read(std::string(CLIENT_SOURCE_RESOURCES) + "/images/common.json");
        for (const Json::Value& image : common["images"]) m_images[image["file"].asString()] = image;
    }

    /// Paints the layout over `expected` and collects what cannot be painted.
    void paint(Frame& expected) { walk(m_layout["root"], 0, 0, &expected); }
    /// Areas of the art's labels and button titles, with the fill under them
    /// (to be checked for ink before masking).
    const std::vector<std::pair<Box, Rgba8>>& labels() const { return m_labels; }
    /// Masks what `paint` could not paint (labels, edges, translucent art).
    void applyMasks(Frame& frame) const
    {
        for (const Box& box : m_masks) testsupport::layoutframe::paint(frame, box, 0, kMask);
        for (const auto& edge : m_edges) testsupport::layoutframe::maskEdges(frame, edge.first, edge.second, kMask);
    }

private:
    static Json::Value read(const std::string& path)
    {
        std::ifstream in(path);
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string errors;
        Json::parseFromStream(builder, in, &value, &errors);
        return value;
    }
    static Rgba8 colour(const std::string& hex)
    {
        auto byte = [&](int i) { return static_cast<std::uint8_t>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)); };
        return {byte(0), byte(1), byte(2), byte(3)};
    }
    static Json::Value property(const Json::Value& node, const char* name)
    {
        for (const Json::Value& p : node["properties"])
            if (p["name"].asString() == name) return p["value"];
        return Json::Value();
    }

    /// Paints (expected non-null) or only collects the masks of the node and its children.
    void walk(const Json::Value& node, int x, int y, Frame* expected)
    {
        if (node.isMember("member") && m_hidden.count(node["member"].asString())) return;
        const Json::Value visible = property(node, "visible");
        if (visible.isBool() && !visible.asBool()) return;
        const Json::Value position = property(node, "position");
        if (position.isArray()) {
            x += position[0].asInt();
            y += position[1].asInt();
        }
        const std::string kind = node["class"].asString();
        if (kind == "CCSprite") art(property(node, "displayFrame"), x, y, property(node, "anchorPoint"), expected);
        else if (kind == "CCMenuItemImage") art(property(node, "normalSpriteFrame"), x, y, Json::Value(), expected);
        else if (kind == "CCControlButton") button(node, x, y, expected);
        else if (kind == "CCLabelTTF") text(node, x, y);
        else if (kind == "CCParticleSystemQuad") m_masks.push_back(Box{x, y, 160, 160});
        for (const Json::Value& child : node["children"]) walk(child, x, y, expected);
    }

    void art(const Json::Value& frame, int x, int y, const Json::Value& anchor, Frame* expected)
    {
        const std::string file = frame.isString() ? frame.asString() : std::string();
        auto found = m_images.find(file);
        if (found == m_images.end()) return;  // art of other sets: the test masks it
        const Json::Value& image = found->second;
        const int w = image["size"][0].asInt(), h = image["size"][1].asInt();
        int cx = x, cy = y;
        if (anchor.isArray()) {
            cx = x + static_cast<int>(w * (0.5 - anchor[0].asDouble()));
            cy = y + static_cast<int>(h * (0.5 - anchor[1].asDouble()));
        }
        flat(image, Box{cx, cy, w, h}, expected);
    }

    void flat(const Json::Value& image, const Box& box, Frame* expected)
    {
        const Rgba8 fill = colour(image["fill"].asString());
        const int radius = image.isMember("radius") ? image["radius"].asInt() : 0;
        if (fill.a != 255 || image.isMember("shape")) {
            if (fill.a != 0) m_masks.push_back(box);
            return;
        }
        if (expected) {
            if (image.isMember("border")) {
                testsupport::layoutframe::paint(*expected, box, 0, colour(image["border"]["color"].asString()));
                testsupport::layoutframe::paint(*expected, box, image["border"]["width"].asInt(), fill);
            } else {
                testsupport::layoutframe::paint(*expected, box, 0, fill);
            }
        }
        m_edges.push_back({box, radius + 3});
        if (image.isMember("label")) {
            const Box label{box.cx, box.cy, box.w - 12, box.h - 12};
            m_labels.push_back({label, fill});
            m_masks.push_back(label);
        }
    }

    void button(const Json::Value& node, int x, int y, Frame* expected)
    {
        const Json::Value size = property(node, "preferedSize");
        const Json::Value frame = property(node, "backgroundSpriteFrame|1");
        auto found = m_images.find(frame.isString() ? frame.asString() : std::string());
        if (found == m_images.end() || !size.isArray()) return;
        const Box box{x, y, size[0].asInt(), size[1].asInt()};
        flat(found->second, box, expected);
        const Rgba8 fill = colour(found->second["fill"].asString());
        const Box title{x, y, box.w - 12, box.h - 12};
        m_labels.push_back({title, fill});
        m_masks.push_back(title);
    }

    void text(const Json::Value& node, int x, int y)
    {
        const Json::Value anchor = property(node, "anchorPoint");
        const int size = static_cast<int>(property(node, "fontSize").asDouble());
        // A label with a box of its own wraps in it; others get a wide line.
        const Json::Value box = property(node, "dimensions");
        const bool boxed = box.isArray() && box[0].asInt() > 0;
        const int w = boxed ? box[0].asInt() + 4 : 320;
        const int h = boxed && box[1].asInt() > 0 ? box[1].asInt() + 4 : size + 22;
        const double ax = anchor.isArray() ? anchor[0].asDouble() : 0.5;
        m_masks.push_back(Box{x + static_cast<int>(w * (0.5 - ax)), y, w, h});
    }

    std::set<std::string> m_hidden;
    Json::Value m_art;
    Json::Value m_layout;
    std::map<std::string, Json::Value> m_images;
    std::vector<Box> m_masks;
    std::vector<std::pair<Box, int>> m_edges;
    std::vector<std::pair<Box, Rgba8>> m_labels;
};

}  // namespace growthtest
