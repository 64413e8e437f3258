// The treasure house and the firecracker event on the events screen: their
// pages come first, the treasure button counts the free explorations and
// the firecracker button reads the store's icon and name. The status toggle
// the event panels share.

#include <gtest/gtest.h>

#include "TreasureKit.h"
#include "features/treasurehouse/CStatusButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerEventBtn.h"

namespace {

using namespace treasuretest;

// The replies a test delivers before open() are already in the stores when the screen is built.
// open() gives null if the main scene did not start or if its current sub-layer is of another
// type.
class TreasureButtons : public TreasureTest {
protected:
    /// The main scene with the events screen opened as its "onOtherClicked" does.
    QD_LayerAllEvent* open()
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        main->onOtherClicked(nullptr);
        return dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    }
    static QD_LayerEventBtn* button(QD_LayerAllEvent* s, int index)
    {
        // The table hands out a cell only while that cell is in use for a visible row, so null is
        // a normal answer here and the callers assert on it.
        engine::extension::CCTableViewCell* cell = s->getButtonTable()->cellAtIndex(static_cast<unsigned int>(index));
        return cell ? dynamic_cast<QD_LayerEventBtn*>(cell->getChildByTag(QD_LayerAllEvent::kButtonTag)) : nullptr;
    }
};

TEST_F(TreasureButtons, BothEventsLeadThePagesAndTheTreasureBadgeCountsFreeExplorations)
{
    HouseList list;
    list.freeTimes = 3;
    houseReply(13003, listBody(list));
    FireOpen fireOpen;
    fireOpen.icon = "ccbfiles/obj_event_btn_9.ccbi";
    fireReply(13102, fireOpenBody(fireOpen));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    // Index 0 is the treasure house and index 1 the firecracker. The second file name comes from
    // the icon set above, while its name is FireOpen's default, so both must have travelled
    // through the 13102 body.
    EXPECT_EQ("ccbfiles/obj_event_btn_6.ccbi", QD_LayerAllEvent::getBtnFileByIndex(0));
    EXPECT_EQ("宝库", QD_LayerAllEvent::getBtnNameByIndex(0));
    EXPECT_EQ("ccbfiles/obj_event_btn_9.ccbi", QD_LayerAllEvent::getBtnFileByIndex(1));
    EXPECT_EQ("新春爆竹", QD_LayerAllEvent::getBtnNameByIndex(1));
    EXPECT_NE(nullptr, s->getPage(0));
    EXPECT_NE(nullptr, s->getPage(1));

    QD_LayerEventBtn* treasure = button(s, 0);
    ASSERT_NE(nullptr, treasure);
    ASSERT_NE(nullptr, treasure->getNodeTre());
    EXPECT_TRUE(treasure->getNodeTre()->isVisible());
    EXPECT_EQ("3", std::string(treasure->getTreNumber()->getString()));

    // Each reply reaches the store first, then the button.
    const ByteVector explore = exploreBody(false, 0, {Turn{}});
    // One turn uses up one free exploration: the badge goes from 3 to 2.
    houseReply(13007, explore);
    mainscenetest::deliver(treasure, 13007, explore);
    EXPECT_EQ("2", std::string(treasure->getTreNumber()->getString()));
    // The ten-explore request goes through the store before its reply is delivered. After the
    // reply the badge is hidden, although the last count it showed was 2.
    house()->cs_treaHouse_explore_ten();
    const ByteVector ten = exploreBody(true, 0, {});
    houseReply(13010, ten);
    mainscenetest::deliver(treasure, 13010, ten);
    EXPECT_FALSE(treasure->getNodeTre()->isVisible());
    list.freeTimes = 5;
    houseReply(13003, listBody(list));
    mainscenetest::deliver(treasure, 13003, listBody(list));
    EXPECT_TRUE(treasure->getNodeTre()->isVisible());
    EXPECT_EQ("5", std::string(treasure->getTreNumber()->getString()));
}

TEST_F(TreasureButtons, StatusToggleSwapsItsTwoLooksOnlyWhenBothAreSet)
{
    CStatusButton toggle;
    engine::CCNode* first = engine::CCNode::create();
    engine::CCNode* second = engine::CCNode::create();
    toggle.setFirstNode(first);
    toggle.close();
    EXPECT_TRUE(first->isVisible()) << "one look set: nothing changes";
    toggle.setSecondNode(second);
    toggle.close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    toggle.open();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // create() leaves one reference with the autorelease pool, which has not drained yet, and the
    // toggle adds one: 1 + 1 = 2. A larger count would mean that open() or close() retains again.
    EXPECT_EQ(2u, first->retainCount()) << "kept with one reference";
}

}  // namespace
