// The note an empty list shows in the middle of its frame: added hidden over
// the frame's rows, shown with its text only while the list has no row.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "ui/widgets/EmptyListNote.h"

namespace emptylistnotetest {

// Exercises a helper that puts one label in the centre of a list's frame and switches it on by row
// count. The first test checks the label as added: parent, hidden state, text, place and z-order.
// The second drives a single label through several calls, so each step starts from the text the
// one before left behind.
class EmptyListNote : public gametest::GameWindowTest {};

TEST_F(EmptyListNote, StandsHiddenInTheMiddleOfItsFrameOverTheRows)
{
    EXPECT_EQ(nullptr, emptylistnote::add(nullptr, "暂无"));
    engine::CCLayer* frame = engine::CCLayer::create();
    frame->setContentSize(engine::CCSize(600, 400));
    engine::CCNode* row = engine::CCNode::create();
    frame->addChild(row);
    engine::CCLabelTTF* note = emptylistnote::add(frame, "暂无");
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(frame, note->getParent());
    EXPECT_FALSE(note->isVisible());
    EXPECT_STREQ("暂无", note->getString());
    // Half of the 600 x 400 content size, so the frame must be given its size before the note is
    // added.
    EXPECT_FLOAT_EQ(300, note->getPositionX());
    EXPECT_FLOAT_EQ(200, note->getPositionY());
    EXPECT_GT(note->getZOrder(), row->getZOrder());
}

TEST_F(EmptyListNote, ShowsOnlyWithoutRowsAndKeepsItsTextWhenGivenNone)
{
    engine::CCLayer* frame = engine::CCLayer::create();
    engine::CCLabelTTF* note = emptylistnote::add(frame, "暂无");
    ASSERT_NE(nullptr, note);
    struct Step {
        unsigned int rows;
        const char* text;
        bool shown;
        const char* reads;
    };
    // The order matters: text passed along with 3 rows is not taken over, and the null text of the
    // last step brings back the words of the first.
    const Step steps[] = {{0, "没有好友", true, "没有好友"},
                          {3, "没有邀请", false, "没有好友"},
                          {0, nullptr, true, "没有好友"}};
    for (const Step& s : steps) {
        emptylistnote::show(note, s.rows, s.text);
        EXPECT_EQ(s.shown, note->isVisible()) << s.rows;
        EXPECT_STREQ(s.reads, note->getString()) << s.rows;
    }
    // A null note has to be tolerated; the check is simply that the call returns.
    emptylistnote::show(nullptr, 0, "x");
}

}  // namespace emptylistnotetest
