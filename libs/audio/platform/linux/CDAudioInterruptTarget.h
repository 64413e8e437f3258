#pragma once

#include "cocoa/CCObject.h"

namespace audio {

/// Something that can be muted and disabled together with others
/// (CDLongAudioSource, CDSoundSource), e.g. through a CDAudioInterruptTargetGroup.
class CDAudioInterruptTarget : public engine::CCObject {
public:
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace audio
