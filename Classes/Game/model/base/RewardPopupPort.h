#pragma once

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

namespace engine {
class CCArray;
}  // namespace engine
class QD_LayerWindow;

// What the stores ask of the screens to show what a reply granted: the reward
// pop-up of the rewards, placed over the main scene's current window. The
// shell fills the port at start-up (installGameSeams); an empty entry answers
// null or false. Main thread only.
class RewardPopupPort {
public:
    struct Hooks {
        /// The reward pop-up of one or more reward values (autoreleased), or null.
        QD_LayerWindow* (*rewardPopup)(engine::CCArray* values) = nullptr;
        /// Pushes `window` over the main scene's current window; false (with a
        /// log line) when no main scene window stands.
        bool (*pushOverMainWindow)(QD_LayerWindow* window) = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Hooks) == portentries::pointers(2), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "rewardPopup", rewardPopup);
            portentries::note(names, "pushOverMainWindow", pushOverMainWindow);
            return names;
        }
    };

    /// Installs the hooks (a null entry leaves that call doing nothing).
    static void install(const Hooks& hooks);
    /// The hooks installed.
    static const Hooks& installed();

    static QD_LayerWindow* rewardPopup(engine::CCArray* values);
    static bool pushOverMainWindow(QD_LayerWindow* window);
};
