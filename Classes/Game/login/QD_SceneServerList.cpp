#include "login/QD_SceneServerList.h"

QD_SceneServerList* QD_SceneServerList::create() {
    auto* window = new QD_SceneServerList();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

void QD_SceneServerList::cs_version() { ++m_nVersionRequests; }
