#pragma once

#include <cstdint>
#include <string>

namespace engine {
class CCObject;
}  // namespace engine

// What the championship's windows share: server names from the server list,
// the pop-ups they show, and rebuilding the PVP hub on the championship tab.
namespace onesui {

/// The display name of server `id`, or null when the server list lacks it.
const char* serverName(uint16_t id);
/// "name[server]" for a known server, else the bare name.
std::string withServer(const std::string& name, uint16_t server);
/// "[server]" for a known server, else empty.
std::string bracketed(uint16_t server);
/// The server's bare name, else empty.
std::string bareServer(uint16_t server);

void toast(const char* text);
/// The touch-blocking waiting indicator for `seconds`.
void showWaiting(float seconds, const char* text = "");
void removePopups();

/// Has the running main scene rebuild its hub on the championship tab (the
/// window fitting the status opens). False when no main scene runs (a
/// replay's battle is pushed over it).
bool rebuildHub();

/// Leaves the championship's pages for the world menu, where they are
/// opened from (the PVP hub has no close of its own).
void leaveForWorldMenu(engine::CCObject* sender);

}  // namespace onesui
