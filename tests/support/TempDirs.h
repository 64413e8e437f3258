#pragma once

#include <string>

namespace testsupport {

/// A fresh temporary folder removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Absolute path, always ending in '/'.
    const std::string& path() const { return path_; }

    /// Writes (creating parent folders) a file below the folder; returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::string path_;
};

/// The two roots the file utilities are started with: a read-only stand-in for
/// the application bundle and the app's writable data folder.
struct ResourceRoots {
    TempDir bundle;
    TempDir writable;
};

/// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testsupport
