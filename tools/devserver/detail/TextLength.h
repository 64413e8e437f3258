#pragma once

// Shared by the services that bound names and messages by their length in
// characters rather than bytes.

#include <cstddef>
#include <string>

namespace devserver::detail {

/// Characters of UTF-8 text: continuation bytes are not counted, so an
/// invalid byte counts one.
inline size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace devserver::detail
