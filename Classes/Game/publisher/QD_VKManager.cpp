#include "publisher/QD_VKManager.h"

QD_VKManager* QD_VKManager::getInstance() {
    static QD_VKManager manager;
    return &manager;
}

void QD_VKManager::login(const char* userName) { m_logins.emplace_back(userName ? userName : ""); }
