/*
 * Shows the payment channels as a grid of buttons above a help text, and opens the recharge screen
 * for the one tapped. loadView builds the views, puts up the waiting overlay and sends the channel
 * query; the answer arrives in requestQueryPaymentChannelDidFinish, which stores the channels,
 * makes the buttons and calls loadHelp. loadHelp runs the layout and removes the overlay. A
 * rotation enters again at loadHelp with the page already shown, so the layout must work from
 * members alone and be repeatable.
 */
#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"

#include <cmath>
#include <cstdlib>

#include <json/writer.h>

#include "AlertService.h"
#include "ClientSettings.h"
#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "PelkRechargeParameters.h"
#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UIWindow/PelkKeyWindow.h"
#include "ViewControllers/RechargeCenter/PelkRechargeBarItems.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "platform/CCCommon.h"

using pelkrecharge::isLandscape;
using pelkrecharge::toast;
using uikit::UIColor;
using uikit::UIRect;

namespace {

/// The close alert's answer: "确定" (button 1) closes the SDK window. It
/// touches no screen, so it stays sound if the chooser is gone.
class CloseAnswer : public client::AlertDelegate {
public:
    void alertClicked(int, int buttonIndex) override
    {
        if (buttonIndex == 1) PelkKeyWindow::sharedInstance()->hideWindowAnimated();
    }
};

// One object for the whole process, so the pointer handed to the alert service outlives the screen
// that opened the alert.
CloseAnswer& closeAnswer()
{
    static CloseAnswer answer;
    return answer;
}

/// The screen's size in points for an orientation: W and the height below
/// the bar (44 in portrait, 32 in landscape).
uikit::UISize contentSize(int orientation)
{
    const UIRect screen = uikit::UIScreen::bounds();
    // Landscape takes the longer side as width whichever way the bounds are reported: 320 x 480
    // gives 480 x 288. In portrait the same bounds give 320 x 436.
    const float shortSide = std::min(screen.width, screen.height), longSide = std::max(screen.width, screen.height);
    if (isLandscape(orientation)) return {longSide, shortSide - 32};
    return {screen.width, screen.height - 44};
}

}  // namespace

// Takes the place of the server's help text when the answer holds no channel.
const char* const PelkChooseRechargeTypeViewController::kNoChannelHelp =
    "<html><head><meta name=\"viewport\" content=\"initial-scale=1.0; maximum-scale=1.0; user-scalable=no;\"/>"
    "</head><body style=\"font-size:16px\"><body style=\"background-color: transparent\">"
    "<font color=\"#FF6600\">充值帮助：</font><br/><font color=\"#FF6600\">未能获取到可用的支付通道</font><br/>"
    "</body></html>";

void PelkChooseRechargeTypeViewController::registerScreen()
{
    const char* name = "PelkChooseRechargeTypeViewController";
    // A screen already registered under this name is kept, so repeated calls change nothing.
    if (PelkKeyWindow::isScreenRegistered(name)) return;
    PelkKeyWindow::registerScreen(name, [] { return std::make_unique<PelkChooseRechargeTypeViewController>(); });
}

// m_alive is a shared cell holding this screen's address. The channel query keeps only a weak
// pointer to it, and the destructor sets it to null, so a late answer can tell that the screen is
// gone.
PelkChooseRechargeTypeViewController::PelkChooseRechargeTypeViewController()
    : m_alive(std::make_shared<PelkChooseRechargeTypeViewController*>(this))
{
    m_returnButton = pelkrecharge::makeReturnButton([this] { closeBtnClick(); });
    m_logo = pelkrecharge::makeLogo();
}

PelkChooseRechargeTypeViewController::~PelkChooseRechargeTypeViewController()
{
    *m_alive = nullptr;
    // Created in loadView, so it is null when the view was never loaded. Its callback captures
    // this, which is why it is stopped before the reference is given up.
    if (m_rotation) {
        m_rotation->stop();
        m_rotation->release();
    }
}

