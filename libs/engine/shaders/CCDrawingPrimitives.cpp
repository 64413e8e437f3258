#include "shaders/CCDrawingPrimitives.h"

#include "shaders/CCGLProgram.h"

namespace engine {
namespace {

/// Retained while the primitives are initialised; nothing in this engine
/// draws primitives, so it stays null.
CCGLProgram* g_primitivesProgram = nullptr;
bool g_primitivesInitialized = false;

}  // namespace

void ccDrawFree() {
    if (g_primitivesProgram) {
        g_primitivesProgram->release();
        g_primitivesProgram = nullptr;
    }
    g_primitivesInitialized = false;
}

}  // namespace engine
