/*
 * Opens the in-game registration window from a settings row: the click creates it, finds the
 * settings window above the row and pushes it there.
 */
#include "features/social/QD_NodeUnitRegist.h"

#include "model/base/LayoutReading.h"
#include "features/login/QD_SceneRegist.h"
#include "features/social/QD_LayerSettingMain.h"

namespace {
/// The registration window's kind when opened in the game.
constexpr int kInGameRegistration = 105;
}  // namespace

QD_NodeUnitRegist* QD_NodeUnitRegist::create() { return createWithInit<QD_NodeUnitRegist>(); }

bool QD_NodeUnitRegist::init()
{
    return initWithLayout(kLayout, {{"onRegistClick", static_cast<engine::ControlSelector>(&QD_NodeUnitRegist::onRegistClick)}});
}

void QD_NodeUnitRegist::onRegistClick(engine::CCObject*, unsigned int)
{
    QD_SceneRegist* registration = QD_SceneRegist::create(kInGameRegistration);
    QD_LayerSettingMain* settings = settingWindow();
    // Both are needed, as the settings window does the pushing; a row standing outside one ends
    // the click here.
    if (!registration || !settings) return;
    settings->pushLayer(registration, true);
    registration->_setZOrder(4);
}
