// The mute list over the chat window, and the chat texts too long for one
// frame, against the fake game server.

#include <gtest/gtest.h>

#include "label_nodes/CCLabelTTF.h"

#include "ChatFixture.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/QD_LayerGagList.h"
#include "features/social/QD_NodeGagUnit.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using chattest::Line;

// These tests mute speakers through the chat manager, open the mute list over the chat window and
// compare three things: the rows shown, the chat lines left visible and the frames that reached
// the fake server. Muting sends a frame and hides the speaker's lines. Lifting a mute sends
// another, marks the list dirty and drops the row at the next refresh, while the chat beneath is
// refilled after the list closes. The last test measures the longest chat text that still fits a
// frame.
class GagList : public chattest::ChatTest {
protected:
    QD_LayerChatList* openChat()
    {
        QD_LayerChatList* list = QD_LayerChatList::create();
        if (list) scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
        return list;
    }
    /// The row names the list's table shows, top first.
    static std::vector<std::string> rowNames(QD_LayerGagList* gag)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < gag->getRowCount(); ++i) {
            engine::extension::CCTableViewCell* cell = gag->getTable()->cellAtIndex(i);
            // A cell without children is skipped, so the result can be shorter than getRowCount().
            if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) continue;
            if (auto* row = dynamic_cast<QD_NodeGagUnit*>(cell->getChildren()->objectAtIndex(0)))
                out.push_back(row->getName());
        }
        return out;
    }
};

TEST_F(GagList, ItListsTheMutedNamesAndLiftingOneBringsTheSpeakerBackAfterItCloses)
{
    Line a, b, c;
    a.name = "Wren";
    b.name = "Moss";
    c.name = "Grey";
    deliver(chat(), 12609, chattest::recent(1, {a, b, c}));
    chat()->cs_gag_one("Moss");
    chat()->cs_gag_one("Grey");
    // The repeat still sends a frame, which is why three mutes are counted below although the list
    // holds two names.
    chat()->cs_gag_one("Grey");  // held once
    QD_LayerChatList* list = openChat();
    ASSERT_NE(list, nullptr);
    // Three lines came in and two speakers are muted, so Wren's line is left.
    EXPECT_EQ(list->getShownMessages()->count(), 1u);

    list->onGogClicked(nullptr, 0);
    auto* gag = dynamic_cast<QD_LayerGagList*>(list->getSubLayer());
    ASSERT_NE(gag, nullptr) << "pushed over the chat window";
    EXPECT_EQ(gag->getParent(), list);
    EXPECT_EQ(rowNames(gag), (std::vector<std::string>{"Moss", "Grey"}));

    engine::extension::CCTableViewCell* cell = gag->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* row = static_cast<QD_NodeGagUnit*>(cell->getChildren()->objectAtIndex(0));
    row->onDelClick(nullptr);
    // The frames are counted from the start of the test, so the unmute is at index 3.
    const auto frames = receivedFrames(4);  // three mutes, then the unmute
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3].id, 12605);
    // The name travels as a two-byte length, high byte first, and then its bytes.
    EXPECT_EQ(frames[3].body, (testsupport::ByteVector{0, 4, 'M', 'o', 's', 's'}));
    EXPECT_TRUE(gag->isDirty());
    this->frames(0.1);
    EXPECT_EQ(rowNames(gag), std::vector<std::string>{"Grey"}) << "the row is gone at the refresh";
    EXPECT_EQ(list->getShownMessages()->count(), 1u) << "the chat waits for the list to close";

    gag->onCloseClick(nullptr);
    this->frames(0.1);
    EXPECT_EQ(list->getSubLayer(), nullptr);
    EXPECT_EQ(list->getShownMessages()->count(), 2u) << "Moss's line is back";
}

TEST_F(GagList, AnEmptyMuteListShowsAnEmptyTableThatSaysSo)
{
    QD_LayerGagList* gag = QD_LayerGagList::create();
    ASSERT_NE(gag, nullptr);
    scene->addChild(gag);
    EXPECT_EQ(gag->getRowCount(), 0u);
    EXPECT_EQ(gag->numberOfCellsInTableView(gag->getTable()), 0u);
    ASSERT_NE(gag->getEmptyNote(), nullptr);
    EXPECT_TRUE(gag->getEmptyNote()->isVisible());
    EXPECT_STREQ(gag->getEmptyNote()->getString(), "没有被屏蔽的训练师");

    Line a;
    a.name = "Wren";
    deliver(chat(), 12609, chattest::recent(1, {a}));
    chat()->cs_gag_one("Wren");
    // The mute was made outside this window, so the test asks for the redraw itself.
    gag->onResetWnd();
    EXPECT_EQ(gag->getRowCount(), 1u);
    EXPECT_FALSE(gag->getEmptyNote()->isVisible()) << "a muted speaker's row stands in its place";
}

TEST_F(GagList, ATextLongerThanOneFrameIsRefusedBeforeSending)
{
    QD_LayerChatList* list = openChat();
    ASSERT_NE(list, nullptr);
    // 65528 is the first length refused. A frame's two-byte length also counts its 5 header bytes,
    // and the body adds 3 before the text: 5 + 3 + 65527 = 65535, the largest value two bytes
    // hold.
    for (size_t length : {size_t{65528}, size_t{70000}}) {
        list->getEditBox()->setText(std::string(length, 'a').c_str());
        list->onCommitClicked(nullptr, 0);
        EXPECT_EQ(toastText(), "内容太长了") << length;
        clearPopups();
    }
    list->getEditBox()->setText(std::string(65527, 'a').c_str());
    list->onCommitClicked(nullptr, 0);
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u) << "only the text that fits went out";
    EXPECT_EQ(frames[0].id, 12601);
    EXPECT_EQ(frames[0].body.size(), 1u + 2u + 65527u);
}

}  // namespace
