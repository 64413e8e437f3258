#pragma once

#include <string>

namespace audio {

class CDUtilities {
public:
    /// Main thread (it asks the file utilities). Absolute paths as they are;
    /// otherwise the file inside the application's
    /// resource root (folder part of the path, then its last component), or
    /// "" when no such file exists (the open then fails and is logged).
    static std::string fullPathFromRelativePath(const std::string& relPath);
};

}  // namespace audio
