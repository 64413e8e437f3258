#pragma once

// Fresh temporary roots behind the process's file utilities for one scope.

#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/TempDirs.h"

namespace testsupport {

/// Starts the file utilities over a fresh bundle and writable folder: the
/// shared instance is purged on construction (so the next one sees these
/// roots) and again on destruction, when the roots are cleared. As a fixture
/// member it spans the fixture's SetUp and TearDown.
struct FileUtilsRoots : ResourceRoots {
    FileUtilsRoots() {
        engine::CCFileUtilsLinux::setResourceRoots(bundle.path(), writable.path());
        engine::CCFileUtils::purgeFileUtils();
    }
    ~FileUtilsRoots() {
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setResourceRoots("", "");
    }
    FileUtilsRoots(const FileUtilsRoots&) = delete;
    FileUtilsRoots& operator=(const FileUtilsRoots&) = delete;
};

}  // namespace testsupport
