// The broadcast header: its seven pushes, the queue shown one message at a
// time at a tenth of the strip per second, templates with placeholders, the
// fixed sentences in their colours, the close button and hostile bodies.

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "MainSceneKit.h"
#include "model/campaign/QD_ChapterData.h"
#include "../../../Common/DataFilesFixture.h"
#include "model/campaign/QD_ChapterManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelTTF.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "model/main/QD_HeadMessage.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "model/main/QD_MessageSpItem.h"
#include "platform/CCFileUtils.h"
#include "model/base/NSGameHelper.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "support/HangBound.h"
#include "support/TempDirs.h"

namespace mainscenetest {
namespace {

using engine::CCNode;

/// One shown label: its text and colour.
struct Piece {
    std::string text;
    int r, g, b;
    // Text and all three colour channels must match, so a right sentence in a wrong colour still
    // fails.
    bool operator==(const Piece& o) const { return std::tie(text, r, g, b) == std::tie(o.text, o.r, o.g, o.b); }
};
// GoogleTest finds this operator when it prints a Piece, so a failed list comparison shows texts
// and colours instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << '"' << p.text << "\" (" << p.r << "," << p.g << "," << p.b << ")";
}
// White is the colour expected of plain template text and of most filled-in values; the three
// helpers below give the colours expected of names, places and the item 1003 used in these tests.
Piece std_(const std::string& text) { return {text, 255, 255, 255}; }
Piece name(const std::string& text) { return {text, 255, 99, 0}; }
Piece green(const std::string& text) { return {text, 0, 255, 0}; }
Piece star5(const std::string& text) { return {text, 255, 160, 0}; }

// Puts a header of its own on the test's bare scene, without the main scene, and feeds it frames
// either directly through push() or over the socket. Its message and chapter tables are small ones
// written per test, so the expected sentences depend on those and otherwise only on the sample
// item and general data.
class WarningHeader : public MainSceneTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: the scene the header is added to comes from it.
        MainSceneTest::SetUp();
        // Test templates and the campaign's first chapter come before the
        // sample resources.
        std::filesystem::create_directories(files.path() + "/xml/chapter");
        write("xml/chapter/chapterlist.xml",
              "<root><chapter id=\"1\" number=\"1\" name=\"第一章\"/><chapter id=\"2\" name=\"第二章\"/></root>");
        write("xml/chapter/chapter_1.xml", "<root><Dungeon ID=\"4\" Name=\"草原\"/><Dungeon ID=\"5\" Name=\"森林\"/></root>");
        // Templates 1 to 4 are well formed, with [s], [r] and [q] as placeholders and 4 having
        // none. Templates 10 and 11 break off inside a placeholder, and 12 puts 600 characters
        // before its only one. Id 999, used below, is deliberately absent.
        write("xml/head_notice_message.xml",
              "<root>"
              "<message><mesid>1</mesid><messtr>服务器将在[s]分钟后维护</messtr></message>"
              "<message><mesid>2</mesid><messtr>恭喜[r]获得了[q]！</messtr></message>"
              "<message><mesid>3</mesid><messtr>[r]连胜[s]场[s]</messtr></message>"
              "<message><mesid>4</mesid><messtr>欢迎</messtr></message>"
              "<message><mesid>10</mesid><messtr>abc[</messtr></message>"
              "<message><mesid>11</mesid><messtr>abc[s</messtr></message>"
              "<message><mesid>12</mesid><messtr>" + std::string(600, 'x') + "[s]</messtr></message>"
              "</root>");
        // The temporary directory goes to the front of the list, not in place of it: the item and
        // general tables still have to be found in the sample resources behind it.
        std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        paths.insert(paths.begin(), files.path() + "/");
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        header = QD_LayerWarningHeader::create();
        ASSERT_NE(header, nullptr);
        scene->addChild(header);
    }
    /// Writes the table and its scrambled ".xb" twin (the sample chapter
    /// tables ship with one, and the reader prefers it).
    void write(const std::string& file, const std::string& text)
    {
        // Both files hold the same table, so it does not matter which one is read. The name must
        // end in a four-character extension: the last four characters are cut off, turning
        // "head_notice_message.xml" into "head_notice_message.xb". Each stream is a temporary,
        // closed and flushed at the end of its statement, before anything reads the file.
        const std::string plain = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + text + "\n";
        std::ofstream(files.path() + "/" + file) << plain;
        std::ofstream(files.path() + "/" + file.substr(0, file.size() - 4) + ".xb", std::ios::binary)
                << datafiles::scrambled(plain);
    }
    /// The labels of the message shown, in order.
    std::vector<Piece> shown() const
    {
        // A message is a chain of labels, each piece being the first child of the piece before it,
        // so the walk goes down child 0 until a label has none. With no message on the strip the
        // result is empty.
        std::vector<Piece> pieces;
        for (CCNode* node = header->getCurrentLabel(); node;) {
            auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
            if (!label) break;
            const engine::ccColor3B c = label->getColor();
            pieces.push_back({label->getString(), c.r, c.g, c.b});
            node = label->getChildrenCount() > 0 ? static_cast<CCNode*>(label->getChildren()->objectAtIndex(0))
                                                 : nullptr;
        }
        return pieces;
    }
    /// Pushes the frame to the header as the dispatcher does.
    void push(uint16_t id, const Body& body) { deliver(header, id, body.bytes); }
    /// Seconds the message now shown takes to cross and leave the strip.
    float crossing() const
    {
        // The first label starts with its middle half its width right of the strip, and the whole
        // message has to pass the left edge, at a tenth of the strip per second. With a strip of
        // 500 and a single label of 100 that is (500 + 50 + 100) / 50 = 13 seconds. It measures
        // the message shown at the time of the call, so there must be one.
        const float width = header->getScrollView()->getViewSize().width;
        return (width + header->getCurrentLabel()->getContentSize().width / 2 + header->getMessageWidth()) /
               (width / 10);
    }

    testsupport::TempDir files;
    QD_LayerWarningHeader* header = nullptr;  // owned by the scene
};

