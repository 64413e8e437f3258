/*
 * Keeps a retained list of targets and passes the group's mute and enabled state on to them, on
 * joining and at each change.
 */
#include "platform/linux/CDAudioInterruptTargetGroup.h"

namespace audio {

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup() { children_.reserve(32); }

CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup() {
    for (CDAudioInterruptTarget* child : children_) child->release();
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptTarget* target) {
    if (!target) return;
    target->retain();
    target->setMute(mute_);
    target->setEnabled(enabled_);
    // Duplicates are kept: a target added twice is retained twice and released twice.
    children_.push_back(target);
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
    // Setting the present value again stops here, so a target changed on its own keeps its state
    // until the group's really changes.
    if (mute == mute_) return;
    mute_ = mute;
    for (CDAudioInterruptTarget* child : children_) child->setMute(mute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (CDAudioInterruptTarget* child : children_) child->setEnabled(enabled);
}

}  // namespace audio
