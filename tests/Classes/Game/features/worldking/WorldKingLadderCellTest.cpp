// The battlefield's ladder cell: what it shows of a fighter (texts, HP bar
// colour, the protection countdown against the server clock) and what a touch
// does (the checks before an attack, the attack request, the purchase dialog,
// the comparison of the top five).

#include <gtest/gtest.h>

#include "WorldKingKit.h"
#include "model/arena/QD_DataPVPRank.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_NodeWorldKingFighter.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "support/NodeBoxes.h"

namespace {

using worldkingtest::Body;
using worldkingtest::ByteVector;
using worldkingtest::Fighter;
using worldkingtest::serverNow;

// The fixture makes this the player's id. A default Fighter has role id 1 and therefore counts as
// somebody else.
constexpr uint32_t kOwnId = 777;

class WorldKingLadderCell : public worldkingtest::WorldKingTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: it sets the clock and provides the scene and player
        // data used below.
        WorldKingTest::SetUp();
        QD_RoleData::getInstance()->setUID(static_cast<int32_t>(kOwnId));
        m_window = new JN_LayerWorldKingMain();
        m_window->init();
        m_window->autorelease();
        // The cell hangs below a real main window because its touches act on that window, which
        // receives the purchase dialog and remembers the target.
        scene->addChild(m_window);
        m_cell = new JN_NodeWorldKingFighter();
        // The data source is given before init, and the cell still holds no fighter afterwards;
        // show() supplies one.
        ASSERT_TRUE(m_cell->setDataSource(king()));
        ASSERT_TRUE(m_cell->init(nullptr));
        m_cell->autorelease();
        m_window->addChild(m_cell);
        // With three attempts left, touches get past the attempt check unless a test lowers the
        // number.
        king()->getInfo()->setLeftTimes(3);
    }

    /// `f` read from its wire bytes, shown by the cell.
    JN_WorldKingFighter* show(const Fighter& f)
    {
        // The fighter goes through its wire form, so the tests also cover the reading. The
        // returned object is autoreleased and must not be released by the caller.
        Body b;
        worldkingtest::fighter(b, f);
        SerBuffer buffer = worldkingtest::bufferOf(b.bytes);
        auto* fighter = new JN_WorldKingFighter();
        fighter->read(&buffer);
        fighter->autorelease();
        m_cell->setNewData(fighter);
        return fighter;
    }

    static bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    JN_LayerWorldKingMain* m_window = nullptr;
    JN_NodeWorldKingFighter* m_cell = nullptr;
};

TEST_F(WorldKingLadderCell, ShowsTheFightersServerNameRankLevelAndFullPower)
{
    Fighter f;
    // The angle brackets must appear as typed, so the name is not treated as markup.
    f.name = "岩<b>";
    f.server = 12;
    f.rank = 4;
    f.level = 61;
    // Five thousand million is above 4294967295, the largest unsigned 32-bit number, so power
    // squeezed into 32 bits anywhere on the way would show a different text.
    f.power = 5000000000ULL;
    show(f);
    EXPECT_STREQ("[12区]岩<b>", m_cell->getNameLabel()->getString());
    EXPECT_STREQ("4", m_cell->getRankLabel()->getString());
    EXPECT_STREQ("61", m_cell->getLevelLabel()->getString());
    EXPECT_STREQ("5000000000", m_cell->getPowerLabel()->getString());
    EXPECT_TRUE(m_cell->getOtherMark()->isVisible());
    EXPECT_FALSE(m_cell->getSelfMark()->isVisible());

    // The same cell is filled again, so showing one mark must also hide the other left from the
    // previous fighter.
    f.roleId = kOwnId;
    show(f);
    EXPECT_TRUE(m_cell->getSelfMark()->isVisible());
    EXPECT_FALSE(m_cell->getOtherMark()->isVisible());
}

