// File lookup on Linux: the resource folder stands in for the application
// bundle, a user data folder for the writable Documents folder. Needs only
// POSIX file calls; property lists are XML only (no binary format).

#include "platform/linux/CCFileUtilsLinux.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "platform/CCPropertyList.h"

namespace engine {
namespace {

/// Roots chosen by setResourceRoots(); empty until then.
std::string g_chosenResourceRoot;
std::string g_chosenWritablePath;

/// Absolute (against the current folder, once, at start-up) and ending in '/'.
std::string asRootFolder(const std::string& path) {
    std::error_code error;
    std::string root = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) root = path;
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The folder of the running program, ending in '/'; "" when unknown.
std::string executableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    std::string folder = exe.parent_path().string();
    return folder.empty() ? "" : folder + "/";
}

std::string defaultResourceRoot() {
    const std::string fromEnvironment = environmentText("CLIENT_RESOURCE_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    return executableFolder() + "Resources/";
}

std::string defaultWritablePath() {
    const std::string fromEnvironment = environmentText("CLIENT_DATA_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    const std::string dataHome = environmentText("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome + "/monster-client/";
    const std::string home = environmentText("HOME");
    if (!home.empty()) return home + "/.local/share/monster-client/";
    return "/tmp/monster-client/";
}

bool existsOnDisk(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

/// Reads the whole property list that filename resolves to; null when there
/// is none (silently: a missing file is the caller's business).
unsigned char* readPropertyList(CCFileUtils& files, const std::string& filename,
                                std::string& fullPath, unsigned long& size) {
    fullPath = files.fullPathForFilename(filename.c_str());
    return files.getFileData(fullPath.c_str(), "rb", &size);
}

}  // namespace

CCFileUtils* CCFileUtils::createPlatformFileUtils() { return new CCFileUtilsLinux(); }

void CCFileUtilsLinux::setResourceRoots(const std::string& resourceRoot,
                                        const std::string& writablePath) {
    g_chosenResourceRoot = resourceRoot;
    g_chosenWritablePath = writablePath;
}

CCFileUtilsLinux::CCFileUtilsLinux()
    : m_resourceRoot(asRootFolder(g_chosenResourceRoot.empty() ? defaultResourceRoot()
                                                               : g_chosenResourceRoot)),
      m_writablePath(asRootFolder(g_chosenWritablePath.empty() ? defaultWritablePath()
                                                               : g_chosenWritablePath)) {
    std::error_code error;
    std::filesystem::create_directories(m_writablePath, error);
    if (error) {
        CCLog("CCFileUtils: cannot create the data folder %s: %s", m_writablePath.c_str(),
              error.message().c_str());
    }
    if (!existsOnDisk(m_resourceRoot)) {
        CCLog("CCFileUtils: the resource folder %s does not exist", m_resourceRoot.c_str());
    }
}

std::string CCFileUtilsLinux::getWritablePath() { return m_writablePath; }

bool CCFileUtilsLinux::isFileExist(const std::string& filePath) {
    if (filePath.empty()) return false;
    if (isAbsolutePath(filePath)) return existsOnDisk(filePath);
    // A ".." would lead out of the resource folder.
    return !climbsUp(filePath) && existsOnDisk(m_resourceRoot + filePath);
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                                 const std::string& filename) {
    if (filename.empty()) return "";
    if (isAbsolutePath(directory)) {
        const std::string full = directory + filename;
        return existsOnDisk(full) ? full : std::string();
    }
    // Inside the resource folder, which a ".." would lead out of.
    const std::string relative = directory + filename;
    if (climbsUp(relative)) return "";
    const std::string full = m_resourceRoot + relative;
    return existsOnDisk(full) ? full : std::string();
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename) {
    std::string fullPath;
    unsigned long size = 0;
    unsigned char* data = readPropertyList(*this, filename, fullPath, size);
    if (!data) return new CCDictionary();
    CCDictionary* dict = CCPropertyList::createDictionaryWithData(
        reinterpret_cast<const char*>(data), size, fullPath.c_str());
    delete[] data;
    return dict;
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename) {
    std::string fullPath;
    unsigned long size = 0;
    unsigned char* data = readPropertyList(*this, filename, fullPath, size);
    if (!data) return new CCArray();
    CCArray* array = CCPropertyList::createArrayWithData(reinterpret_cast<const char*>(data), size,
                                                         fullPath.c_str());
    delete[] data;
    return array;
}

}  // namespace engine
