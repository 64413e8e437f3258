/*
 * Shows what a text-message payment will cost and passes the user's consent back to the form below
 * it. loadView builds the views once and turns the raw description into HTML;
 * setOrientationLayoutSubviews then places them, when the screen appears and again at each
 * rotation notice. That layout stacks banner, text and button downwards, with m_contentHeight as
 * the running offset that ends up as the scrollable height. The screen sends no message itself:
 * startRecharge gives the channel's number and command to the form, provided the form is still in
 * the navigation.
 */
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "Model/PelkUserService.h"
#include "PelkRechargeParameters.h"
#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UIWindow/PelkKeyWindow.h"
#include "ViewControllers/RechargeCenter/PelkRechargeBarItems.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "ViewControllers/RechargeCenter/detail/ReplyText.h"

using pelkrecharge::detail::textOf;
using uikit::UIRect;

PelkSMSChannelViewController::PelkSMSChannelViewController(PelkRechargeViewController* delegate,
                                                           Json::Value curChannel, std::string rechargeDesc)
    : m_delegate(delegate), m_curChannel(std::move(curChannel)), m_rechargeDesc(std::move(rechargeDesc))
{
    // The bar items are made here and not in loadView, so leftBarItem and titleView have something
    // to return before the view is loaded.
    m_returnButton = pelkrecharge::makeReturnButton([this] { closeBtnClick(); });
    m_title = std::make_shared<uikit::UILabel>(UIRect{0, 0, 160, 32});
    m_title->setText("请选择充值类型:");
    m_title->setTextColor({0.9f, 0.9f, 0.7f, 1});
    m_title->setFont(20, true);
    m_title->setTextAlignment(uikit::UITextAlignment::Center);
    m_title->setUserInteractionEnabled(false);
}

PelkSMSChannelViewController::~PelkSMSChannelViewController()
{
    // Null when loadView never ran. The observer's callback captures this, so it has to be stopped
    // before the members it lays out are destroyed.
    if (m_rotation) {
        m_rotation->stop();
        m_rotation->release();
    }
}

// Splits by hand and keeps empty pieces, so the count of parts is the count of commas plus one.
// "A,B" gives two parts and passes; "A", "A,B,C" and the empty string give one, three and one, and
// return "". The empty result is what makes loadView leave the text out.
std::string PelkSMSChannelViewController::confirmationText(const std::string& payConfirmText, int priceFen)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = payConfirmText.find(',', start);
        // The piece is stored before the end test, so the text after the last comma counts too.
        // For "A,B" the first pass finds the comma at 1 and stores "A"; the second starts at 2,
        // finds none and stores "B".
        parts.push_back(payConfirmText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 2) return "";
    char fee[32];
    std::snprintf(fee, sizeof fee, "%0.2f", static_cast<double>(priceFen / 100));
    return "<html><head><meta name=\"viewport\" content=\"initial-scale=1.0; maximum-scale=1.0; user-scalable=no;\" />"
           "</head><body style=\"font-size:16px\"><font color=\"#FF6600\">您将使用</font><font color=\"#FFFF33\">" +
           parts[0] + "</font><font color=\"#FF6600\">公司提供的</font><font color=\"#FFFF33\">" + parts[1] +
           "</font><font color=\"#FF6600\">业务进行代支付,资费是</font><font color=\"#FFFF33\">" + fee +
           "</font><font color=\"#FF6600\">元，您将收到相关的短信提示，请注意查收！</font></body></html>";
}

