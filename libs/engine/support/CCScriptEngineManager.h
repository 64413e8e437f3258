#pragma once

#include "support/CCScriptEngineProtocol.h"

namespace engine {

/// Holder of the script engine. None is ever installed, so getScriptEngine()
/// answers null for the whole run.
class CCScriptEngineManager {
public:
    /// The shared manager, made on first use; never null.
    static CCScriptEngineManager* sharedManager();

    /// Null: this system has no script binding.
    CCScriptEngineProtocol* getScriptEngine() const { return m_pScriptEngine; }

private:
    CCScriptEngineManager() = default;

    CCScriptEngineProtocol* m_pScriptEngine = nullptr;  // not owned
};

}  // namespace engine