TEST_F(WarningHeader, TheStripFramesItsMessagesAndTakesNoDrag)
{
    push(10301, Body().str("第一条公告"));
    // No frame has run since the push: the first message gets its label while its frame is being
    // handled.
    ASSERT_NE(header->getCurrentLabel(), nullptr);
    // Messages cross the strip by themselves; a finger on it drags nothing.
    EXPECT_FALSE(header->getScrollView()->isTouchEnabled());
    // Messages start and end outside the strip, so without clipping their text would be drawn
    // beyond its edges.
    EXPECT_TRUE(header->getScrollView()->isClippingToBounds());
}

TEST_F(WarningHeader, ItReceivesItsSevenPushesThroughTheSocket)
{
    sentSoFar();  // the connection is open
    // The first seven are the header's own pushes; the eighth has an id it does not take and is
    // sent last, so a count of 7 below also shows that it was ignored.
    const std::vector<std::pair<uint16_t, Body>> pushes{
        {10212, Body().str("a").u32(1003).u8(1).u16(5).u16(1)}, {10301, Body().str("hello")},
        {10307, Body().u16(4)}, {10308, Body().u16(1).u16(1).u8(241).u8(5)}, {30001, Body().str("a").u8(1).u32(10)},
        {30002, Body().str("a").u16(1).u16(0).u16(10)}, {30003, Body().str("a").u16(1003).u8(0).u8(2)},
        {10302, Body().str("not for the header")}};
    for (const auto& p : pushes) ASSERT_TRUE(server.push(p.first, p.second.bytes));
    // Frames deliver what the receive thread has read; wait for it, bounded.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (header->getQueueCount() < 7 && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop may end before the eighth push has been delivered; these frames give it time to
    // arrive, and to be counted if the header took it by mistake. They are too short for the first
    // message to leave the strip.
    frames(0.2);
    EXPECT_EQ(header->getQueueCount(), 7u);
    EXPECT_EQ(header->getCurrentMessage()->getType(), 10212) << "arrival order";
}

TEST_F(WarningHeader, MessagesShowOneAtATimeFromRightOfTheStripAtATenthOfItsWidthPerSecond)
{
    EXPECT_FALSE(header->getLayoutRoot()->isVisible()) << "hidden until a message comes";
    push(10301, Body().str("第一条公告"));
    push(10301, Body().str("第二条"));
    EXPECT_TRUE(header->getLayoutRoot()->isVisible());
    // The count includes the message being shown, not only those waiting behind it.
    EXPECT_EQ(header->getQueueCount(), 2u);
    ASSERT_NE(header->getCurrentLabel(), nullptr);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("第一条公告")});
    const float width = header->getScrollView()->getViewSize().width;
    const float start = header->getCurrentLabel()->getPositionX();
    // The position is the label's middle, so its left edge starts exactly at the strip's right
    // edge: for a strip of 500 and a label of 100, at 550.
    EXPECT_FLOAT_EQ(start, width + header->getCurrentLabel()->getContentSize().width / 2);
    // Taken now because crossing() follows the current label, which will be another one once the
    // next message starts.
    const float seconds = crossing();
    frame(0);
    frames(1.0);
    EXPECT_NEAR(start - header->getCurrentLabel()->getPositionX(), width / 10, width / 10 * 0.05);
    // With the second already run this stops 0.3 seconds before the crossing ends; the 0.5 seconds
    // after it go 0.2 past the end, enough for the next message to start.
    frames(seconds - 1.3);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("第一条公告")}) << "still crossing";
    frames(0.5);
    EXPECT_EQ(header->getQueueCount(), 1u);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("第二条")}) << "the next starts when the first has left";
    EXPECT_EQ(header->getScrollView()->getContainer()->getChildrenCount(), 1u) << "the first label is gone";
    // crossing() now measures the second message, which has already been moving for a moment, so
    // 0.3 seconds more is ample for it to leave.
    frames(crossing() + 0.3);
    EXPECT_EQ(header->getQueueCount(), 0u);
    EXPECT_EQ(header->getCurrentMessage(), nullptr);
}

