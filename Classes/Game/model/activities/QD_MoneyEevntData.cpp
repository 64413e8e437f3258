/*
 * Holds one activity's entries in an array created with the object and kept for its lifetime, so
 * that a reload changes the contents and not the array.
 */
#include "model/activities/QD_MoneyEevntData.h"

#include "cocoa/CCArray.h"
#include "model/activities/QD_MoneyEevntUnit.h"

QD_MoneyEevntData::QD_MoneyEevntData() : m_pUnits(new engine::CCArray())
{
    m_pUnits->init();
}

QD_MoneyEevntData::~QD_MoneyEevntData() { m_pUnits->release(); }

QD_MoneyEevntUnit* QD_MoneyEevntData::getUnitByID(unsigned short drawID) const
{
    for (unsigned int i = 0; i < m_pUnits->count(); ++i) {
        auto* unit = static_cast<QD_MoneyEevntUnit*>(m_pUnits->objectAtIndex(i));
        if (unit->getDrawID() == drawID) return unit;
    }
    return nullptr;
}

void QD_MoneyEevntData::replaceUnits(engine::CCArray* units)
{
    // The old entries go before the new ones are copied, so `units` must not be this object's own
    // list.
    m_pUnits->removeAllObjects();
    if (units) m_pUnits->addObjectsFromArray(units);
}
