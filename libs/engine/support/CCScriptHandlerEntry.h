#pragma once

#include "cocoa/CCObject.h"

namespace engine {

/// A script handler registered on an engine object (a layer's keypad or
/// accelerometer entry). Only a script binding would make one; this system
/// has none, so the holders' entry pointers stay null.
class CCScriptHandlerEntry : public CCObject {
public:
    /// Autoreleased entry for the handler, with the next entry id.
    static CCScriptHandlerEntry* create(int handler);

    int getHandler() const { return m_nHandler; }
    /// Process-wide, from 1, one per entry made.
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int handler);

private:
    int m_nHandler = 0;
    int m_nEntryId = 0;
};

}  // namespace engine
