// The card-star table read from its scrambled file (rank bands, head frames,
// colours, first row of a star, a file that cannot be read, reading again
// after destroyInstance) and the general card in its two layouts.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Game/ui/widgets/WidgetFixture.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "platform/CCFileUtils.h"
#include "CCBReader/CCBLiveNodes.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/player/JN_CardProperty.h"
#include "ui/widgets/QD_NodeGerCard.h"

namespace {

using widgettest::WidgetTest;

class CardStarLook : public WidgetTest {
protected:
    // A manager that has already read its table keeps it, so new contents count only for an
    // instance made after this call.
    void downloadedTable(const std::string& contents) { downloaded("xml/car_change.xb", contents); }
    // The row is used without a null check, so the star must be one the table holds.
    static const std::string& rankFrame(int star, int rank)
    {
        return JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star)->getRankFrameByRank(rank);
    }
};

TEST_F(CardStarLook, RankFramesFollowTheRankBand)
{
    // Both edges of each band are tried: 0 to 9 gives the first frame, 10 to 19 the second and
    // exactly 20 the third. Anything above 20 falls back to the first.
    const std::pair<int, const char*> cases[] = {{0, "rank_frame_1.png"},  {9, "rank_frame_1.png"},
                                                 {10, "rank_frame_2.png"}, {19, "rank_frame_2.png"},
                                                 {20, "rank_frame_3.png"}, {21, "rank_frame_1.png"},
                                                 {255, "rank_frame_1.png"}};
    for (const auto& [rank, frame] : cases) EXPECT_EQ(frame, rankFrame(3, rank)) << "rank " << rank;
    JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(3);
    // Only 1 selects the item frame; 0 and 2 both give the monster frame.
    EXPECT_EQ("head_item_3.png", row->getHeadFrame(1));
    EXPECT_EQ("head_monster_3.png", row->getHeadFrame(0));
    EXPECT_EQ("head_monster_3.png", row->getHeadFrame(2));
    EXPECT_EQ("card_frame_3.png", row->cardFrame);
    EXPECT_TRUE(sameColour({64, 144, 255}, row->headFrameColor));
    EXPECT_EQ(nullptr, JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(6));
}

TEST_F(CardStarLook, RankEffectsFromRankTenWithoutParent)
{
    // The two effect layouts differ in their glow colour.
    auto glow = [](engine::CCNode* effect) {
        // The cast is unchecked, so both effect layouts must keep their colour layer as the first
        // child.
        auto* layer = static_cast<engine::CCLayerColor*>(effect->getChildren()->objectAtIndex(0));
        return layer->getColor();
    };
    JN_CardPropertyMgr* table = JN_CardPropertyMgr::getInstance();
    // Ranks below 10 have no effect at all, so callers must expect null.
    for (unsigned short rank : {0, 9}) EXPECT_EQ(nullptr, table->creatEffectByRank(rank)) << rank;
    for (unsigned short rank : {10, 15, 19}) {
        engine::CCNode* effect = table->creatEffectByRank(rank);
        ASSERT_NE(nullptr, effect) << rank;
        // The effect comes back unattached; adding it to a node is up to the caller.
        EXPECT_EQ(nullptr, effect->getParent());
        EXPECT_TRUE(sameColour({120, 220, 255}, glow(effect))) << "eff_monsterheadside_0 at " << rank;
        // Its pulse never rests: a walk waiting for the screen to settle must not wait for it.
        EXPECT_NE(nullptr, engine::extension::CCBLiveNodes::find(effect)) << rank;
        effect->cleanup();  // its looping timeline holds it until then
    }
    // The second effect has no upper limit: 21 and 255 still get it, although the rank frame for
    // those ranks drops back to the first.
    for (unsigned short rank : {20, 21, 255}) {
        engine::CCNode* effect = table->creatEffectByRank(rank);
        ASSERT_NE(nullptr, effect) << rank;
        EXPECT_EQ(nullptr, effect->getParent());
        EXPECT_TRUE(sameColour({255, 200, 60}, glow(effect))) << "eff_monsterheadside_1 at " << rank;
        EXPECT_NE(nullptr, engine::extension::CCBLiveNodes::find(effect)) << rank;
        effect->cleanup();
    }
}