std::shared_ptr<uikit::UIView> PelkChooseRechargeTypeViewController::loadView()
{
    const int orientation = uikit::UIScreen::statusBarOrientation();
    const uikit::UISize size = contentSize(orientation);
    auto view = std::make_shared<uikit::UIView>(UIRect{0, 0, size.width, size.height});
    view->setClassName(className());
    m_contentHeight = 0;

    m_background = std::make_shared<uikit::UIImageView>(view->bounds());
    m_background->setBackgroundColor(UIColor::white());
    m_background->setUserInteractionEnabled(false);
    view->addSubview(m_background);
    m_scrollView = std::make_shared<uikit::UIScrollView>(view->bounds());
    m_scrollView->setClassName("PelkRechargeScrollView");
    view->addSubview(m_scrollView);

    // The help: transparent text over the stretchable input background.
    const float helpWidth = isLandscape(orientation) ? size.width - 40 : size.width - 20;
    // Position, width and height are provisional here and in the web view below;
    // setOrientationLayoutSubviews replaces them once the page's height is known.
    m_helpBackground = std::make_shared<uikit::UIImageView>(UIRect{10, 0, helpWidth, 10});
    m_helpBackground->setImageName("pelk_input_bg.png");
    m_helpBackground->setStretchableCaps(10, 10);
    m_helpBackground->setUserInteractionEnabled(false);
    m_helpBackground->setHidden(true);  // until the help is laid out
    m_scrollView->addSubview(m_helpBackground);
    m_rechargeInfoWebView = std::make_shared<uikit::UIWebView>(UIRect{10, 0, helpWidth, 10});
    m_rechargeInfoWebView->setClassName("PelkRechargeHelpView");
    m_rechargeInfoWebView->setUserInteractionEnabled(false);
    m_rechargeInfoWebView->setFontSize(uikit::UIScreen::isPad() ? 24 : 14);
    m_scrollView->addSubview(m_rechargeInfoWebView);

    // Must exist before showOverlay, which dereferences it.
    m_darkView = pelkrecharge::makeWaitingOverlay(view->bounds());
    m_rotation = new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation, [this] {
        // The help loads again for the new orientation (the bar's already);
        // the layout follows its load.
        const int now = uikit::UIScreen::statusBarOrientation();
        // Left before m_contentHeight is cleared: for an orientation the layout does not handle,
        // the height must go on matching the frames in place.
        if (!isLandscape(now) && now != 1 && now != 2) return;
        m_contentHeight = 0;
        loadHelp(m_loadedHelp, now);
    });
    // Works only once the scroll view has been added, since showOverlay finds the root view
    // through it.
    showOverlay();

    const std::shared_ptr<PelkRechargeParameters> parameters = PelkConfig::sharedInstance()->rechargeParameters();
    const std::string serverId = parameters ? parameters->serverId : std::string();
    std::weak_ptr<PelkChooseRechargeTypeViewController*> alive = m_alive;
    // The callback holds the weak pointer instead of this, as the answer may come after the screen
    // was closed. Both tests are needed: the cell may be gone, or still be there holding null.
    PelkDataInterface::sharedInstance()->queryPaymentChannelWithServerId(serverId, [alive](const Json::Value& reply) {
        const auto screen = alive.lock();
        if (screen && *screen) (*screen)->requestQueryPaymentChannelDidFinish(reply);
    });
    return view;
}

// The overlay's place in the view tree is the waiting state itself; there is no separate flag to
// keep in step.
bool PelkChooseRechargeTypeViewController::isWaiting() const { return m_darkView && m_darkView->superview(); }

void PelkChooseRechargeTypeViewController::showOverlay()
{
    uikit::UIView* root = m_scrollView ? m_scrollView->superview() : nullptr;
    if (root != nullptr) pelkrecharge::showWaitingOverlay(*m_darkView, *root);
}

void PelkChooseRechargeTypeViewController::hideOverlay()
{
    if (m_darkView) m_darkView->removeFromSuperview();
}

