/*
 * Opens the invitation help from a settings row, by pushing it on the settings window found among
 * the row's parents.
 */
#include "features/social/QD_NodeUnitInvite.h"

#include "model/base/LayoutReading.h"
#include "features/social/QD_LayerInviteHelp.h"
#include "features/social/QD_LayerSettingMain.h"

QD_NodeUnitInvite* QD_NodeUnitInvite::create() { return createWithInit<QD_NodeUnitInvite>(); }

bool QD_NodeUnitInvite::init()
{
    return initWithLayout(kLayout, {{"onRewardDetailClick", static_cast<engine::ControlSelector>(&QD_NodeUnitInvite::onRewardDetailClick)}});
}

void QD_NodeUnitInvite::onRewardDetailClick(engine::CCObject*, unsigned int)
{
    QD_LayerSettingMain* settings = settingWindow();
    // Checked before the help window is created, so none is made without a place to go.
    if (!settings) return;
    QD_LayerInviteHelp* help = QD_LayerInviteHelp::create();
    if (!help) return;
    settings->pushLayer(help, true);
    help->_setZOrder(4);
}
