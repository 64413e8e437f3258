#pragma once

// What the role tests need to see the top-up shortcut land: a main scene with
// the feature registry, where the shortcut shows the shop window, and the
// release of what that brought up.

#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "features/shop/QD_ShopMain.h"
#include "model/shop/QD_ShopManager.h"

namespace topup {

/// A main scene under everything else on `scene`, with the feature registry.
inline QD_SceneMain* mainSceneOn(engine::CCScene* scene)
{
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, -1, QD_SceneMain::kTag);
    JN_FunctionManager::getInstance();
    return main;
}

/// The page the shop window in the main scene's content slot shows; -1
/// without one.
inline int shownShopPage(QD_SceneMain* main)
{
    auto* shop = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
    return shop ? shop->getCurrentPage() : -1;
}

/// Releases the registry, its tables and the shop model (after the scene's
/// windows are gone).
inline void releaseFeatures()
{
    JN_FunctionManager::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
    QD_NotificationManager::purgeData();
    QD_ShopManager::destroyInstance();
}

}  // namespace topup
