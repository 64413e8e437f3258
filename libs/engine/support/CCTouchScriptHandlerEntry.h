#pragma once

#include "support/CCScriptHandlerEntry.h"

namespace engine {

/// A layer's script touch handler with its registration settings; reached
/// only through CCLayer::registerScriptTouchHandler, which nothing calls here.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    /// Autoreleased entry.
    static CCTouchScriptHandlerEntry* create(int handler, bool multiTouches, int priority,
                                             bool swallowsTouches);

    bool isMultiTouches() const { return m_bMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    CCTouchScriptHandlerEntry(int handler, bool multiTouches, int priority, bool swallowsTouches);

    bool m_bMultiTouches = false;
    int m_nPriority = 0;
    bool m_bSwallowsTouches = false;
};

}  // namespace engine
