#pragma once

// The answers of the phone services' peers on the HTTP port: JSON objects in,
// JSON objects out, 400 with a reason for a body they cannot read. Every peer
// body is read through readObject: its values are counted before it is read
// and its nesting is bounded, so what it becomes stays near its size, and
// nothing the reader meets throws past it. Comments are refused before it is
// read: the peers write plain JSON, and a comment could hide from the count
// what the reader builds after it.

#include "net/HttpServer.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace devserver::jsonpeer {

inline peernet::HttpReply jsonReply(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    peernet::HttpReply reply;
    reply.headers.push_back("Content-Type: application/json; charset=utf-8");
    reply.body = Json::writeString(writer, value);
    return reply;
}

inline peernet::HttpReply badRequest(const std::string& why) {
    peernet::HttpReply reply;
    reply.status = 400;
    reply.body = why;
    return reply;
}

/// Deepest nesting a peer body may have; a peer's requests are a few levels deep.
constexpr int kMaxDepth = 64;
/// Values (members, list items, scalars) a peer body may hold: a peer's
/// requests hold a few dozen, a text message's recipients a hundred. Each
/// value read costs far more than its bytes, so a body is counted before it
/// is read: what it becomes stays within its bytes and this many values.
constexpr size_t kMaxValues = 4096;

/// What a body holds, found before it is read.
enum class BodyScan { Readable, TooManyValues, Comment };

/// Counts `text`'s JSON values by the separators outside strings, which a
/// value needs at least one of: TooManyValues beyond kMaxValues. A "/"
/// outside a string can only open a comment, which the peers never write
/// and the reader would skip (a quote inside one would turn the count's
/// idea of what is a string around): Comment, at the first one.
inline BodyScan scanBody(const std::string& text) {
    size_t values = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '/') return BodyScan::Comment;
        else if (c == ',' || c == '[' || c == '{' || c == ':') ++values;
        if (values > kMaxValues) return BodyScan::TooManyValues;
    }
    return BodyScan::Readable;
}

/// Reads `text` as a JSON object; false for anything else, a body nested
/// deeper than kMaxDepth included.
inline bool parseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    Json::Value root;
    // The reader throws past its depth limit; that is a body it cannot read too.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) return false;
    } catch (const std::exception&) {
        return false;
    }
    out.swap(root);
    return true;
}

/// Reads a peer's request body as a JSON object: empty and `out` set, or the
/// refusal to answer: 413 for a body of more than kMaxValues values, 400 for
/// one with a comment (neither read), 400 with `why` for one that is not a
/// JSON object.
inline std::optional<peernet::HttpReply> readObject(const std::string& text, Json::Value& out,
                                                    const std::string& why = "a JSON object is expected") {
    const BodyScan scan = scanBody(text);
    if (scan == BodyScan::TooManyValues) {
        peernet::HttpReply reply = badRequest("the body holds more than " + std::to_string(kMaxValues) + " values");
        reply.status = 413;
        return reply;
    }
    if (scan == BodyScan::Comment) return badRequest("a JSON body holds no comment");
    if (!parseObject(text, out)) return badRequest(why);
    return std::nullopt;
}

}  // namespace devserver::jsonpeer
