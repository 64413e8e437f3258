#pragma once

#include "model/base/QD_VolumeFadeOut.h"

// Raises the music volume of the audio service from its volume at the first
// step to a target volume.
class QD_VolumeFadeIn : public QD_VolumeFadeOut {
public:
    /// Autoreleased; seconds; fades in to full volume.
    static QD_VolumeFadeIn* create(float duration);
    /// Autoreleased; seconds; fades in to `target` (0 to 1).
    static QD_VolumeFadeIn* create(float duration, float target);

    /// Volume := s + t x (target - s), s the volume at the first step.
    void update(float t) override;
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

private:
    float m_fTargetVolume = 1;
};
