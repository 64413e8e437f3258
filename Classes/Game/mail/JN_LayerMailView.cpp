/*
 * Creates the window through the inherited init; a failure releases it and returns null.
 */
#include "mail/JN_LayerMailView.h"

JN_LayerMailView* JN_LayerMailView::create()
{
    auto* window = new JN_LayerMailView();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}
