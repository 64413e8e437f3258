/*
 * Exercises the dev server's chat, mute list, recent lines, scripted speaker, feedback, friends
 * and gifts, mostly through a logged-in client. The fixtures start a game from a JSON world built
 * here; their helpers send a request id with a hand-written body and hand back the reply to be
 * read field by field. Reading consumes the buffer, so fields have to be taken in wire order,
 * including those a test does not check. Two tests drive SocialService directly with a clock
 * variable, which makes waits of seconds exact and instant. The last one loads the shipped world
 * and compares its chat with its friend lists.
 */
#include "DevServer.h"
#include "SocialService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

using devtest::Reply;

// The argument is pasted into the JSON unquoted, so it has to be a literal such as true or false.
// Lines that give no channel belong to channel 1: the tests find Oda and Fen there, and Pim on
// channel 3.
std::string socialWorld(const std::string& feedbackOpen = "true") {
    return devtest::worldWith(R"(  "social": {
    "speaker_interval_seconds": 2,
    "speaker": [ { "name": "Fen", "text": "anyone?", "title": 2, "role": 901, "location": "Dock" },
                 { "channel": 3, "name": "Rue", "text": "later", "role": 902 } ],
    "recent": [ { "name": "Oda", "text": "hi all", "title": 1, "role": 903, "location": "Vale", "ago": 60 },
                { "channel": 3, "name": "Pim", "text": "guild", "role": 904 } ],
    "mutes": [ "Grey" ],
    "emperor": "Ivo",
    "feedback_open": )" + feedbackOpen + " }");
}

// A game logged in as Ivo, who is also this world's emperor. Plain requests work right after
// login, but relayed chat and speaker lines arrive as pushes, so tests that wait for those call
// enterGame first.
class DevServerSocial : public devtest::LoggedInGame {
protected:
    DevServerSocial() : LoggedInGame(socialWorld()) {}

    /// Enters the game (the role information), so pushes reach this client.
    void enterGame() { call(10101, 10102); }
    // The body is the channel byte and then a length-prefixed text. What comes back is the
    // sender's own answer; the relay of an accepted line is a separate push that the caller has to
    // receive.
    Reply talk(uint8_t channel, const std::string& text) {
        return call(12601, 12602, [&](SerBuffer& b) {
            b.WriteUINT8(channel);
            devtest::writeString(b, text);
        });
    }
    // The reply is a 16-bit count followed by that many names. The count is read once, in the
    // loop's initialiser, because a second read would eat into the first name.
    std::vector<std::string> mutes() {
        Reply r = call(12606, 12607);
        std::vector<std::string> out;
        for (uint16_t n = u16(r); n > 0; --n) out.push_back(devtest::readString(r.buffer));
        return out;
    }
    Reply feedback(const std::function<void(SerBuffer&)>& write) { return call(10134, 10135, write); }
    // Title first, then content. Both are captured by value: the writers stored in a case table
    // run long after the strings passed in are gone.
    static std::function<void(SerBuffer&)> texts(const std::string& title, const std::string& content) {
        return [=](SerBuffer& b) {
            devtest::writeString(b, title);
            devtest::writeString(b, content);
        };
    }
};

TEST_F(DevServerSocial, ASentLineIsAcceptedAndRelayedWithTheSendersRole) {
    enterGame();
    Reply r = talk(1, "hello");
    // An accepted line's reply has one more byte after its result, while a refused line's reply
    // ends with the result.
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(1, u8(r));
    // The relay comes after the reply (the scripted speaker may come between).
    Reply push;
    // Fen's scripted line has the same push id and the same channel, so the sender's name is what
    // tells the relay apart. The limit of eight frames ends the wait when no relay comes. On a
    // match the loop stops with the buffer standing at the text, and the checks below read on from
    // there.
    bool relayed = false;
    for (int i = 0; i < 8 && !relayed; ++i) {
        ASSERT_TRUE(client->receive(push));
        if (push.id != 12603) continue;
        EXPECT_EQ(1, u8(push));
        relayed = devtest::readString(push.buffer) == "Ivo";
    }
    ASSERT_TRUE(relayed);
    EXPECT_EQ("hello", devtest::readString(push.buffer));
    EXPECT_EQ(4, u8(push));  // title
    // The time the line was said, which varies from run to run, so it is read past and not
    // compared.
    u64(push);
    // Ivo's role id, then an empty place. A line in the recent list has one more byte between
    // these two; a relay has not.
    EXPECT_EQ(11u, u32(push));
    EXPECT_EQ("", devtest::readString(push.buffer));
    EXPECT_EQ(0u, push.buffer.remaining());
}

