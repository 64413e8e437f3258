// The full-screen windows that hide the role header, read from their
// layouts: each paints the header's place with a title band that carries its
// title above the broadcast strip's lane, keeps its panel (or backdrop) from
// 8 points under the strip down to the command bar, and puts nothing of its
// own into the lane, so a crossing broadcast and its close cover no text or
// control and no black band is left above the window. The windows shown
// under the role header end, all of their own but a full-screen backdrop or
// dimming, 8 points under the strip, so nothing touches the strip or lies
// under the header. The strip's own close is checked against every layout's
// closes: none lies right under it.
//
// Rectangles come from the layouts' JSON and the generated art's sizes
// (resources/images/*.json); a label's box is estimated from its font size
// (a CJK glyph as wide as the size, any other character about half of it).

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Named too: the unity batches share their anonymous namespace.
namespace striplane {

/// The broadcast strip's lane (y from the bottom, design points) and the
/// place of the role header it runs in.
constexpr float kLaneBottom = 830;
constexpr float kLaneTop = 858;
/// A window's content ends this far under the strip.
constexpr float kUnderLane = 822;
constexpr float kCommandBarTop = 120;
constexpr float kScreenW = 640;
constexpr float kScreenH = 960;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float top() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
};

Json::Value readJson(const std::string& path)
{
    std::ifstream in(path);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << path << ": " << errors;
    return value;
}

/// Sizes of the generated art: single files by path, sheet frames by name.
class ArtSizes {
public:
    ArtSizes()
    {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(CLIENT_SOURCE_RESOURCES) + "/images")) {
            if (entry.path().extension() != ".json") continue;
            const Json::Value art = readJson(entry.path().string());
            for (const Json::Value& image : art["images"]) m_sizes[image["file"].asString()] = size(image);
            for (const Json::Value& sheet : art["sheets"])
                for (const Json::Value& frame : sheet["frames"]) m_sizes[frame["name"].asString()] = size(frame);
        }
    }
    /// A sprite frame value: "file.png" or ["sheet.plist", "frame.png"].
    std::optional<std::pair<float, float>> of(const Json::Value& frame) const
    {
        const std::string name = frame.isArray() ? frame[1].asString() : frame.asString();
        auto found = m_sizes.find(name);
        if (found == m_sizes.end()) return std::nullopt;
        return found->second;
    }

private:
    static std::pair<float, float> size(const Json::Value& image)
    {
        return {image["size"][0].asFloat(), image["size"][1].asFloat()};
    }
    std::map<std::string, std::pair<float, float>> m_sizes;
};

struct Item {
    std::string cls;
    std::string text;      ///< a label's string
    Rect rect;             ///< in screen points
    std::string selector;  ///< a menu item's handler
};

