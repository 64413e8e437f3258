#include "publisher/WeiboManager.h"

#include "support/CCUserDefault.h"

WeiboManager* WeiboManager::getInstance() {
    static WeiboManager manager;
    return &manager;
}

void WeiboManager::lastUserCheck(const char* account) {
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("LastLogin", account ? account : "");
}
