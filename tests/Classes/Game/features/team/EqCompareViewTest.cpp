// The equipment compare view over the compiled sample layouts and tables:
// heads and cards, the head row's place, paging by touch, the selected
// general's destinies and slots, and the opener from the team compare screen.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CCBReader/CCBLiveNodes.h"
#include "LineUpFixture.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_DataTeamCompare.h"
#include "features/team/QD_LayerEqCompare.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "features/team/QD_NodeGerAid.h"
#include "features/team/QD_NodeTeamCompare.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "model/player/TeamCompareDetail.h"
#include "support/NodeBoxes.h"

namespace {

using lineuptest::Bytes;

bool same(engine::ccColor3B a, engine::ccColor3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The first three are the colours of a destiny label: yellow when it is met in the line-up or by a
// worn item, blue when lieutenants meet it, grey when a need is missing. White is the colour of an
// empty slot's name.
const engine::ccColor3B kYellow{255, 255, 0}, kBlue{67, 248, 255}, kGrey{200, 200, 200}, kWhite{255, 255, 255};

// A test fills positions and lieutenants through the helpers, and open() hands both to the view.
// The fixture owns one reference to each general and item and drops it in TearDown, so a test that
// releases one early must also null its pointer.
class EqCompareView : public lineuptest::LineUpTest {
protected:
    void SetUp() override
    {
        LineUpTest::SetUp();
        lieutenants = new engine::CCArray();
    }
    void TearDown() override
    {
        rolescreens::reset();
        installGameTestSeams();  // the game's own openers again
        for (TeamDataStruct& p : positions) {
            if (p.ger) p.ger->release();
            for (ItemData* item : p.items)
                if (item) item->release();
        }
        lieutenants->release();
        // The scene is emptied and one more frame runs while JN_CardPropertyMgr still exists; the
        // manager and the base fixture go after that.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        JN_CardPropertyMgr::destroyInstance();
        LineUpTest::TearDown();
    }
    /// A general of sample kind `type` at line-up position `p` (0-5).
    GerData* place(int p, uint16_t type, uint16_t level = 20)
    {
        // The figures carry the position, so a test can tell where a general came from: p = 3
        // gives ID 103, attack 303 and life 4003. The pointer is stored without releasing an
        // earlier one, so the position must be empty.
        auto* ger = new GerData();
        ger->setGerID(100 + p);
        ger->setGerTypeID(type);
        ger->setGerLevel(level);
        ger->setGerAttack(300 + p);
        ger->setGerHpMax(4000 + p);
        // Larger than 32 bits can hold (4294967295), so a label that narrowed the value on its way
        // to the text would show other digits.
        ger->setGerFightPower(123456789012ull);
        positions[p].ger = ger;
        return ger;
    }
    // Slots count from 1 but are stored from 0, so slot 3 lands in items[2]. The item ID is made
    // unique from both numbers: position 1, slot 3 gives 913. The wearer's ID 100 + p matches the
    // one place() gives for the same p.
    void wearAt(int p, int slot, uint16_t id, uint8_t rank)
    {
        auto* item = new ItemData();
        item->setItemUID(900 + p * 10 + slot);
        item->setItemID(id);
        item->setItemRank(rank);
        item->setItemPos(static_cast<uint8_t>(slot));
        item->setItemGerID(100 + p);
        positions[p].items[slot - 1] = item;
    }
    void lieutenant(uint16_t type)
    {
        auto* l = new Lieu_ViewData();
        l->setGerType(type);
        lieutenants->addObject(l);
        // The array took its own reference in addObject, so dropping the one from new leaves the
        // array as the sole owner, and removeAllObjects is then enough to let the lieutenant go.
        l->release();
    }
    // selected counts the occupied positions, not the line-up's six. attack and hp are in
    // hundredths of a percent, so 1250 is shown as 12.5%. ASSERT_NE can't be used in a function
    // that returns a value, so a null view is reported here and still returned.
    QD_LayerEqCompare* open(int selected, uint16_t attack = 0, uint16_t hp = 0)
    {
        QD_LayerEqCompare* view = QD_LayerEqCompare::create(positions, lieutenants, selected, "Riva", attack, hp);
        EXPECT_NE(nullptr, view);
        if (view) scene->addChild(view);
        return view;
    }
    // Paging moves the scroll view's container to the left, so the tests read the page shown from
    // its negative x: -600 is page 2 with pages 300 wide.
    static engine::CCNode* cards(QD_LayerEqCompare* view) { return view->getCardRow()->getContainer(); }
    static engine::CCNode* heads(QD_LayerEqCompare* view) { return view->getHeadRow()->getContainer(); }

    TeamDataStruct positions[QD_LayerEqCompare::kPositions];
    engine::CCArray* lieutenants = nullptr;
};

// Line-up indices 1, 3 and 4 are packed into heads 0, 1 and 2. Selection 2 therefore means the
// general at index 4, whose figures are 304 and 4004.
TEST_F(EqCompareView, OccupiedPositionsBecomeHeadsAndCardsInOrder)
{
    // Positions 2, 4 and 5 hold generals: three heads and pages, no arrows.
    place(1, 10);
    place(3, 11);
    place(4, 12);
    QD_LayerEqCompare* view = open(2);
    EXPECT_STREQ("Riva", view->getTitle()->getString());
    EXPECT_EQ(3, view->getHeadCount());
    EXPECT_FLOAT_EQ(120, view->getCellWidth()) << "a fifth of the head row";
    // position() counts in packed order: 1 is the general placed at index 3, hence 103, and 3 lies
    // past the three occupied entries.
    EXPECT_EQ(103u, view->position(1).ger->getGerID());
    EXPECT_EQ(nullptr, view->position(3).ger);
    EXPECT_FALSE(view->getLeftArrow()->isVisible());
    EXPECT_FALSE(view->getRightArrow()->isVisible());
    for (int i = 0; i < 3; ++i) {
        QD_NodeGerAid* head = view->getHead(i);
        ASSERT_NE(nullptr, head) << i;
        EXPECT_EQ(10, head->getType());
        EXPECT_EQ(i, head->getIndex());
        EXPECT_EQ(i == 2, head->getSelectMark()->isVisible()) << i;
        EXPECT_FLOAT_EQ(120 * i, head->getParent()->getPositionX());
        engine::CCNode* page = cards(view)->getChildByTag(i);
        ASSERT_NE(nullptr, page);
        // A page is placed by its middle: 150, 450 and 750. With the container at -600 the middle
        // of page 2 falls at 150, the centre of the 300 wide row.
        EXPECT_FLOAT_EQ((i + 0.5f) * 300, page->getPositionX());
        EXPECT_EQ(i == 2, page->isVisible()) << i;
    }
    // Checked before a frame has run: opening puts the cards at -300 * 2 at once, without a move
    // to wait for.
    EXPECT_FLOAT_EQ(-600, cards(view)->getPositionX());
    frames(0.3);
    EXPECT_FLOAT_EQ(0, heads(view)->getPositionX()) << "three heads never shift";
    // The selected general's values.
    EXPECT_STREQ("20", view->getLevel()->getString());
    EXPECT_STREQ("304", view->getAttack()->getString());
    EXPECT_STREQ("4004", view->getLife()->getString());
    EXPECT_STREQ("123456789012", view->getFightPower()->getString());
    for (int k = 0; k < 7; ++k) EXPECT_EQ(k < 3, view->getStar(k)->isVisible()) << "kind 12 has three stars; " << k;
}

TEST_F(EqCompareView, EmptyLineUpsAndStraySelectionsStayInRange)
{
    // No general at all: empty rows, nothing selected, taps and drags inert.
    QD_LayerEqCompare* view = open(0);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, view->getHeadCount());
    EXPECT_EQ(0u, cards(view)->getChildrenCount());
    view->moveToIndex(3);
    // The scroll callback is called directly, as a drag would call it, to show that working out a
    // page from an empty row leaves the selection at 0.
    view->scrollViewDidScroll(view->getCardRow());
    EXPECT_EQ(0, view->getSelected());
    view->removeFromParentAndCleanup(true);
    // Selections outside the occupied positions are clamped to them.
    place(2, 10);
    place(5, 11);
    for (const auto& c : {std::make_pair(-3, 0), std::make_pair(9, 1)}) {
        view = open(c.first);
        EXPECT_EQ(c.second, view->getSelected()) << c.first;
        // Opening clamps a stray index, but moveToIndex ignores one. The first case tells the two
        // apart: the selection stays at 0, where clamping 200 would have given 1.
        view->moveToIndex(200);
        EXPECT_EQ(c.second, view->getSelected()) << "no such head";
        view->removeFromParentAndCleanup(true);
    }
}

TEST_F(EqCompareView, HeadRowPlaceAndArrowsBySelectedIndex)
{
    struct Case {
        int generals, selected;
        float x;
        bool arrows;
    };
    // The row is 600 wide and a head 120. Six heads take 720, so the row can shift by at most 600
    // - 720 = -120, and the arrows show. Five heads fill exactly 600, so nothing shifts even with
    // the last one selected.
    const Case cases[] = {{6, 4, -120, true}, {6, 0, 0, true}, {6, 1, 0, true}, {6, 2, -120, true}, {5, 4, 0, false}};
    for (const Case& c : cases) {
        for (int p = 0; p < c.generals; ++p) place(p, p % 2 ? 11 : 10);
        QD_LayerEqCompare* view = open(c.selected);
        frames(0.3);
        EXPECT_FLOAT_EQ(c.x, heads(view)->getPositionX()) << c.generals << "/" << c.selected;
        EXPECT_EQ(c.arrows, view->getLeftArrow()->isVisible()) << c.generals;
        EXPECT_EQ(c.arrows, view->getRightArrow()->isVisible()) << c.generals;
        view->removeFromParentAndCleanup(true);
        // The next case starts from an empty line-up, which the five-general case needs after the
        // six-general ones. Nulling the pointers also keeps TearDown from releasing the generals
        // again.
        for (TeamDataStruct& p : positions) {
            if (p.ger) p.ger->release();
            p.ger = nullptr;
        }
    }
}

TEST_F(EqCompareView, DestiniesSlotsAndBonuses)
{
    place(0, 10);
    wearAt(0, 1, 1001, 10);  // the sword, perfect
    // The line-up holds kind 10 alone, so the partners 11 and 12 that the first destiny needs are
    // found among the lieutenants, which gives blue. The second destiny needs the sword, worn in
    // slot 1, which gives yellow.
    for (uint16_t type : {10, 11, 12}) lieutenant(type);
    QD_LayerEqCompare* view = open(0, 1250, 0);
    EXPECT_STREQ("[启程三友]", view->getDestiny(0)->getString());
    EXPECT_TRUE(same(kBlue, view->getDestiny(0)->getColor())) << "all its needs are lieutenants";
    EXPECT_STREQ("[火之剑]", view->getDestiny(1)->getString());
    EXPECT_TRUE(same(kYellow, view->getDestiny(1)->getColor())) << "the sword is worn";
    EXPECT_FALSE(view->getDestiny(2)->isVisible());
    EXPECT_STREQ("[完美] 火焰之剑", view->getItemName(0)->getString());
    // At least one child rather than exactly one, because a holder may carry a suit effect after
    // the icon. The icon comes first.
    ASSERT_LE(1u, view->getItemHolder(0)->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<QD_NodeItem*>(view->getItemHolder(0)->getChildren()->objectAtIndex(0)));
    const char* names[] = {"头饰", "战甲", "翅膀", "符石", "图腾"};
    for (int k = 1; k < 6; ++k) {
        EXPECT_STREQ(names[k - 1], view->getItemName(k)->getString()) << k;
        EXPECT_TRUE(same(kWhite, view->getItemName(k)->getColor())) << k;
        EXPECT_EQ(0u, view->getItemHolder(k)->getChildrenCount()) << k;
    }
    EXPECT_STREQ("(+12.5%)", view->getAidAtk()->getString());
    EXPECT_STREQ("(+0.0%)", view->getAidHp()->getString());
    view->removeFromParentAndCleanup(true);

    // With both partners in the line-up the general destiny is yellow; with
    // neither there nor among the lieutenants it is grey.
    place(1, 11);
    place(2, 12);
    view = open(0);
    EXPECT_TRUE(same(kYellow, view->getDestiny(0)->getColor()));
    view->removeFromParentAndCleanup(true);
    // Kind 12 stays at index 2, so a single missing partner is enough to turn the destiny grey.
    positions[1].ger->release();
    positions[1].ger = nullptr;
    lieutenants->removeAllObjects();
    view = open(0);
    EXPECT_TRUE(same(kGrey, view->getDestiny(0)->getColor()));
}

TEST_F(EqCompareView, ActiveSuitPartsCarryTheSuitEffect)
{
    // The sword and the helm become parts of suit 9, active from two parts.
    ItemManager* items = ItemManager::getInstance();
    // The templates belong to ItemManager and are shared by every item of that ID, so the suit
    // numbers set here outlast the view and are put back to 0 at the end of the test.
    for (uint16_t id : {1001, 1002}) {
        ItemTemplete* templ = items->getItemTempleteByID(id);
        ASSERT_NE(nullptr, templ) << id;
        templ->setSuitID(9);
    }
    table("item/suit.xml", "suits", "<set id=\"9\" group=\"1001,1002\"><activate needAmount=\"2\"/></set>\n");
    // Dropped after the table is replaced, so that the manager made at the next use reads suit 9
    // from the new text.
    JN_SuitEquipmentMgr::destroyInstance();
    place(0, 10);
    wearAt(0, 1, 1001, 1);
    place(1, 11);
    wearAt(1, 1, 1001, 1);
    // The second general wears both parts, which meets needAmount 2. Slots 1 and 3 are holders 0
    // and 2, so holder 1 between them must stay empty. The first general has one part and gets no
    // effect.
    wearAt(1, 3, 1002, 1);
    QD_LayerEqCompare* view = open(0);
    EXPECT_EQ(1u, view->getItemHolder(0)->getChildrenCount()) << "one part: the icon only";
    view->moveToIndex(1);
    ASSERT_EQ(2u, view->getItemHolder(0)->getChildrenCount()) << "the icon and the effect";
    EXPECT_NE(nullptr, engine::extension::CCBLiveNodes::find(
                               static_cast<engine::CCNode*>(view->getItemHolder(0)->getChildren()->objectAtIndex(1))))
            << "a glow that never rests";
    EXPECT_EQ(2u, view->getItemHolder(2)->getChildrenCount());
    EXPECT_EQ(0u, view->getItemHolder(1)->getChildrenCount());
    view->moveToIndex(0);
    EXPECT_EQ(1u, view->getItemHolder(0)->getChildrenCount()) << "the holder is emptied first";
    for (uint16_t id : {1001, 1002}) items->getItemTempleteByID(id)->setSuitID(0);
}

TEST_F(EqCompareView, SwipesAndHeadTapsThroughTheTouchDispatcher)
{
    place(0, 10);
    place(1, 11);
    place(2, 12);
    QD_LayerEqCompare* view = open(0);
    frames(0.3);
    // The card row spans x 20-320 at y 330-750; the first move past the
    // threshold only starts the drag. Leftward drags start on the right.
    auto swipe = [&](float distance, float lastStep) {
        const float from = distance > 0 ? 310 : 30;
        const float start = distance > 0 ? 280 : 60;
        touchBegin(0, from, 540);
        touchMove(0, start, 540);
        touchMove(0, start - distance + lastStep, 540);
        touchMove(0, start - distance, 540);
        touchEnd(0, start - distance, 540);
        frames(0.5);
    };
    struct Step {
        float distance, lastStep;
        int selected;
    };
    // The steps share one view, and each starts on the page the previous one left, so their order
    // matters. With pages 300 wide, 30 is 10%, 75 is 25% and 160 is about 53%.
    const Step steps[] = {
        {75, 0.4f, 0},  // a quarter page held still: snaps back
        {75, 20, 1},    // the same released while moving: next general
        {30, 20, 1},    // a tenth of a page always snaps back
        {160, 0.4f, 2}, // held past half a page: moves on
        {75, 20, 2},    // on the last general: stays
        {-75, -20, 1},  // back with a flick
    };
    for (const Step& s : steps) {
        swipe(s.distance, s.lastStep);
        EXPECT_EQ(s.selected, view->getSelected()) << s.distance << " " << s.lastStep;
        EXPECT_FLOAT_EQ(-300.f * s.selected, cards(view)->getPositionX()) << s.distance;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == s.selected, cards(view)->getChildByTag(i)->isVisible()) << i;
        EXPECT_TRUE(view->getHead(s.selected)->getSelectMark()->isVisible());
    }
    // A tap on the third head (cell 2 of the row at (20, 820), 120 wide).
    touchBegin(1, 20 + 120 * 2 + 60, 880);
    touchEnd(1, 20 + 120 * 2 + 60, 880);
    frames(0.3);
    EXPECT_EQ(2, view->getSelected());
    EXPECT_FLOAT_EQ(-600, cards(view)->getPositionX());
    EXPECT_FALSE(view->getHead(1)->getSelectMark()->isVisible());
    EXPECT_TRUE(view->getHead(2)->getSelectMark()->isVisible());
    EXPECT_FALSE(view->getDestiny(0)->isVisible()) << "kind 12 has no destiny";
}

