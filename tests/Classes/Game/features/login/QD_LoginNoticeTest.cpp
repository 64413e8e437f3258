/*
 * Feeds notice replies to the shared notice data and checks the texts it picks, the id its next
 * request carries, and the panel that displays them. A reply is built as raw bytes, wrapped in a
 * SerBuffer and handed to the singleton, and a panel created afterwards shows what the singleton
 * holds. Notices stay in the singleton until it is destroyed, so tests that need a fresh start
 * destroy it first, and teardown does so after each test. The last test compares a rendered frame
 * with a drawn expectation.
 */
#include "features/login/QD_LoginNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/SerBuffer.h"
#include "EntryRoadFixture.h"
#include "ui/frame/RichBox.h"
#include "model/login/QD_PublicNoticeData.h"
#include "shell/main/QD_SceneMain.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/LoginNoticeFrame.h"

namespace {

using testsupport::ByteVector;
using testsupport::RoadScenario;

/// A 10303 body as the client reads it (the bytes after the message id).
SerBuffer bodyOf(const ByteVector& bytes)
{
    SerBuffer buffer;
    buffer.m_vecData = bytes;
    return buffer;
}

class LoginNotice : public gametest::EntryRoadFixture {
protected:
    void TearDown() override
    {
        // The notice data outlives a single test; left in place, its notices would show up in the
        // next one.
        QD_PublicNoticeData::destroyInstance();
        EntryRoadFixture::TearDown();
    }
    void receive(const ByteVector& bytes)
    {
        // A named local is needed because the handler takes a pointer to the buffer.
        SerBuffer body = bodyOf(bytes);
        QD_PublicNoticeData::getInstance()->sc_message_notice(&body);
    }
    // Notices have to be received before this call for the new panel to show them. The running
    // scene owns the panel. The null check is an EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    QD_LoginNotice* show()
    {
        QD_LoginNotice* notice = QD_LoginNotice::create();
        EXPECT_NE(notice, nullptr);
        running()->addChild(notice);
        frame();
        return notice;
    }
    // Thirty lines, enough to overflow the title box as well as the content box. Each ends in a
    // slash and an n, two ordinary characters and not a newline, and the box's content is expected
    // to hold them unchanged.
    static std::string longText()
    {
        std::string text;
        for (int i = 0; i < 30; ++i) text += "第" + std::to_string(i + 1) + "条：精灵世界的新活动开始了/n";
        return text;
    }
};

TEST_F(LoginNotice, TheReplyNamesTheTitleAndTheContentAndKeepsEachIdsFirstText)
{
    struct Case {
        ByteVector body;
        const char* top;
        const char* content;
        size_t notices;
        const char* what;
    };
    ByteVector three = RoadScenario::notices({3, 4, 5}, {{3, "甲"}, {4, "乙"}, {5, "丙"}});
    ByteVector cut = RoadScenario::notices({1, 2}, {{1, "甲"}, {2, "乙"}});
    cut.resize(cut.size() - 2);  // the second notice's text is cut short
    ByteVector overCount = RoadScenario::notices({1, 2}, {{1, "甲"}});
    // Index 11 is reached past the two-byte id count and two ids of four bytes each; it is the low
    // byte of the two-byte notice count that follows.
    overCount[2 + 8 + 1] = 9;  // nine notices announced, one present
    // The first announced id picks the title and the second the content. The count is of notices
    // held, not of ids: {1} with two notices gives 2, while 7 sent twice gives 1.
    const Case cases[] = {
        {RoadScenario::notices({1, 2}, {{1, "标题"}, {2, "内容"}}), "标题", "内容", 2, "two ids"},
        {RoadScenario::notices({1}, {{1, "标题"}, {2, "内容"}}), "标题", "", 2, "one id: only the title"},
        {RoadScenario::notices({}, {{0, "零号"}, {2, "内容"}}), "零号", "零号", 2, "no ids: both name notice 0"},
        {three, "甲", "乙", 3, "ids after the second are read and dropped"},
        {RoadScenario::notices({7, 7}, {{7, "先"}, {7, "后"}}), "先", "先", 1, "an id sent twice keeps its first text"},
        {cut, "甲", "", 1, "a cut notice ends the reading"},
        {overCount, "甲", "", 1, "a count beyond the bytes keeps the notices read whole"},
        {{}, "", "", 0, "empty body"},
        {{0xff}, "", "", 0, "garbage"},
        {{0x00, 0x05, 0x00}, "", "", 0, "ids cut short"},
    };
    for (const Case& c : cases) {
        // Notices from the row before would otherwise remain and upset both the texts and the
        // count.
        QD_PublicNoticeData::destroyInstance();
        receive(c.body);
        // Fetched after the reset, as an instance pointer taken before destroyInstance would no
        // longer be valid.
        QD_PublicNoticeData* data = QD_PublicNoticeData::getInstance();
        EXPECT_EQ(data->getTopNotice(), c.top) << c.what;
        EXPECT_EQ(data->getContentNotice(), c.content) << c.what;
        EXPECT_EQ(data->getNoticeCount(), c.notices) << c.what;
    }
}

TEST_F(LoginNotice, TheRequestCarriesTheLargestHeldId)
{
    QD_PublicNoticeData* data = QD_PublicNoticeData::getInstance();
    data->cs_message_notice();
    // The larger id comes first, so sending the last id received, 5, would be told apart from
    // sending the largest, 9.
    receive(RoadScenario::notices({9, 5}, {{9, "a"}, {5, "b"}}));
    data->cs_message_notice();
    // Both frames must have arrived before they are indexed below.
    ASSERT_TRUE(sent(10302, 2));
    const auto frames = scenario.framesWithId(10302);
    // With no notice held the id is 0. It travels as four bytes with the highest first, so 9
    // becomes 0, 0, 0, 9.
    EXPECT_EQ(frames[0].body, (ByteVector{0, 0, 0, 0}));
    EXPECT_EQ(frames[1].body, (ByteVector{0, 0, 0, 9}));
}

TEST_F(LoginNotice, TheBoxesShowTheNoticesAtTheirContainersSizesWithArrowsOnlyForLongTexts)
{
    receive(RoadScenario::notices({1, 2}, {{1, "<prop ffffff00-24>标题"}, {2, longText()}}));
    QD_LoginNotice* notice = show();
    ASSERT_NE(notice->getTitleBox(), nullptr);
    ASSERT_NE(notice->getContentBox(), nullptr);
    EXPECT_EQ(notice->getTitleBox()->getRbContent()->text, "<prop ffffff00-24>标题");  // markup as it came
    EXPECT_EQ(notice->getContentBox()->getRbContent()->text, longText());
    // The texts keep a margin of 12 from their frames' edges.
    EXPECT_FLOAT_EQ(notice->getTitleBox()->getContentSize().width, 496);
    // With 12 taken off at both sides, 496 by 96 belongs to a frame of 520 by 120, and 496 by 446
    // to one of 520 by 470.
    EXPECT_FLOAT_EQ(notice->getTitleBox()->getContentSize().height, 96);
    EXPECT_FLOAT_EQ(notice->getContentBox()->getContentSize().width, 496);
    EXPECT_FLOAT_EQ(notice->getContentBox()->getContentSize().height, 446);
    // The Top arrows belong to the title box and the Notice arrows to the content box; each pair
    // depends on its own text.
    EXPECT_FALSE(notice->getTopUp()->isVisible());
    EXPECT_FALSE(notice->getTopDown()->isVisible());
    EXPECT_TRUE(notice->getNoticeUp()->isVisible());
    EXPECT_TRUE(notice->getNoticeDown()->isVisible());

    // The other way round.
    QD_PublicNoticeData::destroyInstance();
    receive(RoadScenario::notices({1, 2}, {{1, longText()}, {2, "短"}}));
    // A new panel is made for the new notices, and the old one goes first so that a single panel
    // is in the scene.
    notice->removeFromParentAndCleanup(true);
    notice = show();
    EXPECT_TRUE(notice->getTopUp()->isVisible());
    EXPECT_TRUE(notice->getTopDown()->isVisible());
    EXPECT_FALSE(notice->getNoticeUp()->isVisible());
    EXPECT_FALSE(notice->getNoticeDown()->isVisible());
}

TEST_F(LoginNotice, EnteringTheGameRunsTheMainScene)
{
    QD_LoginNotice* notice = show();
    // No notice was received here, so the button must work on an empty panel too. The scene change
    // is looked for after a frame has run.
    notice->onClickEnterGame(nullptr, 0);
    frame();
    EXPECT_NE(QD_SceneMain::runningMainScene(), nullptr);
    EXPECT_EQ(find<QD_LoginNotice>(), nullptr);
}

TEST_F(LoginNotice, ScreenshotWithAShortTitleAndAScrollingContent)
{
    using testsupport::layoutframe::hasInk;
    receive(RoadScenario::notices({1, 2}, {{1, "服务器公告"}, {2, longText()}}));
    show();
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    // Saved ahead of the checks, so the picture exists even when one of them fails.
    testsupport::saveFrameForInspection(actual, ".notice");

    namespace notice = testsupport::loginnotice;
    // The colours are worked out from a backdrop pixel of the real frame, and the expected picture
    // is built on that same pixel.
    const notice::Fills fill = notice::fills(actual.at(5, 5));
    testsupport::Frame expected = notice::expectedFrame(actual.at(5, 5));
    // Text and arrows are tested for being drawn at all, each against the fill colour behind it.
    EXPECT_TRUE(hasInk(actual, notice::kHeading, fill.box)) << "the heading";
    EXPECT_TRUE(hasInk(actual, notice::kTitle, fill.frame)) << "the title notice";
    EXPECT_TRUE(hasInk(actual, notice::kContent, fill.frame)) << "the content notice";
    EXPECT_TRUE(hasInk(actual, notice::kButton, fill.box)) << "the enter button";
    EXPECT_TRUE(hasInk(actual, notice::kContentUp, fill.box)) << "the content's up arrow";
    EXPECT_TRUE(hasInk(actual, notice::kContentDown, fill.box)) << "the content's down arrow";
    // The short title shows no arrows: their places are compared.
    for (testsupport::Frame* frame : {&actual, &expected}) notice::maskVariableParts(*frame, true);
    // The same parts were masked in both pictures, so what is compared here is the layout around
    // them.
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
