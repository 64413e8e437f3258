#pragma once

// Walking the libxml2 trees of the player tables. The trees hold text and
// comment nodes too, so every walk tests the node type and name.

#include <libxml/tree.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace playerxml {

/// True for an element node named `name`.
inline bool isElement(const xmlNode* node, const char* name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

/// The attribute's text ("" for an attribute without a text child).
inline std::string text(const xmlAttr* attr)
{
    if (attr == nullptr || attr->children == nullptr || attr->children->content == nullptr) return std::string();
    return reinterpret_cast<const char*>(attr->children->content);
}

inline const char* name(const xmlAttr* attr) { return reinterpret_cast<const char*>(attr->name); }

/// The text of the first attribute of that name, or "" when there is none.
inline std::string attribute(const xmlNode* node, const char* wanted)
{
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next)
        if (std::strcmp(name(attr), wanted) == 0) return text(attr);
    return std::string();
}

inline bool hasAttributes(const xmlNode* node) { return node->properties != nullptr; }

inline int toInt(const std::string& value) { return std::atoi(value.c_str()); }
inline long long toInt64(const std::string& value) { return std::atoll(value.c_str()); }

/// Reads a row whose attributes stand in a fixed order: each attribute of the
/// node is looked up among the names not yet passed; a match is handed to
/// `read(index, text)` and the names before it are passed over; the first
/// attribute that is none of the remaining names ends the row (what was read
/// stays). Absent names are simply skipped.
template <typename Reader>
void readOrdered(const xmlNode* node, std::initializer_list<const char*> names, Reader&& read)
{
    const char* const* expected = names.begin();
    const std::size_t count = names.size();
    std::size_t next = 0;
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        std::size_t found = next;
        while (found < count && std::strcmp(expected[found], name(attr)) != 0) ++found;
        if (found == count) return;
        read(found, text(attr));
        next = found + 1;
    }
}

}  // namespace playerxml
