#pragma once

// The recharge centre's first screen: it asks the SDK server which payment
// channels the game server offers ("gpl.do"), keeps those that can pay the
// amount the game asked for, and shows one button per channel above the
// server's help text. While the list loads a dark overlay with a spinner
// covers it. Its bar shows the return button (asking "确认退出?" before the
// SDK window goes) and the SDK logo. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "UIButton.h"
#include "UIImageView.h"
#include "UIScrollView.h"
#include "UIWebView.h"
#include "UIWindow/PelkViewController.h"
#include "ViewControllers/RechargeCenter/PelkPaymentChannelList.h"

namespace uikit {
class UINotificationObserver;
}  // namespace uikit

class PelkChooseRechargeTypeViewController : public PelkViewController {
public:
    /// Registers the screen with the key window under its class name,
    /// unless a screen is registered there already.
    static void registerScreen();

    PelkChooseRechargeTypeViewController();
    ~PelkChooseRechargeTypeViewController() override;
    std::string className() const override { return "PelkChooseRechargeTypeViewController"; }

    std::shared_ptr<uikit::UIView> leftBarItem() override { return m_returnButton; }
    std::shared_ptr<uikit::UIView> titleView() override { return m_logo; }

    /// The channel-list reply.
    void requestQueryPaymentChannelDidFinish(const Json::Value& reply);
    /// Lays the buttons and the help out for a status-bar orientation (1 and
    /// 2 portrait in two columns, 3 and 4 landscape in three; others leave
    /// the layout as it is).
    void setOrientationLayoutSubviews(int orientation);
    /// A channel button tapped.
    void segueToRechargeView(int type);
    /// The return button: asks before closing.
    void closeBtnClick();

    const std::vector<PelkPaymentChannel>& rechargeTypes() const { return m_rechargeTypes; }
    const std::vector<std::shared_ptr<uikit::UIButton>>& rechargeTypeBtns() const { return m_rechargeTypeBtns; }
    uikit::UIWebView& rechargeInfoWebView() { return *m_rechargeInfoWebView; }
    uikit::UIScrollView& scrollView() { return *m_scrollView; }
    const std::string& contactTel() const { return m_contactTel; }
    float contentHeight() const { return m_contentHeight; }
    /// Whether the waiting overlay shows.
    bool isWaiting() const;

    /// The help text shown when the server offers no channel.
    static const char* const kNoChannelHelp;

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    void initRechargeButtons();
    /// Loads the help HTML and, once it has loaded, lays out for
    /// `orientation` and hides the overlay.
    void loadHelp(const std::string& html, int orientation);
    void showOverlay();
    void hideOverlay();

    std::vector<PelkPaymentChannel> m_rechargeTypes;
    std::vector<std::shared_ptr<uikit::UIButton>> m_rechargeTypeBtns;
    std::string m_htmlInstruduction;
    std::string m_contactTel;
    /// The help HTML shown (the server's, or the no-channel text).
    std::string m_loadedHelp;
    std::shared_ptr<uikit::UIImageView> m_background;
    std::shared_ptr<uikit::UIScrollView> m_scrollView;
    std::shared_ptr<uikit::UIImageView> m_helpBackground;
    std::shared_ptr<uikit::UIWebView> m_rechargeInfoWebView;
    std::shared_ptr<uikit::UIView> m_darkView;
    std::shared_ptr<uikit::UIButton> m_returnButton;
    std::shared_ptr<uikit::UIImageView> m_logo;
    uikit::UINotificationObserver* m_rotation = nullptr;
    float m_contentHeight = 0;
    /// Cleared when the screen goes: a late reply then does nothing.
    std::shared_ptr<PelkChooseRechargeTypeViewController*> m_alive;
};
