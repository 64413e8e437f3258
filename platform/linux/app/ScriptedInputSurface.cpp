/*
 * Input queued here waits in one list, whatever its kind, until pollEvents() runs. The inner
 * surface then delivers its own events first, and the queue is emptied after them in the order it
 * was filled.
 */
#include "ScriptedInputSurface.h"

namespace client {

ScriptedInputSurface::ScriptedInputSurface(std::unique_ptr<engine::platform::GLSurface> inner)
    : m_inner(std::move(inner)) {
    width_ = m_inner->width();
    height_ = m_inner->height();
}

// Members are destroyed after this body, so the inner surface has let go of the listener before it
// goes itself.
ScriptedInputSurface::~ScriptedInputSurface() { m_inner->setListener(nullptr); }

void ScriptedInputSurface::queuePointer(engine::platform::PointerPhase phase, float x, float y) {
    Input input;
    input.phase = phase;
    input.x = x;
    input.y = y;
    m_queue.push_back(std::move(input));
}

void ScriptedInputSurface::queueText(const std::string& utf8) {
    Input input;
    input.kind = Input::Kind::Text;
    input.utf8 = utf8;
    m_queue.push_back(std::move(input));
}

void ScriptedInputSurface::queueDeleteBackward() {
    Input input;
    input.kind = Input::Kind::DeleteBackward;
    m_queue.push_back(std::move(input));
}

void ScriptedInputSurface::setTextInputActive(bool active) {
    m_bTextInput = active;
    m_inner->setTextInputActive(active);
}

void ScriptedInputSurface::pollEvents() {
    // The window's own events go to the same listener as the scripted ones.
    m_inner->setListener(listener_);
    m_inner->pollEvents();
    using engine::platform::PointerPhase;
    while (!m_queue.empty()) {
        const Input input = std::move(m_queue.front());
        // Removed before the listener is called, so input that a callback queues joins the back
        // and still goes out in this call. Without a listener the entry is dropped.
        m_queue.pop_front();
        if (!listener_) continue;
        if (input.kind == Input::Kind::Text) {
            listener_->onTextInput(input.utf8.c_str());
            continue;
        }
        if (input.kind == Input::Kind::DeleteBackward) {
            listener_->onDeleteBackward();
            continue;
        }
        // Moves and the release reuse the last press's id: the first touch carries 1000
        // throughout, the next 1001.
        if (input.phase == PointerPhase::Began) m_touchId = m_nextTouchId++;
        listener_->onPointer(input.phase, m_touchId, input.x, input.y);
    }
}

}  // namespace client
