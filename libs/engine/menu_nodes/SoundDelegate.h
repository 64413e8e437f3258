#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {

/// The click-sound object that a menu item or control button keeps in its
/// node's sound-delegate slot. It plays its target sound, or the game's
/// default click when it has none, through the installed TapSoundPlayer.
class SoundDelegate : public CCObject {
public:
    /// Reference count 1, empty target sound.
    SoundDelegate() = default;

    /// "" selects the default click.
    void setTargetSound(std::string name) { m_targetSound = std::move(name); }
    const std::string& getTargetSound() const { return m_targetSound; }

    /// Plays one click (target sound, else the default click; nothing when
    /// both are empty or no player is installed). The sender is not used.
    virtual void execute(CCObject* sender);

private:
    std::string m_targetSound;
};

}  // namespace engine
