#include "platform/linux/CDAudioLock.h"

namespace audio {
namespace {

std::recursive_mutex& audioLock() {
    // Never destroyed: a feeder or the loader may still be ending while
    // static objects are torn down at exit.
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

/// Guards the calling thread holds (the lock is recursive).
thread_local int t_depth = 0;

}  // namespace

CDAudioGuard::CDAudioGuard() : lock_(audioLock()) { ++t_depth; }

CDAudioGuard::~CDAudioGuard() { --t_depth; }

bool CDAudioLockHeld() { return t_depth > 0; }

}  // namespace audio
