#pragma once

// The screens the line-up record and the header bar open: another player's
// line-up on the team-compare screen, and the role detail window. The shell
// fills them at start-up (installGameSeams); until then, and after reset(),
// each entry records its call (observable from tests) and opens nothing.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/base/PortEntries.h"

namespace engine {
class CCNode;
}
class QD_DataTeamCompare;

namespace rolescreens {

struct Hooks {
    /// Opens the team-compare screen with the record (flag: the 3v3 variant).
    std::function<void(QD_DataTeamCompare* compare, bool threeVsThree)> openTeamCompare;
    /// Opens the role detail window on `scene` at z-order `zOrder`.
    std::function<void(engine::CCNode* scene, int zOrder)> openRoleDetail;
    /// The names of the entries left empty.
    std::vector<std::string> missing() const
    {
        static_assert(sizeof(Hooks) == 2 * sizeof(std::function<void()>), "name the new entry here");
        std::vector<std::string> names;
        portentries::note(names, "openTeamCompare", openTeamCompare);
        portentries::note(names, "openRoleDetail", openRoleDetail);
        return names;
    }
};

/// What the recording entries saw.
struct Calls {
    /// The latest compare records opened (at most 8, retained until reset or
    /// dropped) with their flags.
    std::vector<std::pair<QD_DataTeamCompare*, bool>> teamCompares;
    std::vector<int> roleDetailZOrders;
};

/// The installed hooks (recording ones until replaced).
Hooks& hooks();
/// The calls the recording hooks saw.
Calls& calls();
/// Back to the recording hooks; forgets the calls (releasing compare records).
void reset();

}  // namespace rolescreens
