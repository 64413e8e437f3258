#pragma once
// Runs the built ccbtool program with arguments, collecting its exit status,
// standard output and standard error.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TempDirs.h"

namespace ccbtest {

struct ToolRun {
    int status = -1;  ///< exit status; -1 when the program did not exit normally
    std::string out, err;
};

/// Runs ccbtool with `args`; its output streams go to files in `scratch`.
inline ToolRun runCcbtool(const std::vector<std::string>& args, const testsupport::TempDir& scratch) {
    const std::string outPath = scratch.path() + "stdout.txt";
    const std::string errPath = scratch.path() + "stderr.txt";
    std::vector<std::string> all{CCBTOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testsupport::readFile(outPath);
    run.err = testsupport::readFile(errPath);
    return run;
}

/// Names in the folder, sorted, "." and ".." left out.
inline std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ccbtest