TEST_F(DevServerSocial, MalformedOrOverlongLinesAreRefused) {
    // Each body is paired with its expected result. Result 0 covers a missing channel, a missing
    // text, a text that announces nine bytes and brings one, a well-formed line on channel 2, and
    // an empty text. A text of 301 characters is well formed but too long, and has its own result,
    // 4.
    const std::vector<std::pair<std::function<void(SerBuffer&)>, uint8_t>> cases = {
        {[](SerBuffer&) {}, 0},
        {[](SerBuffer& b) { b.WriteUINT8(1); }, 0},
        {[](SerBuffer& b) { b.WriteUINT8(1); b.WriteUINT16(9); b.WriteUINT8('x'); }, 0},
        {[](SerBuffer& b) { b.WriteUINT8(2); devtest::writeString(b, "x"); }, 0},
        {[](SerBuffer& b) { b.WriteUINT8(1); devtest::writeString(b, ""); }, 0},
        {[](SerBuffer& b) { b.WriteUINT8(1); devtest::writeString(b, std::string(301, 'x')); }, 4},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Reply r = call(12601, 12602, cases[i].first);
        EXPECT_EQ(cases[i].second, u8(r)) << i;
        EXPECT_EQ(0u, r.buffer.remaining()) << i;
    }
}

// One role cannot fill every other player's chat: its next line waits the
// interval the client waits, and a line sooner is answered "too fast" and
// relayed to nobody.
TEST(DevServerSocialTalk, ARolesNextLineWaitsTheIntervalAndALineTooSoonIsRelayedToNobody) {
    const devserver::World world = devtest::world(socialWorld());
    // Atomic because the service reads the clock while the server answers, which happens on
    // another thread than this one: the test itself is either setting the time or blocked in
    // receive.
    std::atomic<uint32_t> now{1000};
    devserver::SocialService social(world, [](const std::string&) {}, [&now] { return now.load(); });
    devserver::AccountEntry ivo;
    ivo.account.name = "ivo";
    ivo.account.accid = 7;
    ivo.account.role.emplace();
    ivo.account.role->name = "Ivo";
    // Answers whatever arrives as if Ivo had sent it, so no login is needed. The list of players
    // online holds just this connection, which is why the relay comes back to the sender. The
    // handler refers to social and ivo, so the server is declared after them and is destroyed
    // first.
    peernet::FrameServer server([&](const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
        social.answer(frame, replier, &ivo, {{frame.connection, &ivo}});
    });
    devtest::GameClient client(server.port());
    ASSERT_TRUE(client.connected());
    // Each line's reply result, and the text of each relay that follows it.
    std::vector<std::string> heard;
    auto talk = [&](const std::string& text) {
        client.send(12601, [&](SerBuffer& b) {
            b.WriteUINT8(1);
            devtest::writeString(b, text);
        });
        Reply reply;
        EXPECT_TRUE(client.receive(reply));
        EXPECT_EQ(12602, reply.id);
        heard.push_back(std::to_string(devtest::take<uint8_t>(reply)));
        // A refused line has no relay to read. If one were sent after all, the next talk would
        // receive it in place of its own reply and fail the check for 12602.
        if (heard.back() != "1") return;
        Reply relay;
        EXPECT_TRUE(client.receive(relay));
        EXPECT_EQ(12603, relay.id);
        // The channel and the sender's name stand before the text and have to be read past.
        devtest::take<uint8_t>(relay);
        devtest::readString(relay.buffer);
        heard.push_back(devtest::readString(relay.buffer));
    };
    talk("one");
    talk("two");
    // The wait counts from the last accepted line, not from the last attempt. "one" is accepted at
    // 1000; "two" at 1000 and "three" one second short of the interval are refused; "four" is
    // accepted at exactly 1000 plus the interval, although "three" was tried just a second
    // earlier.
    now = 1000 + devserver::SocialService::kTalkInterval - 1;
    talk("three");
    now = 1000 + devserver::SocialService::kTalkInterval;
    talk("four");
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "one", "3", "3", "1", "four"}));
}

