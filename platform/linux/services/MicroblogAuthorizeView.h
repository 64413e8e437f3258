#pragma once

// The microblog services' authorisation page as this platform shows it: a
// window of the view layer over the game naming the service, with "授权"
// (let the game post for the player) and "取消". It reports one answer and
// is closed by whoever opened it. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "UIWindow.h"

class MicroblogAuthorizeView {
public:
    /// `answered(true)` for "授权", `answered(false)` for "取消".
    MicroblogAuthorizeView(std::string serviceName, std::function<void(bool authorised)> answered);
    ~MicroblogAuthorizeView();
    MicroblogAuthorizeView(const MicroblogAuthorizeView&) = delete;
    MicroblogAuthorizeView& operator=(const MicroblogAuthorizeView&) = delete;

    void present();
    void dismiss();
    bool isPresented() const { return m_window->isVisible(); }
    /// Reports the answer once (the buttons, and tests).
    void answer(bool authorised);

    const std::string& serviceName() const { return m_serviceName; }
    uikit::UIWindow& window() { return *m_window; }

    /// Class names the walk and tests find the view and its buttons by.
    static constexpr const char* kViewName = "MicroblogAuthorizeView";
    static constexpr const char* kAuthoriseName = "MicroblogAuthorize";
    static constexpr const char* kCancelName = "MicroblogAuthorizeCancel";

private:
    std::string m_serviceName;
    std::function<void(bool)> m_answered;
    bool m_reported = false;
    std::shared_ptr<uikit::UIWindow> m_window;
};
