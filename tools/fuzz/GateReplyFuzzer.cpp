// Feeds arbitrary bytes to the client-version gate's reply reader and the
// version comparison it leads to. Nothing may crash, hang or throw.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "features/login/QD_SceneLoginBackground.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fillGameSeams();
    static const bool quiet = (fuzz::silenceEngineLog(), true);
    (void)quiet;
    std::string type;
    std::string version;
    std::string url;
    if (QD_SceneLoginBackground::readGateReply(reinterpret_cast<const char*>(data), size, type, version, url)) {
        QD_SceneLoginBackground::needsUpdate(version, "1.0.5");
        QD_SceneLoginBackground::needsUpdate(version, url);
    }
    return 0;
}
