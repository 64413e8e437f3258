// Feeds arbitrary bytes to the SDK's readers of outside input: the reply
// normaliser (server answer to the caller's dictionary), the recharge
// chooser's channel list read from that reply, and the project-file reader.
// Every reply must be an object whose "result" is a non-empty list of
// integers; a project never holds more than the text it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "PelkProject.h"
#include "Utility/PelkFormData.h"
#include "ViewControllers/RechargeCenter/PelkPaymentChannelList.h"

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

    // The channel list never grows past the reply's entries, and the filter
    // leaves no text-message channel.
    PelkPaymentChannelList channels = PelkPaymentChannelList::fromReply(reply);
    const size_t offered = reply["paies"].isArray() ? reply["paies"].size() : 0;
    if (channels.channels.size() > offered) std::abort();
    channels.filterForAmount(static_cast<int>(size % 1200) - 100);
    for (const PelkPaymentChannel& channel : channels.channels) {
        if (channel.type == 5) std::abort();
    }

    int fields = 0;
    const PelkProject project = PelkProject::fromProjectFileText(bytes, &fields);
    const size_t kept = project.projectId.size() + project.productId.size() + project.serverId.size();
    if (fields < 0 || kept > size) std::abort();
    if (pelk::encodeForm({{project.projectId, project.serverId}}).size() > 3 * size + 1) std::abort();
    return 0;
}
