/*
 * Answers a game client's account, notice, server-list and resource calls over HTTP from the
 * shared WorldState. handle logs the request, checks its method and escapes, serves resource paths
 * without a lock, then takes the state mutex and picks a handler by exact path. The handlers and
 * record do not lock for themselves, so they must run under that mutex; handleActivation is a
 * second entry point that takes it too. Logins pass through checkLoginKey before loginReply issues
 * a ticket, and new accounts pass through mayCreate. Decisions on an account travel as a "result"
 * code with HTTP 200, while malformed, unknown or over-budget requests get an HTTP error status.
 */
#include "AccountService.h"

#include <json/json.h>

#include <cstdint>
#include <ctime>

namespace devserver {
namespace {

using peernet::HttpReply;
using peernet::HttpRequest;

std::string toJson(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

HttpReply accountReply(int status, const Json::Value& value) {
    HttpReply reply;
    reply.status = status;
    reply.headers.push_back("Content-Type: application/json; charset=utf-8");
    reply.body = toJson(value);
    return reply;
}

// A code's meaning depends on the route: 1 is an unknown account from a login but a taken name
// from create and bind.
HttpReply result(int code) {
    Json::Value body(Json::objectValue);
    body["result"] = code;
    return accountReply(200, body);
}

// The body has "error" and no "result", so it cannot be mistaken for a result code.
HttpReply failure(int status, const std::string& message) {
    Json::Value body(Json::objectValue);
    body["error"] = message;
    return accountReply(status, body);
}

/// Recorded calls kept, and the part of each query kept.
constexpr size_t kMaxRecorded = 100;
// With kMaxRecorded this bounds the recorded query text to 100 * 4096 = 409,600 bytes.
constexpr size_t kMaxRecordedQuery = 4096;
/// The part of a query or form body a log line shows.
constexpr size_t kAccountMaxLogged = 512;

/// The decoded value of the first parameter of that name, the query's before
/// the body's; false when absent.
template <typename P>
bool param(const P& params, const char* name, std::string& out) {
    return peernet::formValue(params.query, name, out) || peernet::formValue(params.form, name, out);
}

/// Whether a login key's "curtime" (the client's clock, in seconds) is
/// within kLoginKeySeconds of the server's: a key is good for that long
/// either way, so one that leaked does not open the account later.
bool freshCurtime(const std::string& curtime) {
    // Twelve digits keep the value below 10^12, so the sum cannot overflow int64_t. Signs and
    // spaces fail the digit test below.
    if (curtime.empty() || curtime.size() > 12) return false;
    int64_t seconds = 0;
    for (const char c : curtime) {
        if (c < '0' || c > '9') return false;
        seconds = seconds * 10 + (c - '0');
    }
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // Both ends are inclusive. With a window of 300 and a server time of 1000, 700 and 1300 pass
    // while 699 and 1301 fail.
    return seconds >= now - AccountService::kLoginKeySeconds && seconds <= now + AccountService::kLoginKeySeconds;
}

// Accepts 1 to 64 bytes of ASCII letters, digits and "_.@-". Bytes of multi-byte UTF-8 characters
// fall outside these ranges, so such names are refused.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.' || c == '@' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// Accepts only the shape of an MD5 in lower-case hex. Case matters because the stored text itself
// goes into the login hash, where "AB" and "ab" would give different keys.
bool isDigest(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// For values written between double quotes, which is why an apostrophe passes unchanged. Each
// input character is handled once, so "a&b" becomes "a&amp;b" and the added ampersand is not
// escaped again.
std::string xmlAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

AccountService::AccountService(WorldState& state, int gamePort, LogSink log, CreationBudget* budget)
    : m_state(state), m_gamePort(gamePort), m_log(std::move(log)), m_budget(budget) {}

// A null budget means no limit. Callers ask this last, just before adding an account, so requests
// refused for other reasons never reach the budget.
bool AccountService::mayCreate(const std::string& source, const char* what) {
    if (m_budget == nullptr || m_budget->take(source, CreationBudget::Kind::GameAccount)) return true;
    m_log(std::string(what) + " refused: its source made as many accounts as it may for now");
    return false;
}

std::string AccountService::serverListText() const {
    std::string text;
    for (const Server& server : m_state.world().servers) {
        if (!text.empty()) text += '\n';
        text += std::to_string(server.state) + "," + server.name + "," + std::to_string(server.id) + ",127.0.0.1," +
                std::to_string(m_gamePort);
    }
    return text;
}

std::string AccountService::miniVersionList() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ver>\n  <Signature Version=\"" +
           xmlAttribute(m_state.world().resourceVersion) + "\"/>\n</Ver>\n";
}

std::string AccountService::fullVersionList() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ver>\n  <Signature Version=\"" +
                       xmlAttribute(m_state.world().resourceVersion) + "\"/>\n";
    for (const ResourceFile& file : m_state.world().resourceFiles) {
        // Size is counted from the content that resource() sends, so the list and the download
        // agree.
        text += "  <File Name=\"" + xmlAttribute(file.name) + "\" Size=\"" + std::to_string(file.content.size()) +
                "\" Version=\"" + std::to_string(file.version) + "\" CheckSum=\"" + file.checksum + "\"/>\n";
    }
    return text + "</Ver>\n";
}

HttpReply AccountService::handle(const HttpRequest& request) {
    if (!request.error.empty()) {
        m_log("http 400 " + request.error);
        return failure(400, request.error);
    }
    const std::string path = request.path();
    // Only the first '?' splits the target: "/select?a=1?b" has the query "a=1?b".
    const size_t mark = request.target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
    const bool form = request.method == "POST";
    // Logged before the method and escape checks, so requests refused by those appear too. Query
    // and body go through maskSecrets because they can carry passwords and login keys.
    m_log("http " + request.method + " " + path + (query.empty() ? "" : "?" + maskSecrets(query, kAccountMaxLogged)) +
          (form && !request.body.empty() ? " " + maskSecrets(request.body, kAccountMaxLogged) : ""));
    if (request.method != "GET" && request.method != "POST") return failure(400, "unsupported method");
    static const std::string kNoForm;
    // Both arms are named strings, so no temporary is made that Params could be left referring to.
    // A GET's body is ignored.
    const Params params{query, form ? request.body : kNoForm};
    if (!peernet::validEscapes(query) || (form && !peernet::validEscapes(request.body))) {
        return failure(400, "bad percent escape");
    }

    static const std::string kResources = "/jn/chn/";
    // The prefix is 8 characters, so "/jn/chn/NewVer.xml" asks for "NewVer.xml". A path shorter
    // than the prefix compares unequal.
    if (path.compare(0, kResources.size(), kResources) == 0) return resource(path.substr(kResources.size()));

    // Held until the reply is built. A std::mutex is not recursive, so neither the handlers below
    // nor the log sink they call may lock it again.
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const World& world = m_state.world();
    if (path == "/update_info") {
        Json::Value body(Json::objectValue);
        body["type"] = world.gateType;
        body["version"] = world.gateVersion;
        body["url"] = world.gateUrl;
        return accountReply(200, body);
    }
    if (path == "/notice") {
        Json::Value body(Json::objectValue);
        body["result"] = 0;
        body["notice"] = world.notice;
        return accountReply(200, body);
    }
    if (path == "/server_list") {
        Json::Value body(Json::objectValue);
        body["result"] = 0;
        body["server_list"] = serverListText();
        return accountReply(200, body);
    }
    // Trailing slashes are part of the match: "/baseinfo" without one ends in the 404 below.
    if (path == "/baseinfo/") return baseInfo(params);
    if (path == "/guest") return guest(params, request.source);
    if (path == "/login_wrmp_ios") return sessionLogin(params);
    if (path == "/create/") return create(params, request.source);
    if (path == "/bind") return bind(params);
    if (path == "/select" || path == "/record_dev") {
        // Drops the leading slash, giving the kind "select" or "record_dev". Only the query is
        // kept, not a POST body.
        record(path.substr(1), query);
        return result(0);
    }
    return failure(404, "no route for " + path);
}

// Unlike handle, this accepts any method and never reads the body. The lock is taken only once the
// path is known to be "/active".
HttpReply AccountService::handleActivation(const HttpRequest& request) {
    if (!request.error.empty()) {
        m_log("activation 400 " + request.error);
        return failure(400, request.error);
    }
    const size_t mark = request.target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
    m_log("activation " + request.method + " " + request.path() + (query.empty() ? "" : "?" + maskSecrets(query, kAccountMaxLogged)));
    if (!peernet::validEscapes(query)) return failure(400, "bad percent escape");
    if (request.path() != "/active") return failure(404, "no route for " + request.path());
    std::lock_guard<std::mutex> lock(m_state.mutex);
    record("active", query);
    return result(0);
}

// All kinds share one list, so many calls of one kind push out older calls of the others.
void AccountService::record(const std::string& kind, const std::string& query) {
    // A long run keeps the latest calls only, each cut to a length.
    std::vector<std::pair<std::string, std::string>>& recorded = m_state.recorded;
    if (recorded.size() >= kMaxRecorded) recorded.erase(recorded.begin());
    recorded.emplace_back(kind, query.substr(0, kMaxRecordedQuery));
}

HttpReply AccountService::loginReply(AccountEntry& entry) {
    const std::string& ticket = m_state.issueTicket(entry);
    Json::Value body(Json::objectValue);
    body["result"] = 0;
    body["accid"] = entry.account.accid;
    // Sent as a JSON string, unlike the numeric "result".
    body["valid_time"] = std::to_string(entry.validTime);
    body["login_ticket"] = ticket;
    body["server_list"] = serverListText();
    return accountReply(200, body);
}

// Returns 0 for a good key, 1 for an unknown account, 2 for a stale or wrong key and 3 for a
// missing or empty parameter. After 2 entry points at the account although the login failed, so
// callers may use it only after 0.
int AccountService::checkLoginKey(const Params& params, const char* nameKey, AccountEntry*& entry, bool sdk) {
    std::string account, key, curtime;
    if (!param(params, nameKey, account) || !param(params, "loginkey", key) || !param(params, "curtime", curtime) ||
        account.empty() || key.empty() || curtime.empty()) {
        return 3;
    }
    entry = sdk ? m_state.findSdkAccount(account) : m_state.findByName(account);
    if (entry == nullptr) return 1;
    // The hash covers curtime as the text received, not as a number, so the client must hash
    // exactly the digits it sends. Account "bob" at "1700" hashes "bob", the password key, "1700"
    // and the login salt, in that order.
    if (!freshCurtime(curtime) || md5Hex(account + entry->passwordKey + curtime + m_state.salts().login) != key)
        return 2;
    return 0;
}

HttpReply AccountService::baseInfo(const Params& params) {
    AccountEntry* entry = nullptr;
    const int code = checkLoginKey(params, "account", entry);
    return code == 0 ? loginReply(*entry) : result(code);
}

HttpReply AccountService::guest(const Params& params, const std::string& source) {
    // The guest call names the device: a device gets its guest again, and
    // only a new guest counts against what its source may make.
    std::string device;
    // The return value is not checked, so a call without "devid" is still answered.
    param(params, "devid", device);
    AccountEntry* known = m_state.guestOf(device);
    if (known == nullptr && !mayCreate(source, "guest"))
        return failure(429, "too many accounts made from here; try again later");
    AccountEntry& entry = known != nullptr ? *known : m_state.guestFor(device);
    Json::Value body(Json::objectValue);
    // Here 1 accompanies success, where the other account calls use 0.
    body["result"] = 1;
    body["account"] = entry.account.name;
    body["password"] = entry.account.password;
    return accountReply(200, body);
}

HttpReply AccountService::sessionLogin(const Params& params) {
    // A session names its account; the login key proves it, as for the
    // account login: naming an account alone gets no ticket. The publisher
    // SDK's accounts are a name space of their own, keyed by the token of
    // their latest SDK login; any other name is a game account's.
    std::string name;
    // A missing sessionID leaves sdk false, and checkLoginKey then reads the parameter again and
    // returns 3.
    const bool sdk = param(params, "sessionID", name) && m_state.findSdkAccount(name) != nullptr;
    AccountEntry* entry = nullptr;
    const int code = checkLoginKey(params, "sessionID", entry, sdk);
    return code == 0 ? loginReply(*entry) : result(code);
}

HttpReply AccountService::create(const Params& params, const std::string& source) {
    std::string account, password;
    if (!param(params, "account", account) || !param(params, "password", password) || account.empty() ||
        !isDigest(password)) {
        return result(2);
    }
    if (!plainName(account)) return result(3);
    // The caller's lock spans this lookup and addAccount, so two simultaneous requests cannot both
    // find the name free.
    if (m_state.findByName(account) != nullptr) return result(1);
    if (!mayCreate(source, "create/")) return failure(429, "too many accounts made from here; try again later");
    m_state.addAccount(account, password, false);
    return result(0);
}

// Renames the existing entry and gives it a new password key instead of adding an account, so no
// creation budget is used. Results are 2 for missing or malformed parameters, 4 for an unknown
// account or a bad key, 3 for a name plainName refuses and 1 for a taken one.
HttpReply AccountService::bind(const Params& params) {
    std::string account, key, curtime, newAccount, newPassword;
    if (!param(params, "account", account) || !param(params, "loginkey", key) || !param(params, "curtime", curtime) ||
        !param(params, "newaccount", newAccount) || !param(params, "newpassword", newPassword) ||
        !isDigest(newPassword) || newAccount.empty()) {
        return result(2);
    }
    AccountEntry* entry = m_state.findByName(account);
    if (entry == nullptr || !freshCurtime(curtime) ||
        md5Hex(account + entry->passwordKey + curtime + m_state.salts().login) != key) {
        return result(4);
    }
    if (!plainName(newAccount)) return result(3);
    // Keeping the current name is allowed: binding "bob" to "bob" changes only the password and
    // the guest flag.
    if (newAccount != account && m_state.findByName(newAccount) != nullptr) return result(1);
    // Every check comes before this first write, so a refused bind leaves the entry unchanged.
    entry->account.name = newAccount;
    entry->account.guest = false;
    entry->account.password.clear();
    // Later login keys must be made from the new digest; ones made from a different old digest no
    // longer match.
    entry->passwordKey = newPassword;
    return result(0);
}

// Names are compared with entries in memory and never used as file paths, so "../x" matches only
// an entry of that very name. The two version lists are tested first and win over a resource file
// of the same name.
HttpReply AccountService::resource(const std::string& name) {
    HttpReply reply;
    if (name == "MiniVer.xml" || name == "NewVer.xml") {
        reply.headers.push_back("Content-Type: text/xml; charset=utf-8");
        reply.body = name == "MiniVer.xml" ? miniVersionList() : fullVersionList();
        return reply;
    }
    // The world is not changed after start, so its files need no lock.
    for (const ResourceFile& file : m_state.world().resourceFiles) {
        if (file.name == name) {
            reply.headers.push_back("Content-Type: application/octet-stream");
            reply.body = file.content;
            return reply;
        }
    }
    return failure(404, "no resource " + name);
}

}  // namespace devserver
