#pragma once

// What the login road sends to the account and push servers and how it reads
// their replies. Addresses are built from the settings' base addresses; every
// query and form value is percent-encoded (UTF-8, unreserved characters kept),
// while digests are computed over the raw values. Readers never throw: a body
// that is not a JSON object, lacks "result" or has a member of another type
// than expected is refused (false) and counts as the call's transport failure.
// Account URLs, bodies, keys and passwords are secrets: nothing here logs them.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "cocoa/CCObject.h"

namespace Json {
class Value;
}

namespace AccountProtocol {

// Request tags, as the handlers tell their replies apart.
constexpr const char* kTagNotice = "request server notice";
constexpr const char* kTagServerList = "get server list";
constexpr const char* kTagGuest = "guest login";
constexpr const char* kTagCreate = "acc create";
constexpr const char* kTagBind = "geuest bind";
constexpr const char* kTagServerChoice = "send serverid";

/// Percent-encodes every byte but ASCII letters, digits and "-._~".
std::string urlEncode(const std::string& value);
/// Lower-case hexadecimal MD5 of the bytes (32 characters).
std::string md5Hex(const std::string& bytes);
/// MD5(password + password salt): a registered account's password key and
/// the new password of registration and binding.
std::string passwordDigest(const std::string& password);
/// The password key: the guest password itself for a guest, else passwordDigest.
std::string passwordKey(const std::string& password, bool guest);
/// MD5(account + password key + curtime + login salt).
std::string loginKey(const std::string& account, const std::string& passwordKey, long curtime);
/// The device clock in whole seconds since 1970.
long currentTime();

/// Version base + "notice?type=1".
std::string noticeUrl();
/// Account base + "server_list?srctype=S&version=V".
std::string serverListUrl();
/// Account base + "baseinfo/?account=..&loginkey=..&curtime=..[&version=..]".
std::string accountLoginUrl(const std::string& account, const std::string& passwordKey, long curtime,
                            bool withVersion);
/// Account base + "guest?macaddr=D&devid=D&version=V".
std::string guestUrl();
/// Account base + "login_wrmp_ios?sessionID=..[&loginkey=..&curtime=..]&devid=..&version=..":
/// the session's key is the login key of the name with the SDK login's
/// session token in the place of a password key (none without a token).
std::string sessionLoginUrl(const std::string& sessionName, const std::string& sessionToken = std::string());
/// Account base + "create/".
std::string createUrl();
/// "account=..&password=MD5(..)&phoneNum=..&devid=.." for create/.
std::string createBody(const std::string& account, const std::string& password, const std::string& phone);
/// Account base + "bind?account=..&loginkey=..&curtime=..&newaccount=..&newpassword=..&phoneNum=..".
std::string bindUrl(const std::string& account, const std::string& passwordKey, long curtime,
                    const std::string& newAccount, const std::string& newPassword, const std::string& phone);
/// Account base + "select?accid=..&serverID=..".
std::string selectUrl(const std::string& accountId, unsigned serverId);
/// Push base + "record_dev?accid=..&devid=<device token>".
std::string recordDeviceUrl(const std::string& accountId);

/// Parses a body into a JSON object; false (out untouched) for anything else,
/// including nesting the reader refuses.
bool parseObject(const char* body, std::size_t length, Json::Value& out);

/// The JSON object of a finished request (`response` is the
/// CCHttpResponse); false when the transfer failed (code other than 200) or
/// the body is not a JSON object. Both count as the call's transport failure.
bool readResponse(void* response, Json::Value& out);

/// A login reply (account login, publisher-session login).
struct LoginReply {
    int result = -1;
    /// "accid" as decimal text.
    std::string accountId;
    uint32_t validTime = 0;
};
/// Reads "result" and, for result 0, "accid" (a whole number that fits 32
/// bits), "valid_time" and "login_ticket" (strings) from the parsed object.
/// False when "result" is missing or not a number, or a member read has
/// another type.
bool readLoginReply(const Json::Value& reply, LoginReply& out);
/// Reads "result" (the server list, registration and binding). A number out
/// of the int range reads as -1 (an unknown result).
bool readResult(const Json::Value& reply, int& result);
/// Reads the guest reply: "result", and for result 1 "account" and
/// "password" as strings.
bool readGuestReply(const Json::Value& reply, int& result, std::string& account, std::string& password);
/// Reads "notice" (a string; missing reads "").
bool readNotice(const Json::Value& reply, std::string& notice);

/// The toast of a login result other than 0.
const char* loginFailureText(int result);
/// The toast of a registration or binding result other than 0.
const char* registrationFailureText(int result);

/// Queues a request on the engine HTTP client; body non-empty makes it a
/// POST. The target (may be null with a null selector) is kept until its
/// handler has run.
void send(const std::string& url, const char* tag, const std::string& postBody, engine::CCObject* target,
          engine::NodeDataSelector selector);

}  // namespace AccountProtocol
