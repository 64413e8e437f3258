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

void toast(const std::string& text) { PelkToast::makeText(text, 3000)->show(); }

}  // namespace pelkrecharge
