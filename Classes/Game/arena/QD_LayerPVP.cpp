/*
 * Builds a window holding one placeholder panel labelled with the tab number, so tab 16 reads "竞技
 * 16".
 */
#include "arena/QD_LayerPVP.h"

#include <string>

#include "main/detail/PlaceholderPanel.h"

QD_LayerPVP* QD_LayerPVP::create(int tab)
{
    auto* window = new QD_LayerPVP();
    if (!window->initWithTab(tab)) {
        delete window;
        return nullptr;
    }
    // The caller must add or retain the window to keep it beyond the current autorelease pool.
    window->autorelease();
    return window;
}

bool QD_LayerPVP::initWithTab(int tab)
{
    if (!QD_LayerWindow::init()) return false;
    m_nTab = tab;
    placeholder::addPanel(this, placeholder::screenSize(), engine::ccColor4B{58, 30, 40, 235},
                          "竞技 " + std::to_string(tab));
    return true;
}
