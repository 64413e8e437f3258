/*
 * Builds autoreleased damage rows, which live on once an array retains them.
 */
#include "model/raid/QD_EventHarm.h"

QD_EventHarm* QD_EventHarm::create(const std::string& name, uint64_t harm)
{
    auto* row = new QD_EventHarm();
    row->m_sName = name;
    row->setHarm(harm);
    row->autorelease();
    return row;
}
