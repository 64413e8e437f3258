#pragma once

#include <cstddef>
#include <string>

// UTF-8 stepping for typed text (dialogue box, story lines). Invalid bytes
// count as one character each, so a damaged text still types to its end.
namespace campaign_detail {

/// Longest text a dialogue or story line keeps, in bytes.
constexpr std::size_t kMaxTextBytes = 1023;

/// Bytes of the character starting at `pos` (1 to 4); 1 for an invalid or
/// truncated sequence; 0 at or past the end.
std::size_t utf8CharLength(const std::string& text, std::size_t pos);

/// `text` cut at the last whole character at or before `maxBytes`; logs one
/// line naming `what` when it cuts.
std::string clampUtf8(const std::string& text, std::size_t maxBytes, const char* what);

}  // namespace campaign_detail