TEST_F(WarningHeader, AMissingTemplateIsSkippedAtOnceAndAKnownOneShows)
{
    push(10307, Body().u16(999));
    EXPECT_EQ(header->getQueueCount(), 0u) << "nothing to show: finished at once";
    // The missing template now waits behind a shown message, so it is skipped when its turn comes
    // instead of on arrival. Only the last one is left, which is why the count is 1.
    push(10301, Body().str("A"));
    push(10307, Body().u16(999));
    push(10307, Body().u16(4));
    frames(crossing() + 0.2);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("欢迎")}) << "the missing one was skipped";
    EXPECT_EQ(header->getQueueCount(), 1u);
}

TEST_F(WarningHeader, TemplatesTakeTheirParametersInPlaceholderOrderAndColour)
{
    // A body is the template id, the number of parameters, then the parameters. Tags 241 to 244
    // carry integers of 1, 2, 4 and 8 bytes, 245 a yes or no, 246 a string; items and generals
    // come as records with a two-byte id. Such an id starts with a byte below the tags (10616 is
    // 0x2978), so the two kinds can be told apart. Item rank 12 is expected as "[完美]" with "+2".
    struct Case {
        Body body;
        std::vector<Piece> expected;
    } cases[] = {
        {Body().u16(1).u16(1).u8(241).u8(5), {std_("服务器将在"), std_("5"), std_("分钟后维护")}},
        {Body().u16(2).u16(2).u8(246).str("小明").put(10616, 2).u16(1003).u8(1).u8(12).u16(1),
         {std_("恭喜"), name("小明"), std_("获得了"), star5("[完美] 龙鳞铠甲 +2"), std_("！")}},
        // Three placeholders, two parameters: the third shows nothing.
        {Body().u16(3).u16(2).u8(246).str("小明").u8(242).u16(60000),
         {name("小明"), std_("连胜"), std_("60000"), std_("场")}},
        // More parameters than placeholders: the rest are not shown.
        {Body().u16(1).u16(3).u8(243).u32(7).u8(244).u64(8).u8(245).u8(1), {std_("服务器将在"), std_("7"), std_("分钟后维护")}},
        // An unknown record id ends the list: the placeholder shows nothing.
        {Body().u16(1).u16(2).put(0x1234, 2).u8(241).u8(9), {std_("服务器将在"), std_("分钟后维护")}},
        // A parameter cut short ends the list as well.
        {Body().u16(1).u16(2).u8(244).u32(1), {std_("服务器将在"), std_("分钟后维护")}},
        {Body().u16(1).u16(1).u8(246).u16(9).u8('a'), {std_("服务器将在"), std_("分钟后维护")}},
        // A missing item template leaves a space.
        {Body().u16(1).u16(1).put(10616, 2).u16(7777).u8(1).u8(0).u16(1), {std_("服务器将在"), std_(" "), std_("分钟后维护")}},
        // Placeholders cut short at the end, and a long template.
        {Body().u16(10).u16(1).u8(241).u8(1), {std_("abc")}},
        {Body().u16(11).u16(1).u8(241).u8(1), {std_("abc")}},
        {Body().u16(12).u16(1).u8(241).u8(1), {std_(std::string(600, 'x')), std_("1")}},
    };
    for (const Case& c : cases) {
        // Each case needs a new header: on the old one the previous message would still be
        // crossing, and shown() would return that instead of the case's own.
        QD_LayerWarningHeader* fresh = QD_LayerWarningHeader::create();
        scene->addChild(fresh);
        // The scene owns the old header, so the pointer must move on to the new one before it is
        // used again.
        header->removeFromParentAndCleanup(true);
        header = fresh;
        push(10308, c.body);
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(WarningHeader, ATemplateMakesLabelsOnlyForThePlaceholdersItHas)
{
    // Three placeholders and thousands of parameters: each parameter is one
    // small record in the queue, but only three of them become labels (a
    // label per parameter froze the game for seconds).
    constexpr int kParameters = 3000;
    Body body;
    body.u16(3).u16(kParameters);
    // The values run 0, 1, 2 and so on, so the three shown pieces prove that the first three
    // parameters were used, in order.
    for (int i = 0; i < kParameters; ++i) body.u8(241).u8(i % 100);
    // No frame runs between the two counts, so objects made for the message and waiting for
    // autorelease are still counted. The limit allows one object per parameter and 100 for the
    // rest; an extra label per parameter would double the number and exceed it.
    const unsigned int before = engine::CCObject::liveObjectCount();
    push(10308, body);
    const unsigned int made = engine::CCObject::liveObjectCount() - before;
    EXPECT_EQ(shown(), (std::vector<Piece>{name("0"), std_("连胜"), std_("1"), std_("场"), std_("2")}));
    EXPECT_LT(made, kParameters + 100u) << "objects made for one message of " << kParameters << " parameters";
}

TEST_F(WarningHeader, ParametersReadEveryTagAndStopAtAnUnknownRecord)
{
    // Every tag once, both values of 245, then a general's record with rank 2, level 30 and id 10.
    // The unknown id 9999 must end the reading, so the valid value 1 behind it does not appear
    // among the texts.
    Body body;
    body.u8(241).u8(200).u8(242).u16(60000).u8(243).u32(3000000000u).u8(244).u64(5000000000ull).u8(245).u8(1)
        .u8(245).u8(0).u8(246).str("文本").put(10418, 2).u16(2).u16(30).u16(10).put(9999, 2).u8(241).u8(1);
    SerBuffer buffer;
    for (uint8_t byte : body.bytes) buffer.WriteUINT8(byte);
    std::vector<std::string> texts;
    engine::CCObject* parameter = nullptr;
    // Each call takes one parameter off the buffer, and null ends the list.
    while ((parameter = QD_LayerWarningHeader::getStringBuffer(&buffer))) {
        if (auto* text = dynamic_cast<engine::CCString*>(parameter)) {
            texts.push_back(text->getCString());
        } else if (auto* ger = dynamic_cast<QD_MessageSpItem*>(parameter)) {
            EXPECT_EQ(ger->getRewardType(), 1);
            EXPECT_EQ(ger->getRewardValue(), 10);
            EXPECT_EQ(ger->getRewardRank(), 2);
            EXPECT_EQ(ger->getRewardLevel(), 30u);
            EXPECT_EQ(ger->getRewardNum(), 1u);
            texts.push_back("general");
        }
    }
    // The four-byte value is shown as signed: 3000000000 - 4294967296 = -1294967296. The
    // eight-byte one keeps its value.
    EXPECT_EQ(texts, (std::vector<std::string>{"200", "60000", "-1294967296", "5000000000", "是", "否", "文本", "general"}));
}

TEST_F(WarningHeader, FixedSentencesNameThePlayerThePlaceAndTheRewardInTheirColours)
{
    // The 30002 case below sends rank 3 and general 10. Its expected name and colour come from the
    // game's own tables and colour helper, so the case follows the sample data instead of
    // repeating it.
    const std::string evolved = QD_GerManager::getInstance()->getGerRealName(10, 3);
    const engine::ccColor3B gerColour = [] {
        auto* probe = engine::CCLabelTTF::create("x", "Helvetica", 10);
        NSGameHelper::setQualityColor(probe, QD_GerManager::getInstance()->getGerTempleteByID(10)->getGerStar());
        return probe->getColor();
    }();
    // In 10212 the last two numbers are the dungeon and the chapter: 5 and 1 give "第一章-森林", while
    // an unknown dungeon 9 or chapter 7 leaves the green label in place but empty. In 30001 an
    // unknown reward type 9 shows "error" and amount 0, whatever amount was sent. In 30003 the
    // last byte is the rank: 3 shows as "+3", 10 as "[完美]" alone, and 12 as "[完美]" with "+2".
    struct Case {
        uint16_t id;
        Body body;
        std::vector<Piece> expected;
    } cases[] = {
        {10212, Body().str("小明").u32(1003).u8(2).u16(5).u16(1),
         {std_("恭喜 "), name("小明"), std_("，在冒险"), green("第一章-森林"), std_("中，幸运的获得了"), star5("龙鳞铠甲 * 2")}},
        {10212, Body().str("小明").u32(1003).u8(2).u16(9).u16(1),
         {std_("恭喜 "), name("小明"), std_("，在冒险"), green(""), std_("中，幸运的获得了"), star5("龙鳞铠甲 * 2")}},
        {10212, Body().str("小明").u32(1003).u8(2).u16(5).u16(7),
         {std_("恭喜 "), name("小明"), std_("，在冒险"), green(""), std_("中，幸运的获得了"), star5("龙鳞铠甲 * 2")}},
        {30001, Body().str("小红").u8(4).u32(500),
         {std_("恭喜 "), name("小红"), std_(" 在精灵宝藏活动中幸运的获得了极品: "), std_("金币"), std_(" * 500 ")}},
        {30001, Body().str("小红").u8(9).u32(500),
         {std_("恭喜 "), name("小红"), std_(" 在精灵宝藏活动中幸运的获得了极品: "), std_("error"), std_(" * 0 ")}},
        {30002, Body().str("石峻").u16(3).u16(0).u16(10),
         {std_("恭喜"), name("石峻"), std_(",将自己的一只精灵成功进化,获得"), {evolved, gerColour.r, gerColour.g, gerColour.b}}},
        {30003, Body().str("石峻").u16(1003).u8(0).u8(12), {std_("恭喜"), name("石峻"), std_(",成功精炼出"), star5("[完美] 龙鳞铠甲 +2")}},
        {30003, Body().str("石峻").u16(1003).u8(0).u8(10), {std_("恭喜"), name("石峻"), std_(",成功精炼出"), star5("[完美] 龙鳞铠甲")}},
        {30003, Body().str("石峻").u16(1003).u8(0).u8(3), {std_("恭喜"), name("石峻"), std_(",成功精炼出"), star5("龙鳞铠甲 +3")}},
    };
    for (const Case& c : cases) {
        QD_LayerWarningHeader* fresh = QD_LayerWarningHeader::create();
        scene->addChild(fresh);
        header->removeFromParentAndCleanup(true);
        header = fresh;
        push(c.id, c.body);
        EXPECT_EQ(shown(), c.expected) << c.id;
    }
}

TEST_F(WarningHeader, TheCloseButtonHidesTheHeaderWhileMessagesKeepCycling)
{
    // The layout names its button's handler by this string; if it did not resolve, a tap on the
    // close would do nothing.
    EXPECT_NE(header->onResolveCCBCCMenuItemSelector(header, "onCommitClicked"), nullptr);
    push(10301, Body().str("一"));
    push(10301, Body().str("二"));
    header->onCommitClicked(nullptr);
    EXPECT_FALSE(header->isVisible());
    // Hiding must not stop the movement: the first message still leaves on time, and the second
    // one starting does not bring the header back.
    frames(crossing() + 0.2);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("二")});
    EXPECT_FALSE(header->isVisible());
}

