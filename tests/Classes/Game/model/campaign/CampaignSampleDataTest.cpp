// The dev server's sample campaign and the client's sample tables agree:
// every chapter the server knows is in the chapter list and on a page of
// every difficulty it gives progress in, with the same dungeons, energy costs,
// daily attempts, rewards and drops as the chapter's dungeon file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CampaignKit.h"
#include "WorldData.h"
#include "support/SampleWorld.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"

namespace {

class CampaignSampleData : public campaigntest::CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        testsupport::readSampleWorld(world);
    }
    devserver::World world;
};

TEST_F(CampaignSampleData, TheServersChaptersAndDungeonsAreTheClientsTables)
{
    const devserver::Campaign& campaign = world.campaign;
    ASSERT_FALSE(campaign.chapters.empty());
    ASSERT_FALSE(campaign.types.empty());
    QD_ChapterManager* manager = QD_ChapterManager::getInstance();
    for (const devserver::CampaignChapter& chapter : campaign.chapters) {
        EXPECT_NE(nullptr, manager->getChapterDataByID(chapter.id)) << chapter.id;
        for (uint8_t type : campaign.types)
            EXPECT_EQ(1, JN_AbsolvedConfigure::getInstance()->chapterExist(type, chapter.id))
                    << "chapter " << chapter.id << " type " << int(type);
        engine::CCArray* dungeons = manager->getDungeonArrayByChapterID(chapter.id);
        ASSERT_NE(nullptr, dungeons) << chapter.id;
        ASSERT_EQ(chapter.dungeons.size(), dungeons->count()) << chapter.id;
        for (unsigned int i = 0; i < dungeons->count(); ++i) {
            auto* dungeon = static_cast<QD_DungeonData*>(dungeons->objectAtIndex(i));
            EXPECT_EQ(chapter.dungeons[i].id, dungeon->getID()) << chapter.id;
            EXPECT_EQ(chapter.dungeons[i].cost, dungeon->getCostEnergy()) << dungeon->getID();
            EXPECT_EQ(chapter.dungeons[i].maxTimes, dungeon->getMaxTimes()) << dungeon->getID();
            // A won fight pays what the dungeon's row promises, and drops one
            // of the items the row lists.
            const devserver::CampaignDungeon& served = chapter.dungeons[i];
            EXPECT_TRUE(served.ownReward) << dungeon->getID();
            EXPECT_EQ(static_cast<int64_t>(served.coin), static_cast<int64_t>(dungeon->getCoin())) << dungeon->getID();
            EXPECT_EQ(static_cast<int64_t>(served.roleExp), static_cast<int64_t>(dungeon->getExpRole())) << dungeon->getID();
            EXPECT_EQ(static_cast<int64_t>(served.gerExp), static_cast<int64_t>(dungeon->getExpGeneral())) << dungeon->getID();
            EXPECT_FALSE(served.drops.empty()) << dungeon->getID();
            for (const auto& [item, count] : served.drops)
                EXPECT_TRUE(item == dungeon->getDropItem1() || item == dungeon->getDropItem2())
                        << "dungeon " << dungeon->getID() << " drops item " << item;
        }
    }
    // The client's next-chapter prompt ends where the server's campaign does.
    EXPECT_EQ(0, JN_AbsolvedConfigure::getInstance()->chapterExist(1, campaign.chapters.back().id + 1));
    // Dungeon 1's first win is a three-star fight: the dev run's first prompts.
    EXPECT_EQ(3, campaign.fights[campaign.chapters.front().dungeons.front().fight].score);
}

TEST_F(CampaignSampleData, EveryBossMarkStandsOnAPositionTheDungeonFills)
{
    // The server fields a dungeon's generals at the positions the table gives
    // them; a boss mark on an empty position would mark nobody.
    QD_ChapterManager* manager = QD_ChapterManager::getInstance();
    ASSERT_FALSE(world.campaign.chapters.empty());
    for (const devserver::CampaignChapter& chapter : world.campaign.chapters) {
        ASSERT_EQ(1, manager->initDungeonsByChapterID(chapter.id)) << chapter.id;
        engine::CCArray* dungeons = manager->getDungeonArrayByChapterID(chapter.id);
        ASSERT_NE(nullptr, dungeons) << chapter.id;
        for (unsigned int i = 0; i < dungeons->count(); ++i) {
            auto* dungeon = static_cast<QD_DungeonData*>(dungeons->objectAtIndex(i));
            const uint16_t generals[] = {dungeon->getGeneral1(), dungeon->getGeneral2(), dungeon->getGeneral3(),
                                         dungeon->getGeneral4(), dungeon->getGeneral5(), dungeon->getGeneral6()};
            const std::string& marks = dungeon->bossPosition;
            EXPECT_LE(marks.size(), 6u) << "dungeon " << dungeon->getID();
            for (size_t p = 0; p < marks.size() && p < 6; ++p) {
                if (marks[p] != '1') continue;
                EXPECT_NE(0, generals[p]) << "dungeon " << dungeon->getID() << " marks a boss at the empty position "
                                          << p + 1;
            }
        }
    }
}

}  // namespace
