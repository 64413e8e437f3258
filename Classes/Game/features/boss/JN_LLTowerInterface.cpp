/*
 * Supplies the entrance and the main window of one raid feature, and passes a click on the
 * entrance to openRaid(), which receives a callback that makes the window rather than a finished
 * window.
 */
#include "features/boss/JN_LLTowerInterface.h"

#include "features/boss/JN_NodeLLTowerEntrance.h"
#include "features/boss/QD_NodeHuLao.h"
#include "features/boss/detail/RaidOpening.h"

QD_LayerWindow* JN_LLTowerInterface::createEntryDialog() { return JN_NodeLLTowerEntrance::create(); }

QD_LayerWindow* JN_LLTowerInterface::createFunctionDialog() { return QD_NodeHuLao::create(); }

void JN_LLTowerInterface::onEntryClicked(engine::CCObject*)
{
    boss_detail::openRaid(kType, [this] { return createFunctionDialog(); });
}
