/*
 * Ties a banner entrance to the World King interface: setDataSource accepts no other source, and
 * each refresh sets the effects from that interface's open flag.
 */
#include "features/worldking/JN_NodeWorldWarEntry.h"

#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"

JN_NodeWorldWarEntry* JN_NodeWorldWarEntry::create(NSGameFunction::CCFunctionDataSource* dataSource)
{
    auto* entrance = new JN_NodeWorldWarEntry();
    // The source is set first, so a wrong one is turned away before the layout is loaded.
    if (!entrance->setDataSource(dataSource) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    // The banner is its layout's size, as the lists holding it expect.
    entrance->setContentSize(getUnitSize());
    entrance->setType(JN_WorldKingInterface::kType);
    return entrance;
}

void JN_NodeWorldWarEntry::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    if (m_pInterface) showActivities(m_pInterface->getInfo()->getisOpen());
}

bool JN_NodeWorldWarEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type, or null, leaves this pointer null, and onResetWnd then skips the
    // effects.
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    if (!m_pInterface) return false;
    return JN_NodeBannerEntry::setDataSource(m_pInterface);
}
