#pragma once

// The bank-card payment plug-in: a panel of its own above the SDK window,
// started with the order's transaction number and a mode ("00"). It asks
// the bank-card payment peer (the "sdkBankCardPeer" setting) about the
// number with one form POST and reports the peer's answer, "success" or
// "fail", once; its "取消" reports "cancel". The number goes only to an
// https peer (verified) or a loopback one; any other address reports "fail"
// without sending. The number is never logged. Main thread, results on it.

#include <functional>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIWindow.h"

class PelkBankCardPlugin : public std::enable_shared_from_this<PelkBankCardPlugin> {
public:
    using Result = std::function<void(const std::string& result)>;

    static std::shared_ptr<PelkBankCardPlugin> startPay(const std::string& transactionNumber, const std::string& mode,
                                                        Result result);
    ~PelkBankCardPlugin();

    /// The "取消" button: reports "cancel" and closes.
    void cancel();
    /// Closes without a report (the form that started it is gone).
    void cancelQuietly();
    bool isShowing() const { return m_window && m_window->isVisible(); }
    const std::string& mode() const { return m_mode; }
    uikit::UIWindow& window() { return *m_window; }
    uikit::UIButton& cancelButton() { return *m_cancel; }

private:
    PelkBankCardPlugin(std::string transactionNumber, std::string mode, Result result);
    void ask();
    void finish(const std::string& result);

    std::string m_transactionNumber;
    std::string m_mode;
    Result m_result;
    bool m_done = false;
    std::shared_ptr<uikit::UIWindow> m_window;
    std::shared_ptr<uikit::UIButton> m_cancel;
};
