// The general icon, the item icon, the item card and the small item icon over
// the compiled sample layouts and tables: texts and marks by level, count,
// rank and kind, pictures and frames, rank-edge effects, touches.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "ui/widgets/JN_NodeItemIcon.h"
#include "ui/widgets/QD_ItemCard.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "support/NodeBoxes.h"
#include "support/TempDirs.h"

namespace {

using widgettest::WidgetTest;

/// The glow colour of a rank effect's first layer: (80, 200, 255) for the
/// ranks-10-to-19 layouts, (255, 200, 60) and (255, 200, 60) from 20.
engine::ccColor3B effectColour(engine::CCNode* effect)
{
    // Both casts are unchecked: the effect needs at least one child, and its first child must be a
    // colour layer.
    return static_cast<engine::CCLayerColor*>(effect->getChildren()->objectAtIndex(0))->getColor();
}

/// The first menu in the tree under `node`, or null.
engine::CCMenu* findMenu(engine::CCNode* node)
{
    // The node itself is tested before its descendants, so a menu passed in is returned as it is.
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) return menu;
    engine::CCArray* children = node->getChildren();
    // A node without children may have no array at all, so the pointer is tested before each
    // count.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (engine::CCMenu* menu = findMenu(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return menu;
    return nullptr;
}

// The tests create widgets through their factories and read back labels, visibility, pictures and
// child counts. Factories that take a uid look the record up among the owned ones, so ownGenerals
// or ownItems has to run before them; factories that take a template number need no record.
// Widgets with a running effect or a delayed refresh are also added to the scene.
class GeneralAndItemIcons : public WidgetTest {};

TEST_F(GeneralAndItemIcons, OwnedGeneralIconShowsLevelRankFaceAndFrame)
{
    // The columns are uid, template, rank and level: the first row is general 10 at rank 13 and
    // level 30. Template 999 does not exist, which makes uid 4 owned but impossible to show.
    ownGenerals({{1, 10, 13, 30}, {2, 11, 10, 5}, {3, 12, 20, 1}, {4, 999, 0, 1}});
    struct Case {
        uint64_t uid;
        const char* level;
        const char* rank;
        bool rankShown;
        const char* face;
        const char* frame;
        int effect;  // 0 none, 1 ranks 10-19, 2 from 20
    };
    // The rank text holds what is left above the last full ten: 13 reads "+3", while 10 and 20
    // leave nothing and give three spaces with the plate hidden. The effect goes by the whole
    // rank, so 10 already has the first one and 20 the second.
    const Case cases[] = {{1, "30", "+3", true, "head_10_2.png", "head_monster_4.png", 1},
                          {2, "5", "   ", false, "head_11_2.png", "head_monster_4.png", 1},
                          {3, "1", "   ", false, "head_12_3.png", "head_monster_3.png", 2}};
    for (const Case& c : cases) {
        QD_NodeGer* icon = QD_NodeGer::create(static_cast<unsigned long long>(c.uid));
        ASSERT_NE(nullptr, icon) << c.uid;
        scene->addChild(icon);  // its looping effect ends with the scene's clean-up
        EXPECT_STREQ(c.level, icon->getLevelLabel()->getString());
        EXPECT_STREQ(c.rank, icon->getRankLabel()->getString());
        EXPECT_EQ(c.rankShown, icon->getRankBackground()->isVisible()) << c.uid;
        EXPECT_TRUE(showsWholeImage(icon->getFace(), c.face)) << c.face;
        EXPECT_TRUE(showsFrame(icon->getHeadFrame(), c.frame)) << c.uid;
        // This stops the test on a wrong count, because the next line takes child 0 without
        // looking.
        ASSERT_EQ(1u, icon->getHeadFrame()->getChildrenCount()) << "the rank effect of " << c.uid;
        auto* effect = static_cast<engine::CCNode*>(icon->getHeadFrame()->getChildren()->objectAtIndex(0));
        EXPECT_TRUE(sameColour(c.effect == 1 ? engine::ccColor3B{80, 200, 255} : engine::ccColor3B{255, 200, 60},
                               effectColour(effect)))
            << c.uid;
        EXPECT_FALSE(icon->getMenu()->isTouchEnabled()) << "the icon's menu takes no touches";
        EXPECT_EQ(c.uid, icon->getUID());
    }
    // Two different failures give null here: uid 4 has a record whose template is unknown, and uid
    // 99 has no record at all.
    EXPECT_EQ(nullptr, QD_NodeGer::create(static_cast<unsigned long long>(4))) << "no template";
    EXPECT_EQ(nullptr, QD_NodeGer::create(static_cast<unsigned long long>(99))) << "not owned";
}

