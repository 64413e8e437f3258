// Feeds arbitrary bytes, as the body of a 200 reply, to the account server's
// reply readers the login windows use. Nothing may crash, hang or throw; a
// reader succeeds only for a JSON object whose members have their types.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/json.h>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/login/AccountProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fillGameSeams();
    static const bool quiet = (fuzz::silenceEngineLog(), true);
    (void)quiet;
    Json::Value reply;
    if (!AccountProtocol::parseObject(reinterpret_cast<const char*>(data), size, reply)) return 0;
    if (!reply.isObject()) std::abort();
    AccountProtocol::LoginReply login;
    if (AccountProtocol::readLoginReply(reply, login) && login.result == 0 && login.accountId.empty()) std::abort();
    int result = 0;
    AccountProtocol::readResult(reply, result);
    std::string account;
    std::string password;
    AccountProtocol::readGuestReply(reply, result, account, password);
    std::string notice;
    AccountProtocol::readNotice(reply, notice);
    AccountProtocol::loginFailureText(result);
    AccountProtocol::registrationFailureText(result);
    return 0;
}
