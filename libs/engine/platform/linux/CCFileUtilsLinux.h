#pragma once

// File lookup on Linux. The application bundle is a read-only resource folder
// and the writable path a user data folder, both chosen once at start-up:
// from setResourceRoots(), else from the environment (CLIENT_RESOURCE_DIR,
// CLIENT_DATA_DIR), else "Resources/" next to the executable and
// $XDG_DATA_HOME (or ~/.local/share) + "/monster-client/" (without a home,
// "/tmp/monster-client-<uid>/"). The data folder is made 0700 and must be the
// user's own: one another user owns or may write to (or, under /tmp, a link)
// is refused with a log line, and the run uses a new private folder instead.
// Property lists are read and written as XML.

#include <string>

#include "platform/CCFileUtils.h"

namespace engine {

class CCFileUtilsLinux : public CCFileUtils {
public:
    /// Chooses the roots of the next instance made (the shared one after
    /// purgeFileUtils()). Relative roots are made absolute against the current
    /// folder now; a trailing '/' is added; an empty text keeps the default.
    static void setResourceRoots(const std::string& resourceRoot, const std::string& writablePath);

    CCFileUtilsLinux();
    ~CCFileUtilsLinux() override = default;

    /// The data folder, absolute and ending in '/'; created (0700) when missing.
    std::string getWritablePath() override;
    /// Absolute paths are tested on disk; relative ones inside the resource root
    /// (false for one with a ".." component).
    bool isFileExist(const std::string& filePath) override;
    /// An absolute directory is tested on disk; a relative one is a folder of the
    /// resource root. "" when the file is not there (or filename is empty), and
    /// for a relative directory and file with a ".." component.
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) override;
    /// Never null: an empty dictionary when the file is missing, is not a
    /// property list or its root is not a dictionary (the last two are logged).
    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
    /// Never null: an empty array unless the file's root is an array.
    CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;

    /// The read-only resource folder, absolute and ending in '/'.
    const std::string& getResourceRoot() const { return m_resourceRoot; }

private:
    std::string m_resourceRoot;
    std::string m_writablePath;
};

}  // namespace engine
