#pragma once

#include <string>

namespace audio {

class CDUtilities {
public:
    /// Main thread (it asks the file utilities). Absolute paths as they are;
    /// otherwise the file inside the application's
    /// resource root (folder part of the path, then its last component), or
    /// the path unchanged when no such file exists.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};

}  // namespace audio
