// Small pieces the data-folder writers of this folder share (FileReplace,
// OwnFile): a write that carries on past short writes and interruptions, and
// a failure described with the system's reason.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace engine::platform::detail {

/// Writes every byte to `fd`; false with errno set when it cannot (EIO for a
/// write that took nothing).
inline bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

/// Gives a new temporary file exactly `mode`, writes every byte, flushes it to
/// the disk and closes it; false with the errno of the first failure in
/// `failure`. The descriptor is closed either way.
inline bool fillAndClose(int fd, mode_t mode, const void* data, std::size_t size, int& failure)
{
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, static_cast<const unsigned char*>(data), size) &&
              ::fsync(fd) == 0;
    failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    return ok;
}

/// "what: the system's text for error".
inline std::string describeFailure(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace engine::platform::detail
