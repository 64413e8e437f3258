#pragma once

#include <cstdint>

#include "ui/widgets/JN_NodeItemBook.h"

// A cell of one general with level and rank: face and name of the rank's
// form, head frame with the rank-edge effect, and "Lv.%d %s+%d" (level, name,
// the whole rank) as its name. Layout "ccbfiles/obj_item_suit1.ccbi".
class JN_NodeGerView : public JN_NodeItemBook {
public:
    /// Autoreleased; null when the layout cannot be read.
    static JN_NodeGerView* create(unsigned short typeId, unsigned short level, unsigned short rank);

    void onResetWnd() override;

private:
    uint16_t m_nRank = 0;
    uint16_t m_nLevel = 0;
    uint16_t m_nTypeID = 0;
};
