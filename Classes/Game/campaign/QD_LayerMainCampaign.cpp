/*
 * Builds the campaign window in two steps, a bare construction and then initWithPage, which covers
 * the screen with one panel naming the page.
 */
#include "campaign/QD_LayerMainCampaign.h"

#include <string>

#include "main/JN_RoleSoundSystem.h"
#include "main/detail/PlaceholderPanel.h"

QD_LayerMainCampaign* QD_LayerMainCampaign::create(int page)
{
    // The window speaks when it opens (its row of the voice table).
    JN_RoleSoundSystem::registerVoiceClass<QD_LayerMainCampaign>("QD_LayerMainCampaign");
    auto* window = new QD_LayerMainCampaign();
    if (!window->initWithPage(page)) {
        // A failed window has not reached the autorelease pool, so it is destroyed here.
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool QD_LayerMainCampaign::initWithPage(int page)
{
    if (!QD_LayerWindow::init()) return false;
    m_nPage = page;
    // Page 3 gives the title "冒险 3".
    placeholder::addPanel(this, placeholder::screenSize(), engine::ccColor4B{30, 52, 40, 235},
                          "冒险 " + std::to_string(page));
    return true;
}
