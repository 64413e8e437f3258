#pragma once

#include <ctime>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCScene;
}
class JN_FunctionPveMain;
class JN_FunctionPvpMain;
class QD_LayerRoleInfoHeader;
class QD_LayerWarningHeader;

// The in-game main scene's window (tag 101 in the running scene). It owns the
// two layer slots every feature window is shown in: the main-layer holder
// (z 0; its only child is the current main window: the home, Home Land or the
// world map) and the sub-layer slot (z 99; the window base's content slot,
// holding an empty window when no feature window is open). Above them stand
// the PVE/PVP hubs (z 20) and the role-info header (z 100), which holds the
// broadcast strip (z 101 inside it) in its lower band. It also runs a one-second housekeeping timer and checks the
// invite code typed at login once. Main thread only.
class QD_SceneMain : public QD_LayerWindow,
                     public MainSceneNavigator,
                     public engine::extension::CCBMemberVariableAssigner,
                     public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kTag = 101;
    static constexpr int kSubLayerZOrder = 99;
    static constexpr int kHubZOrder = 20;
    static constexpr int kRoleInfoZOrder = 100;
    static constexpr int kWarningZOrder = 101;
    /// The chat strip in the running scene.
    static constexpr int kChatTag = 110;
    static constexpr int kChatZOrder = 2;
    /// The function type of the home command.
    static constexpr int kHomeFunction = 301;
    static constexpr int kInviteRequest = 11820;
    static constexpr int kInviteReply = 11821;
    /// Seconds the waiting indicator stands while the invite code is checked.
    static constexpr float kInviteWaitSeconds = 20.0f;
    static constexpr float kRecoveryInterval = 1.0f;

    /// The running scene with the command bar (tag 107, z 1), the main scene
    /// (tag 101, z 0) and the chat strip (tag 110, z 2).
    static engine::CCScene* scene();
    /// The main scene built into `scene` (the chat strip goes there; null:
    /// no chat strip); null when it cannot be built.
    static QD_SceneMain* create(engine::CCScene* scene = nullptr);
    /// The main scene in the running scene, or null.
    static QD_SceneMain* runningMainScene();

    QD_SceneMain();
    ~QD_SceneMain() override;

    /// Base tick; in the tick after the window in the slot closed itself, the
    /// main window is shown again (made anew if the holder was emptied). The
    /// command bar beside the main scene marks the entry of what shows.
    void tick(float dt) override;
    /// A window in the slot that closes itself (pops or removes itself) leaves
    /// the empty stand-in there at once, so the slot always takes the next
    /// window; the main window comes back in the next tick.
    void removeChild(engine::CCNode* child, bool cleanup) override;
    using QD_LayerWindow::removeChild;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Empties the holder, puts `window` into the sub-layer slot, purges
    /// unused frames and textures, shows the header as `window` asks and plays
    /// its voice. Nothing for a null window or an empty slot.
    void replaceSubLayer(QD_LayerWindow* window) override;
    /// Builds the slots, headers, home and chat strip; true.
    virtual bool init(engine::CCScene* scene);
    /// init(null): no chat strip.
    bool init() override { return init(nullptr); }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    /// Shows `window` as the main window (the slot is emptied first). Nothing for null.
    void replaceMainLayer(QD_LayerWindow* window) override;
    virtual int getSubLayerStatus() const { return m_nSubLayerStatus; }
    virtual void setSubLayerStatus(int status) { m_nSubLayerStatus = status; }
    virtual int getMainLayerStatus() const { return m_nMainLayerStatus; }
    virtual void setMainLayerStatus(int status) { m_nMainLayerStatus = status; }

    /// Records both statuses, closes the hubs, then opens by `main`: 1 home
    /// (only when a feature window is in the slot), 2 campaign (tag 102),
    /// 3 PVP, 4 command page, 5 goods shop (straight into the slot), 6 events,
    /// 7 settings; `sub` is the page or tab passed on. Other values open nothing.
    void enterLayer(int main, int sub) override;
    /// Empties the sub-layer slot and shows the home again.
    void goLayerHome() override;
    /// Closes the PVE and the PVP hub if open.
    void onCloseCommander() override;
    QD_LayerWindow* mainSceneWindow() override { return this; }
    /// Shows or hides the role header, when there is one.
    void showRoleHeader(bool visible) override;
    bool coversHome() const override;
    /// The command-bar entry (function type) of what the main scene shows:
    /// the first window with one from the innermost window of the slot out
    /// (through the windows it stands in or covers), else the main window's;
    /// 0 when none is a command's place.
    int shownCommand() const;
    QD_LayerRoleInfoHeader* getLayerRoleInfoHeader() const { return m_pRoleInfoHeader; }
    QD_LayerWarningHeader* getWarningHeader() const { return m_pWarningHeader; }
    /// Reply handler of 11821 (`data` is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);
    /// Every second: the worship sign-in refresh, the daily reset of the item
    /// use limits, the one-time location report.
    void tickOfRecovery(float dt);

    // Named buttons of layouts owned by the main scene.
    void onMainClicked(engine::CCObject* sender);
    void onPVEClicked(engine::CCObject* sender);
    void onPVPClicked(engine::CCObject* sender);
    void onRoleClicked(engine::CCObject* sender);
    void onShopClicked(engine::CCObject* sender);
    void onOtherClicked(engine::CCObject* sender);

    void onEnter() override;
    void onExit() override;

    /// The holder of the main window.
    QD_LayerWindow* getMainLayerHolder() const { return m_pMainLayerHolder; }
    /// The current main window (the holder's first child), or null.
    QD_LayerWindow* getMainLayer() const;
    int getMainFunctionType() const { return m_nMainFunctionType; }
    JN_FunctionPveMain* getPveMain() const { return m_pPveMain; }
    JN_FunctionPvpMain* getPvpMain() const { return m_pPvpMain; }

    /// The server clock the timer reads (whole seconds); null: the socket
    /// client's heartbeat clock.
    static void setServerClock(unsigned int (*clock)());
    /// Whether this process has reported the location (10159); settable so a
    /// new session of the process (or a test) can start over.
    static bool getLocationSent();
    static void setLocationSent(bool sent);