TEST_F(GeneralAndItemIcons, TemplateGeneralIconShowsLevelOrOneBlank)
{
    struct Case {
        unsigned short type;
        short level, rank;
        const char* levelText;
        bool levelShown;
        const char* rankText;
        unsigned int effects;
    };
    // Level 0 gives a single space and hides the plate. Ranks 9 and 10 are the two sides of the
    // effect's threshold: 9 reads "+9" without an effect, 10 has a blank text but carries one.
    const Case cases[] = {{10, 0, 0, " ", false, "   ", 0u},  {10, 7, 25, "7", true, "+5", 1u},
                          {11, 12, 10, "12", true, "   ", 1u}, {12, 1, 9, "1", true, "+9", 0u}};
    for (const Case& c : cases) {
        QD_NodeGer* icon = QD_NodeGer::create(c.type, c.level, c.rank);
        ASSERT_NE(nullptr, icon);
        scene->addChild(icon);
        EXPECT_STREQ(c.levelText, icon->getLevelLabel()->getString()) << c.level;
        EXPECT_EQ(c.levelShown, icon->getLevelBackground()->isVisible()) << c.level;
        EXPECT_STREQ(c.rankText, icon->getRankLabel()->getString()) << c.rank;
        // Unlike on an owned general's icon, the rank plate stays hidden here even when the text
        // reads "+5" or "+9".
        EXPECT_FALSE(icon->getRankBackground()->isVisible());
        EXPECT_EQ(c.effects, icon->getHeadFrame()->getChildrenCount()) << c.rank;
        EXPECT_FALSE(icon->getMenu()->isTouchEnabled());
    }
    // An unknown template falls back to the blank face and frame 0, where the creator by uid
    // returns null.
    QD_NodeGer* unknown = QD_NodeGer::create(999, 3, 0);
    ASSERT_NE(nullptr, unknown) << "the template creator never fails";
    EXPECT_TRUE(showsWholeImage(unknown->getFace(), "head_blank.png"));
    EXPECT_TRUE(showsFrame(unknown->getHeadFrame(), "head_monster_0.png"));
    unknown->setMenuTouch(true);
    EXPECT_TRUE(unknown->getMenu()->isTouchEnabled());
}

