/*
 * Builds the small views the recharge screens share and shows their toasts. The makers set size,
 * image and class name and leave the placing to the caller; an overlay from makeWaitingOverlay is
 * not on screen until showWaitingOverlay fits it to a root view and adds it.
 */
#include "ViewControllers/RechargeCenter/PelkRechargeBarItems.h"

#include "UIScreen.h"
#include "Views/PelkToast.h"

namespace pelkrecharge {

std::shared_ptr<uikit::UIButton> makeReturnButton(std::function<void()> action)
{
    auto button = std::make_shared<uikit::UIButton>(uikit::UIRect{0, 0, 27, 20});
    button->setClassName("PelkRechargeReturnButton");
    button->setImage("pelk_return.png");
    button->addTouchUpInside([action = std::move(action)](uikit::UIButton&) { action(); });
    return button;
}

std::shared_ptr<uikit::UIImageView> makeLogo()
{
    const bool pad = uikit::UIScreen::isPad();
    auto logo = std::make_shared<uikit::UIImageView>(pad ? uikit::UIRect{0, 0, 122, 36} : uikit::UIRect{0, 0, 100, 30});
    logo->setImageName("pelk_logo.png");
    logo->setUserInteractionEnabled(false);
    return logo;
}

std::shared_ptr<uikit::UIView> makeWaitingOverlay(const uikit::UIRect& frame)
{
    auto overlay = std::make_shared<uikit::UIView>(frame);
    overlay->setClassName("PelkRechargeWaiting");
    overlay->setBackgroundColor({0, 0, 0, 0.5f});
    // The empty handler is what takes the taps, so they do not reach the views beneath.
    overlay->setTapHandler([] {});
    auto spinner = std::make_shared<uikit::UIView>(uikit::UIRect{0, 0, 37, 37});
    spinner->setBackgroundColor(uikit::UIColor::white());
    // Half of 37, which makes the square a circle.
    spinner->setCornerRadius(18.5f);
    overlay->addSubview(spinner);
    return overlay;
}

void showWaitingOverlay(uikit::UIView& overlay, uikit::UIView& root)
{
    overlay.setFrame(root.bounds());
    if (!overlay.subviews().empty()) overlay.subviews().front()->setCenter({root.bounds().width / 2, root.bounds().height / 2});
    // A repeated call, as after a rotation, just refits the overlay; the test keeps it from being
    // added twice. shared_from_this needs an overlay owned by a shared_ptr.
    if (overlay.superview() == nullptr) root.addSubview(overlay.shared_from_this());
}

void toast(const std::string& text) { PelkToast::makeText(text, 3000)->show(); }

}  // namespace pelkrecharge
