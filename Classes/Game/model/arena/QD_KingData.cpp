/*
 * Builds autoreleased records for tournament fight lists and rank rows, and formats the header
 * text that separates bracket stages.
 */
#include "model/arena/QD_KingData.h"

#include <cstdio>

#include "model/arena/detail/Autoreleased.h"

namespace {

const std::string kDashes(17, '-');

}  // namespace

QD_KingFightUnit* QD_KingFightUnit::create() { return arena::autoreleased(new QD_KingFightUnit()); }

QD_KingFightUnitDescrible* QD_KingFightUnitDescrible::create(uint8_t type, std::string text)
{
    auto* line = new QD_KingFightUnitDescrible();
    line->setType(type);
    line->text = std::move(text);
    return arena::autoreleased(line);
}

QD_KingRankUnit* QD_KingRankUnit::create()
{
    auto* row = new QD_KingRankUnit();
    // Scores start at -1 so that a round left unset can be told from a real score of 0.
    row->setScore1(-1);
    row->setScore2(-1);
    row->setScore3(-1);
    return arena::autoreleased(row);
}

std::string kingtext::stageHeader(unsigned int stage)
{
    // The wire's stage is 7 bits and a header may be asked for the stage
    // before it: only real brackets have numbers.
    if (stage < 1 || stage > 30) return kDashes + kDashes;
    // Fighters left at this stage: stage 3 gives 8 and the text "8进4", while stages 1 and 2 take
    // the named headers below.
    const unsigned long long remaining = 1ull << stage;
    if (remaining == 2) return kDashes + "决赛" + kDashes;
    if (remaining == 4) return kDashes + "半决赛" + kDashes;
    char middle[64];
    std::snprintf(middle, sizeof middle, "%llu进%llu", remaining, remaining / 2);
    return kDashes + middle + kDashes;
}
