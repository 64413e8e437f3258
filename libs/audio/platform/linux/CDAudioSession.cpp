/*
 * Holds the session state in one process-wide object, where settings made beforehand decide
 * whether category changes, activation and retry waits succeed, fail or are merely counted.
 */
#include "platform/linux/CDAudioSession.h"

#include <thread>

namespace audio {

CDAudioSession* CDAudioSession::sharedSession() {
    static CDAudioSession session;
    return &session;
}

// Assigns over the object in place, so pointers from sharedSession() stay valid while the delegate
// is dropped.
void CDAudioSession::resetSharedSession() { *sharedSession() = CDAudioSession(); }

bool CDAudioSession::setCategory(CDAudioSessionCategory category) {
    if (categoryFails_) return false;
    category_ = category;
    return true;
}

bool CDAudioSession::setActive(bool active) {
    // Failed attempts count too: with 2 failures set, three calls return false, false, true and
    // the count reads 3.
    ++setActiveCalls_;
    if (activationFailures_ > 0) {
        --activationFailures_;
        return false;
    }
    active_ = active;
    return true;
}

void CDAudioSession::waitBeforeRetry(std::chrono::milliseconds wait) {
    if (retryWaitsCounted_) {
        retryWaited_ += wait;
        return;
    }
    std::this_thread::sleep_for(wait);
}

void CDAudioSession::beginInterruption() {
    if (delegate_) delegate_->beginInterruption();
}

void CDAudioSession::endInterruption() {
    if (delegate_) delegate_->endInterruption();
}

}  // namespace audio
