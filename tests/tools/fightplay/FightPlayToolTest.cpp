// fightplay as a program: a run that draws only the frames it writes gives
// the same trace and the same pictures as one that draws every frame.

#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "support/TempDirs.h"

namespace {

/// Runs fightplay on the sample replay with `args`; its exit status. Its
/// output goes to `log`, which a failing check prints. The leak check at
/// exit is off: the renderer's worker threads are still winding down then,
/// and the checker's thread tracer can fault on them under load; the
/// engine's own tests count what leaks.
int play(const std::vector<std::string>& args, const std::string& log)
{
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + FIGHTPLAY_PATH + " " + FIGHTPLAY_RECORDS +
                          "/replay_13000.hex";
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
    // 1.95 s: the fighters' entry (frames 14 to 79) and the first row (frame
    // 110). A picture every 40 frames, one in the entry and one at the ready
    // phase, and the last frame (117) written too: between two written frames,
    // so that it is drawn after the run, with the row under way. Each picture
    // costs a full-screen read-back and PNG encoding in both runs; three show
    // what a picture every few frames would.
    // The two runs share nothing, so they run side by side.
    auto writtenRun = std::async(std::launch::async, [&] {
        return play({"--until", "1.95", "--out", written, "--every", "40", "--trace", written + ".txt"}, written + ".log");
    });
    const int allStatus =
        play({"--until", "1.95", "--out", all, "--every", "40", "--trace", all + ".txt", "--draw-all"}, all + ".log");
    ASSERT_EQ(writtenRun.get(), 0) << testsupport::readFile(written + ".log");
    ASSERT_EQ(allStatus, 0) << testsupport::readFile(all + ".log");

    const std::string trace = testsupport::readFile(written + ".txt");
    EXPECT_NE(trace.find(" row "), std::string::npos) << trace;
    EXPECT_EQ(trace, testsupport::readFile(all + ".txt"));
    const std::vector<std::string> names = pictures(written);
    EXPECT_EQ(names, (std::vector<std::string>{"frame_00040.png", "frame_00080.png", "frame_00117.png"}));
    EXPECT_EQ(names, pictures(all));
    for (const std::string& name : names)
        EXPECT_EQ(testsupport::readFile(written + "/" + name), testsupport::readFile(all + "/" + name)) << name;
}

}  // namespace
