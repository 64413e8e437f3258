/*
 * Implements the name handling and the path search shared by files and nodes. The search
 * alternates between two methods: queryChildren matches one path component among the given
 * children, then hands the rest to each matching node's queryNodesByName, which runs queryChildren
 * on that node's own children.
 */
#include "Common/GameLib/UnityXml/QD_XmlItem.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"

#include <cstring>
#include <string>

using engine::CCArray;
using engine::CCString;

QD_XmlItem::QD_XmlItem()
    : name(new CCString())
{
}

QD_XmlItem::~QD_XmlItem()
{
    name->release();
}

void QD_XmlItem::setName(const char* text)
{
    // Created before the old name is released, so `text` may come from that name.
    CCString* replacement = new CCString(text);
    name->release();
    name = replacement;
}

bool QD_XmlItem::queryChildren(CCArray* children, const char* path, CCArray* out)
{
    if (out == nullptr)
        return false;
    if (path == nullptr || children == nullptr)
        return out->count() > 0;
    const char* bar = std::strchr(path, '|');
    const std::string head = bar != nullptr ? std::string(path, bar) : std::string(path);
    const char* rest = bar != nullptr ? bar + 1 : nullptr;
    // Indexed over the count at the start: safe even when `out` is `children`.
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count; ++i) {
        auto* node = dynamic_cast<QD_XmlNode*>(children->objectAtIndex(i));
        if (node == nullptr || node->getName()->getString() != head)
            continue;
        // For "a|b" the rest is "b": every child named "a" is asked, and the matches from all of
        // them gather in `out`.
        if (rest != nullptr)
            node->queryNodesByName(rest, out);
        else
            out->addObject(node);
    }
    return out->count() > 0;
}
