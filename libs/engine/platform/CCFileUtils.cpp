#include "platform/CCFileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <unzip.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace engine {
namespace {

/// Appends '/' to a non-empty path that does not end in one.
void terminateWithSlash(std::string& path) {
    if (!path.empty() && path.back() != '/') path += '/';
}

/// Splits at the last '/': folder part (with the '/') and file part.
void splitAtLastSlash(const std::string& name, std::string& folder, std::string& file) {
    const std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        file = name;
    } else {
        folder = name.substr(0, slash + 1);
        file = name.substr(slash + 1);
    }
}

void logRefused(const std::string& name) {
    CCLog("CCFileUtils: refusing \"%s\": it could lead out of the resource and data folders",
          name.c_str());
}

/// Hands a byte vector to the caller as a buffer freed with delete[]; a 0-byte
/// vector gives a 0-byte buffer. Null when the memory cannot be had.
unsigned char* toCallerBuffer(const std::vector<unsigned char>& bytes) {
    unsigned char* buffer = new (std::nothrow) unsigned char[bytes.size()];
    if (buffer && !bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

}  // namespace

bool CCFileUtils::climbsUp(const std::string& path) {
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
        if (end == path.size()) return false;
        start = end + 1;
    }
}

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;
bool CCFileUtils::s_bPopupNotify = true;

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!s_sharedFileUtils) {
        // Published before init so that anything init reaches finds the instance.
        s_sharedFileUtils = createPlatformFileUtils();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

void CCFileUtils::purgeFileUtils() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

CCFileUtils::~CCFileUtils() {
    if (filenameLookupDict) filenameLookupDict->release();
}

bool CCFileUtils::init() {
    writableResRoot = getWritablePath() + "Res/";
    searchPaths.push_back(writableResRoot);
    searchPaths.push_back(defaultResRoot);
    searchResolutionsOrder.push_back("");
    return true;
}

void CCFileUtils::purgeCachedEntries() { fullPathCache.clear(); }

unsigned char* CCFileUtils::getFileData(const char* fileName, const char* mode,
                                        unsigned long* size) {
    if (size) *size = 0;
    if (!fileName || !mode || !size) return nullptr;
    if (mode[0] != 'r') {
        // A write mode would truncate the file this call is meant to read.
        CCLog("CCFileUtils: getFileData needs a read mode, not \"%s\"", mode);
        return nullptr;
    }
    // A name that resolved nowhere comes back relative; opening it would read
    // from whatever the current directory happens to be. A refused one may be
    // absolute, and is not opened either.
    std::string path;
    if (!locate(fileName, path)) return nullptr;

    FILE* file = std::fopen(path.c_str(), mode);
    if (!file) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    const size_t expected = static_cast<size_t>(info.st_size);
    unsigned char* buffer = new (std::nothrow) unsigned char[expected];
    if (!buffer) {
        CCLog("CCFileUtils: no memory for %s (%zu bytes)", path.c_str(), expected);
        std::fclose(file);
        return nullptr;
    }
    *size = static_cast<unsigned long>(std::fread(buffer, 1, expected, file));
    std::fclose(file);
    return buffer;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* zipFilePath, const char* fileName,
                                               unsigned long* size) {
    if (size) *size = 0;
    if (!zipFilePath || !fileName || !size || zipFilePath[0] == '\0') return nullptr;

    unzFile zip = unzOpen(zipFilePath);
    if (!zip) return nullptr;

    unsigned char* buffer = nullptr;
    char memberName[260];
    unz_file_info info;
    if (unzLocateFile(zip, fileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, memberName, sizeof(memberName), nullptr, 0, nullptr,
                              0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        // The header's size is only a claim: read in chunks, never past it, so a
        // forged size neither overruns the buffer nor makes a huge allocation.
        const unsigned long declared = info.uncompressed_size;
        std::vector<unsigned char> bytes;
        unsigned char chunk[16384];
        bool damaged = false;
        for (;;) {
            const int got = unzReadCurrentFile(zip, chunk, sizeof(chunk));
            if (got < 0) {
                damaged = true;
                break;
            }
            if (got == 0) break;
            if (bytes.size() + static_cast<size_t>(got) > declared) {
                damaged = true;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        // Closing after the whole member was read also checks its CRC.
        const int closed = unzCloseCurrentFile(zip);
        if (damaged || bytes.size() != declared || closed != UNZ_OK) {
            CCLog("CCFileUtils: damaged member %s in %s (%zu of %lu bytes)", fileName, zipFilePath,
                  bytes.size(), declared);
        } else {
            buffer = toCallerBuffer(bytes);
            if (buffer) *size = static_cast<unsigned long>(bytes.size());
        }
    }
    unzClose(zip);
    return buffer;
}

std::string CCFileUtils::fullPathForFilename(const char* fileName) {
    std::string path;
    locate(fileName, path);
    return path;
}

bool CCFileUtils::locate(const char* fileName, std::string& path) {
    path = fileName ? fileName : "";
    if (!fileName) return false;
    const std::string name(fileName);
    // Names come from downloaded documents and sheets: joined to a search
    // path (or to a sheet's folder), a ".." would lead out of it.
    if (climbsUp(name)) {
        logRefused(name);
        return false;
    }
    // Absolute paths are the engine's own (resolved names, the data folder).
    if (isAbsolutePath(name)) return true;

    const auto cached = fullPathCache.find(name);
    if (cached != fullPathCache.end()) {
        path = cached->second;
        return true;
    }

    // The lookup file is downloaded too, and its replacement is joined to the
    // search paths: an absolute one would turn the relative search path ""
    // into a folder anywhere on disk.
    const std::string newName = getNewFilename(fileName);
    if (climbsUp(newName) || isAbsolutePath(newName)) {
        logRefused(newName);
        return false;
    }
    for (const std::string& searchPath : searchPaths) {
        for (const std::string& resolution : searchResolutionsOrder) {
            std::string found = getPathForFilename(newName, resolution, searchPath);
            if (!found.empty()) {
                fullPathCache.emplace(name, found);
                path = std::move(found);
                return true;
            }
        }
    }
    // Not cached: a file downloaded later is found on the next request.
    return false;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    if (!filename) return;
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return;
    CCDictionary* dict = createCCDictionaryWithContentsOfFile(fullPath);
    if (!dict) return;
    auto* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"));
    auto* version = metadata ? dynamic_cast<CCString*>(metadata->objectForKey("version")) : nullptr;
    if (version && version->intValue() == 1) {
        setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey("filenames")));
    } else if (metadata) {
        CCLog("CCFileUtils: %s: unsupported lookup file version", filename);
    }
    dict->release();
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* dictionary) {
    if (dictionary) dictionary->retain();
    if (filenameLookupDict) filenameLookupDict->release();
    filenameLookupDict = dictionary;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile) {
    std::string path;
    if (relativeFile) {
        path = relativeFile;
        const std::string::size_type slash = path.rfind('/');
        path.erase(slash == std::string::npos ? 0 : slash + 1);
    }
    if (fileName) {
        // Names inside sheets and fonts are downloaded too: a leading '/' must
        // not turn one into a path anywhere on disk.
        const std::string name = getNewFilename(fileName);
        const std::string::size_type start = name.find_first_not_of('/');
        if (!name.empty() && name[0] == '/') {
            CCLog("CCFileUtils: \"%s\" named in %s is taken relative to its folder", name.c_str(),
                  relativeFile ? relativeFile : "");
        }
        if (start != std::string::npos) path.append(name, start, std::string::npos);
    }
    return CCString::create(path)->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& orders) {
    searchResolutionsOrder.clear();
    bool hasEmpty = false;
    for (std::string order : orders) {
        if (order.empty()) hasEmpty = true;
        terminateWithSlash(order);
        searchResolutionsOrder.push_back(std::move(order));
    }
    if (!hasEmpty) searchResolutionsOrder.push_back("");
}

void CCFileUtils::addSearchResolutionsOrder(const char* order) {
    searchResolutionsOrder.push_back(order ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() {
    return searchResolutionsOrder;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths.clear();
    bool hasDefaultRoot = false;
    for (const std::string& entry : paths) {
        std::string path = isAbsolutePath(entry) ? entry : defaultResRoot + entry;
        terminateWithSlash(path);
        if (path == defaultResRoot) hasDefaultRoot = true;
        searchPaths.push_back(std::move(path));
    }
    if (!hasDefaultRoot) searchPaths.push_back(defaultResRoot);
}

void CCFileUtils::addSearchPath(const char* path) {
    if (!path) return;
    const std::string entry(path);
    const bool absolute = isAbsolutePath(entry);

    std::string underWritable = absolute ? entry : writableResRoot + entry;
    terminateWithSlash(underWritable);
    searchPaths.push_back(std::move(underWritable));

    std::string underDefault = absolute ? entry : defaultResRoot + entry;
    terminateWithSlash(underDefault);
    searchPaths.push_back(std::move(underDefault));
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return searchPaths; }

bool CCFileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

void CCFileUtils::setPopupNotify(bool notify) { s_bPopupNotify = notify; }

bool CCFileUtils::isPopupNotify() { return s_bPopupNotify; }

std::string CCFileUtils::getNewFilename(const char* filename) {
    if (!filename) return std::string();
    if (filenameLookupDict) {
        auto* replacement = dynamic_cast<CCString*>(filenameLookupDict->objectForKey(filename));
        if (replacement && replacement->length() > 0) return replacement->getCString();
    }
    return filename;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    std::string folder;
    std::string file;
    splitAtLastSlash(filename, folder, file);
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                            const std::string& filename) {
    std::string full = directory + filename;
    return isFileExist(full) ? full : std::string();
}

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string&) {
    return nullptr;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string&) { return nullptr; }

}  // namespace engine
