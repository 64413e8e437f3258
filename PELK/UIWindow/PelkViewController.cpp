/*
 * Makes a screen's view once, on demand, and answers rotation queries from the configured mask.
 */
#include "UIWindow/PelkViewController.h"

#include "Model/PelkConfig.h"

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

unsigned PelkViewController::supportedInterfaceOrientations() { return PelkConfig::sharedInstance()->orientation(); }

bool PelkViewController::shouldAutorotateToInterfaceOrientation(int orientation)
{
    // A shift by a negative count or by 32 and more is undefined, so those are refused first;
    // orientation 3 tests the bit worth 8.
    if (orientation < 0 || orientation >= 32) return false;
    return (supportedInterfaceOrientations() & (1u << orientation)) != 0;
}
