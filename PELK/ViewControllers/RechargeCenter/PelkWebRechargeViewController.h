#pragma once

// The payment page of an Alipay or Tenpay order: it loads the order's
// address in a web view, shows the loading view while a page loads, and
// watches every address the web view is about to load. The SDK server's
// return addresses (base + "palicb.lg" or "ptencb.lg") end the payment: the
// success alert shows, the page closes and the return address is not
// loaded. Leaving by hand reports which step was abandoned: the pay-cancel
// message whose address prefix matches the earliest visited address that
// matches any (the longest such prefix) goes to "npm.do". The choice runs on
// a worker over copies; the send on the main thread. Addresses are never
// logged. Main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UIImageView.h"
#include "UIWebView.h"
#include "UIWindow/PelkViewController.h"

class PelkWebRechargeViewController : public PelkViewController {
public:
    PelkWebRechargeViewController();
    ~PelkWebRechargeViewController() override;
    std::string className() const override { return "PelkWebRechargeViewController"; }

    void setRechageUrl(const std::string& url) { m_rechageUrl = url; }
    const std::string& rechageUrl() const { return m_rechageUrl; }

    std::shared_ptr<uikit::UIView> leftBarItem() override { return m_returnButton; }
    std::shared_ptr<uikit::UIView> titleView() override { return m_logo; }

    /// The web view's question before each load.
    bool shouldStartLoad(const std::string& url);
    /// The return button: asks "确认返回？" before leaving.
    void closeBtnClick();
    /// "确定" of that alert: reports the abandoned step and closes.
    void leave();

    /// The message to report for the visited addresses: the longest prefix
    /// of the table matching the earliest address that any prefix matches;
    /// "" when none does.
    static std::string chooseCancelMessage(const std::vector<std::string>& urls,
                                           const std::map<std::string, std::string>& messages);

    const std::vector<std::string>& payCancelUrls() const { return m_payCancelUrls; }
    /// The web view; null when the page has no address.
    uikit::UIWebView* webView() const { return m_webView.get(); }

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    void layout(int orientation);

    std::string m_rechageUrl;
    std::vector<std::string> m_payCancelUrls;
    std::shared_ptr<uikit::UIWebView> m_webView;
    std::shared_ptr<uikit::UIButton> m_returnButton;
    std::shared_ptr<uikit::UIImageView> m_logo;
    class Observer;
    std::unique_ptr<Observer> m_observer;
    std::shared_ptr<PelkWebRechargeViewController*> m_alive;
};
