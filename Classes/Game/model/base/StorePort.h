#pragma once

namespace engine {
class CCArray;
}  // namespace engine
class QD_LayerWindow;

// What the stores ask of the screens above them: the recharge offer and the
// shop's top-up page when the player lacks diamonds or buys, the reward
// pop-up of what a reply granted, and a page of the running main scene. The
// shell fills the port at start-up (installGameSeams); an empty entry does
// nothing and answers false or null, so a store also works on its own.
// Main thread only.
class StorePort {
public:
    struct Hooks {
        /// The recharge offer of `kind` over the current feature window, or
        /// over the running main scene when `orMainScene` and no feature
        /// window stands; true when it is shown.
        bool (*showRechargeOffer)(int kind, bool orMainScene) = nullptr;
        /// The normal shop's top-up page.
        void (*openTopUp)() = nullptr;
        /// The reward pop-up of one or more reward values (autoreleased), or null.
        QD_LayerWindow* (*rewardPopup)(engine::CCArray* values) = nullptr;
        /// Pushes `window` over the main scene's current window; false (with a
        /// log line) when no main scene window stands.
        bool (*pushOverMainWindow)(QD_LayerWindow* window) = nullptr;
        /// Opens a page of the running main scene by status and tab; false
        /// without a running main scene.
        bool (*enterMainLayer)(int main, int sub) = nullptr;
        /// Whether the running scene holds the main scene.
        bool (*mainSceneRunning)() = nullptr;
    };

    /// Installs the hooks (a null entry leaves that call doing nothing).
    static void install(const Hooks& hooks);

    static bool showRechargeOffer(int kind, bool orMainScene);
    static void openTopUp();
    static QD_LayerWindow* rewardPopup(engine::CCArray* values);
    static bool pushOverMainWindow(QD_LayerWindow* window);
    static bool enterMainLayer(int main, int sub);
    static bool mainSceneRunning();
};
