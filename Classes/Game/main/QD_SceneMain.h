#pragma once

#include "frame/QD_LayerWindow.h"

namespace engine {
class CCScene;
}

// The in-game main scene's window (tag 101 in the running scene) with its two
// layer slots: the main layer (home screen, Home Land, world map) and the
// content slot in which feature windows stand (the window base's sub-layer).
//
// For now this is the slot behaviour the feature registry and the dialog
// queues rely on; the main scene's own look and messages grow here.
class QD_SceneMain : public QD_LayerWindow {
public:
    static constexpr int kTag = 101;

    static QD_SceneMain* create();
    /// A new scene holding the main scene at tag 101, z-order 0; autoreleased.
    static engine::CCScene* scene();
    /// The main scene in the running scene, or null.
    static QD_SceneMain* runningMainScene();

    /// `window` takes the main layer's place and becomes the content slot's window.
    virtual void replaceMainLayer(QD_LayerWindow* window);
    /// `window` takes the content slot, dropping the stack that stood there.
    void replaceSubLayer(QD_LayerWindow* window) override;
    /// Back to the home window (function type 301).
    virtual void goLayerHome();
    /// Closes the command bar's pop-out menu (the PVE menu); the placeholder
    /// scene has no command bar, so nothing happens yet.
    virtual void onCloseCommander() {}

    QD_LayerWindow* getMainLayer() const { return m_pMainLayer; }

private:
    QD_LayerWindow* m_pMainLayer = nullptr;  // a child
};
