#include "publisher/QD_WeChatManager.h"

QD_WeChatManager* QD_WeChatManager::getInstance() {
    static QD_WeChatManager manager;
    return &manager;
}
