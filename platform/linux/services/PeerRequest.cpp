/*
 * Carries one JSON exchange from the caller's thread to a worker and back. post() counts the
 * exchange, checks whether a secret may go to the peer, writes the body as text and queues the
 * blocking transfer(); the worker parses the bytes with readAnswer() and posts the result to the
 * main queue, where the completion runs. Refused and broken exchanges take the same way back with
 * ok false and an empty object, so callers have one path to handle. The two counters let traffic()
 * tell whether answers are still outstanding.
 */
#include "PeerRequest.h"

#include <json/json.h>

#include <atomic>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "ClientSettings.h"
#include "Model/PelkDataInterface.h"
#include "Utility/PelkDispatch.h"
#include "Utility/PelkFormData.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"
#include "platform/CCCommon.h"

using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace peerservice {

namespace {
// Atomic because traffic() and post() may be called from different threads than the one that runs
// completions.
std::atomic<unsigned long long> g_posted{0};
std::atomic<unsigned long long> g_answered{0};
}  // namespace

namespace {

/// The answer bytes of one blocking POST; false when the exchange broke.
bool transfer(const std::string& url, const std::string& body, const std::string& caFile, std::string* answer)
{
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpPost);
    request->setUrl(url.c_str());
    // An "Expect:" header with no value makes libcurl leave out its own "Expect: 100-continue",
    // which could otherwise hold back a larger body while it waits for the peer.
    request->setHeaders({"Content-Type: application/json; charset=utf-8", "Expect:"});
    request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    CCHttpResponse* response = new CCHttpResponse(request);
    engine::extension::CurlTransferOptions options;
    // The transfer blocks the worker it runs on, so these limits bound how long a silent peer can
    // hold up the queue.
    options.connectTimeoutSeconds = 4;
    options.totalTimeoutSeconds = 8;
    options.maxResponseBytes = kMaxAnswerBytes;
    options.caFile = caFile;
    engine::extension::performCurlTransfer(request, response, options);
    const bool ok = response->isSucceed();
    const std::vector<char>& data = *response->getResponseData();
    // Copied out before the release below, because `data` refers to a buffer inside the response.
    answer->assign(data.begin(), data.end());
    response->release();
    request->release();
    return ok;
}

}  // namespace

// Parses into a local and swaps at the very end, so on false `value` keeps what it held.
bool readAnswer(const std::string& text, Json::Value* value)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    Json::Value root;
    // An answer is UTF-8 text; bytes that are not cannot be read as one, so
    // they are a failed exchange, never an answer taken as success.
    if (!pelk::isUtf8(text)) return false;
    // The reader throws on nesting deeper than its limit; that is a bad answer too.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // An array, number or text can parse as a root as well, but callers look up members by name.
    if (!root.isObject()) return false;
    value->swap(root);
    return true;
}

std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each group of three bytes, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, read as four 6-bit digits from the top: 1, 2, 3 give the
        // digits 0, 16, 8, 3, which is "AQID".
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += kDigits[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and "=" fills the group:
    // 1 alone gives "AQ==", 1 and 2 give "AQI=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t v = uint32_t(bytes[i]) << 16 | (two ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += two ? kDigits[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool secretsMayTravelTo(const std::string& base) { return PelkDataInterface::secretsMayTravelTo(base); }

PeerTraffic traffic()
{
    PeerTraffic counts;
    // The order matters: an exchange is counted as posted before it can be answered, so reading
    // the answered count first means it cannot exceed the requests in one snapshot.
    counts.answered = g_answered.load();
    counts.requests = g_posted.load();
    return counts;
}

void post(const std::string& base, const std::string& path, const Json::Value& body, PeerCompletion completion,
          bool carriesSecret)
{
    // Counted before the secret check, so a refused exchange raises both counters too and nobody
    // waits for it forever.
    ++g_posted;
    // Counted answered once the completion has run, whatever it did.
    auto deliver = std::make_shared<PeerCompletion>([completion = std::move(completion)](bool ok, const Json::Value& v) {
        if (completion) completion(ok, v);
        ++g_answered;
    });
    if (carriesSecret && !secretsMayTravelTo(base)) {
        engine::CCLog("peer: %s not sent: it carries a secret and the peer is plain http off this machine",
                      path.c_str());
        // Queued rather than called here, so the completion does not run inside post() and the
        // caller can finish its own step first.
        PelkMainQueue::shared().post([deliver] {
            if (*deliver) (*deliver)(false, Json::Value(Json::objectValue));
        });
        return;
    }
    engine::extension::curlGlobalInit();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text = Json::writeString(writer, body);
    // Joined as they stand: with a path such as "products", the base has to end in the slash.
    const std::string url = base + path;
    // Read here and captured by value, so the worker does not touch the shared settings.
    const std::string caFile = client::ClientSettings::shared().sdkCertificateAuthorityFile;
    PelkBackgroundQueue::shared().async([url, text = std::move(text), caFile, path, deliver] {
        std::string answer;
        Json::Value value(Json::objectValue);
        const bool sent = transfer(url, text, caFile, &answer);
        const bool ok = sent && readAnswer(answer, &value);
        if (!ok) {
            // An answer that parsed as something else is not handed on.
            value = Json::Value(Json::objectValue);
            engine::CCLog("peer: %s failed", path.c_str());
        }
        PelkMainQueue::shared().post([deliver, ok, value = std::move(value)] {
            if (*deliver) (*deliver)(ok, value);
        });
    });
}

}  // namespace peerservice
