/*
 * Passes an account name to the registered login panel, or restarts the login when no receiver is
 * registered. The restart drops the role record, the server list and the connection before it
 * shows a new login background.
 */
#include "publisher/QD_VKManager.h"

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "login/QD_LayerFirstLogin.h"
#include "login/QD_SceneLoginBackground.h"
#include "login/QD_ServerList.h"
#include "main/QD_SceneMain.h"
#include "player/QD_RoleData.h"
#include "support/CCUserDefault.h"

namespace {

/// A login with no panel waiting for it: the game's login state is dropped
/// and the login road starts again for the new account.
void restartLoginRoad()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    if (!QD_SceneMain::runningMainScene()) director->popToRootScene();
    QD_RoleData::destroyInstance();
    QD_ServerList::destroyInstance();
    if (SocketClient::isAlive()) SocketClient::destroyInstance();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("isGameInitOver", false);
    defaults->flush();
    if (engine::CCScene* background = QD_SceneLoginBackground::scene()) {
        // replaceScene needs a scene already running; without one, the background is started as
        // the first scene.
        if (director->getRunningScene()) director->replaceScene(background);
        else director->runWithScene(background);
    }
}

}  // namespace

QD_VKManager* QD_VKManager::getInstance() {
    static QD_VKManager manager;
    return &manager;
}

void QD_VKManager::login(const char* userName) {
    m_logins.emplace_back(userName ? userName : "");
    if (!m_pDelegate) restartLoginRoad();
    // The receiver is read again after a restart. dynamic_cast gives null for no receiver and for
    // one of another type, so neither is called.
    if (auto* panel = dynamic_cast<QD_LayerFirstLogin*>(m_pDelegate)) panel->onLoginStart(userName ? userName : "");
}

void QD_VKManager::goLogin() { ++m_nGoLogin; }

void QD_VKManager::unregistDelegate(engine::CCObject* receiver) {
    // If A registers and then B, a late call from A leaves B in place.
    if (m_pDelegate == receiver) m_pDelegate = nullptr;
}
