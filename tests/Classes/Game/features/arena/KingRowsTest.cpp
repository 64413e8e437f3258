// The rows of the tournament fight lists and the king rank list: a fight
// row's names, winner, first-build timeline and replay button; the text rows
// picked by the record's class and Type; the one- and two-line cells; the rank
// row's place, scores and own-row tint.

#include <gtest/gtest.h>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "LadderKit.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKingRankUnit.h"
#include "features/arena/QD_LayerRpUnit.h"
#include "features/championship/QD_NodeUnitOnesShow.h"

namespace {

using mainscenetest::Body;

// Builds the fight records that the row tests turn into list rows. The top bit of type says who
// won: set means a, clear means b. With isNew left false a row shows its winner at once; true
// makes the first row built from the record play its timeline. The record carries that flag, so
// tests reuse one record to see what a second row does.
QD_KingFightUnit* fight(const std::string& a, const std::string& b, uint8_t type, uint64_t uid, bool isNew = false)
{
    QD_KingFightUnit* unit = QD_KingFightUnit::create();
    unit->nameA = a;
    unit->nameB = b;
    unit->setType(type);
    unit->setFightReplayUID(uid);
    unit->setIsNew(isNew);
    return unit;
}

/// The first control button under `node`, or null.
engine::extension::CCControl* controlIn(engine::CCNode* node)
{
    // Depth first, with the node itself tested before its children, so a control passed in is
    // returned as it is. The node must not be null.
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) return control;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* found = controlIn(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

// Compares channel by channel, as the colour is a plain struct of three bytes.
bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

/// The first sprite under `node` (a nine-slice sprite's first slice), or null.
engine::CCSprite* firstSprite(engine::CCNode* node)
{
    // Unlike controlIn, this does not test the node itself. Each child is tested and then searched
    // before its next sibling, so the result is the first sprite in tree order.
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(child)) return sprite;
        if (engine::CCSprite* found = firstSprite(child)) return found;
    }
    return nullptr;
}

// A node that never had a child may have no array at all; that counts as 0, so empty rows can be
// checked the same way as filled ones.
unsigned int childCount(engine::CCNode* node) { return node->getChildren() ? node->getChildren()->count() : 0; }

// The king manager is a singleton that keeps the fight chosen for replay. It is destroyed after
// each test, before the base fixture goes, so that no test starts with another's choice.
class KingRows : public laddertest::LadderTest {
protected:
    void TearDown() override
    {
        QD_KingDataManager::destroyInstance();
        LadderTest::TearDown();
    }
};

TEST_F(KingRows, AFightRowNamesTheFightersAndItsWinner)
{
    const struct {
        // 0x83 and 0x03 differ only in the top bit and name different winners, while 0x7F has
        // every other bit set and still gives the second fighter. The low seven bits therefore
        // have no say in the result.
        uint8_t type;
        const char* winner;
    } cases[] = {{0x83, "胜利方: Ash"}, {0x03, "胜利方: Birch"}, {0x81, "胜利方: Ash"}, {0x7F, "胜利方: Birch"}};
    for (const auto& c : cases) {
        QD_LayerRpUnit* row = QD_LayerRpUnit::create(fight("Ash", "Birch", c.type, 5));
        ASSERT_NE(nullptr, row);
        // The type is cast to int in the message because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ("Ash 对阵 Birch", std::string(row->getFighterLabel()->getString())) << int(c.type);
        EXPECT_EQ(c.winner, std::string(row->getWinerLabel()->getString())) << int(c.type);
        EXPECT_TRUE(row->getWinerLabel()->isVisible());
        // These records are not new, so the waiting label is hidden from the start.
        EXPECT_FALSE(row->getWaitLabel()->isVisible());
        EXPECT_GT(row->getUnitSize().height, 0.0f);
    }
    // Empty names are accepted and leave just the separator with its spaces.
    QD_LayerRpUnit* unnamed = QD_LayerRpUnit::create(fight("", "", 0x01, 5));
    ASSERT_NE(nullptr, unnamed);
    EXPECT_EQ(" 对阵 ", std::string(unnamed->getFighterLabel()->getString()));
    // At 300 characters the name would overrun a small fixed text buffer; the label has to hold
    // all of it after the prefix.
    const std::string longName(300, 'x');
    QD_LayerRpUnit* longRow = QD_LayerRpUnit::create(fight(longName, "B", 0x81, 5));
    EXPECT_EQ("胜利方: " + longName, std::string(longRow->getWinerLabel()->getString())) << "nothing is cut";
}

