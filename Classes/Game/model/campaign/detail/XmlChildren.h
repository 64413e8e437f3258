#pragma once

#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"

namespace campaign_detail {

/// Appends to `out`, in document order, a new `Record` for every child of
/// `node` named `name` whose `init(child)` succeeds; other children and
/// records that fail to initialise are dropped.
template <typename Record>
void appendChildRecords(QD_XmlNode* node, const char* name, engine::CCArray* out)
{
    engine::CCArray* children = node->getChilden();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = dynamic_cast<QD_XmlNode*>(children->objectAtIndex(i));
        if (!child || std::strcmp(child->getName()->getCString(), name) != 0) continue;
        auto* record = new Record();
        if (record->init(child)) out->addObject(record);
        record->release();
    }
}

}  // namespace campaign_detail
