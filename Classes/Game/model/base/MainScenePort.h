#pragma once

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

// What the stores ask of the main scene, by the page's name: the events
// screen (rebuilt when an event ends) and the goods shop (where a purchase
// short of diamonds leads), and whether the main scene runs at all. The shell
// fills the port at start-up (installGameSeams); an empty entry answers
// false. Main thread only.
class MainScenePort {
public:
    struct Hooks {
        /// Rebuilds the running main scene's events screen; false without a
        /// running main scene.
        bool (*openEventsScreen)() = nullptr;
        /// Opens the goods shop as the running main scene's window; false
        /// without a running main scene.
        bool (*openGoodsShop)() = nullptr;
        /// Whether the running scene holds the main scene.
        bool (*mainSceneRunning)() = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Hooks) == portentries::pointers(3), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "openEventsScreen", openEventsScreen);
            portentries::note(names, "openGoodsShop", openGoodsShop);
            portentries::note(names, "mainSceneRunning", mainSceneRunning);
            return names;
        }
    };

    /// Installs the hooks (a null entry leaves that call answering false).
    static void install(const Hooks& hooks);
    /// The hooks installed.
    static const Hooks& installed();

    static bool openEventsScreen();
    static bool openGoodsShop();
    static bool mainSceneRunning();
};
