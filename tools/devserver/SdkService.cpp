/*
 * Answers the HTTP forms of the game's account and payment SDK and serves the payment pages that
 * settle its orders. handle looks up the endpoint in requiredKeys, bounds and parses the body,
 * checks the keys and dispatches under m_mutex, so the private handlers share accounts and orders
 * without locking. Web and bank-card orders are opened by one request and settled by a later one
 * through handlePayment, while a prepaid card is settled at once. Both ways end in payOrder, which
 * removes the order and reports its role and yuan to the payment callback. Accounts, orders and
 * records are kept in memory.
 */
#include "SdkService.h"

#include "WorldState.h"
#include "detail/TextLength.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace devserver {

using detail::characters;

namespace {

using peernet::HttpReply;
using peernet::HttpRequest;

/// The part of a form a log line shows.
constexpr size_t kSdkMaxLogged = 512;
/// The longest name and password an account keeps, as the account service
/// bounds its own.
constexpr size_t kMaxName = 64;
constexpr size_t kMaxPassword = 64;
/// A guest's password: 128 random bits as hex.
constexpr size_t kGuestPasswordLength = 32;

// The empty indentation puts the JSON on one line, and emitUTF8 leaves Chinese text as UTF-8 bytes
// instead of escape sequences.
HttpReply sdkReply(int status, const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    HttpReply reply;
    reply.status = status;
    reply.headers.push_back("Content-Type: application/json; charset=utf-8");
    reply.body = Json::writeString(writer, value);
    return reply;
}

// Results, refusals included, go out with HTTP status 200 and a one-element array, so code 2
// becomes {"codes":[2]}. What a number means depends on the endpoint: 2 is a wrong password at
// login but a taken name at registration.
HttpReply codes(int code) {
    Json::Value body(Json::objectValue);
    body["codes"].append(code);
    return sdkReply(200, body);
}

/// A refusal the client reads as its failure reply: no "codes".
HttpReply refuseSdk(int status, const std::string& why) {
    Json::Value body(Json::objectValue);
    body["error"] = why;
    return sdkReply(status, body);
}

// The lead byte gives the number of continuation bytes, and each of those must carry the top bits
// 10. A lead of 0xE4 asks for two more bytes; a continuation byte in the lead's place leaves extra
// at -1 and is refused.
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
        // Leads 0xC0 and 0xC1 are refused because they would spell an ASCII character in two
        // bytes. The length test catches a character cut off at the end: with two bytes left and
        // two extra needed, 2 <= 2 refuses it before the loop reads past the text.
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
    // This table also decides which endpoints exist, since handle answers 404 for a name not in
    // it. Handlers read their keys with at(), so a key they use must be listed here. The
    // spellings, such as longtitude and tarnOrderNum, are the names looked up in the form and have
    // to stay as they are.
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
        {"pali.lg", {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pten.lg", {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pupmp.lg", {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pyee.lg",
         {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId", "type", "cardNo", "cardPwd"}},
        {"pkkfun.lg", {"projectId", "serverId", "loginName", "gameRole", "requestId", "imsi"}},
        {"log.lg", {"projectId", "serverId", "loginName", "memo", "actionType"}},
        {"npm.do", {"tarnOrderNum", "payMsg", "submitAmount"}},
        {"palicb.lg", {}},
        {"ptencb.lg", {}},
    };
    return keys;
}

/// An order's amount: a decimal number of yuan from 1 to 99999.
bool amountFits(const std::string& text) {
    // The whole text must be read as a number, so 6yuan is refused because end stops at the y. The
    // bounds also turn away infinity and not-a-number, as comparisons with the latter are false.
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && amount >= 1 && amount <= 99999;
}

/// The largest form an SDK request or the bank-card peer takes: the
/// client's hold a few dozen short values (ten keys at most), so a form is
/// bounded before it is split, in bytes and in pairs.
constexpr size_t kMaxFormBytes = 8192;
constexpr size_t kMaxFormPairs = 32;

/// Whether `body` is larger than any form the service reads (counted
/// without splitting it).
bool formTooLarge(const std::string& body) {
    // A form of n pairs holds n - 1 ampersands, so 31 of them still pass and 32 are too many.
    return body.size() > kMaxFormBytes ||
           static_cast<size_t>(std::count(body.begin(), body.end(), '&')) >= kMaxFormPairs;
}

HttpReply refuseLargeForm() {
    Json::Value body(Json::objectValue);
    // The text is put together from the constants, so it follows when a limit changes.
    body["error"] = "a form holds at most " + std::to_string(kMaxFormPairs) + " values and " +
                    std::to_string(kMaxFormBytes) + " bytes";
    return sdkReply(413, body);
}

/// Order numbers and transaction numbers: letters and digits only.
bool isPlainToken(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        // The cast is needed because isalnum is undefined for the negative values a plain char can
        // have.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

/// The role id of an order's game role, "{server},{role}"; 0 when it has none.
uint32_t roleIdOf(const std::string& gameRole) {
    // For "{3},{120045}" the last opening brace is at index 4, and the text between it and the
    // closing brace gives 120045. The size test makes sure that at least one character stands
    // between them.
    const size_t open = gameRole.rfind('{');
    if (open == std::string::npos || gameRole.size() < open + 3 || gameRole.back() != '}') return 0;
    const std::string digits = gameRole.substr(open + 1, gameRole.size() - open - 2);
    // Nine digits at most keep the value within 32 bits and std::stoul from throwing; a longer or
    // non-numeric text reads as no role.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<uint32_t>(std::stoul(digits));
}

/// An order's amount in whole yuan (amountFits has held).
uint32_t yuanOf(const std::string& amount) {
    // Rounds to the nearest yuan, so 6.4 becomes 6 and 6.5 becomes 7. The bounds of amountFits
    // keep the result from 1 to 99999.
    return static_cast<uint32_t>(std::llround(std::strtod(amount.c_str(), nullptr)));
}

/// Orders kept unpaid at most; the oldest goes first.
constexpr size_t kMaxOpenOrders = 100;

// The body is inserted without escaping, so callers must pass fixed markup or text already limited
// to plain characters.
HttpReply htmlPage(const std::string& body) {
    HttpReply reply;
    reply.headers.push_back("Content-Type: text/html; charset=utf-8");
    reply.body = "<html><body>" + body + "</body></html>";
    return reply;
}

}  // namespace

// The budget is kept as a bare pointer: it must outlive the service, or be null for no limit. The
// three callbacks may be empty as well, since each is tested before it is called.
SdkService::SdkService(const SdkData& data, LogSink log, SessionOpened sessionOpened, PaymentTaken paymentTaken,
                       RoleOfLogin roleOfLogin, CreationBudget* budget)
    : m_payMessages(data.payMessages),
      m_payChannels(data.payChannels),
      m_payHelp(data.payHelp),
      m_payTel(data.payTel),
      m_log(std::move(log)), m_budget(budget), m_sessionOpened(std::move(sessionOpened)),
      m_paymentTaken(std::move(paymentTaken)), m_roleOfLogin(std::move(roleOfLogin)) {
    // A name listed twice in the data keeps its last password.
    for (const SdkAccount& account : data.accounts) m_passwords[account.name] = account.password;
}

HttpReply SdkService::handle(const HttpRequest& request) {
    if (!request.error.empty()) {
        m_log("sdk 400 " + request.error);
        return refuseSdk(400, request.error);
    }
    // Cuts off the base path by length alone, so the caller must route only paths that begin with
    // kBase here.
    const std::string endpoint = request.path().substr(std::string(kBase).size());
    // Bodies can hold passwords and card data, so they go through maskSecrets on their way to the
    // log.
    m_log("sdk " + request.method + " " + endpoint +
          (request.body.empty() ? "" : " " + maskSecrets(request.body, kSdkMaxLogged)));
    const auto keys = requiredKeys().find(endpoint);
    if (keys == requiredKeys().end()) return refuseSdk(404, "no SDK endpoint " + endpoint);
    // The return addresses are pages a browser opens.
    const bool page = endpoint == "palicb.lg" || endpoint == "ptencb.lg";
    if (request.method != "POST" && !page) return refuseSdk(400, "SDK requests are POSTs");
    // Has to come before parseForm, so that an oversized body is refused without being split into
    // strings.
    if (formTooLarge(request.body)) return refuseLargeForm();
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!request.body.empty() && !peernet::parseForm(request.body, pairs)) return refuseSdk(400, "the body is not a form");
    Form form;
    for (const auto& pair : pairs) {
        if (!isUtf8(pair.first) || !isUtf8(pair.second)) return refuseSdk(400, "a form value is not UTF-8");
        // emplace keeps the first value of a repeated key, so a=1&a=2 is read as 1.
        form.emplace(pair.first, pair.second);
    }
    // After this loop each required key exists and at() cannot throw for it, but its value may
    // still be empty; handlers that need content test for that themselves.
    for (const char* key : keys->second) {
        if (form.count(key) == 0) return refuseSdk(400, std::string("missing ") + key);
    }
    // Held for the whole dispatch. The handlers must not lock m_mutex again, and the session,
    // payment and role callbacks run while it is held, so they must not call back into a method
    // that locks it.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (endpoint == "lgn.lg") return login(form);
    if (endpoint == "reg.lg") return registerAccount(form, request.source);
    if (endpoint == "alg.lg") return guest(request.source);
    if (endpoint == "cpd.do") return changePassword(form);
    if (endpoint == "dsyn.do") return deviceRecord(form);
    if (endpoint == "gpl.do") return payChannels();
    if (endpoint == "pali.lg" || endpoint == "pten.lg" || endpoint == "pupmp.lg")
        return order(endpoint, form, request.header("Host"));
    if (endpoint == "pyee.lg") return cardOrder(form);
    if (endpoint == "pkkfun.lg") return textChannels();
    if (endpoint == "log.lg") {
        record("log.lg " + form.at("actionType"));
        return codes(0);
    }
    if (endpoint == "npm.do") {
        record("npm.do " + form.at("tarnOrderNum") + " " + form.at("payMsg"));
        return codes(0);
    }
    if (endpoint == "palicb.lg" || endpoint == "ptencb.lg") return htmlPage("支付完成");
    // Reached by gpm.do alone. An endpoint added to requiredKeys without a branch above would end
    // up here as well.
    return payMessages();
}

// A letter and digits, so the number passes isPlainToken when it comes back in a payment path.
std::string SdkService::nextOrderNumber() { return "T" + std::to_string(m_nextOrder++); }

void SdkService::openOrder(const std::string& number, const std::string& tn, const Form& form) {
    // Orders are appended, so the front one is the oldest. Once it is dropped, an attempt to pay
    // it finds nothing.
    if (m_openOrders.size() >= kMaxOpenOrders) m_openOrders.erase(m_openOrders.begin());
    m_openOrders.push_back({number, tn, roleIdOf(form.at("gameRole")), yuanOf(form.at("amount"))});
}

// Looks an order up by number when one is given, otherwise by tn. Web and card orders store an
// empty tn, so an empty one must not match, or it would settle the first of them. True means that
// the order was open and is now settled, even if no role was credited. The caller must hold
// m_mutex.
bool SdkService::payOrder(const std::string& number, const std::string& tn) {
    const auto order = std::find_if(m_openOrders.begin(), m_openOrders.end(), [&](const OpenOrder& o) {
        return number.empty() ? !tn.empty() && o.tn == tn : o.number == number;
    });
    if (order == m_openOrders.end()) return false;
    // Copied because the erase destroys the element the iterator points to. The order is removed
    // before it is credited, so the same order cannot be credited twice.
    const OpenOrder taken = *order;
    m_openOrders.erase(order);
    m_log("sdk: order " + taken.number + " paid, " + std::to_string(taken.yuan) + " yuan");
    if (taken.roleId == 0) {
        m_log("sdk: order " + taken.number + " names no game role; nothing is credited");
        return true;
    }
    if (m_paymentTaken) m_paymentTaken(taken.roleId, taken.yuan);
    return true;
}

// Opens and settles an order in one call under the caller's lock, so a card payment reaches the
// callback by the same path as the others.
std::string SdkService::paid(const Form& form) {
    const std::string number = nextOrderNumber();
    openOrder(number, "", form);
    payOrder(number, "");
    return number;
}

void SdkService::record(const std::string& line) {
    // Keeps the latest 100 lines by dropping the oldest one before a new one is added.
    if (m_payRecords.size() >= 100) m_payRecords.erase(m_payRecords.begin());
    m_payRecords.push_back(line.substr(0, kSdkMaxLogged));
}

// An order without a role passes, because payOrder credits nothing for it. A named role must be
// the one m_roleOfLogin gives for the login name; with no such callback, an order that names a
// role is refused.
bool SdkService::roleIsTheLogins(const Form& form) const {
    const uint32_t roleId = roleIdOf(form.at("gameRole"));
    if (roleId == 0) return true;
    if (m_roleOfLogin && m_roleOfLogin(form.at("loginName")) == roleId) return true;
    m_log("sdk: an order of " + std::to_string(roleId) + " refused: not the role of its login");
    return false;
}

HttpReply SdkService::order(const std::string& endpoint, const Form& form, const std::string& host) {
    // The role test stands last because it writes to the log, so an order with a bad amount or no
    // login name is refused without that line.
    if (!amountFits(form.at("amount")) || form.at("loginName").empty() || !roleIsTheLogins(form)) return codes(1);
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    const std::string number = nextOrderNumber();
    body["tarnOrderNum"] = number;
    // A bank-card order is found again by its tn and gets no page; the web orders below are found
    // by the number in their url.
    if (endpoint == "pupmp.lg") {
        // nextOrderNumber has already moved the counter on, so the tn is built from the number
        // after this order's own: T5 gets 2011000006.
        const std::string tn = "201" + std::to_string(1000000 + m_nextOrder);
        openOrder(number, tn, form);
        body["tn"] = tn;
        return sdkReply(200, body);
    }
    openOrder(number, "", form);
    // The page lives on this server, under the name the client reached it by.
    const bool hostFits = !host.empty() && host.size() < 256 && host.find_first_of(" /\\\r\n") == std::string::npos;
    // A Host value that is empty, 256 bytes or longer, or holds a space, slash, backslash or line
    // break would spoil the address, so the loopback address is used instead.
    const std::string origin = "http://" + (hostFits ? host : std::string("127.0.0.1"));
    // Order T7 from pali.lg becomes /pay/ali/T7, which handlePayment splits again into the kind
    // and the number.
    body["url"] = origin + "/pay/" + (endpoint == "pali.lg" ? "ali/" : "ten/") + number;
    return sdkReply(200, body);
}

HttpReply SdkService::cardOrder(const Form& form) {
    const std::string& type = form.at("type");
    size_t numberLength = 0, passwordLength = 0;
    // The type fixes the exact lengths of the card number and its password, 15 and 19 characters
    // for type 3; another type than 3 or 4 is refused before the amount is looked at.
    if (type == "3") {
        numberLength = 15;
        passwordLength = 19;
    } else if (type == "4") {
        numberLength = 17;
        passwordLength = 18;
    } else {
        return codes(1);
    }
    if (!amountFits(form.at("amount")) || characters(form.at("cardNo")) != numberLength ||
        characters(form.at("cardPwd")) != passwordLength || !roleIsTheLogins(form)) {
        return codes(1);
    }
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    // A prepaid card is taken at its order.
    body["tarnOrderNum"] = paid(form);
    return sdkReply(200, body);
}

// The reply is the same for each request: the method is not given the form, whose keys handle has
// merely checked to be present.
HttpReply SdkService::textChannels() {
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["enablePayConfirm"] = 1;
    body["channels"] = Json::Value(Json::arrayValue);
    const struct {
        int price;
        const char* spCode;
        const char* command;
    } kChannels[] = {{500, "10660001", "PAY5"}, {1000, "10660001", "PAY10"}, {2000, "10660002", "PAY20"}};
    for (const auto& channel : kChannels) {
        Json::Value entry(Json::objectValue);
        entry["price"] = channel.price;
        entry["spCode"] = channel.spCode;
        entry["command"] = channel.command;
        entry["payConfirmText"] = "拉杜迪尔网络,游戏点数";
        entry["serviceType"] = "G1";
        body["channels"].append(entry);
    }
    return sdkReply(200, body);
}

// rfind from position 0 can match only at the start, which makes it a prefix test. handlePayment
// relies on it, because it cuts the prefix off by length without testing again.
bool SdkService::isPaymentPath(const std::string& path) {
    return path.rfind("/pay/", 0) == 0 || path == "/unionpay/pay";
}

HttpReply SdkService::handlePayment(const HttpRequest& request) {
    const std::string path = request.path();
    m_log("sdk " + request.method + " " + path);
    if (path == "/unionpay/pay") {
        if (request.method != "POST") return refuseSdk(400, "the bank-card peer takes POSTs");
        if (formTooLarge(request.body)) return refuseLargeForm();
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!peernet::parseForm(request.body, pairs)) return refuseSdk(400, "the body is not a form");
        std::string tn, mode;
        // A repeated key ends with its last value here, whereas handle keeps the first.
        for (const auto& pair : pairs) {
            if (pair.first == "tn") tn = pair.second;
            if (pair.first == "mode") mode = pair.second;
        }
        // Taken after parsing, so a slow form holds up no other request; payOrder needs it held.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only an order still open is paid: paying one twice fails the second time.
        const bool paid = mode == "00" && !tn.empty() && payOrder("", tn);
        HttpReply reply;
        reply.headers.push_back("Content-Type: text/plain");
        // The outcome is told by the text alone, as the status is the same for both.
        reply.body = paid ? "success" : "fail";
        return reply;
    }
    if (request.method != "GET") return refuseSdk(400, "payment pages take GETs");
    // "/pay/ali/T1", "/pay/ten/T1" or "/pay/stay/T1".
    const std::string rest = path.substr(std::string("/pay/").size());
    // For "ali/T1" the kind is ali and the number T1. Without a slash the number stays empty, and
    // with a second slash it holds one; isPlainToken refuses both.
    const size_t slash = rest.find('/');
    const std::string kind = rest.substr(0, slash);
    const std::string number = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if (!isPlainToken(number)) return refuseSdk(404, "no such payment page");
    // The payment page of a web order takes the payment and returns.
    if (kind == "ali" || kind == "ten") {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The result is not used: opening the page again redirects as before but credits nothing
        // more, since the order is no longer open.
        payOrder(number, "");
    }
    if (kind == "ali") return HttpReply::redirect(302, std::string(kBase) + "palicb.lg?o=" + number);
    if (kind == "ten") return HttpReply::redirect(302, std::string(kBase) + "ptencb.lg?o=" + number);
    // This kind shows its page and leaves the order open.
    if (kind == "stay") return htmlPage("<font color=\"#FF6600\">订单 " + number + "</font><br/>请在此页面完成支付。");
    return refuseSdk(404, "no such payment page");
}

// Returns a copy made under the lock, so the caller can read it while requests go on adding lines.
std::vector<std::string> SdkService::payRecords() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_payRecords;
}

