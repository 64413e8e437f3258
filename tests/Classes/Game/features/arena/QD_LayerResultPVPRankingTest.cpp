// The ladder result layer over a played kind-2 battle: what a win and a
// defeat show, and its buttons: fight again, back, toy shop, power-up and
// compare.

#include "features/arena/QD_LayerResultPVPRanking.h"

#include <gtest/gtest.h>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "LadderKit.h"
#include "model/base/QD_Audio.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTextureCache.h"

namespace {

using laddertest::entryAt;
using laddertest::fightReply;
using laddertest::listBody;
using mainscenetest::Body;
using mainscenetest::deliver;

// Each test goes through fought(), which feeds the ladder manager a list and a fight reply by
// hand, skips the battle to its end and hands back the result layer. The tests then read that
// layer's named nodes or call its button handlers directly, and check the outcome in the ladder
// manager, the role data or the frames the fake server received.
class LadderResult : public laddertest::LadderTest {
protected:
    /// A fight against rank 15 from rank 20, played to its result layer.
    QD_LayerResultPVPRanking* fought(uint8_t won, uint16_t targetRank = 15)
    {
        // The single entry gets role id 1000 + 15 = 1015, the id the request bodies further down
        // are compared with.
        deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {entryAt(15)}));
        ladder()->setTarget(entry(0));
        // Replaces the rank the target took from the list, so a test can fight one whose rank is
        // not 15.
        ladder()->getTarget()->setRoleRank(targetRank);
        // The reply names 15 as the new rank for a defeat too, so the defeat test also shows that
        // this rank is not taken over.
        deliver(ladder(), QD_DataPVPManager::kFightReply, fightReply(won, 15));
        // Null when no battle started or no result layer came up within the 200 frames
        // playToResult() allows.
        return playToResult();
    }
    static std::string text(engine::CCNode* node)
    {
        // A null node fails the cast as well, so a missing member gives a readable mismatch
        // instead of a crash.
        auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
        return label ? label->getString() : "<no label>";
    }
    // Null counts as not shown, so a false result covers a missing node as well as a hidden one.
    static bool shown(engine::CCNode* node) { return node && node->isVisible(); }
};

TEST_F(LadderResult, AWinShowsTheRankChangeAndNoFightAgain)
{
    QD_LayerResultPVPRanking* result = fought(1);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ("win", result->getPlayedTimeline());
    EXPECT_EQ("20", text(result->getMember("rank_old")));
    EXPECT_TRUE(shown(result->getMember("rank_to")));
    EXPECT_EQ("15", text(result->getMember("rank_new")));
    EXPECT_EQ("+20", text(result->getMember("reputation")));
    EXPECT_FALSE(shown(result->getMember("button_fight")));
    EXPECT_FALSE(shown(result->getMember("node_toyhsop")));
    EXPECT_FALSE(shown(result->getMember("node_powerup")));
    // The manager's own rank has moved from the list's 20 to the reply's 15.
    EXPECT_EQ(15, ladder()->getRoleRank());
}

TEST_F(LadderResult, ADefeatShowsTheRankUnchangedAndTheWaysToGrowStronger)
{
    QD_LayerResultPVPRanking* result = fought(0);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ("lose", result->getPlayedTimeline());
    EXPECT_FALSE(shown(result->getMember("rank_old")));
    EXPECT_FALSE(shown(result->getMember("rank_to")));
    EXPECT_EQ("不变", text(result->getMember("rank_new")));
    EXPECT_EQ("+16", text(result->getMember("reputation")));
    EXPECT_TRUE(shown(result->getMember("button_fight")));
    EXPECT_TRUE(shown(result->getMember("node_toyhsop")));
    EXPECT_TRUE(shown(result->getMember("node_powerup")));
    EXPECT_EQ(20, ladder()->getRoleRank());
    // Stays 0 although the reply carried 15.
    EXPECT_EQ(0, result->getResult()->newRank);
}

