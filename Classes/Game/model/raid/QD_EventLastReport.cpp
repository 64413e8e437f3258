/*
 * Creates both lists with the report and releases them with it; replies refill them in place.
 */
#include "model/raid/QD_EventLastReport.h"

#include "cocoa/CCArray.h"

QD_EventLastReport::QD_EventLastReport()
    : m_pHuaInfoList(new engine::CCArray()), m_pLuckyRoleList(new engine::CCArray())
{
    m_pHuaInfoList->init();
    m_pLuckyRoleList->init();
}

QD_EventLastReport::~QD_EventLastReport()
{
    m_pHuaInfoList->release();
    m_pLuckyRoleList->release();
}
