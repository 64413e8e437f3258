/*
 * Raises the music volume in a straight line over the action's duration. The first update reads
 * the volume then in force and every step blends from that stored value, so going from 0.2 to a
 * target of 1.0 the halfway step sets 0.6.
 */
#include "model/base/QD_VolumeFadeIn.h"

#include <algorithm>

#include "cocoa/CCZone.h"
#include "model/base/QD_Audio.h"

QD_VolumeFadeIn* QD_VolumeFadeIn::create(float duration) { return create(duration, 1.0f); }

QD_VolumeFadeIn* QD_VolumeFadeIn::create(float duration, float target)
{
    auto* action = new QD_VolumeFadeIn();
    action->initWithDuration(duration);
    action->m_fTargetVolume = std::clamp(target, 0.0f, 1.0f);
    action->autorelease();
    return action;
}

void QD_VolumeFadeIn::update(float t)
{
    QD_Audio* audio = QD_Audio::getInstance();
    if (m_bFirstStep) {
        m_bFirstStep = false;
        m_fStartVolume = audio->getBackgroundMusicVolume();
    }
    audio->setBackgroundMusicVolume(m_fStartVolume + t * (m_fTargetVolume - m_fStartVolume));
}

engine::CCObject* QD_VolumeFadeIn::copyWithZone(engine::CCZone* zone)
{
    auto* copy = zone && zone->m_pCopyObject ? static_cast<QD_VolumeFadeIn*>(zone->m_pCopyObject)
                                             : new QD_VolumeFadeIn();
    copy->m_fTargetVolume = m_fTargetVolume;
    // Passing the copy on in a zone lets the base class fill in this object instead of making one.
    engine::CCZone base(copy);
    engine::CCActionInterval::copyWithZone(&base);
    return copy;
}
