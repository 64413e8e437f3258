/*
 * Connects function type 202 to its banner and raid window; the click handler's lambda captures
 * this, so the interface must live as long as it can be called.
 */
#include "features/raid/JN_LLTowerInterface.h"

#include "features/raid/JN_NodeLLTowerEntrance.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/raid/detail/RaidOpening.h"

QD_LayerWindow* JN_LLTowerInterface::createEntryDialog() { return JN_NodeLLTowerEntrance::create(); }

QD_LayerWindow* JN_LLTowerInterface::createFunctionDialog() { return QD_NodeHuLao::create(); }

void JN_LLTowerInterface::onEntryClicked(engine::CCObject*)
{
    boss_detail::openRaid(kType, [this] { return createFunctionDialog(); });
}