TEST_F(DevServerSocial, TheMuteListStartsFromTheWorldAndFollowsMuteAndUnmute) {
    EXPECT_EQ((std::vector<std::string>{"Grey"}), mutes());
    auto name = [](const std::string& n) { return [n](SerBuffer& b) { devtest::writeString(b, n); }; };
    // No reply is read for these sends. The mutes() call below goes over the same connection after
    // them, so its list shows their effect: Oda is held once though sent twice, and Grey, who came
    // from the world, can be unmuted.
    client->send(12604, name("Oda"));
    client->send(12604, name("Oda"));
    client->send(12605, name("Grey"));
    client->send(12604, [](SerBuffer& b) { b.WriteUINT16(5); });  // cut: ignored
    EXPECT_EQ((std::vector<std::string>{"Oda"}), mutes());
}

// The mute list is bounded as the posts and texts are: the latest names are
// kept, and a name longer than any role's is not taken.
TEST_F(DevServerSocial, TheMuteListKeepsTheLatestNamesAndTakesNoNameLongerThanARolesCan) {
    auto name = [](const std::string& n) { return [n](SerBuffer& b) { devtest::writeString(b, n); }; };
    client->send(12604, name(std::string(devserver::SocialService::kMaxMutedName + 1, 'x')));
    // Ten more names than the list holds, so that names sent here are pushed out as well as the
    // world's Grey.
    const size_t muted = devserver::SocialService::kMaxMutes + 10;
    for (size_t i = 0; i < muted; ++i) client->send(12604, name("m" + std::to_string(i)));
    std::vector<std::string> expected;
    // The first name expected is m10: the start index is kMaxMutes + 10 - kMaxMutes. Grey and m0
    // to m9 are older and have given way.
    for (size_t i = muted - devserver::SocialService::kMaxMutes; i < muted; ++i) expected.push_back("m" + std::to_string(i));
    EXPECT_EQ(expected, mutes()) << "the latest, oldest first; the world's one and the long name gone";
}

TEST_F(DevServerSocial, RecentChatIsTheWorldsLinesOfTheAskedChannel) {
    // The request is one channel byte, and the reply opens with the same channel and a 16-bit
    // number of lines.
    Reply r = call(12608, 12609, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, u8(r));
    ASSERT_EQ(1, u16(r));
    u8(r);
    EXPECT_EQ("Oda", devtest::readString(r.buffer));
    EXPECT_EQ("hi all", devtest::readString(r.buffer));
    EXPECT_EQ(1, u8(r));
    // The world gives an age of 60 seconds, which the server turns into a time. The exact value
    // depends on the clock, so it is enough that one is set.
    EXPECT_GT(u64(r), 0u);
    EXPECT_EQ(903u, u32(r));
    EXPECT_EQ(0, u8(r));
    EXPECT_EQ("Vale", devtest::readString(r.buffer));
    EXPECT_EQ(0u, r.buffer.remaining());
    Reply three = call(12608, 12609, [](SerBuffer& b) { b.WriteUINT8(3); });
    EXPECT_EQ(3, u8(three));
    EXPECT_EQ(1, u16(three));
    // A request without its channel byte is answered as channel 0, with no lines, instead of being
    // left unanswered.
    Reply none = call(12608, 12609);
    EXPECT_EQ(0, u8(none));
    EXPECT_EQ(0, u16(none));
}

