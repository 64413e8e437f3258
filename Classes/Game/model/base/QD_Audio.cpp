/*
 * Applies the player's music and effect switches to requests before they reach the audio engine.
 * Music requests are remembered even while music is off, so that switching it on can start the
 * latest one. Volume fades are actions run by the director on a private node, which ties the fade
 * state to the action manager.
 */
#include "model/base/QD_Audio.h"

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCNode.h"
#include "model/base/QD_AudioEngine.h"
#include "model/base/QD_VolumeFadeIn.h"
#include "model/base/QD_VolumeFadeOut.h"
#include "support/CCUserDefault.h"

QD_Audio* QD_Audio::m_pAudio = nullptr;

namespace {

constexpr int kFadeTag = 0x0FADE;

}  // namespace

QD_Audio* QD_Audio::getInstance()
{
    if (!m_pAudio) m_pAudio = new QD_Audio();
    return m_pAudio;
}

void QD_Audio::destroyInstance()
{
    if (m_pAudio) m_pAudio->release();
    m_pAudio = nullptr;
}

QD_Audio::QD_Audio() : m_pEngine(QD_AudioEngine::simpleAudioEngine())
{
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The stored keys mean "off", so a key that was never written reads false and leaves the sound
    // on.
    m_bMusicOn = !defaults->getBoolForKey("musicOff");
    m_bEffectsOn = !defaults->getBoolForKey("soundOff");
    m_pFadeNode = engine::CCNode::create();
    m_pFadeNode->retain();
}

QD_Audio::~QD_Audio()
{
    // Asking first avoids creating a director during shutdown just to stop a fade.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getActionManager()->removeAllActionsFromTarget(m_pFadeNode);
    m_pFadeNode->release();
}

void QD_Audio::setEngine(QD_AudioEngine* engine)
{
    m_pEngine = engine ? engine : QD_AudioEngine::simpleAudioEngine();
}

void QD_Audio::playBackGround(const char* path, bool loop, float fade)
{
    // Stored before the switch is checked, so setBackGrondOpen(true) can start music requested
    // while it was off.
    m_sMusicPath = path ? path : "";
    m_bMusicLoop = loop;
    if (!m_bMusicOn) return;
    m_pEngine->playBackgroundMusic(m_sMusicPath.c_str(), loop);
    if (fade <= 0 || !engine::CCDirector::hasSharedDirector()) return;
    // The fade runs on a node of our own, stepped by the director's action
    // manager whether or not the node is in a scene; a new fade replaces one
    // under way and returns to the volume that one started from.
    engine::CCActionManager* actions = engine::CCDirector::sharedDirector()->getActionManager();
    // This must be asked before the actions are removed, or a running fade would no longer be
    // found.
    const bool fading = actions->getActionByTag(kFadeTag, m_pFadeNode) != nullptr;
    actions->removeAllActionsFromTarget(m_pFadeNode);
    // During a fade the current volume is only a passing value. If a fade from 0.8 is replaced
    // when it has reached 0.3, the new one still ends at 0.8.
    if (!fading) m_fFadeVolume = getBackgroundMusicVolume();
    engine::CCSequence* sequence = engine::CCSequence::create(QD_VolumeFadeOut::create(fade),
                                                              QD_VolumeFadeIn::create(fade, m_fFadeVolume), nullptr);
    sequence->setTag(kFadeTag);
    actions->addAction(sequence, m_pFadeNode, false);
}

void QD_Audio::setBackGrondOpen(bool on)
{
    m_bMusicOn = on;
    if (!on) {
        m_pEngine->stopBackgroundMusic(true);
        return;
    }
    // The music restarts without a fade, and nothing is played if none was ever requested.
    if (!m_sMusicPath.empty()) m_pEngine->playBackgroundMusic(m_sMusicPath.c_str(), m_bMusicLoop);
}

void QD_Audio::setEffectsoundOpen(bool on) { m_bEffectsOn = on; }

unsigned int QD_Audio::playEffect(const char* path, bool loop)
{
    if (!m_bEffectsOn) return kNoEffect;
    return m_pEngine->playEffect(path, loop);
}

void QD_Audio::stopEffect(unsigned int id) { m_pEngine->stopEffect(id); }

float QD_Audio::getBackgroundMusicVolume() { return m_pEngine->getBackgroundMusicVolume(); }

void QD_Audio::setBackgroundMusicVolume(float volume) { m_pEngine->setBackgroundMusicVolume(volume); }
