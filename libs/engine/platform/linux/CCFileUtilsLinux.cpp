// File lookup on Linux: the resource folder stands in for the application
// bundle, a user data folder for the writable Documents folder. Needs only
// POSIX file calls; property lists are XML only (no binary format).

#include "platform/linux/CCFileUtilsLinux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

/// Without a home folder: one folder per user under /tmp, where anyone may
/// have made it first (it is checked before use).
std::string sharedFallbackFolder() { return "/tmp/monster-client-" + std::to_string(::geteuid()) + "/"; }

std::string defaultWritablePath() {
    const std::string fromEnvironment = environmentText("CLIENT_DATA_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    const std::string dataHome = environmentText("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome + "/monster-client/";
    const std::string home = environmentText("HOME");
    if (!home.empty()) return home + "/.local/share/monster-client/";
    return sharedFallbackFolder();
}

/// Makes the data folder when missing (its parents as the umask says, the
/// folder itself 0700) and checks it is the user's own: a folder (with
/// `followLink` false, not a link to one) the user owns that nobody else
/// may write to. Empty when it is usable, else why not.
std::string preparedDataFolder(const std::string& folder, bool followLink) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made: ") + std::strerror(errno);
    struct stat info {};
    if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return std::string("it cannot be examined: ") + std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "it is a link";
    if (!S_ISDIR(info.st_mode)) return "it is not a folder";
    if (info.st_uid != ::geteuid()) return "another user owns it";
    if ((info.st_mode & 022) != 0) return "others may write to it";
    return std::string();
}

/// The private folder a run uses when its data folder is refused: one per
/// user under /tmp ("/tmp/monster-client-<uid>-XXXXXX"), which later runs
/// reuse while it is safe (a folder, not a link, the user's own, 0700:
/// nobody else can have made it so), so what a run saves is found by the
/// next and no run leaves a folder of its own behind. A new one is made
/// when none is safe; "" when none can be had.
std::string privateFallbackFolder() {
    const std::string prefix = "monster-client-" + std::to_string(::geteuid()) + "-";
    constexpr size_t kMadeSuffix = 6;  // mkdtemp's "XXXXXX"
    std::string reused;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/tmp", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kMadeSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = "/tmp/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
            (info.st_mode & 0777) != 0700)
            continue;
        // The same one each run, whatever order the folder lists them in.
        if (reused.empty() || path < reused) reused = path;
    }
    if (!reused.empty()) return reused + "/";
    std::string made = "/tmp/" + prefix + "XXXXXX";
    if (::mkdtemp(made.data()) == nullptr) return "";
    return made + "/";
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
    // The data folder holds the saved account and the SDK's keys: it must be
    // the user's own. The fallback under /tmp is shared with every user, so
    // a link there is refused too; elsewhere a link is the user's choice.
    const bool shared = m_writablePath == sharedFallbackFolder();
    const std::string refused = preparedDataFolder(m_writablePath, !shared);
    if (!refused.empty()) {
        const std::string fallback = privateFallbackFolder();
        if (!fallback.empty()) {
            CCLog("CCFileUtils: the data folder %s is refused (%s); the run uses the private folder %s instead",
                  m_writablePath.c_str(), refused.c_str(), fallback.c_str());
            m_writablePath = fallback;
        } else {
            CCLog("CCFileUtils: the data folder %s is refused (%s) and no private folder can be made: %s",
                  m_writablePath.c_str(), refused.c_str(), std::strerror(errno));
        }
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
