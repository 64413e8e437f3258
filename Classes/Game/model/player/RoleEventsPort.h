#pragma once

// What the role record's replies pass on to events it does not own: the
// world-king info's fights left and restore time (10102), and the gift-money
// event's refresh the role push 11958 asks for. The shell fills them at
// start-up (installGameSeams); until then, and after reset(), the world-king
// entry records its call (observable from tests) and the refresh does
// nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/base/PortEntries.h"

namespace roleevents {

struct Hooks {
    /// The world-king info's fights left and restore time from 10102.
    std::function<void(uint8_t leftTimes, int restoreTimes)> worldKingInfo;
    /// The gift-money event's activities asked for again while it runs.
    std::function<void()> rebateRefresh;
    /// The names of the entries left empty.
    std::vector<std::string> missing() const
    {
        static_assert(sizeof(Hooks) == 2 * sizeof(std::function<void()>), "name the new entry here");
        std::vector<std::string> names;
        portentries::note(names, "worldKingInfo", worldKingInfo);
        portentries::note(names, "rebateRefresh", rebateRefresh);
        return names;
    }
};

/// What the recording entries saw.
struct Calls {
    std::vector<std::pair<uint8_t, int>> worldKing;
};

/// The installed hooks (recording ones until replaced).
Hooks& hooks();
/// The calls the recording hooks saw.
Calls& calls();
/// Back to the recording hooks; forgets the calls.
void reset();

}  // namespace roleevents
