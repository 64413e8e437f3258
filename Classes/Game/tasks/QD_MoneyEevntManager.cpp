/*
 * Owns the activity records and sends the activity requests. The constructor creates the records
 * and registers the sign-in record itself as the handler of reply 11946, so that reply goes
 * straight to the record without passing through the manager. The destructor undoes this.
 */
#include "tasks/QD_MoneyEevntManager.h"

#include "Common/SocketClient.h"
#include "player/detail/Request.h"
#include "tasks/QD_MoneyEventEnergy.h"
#include "tasks/QD_MoneySignEmperor.h"

namespace {
QD_MoneyEevntManager* g_instance = nullptr;
// Kept outside the instance, so a clock set once survives destroyInstance().
std::time_t (*g_deviceClock)() = nullptr;
}

QD_MoneyEevntManager* QD_MoneyEevntManager::getInstance()
{
    if (!g_instance) g_instance = new QD_MoneyEevntManager();
    return g_instance;
}

void QD_MoneyEevntManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

QD_MoneyEevntManager::QD_MoneyEevntManager()
{
    for (QD_MoneyEventEnergy*& record : m_pEnergy) record = new QD_MoneyEventEnergy();
    m_pSignEmperor = new QD_MoneySignEmperor();
    SocketClient::getInstance()->registerResponseObject(
        QD_MoneySignEmperor::kInfoReply,
        static_cast<engine::NodeDataSelector>(&QD_MoneySignEmperor::onServerMsgRecv), m_pSignEmperor);
}

QD_MoneyEevntManager::~QD_MoneyEevntManager()
{
    for (QD_MoneyEventEnergy* record : m_pEnergy) record->release();
    // Unregistering comes before the release below, so the client is not left with a handler on a
    // freed record. It is skipped once the client is gone.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_MoneySignEmperor::kInfoReply, m_pSignEmperor);
    m_pSignEmperor->release();
}

QD_MoneyEventEnergy* QD_MoneyEevntManager::getEventEnergyByIndex(int index) const
{
    return index == 0 || index == 1 ? m_pEnergy[index] : nullptr;
}

void QD_MoneyEevntManager::cs_activity_get_list() { playermsg::send(11901, 11902); }

void QD_MoneyEevntManager::cs_activity_energy() { playermsg::send(11943, 11944); }

void QD_MoneyEevntManager::setDeviceClock(std::time_t (*clock)()) { g_deviceClock = clock; }

void QD_MoneyEevntManager::cs_activity_sign_emperor_info()
{
    playermsg::send(kSignEmperorInfoRequest, kSignEmperorInfoReply);
    // The time is stamped when the request is sent, not when the reply arrives.
    m_pSignEmperor->setLastRequestTime(g_deviceClock ? g_deviceClock() : std::time(nullptr));
}