TEST_F(DevServerSocial, ANewLoginFindsItsOwnLinesAndTheSpeakersAtTheSecondsTheyWereSaid) {
    // The speaker's interval counts from entering the game, so Fen's line could not be awaited
    // below without this.
    enterGame();
    Reply accepted = talk(1, "hello");
    ASSERT_EQ(1, u8(accepted));
    // Wait for the speaker's first line (channel 1, an interval after entering).
    uint64_t spokenAt = 0;
    // The condition reads as it tests: id, then channel, then name, stopping at the first
    // mismatch. A frame that fails is dropped half read, and the next receive brings a new one.
    // Ivo's own relay is passed over here by its name.
    for (Reply push; spokenAt == 0 && client->receive(push);) {
        if (push.id != 12603 || u8(push) != 1 || devtest::readString(push.buffer) != "Fen") continue;
        devtest::readString(push.buffer);
        u8(push);
        spokenAt = u64(push);
    }
    ASSERT_NE(0u, spokenAt);
    // Logged out and in again: the loading's recent lines hold both, as said.
    devtest::GameClient again(server.gamePort());
    // The same account on a second connection. It does not enter the game, since the recent lines
    // are an ordinary request.
    devtest::login(server, again, "ivo", "spark");
    Reply r = again.call(12608, 12609, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, u8(r));
    std::vector<std::string> said;
    uint64_t fenAt = 0;
    // Each record is read to its end whoever spoke, because the next one starts where it stops.
    for (uint16_t n = u16(r); n > 0; --n) {
        u8(r);
        const std::string name = devtest::readString(r.buffer);
        said.push_back(name + ": " + devtest::readString(r.buffer));
        u8(r);
        const uint64_t time = u64(r);
        if (name == "Fen") fenAt = time;
        u32(r);
        u8(r);
        devtest::readString(r.buffer);
    }
    // Oda's line is the world's own from a minute ago, Ivo's was sent above, and Fen's came after
    // it. Pim's is on channel 3 and so is missing.
    EXPECT_EQ((std::vector<std::string>{"Oda: hi all", "Ivo: hello", "Fen: anyone?"}), said) << "oldest first";
    EXPECT_EQ(spokenAt, fenAt) << "the second it was said";
}

TEST_F(DevServerSocial, TheSignInInfoNamesTheEmperor) {
    Reply r = call(11945, 11946);
    EXPECT_EQ(0, u8(r));
    EXPECT_EQ(0, u8(r));
    EXPECT_EQ(0, u8(r));
    // The flag that a name follows here is the fourth byte, so the three zeros ahead of it are
    // read first.
    EXPECT_EQ(1, u8(r)) << "Ivo is the emperor of this world";
    EXPECT_EQ("Ivo", devtest::readString(r.buffer));
}

TEST_F(DevServerSocial, FeedbackIsOpenChecksItsTextsAndKeepsTenMinutesBetweenTwo) {
    Reply open = call(10132, 10133);
    EXPECT_EQ(1, u8(open));
    // The title is judged before the content. Result 3 is a missing or empty title and 4 one of 61
    // characters; 5 is a missing or empty content and 6 one of 401 characters.
    const std::vector<std::pair<std::function<void(SerBuffer&)>, uint8_t>> refused = {
        {[](SerBuffer&) {}, 3},
        {texts("", "c"), 3},
        {texts(std::string(61, 't'), "c"), 4},
        {[](SerBuffer& b) { devtest::writeString(b, "t"); }, 5},
        {texts("t", ""), 5},
        {texts("t", std::string(401, 'c')), 6},
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        Reply r = feedback(refused[i].first);
        EXPECT_EQ(refused[i].second, u8(r)) << i;
    }
    // Accepted straight after six refusals, so a refused feedback does not start the wait. The
    // same feedback sent again is then refused with 2.
    Reply ok = feedback(texts("t", "c"));
    EXPECT_EQ(0, u8(ok));
    Reply again = feedback(texts("t", "c"));
    EXPECT_EQ(2, u8(again));
}

