// What the dungeon windows print about a run: the end boxes carry their
// values in order, an unranked best score says so, the countdown never goes
// negative, and star levels pick one of the four tabs.

#include <string>

#include <gtest/gtest.h>

#include "features/endless/QD_HuarongBoard.h"

namespace {

TEST(HuarongBoard, TheLostBoxCarriesStagesPassedBestScoreRankAndLivesInOrder)
{
    EXPECT_EQ(QD_HuarongBoard::lostText(13, 12, 4, 2),
              "本次通过的关数为：12\n今日的最好成绩为：12\n当前的最好成绩排名为：4 \r\n"
              "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：2");
    EXPECT_EQ(QD_HuarongBoard::lostText(3, 0, 4, 1),
              "本次通过的关数为：2\n今日的最好成绩为：0\n当前的最好成绩排名为：未上榜 \r\n"
              "<最好成绩相同者，先达成的排名靠前>\n今日剩余生命为：1");
}

TEST(HuarongBoard, TheStopBoxesNameWhatEndedAndTheRankOnlyWithABestScore)
{
    EXPECT_EQ(QD_HuarongBoard::lobbyStopText(8, 7, 3),
              "训练师，无尽深渊的探险时间到了：7 \n本次通过的关数为：7\n当前的最好成绩排名为：3 \r\n "
              "<最好成绩相同者，先达成的排名靠前>\n");
    EXPECT_EQ(QD_HuarongBoard::nodeStopText(8, 0, 3),
              "训练师，无尽深渊的挑战时间到了：7 \n本次通过的关数为：0\n当前的最好成绩排名为：未上榜 \r\n "
              "<最好成绩相同者，先达成的排名靠前>\n");
}

TEST(HuarongBoard, TheCountdownReadsHoursMinutesSecondsAndStopsAtZero)
{
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {59, "00:00:59"}, {1, "00:00:01"}, {0, "00:00:00"}, {-5, "00:00:00"}, {360000, "100:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(QD_HuarongBoard::countdownText(c.first), c.second) << c.first;
    EXPECT_EQ(QD_HuarongBoard::stageText(12), "12关");
}

TEST(HuarongBoard, StarLevelsSelectOneOfFourTabs)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 3}, {7, 3}, {255, 3}};
    for (const auto& c : cases) EXPECT_EQ(QD_HuarongBoard::starIndex(c.first), c.second) << c.first;
}

}  // namespace
