// The dev server's sample exploration data and the client's sample tables
// agree: every chapter the server opens has a template of the same kind, a
// dungeon encounter's dungeons are the chapter file's and pay what its rows
// promise, shop goods are in the goods table, and the encounter fight is a
// 10508 the fight reader accepts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/features/campaign/ExplorationFixture.h"
#include "WorldData.h"
#include "support/SampleWorld.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/shop/QD_ShopManager.h"
#include "support/GameTestSeams.h"

namespace {

class ExplorationSampleData : public exploretest::ExplorationTest {
protected:
    void SetUp() override
    {
        ExplorationTest::SetUp();
        testsupport::readSampleWorld(world);
    }
    void TearDown() override
    {
        installGameTestSeams();  // the game's own battle launcher again
        ExplorationTest::TearDown();
    }
    devserver::World world;
};

TEST_F(ExplorationSampleData, EveryChapterTheServerOpensHasATemplateOfItsKindAndItsDungeons)
{
    ASSERT_FALSE(world.exploration.chapters.empty());
    for (const devserver::ExploreChapter& chapter : world.exploration.chapters) {
        QD_ExplorerData* templete = manager()->getExplorerInAllDataByID(chapter.id);
        ASSERT_NE(templete, nullptr) << chapter.id;
        EXPECT_EQ(templete->getType(), chapter.type) << chapter.id;
        EXPECT_EQ(templete->getChapterisgiveup() != 0, chapter.giveUp) << chapter.id;
        if (chapter.type != 1) continue;
        ASSERT_TRUE(manager()->initDungeonsByChapterID(chapter.id)) << chapter.id;
        engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(chapter.id);
        ASSERT_EQ(dungeons->count(), chapter.dungeons.size()) << chapter.id;
        for (unsigned int i = 0; i < dungeons->count(); ++i)
            EXPECT_EQ(static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(i))->getID(), chapter.dungeons[i]);
    }
    for (uint16_t id : world.exploration.opens) {
        if (id != 0) {
            EXPECT_NE(manager()->getExplorerInAllDataByID(id), nullptr) << id;
        }
    }
}

TEST_F(ExplorationSampleData, EveryDungeonPaysWhatItsRowPromises)
{
    // The dungeon list shows a row's coins and role experience, the fight's
    // result its coins and both experiences: the server pays them all as
    // the chapter file gives them, and drops one of the row's items.
    bool paid = false;
    for (const devserver::ExploreChapter& chapter : world.exploration.chapters) {
        if (chapter.type != 1 || chapter.dungeonRewards.empty()) continue;
        paid = true;
        ASSERT_TRUE(manager()->initDungeonsByChapterID(chapter.id)) << chapter.id;
        engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(chapter.id);
        ASSERT_EQ(dungeons->count(), chapter.dungeonRewards.size()) << chapter.id;
        for (unsigned int i = 0; i < dungeons->count(); ++i) {
            const auto* row = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(i));
            const devserver::ExploreChapter::DungeonReward& reward = chapter.dungeonRewards[i];
            EXPECT_EQ(static_cast<int64_t>(row->getCoin()), static_cast<int64_t>(reward.coin)) << row->getID();
            EXPECT_EQ(static_cast<int64_t>(row->getExpRole()), static_cast<int64_t>(reward.roleExp)) << row->getID();
            ASSERT_TRUE(reward.gerExp.has_value()) << row->getID() << " pays the fight record's general experience";
            EXPECT_EQ(static_cast<int64_t>(row->getExpGeneral()), static_cast<int64_t>(*reward.gerExp)) << row->getID();
            if (i >= chapter.dungeonDrops.size()) continue;
            for (const auto& [item, count] : chapter.dungeonDrops[i]) {
                EXPECT_TRUE(item == row->getDropItem1() || item == row->getDropItem2())
                        << "dungeon " << row->getID() << " drops item " << item;
            }
        }
    }
    EXPECT_TRUE(paid);
}

TEST_F(ExplorationSampleData, ShopGoodsAreInTheGoodsTableAndShopIdsMatchTheirTemplates)
{
    for (const devserver::ExploreShop& shop : world.exploration.shops) {
        QD_ExplorerData* templete = manager()->getExplorerInAllDataByID(shop.templateId);
        ASSERT_NE(templete, nullptr) << shop.templateId;
        EXPECT_EQ(templete->getShop(), shop.shop);
        for (uint16_t good : shop.goods)
            EXPECT_NE(QD_ShopManager::getInstance()->getShopGoodsItemByID(good), nullptr) << good;
    }
}

TEST_F(ExplorationSampleData, TheEncounterFightIsAWonFightTheReaderAccepts)
{
    int fightResult = -1;
    QD_NetStructFight::setBattleLauncher([&](sc_fight* fight, p_reward* reward, unsigned short, const char*, bool) {
        fightResult = fight->result;
        freeFightRecord(fight);
        freeRewardRecord(reward);
        return true;
    });
    SerBuffer body;
    for (uint8_t byte : world.exploration.fight) body.WriteUINT8(byte);
    body.WriteUINT8(0);  // the state byte the server adds
    body.m_nReadPos = 0;
    QD_NetStructFight reader;
    EXPECT_NE(reader.sc_explore_challenge_encounter(&body), nullptr);
    EXPECT_EQ(fightResult, 1);
    EXPECT_EQ(reader.sc_explore_challenge_state(&body), 0);
    EXPECT_EQ(body.remaining(), 0u);
}

}  // namespace
