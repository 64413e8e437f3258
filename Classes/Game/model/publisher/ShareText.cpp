#include "model/publisher/ShareText.h"

// Builds the text in one pass over the format, so a '%' inside an inserted string is never
// expanded.
std::string fillShareText(const std::string& format, std::initializer_list<std::string> strings)
{
    std::string out;
    out.reserve(format.size());
    auto next = strings.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char kind = format[i + 1];
        if (kind == 's') {
            if (next != strings.end()) out += *next++;
            ++i;
        } else if (kind == '%') {
            out += '%';
            ++i;
        } else {
            // Only the '%' is copied here; the character after it is handled by the next turn as
            // ordinary text.
            out += '%';
        }
    }
    return out;
}