TEST_F(EqCompareView, DetailReplyOpensTheViewOverTheScreenAndCloseBringsItBack)
{
    auto* record = new QD_DataTeamCompare();
    record->setRoleID(77);
    record->m_strRoleName = "Riva";
    for (uint16_t type : {10, 11}) {
        auto* ger = new GerData();
        ger->setGerID(type);
        ger->setGerTypeID(type);
        record->getGerArray()->addObject(ger);
        ger->release();
    }
    installGameTestSeams();
    QD_SceneTeamCompare* screen = QD_SceneTeamCompare::create(record, false);
    ASSERT_NE(nullptr, screen);
    scene->addChild(screen);
    engine::CCArray* column = screen->getEnemyPos()->getChildren();
    ASSERT_NE(nullptr, column);
    QD_NodeTeamCompare* pressed = nullptr;
    // The rows are in the order of the generals array, and the loop keeps the last match.
    for (engine::CCObject* child : *column)
        if (auto* row = dynamic_cast<QD_NodeTeamCompare*>(child)) pressed = row;  // the kind 11 row
    ASSERT_NE(nullptr, pressed);
    // Generals 1 (kind 10) and 2 (kind 11); 2 goes to position 4, 1 to 3;
    // one lieutenant of kind 12; bonuses 1250 and 300.
    Bytes body;
    body.u32(77).u16(4).raw({'R', 'i', 'v', 'a'}).u16(30).u64(1).u16(2);
    playertest::gerRecord(body, 1, 10, 0, 1, 1, 1);
    playertest::gerRecord(body, 2, 11, 0, 1, 1, 1);
    // The positions arrive as general 2 at 4, then general 1 at 3. The view orders by position, so
    // general 1 is head 0 and general 2 is head 1; the pressed kind 11 row therefore opens on
    // index 1.
    body.u16(0).u16(2).u64(2).u8(4).u64(1).u8(3).u16(1250).u16(300).u16(1).u16(12);
    // The view takes the screen out of the scene, so this reference keeps the screen valid for the
    // parent checks below.
    screen->retain();
    lineuptest::deliver(pressed, 10443, body);
    frame();
    QD_LayerEqCompare* view = nullptr;
    for (engine::CCObject* child : *scene->getChildren())
        if (auto* v = dynamic_cast<QD_LayerEqCompare*>(child)) view = v;
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(nullptr, screen->getParent()) << "the view stands in the screen's place";
    EXPECT_EQ(1, view->getSelected());
    EXPECT_EQ(2, view->getHeadCount());
    EXPECT_STREQ("Riva", view->getTitle()->getString());
    EXPECT_STREQ("(+12.5%)", view->getAidAtk()->getString());
    EXPECT_STREQ("(+3.0%)", view->getAidHp()->getString());
    view->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(scene, screen->getParent());
    screen->release();
    record->release();
}

