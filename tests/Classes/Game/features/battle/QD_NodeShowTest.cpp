/*
 * Checks how a fighter's card is dressed on the battle field: picture, camp, star and rank frames,
 * coloured name and HP bar. SetUp writes a card-star table with a row for star 4, and start then
 * pushes a battle of two cards, one whose kind has a template and one whose kind has none, leaving
 * both in the fixture for the tests to inspect. A changed table must be written before start runs,
 * since the cards are dressed while the battle is being built.
 */
#include "features/battle/QD_NodeShow.h"

#include <gtest/gtest.h>

#include <string>

#include "BattleStage.h"
#include "DataFilesFixture.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace {

using battletest::BattleStage;
using fighttest::BodyWriter;

/// Fighter cards dressed from the general templates and the card-star table.
class FighterCard : public BattleStage {
protected:
    void SetUp() override
    {
        BattleStage::SetUp();
        // Star 4 (the sample kinds 10 and 11) gets a row naming frames of "pic_1.plist".
        // The card-star table is read only in its scrambled form.
        writable.write("Res/xml/car_change.xb",
                       datafiles::scrambled(R"(<Property><item star="4" cardFrame="pic_icon_elite_1.png" headFrameColor="1,2,3"
                          MonsterHeadFrame="ico_camp_3.png" ItemHeadFrame="ico_camp_2.png"
                          rankFrame1="pic_icon_elite_3.png" rankFrame2="pic_icon_elite_2.png"
                          rankFrame3="ico_camp_1.png"/></Property>)"));
        // Dropping the shared file utilities makes them forget paths already looked up, so the
        // next read finds the table just written.
        engine::CCFileUtils::purgeFileUtils();
    }
    /// A battle with kind 10, rank 12 at position 1 and the template-less
    /// kind 1023 at -1.
    void start()
    {
        BodyWriter body;
        body.u16(2).fighter(1, 10, 1, 100, 100, 0, 12).fighter(2, 1023, -1, 100, 100, 0, 0).u16(0).u8(1);
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        fight->kind = 7;
        layer = pushFight(fight);
        // The first argument is the position less one and the second names the side, 1 for the
        // first and 0 for the other: (0, 1) is position 1 and (0, 0) is position -1.
        mine = layer->getActorByindexAndType(0, 1);
        theirs = layer->getActorByindexAndType(0, 0);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
    }
    static bool shows(engine::CCSprite* sprite, const char* frameName)
    {
        // A name the cache does not hold yields null and counts as not shown. isFrameDisplayed
        // compares texture and rectangle, which tells apart frames packed on one sheet.
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return sprite && frame && sprite->isFrameDisplayed(frame);
    }

    QD_SceneGame* layer = nullptr;
    QD_NodeShow* mine = nullptr;
    QD_NodeShow* theirs = nullptr;
};

TEST_F(FighterCard, TemplateGivesPictureCampFramesAndColouredName)
{
    start();
    // Rank 12 is the second form.
    EXPECT_STREQ(mine->getFilaeName(), "card_10_2.png");
    engine::CCTexture2D* card = engine::CCTextureCache::sharedTextureCache()->addImage("card_10_2.png");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(mine->getSpriteFace()->getTexture(), card);
    EXPECT_FLOAT_EQ(mine->getSpriteFace()->getTextureRect().size.width, card->getContentSize().width);
    EXPECT_TRUE(mine->getCardVisible()->isVisible());

    EXPECT_TRUE(shows(mine->getCamp(), "ico_camp_0.png")) << "kingdom 1";
    EXPECT_TRUE(shows(mine->getStarFrame(), "pic_icon_elite_1.png")) << "star 4's card frame";
    EXPECT_TRUE(shows(mine->getRankFrame(), "pic_icon_elite_2.png")) << "ranks 10-19 take the second";

    engine::CCLabelTTF* name = mine->getGerNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString(), "炽尾狐");
    engine::CCSprite* probe = engine::CCSprite::create();
    NSGameHelper::setQualityColor(probe, 4);
    // A white probe would match a label whose colour was never set, so the comparison below would
    // prove nothing.
    ASSERT_FALSE(probe->getColor().r == 255 && probe->getColor().g == 255 && probe->getColor().b == 255);
    EXPECT_EQ(name->getColor().r, probe->getColor().r);
    EXPECT_EQ(name->getColor().g, probe->getColor().g);
    EXPECT_EQ(name->getColor().b, probe->getColor().b);
}

TEST_F(FighterCard, WithoutTemplateTheCardStaysAsLaidOutAndTheBarsWork)
{
    start();
    EXPECT_STREQ(theirs->getFilaeName(), "");
    engine::CCTexture2D* card = engine::CCTextureCache::sharedTextureCache()->addImage("card_10_2.png");
    EXPECT_NE(theirs->getSpriteFace()->getTexture(), card);
    engine::CCLabelTTF* name = theirs->getGerNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString(), "");
    ASSERT_NE(theirs->getHpBar(), nullptr);
    // HP 100 less 40, under a maximum of 100, leaves 60 percent.
    theirs->changeBoold(-40);
    EXPECT_FLOAT_EQ(theirs->getHpBar()->getPercentage(), 60);
}

TEST_F(FighterCard, StarAndRankFramesSurviveAPurgeOfUnusedFrames)
{
    // The sample table's frames live in "pic_3.plist", which the table adds
    // once when it is built; a window that drops the unused frames (the
    // campaign page before its battles) takes them out again.
    writable.write("Res/xml/car_change.xb",
                   datafiles::scrambled(R"(<Property><item star="4" cardFrame="card_frame_4.png" headFrameColor="1,2,3"
                      rankFrame1="rank_frame_1.png" rankFrame2="rank_frame_2.png" rankFrame3="rank_frame_3.png"/>
                      </Property>)"));
    engine::CCFileUtils::purgeFileUtils();
    // The manager holds the table it read when it was built. Destroying it and asking again makes
    // it read the new one, and this must come before the frames are dropped, since building it
    // adds them to the cache.
    JN_CardPropertyMgr::destroyInstance();
    ASSERT_NE(JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(4), nullptr);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->removeUnusedSpriteFrames();
    // Confirms that the frame is really gone. If it had stayed cached, the checks after start
    // would pass without anything being loaded again.
    ASSERT_EQ(frames->spriteFrameByName("card_frame_4.png"), nullptr);

    start();
    EXPECT_TRUE(shows(mine->getStarFrame(), "card_frame_4.png")) << "star 4's card frame";
    EXPECT_TRUE(shows(mine->getRankFrame(), "rank_frame_2.png")) << "rank 12's frame";
}

}  // namespace
