// The dev server's recorded campaign fights are replies the client's fight
// reader accepts: the wins play to the enemy's fall, the loss plays to the
// player's fall and reads as a lost fight without reward or stars.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Game/features/battle/BattleStage.h"
#include "Common/SerBuffer.h"
#include "FightRunner.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"

namespace {

class CampaignFightRecords : public battletest::BattleStage {
protected:
    /// Plays the record `file` to its end; `fallen` is the position of the
    /// fighter whose row is the last one played (the one that falls).
    void playsToTheEnd(const char* file, int fallen)
    {
        std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/" + file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> record;
        std::string error;
        ASSERT_TRUE(fightplay::readRecord(bytes, record, error)) << file << ": " << error;
        // Quarter-second frames: the test follows the fight to its end, not
        // what each frame draws.
        fightplay::Runner runner(fightplay::Options(), [this] { frame(0.25); }, nullptr);
        ASSERT_EQ(0, runner.run(record, error)) << file << ": " << error;
        const std::vector<std::string> trace = runner.trace();
        ASSERT_FALSE(trace.empty()) << file;
        EXPECT_EQ("end kind 1", trace.back()) << file;
        // "<frame> row <n> <position> <action> <hp> <sp> <dead>".
        std::string lastRow;
        for (const std::string& line : trace)
            if (line.find(" row ") != std::string::npos) lastRow = line;
        int frameNo = 0, row = 0, position = 0, action = 0, hp = 0, sp = 0, dead = 0;
        ASSERT_EQ(7, std::sscanf(lastRow.c_str(), "%d row %d %d %d %d %d %d", &frameNo, &row, &position, &action, &hp,
                                 &sp, &dead))
                << file << ": " << lastRow;
        EXPECT_EQ(fallen, position) << file;
    }
};

TEST_F(CampaignFightRecords, TheThreeStarWinPlaysToTheEnemysFall) { playsToTheEnd("campaign_win3_10207.hex", -1); }

TEST_F(CampaignFightRecords, TheTwoStarWinPlaysToTheEnemysFall) { playsToTheEnd("campaign_win2_10207.hex", -1); }

TEST_F(CampaignFightRecords, TheLossPlaysToThePlayersFallAndLeavesNothingBehind)
{
    // The last row kills the player's general; the fixture's leak check
    // finds anything the battle, its result window or the death kept alive.
    playsToTheEnd("campaign_loss_10207.hex", 1);
}

TEST_F(CampaignFightRecords, TheLossIsALostFightWithoutRewardOrStars)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/campaign_loss_10207.hex", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> record;
    std::string error;
    ASSERT_TRUE(fightplay::readRecord(bytes, record, error)) << error;
    SerBuffer buffer;
    buffer.m_vecData = record;
    buffer.m_nReadPos = 5;  // frame head
    uint8_t result = 0;
    ASSERT_TRUE(buffer.ReadUINT8(&result));
    EXPECT_EQ(1, result);
    buffer.SkipUINT16();
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(&buffer);
    ASSERT_NE(nullptr, fight);
    EXPECT_NE(1, fight->result);
    p_reward* reward = reader.sc_fight_reward(&buffer);
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(0u, reward->coin);
    EXPECT_EQ(nullptr, reward->drops);
    ASSERT_NE(nullptr, reader.sc_fight_sore(&buffer, reward));
    EXPECT_EQ(0, reward->score);
    EXPECT_EQ(0u, buffer.remaining());
    freeFightRecord(fight);
    freeRewardRecord(reward);
}

}  // namespace
