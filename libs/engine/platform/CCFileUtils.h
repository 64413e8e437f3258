#pragma once

// Resolution of resource names to full paths, and whole-file reading.
//
// A name is looked for in every search path (outer loop) combined with every
// resolution sub-directory (inner loop); the first hit is cached under the name
// as requested. The search paths start as the downloaded-resource root
// (writable path + "Res/") and then the application's read-only resource root,
// so a downloaded file shadows the shipped one. Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class CCArray;
class CCDictionary;

class CCFileUtils {
public:
    /// The process-wide instance, made (with its platform subclass) and
    /// initialised on first call.
    static CCFileUtils* sharedFileUtils();
    /// Deletes the shared instance; the next sharedFileUtils() makes a fresh one.
    static void purgeFileUtils();

    virtual ~CCFileUtils();

    /// Forgets every resolved name, so the next lookups search again.
    virtual void purgeCachedEntries();

    /// Reads the whole file that name resolves to. Returns a buffer the caller
    /// frees with delete[], and its byte count in *size; an empty file gives a
    /// 0-byte buffer (not null). Null with *size 0 when the name does not resolve
    /// to a readable regular file; a name that resolves nowhere is never opened
    /// relative to the current directory.
    virtual unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);

    /// Reads one member (case-sensitive name) of a zip archive. Buffer and size
    /// as getFileData; null with *size 0 when the archive or member cannot be
    /// read or the member is damaged (its stored size disagrees with its data).
    virtual unsigned char* getFileDataFromZip(const char* zipFilePath, const char* fileName,
                                              unsigned long* size);

    /// The full path of the first existing match, or the name itself when it is
    /// absolute or found nowhere (misses are not cached). A name with a ".."
    /// component, or whose lookup-file replacement has one or is absolute, is
    /// refused with a log line and comes back unchanged, as not found (it
    /// could lead out of the resource and data folders).
    virtual std::string fullPathForFilename(const char* fileName);

    /// Reads a property list with "metadata"/"version" 1 and a "filenames"
    /// dictionary that maps requested names to the names to look for.
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    /// Retains the new dictionary (may be null) and releases the old one.
    virtual void setFilenameLookupDictionary(CCDictionary* dictionary);

    /// The folder of relativeFile (up to its last '/') followed by the looked-up
    /// name of fileName; no existence test. A name with a leading '/' is taken
    /// relative to that folder too (logged). The text lives in an autoreleased
    /// string, valid until the current autorelease pool drains.
    virtual const char* fullPathFromRelativeFile(const char* fileName, const char* relativeFile);

    /// Resolution sub-directories tried within each search path; '/' is added
    /// to non-empty entries and "" is appended when the list lacks it.
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& orders);
    /// Appends the directory as given (no '/' is added).
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();

    /// Replaces the search paths; relative entries stay relative to the resource
    /// root, the root itself is appended when missing, the writable root is not.
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    /// Appends the path twice: under the writable root, then under the resource
    /// root (an absolute path is appended twice as given).
    void addSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    /// The application's writable data folder, ending in '/'.
    virtual std::string getWritablePath() = 0;
    /// True when the path names an existing file or folder: an absolute path on
    /// disk, a relative one inside the resource root.
    virtual bool isFileExist(const std::string& filePath) = 0;
    /// True for paths beginning with '/'.
    virtual bool isAbsolutePath(const std::string& path);

    /// A flag kept for callers; nothing in the engine reads it.
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify();

    /// Builds the default search paths and resolution order; true.
    virtual bool init();

    /// The lookup dictionary's non-empty replacement for the name, else the name.
    virtual std::string getNewFilename(const char* filename);
    /// searchPath + the name's folder part + resolutionDirectory, then the
    /// file part; "" when that file does not exist.
    virtual std::string getPathForFilename(const std::string& filename,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    /// directory + filename when it exists, else "".
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename);

    /// A new dictionary (count 1, not autoreleased) read from the property list
    /// that filename resolves to; the base class has no reader and returns null.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    /// The same for a property list whose root is an array.
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils() = default;

    /// True when one of the '/'-separated components of path is "..".
    static bool climbsUp(const std::string& path);

    /// Optional requested name -> name to look for; retained, may be null.
    CCDictionary* filenameLookupDict = nullptr;
    /// Each entry is "" or ends in '/'.
    std::vector<std::string> searchResolutionsOrder;
    /// Each entry is "" or ends in '/'; relative entries lie in the resource root.
    std::vector<std::string> searchPaths;
    /// writable path + "Res/"; relative paths given to addSearchPath go under it too.
    std::string writableResRoot;
    /// Root of relative search paths inside the resource root; stays "".
    std::string defaultResRoot;
    /// Requested name -> resolved full path; hits only.
    std::unordered_map<std::string, std::string> fullPathCache;

    static CCFileUtils* s_sharedFileUtils;
    static bool s_bPopupNotify;

private:
    /// fullPathForFilename's search; false when the name was refused or found
    /// nowhere (path is then the name), true for a hit or an absolute name
    /// (not tested for existence).
    bool locate(const char* fileName, std::string& path);

    /// Makes the platform's subclass; defined by the platform layer.
    static CCFileUtils* createPlatformFileUtils();
};

}  // namespace engine
