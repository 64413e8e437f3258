/*
 * Builds one rank row and returns it autoreleased, so a keeper must retain it.
 */
#include "model/raid/QD_EventRole.h"

QD_EventRole* QD_EventRole::create(const std::string& name, uint16_t score, int32_t roleId)
{
    auto* row = new QD_EventRole();
    row->name = name;
    row->setSore(score);
    row->setRoleID(roleId);
    row->autorelease();
    return row;
}
