#pragma once

// The user agreement, full screen: the top bar with its return button and
// the page "RadudirRes.bundle/agreementContent.html" in a text-only web view.
// A page that is missing, empty or not UTF-8 shows empty.

#include <memory>
#include <string>

#include "UIWebView.h"
#include "Views/PelkDialog.h"

class PelkUserAgreementView : public PelkDialog {
public:
    static constexpr const char* kAgreementFile = "RadudirRes.bundle/agreementContent.html";

    static std::shared_ptr<PelkUserAgreementView> create();
    std::string className() const override { return nameOr("PelkUserAgreementView"); }

    void backToSuper();
    uikit::UIWebView& userAgreementsWebView() { return *m_webView; }
    uikit::UIButton& btnReturn() { return *m_btnReturn; }

private:
    PelkUserAgreementView();
    void build();

    std::shared_ptr<uikit::UIWebView> m_webView;
    std::shared_ptr<uikit::UIButton> m_btnReturn;
};
