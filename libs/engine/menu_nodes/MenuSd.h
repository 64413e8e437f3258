#pragma once

#include "menu_nodes/SoundDelegate.h"

namespace engine {

/// The click-sound object made by menu items; its type tells a menu item
/// that the object in its sound slot is its own.
class MenuSd : public SoundDelegate {
public:
    MenuSd() = default;
    void execute(CCObject* sender) override { SoundDelegate::execute(sender); }
};

}  // namespace engine
