#pragma once

// The phone's alert views on Linux. Every alert is recorded (title, message,
// buttons, tag, delegate). How it is answered depends on the mode chosen at
// start: Recording keeps it waiting until `press` (tests); Windowed shows an
// SDL message box and answers with the button chosen; Headless prints it and,
// with nobody to answer, takes its last button. "End the application at once"
// goes through the terminator, which tests replace. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace client {

/// Receives the button an alert was closed with (index from 0).
class AlertDelegate {
public:
    virtual ~AlertDelegate() = default;
    virtual void alertClicked(int tag, int buttonIndex) = 0;
};

struct Alert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    int tag = 0;
    AlertDelegate* delegate = nullptr;  ///< not owned; may be null
    bool answered = false;
};

class AlertService {
public:
    /// Drawn: shown by the presenter (the view layer draws it as a window
    /// above every other and answers when one of its buttons is tapped).
    enum class Mode { Recording, Headless, Windowed, Drawn };
    /// Shows alert number `index` (of alerts()) in Drawn mode.
    using Presenter = std::function<void(size_t index, const Alert& alert)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    /// Answers alert number `index` with a button; false when it was
    /// answered already or the button does not exist.
    bool answerAt(size_t index, int button);

    static AlertService& shared();

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    /// Shows an alert; in Headless and Windowed modes it is answered before
    /// this returns (the delegate is called from inside).
    void show(const std::string& title, const std::string& message,
              const std::vector<std::string>& buttons, int tag, AlertDelegate* delegate);

    /// Every alert shown, oldest first.
    const std::vector<Alert>& alerts() const { return m_alerts; }
    /// The newest alert not yet answered; null when none waits.
    const Alert* waiting() const;
    /// Answers the waiting alert with button `index`; false when none waits
    /// or the index is out of range.
    bool press(int index);
    /// Forgets every alert (tests).
    void clear() { m_alerts.clear(); }

    /// Ends the process with status; replaceable so tests can observe it.
    using Terminator = std::function<void(int status)>;
    void setTerminator(Terminator terminator) { m_terminator = std::move(terminator); }
    void terminate(int status);

private:
    void answer(size_t index, int button);

    Mode m_mode = Mode::Recording;
    std::vector<Alert> m_alerts;
    Terminator m_terminator;
    Presenter m_presenter;
};

}  // namespace client