HttpReply SdkService::login(const Form& form) {
    const auto account = m_passwords.find(form.at("loginName"));
    if (account == m_passwords.end()) return codes(1);
    // The two refusals differ: 1 is an unknown name, 2 a wrong password. changePassword answers
    // with the same numbers.
    if (account->second != form.at("password")) return codes(2);
    // The session the game's account server takes: a token nobody can guess,
    // new at each login, so naming an account opens nothing.
    const std::string token = randomHex(32);
    // The callback runs before the reply is built, so its receiver has the token by the time the
    // client can use it.
    if (m_sessionOpened) m_sessionOpened(account->first, token);
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["token"] = token;
    return sdkReply(200, body);
}

// Without a budget there is no limit. Registrations and guests are asked for as separate kinds,
// and the last argument serves the log line alone.
bool SdkService::mayCreate(const std::string& source, CreationBudget::Kind kind, const char* what) {
    if (m_budget == nullptr || m_budget->take(source, kind)) return true;
    m_log(std::string("sdk ") + what + " refused: its source made as many accounts as it may for now");
    return false;
}

HttpReply SdkService::registerAccount(const Form& form, const std::string& source) {
    const std::string& name = form.at("loginName");
    const std::string& password = form.at("password");
    // The lengths are bytes, so a name of 22 three-byte characters takes 66 and is refused.
    if (name.empty() || password.empty() || name.size() > kMaxName || password.size() > kMaxPassword) return codes(3);
    // Must come before the assignment below, which would otherwise replace the password of an
    // existing account.
    if (m_passwords.count(name) != 0) return codes(2);
    // Asked after the tests of name and password, so a form refused by those never reaches the
    // budget.
    if (!mayCreate(source, CreationBudget::Kind::SdkAccount, "registration")) return codes(1);
    m_passwords[name] = password;
    return codes(0);
}

