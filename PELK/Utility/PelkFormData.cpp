/*
 * Builds percent-encoded form bodies from key and value pairs, and turns answer bytes into a JSON
 * reply with a "result" array. An answer passes through replyFromAnswer: UTF-8 check, bounded
 * parse, check of the code list, then the move of "codes" to "result". A failure at one of these
 * steps ends in failureReply, so callers can go straight to the result-code readers. The functions
 * share no state.
 */
#include "Utility/PelkFormData.h"

#include <json/reader.h>

#include <memory>

namespace pelk {

std::string percentEncode(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    // Unsigned, so that a byte of 0x80 or more gives a shift result of 8 to 15; a negative char
    // would index outside kHex.
    for (unsigned char c : bytes) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            // High four bits first: 0xE7 becomes "%E7". A space becomes "%20", not "+".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const FormPairs& pairs)
{
    std::string body;
    for (const auto& pair : pairs) {
        // Every pair adds at least "=", so the body is non-empty from the second pair on, even
        // after an empty key and value.
        if (!body.empty()) body.push_back('&');
        body += percentEncode(pair.first);
        body.push_back('=');
        body += percentEncode(pair.second);
    }
    return body;
}

bool isUtf8(const std::string& bytes)
{
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned int value = 0;
        unsigned int least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, value = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, value = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, value = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // size - i counts the lead byte too: E4 BD at the end leaves 2 bytes where extra is 2, and
        // is refused before the loop could read past the end.
        if (size - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // E4 BD A0 gives 0x4F60, above its least of 0x800, and passes; C0 80 gives 0, below 0x80,
        // and is refused as overlong.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool parseJsonObject(const std::string& bytes, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 200;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(bytes.data(), bytes.data() + bytes.size(), &out, &errors) && out.isObject();
    } catch (const std::exception&) {  // nesting beyond the limit, numbers out of range
        return false;
    }
}

Json::Value failureReply()
{
    Json::Value reply(Json::objectValue);
    reply["result"] = Json::Value(Json::arrayValue);
    reply["result"].append(-1);
    return reply;
}

namespace {

bool isCodeList(const Json::Value& codes)
{
    if (!codes.isArray() || codes.empty()) return false;
    for (const Json::Value& code : codes) {
        // isInt also bounds the range: 3000000000 is integral but refused, so asInt can later
        // convert each accepted code without throwing.
        if (!code.isIntegral() || !code.isInt()) return false;
    }
    return true;
}

}  // namespace

Json::Value replyFromAnswer(const std::string& bytes, bool* notUtf8)
{
    if (notUtf8) *notUtf8 = false;
    if (bytes.empty()) return failureReply();
    if (!isUtf8(bytes)) {
        if (notUtf8) *notUtf8 = true;
        return failureReply();
    }
    Json::Value root;
    if (!parseJsonObject(bytes, root) || !root.isMember("codes") || !isCodeList(root["codes"])) return failureReply();
    // Copied first, because removeMember destroys the original. A "result" the answer already had
    // is overwritten.
    Json::Value codes = root["codes"];
    root.removeMember("codes");
    root["result"] = codes;
    return root;
}

int firstResultCode(const Json::Value& reply)
{
    // Looking up a key in an array or a number is an error in JsonCpp, so the type is tested
    // first; a missing key just reads as null.
    if (!reply.isObject()) return -1;
    const Json::Value& result = reply["result"];
    if (!result.isArray() || result.empty() || !result[0].isInt()) return -1;
    return result[0].asInt();
}

int lastResultCode(const Json::Value& reply)
{
    if (!reply.isObject()) return -1;
    const Json::Value& result = reply["result"];
    if (!result.isArray() || result.empty()) return -1;
    const Json::Value& last = result[result.size() - 1];
    return last.isInt() ? last.asInt() : -1;
}

std::string resultCodesText(const Json::Value& reply)
{
    std::string text = "[";
    const Json::Value& result = reply.isObject() ? reply["result"] : Json::Value::nullSingleton();
    if (result.isArray()) {
        for (Json::ArrayIndex i = 0; i < result.size(); ++i) {
            if (i > 0) text += ",";
            text += result[i].isInt() ? std::to_string(result[i].asInt()) : std::string("?");
        }
    }
    return text + "]";
}

}  // namespace pelk
