/*
 * Lowers the music volume in a straight line to silence. The first update stores the current
 * volume and every step scales that stored value, so 0.8 has become 0.2 at t = 0.75.
 */
#include "model/base/QD_VolumeFadeOut.h"

#include "cocoa/CCZone.h"
#include "model/base/QD_Audio.h"

QD_VolumeFadeOut* QD_VolumeFadeOut::create(float duration)
{
    auto* action = new QD_VolumeFadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void QD_VolumeFadeOut::update(float t)
{
    QD_Audio* audio = QD_Audio::getInstance();
    if (m_bFirstStep) {
        m_bFirstStep = false;
        m_fStartVolume = audio->getBackgroundMusicVolume();
    }
    audio->setBackgroundMusicVolume((1 - t) * m_fStartVolume);
}

engine::CCObject* QD_VolumeFadeOut::copyWithZone(engine::CCZone* zone)
{
    auto* copy = zone && zone->m_pCopyObject ? static_cast<QD_VolumeFadeOut*>(zone->m_pCopyObject)
                                             : new QD_VolumeFadeOut();
    // The zone carries the copy, so the base class fills in this object.
    engine::CCZone base(copy);
    engine::CCActionInterval::copyWithZone(&base);
    return copy;
}