HttpReply SdkService::guest(const std::string& source) {
    if (!mayCreate(source, CreationBudget::Kind::SdkGuest, "guest")) return codes(1);
    std::string name;
    // A player may have registered a name of this form, such as g1000005, so the counter runs on
    // until a name is free.
    do name = "g" + std::to_string(1000000 + m_nextGuest++);
    while (m_passwords.count(name) != 0);
    // The guest's only secret: nothing about the name tells it.
    const std::string password = secretHex(kGuestPasswordLength);
    // An empty result means no password could be made, and the account must not be created with
    // it. The last number tried is handed back for the next guest.
    if (password.empty()) {
        m_log("sdk guest refused: no random bytes for its password");
        --m_nextGuest;
        return codes(1);
    }
    m_passwords[name] = password;
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    body["username"] = name;
    body["password"] = password;
    return sdkReply(200, body);
}

HttpReply SdkService::changePassword(const Form& form) {
    const auto account = m_passwords.find(form.at("loginName"));
    if (account == m_passwords.end()) return codes(1);
    if (account->second != form.at("password")) return codes(2);
    if (form.at("newPassword").empty() || form.at("newPassword").size() > kMaxPassword) return codes(3);
    // Writes through the iterator into m_passwords, so the next login needs the new password. The
    // session callback is not called, so a token given out earlier is not replaced here.
    account->second = form.at("newPassword");
    return codes(0);
}

