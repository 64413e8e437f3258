/*
 * Hands out a function-local static, so callers must not delete it.
 */
#include "support/CCScriptEngineManager.h"

namespace engine {

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    static CCScriptEngineManager manager;
    return &manager;
}

}  // namespace engine
