#pragma once

#include "ui/widgets/JN_NodeRewardItem.h"

// The reward cell of one general with its count: face and name of the first
// form, general head frame, "%s*%d" with the count when it is not 0. Layout
// "ccbfiles/obj_item_unit4.ccbi".
class JN_NodeRewardGer : public JN_NodeRewardItem {
public:
    /// Autoreleased; null when the layout cannot be read.
    static JN_NodeRewardGer* create(unsigned short typeId, unsigned int count);

    void onResetWnd() override;
};
