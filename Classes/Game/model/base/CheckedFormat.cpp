#include "model/base/CheckedFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace checkedformat {

namespace {

/// Widths above this are copied as written (a template asking for more
/// would only make a huge text).
constexpr int kMaxWidth = 256;

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }

/// `text` padded to `width` (on the right with '-', else on the left).
std::string pad(std::string text, int width, bool left, char fill)
{
    if (static_cast<int>(text.size()) >= width) return text;
    const std::string padding(static_cast<size_t>(width) - text.size(), fill);
    if (left) return text + padding;
    // Zero padding goes after the sign.
    if (fill == '0' && !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        return text.substr(0, 1) + padding + text.substr(1);
    return padding + text;
}

std::string numberText(const Arg& arg, char conversion, bool plus, bool space)
{
    char buffer[32];
    if (conversion == 'u') {
        std::snprintf(buffer, sizeof buffer, "%" PRIu32, static_cast<uint32_t>(arg.numberValue));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%" PRId64, arg.numberValue);
    std::string text = buffer;
    if (arg.numberValue >= 0 && plus) text = "+" + text;
    else if (arg.numberValue >= 0 && space) text = " " + text;
    return text;
}

}  // namespace

std::string format(const std::string& pattern, const std::vector<Arg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    size_t place = 0;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // "%", flags, width, then the conversion letter.
        size_t j = i + 1;
        bool left = false, zero = false, plus = false, space = false;
        while (j < pattern.size() && isFlag(pattern[j])) {
            left |= pattern[j] == '-';
            zero |= pattern[j] == '0';
            plus |= pattern[j] == '+';
            space |= pattern[j] == ' ';
            ++j;
        }
        int width = 0;
        bool wide = false;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            width = width * 10 + (pattern[j] - '0');
            if (width > kMaxWidth) wide = true, width = kMaxWidth;
            ++j;
        }
        const char conversion = j < pattern.size() ? pattern[j] : '\0';
        const bool isText = conversion == 's';
        const bool isNumber = conversion == 'd' || conversion == 'i' || conversion == 'u';
        if (!isText && !isNumber) {
            // Not a conversion this formatter fills: the '%' stays as text and
            // the rest is read on as ordinary characters.
            out += '%';
            ++i;
            continue;
        }
        const size_t end = j + 1;
        const Arg* arg = place < args.size() ? &args[place] : nullptr;
        ++place;
        if (wide || arg == nullptr || arg->isText != isText) {
            out.append(pattern, i, end - i);
        } else if (isText) {
            out += pad(arg->textValue, width, left, ' ');
        } else {
            out += pad(numberText(*arg, conversion, plus, space), width, left, zero && !left ? '0' : ' ');
        }
        i = end;
    }
    return out;
}

}  // namespace checkedformat
