#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Filling printf-style templates that come from data files, where a template
// may not match the arguments its caller has. A conversion is filled only
// when it fits the argument of its place: "%s" takes a text, "%d", "%i" and
// "%u" (with the flags "-+ 0#" and a width) take a number. Any other
// conversion ("%n", "%x", "%5$s", a lone "%"), and a conversion past the last
// argument or of the wrong kind, is copied as written; "%%" gives "%". Each
// of "s", "d", "i" and "u" takes the next place whether it was filled or not.
// The result has any length.
namespace checkedformat {

/// One argument: a text or a number.
struct Arg {
    static Arg text(std::string value) { return Arg{true, std::move(value), 0}; }
    static Arg number(int64_t value) { return Arg{false, std::string(), value}; }

    bool isText;
    std::string textValue;
    int64_t numberValue;
};

/// The template filled with the arguments (see above).
std::string format(const std::string& pattern, const std::vector<Arg>& args);

}  // namespace checkedformat