// Handles three outcomes: a failed reply shows a toast and lifts the overlay, a reply without
// channels brings up the built-in help, and any other fills the grid. The last two lift the
// overlay through loadHelp.
void PelkChooseRechargeTypeViewController::requestQueryPaymentChannelDidFinish(const Json::Value& reply)
{
    if (PelkConfig::sharedInstance()->debugMode()) {
        Json::StreamWriterBuilder writer;
        // No indentation puts the whole reply on one log line.
        writer["indentation"] = "";
        engine::CCLog("收到的支付列表结果:%s", Json::writeString(writer, reply).c_str());
    }
    PelkPaymentChannelList list = PelkPaymentChannelList::fromReply(reply);
    if (!list.ok) {
        toast("网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!");
        hideOverlay();
        return;
    }
    // Both texts are kept before the channels are looked at; the telephone number is later passed
    // to the recharge screen.
    m_htmlInstruduction = list.payServerDesc;
    m_contactTel = list.tel;
    const int orientation = uikit::UIScreen::statusBarOrientation();
    // Tests the list as the reply gave it, before filterForAmount runs.
    if (list.channels.empty()) {
        toast("未能获取到可用的支付通道");
        loadHelp(kNoChannelHelp, orientation);
        return;
    }
    const std::shared_ptr<PelkRechargeParameters> parameters = PelkConfig::sharedInstance()->rechargeParameters();
    // atoi stops at the first character that is not a digit, so "12.50" filters as 12; text
    // without a leading number, or no parameters at all, filters as 0.
    list.filterForAmount(parameters ? std::atoi(parameters->rechargeAmount().c_str()) : 0);
    // Order matters: initRechargeButtons reads m_rechargeTypes, and the layout inside loadHelp
    // places the buttons it made.
    m_rechargeTypes = list.channels;
    initRechargeButtons();
    loadHelp(m_htmlInstruduction, orientation);
}

void PelkChooseRechargeTypeViewController::initRechargeButtons()
{
    const bool pad = uikit::UIScreen::isPad();
    // Takes the earlier buttons off the scroll view too; emptying the vector alone would leave
    // them on screen.
    for (const auto& button : m_rechargeTypeBtns) button->removeFromSuperview();
    m_rechargeTypeBtns.clear();
    for (const PelkPaymentChannel& channel : m_rechargeTypes) {
        auto button = std::make_shared<uikit::UIButton>();
        button->setClassName("PelkRechargeTypeButton");
        button->setTag(channel.type);
        button->setBackgroundImage("pelk_recharge_type_btn_normal.png");
        button->setBackgroundImage("pelk_recharge_type_btn_highlighted.png", uikit::UIControlState::Highlighted);
        button->setBackgroundStretchableCaps(10, 10);
        const UIColor grey{0.4f, 0.4f, 0.4f, 1};
        button->setTitleColor(grey);
        button->setTitleColor(grey, uikit::UIControlState::Highlighted);
        button->titleLabel().setFont(pad ? 32 : 14, pad);
        button->setTitle(PelkPaymentChannelList::titleForType(channel.type));
        const std::string icon = PelkPaymentChannelList::iconForType(channel.type);
        // A type without an icon gets a button with its title alone.
        if (!icon.empty()) {
            auto iconView = std::make_shared<uikit::UIImageView>(pad ? UIRect{10, 16, 36, 36} : UIRect{8, 8, 19, 19});
            iconView->setImageName(icon);
            // Lets a touch on the icon reach the button beneath it.
            iconView->setUserInteractionEnabled(false);
            button->addSubview(iconView);
        }
        // It has no frame yet; setOrientationLayoutSubviews places it and then shows it.
        button->setHidden(true);
        // Copied so that the handler does not depend on the channel entry, which the next answer
        // replaces.
        const int type = channel.type;
        button->addTouchUpInside([this, type](uikit::UIButton&) { segueToRechargeView(type); });
        m_scrollView->addSubview(button);
        m_rechargeTypeBtns.push_back(button);
    }
}

// Stores the page before the layout, which loads it from m_loadedHelp. When the rotation observer
// calls, html refers to m_loadedHelp itself; assigning a string to itself is harmless.
void PelkChooseRechargeTypeViewController::loadHelp(const std::string& html, int orientation)
{
    // The text-only page loads at once (in the layout, at its final width);
    // what follows its load follows here.
    m_loadedHelp = html;
    setOrientationLayoutSubviews(orientation);
    hideOverlay();
}

