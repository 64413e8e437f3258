#pragma once

#include <cstdint>

// The HTTP side of the dev server: the version gate, the notice, every
// account call with its login-key check, the server choice and device
// record, the resource lists and files, and (on its own port) the install
// ping. Every account reply is a JSON object with "result".

#include "CreationBudget.h"
#include "Log.h"
#include "WorldState.h"
#include "net/HttpServer.h"

namespace devserver {

class AccountService {
public:
    /// Seconds a login key is good for either side of the server's clock:
    /// the client makes a new one from its clock at each login.
    static constexpr int64_t kLoginKeySeconds = 300;

    /// `state` and `log` are not owned and outlive the service; `gamePort` is
    /// the port every offered server points at. `budget` (not owned; null:
    /// unbounded) bounds the accounts each source makes ("guest", "create/"):
    /// beyond it the request is answered 429.
    AccountService(WorldState& state, int gamePort, LogSink log, CreationBudget* budget = nullptr);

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
    /// (a game account, or with `sdk` the SDK's) and "curtime", which must be
    /// within kLoginKeySeconds of the server's clock: 0 and the account, else
    /// the login's result code (2 for a key of another time).
    int checkLoginKey(const Params& params, const char* nameKey, AccountEntry*& entry, bool sdk = false);
    /// Keeps a recorded call, the oldest going beyond the bound.
    void record(const std::string& kind, const std::string& query);

    peernet::HttpReply loginReply(AccountEntry& entry);
    peernet::HttpReply baseInfo(const Params& params);
    peernet::HttpReply guest(const Params& params, const std::string& source);
    peernet::HttpReply sessionLogin(const Params& params);
    peernet::HttpReply create(const Params& params, const std::string& source);
    /// Whether `source` may make one more game account; logs a refusal.
    bool mayCreate(const std::string& source, const char* what);
    peernet::HttpReply bind(const Params& params);
    peernet::HttpReply resource(const std::string& name);

    WorldState& m_state;
    int m_gamePort;
    LogSink m_log;
    CreationBudget* m_budget;
};

}  // namespace devserver