// Building the row starts the timeline and clears the flag on the record. A list that builds its
// rows anew therefore does not replay the announcement, because the next row finds the flag
// already false.
TEST_F(KingRows, AFightJustAnnouncedPlaysItsTimelineOnceThenShowsTheWinnerAtOnce)
{
    QD_KingFightUnit* announced = fight("Ash", "Birch", 0x82, 9, true);
    QD_LayerRpUnit* first = QD_LayerRpUnit::create(announced);
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(announced->getIsNew());
    ASSERT_NE(nullptr, first->getTimelines()->getRunningSequence());
    EXPECT_STREQ("Default Timeline", first->getTimelines()->getRunningSequence()->getName());
    EXPECT_TRUE(first->getWaitLabel()->isVisible());
    // Actions run only for nodes on a running scene, so the timeline stands at its start until the
    // row is added here.
    scene->addChild(first);
    // Stops as soon as no sequence is running; 30 frames of 0.1 seconds allow the timeline about
    // three seconds.
    for (int i = 0; i < 30 && first->getTimelines()->getRunningSequence(); ++i) frame(0.1);
    EXPECT_TRUE(first->getWinerLabel()->isVisible()) << "the timeline ends on the winner";
    EXPECT_FALSE(first->getWaitLabel()->isVisible());

    // The same record with a new row: no sequence starts, and the winner is visible without a
    // single frame.
    QD_LayerRpUnit* again = QD_LayerRpUnit::create(announced);
    EXPECT_EQ(nullptr, again->getTimelines()->getRunningSequence());
    EXPECT_TRUE(again->getWinerLabel()->isVisible());
    EXPECT_FALSE(again->getWaitLabel()->isVisible());
    first->removeFromParentAndCleanup(true);
}

// A row picks its layout from the record's class first and then from its Type. Type 2 is a stage
// header and 3 the champion line; neither layout has a winner label, and neither record counts as
// a fight.
TEST_F(KingRows, TextRowsTakeTheLayoutOfTheirTypeAndAnythingElseStaysEmpty)
{
    // This 2 is the argument of the header text and has nothing to do with the Type 2 passed to
    // create below.
    const std::string header = kingtext::stageHeader(2);
    QD_LayerRpUnit* headerRow = QD_LayerRpUnit::create(QD_KingFightUnitDescrible::create(2, header));
    ASSERT_NE(nullptr, headerRow);
    EXPECT_EQ(header, headerRow->getFighterLabel()->getString());
    EXPECT_EQ(nullptr, headerRow->getWinerLabel());
    QD_LayerRpUnit* champion = QD_LayerRpUnit::create(QD_KingFightUnitDescrible::create(3, "恭喜Ash获得了本轮的冠军"));
    ASSERT_NE(nullptr, champion);
    EXPECT_EQ(std::string("恭喜Ash获得了本轮的冠军"), champion->getFighterLabel()->getString());
    EXPECT_FALSE(sameColour(headerRow->getFighterLabel()->getColor(), champion->getFighterLabel()->getColor()))
            << "the header and the champion line have layouts of their own";
    EXPECT_EQ(nullptr, champion->getFight());

    // Types the client does not know, and records of other classes, load nothing.
    engine::CCObject* empties[] = {QD_KingFightUnitDescrible::create(0, "x"), QD_KingFightUnitDescrible::create(1, "x"),
                                   QD_KingFightUnitDescrible::create(4, "x"), QD_KingFightUnitDescrible::create(5, "x"),
                                   QD_KingFightUnitDescrible::create(255, "x"), QD_KingRankUnit::create()};
    for (engine::CCObject* record : empties) {
        // The values sit on both sides of 2 and 3, plus the byte's maximum, and the last record is
        // of another class. Each still yields a row, but one without children or labels and with
        // height 0, so callers need not check for null.
        QD_LayerRpUnit* row = QD_LayerRpUnit::create(record);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(0u, childCount(row));
        EXPECT_EQ(nullptr, row->getFighterLabel());
        EXPECT_EQ(0.0f, row->getUnitSize().height);
    }

    // Null is not treated like an unknown record: it gives a row with the size 600 by 80 but no
    // fight, so a row's size can be had before there is any data.
    QD_LayerRpUnit* measure = QD_LayerRpUnit::create(nullptr);
    ASSERT_NE(nullptr, measure);
    EXPECT_EQ(600.0f, measure->getUnitSize().width);
    EXPECT_EQ(80.0f, measure->getUnitSize().height);
    EXPECT_EQ(nullptr, measure->getFight());
}

