#include "platform/linux/CDUtilities.h"

#include "platform/CCFileUtils.h"

namespace audio {

std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (relPath.empty() || relPath[0] == '/') return relPath;
    const size_t slash = relPath.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : relPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    const std::string found =
        engine::CCFileUtils::sharedFileUtils()->getFullPathForDirectoryAndFilename(directory, name);
    // A name found nowhere stays unresolved: opening it as given would read
    // from whatever folder the process was started in.
    return found;
}

}  // namespace audio
