/*
 * Builds the line-up window as a screen-sized panel titled with its page number. create()
 * registers the class for its voice before constructing the window, and does so on each call.
 */
#include "team/QD_LayerGerCommand.h"

#include <string>

#include "main/JN_RoleSoundSystem.h"
#include "main/detail/PlaceholderPanel.h"

QD_LayerGerCommand* QD_LayerGerCommand::create(int page)
{
    // The window speaks when it opens (its row of the voice table).
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerGerCommand>("QD_LayerGerCommand");
    auto* window = new QD_LayerGerCommand();
    if (!window->initWithPage(page)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool QD_LayerGerCommand::initWithPage(int page)
{
    if (!QD_LayerWindow::init()) return false;
    m_nPage = page;
    // Page 2 gives the title "阵容 2".
    placeholder::addPanel(this, placeholder::screenSize(), engine::ccColor4B{30, 40, 62, 235},
                          "阵容 " + std::to_string(page));
    return true;
}
