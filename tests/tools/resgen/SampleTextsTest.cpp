// The texts a player reads in the layouts, the dev server's world, the
// description tables and the labels drawn into the sample images: a Chinese
// sentence takes full-width punctuation ("：" "？" "，" "！" "；" "。" "……"
// "→"), not the half-width marks beside its characters; a level is written
// 等级, never "Lv"; an item's count follows its name after "*" ("金币*3000"),
// not after an "x" or "×".

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sampletextstest {

namespace fs = std::filesystem;

/// The text as code points; a byte that starts no valid sequence stands for itself.
std::u32string codePoints(const std::string& text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > text.size() || length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        char32_t c = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

bool isHan(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

/// True when the text has a half-width mark inside a Chinese sentence: one of
/// ": ? , ! ;" right after a Han character or before one (a space between
/// allowed), a "." or "..." right after one, or an ASCII arrow "->" in a text
/// with Han characters.
bool hasHalfWidthMark(const std::string& text)
{
    const std::u32string s = codePoints(text);
    bool han = false;
    for (char32_t c : s) han = han || isHan(c);
    if (!han) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        const bool hanBefore = i > 0 && isHan(s[i - 1]);
        if (c == ':' || c == '?' || c == ',' || c == '!' || c == ';') {
            std::size_t next = i + 1;
            if (next < s.size() && s[next] == ' ') ++next;
            if (hanBefore || (next < s.size() && isHan(s[next]))) return true;
        }
        if (c == '.' && hanBefore) return true;
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') return true;
    }
    return false;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// True when the text writes a level as "Lv" (any case, alone or before "." or
/// a digit), or a count as a Han name followed by "x", "X" or "×" and a digit.
bool hasForeignNotation(const std::string& text)
{
    const std::u32string s = codePoints(text);
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const bool wordStart = i == 0 || !isAsciiLetter(s[i - 1]);
        const bool wordEnd = i + 2 >= s.size() || !isAsciiLetter(s[i + 2]);
        if (wordStart && wordEnd && (s[i] == 'L' || s[i] == 'l') && (s[i + 1] == 'v' || s[i + 1] == 'V')) return true;
        const char32_t c = s[i];
        if (i > 0 && isHan(s[i - 1]) && (c == 'x' || c == 'X' || c == U'\u00D7') && s[i + 1] >= '0' && s[i + 1] <= '9')
            return true;
    }
    return false;
}

TEST(SampleTexts, HalfWidthMarksInsideChineseAreFound)
{
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
            {"探险次数:10/20", true},  {"吗?", true},          {"体力,今天", true},       {"邀请.", true},
            {"正在连接...", true},      {"胜利方: 甲", true},    {"30 -> 33 级", true},     {"!注意", true},
            {"探险次数：10/20", false}, {"确定", false},         {"Lv.59", false},          {"1.50%", false},
            {"images/a.png", false},    {"金币*3000", false},    {"http://host:80/", false}, {"", false},
            {"VIP6 特权", false},       {"12:30 开始", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, hasHalfWidthMark(c.text)) << c.text;
}

TEST(SampleTexts, ForeignLevelAndCountNotationsAreFound)
{
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
            {"Lv", true},         {"Lv.10 开启", true}, {"lv.49", true},        {"LV 3", true},
            {"金币x2000", true},  {"经验×30", true},    {"等级 35", false},     {"金币*2000", false},
            {"Level", false},     {"images/lvmatch_row_bg.png", false}, {"x2 暴击", false}, {"640x960", false},
            {"VIP6", false},      {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, hasForeignNotation(c.text)) << c.text;
}

/// Labels whose text the window itself writes at run time in this same form;
/// the layout's stand-in matches what replaces it.
const std::set<std::string>& writtenAtRunTime()
{
    static const std::set<std::string> texts = {
            "数量:0",         // king's store box contents, "数量:%d"
            "中午:12～14点",  // energy windows, "中午:%d～%d点"
            "下午:18～20点",  // "下午:%d～%d点"
            "探宝时间:",      // treasure hunt countdown caption
            "胜利方: 甲",     // championship report row, "胜利方: " and the name
            "等级:???",       // level match rows before the level is known
            "lv.1",           // friend rows, "lv.%d" or "Lv.%d" as the row's list asks
            "Lv.1",           // candidate rows of the championship, "Lv.%d"
            "经验x0",         // team match result, "经验x%d"
            "金币x0",         // "金币x%d"
            "积分x0",         // "积分x%d"
    };
    return texts;
}

void collectStrings(const Json::Value& value, const std::string& where, std::vector<std::string>& found)
{
    if (value.isString()) {
        const std::string text = value.asString();
        if ((hasHalfWidthMark(text) || hasForeignNotation(text)) && !writtenAtRunTime().count(text))
            found.push_back(where + ": " + text);
    } else if (value.isArray() || value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) collectStrings(*it, where, found);
    }
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> jsonTexts(const fs::path& path)
{
    std::vector<std::string> found;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(readFile(path));
    if (!Json::parseFromStream(builder, in, &root, &errors)) return {path.string() + ": not JSON: " + errors};
    collectStrings(root, path.filename().string(), found);
    return found;
}

/// Attribute values and element texts of an XML table, comments left out.
std::vector<std::string> xmlTexts(const fs::path& path)
{
    std::vector<std::string> found;
    const std::string text = readFile(path);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", i);
            i = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        const char open = text[i];
        const std::size_t start = i + 1;
        std::size_t end = std::string::npos;
        if (open == '"') end = text.find('"', start);
        else if (open == '>') end = text.find('<', start);
        if (end == std::string::npos || (open != '"' && open != '>')) {
            ++i;
            continue;
        }
        const std::string piece = text.substr(start, end - start);
        if ((hasHalfWidthMark(piece) || hasForeignNotation(piece)) && !writtenAtRunTime().count(piece))
            found.push_back(path.filename().string() + ": " + piece);
        i = end + (open == '"' ? 1 : 0);
    }
    return found;
}

void expectNone(const std::vector<std::string>& found)
{
    std::string all;
    for (const std::string& line : found) all += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "half-width punctuation, \"Lv\" or an \"x\" count in a player's text:" << all;
}

TEST(SampleTexts, LayoutsWriteChineseWithFullWidthPunctuation)
{
    std::vector<std::string> found;
    std::size_t layouts = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CLIENT_RESOURCES_DIR) / "ccbfiles")) {
        if (entry.path().extension() != ".json") continue;
        ++layouts;
        for (std::string& line : jsonTexts(entry.path())) found.push_back(std::move(line));
    }
    ASSERT_GT(layouts, 0u);
    expectNone(found);
}

TEST(SampleTexts, DevServerWorldWritesChineseWithFullWidthPunctuation)
{
    const fs::path world = fs::path(CLIENT_RESOURCES_DIR) / "devserver" / "world.json";
    ASSERT_TRUE(fs::exists(world));
    expectNone(jsonTexts(world));
}

TEST(SampleTexts, TablesWriteChineseWithFullWidthPunctuation)
{
    std::vector<std::string> found;
    std::size_t tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CLIENT_RESOURCES_DIR) / "xml")) {
        if (entry.path().extension() != ".xml") continue;
        ++tables;
        for (std::string& line : xmlTexts(entry.path())) found.push_back(std::move(line));
    }
    ASSERT_GT(tables, 0u);
    expectNone(found);
}

TEST(SampleTexts, ImageLabelsWriteLevelAndCountAlike)
{
    std::vector<std::string> found;
    std::size_t descriptions = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CLIENT_RESOURCES_DIR) / "images")) {
        if (entry.path().extension() != ".json") continue;
        ++descriptions;
        for (std::string& line : jsonTexts(entry.path())) found.push_back(std::move(line));
    }
    ASSERT_GT(descriptions, 0u);
    expectNone(found);
}

}  // namespace sampletextstest
