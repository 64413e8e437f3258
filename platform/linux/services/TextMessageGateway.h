#pragma once

// The phone's text-message sending on this platform: the composer's "发送"
// hands the message to the text-message gateway peer at the address of the
// setting "textMessageServer" (a scripted fake in tests, the dev server in
// the README's run). Bodies and recipients are never logged.
//
// Peer exchange (JSON objects, POST to base + "send"):
//   {"recipients": [text, ...], "body": text}  ->  {"sent": true | false}
// An answer without a boolean "sent", or a broken exchange, is a failed send.

#include <functional>
#include <string>
#include <vector>

class TextMessageGateway {
public:
    /// Sends one message; `done(sent)` runs once, on the main thread.
    static void send(const std::vector<std::string>& recipients, const std::string& body,
                     std::function<void(bool sent)> done);
    /// Makes this the sender of the view layer's text-message composer.
    static void install();
};
