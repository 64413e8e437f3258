#include "UIWindow/PelkNavigationController.h"

#include "UIScreen.h"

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
    m_top.view()->setFrame({0, bar, width, height - bar});
}
