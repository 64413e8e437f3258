#pragma once

// The phone's text-message composer: a modal window over everything, with a
// bar of "取消" and "发送", the recipients (a field the player may edit:
// numbers apart by commas, "、" or spaces) and the body. It reports one
// result to whoever presented it: cancelled (0) for "取消", and for "发送"
// the answer of the text-message gateway the installed sender talks to,
// sent (1) or failed (2). While a send is on its way both buttons are off.
// Whether this device sends texts at all is the setting "canSendTexts".
// The presenter dismisses it. Bodies and recipients are never logged.
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UILabel.h"
#include "UITextField.h"
#include "UIWindow.h"

namespace uikit {

class UIMessageComposeView {
public:
    enum Result { Cancelled = 0, Sent = 1, Failed = 2 };

    /// Hands a message on; `done(true)` when the gateway took it. `done` is
    /// called once, on the main thread, possibly later.
    using Sender = std::function<void(const std::vector<std::string>& recipients, const std::string& body,
                                      std::function<void(bool sent)> done)>;
    /// Installs the process's sender (the text-message gateway's client);
    /// without one every send fails.
    static void setSender(Sender sender);
    /// The setting "canSendTexts".
    static bool canSendText();

    UIMessageComposeView(std::vector<std::string> recipients, std::string body, std::function<void(int)> finished);
    ~UIMessageComposeView();
    UIMessageComposeView(const UIMessageComposeView&) = delete;
    UIMessageComposeView& operator=(const UIMessageComposeView&) = delete;

    void present();
    void dismiss();
    bool isPresented() const { return m_window->isVisible(); }
    /// What the buttons do.
    void send();
    void cancel();
    /// Whether a send waits for the gateway's answer.
    bool isSending() const { return m_sending; }

    /// The recipients as the field holds them now.
    std::vector<std::string> recipients() const;
    /// A field's text as recipients: split at commas, "、", "，" and spaces.
    static std::vector<std::string> splitRecipients(const std::string& text);
    const std::string& body() const { return m_body; }
    UIWindow& window() { return *m_window; }
    UIButton& sendButton() { return *m_send; }
    UIButton& cancelButton() { return *m_cancel; }
    UITextField& recipientsField() { return *m_to; }

private:
    void finish(int result);

    std::string m_body;
    std::function<void(int)> m_finished;
    bool m_reported = false;
    bool m_sending = false;
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIButton> m_send;
    std::shared_ptr<UIButton> m_cancel;
    std::shared_ptr<UITextField> m_to;
    /// Expires with the composer: an answer that comes later is dropped.
    std::shared_ptr<UIMessageComposeView*> m_alive;
};

}  // namespace uikit
