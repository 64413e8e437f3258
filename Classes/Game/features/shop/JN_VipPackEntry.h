#pragma once

#include "ui/nav/JN_NodeHoverEntry.h"

// The VIP packs' floating entrance (function 111): shown while some pack of
// the pack shop is not bought out, with the count of the packs the role's
// VIP level allows as its badge. Recounted at every refresh. It accepts only
// the VIP-pack interface.
class JN_VipPackEntry : public JN_NodeHoverEntry {
public:
    /// Accepts only a JN_VipPackInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the entrance and its badge from the pack shop.
    void onResetWnd() override;
};
