#pragma once

// Shared set-up of the game's benchmarks: the headless director over the
// sample resources with the layout loaders. Every game benchmark program
// also fills the game's seams before its first case (GameBenchMain.cpp).

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "EngineBenchSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shell/main/QD_SceneMain.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TeamData.h"
#include "shaders/CCShaderCache.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace benchsupport {

/// The headless director over the sample resources under `root` (written
/// into "/tmp"), with the layout loaders; false without a GL context. Once
/// per program.
inline bool startWithSampleResources(const char* root) {
    static const bool started = [root] {
        engine::CCFileUtilsLinux::setResourceRoots(root, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return startHeadlessDirector() != nullptr;
    }();
    return started;
}

/// What the screens before the main scene leave behind: the engine's
/// shaders, compiled by the first sprite of the login road, the stores the
/// loading barrier made (the registry and the item and line-up stores) and a
/// role to head it. Once the director runs.
inline void makeMainSceneStores() {
    static const bool made = [] {
        QD_RoleData::getInstance()->setName("训练师");
        QD_RoleData::getInstance()->setLevel(10);
        engine::CCShaderCache::sharedShaderCache();
        JN_FunctionManager::getInstance();
        ItemManager::getInstance();
        QD_TeamData::getInstance();
        return true;
    }();
    (void)made;
}

/// The main scene as the running scene, drawn once, as a window of the game
/// opens over it; null when it cannot be built.
inline QD_SceneMain* runMainScene() {
    makeMainSceneStores();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = QD_SceneMain::scene();
    if (!scene) return nullptr;
    director->replaceScene(scene);
    director->mainLoop();
    return dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag));
}

}  // namespace benchsupport
