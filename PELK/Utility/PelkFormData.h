#pragma once

// Form bodies and replies of the SDK server. A body is UTF-8 form data: keys
// and values percent-encoded (every byte outside A-Z a-z 0-9 "-._~" as %XX),
// pairs joined by "&" in the order given. A reply is the server's JSON object
// with its "codes" moved to "result"; anything else becomes the failure reply
// {"result": [-1]}.

#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

namespace pelk {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

/// The bytes percent-encoded as form data.
std::string percentEncode(const std::string& bytes);
/// "k1=v1&k2=v2", each key and value percent-encoded.
std::string encodeForm(const FormPairs& pairs);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
/// values above U+10FFFF).
bool isUtf8(const std::string& bytes);

/// Parses bytes as one JSON object (nesting bounded); false for anything
/// else, never an exception.
bool parseJsonObject(const std::string& bytes, Json::Value& out);

/// {"result": [-1]}.
Json::Value failureReply();

/// The answer bytes as the dictionary the caller gets: an object holding
/// "codes" as a non-empty array of numbers becomes that object with "codes"
/// moved to "result"; anything else (empty, not UTF-8, not a JSON object, no
/// or malformed "codes") gives failureReply(). `notUtf8`, when given, is set
/// when the bytes were refused for not being UTF-8 text.
Json::Value replyFromAnswer(const std::string& bytes, bool* notUtf8 = nullptr);

/// The reply's first result code; -1 when "result" holds none.
int firstResultCode(const Json::Value& reply);
/// The reply's last result code; -1 when "result" holds none (the recharge
/// screens' success is a last code of 0).
int lastResultCode(const Json::Value& reply);
/// The result codes as log text, "[0]" or "[1,0]".
std::string resultCodesText(const Json::Value& reply);

}  // namespace pelk
