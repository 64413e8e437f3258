// Windowed answers come from SDL's modal message box; Headless prints the
// alert and takes its last button; Recording leaves it for `press`.
#include "AlertService.h"

#include "platform/linux/gl/sdl/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace client {

namespace {

/// SDL's message box; the index of the button chosen, or -1.
int askWithMessageBox(const Alert& alert) {
    // With no buttons there is no index to give back, so no box opens; `answer` takes -1 as closed
    // without a choice and leaves the delegate alone.
    if (alert.buttons.empty()) return -1;
    std::string why;
    const engine::platform::SdlLibrary* sdl = engine::platform::SdlLibrary::shared(&why);
    if (!sdl) {
        std::fprintf(stderr, "alert: no message box (%s); taking the last button\n", why.c_str());
        return static_cast<int>(alert.buttons.size()) - 1;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        button.buttonid = static_cast<int>(i);
        // The box data only points at the strings in `alert`, so the alert must stay where it is
        // until ShowMessageBox returns.
        button.text = alert.buttons[i].c_str();
        buttons.push_back(button);
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    // A box closed without pressing a button gives -1, which marks the alert answered without a
    // delegate call.
    int chosen = -1;
    if (sdl->ShowMessageBox(&data, &chosen) != 0) {
        std::fprintf(stderr, "alert: no message box (%s); taking the last button\n", sdl->GetError());
        return static_cast<int>(alert.buttons.size()) - 1;
    }
    return chosen;
}

}  // namespace

AlertService& AlertService::shared() {
    static AlertService service;
    return service;
}

void AlertService::show(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons, int tag, AlertDelegate* delegate) {
    Alert alert;
    alert.title = title;
    alert.message = message;
    alert.buttons = buttons;
    alert.tag = tag;
    alert.delegate = delegate;
    // Stored before the mode is looked at, so the alert is in the list by the time a presenter or
    // delegate runs. The index is handed on because a later push_back can move the element.
    m_alerts.push_back(alert);
    const size_t index = m_alerts.size() - 1;
    switch (m_mode) {
    case Mode::Recording:
        return;
    case Mode::Headless: {
        std::printf("alert: [%s] %s", title.c_str(), message.c_str());
        for (const std::string& button : buttons) std::printf(" [%s]", button.c_str());
        std::printf("\n");
        // Two buttons give 1; an empty list gives -1, which closes the alert with no delegate
        // call.
        const int last = static_cast<int>(buttons.size()) - 1;
        if (last >= 0) std::printf("alert: nobody to answer; taking \"%s\"\n", buttons.back().c_str());
        answer(index, last);
        return;
    }
    case Mode::Windowed:
        answer(index, askWithMessageBox(m_alerts[index]));
        return;
    case Mode::Drawn:
        // Without a presenter it waits, as a recorded alert does.
        if (m_presenter) m_presenter(index, m_alerts[index]);
        return;
    }
}

const Alert* AlertService::waiting() const {
    for (auto it = m_alerts.rbegin(); it != m_alerts.rend(); ++it)
        if (!it->answered) return &*it;
    return nullptr;
}

bool AlertService::press(int index) {
    for (size_t i = m_alerts.size(); i-- > 0;) {
        // Answered alerts are passed over, so the newest waiting one decides: a bad index there
        // returns false and no older alert is tried. With alerts 0 and 1 waiting and 2 answered,
        // press(0) answers alert 1.
        if (m_alerts[i].answered) continue;
        if (index < 0 || index >= static_cast<int>(m_alerts[i].buttons.size())) return false;
        answer(i, index);
        return true;
    }
    return false;
}

bool AlertService::answerAt(size_t index, int button) {
    if (index >= m_alerts.size() || m_alerts[index].answered) return false;
    if (button < 0 || button >= static_cast<int>(m_alerts[index].buttons.size())) return false;
    answer(index, button);
    return true;
}

void AlertService::answer(size_t index, int button) {
    // Set before the delegate runs, so that a `press` or `answerAt` from inside its callback
    // cannot answer this alert twice.
    m_alerts[index].answered = true;
    // The delegate may show another alert, which can move the vector.
    AlertDelegate* delegate = m_alerts[index].delegate;
    const int tag = m_alerts[index].tag;
    if (delegate && button >= 0) delegate->alertClicked(tag, button);
}

void AlertService::terminate(int status) {
    // A replacement may return, and then this call returns to its caller too.
    if (m_terminator) {
        m_terminator(status);
        return;
    }
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output is
    // written first.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace client
