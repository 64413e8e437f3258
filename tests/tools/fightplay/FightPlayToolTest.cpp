// fightplay as a program: a run that draws only the frames it writes gives
// the same trace and the same pictures as one that draws every frame.

#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDirs.h"

namespace {

/// Runs fightplay on the sample replay with `args`; its exit status. Its
/// output goes to `log`, which a failing check prints.
int play(const std::vector<std::string>& args, const std::string& log)
{
    std::string command = std::string(FIGHTPLAY_PATH) + " " + FIGHTPLAY_RECORDS + "/replay_13000.hex";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " > '" + log + "' 2>&1";
    return std::system(command.c_str());
}

std::vector<std::string> pictures(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name).find(".png") != std::string::npos) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FightPlayTool, DrawingOnlyTheWrittenFramesGivesTheSameTraceAndPictures)
{
    testsupport::TempDir work;
    const std::string written = work.path() + "written";
    const std::string all = work.path() + "all";
    // 1.95 s: the fighters' entry and the first rows, a picture every 10
    // frames, and the last frame (117) written too: between two written
    // frames, so that it is drawn after the run.
    ASSERT_EQ(play({"--until", "1.95", "--out", written, "--every", "10", "--trace", written + ".txt"}, written + ".log"), 0)
        << testsupport::readFile(written + ".log");
    ASSERT_EQ(play({"--until", "1.95", "--out", all, "--every", "10", "--trace", all + ".txt", "--draw-all"}, all + ".log"), 0)
        << testsupport::readFile(all + ".log");

    const std::string trace = testsupport::readFile(written + ".txt");
    EXPECT_NE(trace.find(" row "), std::string::npos) << trace;
    EXPECT_EQ(trace, testsupport::readFile(all + ".txt"));
    const std::vector<std::string> names = pictures(written);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.back(), "frame_00117.png");
    EXPECT_EQ(names, pictures(all));
    for (const std::string& name : names)
        EXPECT_EQ(testsupport::readFile(written + "/" + name), testsupport::readFile(all + "/" + name)) << name;
}

}  // namespace
