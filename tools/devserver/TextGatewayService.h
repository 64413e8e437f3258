#pragma once

// The phone's text-message gateway on the HTTP port ("/sms/send"), which the
// client's composer hands its messages to: {"recipients": [text, ...],
// "body": text} is answered {"sent": true} when every recipient is a phone
// number or a service code (3 to 20 digits, an optional leading "+") and the
// body holds 1 to 1000 characters, else {"sent": false}. A message without
// recipients is one the player addresses on the phone and is taken. A
// request it cannot read (not a POST, not a JSON object, recipients not a
// list of texts, body not a text) or addressed to more than 100 recipients is
// answered 400. The latest 100 sent messages are kept, in arrival order; the
// log names the count of recipients and the outcome, never a number or a body.

#include "Log.h"
#include "net/HttpServer.h"

#include <mutex>
#include <string>
#include <vector>

namespace devserver {

class TextGatewayService {
public:
    static constexpr const char* kBase = "/sms/";

    explicit TextGatewayService(LogSink log);

    peernet::HttpReply handle(const peernet::HttpRequest& request);

    struct Message {
        std::vector<std::string> recipients;
        std::string body;
    };
    /// The messages sent so far, oldest first.
    std::vector<Message> sent() const;

    /// The gateway's rule for one recipient.
    static bool isNumber(const std::string& recipient);

private:
    LogSink m_log;
    mutable std::mutex m_mutex;
    std::vector<Message> m_sent;
};

}  // namespace devserver
