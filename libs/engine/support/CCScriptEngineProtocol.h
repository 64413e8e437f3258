#pragma once

// The interface an embedded script engine would implement. This system
// installs none (CCScriptEngineManager's engine stays null), so every branch
// that asks for a script engine or a script type takes its non-script path.

namespace engine {

/// Script type of a node or of the engine; none means native code only.
enum ccScriptType {
    kScriptTypeNone = 0,
};

class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() = default;
    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    /// Forgets a handler that the engine registered for a script.
    virtual void removeScriptHandler(int handler) = 0;
};

}  // namespace engine
