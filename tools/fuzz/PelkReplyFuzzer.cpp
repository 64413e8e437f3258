// Feeds arbitrary bytes to the SDK's two readers of outside input: the reply
// normaliser (server answer to the caller's dictionary) and the project-file
// reader. Every reply must be an object whose "result" is a non-empty list of
// integers; a project never holds more than the text it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "PelkProject.h"
#include "Utility/PelkFormData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const Json::Value reply = pelk::replyFromAnswer(bytes);
    if (!reply.isObject() || reply.isMember("codes")) std::abort();
    const Json::Value& result = reply["result"];
    if (!result.isArray() || result.empty()) std::abort();
    for (const Json::Value& code : result) {
        if (!code.isInt()) std::abort();
    }
    (void)pelk::firstResultCode(reply);
    (void)pelk::resultCodesText(reply);

    int fields = 0;
    const PelkProject project = PelkProject::fromProjectFileText(bytes, &fields);
    const size_t kept = project.projectId.size() + project.productId.size() + project.serverId.size();
    if (fields < 0 || kept > size) std::abort();
    if (pelk::encodeForm({{project.projectId, project.serverId}}).size() > 3 * size + 1) std::abort();
    return 0;
}
