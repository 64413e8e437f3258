/*
 * Keeps the state of one production machine and answers questions about it by comparing its stored
 * times with the server clock. read takes the number and hands the rest of the buffer to update,
 * so both share one field order. The state questions go through the virtual getters and store
 * nothing, so an answer can change from one call to the next as the clock moves.
 */
#include "model/home/JN_HomeSteadMachine.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"

namespace {

unsigned int homeSteadServerNow() { return SocketClient::getInstance()->getServerTime(); }

}  // namespace

JN_HomeSteadMachine::JN_HomeSteadMachine(uint8_t number) : m_nNumber(number) {}

JN_HomeSteadMachine& JN_HomeSteadMachine::operator=(const JN_HomeSteadMachine& other)
{
    if (this == &other) return *this;
    m_nNumber = other.getNumber();
    m_nSeedItemID = other.getSeedItemID();
    m_nEndSecond = other.getEndSecond();
    m_nHarvest = other.getHarvest();
    m_nAddEnergy = other.getAddEnergy();
    m_nAddEnergyStopTime = other.getAddEnergyStopTime();
    m_nProductTimes = other.getProductTimes();
    return *this;
}

bool JN_HomeSteadMachine::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nNumber);
    return update(buf);
}

bool JN_HomeSteadMachine::update(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT16(&m_nSeedItemID);
    buf->ReadUINT32(&m_nEndSecond);
    buf->ReadUINT32(&m_nHarvest);
    buf->ReadUINT32(&m_nAddEnergy);
    buf->ReadUINT32(&m_nAddEnergyStopTime);
    buf->ReadUINT8(&m_nProductTimes);
    return true;
}

bool JN_HomeSteadMachine::canSeeding() const { return getSeedItemID() == 0; }

bool JN_HomeSteadMachine::isGrowning() const { return getSeedItemID() != 0 && homeSteadServerNow() < getEndSecond(); }

bool JN_HomeSteadMachine::isBusy() const
{
    if (!isGrowning()) return false;
    // The difference is taken unsigned and then read as signed: now 1000 and stop time 1060 give
    // -60, so the charge still runs; at 1060 it is 0 and the charge is over.
    const auto difference = static_cast<int32_t>(homeSteadServerNow() - getAddEnergyStopTime());
    return difference < 0;
}

bool JN_HomeSteadMachine::canAddEnergy() const
{
    if (getEndSecond() == 0 || getSeedItemID() == 0 || isBusy()) return false;
    const unsigned int now = homeSteadServerNow();
    // Both bounds are strict, so in the very second of the stop time the machine is neither busy
    // nor chargeable.
    return now > getAddEnergyStopTime() && now < getEndSecond();
}

bool JN_HomeSteadMachine::isMature() const
{
    return getEndSecond() == 0 && getSeedItemID() != 0 && getHarvest() != 0;
}

void JN_HomeSteadMachine::reset()
{
    m_nSeedItemID = 0;
    m_nEndSecond = 0;
    m_nHarvest = 0;
    m_nAddEnergy = 0;
    m_nAddEnergyStopTime = 0;
    m_nProductTimes = 0;
}
