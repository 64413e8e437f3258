/*
 * Turns SDK calls into POST requests to the SDK server and hands each reply to the caller's
 * completion on the main queue. The public methods choose the fields and the endpoint;
 * addRequest() encodes the form, runs the blocking transfer on the background queue and posts the
 * reply back. Methods returning int first ask guard() for a usable project and otherwise return -2
 * without calling the completion. A 0 says only that the request was taken on, since success or
 * failure comes through the completion. The last three methods return nothing and work without a
 * project.
 */
#include "Model/PelkDataInterface.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "ClientSettings.h"
#include "Model/PelkConfig.h"
#include "Utility/PelkDispatch.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"
#include "platform/CCCommon.h"

using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace {

/// The answer bytes of one blocking POST; `transportFailed` when the
/// exchange broke (no connection, time-out, cut-off body, too long). The
/// HTTP status itself is not examined: an error page with a body is read.
std::string transfer(const std::string& url, const std::string& body, bool hasBody, const std::string& caFile,
                     bool* transportFailed)
{
    // Both objects are reference-counted, and this function owns one reference to each, given back
    // by the two release() calls at the end. An early return added in between would leak them.
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpPost);
    request->setUrl(url.c_str());
    // The empty "Expect:" keeps libcurl from sending "Expect: 100-continue" with a larger body and
    // waiting for the server's go-ahead, which would use up part of the 4 seconds allowed.
    std::vector<std::string> headers = {"Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                                        "Expect:"};
    // libcurl announces "Content-Length: 0" for an empty POST; the
    // bodiless request must carry none.
    if (!hasBody) headers.push_back("Content-Length:");
    request->setHeaders(headers);
    if (hasBody) request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    CCHttpResponse* response = new CCHttpResponse(request);
    engine::extension::CurlTransferOptions options;
    options.connectTimeoutSeconds = 4;
    options.totalTimeoutSeconds = 4;
    options.maxResponseBytes = PelkDataInterface::kMaxAnswerBytes;
    options.caFile = caFile;
    engine::extension::performCurlTransfer(request, response, options);
    *transportFailed = !response->isSucceed() && response->getErrorBuffer()[0] != '\0';
    // This refers to bytes held by the response, so they are copied into the answer before the
    // response is released.
    const std::vector<char>& data = *response->getResponseData();
    std::string answer(data.begin(), data.end());
    response->release();
    request->release();
    return answer;
}

std::string lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Dotted decimal 127.x.y.z.
bool isLoopbackIpv4(const std::string& host)
{
    int parts = 0;
    size_t start = 0;
    int first = -1;
    // The bound is <= so that a trailing dot is noticed: for "127.0.0.1." start reaches the size,
    // the last part is empty and the host is refused. An empty host is refused the same way.
    while (start <= host.size()) {
        const size_t dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const bool digits =
            std::all_of(part.begin(), part.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
        // Has to come before std::stoi, which throws on an empty or non-numeric part; the limit of
        // three digits also rules out overflow. all_of is true for an empty part, hence the
        // separate test for it.
        if (part.empty() || part.size() > 3 || !digits) return false;
        const int value = std::stoi(part);
        if (value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4 && first == 127;
}

}  // namespace

PelkDataInterface* PelkDataInterface::sharedInstance()
{
    static PelkDataInterface* instance = new PelkDataInterface();  // lives as long as the process
    return instance;
}

bool PelkDataInterface::secretsMayTravelTo(const std::string& base)
{
    const std::string text = lower(base);
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = text.substr(0, schemeEnd);
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string authority = text.substr(schemeEnd + 3);
    // With none of these characters present find_first_of gives npos, and substr keeps the whole
    // rest as the authority.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return false;  // no user part in a base address
    std::string host;
    // An IPv6 host holds colons itself, so it is taken from its brackets before the cut at the
    // port colon below. Only the spelling "::1" matches; the longer "0:0:0:0:0:0:0:1" is refused.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        return host == "::1";
    }
    // Without a port find gives npos and the whole authority is the host. An empty host matches
    // neither test below and is refused.
    host = authority.substr(0, authority.find(':'));
    return host == "localhost" || isLoopbackIpv4(host);
}

// Gives 0 when a project is set and usable, and -2 otherwise. The callers ask before they build a
// request, so a refusal is reported by their return value alone.
int PelkDataInterface::guard()
{
    const auto project = PelkConfig::sharedInstance()->project();
    return (project && project->isUsable()) ? 0 : -2;
}

// The common path of all requests. It reads the settings on the calling thread and gives the
// worker its own copies, so the background task does not touch the shared settings. The pairs are
// ignored when hasBody is false. carriesSecret stands for a secret in either direction, in the
// form or in the answer.
void PelkDataInterface::addRequest(const pelk::FormPairs& pairs, const std::string& endpoint,
                                   PelkCompletion completion, bool hasBody, bool carriesSecret)
{
    const client::ClientSettings& settings = client::ClientSettings::shared();
    const std::string base = settings.sdkServerBase;
    // The completion is moved once into a shared object, so the nested tasks copy a pointer and
    // not whatever the caller captured.
    auto deliver = std::make_shared<PelkCompletion>(std::move(completion));
    // Tested before anything is encoded or queued, and on the same copy of the base address that
    // the URL is built from.
    if (carriesSecret && !secretsMayTravelTo(base)) {
        engine::CCLog("sdk server: %s not sent: it carries a secret and the server is plain http off this machine",
                      endpoint.c_str());
        // The refusal comes back as a main-queue task with the failure reply, just like a broken
        // transfer, so callers need no separate handling. An empty completion is allowed and
        // skipped.
        PelkMainQueue::shared().post([deliver] {
            if (*deliver) (*deliver)(pelk::failureReply());
        });
        return;
    }
    // libcurl's global set-up belongs on the main thread, before any transfer.
    engine::extension::curlGlobalInit();
    std::string body = hasBody ? pelk::encodeForm(pairs) : std::string();
    const std::string url = base + endpoint;
    const std::string caFile = settings.sdkCertificateAuthorityFile;
    // What the task needs is captured by value, since this method can return while the task is
    // still waiting or running.
    PelkBackgroundQueue::shared().async([url, body = std::move(body), hasBody, caFile, endpoint, deliver] {
        bool transportFailed = false;
        const std::string answer = transfer(url, body, hasBody, caFile, &transportFailed);
        bool notUtf8 = false;
        // After a broken exchange the bytes received so far are not parsed and notUtf8 stays
        // false.
        Json::Value reply = transportFailed ? pelk::failureReply() : pelk::replyFromAnswer(answer, &notUtf8);
        // The flag travels with the reply so that both log lines are written by the main-queue
        // task, just before the completion runs. The form fields are not logged.
        PelkMainQueue::shared().post([reply = std::move(reply), notUtf8, endpoint, deliver] {
            if (notUtf8) engine::CCLog("return jsonStr is nil");
            engine::CCLog("sdk server: %s %s", endpoint.c_str(), pelk::resultCodesText(reply).c_str());
            if (*deliver) (*deliver)(reply);
        });
    });
}

// The password is in the form, so the last argument marks the request as carrying a secret. If the
// server address does not allow that, the method still returns 0 and the completion gets the
// failure reply.
int PelkDataInterface::loginWithProjectId(const std::string& projectId, const std::string& productId,
                                          const std::string& serverId, const std::string& deviceId,
                                          const std::string& userName, const std::string& password,
                                          const std::string& market, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"loginName", userName},
                {"password", password},
                {"projectId", projectId},
                {"productId", productId},
                {"deviceId", deviceId},
                {"serverId", serverId},
                {"market", market}},
               "lgn.lg", std::move(completion), true, true);
    return 0;
}

