#pragma once

// Shared set-up of the game's benchmarks: the headless director over the
// sample resources with the layout loaders. Every game benchmark program
// also fills the game's seams before its first case (GameBenchMain.cpp).

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "EngineBenchSupport.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace benchsupport {

/// The headless director over the sample resources under `root` (written
/// into "/tmp"), with the layout loaders; false without a GL context. Once
/// per program.
inline bool startWithSampleResources(const char* root) {
    static const bool started = [root] {
        engine::CCFileUtilsLinux::setResourceRoots(root, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return startHeadlessDirector() != nullptr;
    }();
    return started;
}

}  // namespace benchsupport