TEST_F(EqCompareView, EachFigureHasItsNameBesideIt)
{
    // Level, attack, life and fight power read as on the own line-up page:
    // each value has its name on its left, on the same line.
    place(0, 10);
    QD_LayerEqCompare* view = open(0);
    ASSERT_NE(nullptr, view);
    const std::pair<const char*, engine::CCLabelTTF*> rows[] = {
        {"等级", view->getLevel()}, {"攻击", view->getAttack()}, {"生命", view->getLife()}, {"战力", view->getFightPower()}};
    for (const auto& row : rows) {
        engine::CCLabelTTF* name = testsupport::findLabel(view, row.first);
        ASSERT_NE(nullptr, name) << row.first;
        // World boxes let labels under different parents be compared. The name must end at or
        // before the value's left edge, with a gap of less than 20 points, and their middles may
        // differ by 3.
        const engine::CCRect nameBox = testsupport::worldBox(name), valueBox = testsupport::worldBox(row.second);
        EXPECT_LE(nameBox.getMaxX(), valueBox.getMinX()) << row.first;
        EXPECT_GT(nameBox.getMaxX() + 20, valueBox.getMinX()) << row.first << " stands beside its value";
        EXPECT_NEAR(testsupport::midY(nameBox), testsupport::midY(valueBox), 3) << row.first;
    }
}

}  // namespace