TEST_F(GeneralAndItemIcons, ItemIconLevelCountRankAndPieceByKind)
{
    EXPECT_TRUE(QD_NodeItem::isEquipmentType(1));
    EXPECT_TRUE(QD_NodeItem::isEquipmentType(2));
    // Equipment is 1, 2 and the range 33 to 36; the next line tries the neighbours 3, 32 and 37
    // just outside.
    for (int type : {33, 34, 35, 36}) EXPECT_TRUE(QD_NodeItem::isEquipmentType(type)) << type;
    for (int type : {3, 4, 19, 20, 32, 37}) EXPECT_FALSE(QD_NodeItem::isEquipmentType(type)) << type;
    // Pieces are the range 20 to 23, with 19 and 24 as the first values outside it.
    for (int type : {20, 21, 22, 23}) EXPECT_TRUE(QD_NodeItem::isPieceType(type)) << type;
    for (int type : {19, 24}) EXPECT_FALSE(QD_NodeItem::isPieceType(type)) << type;

    // The columns are uid, template, level, rank and count.
    ownItems({{1, 1001, 1, 0, 1},   // equipment of level 1
              {2, 20001, 1, 0, 5},  // a potion of level 1, five of them
              {3, 20001, 2, 12, 0}, // level 2, rank 12, none left
              {4, 1002, 0, 10, 3},  // equipment, rank 10
              {5, 2010, 0, 0, 30}}); // a piece (three stars, one below its general)
    struct Case {
        uint64_t uid;
        const char* level;  // null: hidden
        const char* count;
        const char* rank;
        bool piece;
        const char* frame;
    };
    // Level 1 is written on equipment (uid 1) but not on the potion (uid 2), which shows its level
    // from 2 on (uid 3). A count appears for the stacks of 5 and 30, but not for 0, nor for the
    // three pieces of equipment of uid 4. Rank 12 reads "+2", and rank 10 hides the mark since
    // nothing is left over the ten.
    const Case cases[] = {{1, "1", nullptr, nullptr, false, "head_item_3.png"},
                          {2, nullptr, "5", nullptr, false, "head_item_2.png"},
                          {3, "2", nullptr, "+2", false, "head_item_2.png"},
                          {4, nullptr, nullptr, nullptr, false, "head_item_4.png"},
                          {5, nullptr, "30", nullptr, true, "head_item_3.png"}};
    // A null text means the label must be hidden, and then its string is not looked at.
    auto expectText = [](engine::CCLabelTTF* label, const char* text, const char* what, uint64_t uid) {
        EXPECT_EQ(text != nullptr, label->isVisible()) << what << " of " << uid;
        if (text) {
            EXPECT_STREQ(text, label->getString()) << what << " of " << uid;
        }
    };
    for (const Case& c : cases) {
        // The cast picks the creator by uid: uint64_t can be a different type from unsigned long
        // long, and the call would then be ambiguous between the integer overloads.
        QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(c.uid));
        ASSERT_NE(nullptr, icon);
        expectText(icon->getLevelLabel(), c.level, "level", c.uid);
        EXPECT_EQ(c.level != nullptr, icon->getLevelBackground()->isVisible()) << c.uid;
        expectText(icon->getNumLabel(), c.count, "count", c.uid);
        EXPECT_EQ(c.count != nullptr, icon->getNumBackground()->isVisible()) << "the count's plate of " << c.uid;
        expectText(icon->getRankLabel(), c.rank, "rank", c.uid);
        EXPECT_EQ(c.rank != nullptr, icon->getRankBackground()->isVisible()) << c.uid;
        EXPECT_EQ(c.piece, icon->getPiece()->isVisible()) << c.uid;
        EXPECT_TRUE(showsFrame(icon->getIconFrame(), c.frame)) << c.uid;
        EXPECT_EQ(c.uid, icon->getItemId());
    }
    // The record creator writes a count of 0.
    QD_NodeItem* record = QD_NodeItem::create(ItemManager::getInstance()->getItemDataByUID(3));
    // This is the same record as uid 3 in the loop above, where the creator by uid hid the count
    // of 0.
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->getNumLabel()->isVisible());
    EXPECT_STREQ("0", record->getNumLabel()->getString());
    EXPECT_TRUE(showsWholeImage(QD_NodeItem::create(static_cast<unsigned long long>(1))->getIcon(), "item_sword.png"));
    // A null record gives no icon, whereas a uid that finds nothing still gives an empty slot, as
    // the next test shows.
    EXPECT_EQ(nullptr, QD_NodeItem::create(static_cast<ItemData*>(nullptr)));
}

