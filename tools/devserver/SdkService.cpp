#include "SdkService.h"

#include <json/json.h>

#include <utility>

namespace devserver {
namespace {

using peernet::HttpReply;
using peernet::HttpRequest;

/// The part of a form a log line shows.
constexpr size_t kMaxLogged = 512;
/// Guest accounts made in one run at most: the world is for one player.
constexpr unsigned kMaxGuests = 10000;

HttpReply jsonReply(int status, const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    HttpReply reply;
    reply.status = status;
    reply.headers.push_back("Content-Type: application/json; charset=utf-8");
    reply.body = Json::writeString(writer, value);
    return reply;
}

HttpReply codes(int code) {
    Json::Value body(Json::objectValue);
    body["codes"].append(code);
    return jsonReply(200, body);
}

/// A refusal the client reads as its failure reply: no "codes".
HttpReply refuse(int status, const std::string& why) {
    Json::Value body(Json::objectValue);
    body["error"] = why;
    return jsonReply(status, body);
}

bool isUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = -1;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
        }
        if (extra < 0 || (extra == 1 && lead < 0xC2) || text.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

/// The keys each endpoint needs, in the order the client sends them.
const std::map<std::string, std::vector<const char*>>& requiredKeys() {
    static const std::map<std::string, std::vector<const char*>> keys = {
        {"lgn.lg", {"loginName", "password", "projectId", "productId", "deviceId", "serverId", "market"}},
        {"reg.lg", {"loginName", "password", "projectId", "productId", "serverId", "deviceId", "imsi", "market"}},
        {"alg.lg", {"projectId", "productId", "serverId", "deviceId", "imsi", "market"}},
        {"cpd.do", {"loginName", "password", "newPassword"}},
        {"dsyn.do",
         {"projectId", "loginName", "systemVersion", "deviceType", "imei", "imsi", "latitude", "longtitude", "netType",
          "sdkVersion"}},
        {"gpm.do", {}},
        {"gpl.do", {"serverId"}},
    };
    return keys;
}

}  // namespace

SdkService::SdkService(const SdkData& data, LogSink log, AccountMade accountMade)
    : m_payMessages(data.payMessages),
      m_payChannels(data.payChannels),
      m_payHelp(data.payHelp),
      m_payTel(data.payTel),
      m_log(std::move(log)), m_accountMade(std::move(accountMade)) {
    for (const SdkAccount& account : data.accounts) m_passwords[account.name] = account.password;
}

HttpReply SdkService::handle(const HttpRequest& request) {
    if (!request.error.empty()) {
        m_log("sdk 400 " + request.error);
        return refuse(400, request.error);
    }
    const std::string endpoint = request.path().substr(std::string(kBase).size());
    m_log("sdk " + request.method + " " + endpoint +
          (request.body.empty() ? "" : " " + maskSecrets(request.body, kMaxLogged)));
    const auto keys = requiredKeys().find(endpoint);
    if (keys == requiredKeys().end()) return refuse(404, "no SDK endpoint " + endpoint);
    if (request.method != "POST") return refuse(400, "SDK requests are POSTs");
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!request.body.empty() && !peernet::parseForm(request.body, pairs)) return refuse(400, "the body is not a form");
    Form form;
    for (const auto& pair : pairs) {
        if (!isUtf8(pair.first) || !isUtf8(pair.second)) return refuse(400, "a form value is not UTF-8");
        form.emplace(pair.first, pair.second);
    }
    for (const char* key : keys->second) {
        if (form.count(key) == 0) return refuse(400, std::string("missing ") + key);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (endpoint == "lgn.lg") return login(form);
    if (endpoint == "reg.lg") return registerAccount(form);
    if (endpoint == "alg.lg") return guest();
    if (endpoint == "cpd.do") return changePassword(form);
    if (endpoint == "dsyn.do") return deviceRecord(form);
    if (endpoint == "gpl.do") return payChannels();
    return payMessages();
}

HttpReply SdkService::login(const Form& form) {
    const auto account = m_passwords.find(form.at("loginName"));
    if (account == m_passwords.end()) return codes(1);
    return codes(account->second == form.at("password") ? 0 : 2);
}

HttpReply SdkService::registerAccount(const Form& form) {
    const std::string& name = form.at("loginName");
    if (name.empty() || form.at("password").empty()) return codes(3);
    if (m_passwords.count(name) != 0) return codes(2);
    m_passwords[name] = form.at("password");
    if (m_accountMade) m_accountMade(name);
    return codes(0);
}

HttpReply SdkService::guest() {
    std::string name;
    while (m_nextGuest <= kMaxGuests) {
        const std::string digits = std::to_string(1000000 + m_nextGuest++);
        if (m_passwords.count("g" + digits) == 0) {
            name = "g" + digits;
            break;
        }
    }
    if (name.empty()) return codes(1);
    const std::string password = "p" + name.substr(1);
    m_passwords[name] = password;
    if (m_accountMade) m_accountMade(name);
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["username"] = name;
    body["password"] = password;
    return jsonReply(200, body);
}

HttpReply SdkService::changePassword(const Form& form) {
    const auto account = m_passwords.find(form.at("loginName"));
    if (account == m_passwords.end()) return codes(1);
    if (account->second != form.at("password")) return codes(2);
    if (form.at("newPassword").empty()) return codes(3);
    account->second = form.at("newPassword");
    return codes(0);
}

HttpReply SdkService::deviceRecord(const Form& form) {
    if (m_deviceRecords.size() >= 100) m_deviceRecords.erase(m_deviceRecords.begin());
    m_deviceRecords.push_back(form.at("loginName"));
    return codes(0);
}

HttpReply SdkService::payMessages() {
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["payMessages"] = Json::Value(Json::arrayValue);
    for (const auto& entry : m_payMessages) {
        Json::Value message(Json::objectValue);
        message["url"] = entry.first;
        message["message"] = entry.second;
        body["payMessages"].append(message);
    }
    return jsonReply(200, body);
}

HttpReply SdkService::payChannels() {
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["paies"] = Json::Value(Json::arrayValue);
    for (const SdkPayChannel& channel : m_payChannels) {
        Json::Value entry(Json::objectValue);
        entry["type"] = channel.type;
        entry["desc"] = channel.desc;
        body["paies"].append(entry);
    }
    body["payServerDesc"] = m_payHelp;
    body["tel"] = m_payTel;
    return jsonReply(200, body);
}

std::vector<std::string> SdkService::deviceRecords() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceRecords;
}

}  // namespace devserver