std::shared_ptr<uikit::UIView> PelkSMSChannelViewController::loadView()
{
    const UIRect screen = uikit::UIScreen::bounds();
    auto view = std::make_shared<uikit::UIView>(UIRect{0, 0, screen.width, screen.height - 44});
    view->setClassName(className());
    m_contentHeight = 0;
    m_background = std::make_shared<uikit::UIView>();
    m_background->setBackgroundColor({84 / 255.0f, 59 / 255.0f, 25 / 255.0f, 1});
    m_background->setUserInteractionEnabled(false);
    view->addSubview(m_background);
    m_scrollView = std::make_shared<uikit::UIScrollView>();
    view->addSubview(m_scrollView);
    m_rechargeTextBg = std::make_shared<uikit::UIImageView>();
    m_rechargeTextBg->setImageName("pelk_recharge_text_bg.png");
    m_rechargeTextBg->setUserInteractionEnabled(false);
    m_scrollView->addSubview(m_rechargeTextBg);
    m_checkmark = std::make_shared<uikit::UIImageView>(UIRect{12, 12, 20, 20});
    m_checkmark->setImageName("checkmark.png");
    m_checkmark->setUserInteractionEnabled(false);
    m_rechargeTextBg->addSubview(m_checkmark);
    m_labelrechargeChoice = std::make_shared<uikit::UIRichTextLabel>();
    m_labelrechargeChoice->setClassName("PelkSMSBanner");
    m_labelrechargeChoice->setFont(17, true);
    m_labelrechargeChoice->setTextAlignment(uikit::UITextAlignment::Center);
    m_labelrechargeChoice->setUserInteractionEnabled(false);
    m_labelrechargeChoice->setText(
        "<font size=17 color='#BF793C'>已选择 </font><font size=17 color='#F7E4AF'>“话费”</font>"
        "<font size=17 color='#BF793C'> 支付</font>");
    m_scrollView->addSubview(m_labelrechargeChoice);

    int price = 0;
    // The type is tested first because asInt throws on values it can't convert. A missing or
    // non-integer price stays 0, and a negative one is raised to 0.
    if (m_curChannel.isObject() && m_curChannel["price"].isInt()) price = std::max(0, m_curChannel["price"].asInt());
    // From here on m_rechargeDesc holds the HTML, or "" when the text did not split in two; before
    // this it held the raw constructor argument. rechargeDesc() returns whichever is current.
    m_rechargeDesc = confirmationText(m_rechargeDesc, price);
    m_showsText = !m_rechargeDesc.empty();
    m_rechargeInfoWebView = std::make_shared<uikit::UIWebView>(UIRect{10, 0, screen.width - 20, 10});
    m_rechargeInfoWebView->setClassName("PelkSMSConfirmText");
    m_rechargeInfoWebView->setUserInteractionEnabled(false);
    m_rechargeInfoWebView->setFontSize(16);
    // The web view is created even without text, so rechargeInfoWebView() has an object to return,
    // but it joins the screen only when there is something to show.
    if (m_showsText) m_scrollView->addSubview(m_rechargeInfoWebView);

    m_btnSubmit = std::make_shared<uikit::UIButton>(UIRect{0, 0, 77, 48.5f});
    m_btnSubmit->setClassName("PelkSMSSubmit");
    m_btnSubmit->setImage("pelk_recharge_submit_btn.png");
    m_btnSubmit->addTouchUpInside([this](uikit::UIButton&) { startRecharge(); });
    m_scrollView->addSubview(m_btnSubmit);

    // Registered after all the views exist, because the callback runs the layout, which
    // dereferences them.
    m_rotation = new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation, [this] {
        setOrientationLayoutSubviews(uikit::UIScreen::statusBarOrientation());
    });
    return view;
}

void PelkSMSChannelViewController::viewWillAppear()
{
    // The views made in loadView have placeholder frames or none, so this first layout is what
    // puts them in place; later ones come from the rotation observer.
    setOrientationLayoutSubviews(uikit::UIScreen::statusBarOrientation());
}