/// The explorer's dev server: its clock moves only with the client's heartbeats.
class DevServerClockByBeats : public DevServerSocial {
protected:
    // The base class is constructed first, so the server already exists when its clock is switched
    // over.
    DevServerClockByBeats() { server.setClockByBeats(true); }

    /// A heartbeat: the clock its answer carries, the ids of the pushes that came ahead of it.
    uint32_t beat(std::vector<uint16_t>& pushes) {
        // The beats test counts broadcasts among the pushes, so the client has to hand those on
        // from receive too.
        client->keepBroadcasts();
        client->send(10013);
        // Frames arrive in the order sent, so whatever is read before 10014 came ahead of the
        // heartbeat's answer.
        for (Reply frame; client->receive(frame);) {
            if (frame.id == 10014) return u32(frame);
            pushes.push_back(frame.id);
        }
        // A function that returns a value cannot use gtest's fatal assertions, so the failure is
        // recorded and 0 is returned.
        ADD_FAILURE() << "no answer to the heartbeat";
        return 0;
    }
};

TEST_F(DevServerClockByBeats, EachHeartbeatMovesTheClockOnByItsSecondsAndBringsTheirPushesAheadOfItsAnswer) {
    enterGame();
    std::vector<uint16_t> first;
    std::vector<uint16_t> second;
    // The speaker's lines fall due 2 and 4 seconds after entering. The first beat covers both, and
    // they are counted in its pushes.
    const uint32_t before = beat(first);
    const uint32_t after = beat(second);
    EXPECT_EQ(before + devserver::DevServer::kBeatSeconds, after)
        << "the beat's seconds exactly, however long the wall clock took between the beats";
    // The scripted speaker says its two lines 2 s apart and the world
    // broadcasts every interval: a beat's ten seconds bring them, before the
    // beat's answer.
    EXPECT_EQ(std::count(first.begin(), first.end(), 12603), 2) << "the speaker's lines of those seconds";
    // Either of the two broadcast ids will do, so their counts are added and just the sum is
    // checked.
    EXPECT_NE(std::count(second.begin(), second.end(), 10301) + std::count(second.begin(), second.end(), 10308), 0)
        << "the broadcasts of those seconds";
}

// The same world with feedback switched off, which has to be set before the server starts and so
// needs its own fixture.
class DevServerSocialClosed : public devtest::LoggedInGame {
protected:
    DevServerSocialClosed() : LoggedInGame(socialWorld("false")) {}
};

TEST_F(DevServerSocialClosed, ClosedFeedbackIsRefused) {
    Reply open = call(10132, 10133);
    EXPECT_EQ(0, u8(open));
    // This body is accepted where feedback is open, so result 1 comes from the closed state and
    // not from the texts.
    Reply r = call(10134, 10135, [](SerBuffer& b) {
        devtest::writeString(b, "t");
        devtest::writeString(b, "c");
    });
    EXPECT_EQ(1, u8(r));
}

