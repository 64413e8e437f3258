/*
 * Drives the chat model through its requests and server replies and checks the message lists, the
 * mute list, the send cooldown, the templates and the bytes sent. Live pushes (12603) all end up
 * in the list of channel 1, while recent messages (12609) go to the channel they name. The
 * cooldown compares the server clock with the time of the last accepted message and needs the
 * interval table. Replies are also cut at every length, because a message may enter a list only
 * once it has been read whole.
 */
#include "model/social/QD_ChatDataManager.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/social/ChatFixture.h"
#include "support/LogCapture.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using chattest::Line;
using testsupport::ByteVector;

class ChatModel : public chattest::ChatTest {
protected:
    // The first row of this table supplies the cooldown, so it has to be in place before the model
    // first asks for the limit.
    void limitTable(const std::string& rows) { table("talk_interval.xml", "talk", rows); }
    /// Ids and bodies received after the first `skip` frames, waiting for `count` in all.
    std::vector<std::pair<uint16_t, ByteVector>> sent(size_t count, size_t skip = 0)
    {
        std::vector<std::pair<uint16_t, ByteVector>> out;
        const auto frames = receivedFrames(count);
        // If fewer frames than `skip` arrived the loop does not run and the result is empty.
        for (size_t i = skip; i < frames.size(); ++i) out.emplace_back(frames[i].id, frames[i].body);
        return out;
    }
    void templates(const std::string& rows) { table("description/chat_content.xml", "chats", rows); }
};

TEST_F(ChatModel, LoadingAsksTheMuteListThenTheRecentMessagesOfChannelsOneAndThree)
{
    chat()->onLoadingScene();
    // The order is part of the check: the mute list is asked for first, then one request for each
    // channel with the channel as its single body byte.
    EXPECT_EQ(sent(3), (std::vector<std::pair<uint16_t, ByteVector>>{{12606, {}}, {12608, {1}}, {12608, {3}}}));
}

TEST_F(ChatModel, SendingShowsTheIndicatorAndTheAcceptedReplyStartsTheCooldownOnTheServerClock)
{
    limitTable("<talk limit=\"10\"/><talk limit=\"99\"/>");
    EXPECT_EQ(chat()->getLimitSeconds(), 10) << "the first row";
    chat()->cs_talk_world(1, "hi");
    EXPECT_TRUE(waiting());
    // The body is the channel in one byte, the text length in two and then the text itself.
    ASSERT_EQ(sent(1), (std::vector<std::pair<uint16_t, ByteVector>>{{12601, {0x01, 0x00, 0x02, 'h', 'i'}}}));
    // The frame starts with its total length, which counts the length field too: 2 + 1 + 2 + 5 =
    // 10, or 00 0A. The bytes 31 39 are the id 12601.
    EXPECT_EQ(testsupport::FakeGameServer::frame(12601, {0x01, 0x00, 0x02, 'h', 'i'}),
              (ByteVector{0x00, 0x0A, 0x00, 0x31, 0x39, 0x01, 0x00, 0x02, 0x68, 0x69}));
    EXPECT_TRUE(chat()->talkCDFinished()) << "nothing accepted yet";

    deliver(chat(), 12602, Bytes().u8(1).u8(1));
    EXPECT_FALSE(waiting());
    // The cooldown runs from the accepted reply and by the server's clock, not from the moment of
    // sending.
    EXPECT_EQ(chat()->getLastSendTime(), static_cast<int>(kNow));
    EXPECT_EQ(chat()->getLeftCDTime(), 10);
    EXPECT_FALSE(chat()->talkCDFinished());
    chattest::serverNow() = kNow + 9;
    EXPECT_FALSE(chat()->talkCDFinished());
    EXPECT_EQ(chat()->getLeftCDTime(), 1);
    // The tenth second already counts as finished: with a limit of 10, one second is left at 9 and
    // none at 10.
    chattest::serverNow() = kNow + 10;
    EXPECT_TRUE(chat()->talkCDFinished());
    EXPECT_EQ(chat()->getLeftCDTime(), 0);
    chattest::serverNow() = kNow + 25;
    EXPECT_TRUE(chat()->talkCDFinished());
    // The remaining time is not held at 0. After 25 seconds it is 10 - 25 = -15, so code that
    // displays it has to expect negative numbers.
    EXPECT_EQ(chat()->getLeftCDTime(), -15);
}

