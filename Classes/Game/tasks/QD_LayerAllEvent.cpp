/*
 * Builds the events window as a screen-sized panel labelled with its page number.
 */
#include "tasks/QD_LayerAllEvent.h"

#include <string>

#include "main/detail/PlaceholderPanel.h"

QD_LayerAllEvent* QD_LayerAllEvent::create(int page)
{
    auto* window = new QD_LayerAllEvent();
    if (!window->initWithPage(page)) {
        // The window has not been autoreleased yet, so it is deleted directly.
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool QD_LayerAllEvent::initWithPage(int page)
{
    if (!QD_LayerWindow::init()) return false;
    m_nPage = page;
    // Page 3, for instance, is titled "活动 3".
    placeholder::addPanel(this, placeholder::screenSize(), engine::ccColor4B{60, 48, 24, 235},
                          "活动 " + std::to_string(page));
    return true;
}
