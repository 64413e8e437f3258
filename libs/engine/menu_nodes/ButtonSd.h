#pragma once

#include "menu_nodes/SoundDelegate.h"

namespace engine {

/// The click-sound object made by control buttons; its type tells a button
/// that the object in its sound slot is its own.
class ButtonSd : public SoundDelegate {
public:
    ButtonSd() = default;
    void execute(CCObject* sender) override { SoundDelegate::execute(sender); }
};

}  // namespace engine
