/*
 * Keeps one store, made on demand, and sends requests that each pair a message id with its reply
 * id. saveEvent just counts its calls.
 */
#include "event/QD_EventManager.h"

#include "player/detail/Request.h"

namespace {

QD_EventManager* g_instance = nullptr;

}  // namespace

QD_EventManager* QD_EventManager::getInstence()
{
    if (!g_instance) g_instance = new QD_EventManager();
    return g_instance;
}

void QD_EventManager::destroyInstance()
{
    // Deleting null does nothing, so repeated calls are harmless.
    delete g_instance;
    g_instance = nullptr;
}

void QD_EventManager::saveEvent() { ++m_nSaves; }

void QD_EventManager::cs_hron_open_time() { playermsg::send(11360, 11361); }
void QD_EventManager::cs_hula_open_time() { playermsg::send(11250, 11251); }
void QD_EventManager::cs_nanm_open_time() { playermsg::send(12450, 12451); }
void QD_EventManager::cs_hron_info() { playermsg::send(11301, 11302); }
