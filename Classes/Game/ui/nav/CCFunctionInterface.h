#pragma once

#include "cocoa/CCObject.h"
#include "model/base/CCFunctionDataSource.h"

class QD_LayerWindow;

namespace NSGameFunction {

// The interface object of one game feature (one per function type): it owns
// the feature's records, receives its replies, builds its entrance and main
// window, and is driven by the feature registry (level-ups, day changes,
// opening by type, the loading scene's first requests).
class CCFunctionInterface : public engine::CCObject, public CCFunctionDataSource {
public:
    /// The feature's entrance node (home screen, command bar or a menu); null when it cannot be built.
    virtual QD_LayerWindow* createEntryDialog() = 0;
    /// The feature's main window; null when it cannot be built.
    virtual QD_LayerWindow* createFunctionDialog() = 0;
    /// Whether the entrance is shown now.
    virtual bool allowShow() { return true; }
    /// The function type; every feature returns its own.
    virtual int getFunctionType() { return 0; }
    /// Level gate, then the main window into the main scene's content slot.
    virtual void onEntryClicked(engine::CCObject* sender);
    /// Shows this feature's unlock pop-up for `level` on the running scene; true when one was shown.
    virtual bool onRoleLevelUp(int level);
    /// Calls onEntryClicked(sender).
    virtual void onEnterThisFunction(engine::CCObject* sender) { onEntryClicked(sender); }
    /// The main scene goes back to its home window.
    virtual void onCloseMainDialog(engine::CCObject* sender) { goFunctionHome(); }
    /// Reads the reply header and hands the body to onMsgDeliver.
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;
    /// The unlock pop-up for exactly the feature's need level, or null.
    virtual QD_LayerWindow* createFunctionTipsByLevel(int level);
    /// Daily reset hook; nothing by default.
    virtual void onDayPassed() {}
    /// The replay window's "again": asks the server for the fight of kind
    /// `fightKind` this feature played last. Nothing by default.
    virtual void requestReplayAgain(int fightKind) {}
    void onLoadingScene() override {}

    /// Tag of the main scene among the running scene's children.
    static constexpr int kMainSceneTag = 101;
    /// Z-order of unlock pop-ups on the running scene.
    static constexpr int kTipZOrder = 4;

    /// `window` into the main scene's content slot (nothing without a main scene).
    static void replaceMainSceneSubLayer(QD_LayerWindow* window);
    /// `window` as the main scene's main layer (nothing without a main scene).
    static void replaceMainSceneLayer(QD_LayerWindow* window);
    /// The main scene's home window (nothing without a main scene).
    static void goFunctionHome();
    /// The window in the main scene's content slot, or null.
    static QD_LayerWindow* getCurrentFunctionWnd();
    /// Drops sprite frames and textures nothing uses any more.
    static void removeUnusedResource();
};

}  // namespace NSGameFunction