private:
    /// Drops the sprite frames, then the textures, nothing uses any more.
    static void purgeUnusedResources();
    void toggleHub(bool pve);
    /// Whether a feature window (not the empty stand-in) is in the slot.
    bool slotHoldsWindow() const;
    /// Puts a new empty stand-in into the empty slot.
    void putStandIn();
    /// Moves the hub buttons onto `window` when it is the home window.
    void putHubButtonsOn(QD_LayerWindow* window);
    /// Shows the main window again after the slot's window closed itself,
    /// unless a feature window has been opened since.
    void returnToMainWindow();

    int m_nSubLayerStatus = 0;
    int m_nMainLayerStatus = 1;
    int m_nMainFunctionType = kHomeFunction;
    QD_LayerRoleInfoHeader* m_pRoleInfoHeader = nullptr;  // child
    QD_LayerWarningHeader* m_pWarningHeader = nullptr;    // child
    JN_FunctionPveMain* m_pPveMain = nullptr;             // child while open
    JN_FunctionPvpMain* m_pPvpMain = nullptr;             // child while open
    QD_LayerWindow* m_pMainLayerHolder = nullptr;         // child
    /// The PVE and PVP hub buttons ("ccbfiles/gui_main_hubs.ccbi", read with
    /// the main scene as owner, so their named buttons come here); they stand
    /// on the home window and go with it. Retained.
    engine::CCNode* m_pHubButtons = nullptr;
    bool m_bInviteRegistered = false;
    /// The slot's window closed itself; the next tick shows the main window.
    bool m_bSlotClosed = false;
    /// Local calendar day (year * 1000 + day of year) of the last reset of
    /// the item use limits; -1 before the first tick.
    int m_nLastResetDay = -1;
};
