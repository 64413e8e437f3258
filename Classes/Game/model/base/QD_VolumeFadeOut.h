#pragma once

#include "actions/CCActionInterval.h"

// Fades the music volume of the audio service from its volume at the first
// step down to 0.
class QD_VolumeFadeOut : public engine::CCActionInterval {
public:
    /// Autoreleased; seconds.
    static QD_VolumeFadeOut* create(float duration);

    /// Volume := (1 - t) x the volume at the first step.
    void update(float t) override;
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

protected:
    /// The next update captures the start volume.
    bool m_bFirstStep = true;
    float m_fStartVolume = 0;
};
