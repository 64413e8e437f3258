#include "support/CCScriptHandlerEntry.h"

namespace engine {

namespace {
/// Main thread only, like every script registration.
int s_lastEntryId = 0;
}  // namespace

CCScriptHandlerEntry::CCScriptHandlerEntry(int handler)
    : m_nHandler(handler), m_nEntryId(++s_lastEntryId) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int handler) {
    auto* entry = new CCScriptHandlerEntry(handler);
    entry->autorelease();
    return entry;
}

}  // namespace engine
