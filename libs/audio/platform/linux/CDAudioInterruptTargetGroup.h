#pragma once

#include <vector>

#include "platform/linux/CDAudioInterruptTarget.h"

namespace audio {

/// Mutes and enables a set of targets together. A target added takes the
/// group's current state; a change of the group's state reaches every target.
class CDAudioInterruptTargetGroup : public CDAudioInterruptTarget {
public:
    CDAudioInterruptTargetGroup();
    /// Releases the targets.
    ~CDAudioInterruptTargetGroup() override;

    /// Retains the target and applies the group's mute and enabled to it; null is ignored.
    void addAudioInterruptTarget(CDAudioInterruptTarget* target);

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    std::vector<CDAudioInterruptTarget*> children_;  ///< retained
    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace audio