TEST(DevServerSocialSpeaker, EachPlayerHearsTheLinesOnceInTurnOnTheIntervalFromEnteringTheGame) {
    const devserver::World world = devtest::world(socialWorld());
    // A plain integer is enough here: the service is called directly, on this thread.
    uint32_t now = 1000;
    devserver::SocialService social(world, [](const std::string&) {}, [&now] { return now; });
    // A turn holds one player's progress through the lines. The first speakerDue call on it starts
    // the wait and says nothing: called at 1000, it gives Fen's line at 1002 and Rue's at 1004.
    devserver::SocialService::SpeakerTurn first;
    devserver::Bytes body;
    EXPECT_FALSE(social.speakerDue(first, body)) << "an interval after entering";
    now = 1002;
    ASSERT_TRUE(social.speakerDue(first, body));
    // The body starts with the channel byte and the name's two length bytes, so byte 3 is the
    // first letter of the name: F for Fen, R for Rue.
    EXPECT_EQ(1, body.at(0));
    EXPECT_EQ('F', body.at(3));
    // A player entering now starts from the first line, an interval later.
    devserver::SocialService::SpeakerTurn second;
    // This call at 1002 starts the second player's own wait, so Fen's line is due to them at 1004,
    // when the first player already hears Rue's.
    EXPECT_FALSE(social.speakerDue(second, body));
    EXPECT_FALSE(social.speakerDue(first, body)) << "the next is two seconds away";
    now = 1004;
    ASSERT_TRUE(social.speakerDue(first, body));
    EXPECT_EQ(3, body.at(0));
    EXPECT_EQ('R', body.at(3));
    ASSERT_TRUE(social.speakerDue(second, body));
    EXPECT_EQ('F', body.at(3));
    // Once every line is said the speaker is silent for that player: a chat
    // list does not fill with the same lines over and over.
    for (now = 1006; now < 1100; now += 2) {
        // The loop variable is the clock the service reads, so each pass moves time on by one
        // interval. The first player had both lines by 1004.
        EXPECT_FALSE(social.speakerDue(first, body)) << now;
        // The second player runs one line behind: Fen at 1004, Rue at 1006, and silence from 1008
        // on.
        if (now == 1006) {
            ASSERT_TRUE(social.speakerDue(second, body));
            EXPECT_EQ('R', body.at(3));
        } else {
            EXPECT_FALSE(social.speakerDue(second, body)) << now;
        }
    }
}

}  // namespace

namespace {

// Nod and Tam have a gift waiting and two may be taken a day, so both can be collected and the
// limit is then reached. Tam is also among the offered players, and Ada and Adele share their
// first letters for the search.
std::string friendWorld() {
    return devtest::worldWith(R"(  "social": {
    "gifts_per_day": 2,
    "friends": [ { "account": "ivo", "list": [
      { "role": 51, "name": "Nod", "level": 20, "power": 900, "location": "Vale", "gift": true, "gold_for": 60 },
      { "role": 52, "name": "Tam", "male": false, "offline_for": 100, "gift": true },
      { "role": 53, "name": "Pip", "sent": true } ] } ],
    "players": [ { "role": 61, "name": "Ada", "level": 9 }, { "role": 62, "name": "Adele" }, { "role": 52, "name": "Tam" } ] })");
}

class DevServerFriends : public devtest::LoggedInGame {
protected:
    DevServerFriends() : LoggedInGame(friendWorld()) {}
    // The body shared by requests that name one player: just the 32-bit role id.
    static std::function<void(SerBuffer&)> role(uint32_t id) {
        return [id](SerBuffer& b) { b.WriteUINT32(id); };
    }
    /// The result byte of a reply.
    uint8_t result(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr) {
        Reply r = call(id, replyId, write);
        return u8(r);
    }
};

TEST_F(DevServerFriends, TheFriendListCarriesEveryFullRecordAndTheGiftCounters) {
    // The byte 1 asks for the friend records. The request with no body, further down, gets a first
    // byte of 0 and then the gift counters.
    Reply r = call(11701, 11702, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, u8(r));
    ASSERT_EQ(3, u16(r));
    // Nod's record is read field by field to fix the layout; fields whose value is not checked are
    // still read so that later ones line up.
    EXPECT_EQ(51u, u32(r));
    EXPECT_EQ(1, u8(r));   // male
    EXPECT_EQ(20, u8(r));  // level
    u8(r);
    EXPECT_EQ("Nod", devtest::readString(r.buffer));
    EXPECT_EQ(900u, u64(r));
    EXPECT_EQ(0u, u32(r));  // online
    EXPECT_EQ("Vale", devtest::readString(r.buffer));
    u32(r);
    u32(r);
    u32(r);
    u16(r);
    EXPECT_EQ(1, u8(r));  // gift waiting
    EXPECT_EQ(1, u8(r));  // may send
    u32(r);
    // Declarators are evaluated from left to right, so goldBegin takes the earlier of the two
    // fields. The world's gold_for of 60 makes the period end after it begins.
    const uint32_t goldBegin = u32(r), goldEnd = u32(r);
    EXPECT_LT(goldBegin, goldEnd);
    u32(r);
    u32(r);
    Reply none = call(11701, 11702);
    EXPECT_EQ(0, u8(none));
    EXPECT_EQ(2, u8(none));  // takes left
    EXPECT_EQ(2, u8(none));  // a day
}

