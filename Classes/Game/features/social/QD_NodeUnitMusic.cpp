/*
 * Switches background music and sound effects on and off. init draws the buttons from the state
 * QD_Audio holds, and each click handler then stores the choice, swaps its pair of buttons and
 * passes the new state to QD_Audio.
 */
#include "features/social/QD_NodeUnitMusic.h"

#include "model/base/LayoutReading.h"
#include "model/base/QD_Audio.h"
#include "support/CCUserDefault.h"

QD_NodeUnitMusic* QD_NodeUnitMusic::create() { return createWithInit<QD_NodeUnitMusic>(); }

bool QD_NodeUnitMusic::init()
{
    if (!initWithLayout(kLayout, {{"onSoundOnClick", static_cast<engine::ControlSelector>(&QD_NodeUnitMusic::onSoundOnClick)},
                                  {"onSoundOffClick", static_cast<engine::ControlSelector>(&QD_NodeUnitMusic::onSoundOffClick)},
                                  {"onMusicOnClick", static_cast<engine::ControlSelector>(&QD_NodeUnitMusic::onMusicOnClick)},
                                  {"onMusicOffClick", static_cast<engine::ControlSelector>(&QD_NodeUnitMusic::onMusicOffClick)}}))
        return false;
    // The "open" button shows while the switch is off, the "close" one while it is on.
    QD_Audio* audio = QD_Audio::getInstance();
    // Asked of QD_Audio and not of the stored defaults, so the row shows what is in force now.
    // With music on, musicOpen is hidden and musicClose shown.
    showMember("musicOpen", !audio->getBackGroundOpen());
    showMember("musicClose", audio->getBackGroundOpen());
    showMember("soundOpen", !audio->getEffectsoundOpen());
    showMember("soundClose", audio->getEffectsoundOpen());
    return true;
}

void QD_NodeUnitMusic::onMusicOnClick(engine::CCObject*, unsigned int)
{
    // The stored key has the opposite sense of the switch: turning music on writes false to
    // "musicOff", while setBackGrondOpen below takes true.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicOff", false);
    showMember("musicOpen", false);
    showMember("musicClose", true);
    QD_Audio::getInstance()->setBackGrondOpen(true);
}

void QD_NodeUnitMusic::onMusicOffClick(engine::CCObject*, unsigned int)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicOff", true);
    // The buttons are set by hand here, since init is the only place that reads the audio state
    // back.
    showMember("musicOpen", true);
    showMember("musicClose", false);
    QD_Audio::getInstance()->setBackGrondOpen(false);
}

void QD_NodeUnitMusic::onSoundOnClick(engine::CCObject*, unsigned int)
{
    // Inverted like the music key: effects on means "soundOff" is false.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("soundOff", false);
    showMember("soundOpen", false);
    showMember("soundClose", true);
    QD_Audio::getInstance()->setEffectsoundOpen(true);
}

void QD_NodeUnitMusic::onSoundOffClick(engine::CCObject*, unsigned int)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("soundOff", true);
    showMember("soundOpen", true);
    showMember("soundClose", false);
    QD_Audio::getInstance()->setEffectsoundOpen(false);
}