// Of the ten keys the form must carry, the login name alone is kept, cut to 64 bytes, in a list of
// the latest 100.
HttpReply SdkService::deviceRecord(const Form& form) {
    if (m_deviceRecords.size() >= 100) m_deviceRecords.erase(m_deviceRecords.begin());
    m_deviceRecords.push_back(form.at("loginName").substr(0, kMaxName));
    return codes(0);
}

HttpReply SdkService::payMessages() {
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    // Set to an empty array first, so that the key is present even when there are no messages.
    body["payMessages"] = Json::Value(Json::arrayValue);
    for (const auto& entry : m_payMessages) {
        Json::Value message(Json::objectValue);
        message["url"] = entry.first;
        message["message"] = entry.second;
        body["payMessages"].append(message);
    }
    return sdkReply(200, body);
}

HttpReply SdkService::payChannels() {
    Json::Value body(Json::objectValue);
    body["codes"].append(0);
    // As with payMessages, the array exists even without channels; the help text and telephone
    // number are sent in either case.
    body["paies"] = Json::Value(Json::arrayValue);
    for (const SdkPayChannel& channel : m_payChannels) {
        Json::Value entry(Json::objectValue);
        entry["type"] = channel.type;
        entry["desc"] = channel.desc;
        body["paies"].append(entry);
    }
    body["payServerDesc"] = m_payHelp;
    body["tel"] = m_payTel;
    return sdkReply(200, body);
}

// Copied under the lock for the same reason as in payRecords.
std::vector<std::string> SdkService::deviceRecords() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceRecords;
}

}  // namespace devserver