// One press does three things: it shows the waiting state, stores the record in the manager and
// sends the fight's id. The record is kept by pointer, so the test compares identity and not
// contents.
TEST_F(KingRows, TheReplayButtonAsksForTheFightThenKeepsItForTheReplay)
{
    QD_KingFightUnit* shown = fight("Ash", "Birch", 0x81, 0x0A0B0C0D0E0F1011ull);
    // All eight bytes of the id differ, so a cut to 32 bits or a wrong byte order would show in
    // the sent body.
    QD_LayerRpUnit* row = QD_LayerRpUnit::create(shown);
    ASSERT_NE(nullptr, row);
    engine::extension::CCControl* button = controlIn(row);
    ASSERT_NE(nullptr, button);
    EXPECT_FALSE(button->getSwallowsTouches()) << "a drag that starts on the button scrolls the list";
    button->sendActionsForControlEvents(engine::extension::CCControlEventTouchUpInside);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(shown, QD_KingDataManager::getInstance()->getNowReplayData());
    const auto sent = sentBodies(QD_KingDataManager::kReplayRequest);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(Body().u64(0x0A0B0C0D0E0F1011ull).bytes, sent[0]);

    // A row without a fight has nothing to replay.
    QD_KingDataManager::getInstance()->setNowReplayData(nullptr);
    QD_LayerRpUnit* measure = QD_LayerRpUnit::create(nullptr);
    // The stored fight was cleared just before, so finding null afterwards shows that this click
    // stored nothing. The request count stays at 1, from the first press.
    measure->onClickReport(nullptr, 0);
    EXPECT_EQ(nullptr, QD_KingDataManager::getInstance()->getNowReplayData());
    EXPECT_EQ(1u, sentBodies(QD_KingDataManager::kReplayRequest).size());
}

