#pragma once

// The answers of the phone services' peers on the HTTP port: JSON objects in,
// JSON objects out, 400 with a reason for a body they cannot read.

#include "net/HttpServer.h"

#include <json/json.h>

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

/// Reads `text` as a JSON object; false for anything else.
inline bool parseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors) && out.isObject();
}

}  // namespace devserver::jsonpeer