TEST_F(GeneralAndItemIcons, EmptySlotsTemplatesFilesAndTheMenu)
{
    ownItems({{7, 4242, 3, 3, 3}});  // an id without template
    // Three ways to an empty slot: uid 0, a record whose template is missing (7) and a uid that is
    // not owned (99). Each one returns a node with all its marks hidden, so callers can place it
    // without testing for null.
    for (unsigned long long uid : {0ULL, 7ULL, 99ULL}) {
        QD_NodeItem* slot = QD_NodeItem::create(uid);
        ASSERT_NE(nullptr, slot);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (engine::CCNode* part :
             {static_cast<engine::CCNode*>(slot->getIcon()), static_cast<engine::CCNode*>(slot->getLevelLabel()),
              static_cast<engine::CCNode*>(slot->getNumLabel()), static_cast<engine::CCNode*>(slot->getRankLabel()),
              slot->getPiece(), static_cast<engine::CCNode*>(slot->getLevelBackground()),
              static_cast<engine::CCNode*>(slot->getRankBackground()),
              static_cast<engine::CCNode*>(slot->getNumBackground())})
            EXPECT_FALSE(part->isVisible()) << "uid " << uid;
        engine::CCMenu* menu = findMenu(slot);
        ASSERT_NE(nullptr, menu);
        EXPECT_FALSE(menu->getSwallowsTouches()) << "\"itemMenu\" lets touches through";
        ASSERT_EQ(1u, menu->getChildrenCount());
        EXPECT_FALSE(static_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0))->isEnabled())
            << "the icon is no touch target over the slot or row it is set on";
    }

    // The unsigned short overload takes a template number. There is no record behind it, so level,
    // count and rank have nothing to show and stay hidden.
    QD_NodeItem* sword = QD_NodeItem::create(static_cast<unsigned short>(1001));
    EXPECT_EQ(1001, sword->getItemType());
    EXPECT_TRUE(showsWholeImage(sword->getIcon(), "item_sword.png"));
    EXPECT_TRUE(showsFrame(sword->getIconFrame(), "head_item_3.png"));
    EXPECT_FALSE(sword->getLevelLabel()->isVisible());
    EXPECT_FALSE(sword->getNumLabel()->isVisible());
    EXPECT_FALSE(sword->getRankLabel()->isVisible());
    EXPECT_FALSE(sword->getPiece()->isVisible());
    EXPECT_TRUE(QD_NodeItem::create(static_cast<unsigned short>(2010))->getPiece()->isVisible());
    // The same unknown number as in the record of uid 7, but created by template the icon picture
    // stays visible, while the slot created by uid hid it.
    QD_NodeItem* unknown = QD_NodeItem::create(static_cast<unsigned short>(4242));
    EXPECT_FALSE(unknown->getPiece()->isVisible());
    EXPECT_TRUE(unknown->getIcon()->isVisible()) << "only the piece mark goes";

    // The second argument chooses the frame, 5 giving "head_item_5.png"; it is not a count, which
    // stays hidden until setNum is called.
    QD_NodeItem* file = QD_NodeItem::create("item_coin.png", 5);
    EXPECT_TRUE(showsWholeImage(file->getIcon(), "item_coin.png"));
    EXPECT_TRUE(showsFrame(file->getIconFrame(), "head_item_5.png"));
    EXPECT_FALSE(file->getNumLabel()->isVisible());
    EXPECT_FALSE(file->getNumBackground()->isVisible());
    file->setNum(12);
    EXPECT_STREQ("12", file->getNumLabel()->getString());
    EXPECT_TRUE(file->getNumLabel()->isVisible());
    EXPECT_TRUE(file->getNumBackground()->isVisible());
    // A four-digit amount stands on its dark plate, inside the icon's frame,
    // whatever colour the picture under it has.
    file->setNum(1200);
    const engine::CCRect count = testsupport::worldBox(file->getNumLabel());
    const engine::CCRect plate = testsupport::worldBox(file->getNumBackground());
    // Against the plate only the left and right ends are compared, the sides towards which a
    // longer number grows.
    EXPECT_GE(count.getMinX(), plate.getMinX());
    EXPECT_LE(count.getMaxX(), plate.getMaxX());
    EXPECT_GE(testsupport::marginInside(plate, testsupport::worldBox(file->getIconFrame())), 0);
    EXPECT_GE(testsupport::marginInside(count, testsupport::worldBox(file->getIconFrame())), 0);
}

