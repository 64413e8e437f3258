/*
 * Keeps a data source only if a dynamic_cast confirms its class; a null or other source changes
 * nothing.
 */
#include "features/team/JN_NodeFormationEntry.h"

#include "features/team/JN_CommandFormation.h"

bool JN_NodeFormationEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_CommandFormation*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}
