#include "features/endless/QD_HuarongBoard.h"

#include <algorithm>
#include <cstdio>

#include "model/base/NSGameHelper.h"
#include "model/base/PrintedText.h"

namespace {

/// The end-of-run box of either window; `ran` names what ran out.
std::string stopText(const char* ran, int stage, int bestScore, int rank)
{
    if (bestScore >= 1)
        return printedText("训练师，无尽深渊的%s时间到了：%d \n本次通过的关数为：%d\n当前的最好成绩排名为：%d \r\n "
                       "<最好成绩相同者，先达成的排名靠前>\n",
                       ran, stage - 1, bestScore, rank);
    return printedText("训练师，无尽深渊的%s时间到了：%d \n本次通过的关数为：%d\n当前的最好成绩排名为：未上榜 \r\n "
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
    if (bestScore >= 1)
        return printedText("本次通过的关数为：%d\n今日的最好成绩为：%d\n当前的最好成绩排名为：%d \r\n"
                       "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：%d",
                       stage - 1, bestScore, rank, lives);
    return printedText("本次通过的关数为：%d\n今日的最好成绩为：%d\n当前的最好成绩排名为：未上榜 \r\n"
                   "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：%d",
                   stage - 1, bestScore, lives);
}

std::string QD_HuarongBoard::stageText(int stage) { return printedText("%d关", stage); }

std::string QD_HuarongBoard::countdownText(int secondsLeft)
{
    return NSGameHelper::formatTimeStringHMS_colon(secondsLeft);
}

int QD_HuarongBoard::starIndex(int starLevel) { return starLevel == 0 ? 0 : std::clamp(starLevel - 1, 0, 3); }
