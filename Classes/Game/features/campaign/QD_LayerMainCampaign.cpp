/*
 * Builds the exploration container from its layout, plays the opening timeline, and keeps one
 * function window at a time on top by replacing the one already pushed.
 */
#include "features/campaign/QD_LayerMainCampaign.h"

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"

QD_LayerMainCampaign* QD_LayerMainCampaign::create(int campaignType)
{
    auto* window = new QD_LayerMainCampaign();
    if (!window->init(campaignType)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool QD_LayerMainCampaign::init(int campaignType)
{
    if (!QD_LayerWindow::init()) return false;
    m_bShowRoleInfoPanel = true;
    engine::extension::CCBAnimationManager* timelines = nullptr;
    m_pRoot = readLayout("ccbfiles/gui_main_adventure.ccbi", this, &timelines);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    if (timelines) {
        timelines->runAnimationsForSequenceNamed("open");
        // readLayout hands the player over retained; it is needed only to start "open", so the
        // reference is given back here.
        timelines->release();
    }
    m_nCampaignType = campaignType;
    dirty();
    return true;
}

void QD_LayerMainCampaign::pushFunctionLayer(QD_LayerWindow* window)
{
    if (!window) return;
    // Replacing keeps the stack from growing with each screen change.
    if (QD_LayerWindow* pushed = getSubLayer())
        pushed->replaceLayer(window, false);
    else
        pushLayer(window, false);
}
