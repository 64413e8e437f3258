/*
 * Connects function type 201 to its banner and raid window; entry clicks make the window through
 * the same createFunctionDialog that other callers use.
 */
#include "features/raid/JN_ResearchInstituteInterface.h"

#include "features/raid/JN_NodeResearchInstituteEntry.h"
#include "features/raid/QD_NodeNanMan.h"
#include "features/raid/detail/RaidOpening.h"

QD_LayerWindow* JN_ResearchInstituteInterface::createEntryDialog() { return JN_NodeResearchInstituteEntry::create(); }

QD_LayerWindow* JN_ResearchInstituteInterface::createFunctionDialog()
{
    auto* window = new QD_NodeNanMan();
    // The data source is set before init so that init can already use it; either failure releases
    // the window.
    if (!window->setDataSource(this) || !window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

void JN_ResearchInstituteInterface::onEntryClicked(engine::CCObject*)
{
    boss_detail::openRaid(kType, [this] { return createFunctionDialog(); });
}
