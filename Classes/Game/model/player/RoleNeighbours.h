#pragma once

// Where the role record, the line-up record and the header bar reach features
// that are built later: the world-king info, the team-compare screen, the
// role detail window and the suit table. Each hook has a default that records the call (observable from tests) and does
// nothing else; the feature, once it exists, installs its own hook. Main
// thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class CCNode;
}
class QD_DataTeamCompare;

namespace roleneighbours {

struct Hooks {
    /// The world-king info's fights left and restore time from 10102.
    std::function<void(uint8_t leftTimes, int restoreTimes)> worldKingInfo;
    /// Opens the team-compare screen with the record (flag: the 3v3 variant).
    /// QD_SceneTeamCompare::installOpener() puts the screen here.
    std::function<void(QD_DataTeamCompare* compare, bool threeVsThree)> openTeamCompare;
    /// Opens the role detail window on `scene` at z-order `zOrder` (the
    /// default records the z-order and opens the window through the opener
    /// the shell installs).
    std::function<void(engine::CCNode* scene, int zOrder)> openRoleDetail;
};

/// What the default hooks saw.
struct Calls {
    std::vector<std::pair<uint8_t, int>> worldKing;
    /// The latest compare records opened (at most 8, retained until reset or
    /// dropped) with their flags.
    std::vector<std::pair<QD_DataTeamCompare*, bool>> teamCompares;
    std::vector<int> roleDetailZOrders;
};

/// The installed hooks (defaults until replaced).
Hooks& hooks();
/// The calls the default hooks recorded.
Calls& calls();
/// Back to the default hooks; forgets the calls (releasing compare records).
/// The role detail opener stays.
void reset();
/// What opens the role detail window, installed by the shell (installGameSeams).
void installRoleDetailOpener(std::function<void(engine::CCNode* scene, int zOrder)> opener);
/// What the role push 11958 asks for: the gift-money event's activities again
/// while it runs. Installed by the shell; nothing until then.
void installRebateRefresh(std::function<void()> refresh);
/// Runs the installed rebate refresh, if any.
void refreshRebate();

}  // namespace roleneighbours
