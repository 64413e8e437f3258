#include "platform/linux/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/CCCommon.h"
#include "platform/linux/detail/FileWriting.h"

namespace engine::platform {

namespace {

/// The process's file-creation mask, read without changing it (umask() can
/// only be read by setting it, which would race with other threads).
mode_t creationMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    return 022;
}

}  // namespace

bool replaceFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
    // A rename would put a regular file in place of whatever is there: a
    // device node, a folder's name, a link someone planted.
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = S_ISDIR(existing.st_mode) ? "is a folder, not a regular file; it is left alone"
                                          : "is not a regular file; it is left alone";
        return false;
    }
    const mode_t mode = exists ? (existing.st_mode & 0777) : (0666 & ~creationMask());

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = detail::describeFailure("cannot create a file next to it", errno);
        return false;
    }
    // mkstemp makes the file private; it gets the mode the target has or would have.
    int failure = 0;
    bool ok = detail::fillAndClose(fd, mode, data, size, failure);
    if (!ok) {
        error = detail::describeFailure("cannot write it", failure);
    } else if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = detail::describeFailure("cannot replace it", errno);
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (replaceFile(path, bytes.data(), bytes.size(), error)) return true;
    CCLog("%s %s", path.c_str(), error.c_str());
    return false;
}

}  // namespace engine::platform
