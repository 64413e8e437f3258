// The sample ladder and the title rewards tell one story: each row of the
// ladder names the daily reward of its player's title (as the front page's
// header names the player's own), and collecting that daily reward pays
// what the title's row names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "WorldData.h"
#include "support/SampleWorld.h"
#include "cocoa/CCArray.h"
#include "model/arena/detail/TitleReward.h"
#include "model/player/ItemManager.h"
#include "model/player/RewardTemplete.h"
#include "model/player/RewardTempleteValue.h"

namespace arenasampledatatest {

// This value picks, out of an account's daily states, the one for the title reward. The tests load
// the sample world and hold it against the client's title reward rows. One looks up the title of
// each ladder player, and the other compares what the daily state pays with the value array of the
// row for the account's title. A mismatch therefore means that the sample data and the reward
// table have drifted apart.
constexpr uint8_t kTitleDailyReward = 1;

class ArenaSampleData : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        testsupport::readSampleWorld(world);
    }
    void TearDown() override
    {
        // The reward rows are reached through this singleton, so it is dropped before the base
        // fixture is taken down and the next test starts with a new one.
        ItemManager::destroyInstance();
        GameWindowTest::TearDown();
    }
    devserver::World world;
};

TEST_F(ArenaSampleData, EveryLadderRowNamesItsTitlesDailyReward)
{
    // An empty ladder would let the loop pass without checking anything.
    ASSERT_FALSE(world.arena.players.empty());
    for (const devserver::ArenaPlayer& player : world.arena.players) {
        const arena::TitleReward reward = arena::findTitleReward(player.title);
        ASSERT_TRUE(reward.found) << player.name << ": title " << int(player.title) << " has no reward row";
        ASSERT_NE(reward.first, nullptr) << player.name << ": title " << int(player.title) << "'s row is empty";
        const int type = reward.first->getType();
        // The first value of the row must be an item (1) or a general (2), the two kinds that can
        // be named.
        EXPECT_TRUE(type == 1 || type == 2) << player.name << ": the row's first value names no item or general";
    }
}

TEST_F(ArenaSampleData, CollectingTheTitlesDailyRewardPaysWhatTheTitlesRowNames)
{
    int seen = 0;
    for (const devserver::Account& account : world.accounts) {
        if (!account.role) continue;
        for (const devserver::DailyState& daily : account.role->daily) {
            if (daily.type != kTitleDailyReward) continue;
            // Counts the title rewards compared, so that the test fails at the end if no account
            // has one.
            ++seen;
            engine::CCArray* values = nullptr;
            engine::CCArray* rows = ItemManager::getInstance()->getTitleRewardArray();
            for (unsigned int i = 0; i < rows->count(); ++i) {
                auto* row = static_cast<RewardTemplete*>(rows->objectAtIndex(i));
                // Rows are matched by id and not by position. If no row has the title, the pointer
                // stays null and the assertion below stops the test.
                if (row->getID() == account.role->title) values = row->getValueArray();
            }
            ASSERT_NE(values, nullptr) << account.name << ": title " << int(account.role->title) << " has no reward row";
            // Equal sizes are required first, since the loop then uses one index for both lists,
            // and the order of the values has to agree too.
            ASSERT_EQ(daily.pays.size(), values->count()) << account.name;
            for (unsigned int i = 0; i < values->count(); ++i) {
                auto* value = static_cast<RewardTempleteValue*>(values->objectAtIndex(i));
                EXPECT_EQ(daily.pays[i].type, value->getType()) << account.name << " value " << i;
                EXPECT_EQ(daily.pays[i].id, value->getValueID()) << account.name << " value " << i;
                EXPECT_EQ(daily.pays[i].number, value->getNumber()) << account.name << " value " << i;
            }
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace arenasampledatatest
