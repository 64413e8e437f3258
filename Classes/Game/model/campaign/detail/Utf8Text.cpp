/*
 * Measures UTF-8 characters by lead byte and uses those steps to shorten text without splitting a
 * character. Each step inside the text is at least one byte, so the cutting loop advances even
 * over damaged input.
 */
#include "model/campaign/detail/Utf8Text.h"

#include "platform/CCCommon.h"

namespace campaign_detail {

std::size_t utf8CharLength(const std::string& text, std::size_t pos)
{
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 1;  // ASCII, a stray continuation byte or an invalid lead
    if (pos + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return length;
}

std::string clampUtf8(const std::string& text, std::size_t maxBytes, const char* what)
{
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // With "aé" and a limit of 2, "a" ends at 1 and "é" would end at 3, so the cut falls at 1.
        const std::size_t next = pos + utf8CharLength(text, pos);
        if (next > maxBytes) break;
        end = pos = next;
    }
    engine::CCLog("%s: text of %zu bytes cut to %zu", what, text.size(), end);
    return text.substr(0, end);
}

}  // namespace campaign_detail
