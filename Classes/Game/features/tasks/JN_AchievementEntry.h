#pragma once

#include "ui/nav/JN_NodeHoverEntry.h"

// The achievements' home-screen entrance (function 114): the floating
// entrance with a badge counting the achievements ready to hand in, brought
// up to date whenever its owner resets it. It accepts only the achievement
// interface.
class JN_AchievementEntry : public JN_NodeHoverEntry {
public:
    /// Accepts only a JN_AchievementInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the badge from the task interface of the registry.
    void onResetWnd() override;
};