TEST_F(ChatModel, RefusalsToastTheirTextAndUnknownCodesAreOnlyLogged)
{
    // An empty text marks a code without a toast; the loop uses the same emptiness to decide
    // whether a log line is expected.
    const std::vector<std::pair<uint8_t, std::string>> cases = {
        {2, "钻石不足"}, {3, "说话太快了"}, {4, "内容太长了"}, {5, "等级太低，未解锁该功能"}, {6, "被GM禁言了"},
        {0, ""},         {7, ""},           {255, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        clearPopups();
        // No message is sent here, so the indicator is raised by hand for the reply to close.
        QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        testsupport::LogCapture log;
        deliver(chat(), 12602, Bytes().u8(c.first));
        EXPECT_FALSE(waiting());
        EXPECT_EQ(toastText(), c.second);
        EXPECT_EQ(log.contains("talk error code " + std::to_string(c.first)), c.second.empty());
        // A refused message must not start the cooldown, or the player would have to wait without
        // having spoken.
        EXPECT_EQ(chat()->getLastSendTime(), 0);
    }
    // A reply without its result byte only closes the indicator.
    deliver(chat(), 12602, Bytes());
    EXPECT_EQ(chat()->getLastSendTime(), 0);
}

TEST_F(ChatModel, TheCooldownIsZeroWithoutTheIntervalFileOrItsLimit)
{
    brokenTable("talk_interval.xml");
    EXPECT_EQ(chat()->getLimitSeconds(), 0);
    // The first instance has already met the broken file, so a new one is made to look at the
    // table written next.
    QD_ChatDataManager::destroyInstance();
    limitTable("<talk other=\"4\"/>");
    EXPECT_EQ(chat()->getLimitSeconds(), 0);
    deliver(chat(), 12602, Bytes().u8(1).u8(1));
    // With a limit of 0 an accepted message leaves nothing to wait for, even in the same second.
    EXPECT_TRUE(chat()->talkCDFinished());
}

TEST_F(ChatModel, PushesLandInTheWorldListWhateverTheirChannelExceptThePlayersOwn)
{
    Line a, b, own;
    a.name = "Wren";
    a.title = 3;
    // All eight bytes differ, so a value shortened to 32 bits or read in the wrong byte order
    // would not compare equal.
    a.time = 0x1122334455667788ULL;
    a.roleId = 0x01020304;
    a.location = "Harbor";
    b.name = "Moss";
    own.name = "Ash";
    deliver(chat(), 12603, a.push(1));
    deliver(chat(), 12603, b.push(3));
    deliver(chat(), 12603, own.push(1));
    deliver(chat(), 12603, b.push(9));
    // Channels 1, 3 and 9 all land here in order of arrival. The message named Ash is missing
    // because the player's own are left out.
    EXPECT_EQ(names(1), (std::vector<std::string>{"Wren", "Moss", "Moss"}));
    EXPECT_TRUE(names(3).empty());
    auto* first = static_cast<QD_ChatData*>(chat()->getChatListByType(1)->objectAtIndex(0));
    EXPECT_EQ(first->m_text, "hello");
    EXPECT_EQ(first->getTitle(), 3);
    EXPECT_EQ(first->getTime(), 0x1122334455667788ULL);
    EXPECT_EQ(first->getRoleID(), 0x01020304u);
    EXPECT_EQ(first->getLocation(), "Harbor");
    EXPECT_EQ(first->getFamilyTitle(), 0);
    EXPECT_EQ(chat()->getChatListByType(2), nullptr);
}

TEST_F(ChatModel, TheFiftyFirstMessageDropsTheOldest)
{
    // The list holds 50 messages, so the 51st, p50, pushes out p0 and leaves p1 in front.
    for (int i = 0; i < 51; ++i) {
        Line line;
        line.name = "p" + std::to_string(i);
        deliver(chat(), 12603, line.push(1));
    }
    const auto world = names(1);
    ASSERT_EQ(world.size(), 50u);
    EXPECT_EQ(world.front(), "p1");
    EXPECT_EQ(world.back(), "p50");
}

TEST_F(ChatModel, RecentMessagesAppendToTheirChannelAndAbsentFieldsReadAsUnknown)
{
    Line held;
    held.name = "Held";
    deliver(chat(), 12603, held.push(1));
    Line a, blank;
    a.name = "Wren";
    a.familyTitle = 4;
    blank.name = "";
    blank.text = "";
    deliver(chat(), 12609, chattest::recent(1, {a, blank}));
    deliver(chat(), 12609, chattest::recent(3, {a}));
    deliver(chat(), 12609, chattest::recent(2, {a}));
    // Recent messages are added behind those already held, and an empty name is replaced by a
    // placeholder. The placeholder is compared letter for letter, spelling included.
    EXPECT_EQ(names(1), (std::vector<std::string>{"Held", "Wren", "unknow role"}));
    EXPECT_EQ(names(3), (std::vector<std::string>{"Wren"}));
    engine::CCArray* world = chat()->getChatListByType(1);
    EXPECT_EQ(static_cast<QD_ChatData*>(world->objectAtIndex(1))->getFamilyTitle(), 4);
    EXPECT_EQ(static_cast<QD_ChatData*>(world->objectAtIndex(2))->m_text, "unknow message");
}

// Muting changes the local list at once, without waiting for a reply. The second call for the same
// name sends again but adds no entry.
TEST_F(ChatModel, MutingSendsEveryTimeKeepsOneEntryAndUnmutingRemovesTheFirstEqualOne)
{
    chat()->cs_gag_one("Wren");
    chat()->cs_gag_one("Wren");
    EXPECT_EQ(gagged(), (std::vector<std::string>{"Wren"}));
    deliver(chat(), 12607, [] {
        Bytes body;
        body.u16(3);
        roletest::text(body, "Moss");
        roletest::text(body, "Wren");
        roletest::text(body, "");
        return body;
    }());
    // Names from the server are appended without a check for repeats, so Wren now stands in the
    // list twice.
    EXPECT_EQ(gagged(), (std::vector<std::string>{"Wren", "Moss", "Wren", ""}));
    EXPECT_TRUE(chat()->isCheckIsInGAG("Moss"));
    EXPECT_FALSE(chat()->isCheckIsInGAG("moss"));
    chat()->cs_ungag_one("Wren");
    // Just the first match goes. Wren was listed twice and therefore remains muted after one
    // unmute.
    EXPECT_EQ(gagged(), (std::vector<std::string>{"Moss", "Wren", ""}));
    chat()->cs_ungag_one("Nobody");
    EXPECT_EQ(gagged(), (std::vector<std::string>{"Moss", "Wren", ""}));
    // The unmute for Nobody is sent although that name was not in the list.
    EXPECT_EQ(sent(4), (std::vector<std::pair<uint16_t, ByteVector>>{{12604, {0, 4, 'W', 'r', 'e', 'n'}},
                                                                     {12604, {0, 4, 'W', 'r', 'e', 'n'}},
                                                                     {12605, {0, 4, 'W', 'r', 'e', 'n'}},
                                                                     {12605, {0, 6, 'N', 'o', 'b', 'o', 'd', 'y'}}}));
}

TEST_F(ChatModel, TemplatesKeepTheFirstOfAnIdAndAnUnknownIdAnswersTheDefault)
{
    templates("<chat cid=\"0\" des=\"zero %s\"/><chat cid=\"0\" des=\"again\"/><chat/>"
              "<chat cid=\"2\" des=\"two\"/><chat cid=\"70000\" des=\"wrapped\"/><line cid=\"5\" des=\"no\"/>");
    EXPECT_STREQ(chat()->getTempleteByID(0), "zero %s");
    EXPECT_STREQ(chat()->getTempleteByID(2), "two");
    // The row with cid 5 is a `line` element, and only `chat` elements are taken as templates.
    EXPECT_FALSE(chat()->hasTemplete(5));
    testsupport::LogCapture log;
    EXPECT_STREQ(chat()->getTempleteByID(1), QD_ChatDataManager::kDefaultTemplete);
    EXPECT_TRUE(log.contains("error not find chat 1"));
    EXPECT_EQ(std::string(QD_ChatDataManager::kDefaultTemplete).back(), ' ');
}

TEST_F(ChatModel, RepliesCutAtEveryByteNeverBuildAHalfReadMessage)
{
    Line line;
    line.location = "Dock";
    const Bytes push = line.push(1);
    // `keep` stops one short of the full size, so each push lacks at least its last byte and the
    // list must still be empty at the end.
    for (size_t keep = 0; keep < push.data.size(); ++keep) {
        Bytes cut = push;
        cut.data.resize(keep);
        deliver(chat(), 12603, cut);
    }
    EXPECT_TRUE(names(1).empty());
    const Bytes list = chattest::recent(3, {line, line});
    // Three bytes come before the records, one for the channel and two for the count. The rest is
    // two equal records, so half of it is the size of one.
    const size_t oneRecord = (list.data.size() - 3) / 2;
    for (size_t keep = 0; keep < list.data.size(); ++keep) {
        // Starts from empty lists, as messages kept from a shorter cut would otherwise be counted
        // again.
        QD_ChatDataManager::destroyInstance();
        Bytes cut = list;
        cut.data.resize(keep);
        deliver(chat(), 12609, cut);
        // Records complete before the cut are kept: 3 + oneRecord bytes give 1, and one byte less
        // gives 0. Lengths below 3 are handled apart because the unsigned subtraction would wrap
        // round.
        const size_t whole = keep < 3 ? 0 : (keep - 3) / oneRecord;
        EXPECT_EQ(names(3).size(), whole) << keep;
    }
    // A count far beyond the body, and a huge gag count.
    deliver(chat(), 12609, Bytes().u8(1).u16(65535));
    deliver(chat(), 12607, Bytes().u16(65535));
    QD_ChatDataManager::destroyInstance();
    deliver(chat(), 12607, [] {
        Bytes body;
        body.u16(2);
        roletest::text(body, "One");
        // This single byte is half of the second name's length field, so the name cannot be read
        // and the first one alone is kept.
        return body.u8(0);
    }());
    EXPECT_EQ(gagged(), (std::vector<std::string>{"One"}));
}

TEST_F(ChatModel, LongAndMalformedTextsAreKeptAsBytes)
{
    Line line;
    // 65535 is the largest length the two-byte field can carry.
    line.text = std::string(65535, 'x');
    // Mixes bytes that are not valid UTF-8, text that looks like a tag and a four-byte character;
    // the model has to store them unchanged.
    line.name = "\xff\xfe<prop ffff0000-40>\xF0\x9F\x90\x89";
    deliver(chat(), 12603, line.push(1));
    ASSERT_EQ(names(1).size(), 1u);
    EXPECT_EQ(names(1)[0], line.name);
    EXPECT_EQ(static_cast<QD_ChatData*>(chat()->getChatListByType(1)->objectAtIndex(0))->m_text.size(), 65535u);
}

}  // namespace