TEST_F(LadderResult, FightAgainLeavesWithTheMainThemeAndChallengesTheSameTargetOnce)
{
    // A beat-back target of unknown rank is challenged at 65535 again.
    QD_LayerResultPVPRanking* result = fought(0, 65535);
    ASSERT_NE(nullptr, result);
    // An image nothing shows any more leaves the texture cache with the battle.
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    ASSERT_NE(nullptr, textures->addImage("card_10_1.png"));
    // The layer is called again after the press that leaves the battle, so the test holds its own
    // reference until the last call.
    result->retain();
    result->onFightClicked(nullptr, 0);
    EXPECT_EQ(nullptr, textures->textureForKey("card_10_1.png")) << "the cache let the unused texture go";
    EXPECT_TRUE(waiting());
    EXPECT_EQ("sounds/music_game.wav", QD_Audio::getInstance()->getMusicPath());
    EXPECT_TRUE(QD_Audio::getInstance()->getMusicLoop());
    // Both further presses come before a frame has run, while the battle is still the running
    // scene; neither may send a second challenge.
    result->onFightClicked(nullptr, 0);
    result->onBackClicked(nullptr, 0);
    result->release();
    EXPECT_TRUE(backHome());
    const auto bodies = sentBodies(QD_DataPVPManager::kFightRequest);
    ASSERT_EQ(1u, bodies.size());
    // Role id 1015 with the rank fought() put on the target, not the 15 of the list.
    EXPECT_EQ(Body().u32(1015).u16(65535).bytes, bodies[0]);
}

TEST_F(LadderResult, BackTwiceOrFightAfterBackLeavesOnceWithoutAChallenge)
{
    for (bool fightSecond : {false, true}) {
        QD_LayerResultPVPRanking* result = fought(0);
        ASSERT_NE(nullptr, result);
        result->retain();
        result->onBackClicked(nullptr, 0);
        if (fightSecond)
            result->onFightClicked(nullptr, 0);
        else
            result->onBackClicked(nullptr, 0);
        EXPECT_TRUE(result->isLeaving());
        result->release();
        EXPECT_TRUE(backHome()) << fightSecond;
        EXPECT_TRUE(director()->getRunningScene() != nullptr);
        QD_Message::sharedQD_Message()->removeALLMessage();
    }
    // The server's record spans both passes, so this covers back twice and back then fight.
    EXPECT_TRUE(sentBodies(QD_DataPVPManager::kFightRequest).empty());
}

TEST_F(LadderResult, ShopAndPowerUpLeaveAndNameTheScreenToOpen)
{
    struct Case {
        void (QD_LayerResultPVPRanking::*press)(engine::CCObject*, unsigned int);
        int layer;
    };
    const Case cases[] = {{&QD_LayerResultPVPRanking::onToyShopClicked, 8},
                          {&QD_LayerResultPVPRanking::onPowerUpClicked, 4}};
    for (const Case& c : cases) {
        // The role data outlives a pass, so the reset makes the value read at the end this press's
        // own.
        QD_RoleData::getInstance()->setWillShowLayer(kSceneTipLayerType_None);
        QD_LayerResultPVPRanking* result = fought(0);
        ASSERT_NE(nullptr, result);
        result->retain();
        (result->*c.press)(nullptr, 0);
        result->release();
        EXPECT_TRUE(backHome());
        EXPECT_EQ(c.layer, static_cast<int>(QD_RoleData::getInstance()->getWillShowLayer()));
    }
}

TEST_F(LadderResult, CompareAsksForTheOpponentsLineUp)
{
    QD_LayerResultPVPRanking* result = fought(1);
    ASSERT_NE(nullptr, result);
    result->onCompareClicked(nullptr, 0);
    const auto bodies = sentBodies(10419);
    ASSERT_EQ(1u, bodies.size());
    // The target's role id, followed by a zero u16.
    EXPECT_EQ(Body().u32(1015).u16(0).bytes, bodies[0]);
}

TEST_F(LadderResult, AMissingLayoutOrRecordBuildsNothingAndDestructionIsHarmless)
{
    EXPECT_EQ(nullptr, QD_LayerResultPVPRanking::create(nullptr));
    p_result_ranking record;
    // Only the target is filled in; with the record's other fields at their defaults the layer
    // plays the defeat timeline.
    record.target = ladder()->getTarget();
    QD_LayerResultPVPRanking* layer = QD_LayerResultPVPRanking::create(&record);
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ("lose", layer->getPlayedTimeline());
    scene->addChild(layer);
    frame();
    layer->removeFromParentAndCleanup(true);
    frame();  // the layer goes; no loader of its name is registered
    EXPECT_EQ(nullptr, engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->getCCNodeLoader(
                               "QD_LayerResultPVPRanking"));

    // A downloaded layout that cannot be read: the fight ends without a
    // layer and the battle can still be left.
    writable.write("Res/ccbfiles/gui_result_pvp1.ccbi", "not a layout");
    // The layout was already loaded once above, so the cached path lookups must go before the file
    // just written can be found.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_EQ(nullptr, QD_LayerResultPVPRanking::create(&record));
    // The battle itself starts and runs; playToResult() gives up after its 200 frames because no
    // layer could be built.
    EXPECT_EQ(nullptr, fought(1));
    ASSERT_NE(nullptr, battle());
    EXPECT_TRUE(battle()->isOver());
}

}  // namespace
