/*
 * Builds the entrance and the window of a raid feature, and opens it through openRaid() with a
 * callback that makes the window.
 */
#include "features/boss/JN_ResearchInstituteInterface.h"

#include "features/boss/JN_NodeResearchInstituteEntry.h"
#include "features/boss/QD_NodeNanMan.h"
#include "features/boss/detail/RaidOpening.h"

QD_LayerWindow* JN_ResearchInstituteInterface::createEntryDialog() { return JN_NodeResearchInstituteEntry::create(); }

QD_LayerWindow* JN_ResearchInstituteInterface::createFunctionDialog()
{
    auto* window = new QD_NodeNanMan();
    // The data source is set before init() runs. If either step fails, the reference from new is
    // dropped and the caller gets null.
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