// Places everything for one orientation, from top to bottom: button rows, then the help, with
// m_contentHeight as the running lower edge that ends up as the scroll height. It starts again
// from 0 each time, so it can be repeated. An orientation that is neither landscape nor 1 or 2
// changes nothing.
void PelkChooseRechargeTypeViewController::setOrientationLayoutSubviews(int orientation)
{
    const bool landscape = isLandscape(orientation);
    if (!landscape && orientation != 1 && orientation != 2) return;
    const bool pad = uikit::UIScreen::isPad();
    // Button width, button height and the gap above each row.
    const float w = pad ? 282 : 150, h = pad ? 68 : 38, g = pad ? 20 : 10;
    const uikit::UISize size = contentSize(orientation);
    const float W = size.width;
    const int columns = landscape ? 3 : 2;
    // Shares the spare width equally between the columns and both edges: on a phone 480 wide, (480
    // - 3 * 150) / 4 = 7.5.
    const float m = (W - columns * w) / (columns + 1);
    m_contentHeight = 0;
    // The root keeps its origin and changes only its size.
    if (uikit::UIView* root = m_scrollView->superview()) root->setFrame({root->frame().x, root->frame().y, W, size.height});
    m_background->setFrame({0, 0, W, size.height});
    m_scrollView->setFrame({0, 0, W, size.height});
    const size_t n = m_rechargeTypeBtns.size();
    for (size_t i = 0; i < n; ++i) {
        // Fills row by row. With 3 columns at a width of 480, button 4 lands in column 1 of row 1:
        // x = 7.5 + 157.5 = 165, y = 10 + 48 = 58. The row division is done on integers, before
        // the cast, to drop the remainder.
        const float column = static_cast<float>(i % static_cast<size_t>(columns));
        const float row = static_cast<float>(i / static_cast<size_t>(columns));
        m_rechargeTypeBtns[i]->setFrameAndLayout({m + column * (w + m), g + (g + h) * row, w, h});
        m_rechargeTypeBtns[i]->setHidden(false);
    }
    // Rounds up so that a part-filled row counts: 4 buttons in 3 columns make 2 rows, and the help
    // starts at 10 + 48 * 2 = 106. Without buttons it starts at the first gap.
    const float rows = std::ceil(static_cast<float>(n) / static_cast<float>(columns));
    m_contentHeight += g + (g + h) * rows;
    // The page is laid out in its final width, then fitted.
    m_rechargeInfoWebView->setFrame({m, m_contentHeight, W - 2 * m, m_rechargeInfoWebView->frame().height});
    m_rechargeInfoWebView->loadHTMLString(m_loadedHelp);
    // Read only after the width is set and the page loaded, since the line breaks decide the
    // height.
    const float fitted = m_rechargeInfoWebView->fittedHeight();
    m_rechargeInfoWebView->setFrame({m, m_contentHeight, W - 2 * m, fitted});
    // Copied after the fitting, so that the background matches the text exactly.
    m_helpBackground->setFrame(m_rechargeInfoWebView->frame());
    m_helpBackground->setHidden(false);
    // Leaves 10 points free below the help.
    m_contentHeight += fitted + 10;
    m_scrollView->setContentSize({W, m_contentHeight});
}

// Opens the recharge screen for a channel type. The text-message type needs a SIM card and
// otherwise ends in a toast; without a navigation controller the tap does nothing.
void PelkChooseRechargeTypeViewController::segueToRechargeView(int type)
{
    if (type == PelkRechargeViewController::kTextMessage && !client::ClientSettings::shared().sdkSimCardPresent) {
        toast("手机没有插入SIM卡，无法使用话费支付，请选择其它支付方式，如需帮助请联系客服!");
        return;
    }
    PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController();
    if (navigation == nullptr) return;
    std::string desc;
    // Runs through the whole list, so among channels of the same type the last one's text is
    // passed on; without a match it stays empty.
    for (const PelkPaymentChannel& channel : m_rechargeTypes)
        if (channel.type == type) desc = channel.desc;
    navigation->pushViewController(std::make_unique<PelkRechargeViewController>(type, m_contactTel, desc), true);
}

// Only asks; the window closes from closeAnswer. The order of the titles matters, because "确定"
// must stay at index 1, the index tested there.
void PelkChooseRechargeTypeViewController::closeBtnClick()
{
    client::AlertService::shared().show("提示", "确认退出?", {"取消", "确定"}, 0, &closeAnswer());
}
