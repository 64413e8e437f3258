/*
 * Keeps one shared queue of modal windows and shows the front one on the running scene. Queueing
 * comes from the base class; only the parent and z-order chosen in popFront() differ, and no sound
 * is played or position set.
 */
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"

#include "CCDirector.h"
#include "ui/frame/QD_LayerWindow.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/frame/MainSceneNavigator.h"

namespace {
JN_GlobelModalDlgMsgQueue* g_globalModalDlgMsgQueue = nullptr;
}

JN_GlobelModalDlgMsgQueue* JN_GlobelModalDlgMsgQueue::getInstance()
{
    if (!g_globalModalDlgMsgQueue) g_globalModalDlgMsgQueue = new JN_GlobelModalDlgMsgQueue();
    return g_globalModalDlgMsgQueue;
}

bool JN_GlobelModalDlgMsgQueue::hasInstance() { return g_globalModalDlgMsgQueue != nullptr; }

void JN_GlobelModalDlgMsgQueue::destroyInstance()
{
    if (!g_globalModalDlgMsgQueue) return;
    JN_GlobelModalDlgMsgQueue* queue = g_globalModalDlgMsgQueue;
    // Cleared before the release, so hasInstance() already answers false while the queue and its
    // windows are torn down.
    g_globalModalDlgMsgQueue = nullptr;
    queue->release();
}

void JN_GlobelModalDlgMsgQueue::popFront()
{
    QD_LayerWindow* window = front();
    // The director is asked for only if it exists. On each early return the window stays queued
    // for a later call.
    if (!window || !engine::CCDirector::hasSharedDirector()) return;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return;
    scene->addChild(window, MainSceneNavigator::running() ? kOverMainSceneZOrder : kTopZOrder);
    removeFront();
}
