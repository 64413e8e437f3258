// The game's layering, checked on its sources: every "#include" of a game
// header spells it "layer/area/X.h" and names a header of the same layer or of
// a layer below, and inside a layer an area includes only areas declared below
// it. The build enforces the same (each area's library sees only the areas it
// links, cmake/GameAreas.cmake); this is its readable statement, and a failure
// names the file, the line and the rule the include breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The layers, bottom first, each with its areas bottom first, as the
/// configure declared them (GameAreas.txt, written by cmake/GameAreas.cmake:
/// one line "<layer>/<area>:<USES ...>" an area, bottom first; the shell, one
/// library, is "shell"). An area may include its own files and those of the
/// areas its USES names, which the configure keeps below it.
struct Layer {
    std::string name;
    std::vector<std::string> areas;                 // "" for a layer of one library
    std::vector<std::vector<std::string>> uses;     // per area: "layer/area", "pelk", "services"
};

const std::vector<Layer>& layers()
{
    static const std::vector<Layer> kLayers = [] {
        std::vector<Layer> read;
        std::ifstream in(CLIENT_GAME_AREAS_FILE);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string spelling = line.substr(0, colon);
            const std::size_t slash = spelling.find('/');
            const std::string layer = spelling.substr(0, slash);
            const std::string area = slash == std::string::npos ? std::string() : spelling.substr(slash + 1);
            if (read.empty() || read.back().name != layer) read.push_back({layer, {}, {}});
            read.back().areas.push_back(area);
            std::istringstream words(line.substr(colon + 1));
            std::vector<std::string> uses;
            for (std::string used; words >> used;) uses.push_back(used);
            read.back().uses.push_back(uses);
        }
        return read;
    }();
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
    if (areas.size() == 1 && areas.front().empty()) {  // a layer of one library
        place.area = 0;
        return place;
    }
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
    if (place.area < static_cast<int>(layer.areas.size()) && layer.areas[place.area].empty()) return layer.name;
    const std::string area =
        place.area < static_cast<int>(layer.areas.size()) ? layer.areas[place.area] : std::string("(layer root)");
    return layer.name + "/" + area;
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

/// True if an include's name steps up a folder anywhere ("../x.h", "a/../b.h").
bool holdsParentStep(const std::string& name)
{
    for (const auto& part : fs::path(name))
        if (part == "..") return true;
    return false;
}

}  // namespace

TEST(Layering, TheConfigureWritesEveryLayerBottomFirst)
{
    const auto& all = layers();
    std::vector<std::string> names;
    for (const Layer& layer : all) names.push_back(layer.name);
    EXPECT_EQ(names, (std::vector<std::string>{"model", "ui", "features", "shell"})) << CLIENT_GAME_AREAS_FILE;
    for (const Layer& layer : all) {
        EXPECT_FALSE(layer.areas.empty()) << layer.name;
        EXPECT_EQ(layer.areas.size(), layer.uses.size()) << layer.name;
    }
}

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
            if (holdsParentStep(name)) {
                broken.push_back(where.str() + "holds \"..\": a relative path climbs past the include roots");
                continue;
            }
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
            } else if ((to.layer != from.layer || to.area != from.area) &&
                       from.area < static_cast<int>(layers()[from.layer].areas.size())) {
                const auto& uses = layers()[from.layer].uses[from.area];
                if (std::find(uses.begin(), uses.end(), describe(to)) == uses.end())
                    broken.push_back(where.str() + "is not named in the USES of " + describe(from) +
                                     ": an area's files include only the areas it names");
            }
        }
    }
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_TRUE(broken.empty()) << broken.size() << " includes break the layering";
}

// The build step that holds each area's own files to its USES
// (cmake/CheckAreaIncludes.cmake), run on a planted area "model/plant" that
// names model/base: every spelling of an include past its USES fails.
TEST(Layering, ThePlantedIncludesOfEverySpellingFailTheAreaCheck)
{
    struct Case {
        const char* include;
        bool passes;
        const char* says;  // part of the message for a failing include
    };
    const Case cases[] = {
        {"model/base/QD_Message.h", true, ""},
        {"model/plant/Own.h", true, ""},
        {"cocoa/CCObject.h", true, ""},
        {"features/mail/JN_EmailInterface.h", false, "features/mail is not named in the USES of model/plant"},
        {"model/player/QD_RoleData.h", false, "model/player is not named in the USES of model/plant"},
        {"shell/AppDelegate.h", false, "the shell is above every area"},
        {"Game/model/base/QD_Message.h", false, "spelled \"Game/...\""},
        {"../../features/mail/JN_EmailInterface.h", false, "holds \"..\""},
        {"../base/QD_Message.h", false, "holds \"..\""},
        {"../Classes/Game/ui/frame/QD_BaseLayer.h", false, "holds \"..\""},
        {"model/base/../player/QD_RoleData.h", false, "holds \"..\""},
        {"StoreClient.h", false, "does not name \"services\""},
        {"Views/PelkDialog.h", false, "does not name \"pelk\""},
    };
    const fs::path checks = fs::path(CLIENT_GAME_AREAS_FILE).parent_path() / "game_areas";
    ASSERT_TRUE(fs::exists(checks / "game_model_base.cmake")) << checks;
    const fs::path root = fs::temp_directory_path() / ("layering-plant-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "plant" / "detail");
    {
        std::ofstream area(root / "plant.cmake");
        area << "include(\"" << (checks / "game_model_base.cmake").generic_string() << "\")\n"
             << "set(AREA_NAME \"model/plant\")\nset(AREA_DIR \"" << (root / "plant").generic_string() << "\")\n"
             << "set(AREA_ROOT \"" << root.generic_string() << "\")\nset(AREA_ALLOWED \"model/plant;model/base\")\n";
    }
    for (const Case& c : cases) {
        {
            // A header in a subfolder, its include after a line with the
            // characters a CMake list reads, so the line number is checked too.
            std::ofstream plant(root / "plant" / "detail" / "Plant.h");
            plant << "#pragma once\n// a[0; b\\\n\n  #  include \"" << c.include << "\"\n";
        }
        const fs::path out = root / "out.txt";
        const std::string command = std::string("\"") + CLIENT_CMAKE_COMMAND + "\" -DAREA_FILE=\"" +
                                    (root / "plant.cmake").generic_string() + "\" -P \"" + CLIENT_AREA_CHECK_SCRIPT +
                                    "\" > \"" + out.generic_string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(status == 0, c.passes) << c.include << "\n" << said;
        if (!c.passes) {
            EXPECT_NE(said.find(std::string("plant/detail/Plant.h:4: \"") + c.include + "\""), std::string::npos)
                << c.include << "\n" << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << c.include << "\n" << said;
        }
    }
    fs::remove_all(root);
}
