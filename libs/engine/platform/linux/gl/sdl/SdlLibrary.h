#pragma once

// SDL2, opened when the process first asks for a window (or a message box)
// instead of at program start: a headless run never loads SDL2 nor the window
// system libraries it needs (X11, Wayland, the keyboard tables, the window
// decorations), which made up more than half of the program's shared
// libraries and a fifth of its start-up. The SDL headers give the types; the
// entry points come from the library through the table below.

#include <SDL.h>

#include <memory>
#include <string>

/// The SDL2 entry points the Linux port calls, by their names without "SDL_".
#define ENGINE_SDL_ENTRY_POINTS(X) \
    X(CreateWindow)                \
    X(DestroyWindow)               \
    X(DisableScreenSaver)          \
    X(EnableScreenSaver)           \
    X(GetError)                    \
    X(GetMouseState)               \
    X(GetWindowSize)               \
    X(GL_CreateContext)            \
    X(GL_DeleteContext)            \
    X(GL_GetDrawableSize)          \
    X(GL_GetProcAddress)           \
    X(GL_MakeCurrent)              \
    X(GL_ResetAttributes)          \
    X(GL_SetAttribute)             \
    X(GL_SetSwapInterval)          \
    X(GL_SwapWindow)               \
    X(InitSubSystem)               \
    X(PollEvent)                   \
    X(Quit)                        \
    X(QuitSubSystem)               \
    X(SetHint)                     \
    X(ShowMessageBox)              \
    X(StartTextInput)              \
    X(StopTextInput)               \
    X(WasInit)

namespace engine::platform {

class SdlLibrary {
public:
    /// The shared object's name the process opens.
    static const char* const kSoname;

    /// The process's SDL2, opened on the first call (from any thread) and
    /// kept until exit. Null when it cannot be opened or lacks an entry point;
    /// the reason then goes to `error` when given (every later call reports
    /// the same reason without trying again).
    static const SdlLibrary* shared(std::string* error = nullptr);

    /// Opens the shared object `soname` and resolves every entry point. Null,
    /// with the reason in `error`, when the object cannot be opened or one
    /// entry point is missing. The object is never closed.
    static std::unique_ptr<SdlLibrary> open(const char* soname, std::string& error);

#define ENGINE_SDL_DECLARE_ENTRY_POINT(name) decltype(&::SDL_##name) name = nullptr;
    ENGINE_SDL_ENTRY_POINTS(ENGINE_SDL_DECLARE_ENTRY_POINT)
#undef ENGINE_SDL_DECLARE_ENTRY_POINT
};

}  // namespace engine::platform
