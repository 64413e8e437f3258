#pragma once

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

namespace engine {
class CCNode;
class CCScene;
}  // namespace engine
class QD_LayerWindow;

// What the windows below the shell ask of the main scene and of the road
// between scenes: the running main scene with its slots, hubs and header, a
// new main scene, and the loading barrier that leads to it. The main scene
// implements the first part; the shell installs the road (the lookup of the
// running main scene and the two scene makers) at start-up. Until then there
// is no running main scene and the road builds nothing. Main thread only.
class MainSceneNavigator {
public:
    /// The scene road the shell installs.
    struct Road {
        /// The main scene in the running scene, or null.
        MainSceneNavigator* (*running)() = nullptr;
        /// A new running scene holding a new main scene, or null.
        engine::CCScene* (*mainScene)() = nullptr;
        /// A new loading barrier (autoreleased) for its caller to add, or null.
        engine::CCNode* (*loadingBarrier)() = nullptr;
        /// How many loading barriers are alive.
        int (*loadingBarriers)() = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Road) == portentries::pointers(4), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "running", running);
            portentries::note(names, "mainScene", mainScene);
            portentries::note(names, "loadingBarrier", loadingBarrier);
            portentries::note(names, "loadingBarriers", loadingBarriers);
            return names;
        }
    };

    /// Tag of the command bar among the running scene's children.
    static constexpr int kCommandBarTag = 107;

    /// What the main scene opens, by the first number of enterLayer (the
    /// scene records it as its main-layer status). Any other number opens
    /// nothing.
    enum Layer : int {
        kHomeLayer = 1,
        kCampaignLayer = 2,
        kPvpHubLayer = 3,
        kCommandLayer = 4,
        kGoodsShopLayer = 5,
        kEventsLayer = 6,
        kSettingsLayer = 7,
    };
    /// The PVP hub's modes, the second number with kPvpHubLayer.
    enum PvpMode : int {
        kArenaMode = 16,
        kTreasureRobMode = 17,
        kKingMode = 18,
        kEmperorMode = 19,
        kChampionshipMode = 20,
    };
    /// The command page's line-up and equipment pages (kCommandLayer).
    static constexpr int kTeamPage = 21;
    static constexpr int kEquipPage = 22;
    /// Where the goods shop was opened from (kGoodsShopLayer; recorded, the
    /// shop opens the same): the command bar, a purchase short of diamonds.
    static constexpr int kShopFromCommandBar = 23;
    static constexpr int kShopFromPayment = 26;
    /// The events screen's pages (kEventsLayer): as it opens, the coin
    /// exchange.
    static constexpr int kEventsOpeningPage = 6;
    static constexpr int kEventsCoinPage = 28;

    virtual ~MainSceneNavigator() = default;

    /// The main scene as a window: its sub-layer slot (getSubLayer,
    /// replaceSubLayer) and the node windows are put over.
    virtual QD_LayerWindow* mainSceneWindow() = 0;
    /// Opens a hub, a page or a screen by its status and tab (Layer and the
    /// page numbers above). Callers use the named entries below.
    virtual void enterLayer(int main, int sub) = 0;
    /// The home: the feature window in the slot goes, the main window shows.
    void enterHome() { enterLayer(kHomeLayer, 0); }
    /// The PVP hub on `mode` (PvpMode), rebuilt when it is open already.
    void enterPvpHub(int mode) { enterLayer(kPvpHubLayer, mode); }
    /// The command page on the general equipment page.
    void enterEquipCommand() { enterLayer(kCommandLayer, kEquipPage); }
    /// The goods shop in the slot; `from` is kShopFromCommandBar or
    /// kShopFromPayment.
    void enterGoodsShop(int from) { enterLayer(kGoodsShopLayer, from); }
    /// A new events screen on `page` (an event that ends rebuilds it).
    void enterEvents(int page = kEventsOpeningPage) { enterLayer(kEventsLayer, page); }
    /// Shows `window` as the main window.
    virtual void replaceMainLayer(QD_LayerWindow* window) = 0;
    /// Empties the sub-layer slot and shows the home again.
    virtual void goLayerHome() = 0;
    /// Closes the PVE and the PVP hub if open.
    virtual void onCloseCommander() = 0;
    /// Shows or hides the role header.
    virtual void showRoleHeader(bool visible) = 0;
    /// Whether a feature window in the slot, an open hub or a window the home
    /// opened over itself (its package) covers the home, and with it the
    /// home's flow the command bar leads.
    virtual bool coversHome() const = 0;

    /// Installs the road (a null entry leaves that part going nowhere).
    static void install(const Road& road);
    /// The road installed.
    static const Road& installed();
    /// The main scene in the running scene, or null.
    static MainSceneNavigator* running();
    /// The window in the running main scene's sub-layer slot, or null.
    static QD_LayerWindow* currentWindow();
    /// Whether the running main scene's home is covered (coversHome); false
    /// without a main scene.
    static bool homeCovered();
    /// A new running scene holding a new main scene, or null.
    static engine::CCScene* newMainScene();
    /// A new loading barrier (autoreleased), or null.
    static engine::CCNode* newLoadingBarrier();
    /// How many loading barriers are alive (0 without a road).
    static int loadingBarriers();
};
