#pragma once

// The leading decimal number of a data file's attribute text.

#include <climits>
#include <cstdlib>

namespace worldkingnumber {

/// The text's leading decimal number (after blanks, with its sign); 0 when
/// there is none, held at the ends of the int range when it is too large.
inline long long leading(const char* text)
{
    if (!text) return 0;
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return value;
}

}  // namespace worldkingnumber
