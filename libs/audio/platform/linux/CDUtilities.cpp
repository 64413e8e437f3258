#include "platform/linux/CDUtilities.h"

namespace audio {

std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (!relPath.empty() && relPath[0] == '/') return relPath;
    return relPath;
}

}  // namespace audio
