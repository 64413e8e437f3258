#include "UIWindow/PelkViewController.h"

const std::shared_ptr<uikit::UIView>& PelkViewController::view()
{
    if (!m_view) m_view = loadView();
    return m_view;
}

std::shared_ptr<uikit::UIView> PelkViewController::loadView()
{
    auto view = std::make_shared<uikit::UIView>();
    view->setClassName(className());
    return view;
}
