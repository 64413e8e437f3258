/*
 * Checks how the action table is read from XML: which elements and ids are accepted, how effects
 * and the cut-in attach to an action, and how long names and a missing file are handled. The table
 * is a singleton, so a test that supplies its own XML goes through tableOf, which rebuilds it, and
 * TearDown destroys it for the next test.
 */
#include "model/battle/QD_ActionData.h"

#include <gtest/gtest.h>

#include <string>

#include "model/battle/QD_Action.h"
#include "Classes/Game/ui/frame/GameWindowTest.h"

namespace {

/// The action table over the compiled sample resources; a test may put its
/// own table in the writable folder, which the file lookup tries first.
class ActionTable : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        QD_ActionData::destroyInstance();
        GameWindowTest::TearDown();
    }
    // Loads `xml` as the action table. The order matters: the file is written, the file lookup is
    // reset so that it forgets paths it has already resolved, and the old table is destroyed so
    // that getInstance builds a new one. Pointers to the earlier table or its actions are invalid
    // afterwards.
    QD_ActionData* tableOf(const std::string& xml)
    {
        writable.write("Res/xml/action/action.xml", xml);
        engine::CCFileUtils::purgeFileUtils();
        QD_ActionData::destroyInstance();
        return QD_ActionData::getInstance();
    }
};

TEST_F(ActionTable, TheSampleTableHasTheFixedIdsAndItsCutIn)
{
    QD_ActionData* table = QD_ActionData::getInstance();
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101}) {
        const QD_Action* action = table->getActionByID(static_cast<unsigned char>(id));
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->getActionID(), id);
    }
    EXPECT_EQ(table->getActionByID(200), nullptr) << "an id no element carries gives null";

    const QD_Action* skill = table->getActionByID(10);
    ASSERT_NE(skill->getKillCutIn(), nullptr);
    EXPECT_EQ(skill->getKillCutIn()->name, "efc_cutin.ccbi");
    EXPECT_EQ(skill->getKillCutIn()->effectType, 50) << "the chance in percent";
    ASSERT_EQ(skill->getEffects().size(), 2u);
    EXPECT_EQ(skill->getEffects()[0].effectType, kEffectFlyToTargets);
    EXPECT_EQ(skill->getEffects()[1].effectType, kEffectAtOpposingSide);
    EXPECT_EQ(table->getActionByID(2)->getActionFlipName(), "attack_flip");
    EXPECT_EQ(table->getActionByID(2)->getMoveType(), 1);
    EXPECT_FLOAT_EQ(table->getActionByID(2)->getMoveTime(), 0.2f);
}

TEST_F(ActionTable, FirstRowOfAnIdServesAndTheLastCutInReplacesTheFirst)
{
    QD_ActionData* table = tableOf(R"(<root>
  <action actionID="3" actionName="first" actionType="2" actionTime="0.25" moveTime="0.5" moveType="7">
    <speffect effectName="a.ccbi" effectStartTime="0.1" effectTime="0.2" effectType="2" sound="s.wav" flipType="1" actionturnmove="1"/>
    <effect effectName="cut1.ccbi" effectTime="1" ccbirate="10"/>
    <speffect effectName="b.ccbi" effectType="0"/>
    <effect effectName="cut2.ccbi" effectTime="2.5" sound="x.wav" ccbirate="100"/>
  </action>
  <action actionID="3" actionName="second"/>
  <action actionID="300" actionName="not a byte"/>
  <action actionID="-1" actionName="not a byte"/>
  <other actionID="4"/>
</root>)");
    // Five elements leave one action: the second id 3 is a duplicate, 300 and -1 do not fit an
    // unsigned byte, and "other" is not an action element.
    ASSERT_EQ(table->size(), 1u);
    const QD_Action* action = table->getActionByID(3);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getActionName(), "first");
    EXPECT_EQ(action->getActionType(), 2);
    EXPECT_FLOAT_EQ(action->getActionTime(), 0.25f);
    ASSERT_EQ(action->getEffects().size(), 2u);
    const QD_ActionEffect& a = action->getEffects()[0];
    EXPECT_EQ(a.name, "a.ccbi");
    EXPECT_FLOAT_EQ(a.startTime, 0.1f);
    EXPECT_FLOAT_EQ(a.effectTime, 0.2f);
    EXPECT_EQ(a.sound, "s.wav");
    EXPECT_EQ(a.flipType, 1);
    EXPECT_EQ(a.turnMove, 1);
    EXPECT_EQ(action->getEffects()[1].name, "b.ccbi") << "file order";
    ASSERT_NE(action->getKillCutIn(), nullptr);
    EXPECT_EQ(action->getKillCutIn()->name, "cut2.ccbi");
    // For a cut-in, effectType holds the ccbirate attribute; for an speffect it holds the
    // attribute effectType.
    EXPECT_EQ(action->getKillCutIn()->effectType, 100);
    EXPECT_FLOAT_EQ(action->getKillCutIn()->effectTime, 2.5f);
    // 300 cut to a byte would be 44, so a null here shows that the id was refused and not wrapped.
    EXPECT_EQ(table->getActionByID(44), nullptr);
    EXPECT_EQ(table->getActionByID(4), nullptr) << "only \"action\" elements";
}

TEST_F(ActionTable, OverlongNamesAreCutAndAnUnreadableFileGivesAnEmptyTable)
{
    const std::string longName(300, 'n');
    QD_ActionData* table = tableOf("<root><action actionID=\"1\" actionName=\"" + longName
                                   + "\"><speffect effectName=\"" + longName + "\" sound=\"" + longName
                                   + "\"/></action></root>");
    const QD_Action* action = table->getActionByID(1);
    ASSERT_NE(action, nullptr);
    // Of the 300 characters, action names and sounds keep 79 and effect names keep 99.
    EXPECT_EQ(action->getActionName().size(), 79u);
    EXPECT_EQ(action->getEffects()[0].name.size(), 99u);
    EXPECT_EQ(action->getEffects()[0].sound.size(), 79u);

    // A failed load also drops the rows held before it, so `action` above must not be used after
    // this call.
    EXPECT_FALSE(table->loadFile("xml/action/missing.xml"));
    EXPECT_EQ(table->size(), 0u);
    EXPECT_EQ(table->getActionByID(1), nullptr);
}

}  // namespace