TEST_F(GeneralAndItemIcons, AnItemIconIsTheLayoutsSizeAndScalesAboutItsCentre)
{
    // The suffix matters: a plain 0 would also convert to the template number and to a null record
    // pointer, and the call would be ambiguous.
    QD_NodeItem* slot = QD_NodeItem::create(0ULL);
    ASSERT_NE(nullptr, slot);
    EXPECT_FLOAT_EQ(80, slot->getContentSize().width) << "an empty slot of the layout's size";
    EXPECT_FLOAT_EQ(80, slot->getContentSize().height);

    // A screen drops a small icon into a holder: the picture stays on the holder.
    engine::CCNode* holder = engine::CCNode::create();
    holder->setPosition(engine::CCPoint(200, 300));
    scene->addChild(holder);
    QD_NodeItem* sword = QD_NodeItem::create(static_cast<unsigned short>(1001));
    ASSERT_NE(nullptr, sword);
    // At 0.4 the 80-point icon is 32 points wide. Were it anchored at its bottom left corner, the
    // centre would land 16 points off the holder in both directions, far beyond the half point
    // allowed below.
    sword->setScale(0.4f);
    holder->addChild(sword);
    engine::CCSprite* icon = sword->getIcon();
    // Converting the picture's own middle to world space takes in the scale and position of every
    // parent, so an offset at any level shows up.
    const engine::CCPoint centre = icon->convertToWorldSpace(
            engine::CCPoint(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
    EXPECT_NEAR(200, centre.x, 0.5);
    EXPECT_NEAR(300, centre.y, 0.5);
    scene->removeChild(holder, true);
}

TEST_F(GeneralAndItemIcons, ItemCardRefreshesOnItsNextTickAndKeepsUnknownItems)
{
    ownItems({{7, 1002, 1, 0, 1}});
    QD_ItemCard* card = QD_ItemCard::create(0);
    ASSERT_NE(nullptr, card);
    scene->addChild(card);
    EXPECT_EQ(0u, card->getCardFace()->getChildrenCount()) << "no item yet";

    // Setting the id only notes the request: the face is still empty on the next line, and the
    // content appears once the scene has run a frame. The card must therefore be in the running
    // scene to refresh.
    card->setItemID(1001);
    EXPECT_EQ(0u, card->getCardFace()->getChildrenCount()) << "refreshed on the next tick";
    frames(0.05);
    ASSERT_EQ(1u, card->getCardFace()->getChildrenCount());
    // The pointer is kept to prove further down that an unknown id leaves this very node in place.
    auto* icon = static_cast<QD_NodeItem*>(card->getCardFace()->getChildren()->objectAtIndex(0));
    EXPECT_EQ(1001, icon->getItemType());
    EXPECT_TRUE(showsFrame(card->getTypeIcon(), "ico_type_1.png"));
    EXPECT_TRUE(showsFrame(card->getQuality(), "card_frame_3.png"));
    EXPECT_TRUE(showsFrame(card->getCardFrame(), "head_item_3.png"));
    EXPECT_FALSE(card->getMoreInfo()->isVisible());

    card->setItemID(4242);
    frames(0.05);
    EXPECT_EQ(icon, card->getCardFace()->getChildren()->objectAtIndex(0)) << "an unknown item keeps the content";
    EXPECT_TRUE(showsFrame(card->getTypeIcon(), "ico_type_1.png"));

    // Setting a uid clears the item id at once, before any tick, so the two ways of naming an item
    // do not compete.
    card->setItemUID(7);
    EXPECT_EQ(0, card->getItemID());
    EXPECT_EQ(7u, card->getItemUID());
    frames(0.05);
    // The face is read again because the earlier pointer belongs to the sword's content, which the
    // refresh replaces with the helmet's.
    auto* helm = static_cast<QD_NodeItem*>(card->getCardFace()->getChildren()->objectAtIndex(0));
    EXPECT_EQ(1002, helm->getItemType());
    EXPECT_TRUE(showsFrame(card->getTypeIcon(), "ico_type_34.png"));
    EXPECT_TRUE(showsFrame(card->getQuality(), "card_frame_4.png"));

    // Given an owned uid at creation, the card fills itself without a scene or a tick, unlike
    // after the setters.
    QD_ItemCard* owned = QD_ItemCard::create(7);
    ASSERT_EQ(1u, owned->getCardFace()->getChildrenCount()) << "filled at once";
}

TEST_F(GeneralAndItemIcons, SmallItemIconCarriesTheRankEffect)
{
    struct Case {
        int rank;
        bool effect;
    };
    // Ranks 9 and 10 sit on either side of the threshold for the effect; 21 stands for the ranks
    // from 20 on.
    for (const Case& c : {Case{1, false}, Case{9, false}, Case{10, true}, Case{15, true}, Case{21, true}}) {
        JN_NodeItemIcon* icon = JN_NodeItemIcon::create(1001, c.rank);
        ASSERT_NE(nullptr, icon);
        scene->addChild(icon);
        EXPECT_TRUE(showsWholeImage(icon->getIcon(), "item_sword.png"));
        EXPECT_TRUE(showsFrame(icon->getFrame(), "head_item_3.png"));
        ASSERT_EQ(c.effect ? 1u : 0u, icon->getIcon()->getChildrenCount()) << c.rank;
        // The colour is compared only for ranks 10 to 19; for 21 the presence of the effect is
        // enough. Here the effect is a child of the picture, not of the frame as on a general's
        // icon, and its glow is a different blue.
        if (c.effect && c.rank < 20) {
            auto* effect = static_cast<engine::CCNode*>(icon->getIcon()->getChildren()->objectAtIndex(0));
            EXPECT_TRUE(sameColour({120, 220, 255}, effectColour(effect))) << "eff_monsterheadside_0";
        }
    }

    // Without the layout there is no icon.
    testsupport::TempDir empty;
    // The roots are changed first and the shared file utilities dropped after, so that the next
    // lookup starts afresh in the empty directory. This has to come last in the test, since the
    // sample layouts can no longer be found from here on.
    engine::CCFileUtilsLinux::setResourceRoots(empty.path(), writable.path());
    engine::CCFileUtils::purgeFileUtils();
    EXPECT_EQ(nullptr, JN_NodeItemIcon::create(1001, 15));
}

}  // namespace