TEST_F(KingRows, TextCellsShowOneOrTwoLinesByKind)
{
    const struct {
        // Kind 1 has one line and ignores a second text; kind 0 has two, and a null second text
        // becomes an empty line.
        int kind;
        const char* text1;
        const char* text2;
        const char* line1;
        const char* line2;  // null: the cell has no second line
        float height;
    } cases[] = {
            // The two-name cell stands in the championship's name list, whose
            // rows take the one-line height: its names sit side by side.
            {1, "Ash", nullptr, "Ash", nullptr, 50},
            {1, "Ash", "ignored", "Ash", nullptr, 50},
            {0, "Ash", "Birch", "Ash", "Birch", 50},
            {0, "Ash", nullptr, "Ash", "", 50},
            {0, "", "", "", "", 50},
    };
    for (const auto& c : cases) {
        QD_NodeUnitOnesShow* cell = QD_NodeUnitOnesShow::create(c.kind, c.text1, c.text2);
        ASSERT_NE(nullptr, cell) << c.kind;
        EXPECT_STREQ(c.line1, cell->getLabelDes()->getString()) << c.kind;
        // A null line2 means the label must not exist, which is different from the empty string,
        // where it exists and shows nothing.
        if (c.line2)
            EXPECT_STREQ(c.line2, cell->getLabelDes2()->getString()) << c.kind;
        else
            EXPECT_EQ(nullptr, cell->getLabelDes2()) << c.kind;
        EXPECT_EQ(c.height, cell->getNodeSize().height) << c.kind;
    }
    EXPECT_NE(nullptr, QD_NodeUnitOnesShow::create(1, "one line"));
    // Kinds just outside 0 and 1, and larger ones, give an empty cell of height 0 instead of null.
    for (int kind : {-1, 2, 6, 255}) {
        QD_NodeUnitOnesShow* cell = QD_NodeUnitOnesShow::create(kind, "x", "y");
        ASSERT_NE(nullptr, cell) << kind;
        EXPECT_EQ(0u, childCount(cell)) << kind;
        EXPECT_EQ(0.0f, cell->getNodeSize().height) << kind;
    }
}

// The index counts from 0 and the place from 1, so index 63 is shown as 64. A score of 0 or below
// is shown as a dash, but the total is always a number, even 0. The total 4000000000 is above the
// signed 32-bit limit of 2147483647, so it has to be printed as unsigned.
TEST_F(KingRows, ARankRowShowsPlaceScoresAndTotalAndTintsThePlayersOwn)
{
    const struct {
        const char* name;
        uint32_t total;
        int16_t scores[3];
        unsigned int index;
        const char* items[4];
        bool own;
    } cases[] = {
            {"Ash", 420, {120, 200, 100}, 0, {"120", "200", "100", "420"}, false},
            {"Myra", 35, {35, -1, -1}, 63, {"35", "-", "-", "35"}, true},
            {"", 0, {0, -1, 0}, 447, {"-", "-", "-", "0"}, false},
            {"Birch", 4000000000u, {-5, 1, 32767}, 511, {"-", "1", "32767", "4000000000"}, false},
    };
    for (const auto& c : cases) {
        QD_KingRankUnit* record = QD_KingRankUnit::create();
        record->name = c.name;
        record->setToatlScore(c.total);
        record->setScore1(c.scores[0]);
        record->setScore2(c.scores[1]);
        record->setScore3(c.scores[2]);
        QD_LayerKingRankUnit* row = QD_LayerKingRankUnit::create();
        ASSERT_NE(nullptr, row);
        // Read before setData, which may tint the board; this is the colour that rows of other
        // players must keep.
        const engine::ccColor3B layoutColour = row->getBoard()->getColor();
        row->setData(record, c.index);
        EXPECT_EQ(std::to_string(c.index + 1), row->getLevelLabel()->getString());
        EXPECT_STREQ(c.name, row->getNameLabel()->getString());
        // Items 0 to 2 are the three scores and item 3 is the total.
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(c.items[i], row->getItem(i)->getString()) << c.name << " " << i;
        // The board and the slices it is drawn with.
        engine::CCSprite* slice = firstSprite(row->getBoard());
        ASSERT_NE(nullptr, slice);
        // Both are checked because the slices are what gets drawn: a tint that stayed on the board
        // and did not reach them would not be seen.
        for (const engine::ccColor3B& shown : {row->getBoard()->getColor(), slice->getColor()}) {
            if (c.own)
                EXPECT_TRUE(sameColour(shown, engine::ccColor3B{0, 255, 0})) << c.name;
            else
                EXPECT_TRUE(sameColour(shown, layoutColour)) << c.name;
        }
        EXPECT_GT(row->getUnitSize().height, 0.0f);
    }
}

}  // namespace
