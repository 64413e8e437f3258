// Feeds arbitrary bytes to the updater's version-list reader (over the SAX
// parser), then through the version order and the name check the updater
// applies to what it read. Nothing may crash or hang; the order must be
// antisymmetric.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/login/FileInfo.h"
#include "model/login/VerFileInfo.h"
#include "model/login/VersionManager.h"
#include "platform/CCCommon.h"

namespace {
void quiet(const char*, void*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fillGameSeams();
    engine::CCLogSetSink(&quiet, nullptr);
    VerFileInfo* info = VerFileInfo::formatWithText(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    if (info) {
        engine::CCArray* files = info->getFileInfo();
        for (unsigned int i = 0; i < files->count(); ++i) {
            auto* file = static_cast<FileInfo*>(files->objectAtIndex(i));
            engine::VersionManager::isSafeName(file->name);
            const int forward = engine::VersionManager::compareVersions(info->getVersion(), file->checksum);
            const int backward = engine::VersionManager::compareVersions(file->checksum, info->getVersion());
            if ((forward > 0) != (backward < 0) || (forward == 0) != (backward == 0)) std::abort();
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
