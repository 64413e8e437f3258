#include "publisher/WeiboManager.h"

#include "support/CCUserDefault.h"

WeiboManager* WeiboManager::getInstance() {
    static WeiboManager manager;
    return &manager;
}

void WeiboManager::lastUserCheck(const char* account) {
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("LastLogin", account ? account : "");
}

int WeiboManager::getWeiboType() const {
    return engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("LastWeiboType");
}

std::string WeiboManager::getRandmessage(int index, int service) const {
    auto found = m_texts.find({index, service});
    return found == m_texts.end() ? std::string(" ") : found->second;
}

void WeiboManager::setRandmessage(int index, int service, const std::string& text) {
    m_texts[{index, service}] = text;
}