TEST_F(DevServerFriends, InvitationsAndSearchesFollowTheServersLists) {
    // Three players are listed in the world, but Tam is already Ivo's friend, which leaves Ada and
    // Adele.
    Reply offered = call(11706, 11707);
    EXPECT_EQ(2, u16(offered)) << "the friend Tam is not offered";
    // The sample world's players accept at once: a second invitation finds a friend.
    const std::vector<std::pair<uint32_t, uint8_t>> invites = {{61, 1}, {61, 2}, {52, 2}, {999, 3}, {11, 3}};
    // The order matters, since Ada (61) is a friend from the first invitation on. Result 2 is for
    // someone who is a friend already; 3 is for an id that cannot be invited, here the unknown 999
    // and Ivo's own 11.
    for (const auto& [id, result] : invites) {
        Reply r = call(11708, 11709, role(id));
        EXPECT_EQ(result, u8(r)) << id;
    }
    // Two bytes where a role id needs four: answered like an unknown player.
    Reply cut = call(11708, 11709, [](SerBuffer& b) { b.WriteUINT16(1); });
    EXPECT_EQ(3, u8(cut));
    // The start of a name is enough to find it, so both Ada and Adele match.
    Reply found = call(11720, 11721, [](SerBuffer& b) { devtest::writeString(b, "Ad"); });
    ASSERT_EQ(2, u16(found));
    EXPECT_EQ(61u, u32(found));
    u8(found);
    u8(found);
    u8(found);
    EXPECT_EQ("Ada", devtest::readString(found.buffer));
    u64(found);
    u32(found);
    devtest::readString(found.buffer);
    u32(found);
    EXPECT_EQ(2, u8(found)) << "a friend since the invitation";
    Reply nothing = call(11720, 11721);
    EXPECT_EQ(0, u16(nothing));
}

TEST_F(DevServerFriends, AnInvitedPlayerAcceptsAtOnceAndTheNewFriendFollowsTheAnswer) {
    // exchange keeps the frames that come ahead of the reply, with the reply last. The acceptance
    // comes after the reply and needs a receive of its own.
    const std::vector<Reply> frames = exchange(11708, 11709, role(61));
    ASSERT_FALSE(frames.empty());
    Reply answer = frames.back();
    EXPECT_EQ(1, u8(answer)) << "sent";
    Reply added;
    ASSERT_TRUE(client->receive(added));
    ASSERT_EQ(11740, added.id) << "the acceptance comes right after the answer";
    EXPECT_EQ(1, u8(added)) << "a friend, not an enemy";
    EXPECT_EQ(61u, u32(added));
    Reply list = call(11701, 11702, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, u8(list));
    EXPECT_EQ(4, u16(list)) << "the three friends and the new one";
}

