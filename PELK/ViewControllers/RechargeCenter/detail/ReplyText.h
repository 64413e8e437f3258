#pragma once

// Shared by the recharge screens and the channel list: reading a text field of
// an SDK server reply.

#include <string>

#include <json/value.h>

namespace pelkrecharge::detail {

/// The string at `key` of `object`; empty when `object` is no object or the
/// field is missing or no string.
inline std::string textOf(const Json::Value& object, const char* key)
{
    if (!object.isObject()) return "";
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

}  // namespace pelkrecharge::detail
