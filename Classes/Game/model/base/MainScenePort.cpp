/*
 * Keeps one copied set of hooks and forwards each question to it, testing the pointer before the
 * call.
 */
#include "model/base/MainScenePort.h"

namespace {

MainScenePort::Hooks g_mainScene;

}  // namespace

// Replaces the whole set, so an entry null in `hooks` also clears one installed earlier.
void MainScenePort::install(const Hooks& hooks) { g_mainScene = hooks; }

const MainScenePort::Hooks& MainScenePort::installed() { return g_mainScene; }

bool MainScenePort::openEventsScreen() { return g_mainScene.openEventsScreen && g_mainScene.openEventsScreen(); }

bool MainScenePort::openGoodsShop() { return g_mainScene.openGoodsShop && g_mainScene.openGoodsShop(); }

bool MainScenePort::mainSceneRunning() { return g_mainScene.mainSceneRunning && g_mainScene.mainSceneRunning(); }
