#pragma once

// Null-safe visibility and label text for the nodes a window binds from its
// layout, any of which may be missing.

#include <string>

#include "label_nodes/CCLabelTTF.h"

namespace nodetext {

inline void show(engine::CCNode* node, bool visible)
{
    if (node) node->setVisible(visible);
}

inline void setText(engine::CCLabelTTF* label, const char* text)
{
    if (label) label->setString(text);
}

inline void setText(engine::CCLabelTTF* label, const std::string& text)
{
    if (label) label->setString(text.c_str());
}

/// The label's text printf'd from the code's own `format` (printedText,
/// never cut); nothing for a null label.
void setPrinted(engine::CCLabelTTF* label, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace nodetext
