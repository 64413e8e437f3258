/*
 * Formats the texts of the dungeon's windows from plain numbers, without state of its own. The
 * end-of-run boxes share stopText and differ in one word; all texts go through printed.
 */
#include "features/endless/QD_HuarongBoard.h"

#include <algorithm>
#include <cstdio>

namespace {

// The values reach snprintf unchecked, so they must match the format in number and type, with a C
// string for %s. Text beyond 511 bytes is cut.
template <typename... Values>
std::string printed(const char* format, Values... values)
{
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

/// The end-of-run box of either window; `ran` names what ran out.
std::string stopText(const char* ran, int stage, int bestScore, int rank)
{
    // A best score below 1 means the player is not on the list, so that text leaves the rank out.
    if (bestScore >= 1)
        return printed("训练师，无尽深渊的%s时间到了：%d \n本次通过的关数为：%d\n当前的最好成绩排名为：%d \r\n "
                       "<最好成绩相同者，先达成的排名靠前>\n",
                       ran, stage - 1, bestScore, rank);
    return printed("训练师，无尽深渊的%s时间到了：%d \n本次通过的关数为：%d\n当前的最好成绩排名为：未上榜 \r\n "
                   "<最好成绩相同者，先达成的排名靠前>\n",
                   ran, stage - 1, bestScore);
}

}  // namespace

std::string QD_HuarongBoard::lobbyStopText(int stage, int bestScore, int rank)
{
    return stopText("探险", stage, bestScore, rank);
}

std::string QD_HuarongBoard::nodeStopText(int stage, int bestScore, int rank)
{
    return stopText("挑战", stage, bestScore, rank);
}

std::string QD_HuarongBoard::lostText(int stage, int bestScore, int rank, int lives)
{
    // The stage is the one just lost, so the passed count is one less: stage 12 prints 11.
    if (bestScore >= 1)
        return printed("本次通过的关数为：%d\n今日的最好成绩为：%d\n当前的最好成绩排名为：%d \r\n"
                       "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：%d",
                       stage - 1, bestScore, rank, lives);
    return printed("本次通过的关数为：%d\n今日的最好成绩为：%d\n当前的最好成绩排名为：未上榜 \r\n"
                   "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：%d",
                   stage - 1, bestScore, lives);
}

std::string QD_HuarongBoard::stageText(int stage) { return printed("%d关", stage); }

std::string QD_HuarongBoard::countdownText(int secondsLeft)
{
    // A negative rest counts as 0. 3725 seconds give 01:02:05, and hours run on past a day: 90000
    // give 25:00:00.
    const int r = std::max(secondsLeft, 0);
    return printed("%02d:%02d:%02d", r / 3600, r % 3600 / 60, r % 60);
}

// Levels 1 to 4 give tabs 0 to 3, and level 5 stays on tab 3.
int QD_HuarongBoard::starIndex(int starLevel) { return starLevel == 0 ? 0 : std::clamp(starLevel - 1, 0, 3); }
