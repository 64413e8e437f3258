#include "model/base/QD_ClickSoundPlayer.h"

#include "Common/QD_GameInfo.h"
#include "model/base/QD_Audio.h"

std::string QD_ClickSoundPlayer::defaultClickSound()
{
    // Without the audio service a click is silent: no table is read for it.
    if (!QD_Audio::hasInstance()) return "";
    return QD_GameInfo::GetConfigValue("background_music.xml", kDefaultClickEntry, "filepath");
}

void QD_ClickSoundPlayer::playEffect(const std::string& file)
{
    if (!file.empty() && QD_Audio::hasInstance()) QD_Audio::getInstance()->playEffect(file.c_str(), false);
}
