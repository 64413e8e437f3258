#pragma once

// Files of the user's own data folder, written and read the one way every
// writer of that folder uses. A write puts the bytes in a new file beside the
// target under a name no other writer uses (created exclusively, so never
// through a link someone planted and never into a file another writer has
// open), gives it exactly the mode asked whatever the umask, flushes it to
// the disk, then renames it over the target: a reader sees the old file or
// the new one, never half of one, and a link at the target is replaced, never
// followed. A read refuses a link and reads at most a bound.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine::platform {

/// What a write does when something is already at the name.
enum class OwnFilePlacement {
    Replace,       ///< the new file takes its place
    KeepExisting,  ///< it stays; the first of several writers wins
};

enum class OwnFileWrite { Written, KeptExisting, Failed };

/// Writes `size` bytes as the file `name` (one path component) of the open
/// folder `folder` (a descriptor). Failed, with `error` saying why (and
/// errno the cause), leaves
/// nothing behind and whatever was at the name as it was; KeptExisting only
/// with OwnFilePlacement::KeepExisting, when something was there already.
OwnFileWrite writeOwnFileAt(int folder, const std::string& name, const void* data, std::size_t size, mode_t mode,
                            OwnFilePlacement placement, std::string& error);

/// writeOwnFileAt() for a path. The folder part is opened as it is spelled
/// (that is where the user keeps the data folder); only the file is guarded.
OwnFileWrite writeOwnFile(const std::string& path, const void* data, std::size_t size, mode_t mode,
                          OwnFilePlacement placement, std::string& error);

/// Replaces the file at `path` with `bytes` at `mode` (0600 unless a reader
/// needs more); false on failure, with one log line naming the path.
[[nodiscard]] bool writeOwnFile(const std::string& path, const std::string& bytes, mode_t mode = 0600);

/// Removes what writes of the file at `path` that were killed before their
/// end left beside it: the regular files of this user named as their new
/// files are ("<name>." and six letters or digits), never a link. Only for a
/// caller that holds the lock every writer of that file takes, so that no
/// write is under way. The count removed.
std::size_t removeLeftWrites(const std::string& path);

enum class OwnFileRead {
    Read,
    Missing,  ///< nothing at the path
    Refused,  ///< a link, something other than a regular file, or above the limit
    Failed,
};

/// Reads the whole regular file at `path` into `bytes`, never through a link
/// at `path` and never more than `limit` bytes; `error` says why otherwise.
OwnFileRead readOwnFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error);

}  // namespace engine::platform
