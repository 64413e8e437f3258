#pragma once

#include <cstdint>

#include "ui/nav/JN_NodeHoverEntry.h"

namespace engine {
class CCArray;
}

// The top-up's floating entrance (function 112): its event mark shows while
// some top-up package still offers its one-time extra. It accepts only the
// top-up interface.
class JN_ChargeEntry : public JN_NodeHoverEntry {
public:
    /// Accepts only a JN_ChargeInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the event mark from the role's packages.
    void onResetWnd() override;
    /// Whether the package at list index i with bit i of `mask` clear (an
    /// index from 32 up reads as clear) has a one-time extra above 0.
    static bool hasUnclaimedExtra(engine::CCArray* packages, uint32_t mask);
};