TEST_F(WarningHeader, MoreThanFiftyWaitingMessagesDropNewPushes)
{
    // No frame runs between the pushes, so nothing leaves the queue meanwhile. The 51st push finds
    // 50 messages and is taken; the 52nd finds 51 and is dropped, as are the rest.
    for (int i = 0; i < 60; ++i) push(10301, Body().str("m" + std::to_string(i)));
    EXPECT_EQ(header->getQueueCount(), 51u) << "the 52nd push is dropped";
}

TEST_F(WarningHeader, ShortAndEmptyBodiesNeitherCrashNorStopTheQueue)
{
    // For each push id: no body at all, a single byte where a longer field begins, and a string
    // length of 40 with one byte behind it.
    for (uint16_t id : QD_LayerWarningHeader::kPushIds) {
        push(id, Body());
        push(id, Body().u8(0));
        push(id, Body().u16(40).u8(1));
    }
    // Claims 65535 parameters but holds one, a string of 900 bytes of which one is there.
    push(10308, Body().u16(1).u16(65535).u8(246).u16(900).u8('a'));
    push(10301, Body().str("最后"));
    // Whatever the broken bodies left in the queue crosses first, and each message has its own
    // width, so the time is worked out anew every round. The 200 rounds bound the loop if the
    // queue gets stuck; it stops with one message left because crossing() needs a label.
    for (int i = 0; i < 200 && header->getQueueCount() > 1; ++i) frames(crossing() + 0.1, 0.25);
    EXPECT_EQ(shown(), std::vector<Piece>{std_("最后")}) << "the queue kept moving";
}

}  // namespace
}  // namespace mainscenetest
