/*
 * Keeps one file-wide Road of function pointers and forwards the scene queries to it, so windows
 * reach the main scene without including it. Each pointer is tested before its call, so an entry
 * left empty yields null or 0.
 */
#include "ui/frame/MainSceneNavigator.h"

#include "ui/frame/QD_LayerWindow.h"

namespace {

MainSceneNavigator::Road g_road;

}  // namespace

void MainSceneNavigator::install(const Road& road) { g_road = road; }

const MainSceneNavigator::Road& MainSceneNavigator::installed() { return g_road; }

MainSceneNavigator* MainSceneNavigator::running() { return g_road.running ? g_road.running() : nullptr; }

QD_LayerWindow* MainSceneNavigator::currentWindow()
{
    MainSceneNavigator* main = running();
    // Only the main scene is tested for null; its mainSceneWindow() must return a window.
    return main ? main->mainSceneWindow()->getSubLayer() : nullptr;
}

bool MainSceneNavigator::homeCovered()
{
    const MainSceneNavigator* main = running();
    return main && main->coversHome();
}

engine::CCScene* MainSceneNavigator::newMainScene() { return g_road.mainScene ? g_road.mainScene() : nullptr; }

engine::CCNode* MainSceneNavigator::newLoadingBarrier()
{
    return g_road.loadingBarrier ? g_road.loadingBarrier() : nullptr;
}

int MainSceneNavigator::loadingBarriers() { return g_road.loadingBarriers ? g_road.loadingBarriers() : 0; }
