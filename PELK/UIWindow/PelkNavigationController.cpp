#include "UIWindow/PelkNavigationController.h"

#include "UIScreen.h"
#include "Utility/PelkDevice.h"

PelkNavigationController::PelkNavigationController(PelkViewController& top)
    : m_top(top), m_bar(std::make_shared<uikit::UIImageView>())
{
    m_bar->setClassName("PelkNavigationBar");
    m_bar->setImageName(kBarImage);
}

std::shared_ptr<uikit::UIView> PelkNavigationController::loadView()
{
    auto view = std::make_shared<uikit::UIView>();
    view->setClassName(className());
    view->addSubview(m_top.view());
    view->addSubview(m_bar);
    for (const auto& item : {m_top.leftBarItem(), m_top.titleView()}) {
        if (item) m_bar->addSubview(item);
    }
    return view;
}

void PelkNavigationController::setNavBg(int orientation)
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    const bool landscape = orientation == 3 || orientation == 4;
    const float width = landscape ? screen.height : screen.width;
    const float height = landscape ? screen.width : screen.height;
    const float bar = landscape ? 32 : 44;
    view()->setFrame({0, 0, width, height});
    m_bar->setFrame({0, 0, width, bar});
    // Systems up to 5.0 tint the bar instead of drawing its image.
    const bool tinted = PelkDevice::compareSystemVersion("5.0") <= 0;
    m_bar->setImageName(tinted ? "" : kBarImage);
    m_bar->setBackgroundColor(tinted ? uikit::UIColor{92 / 255.0f, 49 / 255.0f, 6 / 255.0f, 1} : uikit::UIColor::clear());
    m_top.view()->setFrame({0, bar, width, height - bar});
    // The left item stands at the bar's left edge, the title view in its
    // middle, both centred in its height.
    if (const auto left = m_top.leftBarItem()) {
        const uikit::UIRect f = left->frame();
        left->setFrame({kItemInset, (bar - f.height) / 2, f.width, f.height});
    }
    if (const auto title = m_top.titleView()) {
        const uikit::UIRect f = title->frame();
        title->setFrame({(width - f.width) / 2, (bar - f.height) / 2, f.width, f.height});
    }
}
