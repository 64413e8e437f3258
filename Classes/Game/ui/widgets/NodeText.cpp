/*
 * Formats printf-style arguments into a string and copies it to a label, returning before the
 * argument list is opened when the label is null.
 */
#include "ui/widgets/NodeText.h"

#include <cstdarg>

#include "model/base/PrintedText.h"

namespace nodetext {

void setPrinted(engine::CCLabelTTF* label, const char* format, ...)
{
    if (!label) return;
    va_list args;
    va_start(args, format);
    const std::string text = vprintedText(format, args);
    va_end(args);
    label->setString(text.c_str());
}

}  // namespace nodetext