TEST_F(CardStarLook, ColoursFirstRowsAndReadingAgain)
{
    // Star 1 appears twice to show which row wins, and the other rows carry colours with too many,
    // too few or unusable numbers.
    downloadedTable(scrambled(R"(<Property>
  <item star="1" headFrameColor="255,128" ItemHeadFrame="first"/>
  <item star="1" headFrameColor="1,1,1" ItemHeadFrame="second"/>
  <item star="2" headFrameColor="1,2,3,4"/>
  <item star="3" headFrameColor=""/>
  <item star="4" headFrameColor="7"/>
  <item star="5" headFrameColor="300,-5,x"/>
</Property>)"));
    struct Case {
        int star;
        engine::ccColor3B colour;
    };
    // Missing numbers become 0, so "255,128" gives blue 0 and "7" gives {7, 0, 0}. A fourth number
    // is dropped. For star 5, 300 is capped at 255, -5 is raised to 0 and "x" reads as 0.
    const Case cases[] = {{1, {255, 128, 0}}, {2, {1, 2, 3}}, {3, {0, 0, 0}}, {4, {7, 0, 0}}, {5, {255, 0, 0}}};
    for (const Case& c : cases) {
        JN_CardProperty* row = JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(c.star);
        ASSERT_NE(nullptr, row) << c.star;
        const engine::ccColor3B got = row->headFrameColor;
        // The channels are bytes, which a stream would print as characters, hence the int casts in
        // the message.
        EXPECT_TRUE(sameColour(c.colour, got))
            << "star " << c.star << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    EXPECT_EQ("first", JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(1)->getHeadFrame(1));
    EXPECT_EQ("", JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(1)->cardFrame) << "absent attribute";

    // The file changes while the manager is alive, so the next lookup must still answer from the
    // rows read before.
    downloadedTable(scrambled(R"(<Property><item star="1" ItemHeadFrame="later"/></Property>)"));
    EXPECT_EQ("first", JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(1)->getHeadFrame(1))
        << "read once";
    JN_CardPropertyMgr::destroyInstance();
    EXPECT_EQ("later", JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(1)->getHeadFrame(1));
    // The new table replaces the old one whole: star 2 was only in the first file and must not
    // linger.
    EXPECT_EQ(nullptr, JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(2));
}

TEST_F(CardStarLook, AnUnreadableTableLeavesTheLayoutAndStillAddsTheSheet)
{
    // One of the contents goes through scrambled() but holds no table; the others are handed over
    // without scrambling. All three must end in the same state.
    for (const std::string& contents : {std::string(), scrambled("not a table"), std::string("\x01\x02\x03")}) {
        downloadedTable(contents);
        // The sheet's frames are dropped before the manager is made again. Otherwise
        // card_frame_1.png could be left over from an earlier round, and finding it below would
        // prove nothing.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("pic_3.plist");
        JN_CardPropertyMgr::destroyInstance();
        // Runs one past each end of the stars 1 to 5 used in the tables above.
        for (int star = 0; star <= 6; ++star)
            EXPECT_EQ(nullptr, JN_CardPropertyMgr::getInstance()->getCardPropertyByStar(star)) << star;
        EXPECT_NE(nullptr, engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("card_frame_1.png"))
            << "pic_3.plist is added all the same";

        engine::CCLabelTTF* name = engine::CCLabelTTF::create("x", "Helvetica", 20);
        // An unusual colour, so that finding it unchanged shows setColorByStar() did not touch the
        // label when the star has no row.
        name->setColor({9, 8, 7});
        NSGameHelper::setColorByStar(name, 3);
        EXPECT_TRUE(sameColour({9, 8, 7}, name->getColor()));
        engine::CCSprite* frame = engine::CCSprite::create("card_blank.png");
        // Without a row there is no frame name to apply, so the sprite must go on showing the
        // image it was created with after each of the three setters.
        NSGameHelper::setQualityFrameByStar(frame, 3);
        NSGameHelper::setRankFrame(frame, 3, 12);
        EXPECT_TRUE(showsWholeImage(frame, "card_blank.png"));
        NSGameHelper::setHeadFrame(frame, 3, 1, 0);
        EXPECT_TRUE(showsWholeImage(frame, "card_blank.png"));
    }
}

// ---------------------------------------------------------------- the card

TEST_F(CardStarLook, TemplateCardShowsTheFormPictureKingdomAndFrames)
{
    struct Case {
        short type;
        int rank;
        const char* picture;
        const char* kingdom;
        const char* starFrame;
        const char* rankFrame;
    };
    // The picture name joins the type and a form that grows with the rank: 0 gives _1, 13 gives
    // _2, 20 gives _3. Rank 25 keeps form 3 while its rank frame falls back to rank_frame_1.png,
    // so the two must not be derived from each other.
    const Case cases[] = {
        {10, 13, "card_10_2.png", "ico_camp_0.png", "card_frame_4.png", "rank_frame_2.png"},
        {11, 0, "card_11_1.png", "ico_camp_1.png", "card_frame_4.png", "rank_frame_1.png"},
        {12, 20, "card_12_3.png", "ico_camp_2.png", "card_frame_3.png", "rank_frame_3.png"},
        {20, 25, "card_20_3.png", "ico_camp_3.png", "card_frame_5.png", "rank_frame_1.png"},
    };
    for (const Case& c : cases) {
        QD_NodeGerCard* card = QD_NodeGerCard::create(c.type, c.rank);
        ASSERT_NE(nullptr, card);
        EXPECT_TRUE(showsWholeImage(card->getCardFace(), c.picture)) << c.picture;
        EXPECT_EQ(c.picture, card->getCardFile());
        EXPECT_TRUE(showsFrame(card->getCountry(), c.kingdom)) << c.type;
        EXPECT_TRUE(showsFrame(card->getQuality(), c.starFrame)) << c.type;
        EXPECT_TRUE(showsFrame(card->getRankSprite(), c.rankFrame)) << c.type << " rank " << c.rank;
        EXPECT_FALSE(card->getElite()->isVisible());
        EXPECT_EQ(160, card->getContentSize().width);
        EXPECT_EQ(220, card->getContentSize().height);
        EXPECT_EQ(static_cast<uint16_t>(c.type), card->getTypeID());
    }
    // Giving only the type shows the same picture as type 11 at rank 0.
    QD_NodeGerCard* first = QD_NodeGerCard::createWithType(11);
    EXPECT_TRUE(showsWholeImage(first->getCardFace(), "card_11_1.png"));
}

TEST_F(CardStarLook, CardsWithoutGeneralKeepTheLayoutAtTheFrameSize)
{
    // General 5 is of type 10 at rank 20, which is why form 3 and the third rank frame are
    // expected below.
    ownGenerals({{5, 10, 20, 30}});
    // The LL suffix matters: a single long long picks the create() that looks up an owned general
    // by uid, while two numbers mean type and rank.
    QD_NodeGerCard* owned = QD_NodeGerCard::create(5LL);
    ASSERT_NE(nullptr, owned);
    EXPECT_TRUE(showsWholeImage(owned->getCardFace(), "card_10_3.png"));
    EXPECT_TRUE(showsFrame(owned->getRankSprite(), "rank_frame_3.png"));
    EXPECT_EQ(5, owned->getUID());

    // The kingdom-0 experience card has no kingdom frame ("ico_camp_/.png").
    QD_NodeGerCard* noKingdom = QD_NodeGerCard::create(3, 0);
    EXPECT_TRUE(showsFrame(noKingdom->getCountry(), "ico_camp_0.png")) << "the layout's icon";

    // Uid 6 is not among the owned generals and type 999 has no card, yet create() must return a
    // usable card in both cases. It keeps the layout's blank picture and its number 0 frames, at
    // the normal 160 x 220.
    for (QD_NodeGerCard* card : {QD_NodeGerCard::create(6LL), QD_NodeGerCard::create(999, 13)}) {
        ASSERT_NE(nullptr, card);
        EXPECT_TRUE(showsWholeImage(card->getCardFace(), "card_blank.png"));
        EXPECT_TRUE(showsFrame(card->getQuality(), "card_frame_0.png"));
        EXPECT_TRUE(showsFrame(card->getRankSprite(), "rank_frame_0.png"));
        EXPECT_EQ("", card->getCardFile());
        EXPECT_EQ(160, card->getContentSize().width);
        EXPECT_EQ(220, card->getContentSize().height);
    }
}

TEST_F(CardStarLook, NamedCardShowsNameColourAndStars)
{
    struct Case {
        unsigned short type;
        int rank;
        const char* name;
        int stars;
        engine::ccColor3B colour;
    };
    // The suffix counts the rank within its band of ten: 13 shows +3, while 0 and 20 show none.
    // The name's colour goes with the stars, and {64, 144, 255} for three stars is the same value
    // the table test reads as headFrameColor.
    const Case cases[] = {{10, 13, "炽尾狐 +3", 4, {176, 80, 255}},
                          {12, 0, "芽叶小獭", 3, {64, 144, 255}},
                          {20, 20, "渊灵帝", 5, {255, 160, 0}}};
    for (const Case& c : cases) {
        auto* card = new QD_NodeGerCard();
        ASSERT_TRUE(card->initWithFirstType(c.type, c.rank));
        card->autorelease();
        ASSERT_NE(nullptr, card->getNameLabel());
        EXPECT_STREQ(c.name, card->getNameLabel()->getString());
        EXPECT_TRUE(sameColour(c.colour, card->getNameLabel()->getColor())) << c.name;
        // The first c.stars stars are lit and the rest hidden: with 3, indices 0 to 2 are visible.
        for (int k = 0; k < QD_NodeGerCard::kStarCount; ++k)
            EXPECT_EQ(k < c.stars, card->getStar(k)->isVisible()) << c.name << " star " << k + 1;
        EXPECT_EQ(160, card->getContentSize().width);
        // The name adds its own label height to the 220 of the plain card. The check after it
        // rules out a height of 0, with which this one would pass even if the name were ignored.
        EXPECT_EQ(220 + card->getNameLabel()->getContentSize().height, card->getContentSize().height);
        EXPECT_GT(card->getNameLabel()->getContentSize().height, 0);
    }
}

}  // namespace