TEST_F(DevServerFriends, GiftsAreSentOnceTakenUpToTheDailyLimitAndDeletionNamesTheFriend) {
    // A gift can be sent to a friend once. The second to Nod gives 3, while an id that is no
    // friend and a body without an id both give 2.
    Reply sent = call(11741, 11742, role(51));
    EXPECT_EQ(1, u8(sent));
    EXPECT_EQ(51u, u32(sent));
    EXPECT_EQ(3, result(11741, 11742, role(51)));
    EXPECT_EQ(2, result(11741, 11742, role(99)));
    EXPECT_EQ(2, result(11741, 11742));

    // Each gift taken is a point of energy (Ivo had 88), pushed before the reply so the header shows it.
    std::vector<Reply> oneFrames = exchange(11744, 11745, [](SerBuffer& b) {
        b.WriteUINT16(1);
        b.WriteUINT32(52);
    });
    ASSERT_EQ(2u, oneFrames.size());
    ASSERT_EQ(10114, oneFrames[0].id);
    EXPECT_EQ(89, u16(oneFrames[0]));
    Reply& one = oneFrames[1];
    // For taking gifts 0 is success, unlike sending and deleting, where success is 1.
    EXPECT_EQ(0, u8(one));
    ASSERT_EQ(1, u16(one));
    EXPECT_EQ(52u, u32(one));
    EXPECT_EQ(1, u8(one));  // one take left
    // Takes whatever gifts are still waiting without naming friends. Tam's is gone, so only Nod's
    // is left; energy reaches 90 and no takes remain.
    std::vector<Reply> allFrames = exchange(11747, 11745);
    ASSERT_EQ(2u, allFrames.size());
    ASSERT_EQ(10114, allFrames[0].id);
    EXPECT_EQ(90, u16(allFrames[0]));
    Reply& all = allFrames[1];
    EXPECT_EQ(0, u8(all));
    ASSERT_EQ(1, u16(all));
    EXPECT_EQ(51u, u32(all));
    EXPECT_EQ(0, u8(all));
    EXPECT_EQ(4, result(11747, 11745)) << "no takes left";
    // The count announces three ids and none follow. With no takes left this still gives 2 and not
    // 4, so the body is checked before the limit.
    EXPECT_EQ(2, result(11744, 11745, [](SerBuffer& b) { b.WriteUINT16(3); }));

    Reply removed = call(11730, 11731, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT32(53);
    });
    EXPECT_EQ(1, u8(removed));
    EXPECT_EQ(1, u8(removed));
    EXPECT_EQ(53u, u32(removed));
    // Pip was deleted just above, so the same request now finds no such friend and gives 0, as
    // does an empty one.
    EXPECT_EQ(0, result(11730, 11731, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT32(53);
    }));
    EXPECT_EQ(0, result(11730, 11731));
}

}  // namespace

namespace {

/// A chat speaker whom the friend lists or the offered players also list is
/// the same person there: the same name, title and place, and online when
/// the line was said.
TEST(DevServerSocialData, TheShippedWorldsChatSpeakersMatchTheirFriendListRows) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors[0]);
    const devserver::SocialWorld& social = world.social;
    // The rows are pointers into the loaded world, which has to stay unchanged while they are in
    // use.
    std::vector<const devserver::FriendEntry*> rows;
    for (const devserver::FriendBook& book : social.friendBooks)
        for (const devserver::FriendEntry& f : book.friends) rows.push_back(&f);
    for (const devserver::FriendEntry& p : social.players) rows.push_back(&p);
    int matched = 0;
    // Holding the two lists by address lets the loop tell below which one it is in. For a recent
    // line said 60 seconds ago, a speaker offline for 30 seconds passes and one offline for 90
    // does not.
    for (const auto* lines : {&social.speaker, &social.recent}) {
        for (const devserver::ChatLine& line : *lines) {
            for (const devserver::FriendEntry* row : rows) {
                // The role id decides who is the same person. A speaker found in several friend
                // books is compared with each of those rows.
                if (row->role != line.role) continue;
                ++matched;
                SCOPED_TRACE(line.name + ": " + line.text);
                EXPECT_EQ(row->name, line.name);
                EXPECT_EQ(row->title, line.title);
                EXPECT_EQ(row->location, line.location);
                // A live line needs its speaker online; a recent one, online
                // until after it was said.
                if (lines == &social.speaker) EXPECT_EQ(0u, row->offlineFor);
                else EXPECT_TRUE(row->offlineFor == 0 || row->offlineFor < line.ago) << row->offlineFor;
            }
        }
    }
    // Without this the test would pass with nothing compared if no speaker's role were found in
    // the lists.
    EXPECT_GT(matched, 0) << "the chat's speakers are people of the world";
}

}  // namespace
