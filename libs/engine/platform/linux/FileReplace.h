#pragma once

// Whole-file writes that readers never see half done: the bytes go to a new
// file beside the target, which is then renamed over it. Used by everything
// that writes a finished file (saved images and frames, the tools' outputs).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

/// Replaces the file at `path` with `size` bytes. Only a regular file or
/// nothing may be at `path`: a folder, device, pipe, socket or link there is
/// refused and left alone. The new file keeps the permission bits of the one
/// it replaces (set-id bits dropped); a new file gets 0666 less the process's
/// file-creation mask. False on failure, with `error` saying why ("is not a
/// regular file ...", "cannot create a file next to it: ...", "cannot write
/// it: ...", "cannot replace it: ..."); the temporary file is then removed
/// and whatever was at `path` stays as it was.
bool replaceFile(const std::string& path, const void* data, std::size_t size, std::string& error);

/// replaceFile() with one log line naming the path in place of the error text.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace engine::platform