/// The attack button stands inside the cell's frame with a margin, under
/// the life bar rather than on it.
TEST_F(WorldKingLadderCell, TheAttackButtonStandsInsideTheCellUnderTheLifeBar)
{
    using testsupport::worldBox;
    Fighter f;
    f.rank = 2;
    show(f);
    engine::CCNode* frame = m_cell->getOtherMark();
    ASSERT_TRUE(frame->isVisible());
    // The search starts at the frame for other fighters, so it also proves that the button is that
    // frame's descendant.
    engine::CCNode* attack = testsupport::findNode(
            frame, [](engine::CCNode* node) { return dynamic_cast<engine::CCMenuItemImage*>(node) != nullptr; });
    ASSERT_NE(nullptr, attack);
    EXPECT_GE(testsupport::marginInside(worldBox(attack), worldBox(frame)), 6);
    ASSERT_NE(nullptr, m_cell->getHpBar());
    EXPECT_GE(testsupport::gapBelow(worldBox(attack), worldBox(m_cell->getHpBar())), 6);
}

TEST_F(WorldKingLadderCell, TheHpBarIsBlueFromFiftyYellowFromTenAndRedBelow)
{
    // Each threshold is tried at its value and one below, 50 with 49 and 10 with 9. One cell shows
    // all the cases in turn, so each colour has to replace the previous one.
    const struct {
        int hp;
        engine::ccColor3B colour;
    } cases[] = {{100, {0, 0, 255}}, {50, {0, 0, 255}}, {49, {255, 255, 0}},
                 {10, {255, 255, 0}}, {9, {255, 0, 0}}, {0, {255, 0, 0}}};
    ASSERT_NE(nullptr, m_cell->getHpBar());
    for (const auto& c : cases) {
        Fighter f;
        f.hp = c.hp;
        show(f);
        EXPECT_TRUE(sameColour(c.colour, m_cell->getHpBar()->getColor())) << c.hp;
        // The bar draws in its picture's colour.
        EXPECT_TRUE(sameColour(c.colour, m_cell->getHpBar()->getSprite()->getColor())) << c.hp;
        // A bar may have no vertices, and then there is no first one to look at.
        if (m_cell->getHpBar()->getVertexCount() > 0) {
            const engine::ccColor4B drawn = m_cell->getHpBar()->getVertexData()[0].colors;
            EXPECT_TRUE(drawn.r == c.colour.r && drawn.g == c.colour.g && drawn.b == c.colour.b) << c.hp;
        }
        EXPECT_FLOAT_EQ(static_cast<float>(c.hp), m_cell->getHpBar()->getPercentage()) << c.hp;
    }
}

TEST_F(WorldKingLadderCell, TheProtectionCountdownShowsTheSecondsLeftCentredUntilTheyRunOut)
{
    engine::CCLabelAtlas* countdown = m_cell->getCountdown();
    ASSERT_NE(nullptr, countdown) << "the digit sheet fonts/number2.png";
    EXPECT_EQ(m_cell->getCountdownHolder(), countdown->getParent());
    Fighter f;
    f.canBeAttacked = serverNow() + 12;
    show(f);
    frames(0.1);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_STREQ("12", countdown->getString());
    // Two digits of 46 each make a width of 92, and half of that to the left gives x at -46. With
    // one digit the width is 46 and x becomes -23.
    EXPECT_FLOAT_EQ(2 * 46.0f, countdown->getContentSize().width);
    EXPECT_FLOAT_EQ(-46.0f, countdown->getPosition().x);
    EXPECT_FLOAT_EQ(-24.0f, countdown->getPosition().y);

    // The clock jumps three seconds while only 0.02 seconds of frames pass, so the number has to
    // come from the server clock and not from adding up frame times.
    serverNow() += 3;
    frames(0.02);
    EXPECT_STREQ("9", countdown->getString()) << "redrawn every frame, not every second";
    EXPECT_FLOAT_EQ(-23.0f, countdown->getPosition().x);
    // Together with the three seconds above this reaches the end time exactly. Zero seconds left
    // hides the countdown instead of showing "0".
    serverNow() += 9;
    frames(0.02);
    EXPECT_FALSE(countdown->isVisible()) << "a protection ending this second";
}

