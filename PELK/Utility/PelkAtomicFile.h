#pragma once

// Replaces a file as a whole: the bytes go to "<path>.tmp", created anew
// (never through a link planted there, never into a file someone else
// opened) with an explicit mode whatever the umask, flushed to the disk,
// then renamed over `path`. A reader sees the old file or the new one,
// never half of one.

#include <sys/types.h>

#include <string>

class PelkAtomicFile {
public:
    /// False when any step fails; the temporary file is then removed and
    /// the file at `path` is left as it was.
    [[nodiscard]] static bool write(const std::string& path, const std::string& bytes, mode_t mode);
};
