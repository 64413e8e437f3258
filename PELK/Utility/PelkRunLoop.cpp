/*
 * Ties the SDK to the engine: start() hooks up image loading, the per-frame update and the memory
 * warning, and the two handlers pass each event straight on to PelkPlatform and PelkConfig.
 */
#include "Utility/PelkRunLoop.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Model/PelkConfig.h"
#include "PelkPlatform.h"
#include "support/CCNotificationCenter.h"
#include "UIKitOverlay.h"
#include "Utility/PelkLocalImageCache.h"

PelkRunLoop* PelkRunLoop::start()
{
    // The view layer draws the SDK's images from its bundle.
    uikit::UIKitOverlay::setImageLoader(
        [](const std::string& name) { return PelkLocalImageCache::sharedInstance()->imageWithName(name); });
    PelkRunLoop* loop = new PelkRunLoop();
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(loop, 0, false);
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        loop, static_cast<engine::CallFuncOSelector>(&PelkRunLoop::memoryWarning), PelkConfig::kMemoryWarning,
        nullptr);
    return loop;
}

// Undoes both registrations made by start(), so it belongs before the owner's release(): the
// scheduler and the notification centre were both given this object as their target. The image
// loader stays set.
void PelkRunLoop::stop()
{
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, PelkConfig::kMemoryWarning);
}

void PelkRunLoop::memoryWarning(engine::CCObject*) { PelkConfig::sharedInstance()->clearMemory(); }

void PelkRunLoop::update(float dt) { PelkPlatform::runFrame(dt); }