/// The shown nodes of a layout with their rectangles on the screen.
class LayoutRects {
public:
    LayoutRects(const std::string& layout, const ArtSizes& art) : m_art(art)
    {
        const Json::Value doc = readJson(std::string(CLIENT_SOURCE_RESOURCES) + "/ccbfiles/" + layout + ".json");
        walk(doc["root"], 0, 0);
    }
    const std::vector<Item>& items() const { return m_items; }

private:
    static const Json::Value* prop(const Json::Value& node, const char* name)
    {
        for (const Json::Value& p : node["properties"])
            if (p["name"].asString() == name) return &p["value"];
        return nullptr;
    }
    static float textWidth(const std::string& text, float fontSize)
    {
        float width = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
            width += bytes >= 3 ? fontSize : fontSize * 0.55f;
            i += bytes;
        }
        return width;
    }
    void walk(const Json::Value& node, float ox, float oy)
    {
        if (const Json::Value* visible = prop(node, "visible"); visible && !visible->asBool()) return;
        const std::string cls = node["class"].asString();
        float px = 0, py = 0;
        if (const Json::Value* pos = prop(node, "position")) px = (*pos)[0].asFloat(), py = (*pos)[1].asFloat();
        float sx = 1, sy = 1;
        if (const Json::Value* scale = prop(node, "scale")) sx = (*scale)[0].asFloat(), sy = (*scale)[1].asFloat();
        float w = 0, h = 0;
        std::string text;
        if (const Json::Value* size = prop(node, "preferedSize")) {
            w = (*size)[0].asFloat(), h = (*size)[1].asFloat();
        } else if (const Json::Value* frame = prop(node, cls == "CCMenuItemImage" ? "normalSpriteFrame" : "displayFrame")) {
            if (auto found = m_art.of(*frame)) w = found->first, h = found->second;
        } else if (cls == "CCLabelTTF") {
            text = prop(node, "string") ? prop(node, "string")->asString() : "";
            const float fontSize = prop(node, "fontSize") ? prop(node, "fontSize")->asFloat() : 12;
            w = textWidth(text, fontSize), h = text.empty() ? 0 : fontSize * 1.25f;
        } else if (const Json::Value* size = prop(node, "contentSize")) {
            w = (*size)[0].asFloat(), h = (*size)[1].asFloat();
        }
        // Layers place their origin at their position; the other nodes their
        // anchor point (the middle, but for plain nodes and colour layers).
        const bool layer = cls == "CCLayer" || cls == "CCLayerColor" || cls == "CCMenu";
        float ax = cls == "CCNode" || layer ? 0 : 0.5f, ay = ax;
        if (const Json::Value* anchor = prop(node, "anchorPoint")) ax = (*anchor)[0].asFloat(), ay = (*anchor)[1].asFloat();
        if (layer) ax = ay = 0;
        const Rect rect{ox + px - ax * w * sx, oy + py - ay * h * sy, w * sx, h * sy};
        std::string selector;
        if (const Json::Value* block = prop(node, "block")) selector = (*block)["selector"].asString();
        if (!rect.empty() && cls != "CCLayer" && cls != "CCMenu") m_items.push_back({cls, text, rect, selector});
        for (const Json::Value& child : node["children"]) walk(child, rect.x, rect.y);
    }

    const ArtSizes& m_art;
    std::vector<Item> m_items;
};

bool filler(const Item& item)
{
    return item.cls == "CCSprite" || item.cls == "CCScale9Sprite" || item.cls == "CCLayerColor";
}
bool fullScreen(const Rect& r) { return r.x <= 0 && r.y <= 0 && r.w >= kScreenW && r.top() >= kScreenH; }
bool isBand(const Rect& r)
{
    return r.x <= 0 && r.w >= kScreenW && std::abs(r.y - kLaneBottom) < 1 && r.top() >= kScreenH;
}
std::string describe(const Item& item)
{
    std::ostringstream out;
    out << item.cls << (item.text.empty() ? "" : " \"" + item.text + "\"") << " at (" << item.rect.x << ", "
        << item.rect.y << ") " << item.rect.w << " x " << item.rect.h;
    return out.str();
}

struct Window {
    const char* layout;
    const char* title;
};

}  // namespace striplane

using striplane::Window;

bool closesAWindow(const std::string& selector)
{
    std::string name = selector;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"close", "back", "exit", "return", "quit"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// The strip's own close lies where no window puts its close: a window's
// close right under it would be two closes stacked, one tap apart.
TEST(StripClose, NoWindowsCloseLiesRightUnderTheStripsClose)
{
    using namespace striplane;
    static const ArtSizes art;
    const LayoutRects strip("gui_warning_header", art);
    const auto close = std::find_if(strip.items().begin(), strip.items().end(),
                                    [](const Item& i) { return i.selector == "onCommitClicked"; });
    ASSERT_NE(close, strip.items().end()) << "the strip's close";
    constexpr float kApart = 24;  // sideways room between the two, and the rows under the lane looked at
    constexpr float kUnder = 80;
    int windows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CLIENT_SOURCE_RESOURCES) + "/ccbfiles")) {
        const std::string layout = entry.path().stem().string();
        if (entry.path().extension() != ".json" || layout == "gui_warning_header") continue;
        ++windows;
        const LayoutRects rects(layout, art);
        for (const Item& item : rects.items()) {
            if (!closesAWindow(item.selector)) continue;
            const bool under = item.rect.top() <= kLaneBottom && item.rect.top() >= kLaneBottom - kUnder;
            const bool beside = item.rect.x < close->rect.x + close->rect.w + kApart &&
                                item.rect.x + item.rect.w > close->rect.x - kApart;
            EXPECT_FALSE(under && beside) << layout << ": " << item.selector << " " << describe(item)
                                          << " lies right under the strip's close " << describe(*close);
        }
    }
    EXPECT_GT(windows, 100) << "the layouts were read";
}