TEST_F(WorldKingLadderCell, TouchesCheckSelfAttemptsAndProtectionBeforeTheAttack)
{
    Fighter own;
    own.roleId = kOwnId;
    show(own);
    m_cell->onFightClick(nullptr);
    EXPECT_EQ("不能与自己战斗", shownToast());
    dropToast();

    Fighter rival;
    rival.roleId = 0x0a0b0c0d;
    rival.rank = 0x10203;  // the rank goes on the wire as its low 16 bits
    rival.name = "林";
    // The target stays protected through the next three touches, so each different reaction also
    // proves which check comes first.
    rival.canBeAttacked = serverNow() + 30;
    show(rival);
    king()->getInfo()->setLeftTimes(0);
    m_cell->onFightClick(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorldKingBuyTimes*>(m_window->getSubLayer()))
            << "no attempt left opens the purchase, even against a protected target";
    EXPECT_EQ("", shownToast());

    king()->getInfo()->setLeftTimes(2);
    // One second ahead of the clock is enough to block the player's own attack. An end time equal
    // to the clock, set further down, no longer blocks, and the target's protection is checked
    // next.
    king()->getInfo()->setCanAtkTime(static_cast<int>(serverNow() + 1));
    m_cell->onFightClick(nullptr);
    EXPECT_EQ("您处于保护状态，无法攻击其他玩家，请稍后再试。", shownToast());
    dropToast();

    king()->getInfo()->setCanAtkTime(static_cast<int>(serverNow()));
    m_cell->onFightClick(nullptr);
    EXPECT_EQ("该玩家处于保护状态，无法被攻击，请稍后再试。", shownToast());
    dropToast();
    EXPECT_FALSE(waitingShown());

    serverNow() += 30;  // the target's protection ends this very second
    m_cell->onFightClick(nullptr);
    EXPECT_TRUE(waitingShown());
    // A single request in the whole list shows that none of the refused touches sent anything.
    EXPECT_EQ((std::vector<uint16_t>{13619}), sentSoFar());
    // The rank 0x10203 keeps only 0x0203, which is written as the bytes 2 and 3 after the four of
    // the role id.
    EXPECT_EQ((ByteVector{0x0a, 0x0b, 0x0c, 0x0d, 0x02, 0x03}), sentBody(13619));
    // The window keeps the target's id and name from the moment of the attack, so they stay
    // available once the request is out.
    EXPECT_EQ(0x0a0b0c0du, m_window->getTarget()->getRoleID());
    EXPECT_EQ("林", m_window->getTargetName());
}

TEST_F(WorldKingLadderCell, ADisabledCellComparesOthersButNotThePlayer)
{
    // Disabling the cell does not switch off touches; it turns them from an attack into a
    // comparison, with its own refusal for the player.
    m_cell->setEnabled(false);
    Fighter own;
    own.roleId = kOwnId;
    show(own);
    m_cell->onFightClick(nullptr);
    EXPECT_EQ("不能对比自己", shownToast());
    dropToast();

    Fighter rival;
    rival.roleId = 9;
    // Protection concerns attacks only, so a target protected for another 100 seconds can still be
    // compared without a toast.
    rival.canBeAttacked = serverNow() + 100;
    show(rival);
    m_cell->onFightClick(nullptr);
    EXPECT_EQ((std::vector<uint16_t>{13637}), sentSoFar());
    EXPECT_EQ((ByteVector{0, 0, 0, 9}), sentBody(13637));
    EXPECT_EQ("", shownToast());
}

TEST_F(WorldKingLadderCell, AnEmptyCellIgnoresTouches)
{
    // No fighter has been shown yet, so both handlers have to return before reading one, with no
    // toast and no request.
    m_cell->onFightClick(nullptr);
    m_cell->buyFightTimes(nullptr);
    EXPECT_EQ("", shownToast());
    EXPECT_TRUE(sentSoFar().empty());
}

}  // namespace
