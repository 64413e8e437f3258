#include "event/QD_EventManager.h"

QD_EventManager* QD_EventManager::getInstence() {
    static QD_EventManager manager;
    return &manager;
}

void QD_EventManager::saveEvent() { ++m_nSaves; }
