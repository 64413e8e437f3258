#pragma once

#include "ui/nav/JN_NodeHoverEntry.h"

// The activity hub's home entrance (function 305). When it is built and then
// once a second (one accumulator for every instance) it shows its event mark
// while an energy claim waits or coin purchases are left.
class JN_NodeActivatyEntry : public JN_NodeHoverEntry {
public:
    /// Seconds between two looks at the records.
    static constexpr float kInterval = 1.0f;

    /// An autoreleased entrance typed 305, or null without its layout.
    static JN_NodeActivatyEntry* create();
    void tick(float dt) override;
    /// Restarts the shared accumulator (tests).
    static void resetAccumulator();

private:
    void showMark();
};
