#include "model/base/DataTextFormat.h"

#include <cstring>

namespace datatext {

std::string format(const std::string& pattern, const std::vector<Arg>& args)
{
    std::string out;
    out.reserve(pattern.size());
    size_t next = 0;  // the argument the next conversion pairs with
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= pattern.size()) {  // a lone "%" at the end
            out += c;
            break;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // A conversion: flags, width, precision and length, then its letter.
        size_t end = i + 1;
        while (end < pattern.size() && std::strchr("-+ #0123456789.hlLqjzt", pattern[end])) ++end;
        if (end >= pattern.size()) {  // no letter: copied as written
            out.append(pattern, i, std::string::npos);
            break;
        }
        const std::string conversion = pattern.substr(i, end - i + 1);
        const Arg* arg = next < args.size() ? &args[next] : nullptr;
        ++next;
        if (arg && conversion == "%s" && arg->isText)
            out += arg->text;
        else if (arg && conversion == "%d" && !arg->isText)
            out += std::to_string(arg->number);
        else
            out += conversion;
        i = end + 1;
    }
    return out;
}

}  // namespace datatext
