#pragma once

#include "ui/nav/JN_BoundEntry.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "features/bag/JN_PackageInterface.h"

// The bag window's item entrance (function 108): the hover entrance of the
// feature with a badge counting the box stacks waiting to be opened (each
// stack once, whatever it holds). It keeps only the items' interface.
class JN_NodePackageEntry : public JN_BoundEntry<JN_NodeHoverEntry, JN_PackageInterface> {
public:
    /// Item type of the boxes the badge counts.
    static constexpr int kBoxType = 24;

    void onResetWnd() override;
    /// The box stacks of the other-items list, up to its first entry that is
    /// not an item record.
    static int countBoxStacks();
};
