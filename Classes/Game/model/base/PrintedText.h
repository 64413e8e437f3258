#pragma once

#include <cstdarg>
#include <string>

/// printf into a std::string of whatever length the text needs, never cut;
/// "" when the format cannot be written. The format is the code's own: a
/// text from the data is filled with checkedformat (CheckedFormat.h).
std::string printedText(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printedText of an argument list (which it uses up).
std::string vprintedText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
