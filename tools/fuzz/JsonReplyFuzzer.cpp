// Feeds arbitrary bytes as the body of an account-server HTTP reply to the
// JSON reader the reply handlers use (jsoncpp's Json::Reader over the whole
// body), then hands every parsed reply to the server-list record as the login
// replies do.
//
// jsoncpp throws (Json::RuntimeError) for arrays or objects nested deeper than
// its limit of 1000, e.g. a body of 1001 '[': a handler must catch
// Json::Exception around the parse and treat the body as unreadable, as done
// here; it must also read members only after checking their type, since the
// typed reads (asInt, asString) and member lookups on non-objects throw.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <json/reader.h>
#include <json/value.h>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/login/QD_ServerList.h"

namespace {

/// True when the body parsed; false for malformed text and for the
/// exceptions jsoncpp raises on hostile input.
bool parseReply(const std::string& body, Json::Value& reply)
{
    try {
        // The reply handlers use the classic reader, deprecated in favour of
        // CharReader but the same parser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Json::Reader reader;
#pragma GCC diagnostic pop
        return reader.parse(body, reply);
    } catch (const Json::Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    const std::string folder = "/tmp/json_reply_fuzzer_" + std::to_string(getpid()) + "/";
    setenv("CLIENT_DATA_DIR", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Json::Value reply;
    if (!parseReply(std::string(reinterpret_cast<const char*>(data), size), reply))
        return 0;
    QD_ServerList::getInstance()->initList(reply);
    QD_ServerList::destroyInstance();
    return 0;
}
