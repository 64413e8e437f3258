#pragma once

// Shared by the services that bound names and messages by their length in
// characters rather than bytes.

#include <cstddef>
#include <string>

namespace devserver::detail {

/// Characters of UTF-8 text: a lead byte with its continuation bytes is one;
/// every other byte (a stray continuation byte, a cut or unknown sequence)
/// counts one on its own, so no run of bytes passes a bound as one character.
inline size_t characters(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        size_t whole = 1;
        while (whole < length && i + whole < text.size() && (static_cast<unsigned char>(text[i + whole]) & 0xC0) == 0x80)
            ++whole;
        i += whole == length ? length : 1;
    }
    return count;
}

}  // namespace devserver::detail