// Takes the user name and password first, whereas loginWithProjectId() starts with the project id.
// The parameters before the completion are all strings, so arguments given in the wrong order
// still compile.
int PelkDataInterface::registerWithUserName(const std::string& userName, const std::string& password,
                                            const std::string& projectId, const std::string& productId,
                                            const std::string& serverId, const std::string& deviceId,
                                            const std::string& imsi, const std::string& market,
                                            PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"loginName", userName},
                {"password", password},
                {"projectId", projectId},
                {"productId", productId},
                {"serverId", serverId},
                {"deviceId", deviceId},
                {"imsi", imsi},
                {"market", market}},
               "reg.lg", std::move(completion), true, true);
    return 0;
}

// The old and the new password are both in the form, hence the secret flag. They go out as given,
// without a comparison or a test for emptiness here.
int PelkDataInterface::changePasswordWithUserName(const std::string& userName, const std::string& oldPassword,
                                                  const std::string& newPassword, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"loginName", userName}, {"password", oldPassword}, {"newPassword", newPassword}}, "cpd.do",
               std::move(completion), true, true);
    return 0;
}

// The form names no account and holds no password, yet the request is held to the same address
// rule as a login.
int PelkDataInterface::registerFastWithProjectId(const std::string& projectId, const std::string& productId,
                                                 const std::string& serverId, const std::string& deviceId,
                                                 const std::string& imsi, const std::string& market,
                                                 PelkCompletion completion)
{
    if (guard() != 0) return -2;
    // Its answer carries the new guest account's password.
    addRequest({{"projectId", projectId},
                {"productId", productId},
                {"serverId", serverId},
                {"deviceId", deviceId},
                {"imsi", imsi},
                {"market", market}},
               "alg.lg", std::move(completion), true, true);
    return 0;
}

