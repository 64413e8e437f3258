#pragma once

// One JSON exchange with a peer that stands in for a phone service (the
// store, the messaging app, the microblogs, the text-message gateway): a POST
// of a JSON object to base + path, run on the SDK's background queue, whose
// answer (a JSON object) is handed to the completion once, on the main
// thread (the SDK's main queue, drained every frame).
//
// Secrets (tokens, app secrets) travel only to an https peer, verified, or
// to a loopback one; a request flagged as carrying one to a plain-http peer
// elsewhere is not sent and fails at once, with one log line naming the path.
// Logs never show a body.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peerservice {

/// `ok` false when the exchange broke or the answer was not a JSON object.
using PeerCompletion = std::function<void(bool ok, const Json::Value& answer)>;

void post(const std::string& base, const std::string& path, const Json::Value& body, PeerCompletion completion,
          bool carriesSecret = false);

/// Exchanges posted, and of those the ones whose completion has run: a walk's shot waits for an answer as it waits for the game
/// server's (a top-up row's 充值 asks the store first).
struct PeerTraffic {
    unsigned long long requests = 0;
    unsigned long long answered = 0;
};
PeerTraffic traffic();

/// Reads one answer: true, with `value` filled, when `text` is UTF-8 text
/// holding a JSON object (an answer nested past the reader's depth is not).
bool readAnswer(const std::string& text, Json::Value* value);

/// Whether secrets may go to this base (https, or http to a loopback host).
bool secretsMayTravelTo(const std::string& base);

/// Bytes as base64 text (with padding), as images travel in a JSON body.
std::string base64(const std::vector<uint8_t>& bytes);

/// Largest answer taken; images travel the other way.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

}  // namespace peerservice
