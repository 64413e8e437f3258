/*
 * Builds the addresses and the form body of the account calls, queues them on the HTTP client and
 * turns JSON replies into plain values. passwordKey makes the key that loginKey hashes with the
 * account and the time, and the URL builders put the result beside that same time. On the way back
 * readResponse yields the JSON object that the other readers take. Readers work on locals and
 * assign their outputs only on success, so a refused reply leaves the caller's values as they
 * were. Nothing is stored here: base addresses and salts come from the shared settings at each
 * call.
 */
#include "model/login/AccountProtocol.h"

#include <json/json.h>

#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ClientSettings.h"
#include "Common/md5.h"
#include "OCandCppHelper.h"
#include "model/base/NSGameHelper.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"

namespace AccountProtocol {

namespace {

const client::ClientSettings& settings() { return client::ClientSettings::shared(); }

// Building a std::string from a null pointer is undefined, so a null platform text becomes an
// empty one.
std::string accountText(const char* value) { return value ? value : ""; }

// The result points into the reply and lives no longer than it does; null means the member is
// missing. JsonCpp's find expects an object, so callers check isObject first, directly or through
// readResult.
const Json::Value* member(const Json::Value& reply, const char* name) {
    return reply.find(name, name + std::char_traits<char>::length(name));
}

/// A member present with another type than string refuses the reply; a
/// missing one reads "".
bool stringMember(const Json::Value& reply, const char* name, std::string& out) {
    const Json::Value* value = member(reply, name);
    // An explicit JSON null counts as missing, not as a wrong type.
    if (!value || value->isNull()) {
        out.clear();
        return true;
    }
    if (!value->isString()) return false;
    out = value->asString();
    return true;
}

}  // namespace

std::string urlEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a UTF-8 byte such as 0xE5 would be negative and index outside the
        // table; as unsigned it splits into 14 and 5 and is written as %E5.
        const auto byte = static_cast<unsigned char>(c);
        // The ranges are spelled out so that the locale has no say in which bytes stay unescaped.
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string md5Hex(const std::string& bytes) {
    // 32 hexadecimal digits and a terminator, zero-filled so that the text always ends.
    char digest[33] = {};
    // Longer inputs than INT_MAX never reach here: account texts are short.
    const int length = bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                           ? std::numeric_limits<int>::max()
                           : static_cast<int>(bytes.size());
    GetMD5Code(bytes.data(), length, digest);
    return digest;
}

std::string passwordDigest(const std::string& password) { return md5Hex(password + settings().passwordSalt); }

std::string passwordKey(const std::string& password, bool guest) {
    return guest ? password : passwordDigest(password);
}

// The parts are joined without separators, in this order: account "ab", key "K" and time 5 hash as
// "abK5" followed by the salt. Any change of order or format gives a different key.
std::string loginKey(const std::string& account, const std::string& passwordKey, long curtime) {
    return md5Hex(account + passwordKey + std::to_string(curtime) + settings().loginSalt);
}

long currentTime() { return static_cast<long>(std::time(nullptr)); }

std::string noticeUrl() { return settings().versionServer + "notice?type=1"; }

std::string serverListUrl() {
    return settings().accountServer + "server_list?srctype=" + std::to_string(NSGameHelper::getSrcType()) +
           "&version=" + urlEncode(accountText(OCandCppHelper::getVervion()));
}

std::string accountLoginUrl(const std::string& account, const std::string& passwordKey, long curtime,
                            bool withVersion) {
    std::string url = settings().accountServer + "baseinfo/?account=" + urlEncode(account) +
                      "&loginkey=" + loginKey(account, passwordKey, curtime) + "&curtime=" + std::to_string(curtime);
    if (withVersion) url += "&version=" + urlEncode(accountText(OCandCppHelper::getVervion()));
    return url;
}

std::string guestUrl() {
    const std::string device = urlEncode(accountText(OCandCppHelper::getUniString()));
    return settings().accountServer + "guest?macaddr=" + device + "&devid=" + device +
           "&version=" + urlEncode(accountText(OCandCppHelper::getVervion()));
}

std::string sessionLoginUrl(const std::string& sessionName, const std::string& sessionToken) {
    std::string proof;
    if (!sessionToken.empty()) {
        // One clock reading serves both the digest and the curtime field; two readings could fall
        // on either side of a second, and the key would then not match the time sent.
        const long curtime = currentTime();
        proof = "&loginkey=" + loginKey(sessionName, sessionToken, curtime) + "&curtime=" + std::to_string(curtime);
    }
    return settings().accountServer + "login_wrmp_ios?sessionID=" + urlEncode(sessionName) + proof +
           "&devid=" + urlEncode(accountText(OCandCppHelper::getUniString())) +
           "&version=" + urlEncode(accountText(OCandCppHelper::getVervion()));
}

std::string createUrl() { return settings().accountServer + "create/"; }

// The password goes in as its digest, which is plain hexadecimal and needs no percent-encoding,
// unlike the other values.
std::string createBody(const std::string& account, const std::string& password, const std::string& phone) {
    return "account=" + urlEncode(account) + "&password=" + passwordDigest(password) + "&phoneNum=" +
           urlEncode(phone) + "&devid=" + urlEncode(accountText(OCandCppHelper::getUniString()));
}

std::string bindUrl(const std::string& account, const std::string& passwordKey, long curtime,
                    const std::string& newAccount, const std::string& newPassword, const std::string& phone) {
    return settings().accountServer + "bind?account=" + urlEncode(account) +
           "&loginkey=" + loginKey(account, passwordKey, curtime) + "&curtime=" + std::to_string(curtime) +
           "&newaccount=" + urlEncode(newAccount) + "&newpassword=" + passwordDigest(newPassword) +
           "&phoneNum=" + urlEncode(phone);
}

std::string selectUrl(const std::string& accountId, unsigned serverId) {
    return settings().accountServer + "select?accid=" + urlEncode(accountId) +
           "&serverID=" + std::to_string(serverId);
}

std::string recordDeviceUrl(const std::string& accountId) {
    return settings().pushServer + "record_dev?accid=" + urlEncode(accountId) +
           "&devid=" + urlEncode(accountText(OCandCppHelper::getDeviceTocken()));
}

bool parseObject(const char* body, std::size_t length, Json::Value& out) {
    if (!body || length == 0) return false;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string error;
    // The reader throws on nesting deeper than its limit; that is a bad body too.
    try {
        if (!reader->parse(body, body + length, &root, &error)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // An array, a number or a string is valid JSON too, but the readers look members up by name
    // and need an object.
    if (!root.isObject()) return false;
    out.swap(root);
    return true;
}

bool readResponse(void* response, Json::Value& out) {
    auto* finished = static_cast<engine::extension::CCHttpResponse*>(response);
    if (!finished || finished->getResponseCode() != 200) return false;
    const std::vector<char>* body = finished->getResponseData();
    if (!body || !parseObject(body->data(), body->size(), out)) {
        // The body stays out of the log, since a guest reply carries a password.
        engine::CCLog("account server: the reply is not understood");
        return false;
    }
    return true;
}

bool readResult(const Json::Value& reply, int& result) {
    if (!reply.isObject()) return false;
    const Json::Value* value = member(reply, "result");
    if (!value || !value->isNumeric()) return false;
    // A fraction such as 1.5 or a number such as 3000000000 does not fit an int and becomes -1. So
    // 0.5 is not cut down to 0, which would pass for a successful login.
    result = value->isInt() ? value->asInt() : -1;
    return true;
}

bool readLoginReply(const Json::Value& reply, LoginReply& out) {
    int result = 0;
    if (!readResult(reply, result)) return false;
    LoginReply read;
    read.result = result;
    // The other members are read only on success; with any other result accountId stays empty and
    // validTime 0.
    if (result == 0) {
        const Json::Value* accid = member(reply, "accid");
        if (accid && !accid->isNull()) {
            // A negative number or one above 4294967295 refuses the whole reply, while a missing
            // or null accid reads as "0".
            if (!accid->isUInt()) return false;
            read.accountId = std::to_string(accid->asUInt());
        } else {
            read.accountId = "0";
        }
        std::string validTime;
        std::string ticket;
        if (!stringMember(reply, "valid_time", validTime) || !stringMember(reply, "login_ticket", ticket))
            return false;
        // The time arrives as decimal text: "3600" gives 3600, and an empty text or one without
        // leading digits gives 0.
        read.validTime = static_cast<uint32_t>(std::strtoul(validTime.c_str(), nullptr, 10));
    }
    out = read;
    return true;
}

bool readGuestReply(const Json::Value& reply, int& result, std::string& account, std::string& password) {
    int read = 0;
    if (!readResult(reply, read)) return false;
    // Success is 1 here, whereas a login reply uses 0. With any other number the result is still
    // reported, but account and password keep what the caller had in them.
    if (read == 1) {
        std::string name;
        std::string key;
        if (!stringMember(reply, "account", name) || !stringMember(reply, "password", key)) return false;
        account = name;
        password = key;
    }
    result = read;
    return true;
}

bool readNotice(const Json::Value& reply, std::string& notice) {
    if (!reply.isObject()) return false;
    return stringMember(reply, "notice", notice);
}

// The same number means different things in the two tables: 1 is an unknown account here and an
// account that already exists in registrationFailureText. The -1 of readResult falls to the
// default text in both.
const char* loginFailureText(int result) {
    switch (result) {
    case 1: return "帐号不存在";
    case 2: return "账号或密码不正确";
    case 3: return "格式错误";
    default: return "连接服务器失败,请确认网络连接";
    }
}

const char* registrationFailureText(int result) {
    switch (result) {
    case 1: return "帐号已存在";
    case 2: return "格式错误";
    case 3: return "帐号名称有非法字符";
    case 4: return "验证失败";
    default: return "未知错误";
    }
}

void send(const std::string& url, const char* tag, const std::string& postBody, engine::CCObject* target,
          engine::NodeDataSelector selector) {
    auto* request = new engine::extension::CCHttpRequest();
    // The body alone decides the method, so a POST with an empty body cannot be sent through here.
    if (postBody.empty()) {
        request->setRequestType(engine::extension::CCHttpRequest::kHttpGet);
    } else {
        request->setRequestType(engine::extension::CCHttpRequest::kHttpPost);
        request->setRequestData(postBody.data(), static_cast<unsigned int>(postBody.size()));
    }
    request->setUrl(url.c_str());
    request->setTag(tag);
    // Without both target and selector no callback is set, and the reply goes unnoticed by the
    // caller.
    if (target && selector) request->setResponseCallback(target, selector);
    engine::extension::CCHttpClient::getInstance()->send(request);
    // Gives up the reference that came with new; the request must not be touched after this.
    request->release();
}

}  // namespace AccountProtocol