namespace {

// Builds the six fields that the order requests share. Some names change on the way:
// paymentAccount goes out as "amount", roleName as "gameRole" and the recharge project id as
// "projectId". The request id is written in decimal, so 42 becomes "42".
pelk::FormPairs orderPairs(const std::string& rechargeProjectId, const std::string& serverId,
                           const std::string& userName, const std::string& roleName,
                           const std::string& paymentAccount, int requestId)
{
    return {{"projectId", rechargeProjectId}, {"serverId", serverId},         {"loginName", userName},
            {"gameRole", roleName},           {"amount", paymentAccount},     {"requestId", std::to_string(requestId)}};
}

}  // namespace

// Holds the project check and the sending for the order calls that add no fields of their own,
// which differ only in the endpoint they pass.
int PelkDataInterface::orderRequest(const std::string& endpoint, const std::string& rechargeProjectId,
                                    const std::string& serverId, const std::string& userName,
                                    const std::string& roleName, const std::string& paymentAccount, int requestId,
                                    PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest(orderPairs(rechargeProjectId, serverId, userName, roleName, paymentAccount, requestId), endpoint,
               std::move(completion));
    return 0;
}

// Makes no check itself; the -2 or 0 from orderRequest() is passed straight on.
int PelkDataInterface::alipayRechargeWithRechargeProjectId(const std::string& rechargeProjectId,
                                                           const std::string& serverId, const std::string& userName,
                                                           const std::string& roleName,
                                                           const std::string& paymentAccount, int requestId,
                                                           PelkCompletion completion)
{
    return orderRequest("pali.lg", rechargeProjectId, serverId, userName, roleName, paymentAccount, requestId,
                        std::move(completion));
}

int PelkDataInterface::tenpayRechargeWithRechargeProjectId(const std::string& rechargeProjectId,
                                                           const std::string& serverId, const std::string& userName,
                                                           const std::string& roleName,
                                                           const std::string& paymentAccount, int requestId,
                                                           PelkCompletion completion)
{
    return orderRequest("pten.lg", rechargeProjectId, serverId, userName, roleName, paymentAccount, requestId,
                        std::move(completion));
}

int PelkDataInterface::uppayRechargeWithRechargeProjectId(const std::string& rechargeProjectId,
                                                          const std::string& serverId, const std::string& userName,
                                                          const std::string& roleName,
                                                          const std::string& paymentAccount, int requestId,
                                                          PelkCompletion completion)
{
    return orderRequest("pupmp.lg", rechargeProjectId, serverId, userName, roleName, paymentAccount, requestId,
                        std::move(completion));
}

// Does not go through orderRequest(), because it adds three fields and has to mark the request as
// secret: the card number and card password are in the form. The type is sent in decimal without a
// range check.
int PelkDataInterface::yeepayRechargeWithRechargeProjectId(const std::string& rechargeProjectId,
                                                           const std::string& serverId, const std::string& userName,
                                                           const std::string& roleName,
                                                           const std::string& paymentAccount, int requestId, int type,
                                                           const std::string& carNumber,
                                                           const std::string& carPassword, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    pelk::FormPairs pairs = orderPairs(rechargeProjectId, serverId, userName, roleName, paymentAccount, requestId);
    pairs.emplace_back("type", std::to_string(type));
    pairs.emplace_back("cardNo", carNumber);
    pairs.emplace_back("cardPwd", carPassword);
    addRequest(pairs, "pyee.lg", std::move(completion), true, true);
    return 0;
}