void PelkSMSChannelViewController::setOrientationLayoutSubviews(int orientation)
{
    const bool landscape = pelkrecharge::isLandscape(orientation);
    // Only 1, 2 and the landscape values are laid out. Any other orientation leaves the previous
    // layout standing.
    if (!landscape && orientation != 1 && orientation != 2) return;
    const UIRect screen = uikit::UIScreen::bounds();
    // Taking the longer side as the width makes landscape independent of whether the bounds turn
    // with the device: 320 by 480 and 480 by 320 both give W = 480 and H = 288. Portrait uses the
    // bounds as reported.
    const float W = landscape ? std::max(screen.width, screen.height) : screen.width;
    const float H = landscape ? std::min(screen.width, screen.height) - 32 : screen.height - 44;
    // The offset is rebuilt from zero on each pass; otherwise every rotation would push the button
    // further down.
    m_contentHeight = 0;
    view()->setFrame({view()->frame().x, view()->frame().y, W, H});
    m_background->setFrame({0, 0, W, H});
    m_scrollView->setFrame({0, 0, W, H});
    const float bannerW = landscape ? 378 : 313, bannerH = landscape ? 60.5f : 81.5f, bannerY = landscape ? 15 : 18;
    m_rechargeTextBg->setFrame({(W - bannerW) / 2, bannerY, bannerW, bannerH});
    m_labelrechargeChoice->setFrameAndLayout({(W - bannerW) / 2, landscape ? 34.0f : 48.0f, bannerW, 40});
    // The offset now stands below the banner: 18 + 81.5 + 15 = 114.5 in portrait, 15 + 60.5 + 10 =
    // 85.5 in landscape. Without confirmation text the button goes right there.
    m_contentHeight += bannerY + bannerH + (landscape ? 10 : 15);
    if (m_showsText) {
        const float x = landscape ? 20 : 10, width = landscape ? W - 40 : W - 20;
        // The final width is set and the text loaded before measuring, since the fitted height
        // depends on how the lines wrap at that width. The height of 10 is only provisional and is
        // replaced by the measured one.
        m_rechargeInfoWebView->setFrame({x, m_contentHeight, width, 10});
        m_rechargeInfoWebView->loadHTMLString(m_rechargeDesc);
        const float fitted = m_rechargeInfoWebView->fittedHeight();
        m_rechargeInfoWebView->setFrame({x, m_contentHeight, width, fitted});
        m_contentHeight += fitted + 10;
    }
    m_btnSubmit->setFrameAndLayout({(W - 77) / 2, m_contentHeight, 77, 48.5f});
    // Covers the button's 48.5 and leaves 11.5 below it, so the scroll area ends a little after
    // the button.
    m_contentHeight += 60;
    m_scrollView->setContentSize({W, m_contentHeight});
}

void PelkSMSChannelViewController::startRecharge()
{
    PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController();
    if (m_delegate == nullptr || navigation == nullptr) return;
    // The form must still be in the navigation below this screen.
    const auto& stack = navigation->viewControllers();
    // m_delegate is not owned, so its address is only compared with the stack's entries here and
    // is dereferenced only once it has been found there.
    if (std::find(stack.begin(), stack.end(), m_delegate) == stack.end()) return;
    // A missing or non-string field arrives at the form as an empty string, because textOf returns
    // "" for it.
    m_delegate->showMessageComposeView({textOf(m_curChannel, "spCode")}, textOf(m_curChannel, "command"));
}

void PelkSMSChannelViewController::closeBtnClick()
{
    // Both ids stay empty when no project or no recharge parameters are set; the event is sent all
    // the same.
    std::string projectId, serverId;
    if (const auto project = PelkConfig::sharedInstance()->project()) projectId = project->projectId;
    if (const auto parameters = PelkConfig::sharedInstance()->rechargeParameters()) serverId = parameters->serverId;
    PelkDataInterface::sharedInstance()->commitUserBehaviorWithProjectId(
        projectId, serverId, PelkUserService::sharedInstance()->userName(), "CKKFUN", "", nullptr);
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController()) {
        // Popping only while this screen is on top keeps a second tap from closing the screen
        // beneath. It is the last step because the pop may release this object.
        if (&navigation->topViewController() == this) navigation->popViewControllerAnimated(true);
    }
}
