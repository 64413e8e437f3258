#pragma once

#include <string>

namespace boss_detail {

/// "总伤害:%lld (%.2lf%%)": the harm and its share of `maxHp`; a maximum of 0
/// (a report or raid not yet described) gives 0.00 %.
std::string harmText(unsigned long long harm, unsigned long long maxHp);

}  // namespace boss_detail
