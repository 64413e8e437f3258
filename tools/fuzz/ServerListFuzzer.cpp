// Feeds arbitrary bytes as the "server_list" text of an accepted account reply
// to the server-list record, as the login replies hand it over. A list it
// accepts must select one of the servers it offers.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/value.h>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/login/QD_ServerList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    // The record keeps its recent servers in the data folder: a scratch one.
    const std::string folder = "/tmp/server_list_fuzzer_" + std::to_string(getpid()) + "/";
    setenv("CLIENT_DATA_DIR", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Json::Value reply(Json::objectValue);
    reply["result"] = 0;
    reply["server_list"] = std::string(reinterpret_cast<const char*>(data), size);
    reply["login_ticket"] = "ticket";

    QD_ServerList* list = QD_ServerList::getInstance();
    if (list->initList(reply)) {
        const ServerListEntry* chosen = list->getServerListByID(static_cast<int>(list->getSelectServerId()));
        if (list->getServerCount() <= 0 || chosen == nullptr || chosen->host != list->getSelectHost()
            || chosen->port != list->getSelectPort())
            std::abort();
    }
    QD_ServerList::destroyInstance();
    return 0;
}
