// The game's layering, checked on its sources: every "#include" of a game
// header names a header of the same layer or of a layer below, and inside a
// layer an area includes only areas declared below it. A failure names the
// file, the line and the rule the include breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The layers, bottom first, each with its areas bottom first. An area may
/// include its own files and those of the areas before it; a file directly
/// in a layer's folder (area "") stands above every area of its layer.
struct Layer {
    const char* name;
    std::vector<std::string> areas;
};

const std::vector<Layer>& layers()
{
    static const std::vector<Layer> kLayers = {
        {"model",
         {"base", "player", "login", "main", "battle", "campaign", "shop", "mail", "social", "event", "boss",
          "growth", "home", "arena", "worldking", "tasks", "publisher"}},
        {"ui", {"frame", "tutorial", "nav", "widgets"}},
        {"features",
         {"publisher", "battle", "player", "login", "growth", "team", "shop", "campaign", "boss", "home", "social",
          "mail", "tasks", "arena", "worldking", "main"}},
        {"shell", {"login", "main"}},
    };
    return kLayers;
}

struct Place {
    int layer = -1;
    int area = -1;  // index in the layer's areas; the count of areas for a file in the layer's own folder
};

const fs::path& gameRoot()
{
    static const fs::path root = fs::path(CLIENT_SOURCE_DIR) / "Classes" / "Game";
    return root;
}

/// Where a file of the tree sits, or layer -1 for a file outside the layers.
Place placeOf(const fs::path& relative, std::string& unknownArea)
{
    Place place;
    auto part = relative.begin();
    if (part == relative.end()) return place;
    const std::string layerName = part->string();
    const auto& all = layers();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (layerName == all[i].name) place.layer = static_cast<int>(i);
    if (place.layer < 0) return place;
    const auto& areas = all[place.layer].areas;
    ++part;
    if (std::next(part) == relative.end()) {  // a file in the layer's own folder
        place.area = static_cast<int>(areas.size());
        return place;
    }
    const auto found = std::find(areas.begin(), areas.end(), part->string());
    if (found == areas.end()) {
        unknownArea = layerName + "/" + part->string();
        return place;
    }
    place.area = static_cast<int>(found - areas.begin());
    return place;
}

std::string describe(const Place& place)
{
    const Layer& layer = layers()[place.layer];
    const std::string area =
        place.area < static_cast<int>(layer.areas.size()) ? layer.areas[place.area] : std::string("(layer root)");
    return std::string(layer.name) + "/" + area;
}

struct Tree {
    std::vector<fs::path> files;                 // relative to the game root
    std::map<std::string, std::vector<fs::path>> bySpelling;  // "area/X.h" -> files
};

Tree scanTree()
{
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(gameRoot())) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path relative = fs::relative(entry.path(), gameRoot());
        tree.files.push_back(relative);
        // The spelling an include uses: the path below the layer's folder.
        auto part = relative.begin();
        fs::path spelling;
        for (++part; part != relative.end(); ++part) spelling /= *part;
        tree.bySpelling[spelling.generic_string()].push_back(relative);
    }
    std::sort(tree.files.begin(), tree.files.end());
    return tree;
}

/// The quoted name of a line `#include "name"` (spaces allowed around the
/// '#' and before the name); false for any other line.
bool quotedInclude(const std::string& line, std::string& name)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    static const std::string kInclude = "include";
    if (at == std::string::npos || line.compare(at, kInclude.size(), kInclude) != 0) return false;
    at = line.find_first_not_of(" \t", at + kInclude.size());
    if (at == std::string::npos || line[at] != '"') return false;
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos || end == at + 1) return false;
    name = line.substr(at + 1, end - at - 1);
    return true;
}

}  // namespace

TEST(Layering, EveryGameFileSitsInADeclaredLayerAndArea)
{
    const Tree tree = scanTree();
    ASSERT_FALSE(tree.files.empty()) << gameRoot();
    for (const fs::path& file : tree.files) {
        std::string unknown;
        const Place place = placeOf(file, unknown);
        EXPECT_GE(place.layer, 0) << file.generic_string() << ": outside the layers model, ui, features, shell";
        EXPECT_TRUE(unknown.empty()) << file.generic_string() << ": area " << unknown
                                     << " is not in the declared area order";
    }
}

TEST(Layering, EachHeaderSpellingNamesOneFile)
{
    const Tree tree = scanTree();
    for (const auto& [spelling, files] : tree.bySpelling) {
        if (files.size() < 2 || fs::path(spelling).extension() != ".h") continue;
        std::string where;
        for (const auto& f : files) where += " " + f.generic_string();
        ADD_FAILURE() << "\"" << spelling << "\" resolves to several files:" << where;
    }
}

TEST(Layering, AnIncludeLineIsReadWithItsSpacing)
{
    struct Case {
        const char* line;
        const char* name;  // null: not a quoted include
    };
    const Case cases[] = {
        {"#include \"base/QD_Message.h\"", "base/QD_Message.h"},
        {"  #  include   \"frame/X.h\"  // why", "frame/X.h"},
        {"\t#include\t\"a.h\"", "a.h"},
        {"#include <vector>", nullptr},
        {"// #include \"base/QD_Message.h\"", nullptr},
        {"#define include \"x.h\"", nullptr},
        {"#include \"\"", nullptr},
        {"#include \"unclosed.h", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        const bool found = quotedInclude(c.line, name);
        EXPECT_EQ(found, c.name != nullptr) << c.line;
        if (found && c.name) {
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
}

TEST(Layering, IncludesPointDownTheLayersAndTheAreaOrder)
{
    const Tree tree = scanTree();
    std::vector<std::string> broken;
    for (const fs::path& file : tree.files) {
        std::string unknown;
        const Place from = placeOf(file, unknown);
        if (from.layer < 0 || !unknown.empty()) continue;  // reported by the first test
        std::ifstream in(gameRoot() / file);
        std::string line;
        std::string name;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!quotedInclude(line, name)) continue;
            const auto target = tree.bySpelling.find(name);
            if (target == tree.bySpelling.end()) continue;  // not a game header
            const Place to = placeOf(target->second.front(), unknown);
            std::ostringstream where;
            where << "Classes/Game/" << file.generic_string() << ":" << number << ": \"" << name << "\" ("
                  << describe(to) << ") ";
            if (to.layer > from.layer) {
                broken.push_back(where.str() + "is a layer above " + describe(from) +
                                 ": a layer includes only layers below it");
            } else if (to.layer == from.layer && to.area > from.area) {
                broken.push_back(where.str() + "comes after " + describe(from) +
                                 " in the layer's area order: an area includes only the areas before it");
            }
        }
    }
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_TRUE(broken.empty()) << broken.size() << " includes break the layering";
}
