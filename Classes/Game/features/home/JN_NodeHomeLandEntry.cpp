/*
 * Builds an entrance button bound to one Home Land interface.
 */
#include "features/home/JN_NodeHomeLandEntry.h"

#include "features/home/JN_HomeLandInterface.h"

JN_NodeHomeLandEntry* JN_NodeHomeLandEntry::create(JN_HomeLandInterface* function)
{
    auto* entrance = new JN_NodeHomeLandEntry();
    // The source is set before init runs. On failure the only reference is released here, while a
    // successful caller receives an autoreleased object.
    if (!entrance->setDataSource(function) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

bool JN_NodeHomeLandEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    auto* function = dynamic_cast<JN_HomeLandInterface*>(source);
    m_pDataSource = function;
    holdDataSource(function);
    return function != nullptr;
}