// The role name goes out as "gameRole", as in the order requests, and the request id in decimal.
int PelkDataInterface::getMessageListWithProjectId(const std::string& projectId, const std::string& serverId,
                                                   const std::string& userName, const std::string& roleName,
                                                   const std::string& imsi, int requestId, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"projectId", projectId},
                {"serverId", serverId},
                {"loginName", userName},
                {"gameRole", roleName},
                {"requestId", std::to_string(requestId)},
                {"imsi", imsi}},
               "pkkfun.lg", std::move(completion));
    return 0;
}

// The order id goes out as "tarnOrderNum", the same field name the recharge status query and the
// pay-cancel report use. Field names are sent exactly as spelled here, so changing one changes the
// request.
int PelkDataInterface::notifiedServerWithUserName(const std::string& userName, const std::string& messageOrderId,
                                                  const std::string& serverType, int status,
                                                  const std::string& amountMoney, const std::string& imsi,
                                                  PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"tarnOrderNum", messageOrderId},
                {"status", std::to_string(status)},
                {"loginName", userName},
                {"serviceType", serverType},
                {"dueFee", amountMoney},
                {"imsi", imsi}},
               "pkkfunnt.lg", std::move(completion));
    return 0;
}

// extraInfo goes out as "memo", ahead of "actionType", although the parameters come in the
// opposite order.
int PelkDataInterface::commitUserBehaviorWithProjectId(const std::string& projectId, const std::string& serverId,
                                                       const std::string& userName, const std::string& actionType,
                                                       const std::string& extraInfo, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"projectId", projectId},
                {"serverId", serverId},
                {"loginName", userName},
                {"memo", extraInfo},
                {"actionType", actionType}},
               "log.lg", std::move(completion));
    return 0;
}

int PelkDataInterface::queryPaymentChannelWithServerId(const std::string& serverId, PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"serverId", serverId}}, "gpl.do", std::move(completion));
    return 0;
}

// The unnamed parameter keeps its place in the list, so callers still pass a device id there, but
// it is not sent. Latitude and longitude are strings and go out unchanged.
int PelkDataInterface::commitDeviceInfoWithProjectId(const std::string& projectId, const std::string& userName,
                                                     const std::string& systemVersion, const std::string& deviceType,
                                                     const std::string& imei, const std::string& imsi,
                                                     const std::string& /*deviceID: not part of the record*/,
                                                     const std::string& latitude, const std::string& longtitude,
                                                     const std::string& networkType, const std::string& sdkVersion,
                                                     PelkCompletion completion)
{
    if (guard() != 0) return -2;
    addRequest({{"projectId", projectId},
                {"loginName", userName},
                {"systemVersion", systemVersion},
                {"deviceType", deviceType},
                {"imei", imei},
                {"imsi", imsi},
                {"latitude", latitude},
                {"longtitude", longtitude},
                {"netType", networkType},
                {"sdkVersion", sdkVersion}},
               "dsyn.do", std::move(completion));
    return 0;
}

// Has no guard and no return value, so a failed query is reported only through the completion.
void PelkDataInterface::queryRechargeStatusWithRechargeId(const std::string& rechargeId, PelkCompletion completion)
{
    addRequest({{"tarnOrderNum", rechargeId}}, "qo.do", std::move(completion));
}

void PelkDataInterface::getPayCancelUrlMessageWithCompletion(PelkCompletion completion)
{
    // With hasBody false no form is encoded, and transfer() also drops the Content-Length header.
    addRequest({}, "gpm.do", std::move(completion), false);
}

// The account parameter goes out as "submitAmount" and the message as "payMsg". An empty
// completion is accepted if the caller does not need the outcome.
void PelkDataInterface::commitPayCancelUrlMessageWithOrderId(const std::string& orderId, const std::string& message,
                                                             const std::string& account, PelkCompletion completion)
{
    addRequest({{"tarnOrderNum", orderId}, {"payMsg", message}, {"submitAmount", account}}, "npm.do",
               std::move(completion));
}
