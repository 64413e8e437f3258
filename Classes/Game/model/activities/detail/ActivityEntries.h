#pragma once

// Binding a strip button of the activity hub to its interface.

#include "model/base/CCFunctionDataSource.h"

namespace activityentries {

/// `entry` (new, one reference) bound to `source` and initialised, then
/// autoreleased; null (and released) when the source or the layout is refused.
template <typename Entry>
Entry* make(Entry* entry, NSGameFunction::CCFunctionDataSource* source)
{
    if (!entry->setDataSource(source) || !entry->init()) {
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    return entry;
}

}  // namespace activityentries
