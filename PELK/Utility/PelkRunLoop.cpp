#include "Utility/PelkRunLoop.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "PelkPlatform.h"

PelkRunLoop* PelkRunLoop::start()
{
    PelkRunLoop* loop = new PelkRunLoop();
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(loop, 0, false);
    return loop;
}

void PelkRunLoop::stop() { engine::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this); }

void PelkRunLoop::update(float dt) { PelkPlatform::runFrame(dt); }
