/*
 * Formats a harm total with its share of a maximum as one line.
 */
#include "model/raid/detail/HarmText.h"

#include <cstdio>

namespace boss_detail {

std::string harmText(unsigned long long harm, unsigned long long maxHp)
{
    char text[96];
    // Harm 50 of maxHp 200 prints 25.00%.
    std::snprintf(text, sizeof text, "总伤害:%lld (%.2lf%%)", static_cast<long long>(harm),
                  maxHp == 0 ? 0.0 : static_cast<double>(harm) * 100 / static_cast<double>(maxHp));
    return text;
}

}  // namespace boss_detail
