/*
 * Holds the one installed player and sends each click to it, dropping the click when there is
 * none.
 */
#include "menu_nodes/SoundDelegate.h"

#include "menu_nodes/TapSoundPlayer.h"

namespace engine {

namespace {

TapSoundPlayer* g_player = nullptr;

}  // namespace

void TapSoundPlayer::install(TapSoundPlayer* player) { g_player = player; }

TapSoundPlayer* TapSoundPlayer::installed() { return g_player; }

void SoundDelegate::execute(CCObject* /*sender*/) {
    TapSoundPlayer* player = TapSoundPlayer::installed();
    if (!player) return;
    // The default is fetched per click, so a changed default applies to the next one.
    const std::string file = m_targetSound.empty() ? player->defaultClickSound() : m_targetSound;
    if (!file.empty()) player->playEffect(file);
}

}  // namespace engine
