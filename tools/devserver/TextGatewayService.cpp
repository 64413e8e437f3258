/*
 * Handles one text-message request in two steps: a request that cannot be read ends at once in a
 * 400, while a readable one with a bad number or body length is answered with sent false. Delivery
 * here means storing: a message that passes both steps goes into m_sent, which handle() fills and
 * sent() copies out, both under m_mutex.
 */
#include "TextGatewayService.h"

#include "JsonPeer.h"
#include "detail/TextLength.h"

#include <json/json.h>

#include <string>

namespace devserver {

using detail::characters;
using jsonpeer::badRequest;
using jsonpeer::jsonReply;
using jsonpeer::readObject;

namespace {

constexpr size_t kMaxBodyCharacters = 1000;
/// Recipients of one message at most, and the messages kept (the latest).
constexpr size_t kMaxRecipients = 100;
constexpr size_t kMaxKept = 100;

}  // namespace

TextGatewayService::TextGatewayService(LogSink log) : m_log(std::move(log)) {}

// The plus is not counted as a digit: "+123" passes with 3, while "+12", a lone "+" and an empty
// text fall short.
bool TextGatewayService::isNumber(const std::string& recipient) {
    const size_t digitsFrom = !recipient.empty() && recipient[0] == '+' ? 1 : 0;
    const size_t digits = recipient.size() - digitsFrom;
    if (digits < 3 || digits > 20) return false;
    for (size_t i = digitsFrom; i < recipient.size(); ++i)
        if (recipient[i] < '0' || recipient[i] > '9') return false;
    return true;
}

peernet::HttpReply TextGatewayService::handle(const peernet::HttpRequest& request) {
    if (request.method != "POST") return badRequest("POST only");
    if (request.path() != std::string(kBase) + "send") return badRequest("no such gateway path");
    Json::Value in;
    if (auto refused = readObject(request.body, in)) return *refused;
    const Json::Value& recipients = in["recipients"];
    if (!recipients.isArray()) return badRequest("\"recipients\" must be a list");
    if (recipients.size() > kMaxRecipients)
        return badRequest("at most " + std::to_string(kMaxRecipients) + " recipients");
    if (!in["body"].isString()) return badRequest("\"body\" must be a text");
    Message message;
    message.body = in["body"].asString();
    bool deliverable = characters(message.body) >= 1 && characters(message.body) <= kMaxBodyCharacters;
    // A recipient that is not a text ends the whole request with 400, even after good ones; a text
    // that is no number only clears deliverable.
    for (const Json::Value& recipient : recipients) {
        if (!recipient.isString()) return badRequest("a recipient must be a text");
        message.recipients.push_back(recipient.asString());
        deliverable = deliverable && isNumber(message.recipients.back());
    }
    // Logged before the move below, which hands the recipients over to m_sent.
    m_log("sms send to " + std::to_string(message.recipients.size()) + " recipient(s): " +
          (deliverable ? "sent" : "failed"));
    if (deliverable) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A long run keeps the latest messages only.
        if (m_sent.size() >= kMaxKept) m_sent.erase(m_sent.begin());
        m_sent.push_back(std::move(message));
    }
    Json::Value out(Json::objectValue);
    out["sent"] = deliverable;
    return jsonReply(out);
}

// Gives a copy, so the caller can read it while handle() adds or drops messages.
std::vector<TextGatewayService::Message> TextGatewayService::sent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

}  // namespace devserver
