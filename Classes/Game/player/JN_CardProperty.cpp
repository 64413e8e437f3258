/*
 * Builds autoreleased rows, which a holder must retain to keep, and picks frame names by range:
 * ranks 9 and 21 both get rankFrame1.
 */
#include "player/JN_CardProperty.h"

JN_CardProperty* JN_CardProperty::create()
{
    auto* row = new JN_CardProperty();
    row->autorelease();
    return row;
}

const std::string& JN_CardProperty::getRankFrameByRank(int rank) const
{
    if (rank >= 10 && rank <= 19) return rankFrame2;
    if (rank == 20) return rankFrame3;
    return rankFrame1;
}

const std::string& JN_CardProperty::getHeadFrame(int kind) const
{
    return kind == 1 ? itemHeadFrame : monsterHeadFrame;
}
