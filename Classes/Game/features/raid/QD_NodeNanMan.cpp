/*
 * Accepts a data source only if it is a JN_ResearchInstituteInterface; null is refused too.
 */
#include "features/raid/QD_NodeNanMan.h"

#include "features/raid/JN_ResearchInstituteInterface.h"

bool QD_NodeNanMan::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_ResearchInstituteInterface*>(source)) return false;
    holdDataSource(source);
    return true;
}
