#pragma once

// The answers of the phone services' peers on the HTTP port: JSON objects in,
// JSON objects out, 400 with a reason for a body they cannot read. Every peer
// body is read through parseObject: nesting is bounded and nothing it meets
// throws past it.

#include "net/HttpServer.h"

#include <json/json.h>

#include <exception>
#include <memory>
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

}  // namespace devserver::jsonpeer
