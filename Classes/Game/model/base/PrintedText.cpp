/*
 * Formats in two passes, one to measure and one to write.
 */
#include "model/base/PrintedText.h"

#include <cstdio>

std::string vprintedText(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the
    // writing pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // The extra byte takes vsnprintf's terminating zero and is dropped again below.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    return text;
}

std::string printedText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vprintedText(format, args);
    va_end(args);
    return text;
}
