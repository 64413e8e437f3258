#pragma once

// Fills a text from the game data that carries printf-style conversions
// ("%s", "%d") with the caller's arguments, without ever handing the text
// to printf: downloaded data takes precedence over the bundle, so the text
// is outside input.
//
// The k-th conversion is paired with the k-th argument and filled only when
// it fits the argument's kind ("%s" a text, "%d" a number). "%%" gives "%".
// Any other conversion ("%n", "%5d", "%x"), one that does not fit its
// argument, one beyond the last argument, and a lone "%" at the end are
// copied as written. The result has any length.

#include <string>
#include <vector>

namespace datatext {

/// One argument: a text or a number.
struct Arg {
    Arg(const char* s) : isText(true), text(s ? s : "") {}
    Arg(const std::string& s) : isText(true), text(s) {}
    Arg(long long n) : isText(false), number(n) {}
    Arg(int n) : isText(false), number(n) {}
    Arg(unsigned int n) : isText(false), number(n) {}

    bool isText;
    std::string text;
    long long number = 0;
};

std::string format(const std::string& pattern, const std::vector<Arg>& args);

}  // namespace datatext
