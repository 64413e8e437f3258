/*
 * Reads a stead from a server buffer into one information object and a list of machines, and
 * answers questions about them by scanning the list. The information object lives as long as the
 * stead, while machine pointers last only until the next read unless retained.
 */
#include "model/home/JN_HomeSteadData.h"

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"

JN_HomeSteadData::JN_HomeSteadData()
    : m_pInformation(new JN_HomeSteadInformation()), m_pMachines(new engine::CCArray())
{
    // An array made with new needs its own init call before use.
    m_pMachines->init();
}

JN_HomeSteadData::~JN_HomeSteadData()
{
    m_pInformation->release();
    m_pMachines->release();
}

bool JN_HomeSteadData::read(SerBuffer* buf)
{
    if (!buf) return false;
    m_pInformation->read(buf);
    m_pMachines->removeAllObjects();
    // Starting from 0 makes a missing count read as no machines.
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    if (count == 0) engine::CCLog("debug here");
    // The count is only an upper limit: if it says 5 and the bytes end after the second machine,
    // the list holds 2.
    for (uint16_t i = 0; i < count && buf->remaining() > 0; ++i) {
        auto* machine = new JN_HomeSteadMachine();
        machine->read(buf);
        m_pMachines->addObject(machine);
        // The list holds its own reference, so the one from new is dropped.
        machine->release();
    }
    return true;
}

uint32_t JN_HomeSteadData::getRoleID() const
{
    // Only the low 32 bits of the player's uid are kept.
    return static_cast<uint32_t>(QD_RoleData::getInstance()->getUID());
}

uint8_t JN_HomeSteadData::getMaxMunberUnlocked() const
{
    // Every entry is checked because the list is in wire order, which need not be ascending.
    uint8_t highest = 0;
    for (unsigned int i = 0; i < m_pMachines->count(); ++i) {
        const uint8_t number = static_cast<JN_HomeSteadMachine*>(m_pMachines->objectAtIndex(i))->getNumber();
        if (number > highest) highest = number;
    }
    return highest;
}

JN_HomeSteadMachine* JN_HomeSteadData::queryHomeSteadMachineByNumber(uint8_t number) const
{
    for (unsigned int i = 0; i < m_pMachines->count(); ++i) {
        auto* machine = static_cast<JN_HomeSteadMachine*>(m_pMachines->objectAtIndex(i));
        if (machine->getNumber() == number) return machine;
    }
    return nullptr;
}

bool JN_HomeSteadData::hasMonster() const
{
    if (m_pInformation->getMonsterUID() != 0) return true;
    return m_pInformation->getMonsterTypeId() != 0;
}
