#pragma once

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

// What the stores ask of the shop when the player lacks diamonds or energy:
// the refill offer of usable items, and the shop's top-up page. The shell
// fills the port at start-up (installGameSeams); an empty entry does nothing
// and answers false, so a store also works on its own. Main thread only.
class RechargePort {
public:
    struct Hooks {
        /// The refill offer of `kind` over the current feature window, or
        /// over the running main scene when `orMainScene` and no feature
        /// window stands; true when it is shown.
        bool (*showRechargeOffer)(int kind, bool orMainScene) = nullptr;
        /// The normal shop's top-up page.
        void (*openTopUp)() = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Hooks) == portentries::pointers(2), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "showRechargeOffer", showRechargeOffer);
            portentries::note(names, "openTopUp", openTopUp);
            return names;
        }
    };

    /// Installs the hooks (a null entry leaves that call doing nothing).
    static void install(const Hooks& hooks);
    /// The hooks installed.
    static const Hooks& installed();

    static bool showRechargeOffer(int kind, bool orMainScene);
    static void openTopUp();
};
