#pragma once

// A GL surface that draws through another one and adds scripted input to its
// platform events: touches, typed text and backspaces queued by the walk reach the
// listener (the GL view) from pollEvents(), exactly where a window's mouse
// and keyboard events arrive, before the frame is run. Everything else is
// the inner surface's.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/linux/gl/GLSurface.h"

namespace client {

class ScriptedInputSurface : public engine::platform::GLSurface {
public:
    /// Owns `inner` (not null).
    explicit ScriptedInputSurface(std::unique_ptr<engine::platform::GLSurface> inner);
    ~ScriptedInputSurface() override;

    /// Queues one pointer event at surface pixels (origin top left).
    void queuePointer(engine::platform::PointerPhase phase, float x, float y);
    /// Queues UTF-8 text as typed while text input is active.
    void queueText(const std::string& utf8);
    /// Queues one backspace, as pressed while text input is active.
    void queueDeleteBackward();
    /// True while queued input waits for the next pollEvents().
    bool hasQueuedInput() const { return !m_queue.empty(); }
    /// True while platform text input is switched on (a field holds the keyboard).
    bool textInputActive() const { return m_bTextInput; }

    engine::platform::GLBackendKind kind() const override { return m_inner->kind(); }
    unsigned int defaultFramebuffer() const override { return m_inner->defaultFramebuffer(); }
    bool makeCurrent() override { return m_inner->makeCurrent(); }
    void present() override { m_inner->present(); }
    /// The inner surface's events, then the queued ones, to this surface's listener.
    void pollEvents() override;
    bool quitRequested() const override { return m_inner->quitRequested(); }
    void setTextInputActive(bool active) override;
    void* getProcAddress(const char* name) const override { return m_inner->getProcAddress(name); }

private:
    struct Input {
        enum class Kind { Pointer, Text, DeleteBackward };
        Kind kind = Kind::Pointer;
        engine::platform::PointerPhase phase = engine::platform::PointerPhase::Began;
        float x = 0;
        float y = 0;
        std::string utf8;
    };

    std::unique_ptr<engine::platform::GLSurface> m_inner;
    std::deque<Input> m_queue;
    bool m_bTextInput = false;
    /// One finger: every scripted press gets a new id.
    std::intptr_t m_nextTouchId = 1000;
    std::intptr_t m_touchId = 0;
};

}  // namespace client
