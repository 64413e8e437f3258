#pragma once

// The text-message channel's confirmation screen: it names the provider,
// the service and the fee of the chosen channel ("payConfirmText" "A,B"),
// and its submit button asks the form that pushed it to open the composer.
// Its return button logs "CKKFUN" and goes back to the form. Main thread.

#include <memory>
#include <string>

#include <json/value.h>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIRichTextLabel.h"
#include "UIScrollView.h"
#include "UIWebView.h"
#include "UIWindow/PelkViewController.h"

class PelkRechargeViewController;
namespace uikit {
class UINotificationObserver;
}  // namespace uikit

class PelkSMSChannelViewController : public PelkViewController {
public:
    /// `delegate` is the form below it in the navigation.
    PelkSMSChannelViewController(PelkRechargeViewController* delegate, Json::Value curChannel, std::string rechargeDesc);
    ~PelkSMSChannelViewController() override;
    std::string className() const override { return "PelkSMSChannelViewController"; }

    std::shared_ptr<uikit::UIView> leftBarItem() override { return m_returnButton; }
    std::shared_ptr<uikit::UIView> titleView() override { return m_title; }
    void viewWillAppear() override;

    void setOrderId(const std::string& orderId) { m_orderId = orderId; }
    /// The confirmation HTML for "A,B" and a price in fen; "" unless the
    /// text has exactly two comma-separated parts.
    static std::string confirmationText(const std::string& payConfirmText, int priceFen);

    void startRecharge();
    void closeBtnClick();
    void setOrientationLayoutSubviews(int orientation);

    const std::string& rechargeDesc() const { return m_rechargeDesc; }
    uikit::UIWebView& rechargeInfoWebView() { return *m_rechargeInfoWebView; }
    uikit::UIButton& btnSubmit() { return *m_btnSubmit; }
    uikit::UIRichTextLabel& labelrechargeChoice() { return *m_labelrechargeChoice; }
    float contentHeight() const { return m_contentHeight; }

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    PelkRechargeViewController* m_delegate;
    Json::Value m_curChannel;
    std::string m_rechargeDesc;
    std::string m_orderId;
    bool m_showsText = false;
    float m_contentHeight = 0;
    std::shared_ptr<uikit::UIButton> m_returnButton;
    std::shared_ptr<uikit::UILabel> m_title;
    std::shared_ptr<uikit::UIView> m_background;
    std::shared_ptr<uikit::UIScrollView> m_scrollView;
    std::shared_ptr<uikit::UIWebView> m_rechargeInfoWebView;
    std::shared_ptr<uikit::UIImageView> m_rechargeTextBg;
    std::shared_ptr<uikit::UIRichTextLabel> m_labelrechargeChoice;
    std::shared_ptr<uikit::UIImageView> m_checkmark;
    std::shared_ptr<uikit::UIButton> m_btnSubmit;
    uikit::UINotificationObserver* m_rotation = nullptr;
};
