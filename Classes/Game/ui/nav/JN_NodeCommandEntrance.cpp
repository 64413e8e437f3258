#include "ui/nav/JN_NodeCommandEntrance.h"

#include "ui/nav/CCFunctionInterface.h"

JN_NodeCommandEntrance* JN_NodeCommandEntrance::create(NSGameFunction::CCFunctionInterface* function)
{
    auto* entrance = new JN_NodeCommandEntrance();
    if (!entrance->setDataSource(function) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

bool JN_NodeCommandEntrance::init() { return initWithLayout(kCommandLayout); }

bool JN_NodeCommandEntrance::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<NSGameFunction::CCFunctionInterface*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}
