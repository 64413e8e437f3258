#pragma once

// The system text-message composer as the SDK uses it: presented over the
// screen with its recipients and body, it reports one result, cancelled
// (0), sent (1) or failed (2), and is dismissed by whoever presented it.
// Its "发送" sends (this platform has no phone line: a send is reported as
// sent), "取消" cancels. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UIWindow.h"

class PelkMessageComposer {
public:
    static constexpr int kCancelled = 0;
    static constexpr int kSent = 1;
    static constexpr int kFailed = 2;

    PelkMessageComposer(std::vector<std::string> recipients, std::string body, std::function<void(int)> finished);
    ~PelkMessageComposer();

    void present();
    void dismiss();
    bool isPresented() const { return m_window->isVisible(); }
    /// Reports a result (the composer's buttons, and tests).
    void finish(int result);

    const std::vector<std::string>& recipients() const { return m_recipients; }
    const std::string& body() const { return m_body; }
    uikit::UIWindow& window() { return *m_window; }

private:
    std::vector<std::string> m_recipients;
    std::string m_body;
    std::function<void(int)> m_finished;
    bool m_reported = false;
    std::shared_ptr<uikit::UIWindow> m_window;
};