class StripLane : public testing::TestWithParam<Window> {
protected:
    static const striplane::ArtSizes& art()
    {
        static const striplane::ArtSizes sizes;
        return sizes;
    }
};

TEST_P(StripLane, TheTitleBandTakesTheHeadersPlaceAndNothingLiesInTheStripsLane)
{
    using namespace striplane;
    const Window window = GetParam();
    const LayoutRects layout(window.layout, art());
    const std::vector<Item>& items = layout.items();

    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Item& i) { return filler(i) && isBand(i.rect); }))
        << "a band of the window's own paints the role header's place (y 830 to 960)";

    const auto title = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.text == window.title; });
    ASSERT_NE(title, items.end()) << window.title;
    EXPECT_GE(title->rect.y, kLaneTop) << "the title stands above the strip: " << describe(*title);
    EXPECT_LE(title->rect.top(), kScreenH) << describe(*title);

    for (const Item& item : items) {
        if (fullScreen(item.rect) || isBand(item.rect)) continue;
        EXPECT_TRUE(item.rect.top() <= kUnderLane || item.rect.y >= kLaneTop)
            << describe(item) << " reaches into the strip's lane (y 822 to 858)";
    }

    // The window's frame (or its full-screen backdrop) runs from just under
    // the strip down to the command bar: nothing black between the band and
    // the panel.
    const bool painted = std::any_of(items.begin(), items.end(), [](const Item& i) {
        return filler(i) && (fullScreen(i.rect) || (std::abs(i.rect.top() - kUnderLane) <= 1 &&
                                                    i.rect.y <= kCommandBarTop + 4 && i.rect.w >= 600));
    });
    EXPECT_TRUE(painted) << "a panel from y 822 down to the command bar, or a backdrop";
}

INSTANTIATE_TEST_SUITE_P(FullScreenWindows, StripLane,
                         testing::Values(Window{"gui_enhance_gerrank2", "精灵神化"},
                                         Window{"gui_main_generalsale", "出售精灵"},
                                         Window{"gui_main_itemlist", "选择材料"},
                                         Window{"gui_enhance_teasurerank", "宝物炼化"},
                                         Window{"gui_main_itemcompose", "合成"},
                                         Window{"gui_main_itemlist1", "背包"},
                                         Window{"gui_main_homeland", "我的炼金工厂"},
                                         Window{"gui_main_task", "任务"},
                                         Window{"gui_main_achievement", "成就"},
                                         Window{"gui_reward_daily", "每日登录奖励"},
                                         Window{"gui_main_worldking", "异星战场"},
                                         Window{"gui_main_handbook", "图鉴"},
                                         Window{"gui_normal_chapter0", "副本"},
                                         Window{"gui_main_chat", "聊天"}),
                         [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.layout); });

class UnderTheHeader : public StripLane {};

TEST_P(UnderTheHeader, EverythingEndsEightPointsUnderTheStrip)
{
    using namespace striplane;
    const Window window = GetParam();
    const LayoutRects layout(window.layout, art());
    const std::vector<Item>& items = layout.items();

    ASSERT_GT(items.size(), 2u) << window.layout;
    if (*window.title) {
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.text == window.title; }))
            << window.title;
    }
    for (const Item& item : items) {
        if (fullScreen(item.rect)) continue;
        EXPECT_LE(item.rect.top(), kUnderLane) << describe(item) << " reaches the strip or the role header (above y 822)";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsUnderTheHeader, UnderTheHeader,
                         testing::Values(Window{"gui_enhance_gerlevel", "下级需要经验："},
                                         Window{"gui_enhance_gerrank", "进化材料"},
                                         Window{"gui_enhance_gerlist", "选择被吞噬的精灵"},
                                         Window{"gui_enhance_gerrestore", "退化返还"},
                                         Window{"gui_invent_help", "邀请有礼"},
                                         Window{"gui_main_chapterlist", ""}),
                         [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.layout); });

}  // namespace
