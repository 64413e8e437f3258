#include "publisher/QD_VKManager.h"

#include "login/QD_LayerFirstLogin.h"

QD_VKManager* QD_VKManager::getInstance() {
    static QD_VKManager manager;
    return &manager;
}

void QD_VKManager::login(const char* userName) {
    m_logins.emplace_back(userName ? userName : "");
    if (auto* panel = dynamic_cast<QD_LayerFirstLogin*>(m_pDelegate)) panel->onLoginStart(userName ? userName : "");
}

void QD_VKManager::goLogin() { ++m_nGoLogin; }

void QD_VKManager::unregistDelegate(engine::CCObject* receiver) {
    if (m_pDelegate == receiver) m_pDelegate = nullptr;
}
