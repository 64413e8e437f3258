// The game's layering, checked on its sources: every "#include" of a game
// header spells it "layer/area/X.h" and names a header of the same layer or of
// a layer below, and inside a layer an area includes only areas declared below
// it. The build enforces the same (each area's library sees only the areas it
// links, cmake/GameAreas.cmake); this is its readable statement, and a failure
// names the file, the line and the rule the include breaks.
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
         {"base", "player", "login", "main", "battle", "campaign", "shop", "compose", "mail", "social", "raid",
          "endless", "treasurehouse", "growth", "home", "arena", "championship", "worldking", "team3", "activities",
          "tasks", "publisher"}},
        {"ui", {"frame", "tutorial", "nav", "widgets"}},
        {"features",
         {"publisher", "battle", "player", "login", "growth", "team", "shop", "bag", "compose", "campaign", "raid",
          "endless", "treasurehouse", "home", "social", "mail", "tasks", "activities", "race", "emperor",
          "championship", "arena", "worldking", "team3", "main"}},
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
    std::vector<fs::path> files;                          // relative to the game root
    std::map<std::string, fs::path> bySpelling;           // "layer/area/X.h" -> file
    std::map<std::string, std::vector<fs::path>> byTail;  // "area/X.h" -> files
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
        // The spelling an include uses: the path from the game root.
        tree.bySpelling[relative.generic_string()] = relative;
        // The path below the layer's folder, which names the file to a reader
        // and to the area graph.
        auto part = relative.begin();
        fs::path tail;
        for (++part; part != relative.end(); ++part) tail /= *part;
        tree.byTail[tail.generic_string()].push_back(relative);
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

TEST(Layering, EachHeaderPathBelowItsLayerNamesOneFile)
{
    const Tree tree = scanTree();
    for (const auto& [tail, files] : tree.byTail) {
        if (files.size() < 2 || fs::path(tail).extension() != ".h") continue;
        std::string where;
        for (const auto& f : files) where += " " + f.generic_string();
        ADD_FAILURE() << "\"" << tail << "\" names several files:" << where;
    }
}

TEST(Layering, AnIncludeLineIsReadWithItsSpacing)
{
    struct Case {
        const char* line;
        const char* name;  // null: not a quoted include
    };
    const Case cases[] = {
        {"#include \"model/base/QD_Message.h\"", "model/base/QD_Message.h"},
        {"  #  include   \"ui/frame/X.h\"  // why", "ui/frame/X.h"},
        {"\t#include\t\"a.h\"", "a.h"},
        {"#include <vector>", nullptr},
        {"// #include \"model/base/QD_Message.h\"", nullptr},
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
            std::ostringstream where;
            where << "Classes/Game/" << file.generic_string() << ":" << number << ": \"" << name << "\" ";
            const auto target = tree.bySpelling.find(name);
            if (target == tree.bySpelling.end()) {
                // Not a game header, unless it names one by another spelling.
                const std::string game = "Game/";
                const bool viaClasses = name.compare(0, game.size(), game) == 0;
                const auto tail = tree.byTail.find(name);
                if (viaClasses || (tail != tree.byTail.end() && !tail->second.empty()))
                    broken.push_back(where.str() + "spells a game header another way: include it as \"" +
                                     (viaClasses ? name.substr(game.size()) : tail->second.front().generic_string()) +
                                     "\"");
                continue;
            }
            const Place to = placeOf(target->second, unknown);
            where << "(" << describe(to) << ") ";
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
