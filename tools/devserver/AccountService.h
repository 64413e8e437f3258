#pragma once

// The HTTP side of the dev server: the version gate, the notice, every
// account call with its login-key check, the server choice and device
// record, the resource lists and files, and (on its own port) the install
// ping. Every account reply is a JSON object with "result".

#include "Log.h"
#include "WorldState.h"
#include "net/HttpServer.h"

namespace devserver {

class AccountService {
public:
    /// `state` and `log` are not owned and outlive the service; `gamePort` is
    /// the port every offered server points at.
    AccountService(WorldState& state, int gamePort, LogSink log);

    /// The main HTTP port's handler.
    peernet::HttpReply handle(const peernet::HttpRequest& request);
    /// The activation port's handler (the install ping).
    peernet::HttpReply handleActivation(const peernet::HttpRequest& request);

    /// The "server_list" text: "state,name,id,127.0.0.1,port" lines.
    std::string serverListText() const;
    /// The resource lists as served.
    std::string miniVersionList() const;
    std::string fullVersionList() const;

private:
    /// A request's query and form body, decoded only for the values asked.
    struct Params {
        const std::string& query;
        const std::string& form;
    };
    /// Checks "loginkey" against the account named by the parameter `nameKey`
    /// (a game account, or with `sdk` the SDK's) and "curtime": 0 and the
    /// account, else the login's result code.
    int checkLoginKey(const Params& params, const char* nameKey, AccountEntry*& entry, bool sdk = false);
    /// Keeps a recorded call, the oldest going beyond the bound.
    void record(const std::string& kind, const std::string& query);

    peernet::HttpReply loginReply(AccountEntry& entry);
    peernet::HttpReply baseInfo(const Params& params);
    peernet::HttpReply guest(const Params& params);
    peernet::HttpReply sessionLogin(const Params& params);
    peernet::HttpReply create(const Params& params);
    peernet::HttpReply bind(const Params& params);
    peernet::HttpReply resource(const std::string& name);

    WorldState& m_state;
    int m_gamePort;
    LogSink m_log;
};

}  // namespace devserver
