/*
 * Builds script handler entries with touch settings, leaving the handler and the entry id to the
 * base class constructor.
 */
#include "support/CCTouchScriptHandlerEntry.h"

namespace engine {

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int handler, bool multiTouches,
                                                     int priority, bool swallowsTouches)
    : CCScriptHandlerEntry(handler),
      m_bMultiTouches(multiTouches),
      m_nPriority(priority),
      m_bSwallowsTouches(swallowsTouches) {}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int handler, bool multiTouches,
                                                             int priority, bool swallowsTouches) {
    auto* entry = new CCTouchScriptHandlerEntry(handler, multiTouches, priority, swallowsTouches);
    // The creation reference passes to the autorelease pool, so a caller that keeps the entry must
    // retain it.
    entry->autorelease();
    return entry;
}

}  // namespace engine
