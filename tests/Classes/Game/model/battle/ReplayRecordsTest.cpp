// The dev server's recorded replays (mail reports, the tournaments, the top
// eight) show generals a player can name: every fighter of each record is a
// kind of the sample general table, so its card and the replay result's
// tiles carry a face and a name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Game/features/battle/BattleStage.h"
#include "Common/SerBuffer.h"
#include "FightRunner.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/player/QD_GerManager.h"

namespace {

class ReplayRecords : public battletest::BattleStage {};

TEST_F(ReplayRecords, EveryFighterIsAKindOfTheGeneralTable)
{
    const struct {
        const char* file;
        /// Where the fight body starts: after the frame head and any result byte.
        unsigned int body;
    } records[] = {{"replay_13000.hex", 5}, {"arena_replay_10810.hex", 6}};
    for (const auto& r : records) {
        std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/" + r.file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> record;
        std::string error;
        ASSERT_TRUE(fightplay::readRecord(bytes, record, error)) << r.file << ": " << error;
        SerBuffer buffer;
        buffer.m_vecData = record;
        buffer.m_nReadPos = r.body;
        QD_NetStructFight reader;
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(nullptr, fight) << r.file;
        int fighters = 0;
        for (const p_fighter* f = fight->fighters; f; f = f->next, ++fighters)
            EXPECT_NE(nullptr, QD_GerManager::getInstance()->getGerTempleteByID(f->typeId))
                    << r.file << ": fighter at " << int(f->position) << " is kind " << f->typeId;
        EXPECT_GT(fighters, 0) << r.file;
        freeFightRecord(fight);
    }
}

}  // namespace
