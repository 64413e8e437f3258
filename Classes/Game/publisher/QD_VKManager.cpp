#include "publisher/QD_VKManager.h"

#include "login/QD_LayerFirstLogin.h"

QD_VKManager* QD_VKManager::getInstance() {
    static QD_VKManager manager;
    return &manager;
}

void QD_VKManager::login(const char* userName) {
    m_logins.emplace_back(userName ? userName : "");
    if (m_pDelegate) m_pDelegate->onLoginStart(userName ? userName : "");
}

void QD_VKManager::goLogin() { ++m_nGoLogin; }

void QD_VKManager::unregistDelegate(QD_LayerFirstLogin* panel) {
    if (m_pDelegate == panel) m_pDelegate = nullptr;
}
