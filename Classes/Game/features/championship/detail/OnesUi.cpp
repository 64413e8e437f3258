/*
 * Gives the championship windows their server name texts, pop-ups and ways out to other pages. The
 * text helpers all go through serverName() and differ only in how they wrap the name and in what
 * an unknown server yields.
 */
#include "features/championship/detail/OnesUi.h"

#include "model/base/QD_Message.h"
#include "model/login/QD_ServerList.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/nav/JN_FunctionManager.h"

namespace onesui {

namespace {

/// The world menu.
constexpr int kWorldMenuFunction = 402;

}  // namespace

const char* serverName(uint16_t id)
{
    // The returned pointer refers to the list entry's own string, so it must not be kept beyond
    // that entry; the helpers below copy it at once.
    const ServerListEntry* entry = QD_ServerList::getInstance()->getServerListByID(id);
    return entry ? entry->name.c_str() : nullptr;
}

std::string withServer(const std::string& name, uint16_t server)
{
    const char* known = serverName(server);
    // For example, "Ann" on a server named "S1" gives "Ann[S1]"; on an unknown server it stays
    // "Ann".
    return known ? name + "[" + known + "]" : name;
}

std::string bracketed(uint16_t server)
{
    const char* known = serverName(server);
    return known ? std::string("[") + known + "]" : std::string();
}

std::string bareServer(uint16_t server)
{
    const char* known = serverName(server);
    return known ? known : "";
}

void toast(const char* text) { QD_Message::sharedQD_Message()->showMessage(text); }

void showWaiting(float seconds, const char* text) { QD_Message::sharedQD_Message()->showMessage(text, seconds); }

void removePopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

bool rebuildHub()
{
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return false;
    main->enterPvpHub(MainSceneNavigator::kChampionshipMode);
    return true;
}

void leaveForWorldMenu(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kWorldMenuFunction, sender);
}

}  // namespace onesui
