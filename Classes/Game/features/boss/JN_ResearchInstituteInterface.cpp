#include "boss/JN_ResearchInstituteInterface.h"

#include "boss/JN_NodeResearchInstituteEntry.h"
#include "boss/QD_NodeNanMan.h"
#include "boss/detail/RaidOpening.h"

QD_LayerWindow* JN_ResearchInstituteInterface::createEntryDialog() { return JN_NodeResearchInstituteEntry::create(); }

QD_LayerWindow* JN_ResearchInstituteInterface::createFunctionDialog()
{
    auto* window = new QD_NodeNanMan();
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
