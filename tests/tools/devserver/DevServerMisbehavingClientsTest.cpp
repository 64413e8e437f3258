// The dev server beside clients that misbehave: one that never reads its
// replies, a thousand that never finish their requests, a request whose lines
// end in a bare LF, a second login of one account. Each runs against the real
// server on loopback; the program's own stop is in DevServerProgramTest.

#include "DevServer.h"

#include "DevServerTestKit.h"
#include "net/FrameServer.h"
#include "net/HttpServer.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>

namespace {

using devtest::GameClient;
using devtest::Reply;
using devtest::sendAll;

int connectTo(int port, int receiveBuffer = 0) { return devtest::connectSocket(port, receiveBuffer); }

/// Everything the server sends until it closes, within the time-out;
/// `closed` tells whether it did close.
std::string readToClose(int fd, std::chrono::milliseconds timeout = testsupport::kHangBound, bool* closed = nullptr) {
    if (closed != nullptr) *closed = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string answer;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            if (closed != nullptr) *closed = true;
            break;
        }
        answer.append(buffer, static_cast<size_t>(got));
    }
    return answer;
}

/// The test world's first account, the one with a role.
const devserver::Account& roleAccount() {
    static const devserver::World world = devtest::world();
    return world.accounts.front();
}

void loginRoleAccount(devserver::DevServer& server, GameClient& client) {
    devtest::login(server, client, roleAccount().name, roleAccount().password);
}

class DevServerMisbehaving : public ::testing::Test {
protected:
    explicit DevServerMisbehaving(const std::string& worldText = devtest::kWorld)
        : server(devtest::world(worldText), devtest::testSalts(), [this](const std::string& line) {
              std::lock_guard<std::mutex> lock(logMutex);
              lines.push_back(line);
              logged.notify_all();
          }) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
    }
    /// Waits until the log holds `count` lines containing `text`.
    bool waitForLog(const std::string& text, size_t count = 1) {
        std::unique_lock<std::mutex> lock(logMutex);
        return logged.wait_for(lock, testsupport::kHangBound, [&] { return linesWith(text) >= count; });
    }
    size_t linesWith(const std::string& text) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    size_t loggedWith(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        return linesWith(text);
    }

    std::mutex logMutex;
    std::condition_variable logged;
    std::vector<std::string> lines;
    devserver::DevServer server;
};

/// A login notice of 60,000 characters: each 10302 a client sends is answered
/// with a frame of about 60 KB.
std::string worldWithLongNotice() {
    std::string world = devtest::kWorld;
    const std::string marker = "\"text\": \"top text\"";
    world.replace(world.find(marker), marker.size(), "\"text\": \"" + std::string(60000, 'n') + "\"");
    return world;
}

class DevServerNonReader : public DevServerMisbehaving {
protected:
    DevServerNonReader() : DevServerMisbehaving(worldWithLongNotice()) {}
};

TEST_F(DevServerNonReader, IsDroppedOnceWhileALoginBesideItGoesThrough) {
    // Asks for the long notices and reads nothing. Ten of them are about
    // 600 KB of replies: far more than the socket buffers take, below the
    // server's 1 MB bound, so the connection stays while the server holds
    // replies it cannot send.
    const int stuck = connectTo(server.gamePort(), 4096);
    ASSERT_GE(stuck, 0);
    const std::string notice{0, 5, 0, static_cast<char>(10302 >> 8), static_cast<char>(10302 & 0xFF)};
    std::string requests;
    for (int i = 0; i < 10; ++i) requests += notice;
    ASSERT_TRUE(sendAll(stuck, requests));
    ASSERT_TRUE(waitForLog("tcp 10302", 10));

    // The login road beside it goes through meanwhile: HTTP login, account
    // login, role information. A server that waited on the stuck writer
    // would answer only once it had given up on it.
    GameClient client(server.gamePort());
    ASSERT_TRUE(client.connected());
    loginRoleAccount(server, client);
    client.call(10101, 10102);
    Reply caps;
    ASSERT_TRUE(client.receive(caps));
    EXPECT_EQ(10186, caps.id);
    client.call(10013, 10014);
    EXPECT_EQ(0u, loggedWith("dropped")) << "the login waited for the stuck connection to be dropped";

    // Far more than the socket buffers and the server's bound together.
    requests.clear();
    for (int i = 0; i < 190; ++i) requests += notice;
    ASSERT_TRUE(sendAll(stuck, requests));
    ASSERT_TRUE(waitForLog("dropped: it leaves its replies unread"));
    // The drop ends the connection: its reader finds the end after what was sent.
    bool closed = false;
    readToClose(stuck, testsupport::kHangBound, &closed);
    EXPECT_TRUE(closed);
    ::close(stuck);
    EXPECT_EQ(1u, loggedWith("dropped"));
    GameClient next(server.gamePort());
    next.call(10013, 10014);
}

TEST(FrameServerOverBound, TheRestOfWhatADroppedConnectionAskedForIsNotHandled) {
    // Each request is answered with 40 KB, and 64 KB may wait; replies go out
    // after the handler, as the dev server's do: the client that reads
    // nothing goes over its bound at its second reply.
    std::mutex mutex;
    std::condition_variable changed;
    int handled = 0;
    bool dropped = false;
    peernet::FrameServer::Limits limits;
    limits.connections = 2;
    limits.queuedBytes = 64 << 10;
    limits.dropOverBound = true;
    limits.repliesAtOnce = false;
    peernet::FrameServer server(
        [&](const peernet::Frame&, peernet::FrameServer::Replier& replier) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++handled;
            }
            replier.send(2, peernet::ByteVector(40 << 10, 'x'));
        },
        nullptr, 0, limits, [&](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            if (line.find("dropped") != std::string::npos) dropped = true;
            changed.notify_all();
        });
    ASSERT_TRUE(server.listening()) << server.error();
    const int stuck = connectTo(server.port(), 4096);
    ASSERT_GE(stuck, 0);
    constexpr int kAsked = 50;
    std::string requests;
    for (int i = 0; i < kAsked; ++i) requests += std::string{0, 5, 0, 0, 1};
    ASSERT_TRUE(sendAll(stuck, requests));

    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, testsupport::kHangBound, [&] { return dropped; }));
    EXPECT_LT(handled, kAsked) << "replies that could never be sent were worked out";
    lock.unlock();
    ::close(stuck);
}

TEST_F(DevServerMisbehaving, ASecondLoginOfOneAccountSendsTheFirstOffWith10007) {
    GameClient first(server.gamePort());
    GameClient second(server.gamePort());
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(second.connected());
    loginRoleAccount(server, first);
    loginRoleAccount(server, second);

    Reply offline;
    ASSERT_TRUE(first.receive(offline));
    EXPECT_EQ(10007, offline.id);
    uint8_t reason = 0;
    ASSERT_TRUE(offline.buffer.ReadUINT8(&reason));
    EXPECT_EQ(1, reason) << "logged in elsewhere";
    EXPECT_TRUE(first.closedByPeer());
    // The second connection plays on with the role.
    Reply info = second.call(10101, 10102);
    uint32_t roleId = 0;
    ASSERT_TRUE(info.buffer.ReadUINT32(&roleId));
    EXPECT_EQ(roleAccount().accid, roleId);
}

TEST_F(DevServerMisbehaving, LoginsOfDifferentAccountsOnTwoConnectionsStand) {
    GameClient withRole(server.gamePort());
    GameClient guest(server.gamePort());
    const auto made = devtest::get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    loginRoleAccount(server, withRole);
    devtest::login(server, guest, made.json["account"].asString(), made.json["password"].asString(), true);
    // Neither is sent off: each still answers as its own account.
    Reply info = withRole.call(10101, 10102);
    uint32_t roleId = 0;
    ASSERT_TRUE(info.buffer.ReadUINT32(&roleId));
    EXPECT_EQ(roleAccount().accid, roleId);
    guest.call(10013, 10014);
}

enum class SessionKey { Right, Wrong, None, UnknownAccount };

struct SessionCase {
    const char* name;
    SessionKey key;
    int result;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class DevServerSessionLogin : public DevServerMisbehaving, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(DevServerSessionLogin, IsCheckedByItsLoginKey) {
    const SessionCase& c = GetParam();
    const std::string account = c.key == SessionKey::UnknownAccount ? "nobody" : roleAccount().name;
    const std::string password = c.key == SessionKey::Wrong ? roleAccount().password + "x" : roleAccount().password;
    const std::string curtime = devtest::curtimeNow();
    const std::string key = devtest::md5(account + devtest::md5(password + devtest::testSalts().password) + curtime +
                                         devtest::testSalts().login);
    std::string query = "sessionID=" + account;
    if (c.key != SessionKey::None) query += "&loginkey=" + key + "&curtime=" + curtime;
    const auto reply = devtest::get(server.httpPort(), "/login_wrmp_ios?" + query + "&devid=d&version=1.2");
    ASSERT_TRUE(reply.json["result"].isInt()) << reply.body;
    EXPECT_EQ(c.result, reply.json["result"].asInt());
    EXPECT_EQ(c.result == 0 ? 32u : 0u, reply.json["login_ticket"].asString().size()) << "a ticket only when checked";
}

INSTANTIATE_TEST_SUITE_P(Cases, DevServerSessionLogin,
                         ::testing::Values(SessionCase{"RightKey", SessionKey::Right, 0},
                                           SessionCase{"WrongKey", SessionKey::Wrong, 2},
                                           SessionCase{"NameAlone", SessionKey::None, 3},
                                           SessionCase{"UnknownAccount", SessionKey::UnknownAccount, 1}),
                         [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

/// Idle game connections that reconnect as soon as they are cut, on a
/// thread of their own, until destroyed.
class Reconnectors {
public:
    Reconnectors(int port, int count) : m_port(port) {
        for (int i = 0; i < count; ++i) m_fds.push_back(connectTo(port));
        m_thread = std::thread([this] { run(); });
    }
    ~Reconnectors() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_fds)
            if (fd >= 0) ::close(fd);
    }
    int reconnects() const { return m_reconnects; }

private:
    void run() {
        while (!m_stop) {
            std::vector<pollfd> fds;
            for (int fd : m_fds) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            for (size_t i = 0; i < fds.size(); ++i) {
                char byte = 0;
                if (fds[i].revents == 0 || ::recv(m_fds[i], &byte, 1, MSG_DONTWAIT) > 0) continue;
                ::close(m_fds[i]);
                m_fds[i] = connectTo(m_port);
                ++m_reconnects;
            }
        }
    }

    int m_port;
    std::vector<int> m_fds;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reconnects{0};
    std::thread m_thread;
};

/// A guest made over HTTP and logged in on `client`; the 10002 result.
uint16_t loginNewGuest(devserver::DevServer& server, GameClient& client) {
    const auto guest = devtest::get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    Reply reply =
        devtest::login(server, client, guest.json["account"].asString(), guest.json["password"].asString(), true);
    return devtest::take<uint16_t>(reply);
}

/// The game port with a short handshake and idle time.
class DevServerFullGame : public DevServerMisbehaving {
protected:
    void SetUp() override {
        server.setHandshakeSeconds(1);
        server.setIdleSeconds(0.3);
        DevServerMisbehaving::SetUp();
    }
    /// Logs the role account in on a new connection, again while the port
    /// answers "server full" (5), until it is in.
    uint16_t loginWhenFull(std::unique_ptr<GameClient>& client) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        for (;;) {
            client = std::make_unique<GameClient>(server.gamePort());
            Reply reply = devtest::login(server, *client, "liora", "pebble");
            const uint16_t result = devtest::take<uint16_t>(reply);
            if (result != 5 || std::chrono::steady_clock::now() > deadline) return result;
        }
    }
};

// Connections that never log in and reconnect as soon as they are cut fill
// every place; a new client still gets in, in the place of the one longest
// without a login, and a player who logged in keeps its own.
TEST_F(DevServerFullGame, IdleConnectionsThatReconnectCannotKeepAPlayerOut) {
    GameClient first(server.gamePort());
    loginRoleAccount(server, first);
    Reconnectors idle(server.gamePort(), 31);
    ASSERT_TRUE(waitForLog("tcp connection 32 opened"));
    std::unique_ptr<GameClient> next;
    EXPECT_EQ(1, loginWhenFull(next)) << "logged in";
    EXPECT_TRUE(waitForLog("closed: its place goes to a new connection"));
    EXPECT_EQ(0u, loggedWith("game connection refused"));
    first.call(10013, 10014);
    next->call(10013, 10014);
}

// Logged-in players hold at most their share of the places, so a login
// always finds one; one that does nothing but send the heartbeat gives its
// place to a new login.
TEST_F(DevServerFullGame, GuestsLoggedInWithAHeartbeatCannotKeepAPlayerOut) {
    std::vector<std::unique_ptr<GameClient>> guests;
    for (int i = 0; i < 32; ++i) {
        guests.push_back(std::make_unique<GameClient>(server.gamePort()));
        const uint16_t result = loginNewGuest(server, *guests.back());
        EXPECT_TRUE(result == 1 || result == 5) << result;
        guests.back()->call(10013, 10014);
    }
    std::unique_ptr<GameClient> player;
    EXPECT_EQ(1, loginWhenFull(player)) << "logged in";
    // One of the 24 goes for it: an idle one, or the oldest of its source, which holds its share.
    EXPECT_TRUE(waitForLog(" sent off: "));
    player->call(10013, 10014);
}

/// The loopback address of source `n` (1: 127.0.0.1, 2: 127.0.0.2, ...).
std::string sourceAddress(size_t n) { return "127.0.0." + std::to_string(n); }

// Players who act keep their places, each source within its share: a login
// beyond them is told the server is full, and nobody is sent off for it.
TEST_F(DevServerMisbehaving, ALoginBeyondThePlayersWhoActIsToldTheServerIsFull) {
    std::vector<std::unique_ptr<GameClient>> players;
    for (size_t i = 0; i < devserver::GameService::kPlayersAtOnce; ++i) {
        players.push_back(std::make_unique<GameClient>(server.gamePort(), sourceAddress(i + 2)));
        ASSERT_TRUE(players.back()->connected()) << sourceAddress(i + 2);
        ASSERT_EQ(1, loginNewGuest(server, *players.back()));
    }
    GameClient late(server.gamePort());
    EXPECT_EQ(5, loginNewGuest(server, late)) << "server full";
    EXPECT_EQ(0u, loggedWith("sent off"));
    for (const auto& player : players) player->call(10013, 10014);
    // One leaves: its place is free for the next login.
    players.pop_back();
    ASSERT_TRUE(waitForLog("tcp connection 24 closed"));
    std::unique_ptr<GameClient> next;
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    uint16_t result = 0;
    do {
        next = std::make_unique<GameClient>(server.gamePort());
        result = loginNewGuest(server, *next);
    } while (result == 5 && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(1, result);
}

/// Logs `count` new guests in from `source`, each acting (a request other
/// than the heartbeat) right after its login, as a client that keeps its
/// place by sending a frame now and then.
std::vector<std::unique_ptr<GameClient>> actingGuests(devserver::DevServer& server, const std::string& source,
                                                      size_t count) {
    std::vector<std::unique_ptr<GameClient>> guests;
    for (size_t i = 0; i < count; ++i) {
        guests.push_back(std::make_unique<GameClient>(server.gamePort(), source));
        EXPECT_EQ(1, loginNewGuest(server, *guests.back())) << i;
        guests.back()->call(10128, 10129);
    }
    return guests;
}

/// Whether `client` is told it is sent off (10007) and closed.
bool sentOff(GameClient& client) {
    Reply reply;
    while (client.receive(reply))
        if (reply.id == 10007) return devtest::take<uint8_t>(reply) == 0 && client.closedByPeer();
    return false;
}

// One source whose guests hold every place and keep acting cannot keep a
// player out: the source holds its share, and each next login of it takes
// the place of its own player who has been in longest.
TEST_F(DevServerMisbehaving, GuestsOfOneSourceThatActCannotKeepItsNextPlayersOut) {
    auto guests = actingGuests(server, sourceAddress(1), devserver::GameService::kPlayersAtOnce);
    GameClient first(server.gamePort());
    Reply firstIn = devtest::login(server, first, "ivo", "spark");
    ASSERT_EQ(1, devtest::take<uint16_t>(firstIn)) << "not \"server full\"";
    GameClient second(server.gamePort());
    Reply secondIn = devtest::login(server, second, "liora", "pebble");
    ASSERT_EQ(1, devtest::take<uint16_t>(secondIn)) << "not \"server full\"";
    EXPECT_TRUE(sentOff(*guests[0])) << "the guest in longest gave its place";
    EXPECT_TRUE(sentOff(*guests[1])) << "then the next";
    guests[2]->call(10013, 10014);
    guests.back()->call(10013, 10014);
    first.call(10013, 10014);
    second.call(10013, 10014);
}

// A source beyond its share takes no place of another source's: its logins
// take the places of its own players.
TEST_F(DevServerMisbehaving, ASourceBeyondItsShareTakesNoPlaceOfAnotherSource) {
    auto guests = actingGuests(server, sourceAddress(2), devserver::GameService::kPlayersAtOnce);
    GameClient player(server.gamePort(), sourceAddress(1));
    Reply in = devtest::login(server, player, "ivo", "spark");
    ASSERT_EQ(1, devtest::take<uint16_t>(in));
    EXPECT_TRUE(sentOff(*guests[0])) << "the source holding more than its share gave a place";
    auto more = actingGuests(server, sourceAddress(2), 3);
    EXPECT_TRUE(sentOff(*guests[1])) << "its next logins take its own places";
    player.call(10013, 10014);  // no 10007 first: the other source's player kept its place
    more.back()->call(10013, 10014);
}

TEST_F(DevServerMisbehaving, ARequestWithBareLineFeedsIsAnsweredAtOnce) {
    const int fd = connectTo(server.httpPort());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendAll(fd, "GET /notice?type=1 HTTP/1.1\nHost: 127.0.0.1\n\n"));
    // A head whose end the server did not see would run out of its time to
    // arrive and get no answer: the notice itself shows the blank line was read.
    const std::string answer = readToClose(fd);
    ::close(fd);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200 ")) << answer;
    EXPECT_NE(std::string::npos, answer.find("hello notice"));
}

TEST_F(DevServerMisbehaving, RecordedCallsAreBoundedAndKeepTheLatest) {
    const std::string longId(6000, '7');
    for (int i = 0; i < 120; ++i) devtest::get(server.httpPort(), "/select?accid=" + std::to_string(i) + "&serverID=1");
    devtest::get(server.httpPort(), "/record_dev?accid=1&devid=" + longId);
    const auto recorded = server.recorded();
    ASSERT_EQ(100u, recorded.size());
    EXPECT_EQ("accid=21&serverID=1", recorded.front().second);
    EXPECT_EQ("record_dev", recorded.back().first);
    EXPECT_GT(longId.size(), recorded.back().second.size());
}

TEST_F(DevServerMisbehaving, SecretsAreMaskedByTheirDecodedNames) {
    devtest::get(server.httpPort(), "/baseinfo/?account=ash&login%6Bey=abc&curtime=1");
    devtest::post(server.httpPort(), "/create/", "account=z&pass%77ord=" + devtest::md5("q"));
    devtest::get(server.httpPort(), "/bind?account=z&loginkey=k&curtime=1&newaccount=y&new%70assword=r");
    ASSERT_TRUE(waitForLog("/bind"));
    std::lock_guard<std::mutex> lock(logMutex);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("http GET /baseinfo/?account=ash&login%6Bey=***&curtime=1", lines[0]);
    EXPECT_EQ("http POST /create/ account=z&pass%77ord=***", lines[1]);
    EXPECT_EQ("http GET /bind?account=z&loginkey=***&curtime=1&newaccount=y&new%70assword=***", lines[2]);
}

/// What the idle game connections do: connect and say nothing, ask the time
/// without logging in, or send half a frame.
enum class Idle { Silent, NoLogin, HalfAFrame };

struct IdleCase {
    const char* name;
    Idle idle;
};

std::ostream& operator<<(std::ostream& out, const IdleCase& c) { return out << c.name; }

class DevServerIdleGame : public DevServerMisbehaving, public ::testing::WithParamInterface<IdleCase> {
protected:
    void SetUp() override {
        server.setLoginSeconds(1);
        DevServerMisbehaving::SetUp();
    }
};

// Connections that never log in go after their time, so they cannot keep
// every place; a player who logged in stays however long it idles.
TEST_P(DevServerIdleGame, ConnectionsThatNeverLogInAreClosedAndPlayersGetIn) {
    GameClient player(server.gamePort());
    loginRoleAccount(server, player);
    std::vector<std::unique_ptr<GameClient>> idle;
    for (int i = 0; i < 31; ++i) {
        idle.push_back(std::make_unique<GameClient>(server.gamePort()));
        ASSERT_TRUE(idle.back()->connected());
        if (GetParam().idle == Idle::NoLogin) idle.back()->call(10013, 10014);
        if (GetParam().idle == Idle::HalfAFrame) idle.back()->sendRaw({0, 9, 0});
    }
    ASSERT_TRUE(waitForLog("closed: no login within its time", 31));
    for (const auto& client : idle) EXPECT_TRUE(client->closedByPeer());
    // The player is not among them: it still plays.
    player.call(10013, 10014);
    GameClient next(server.gamePort());
    Reply reply = devtest::login(server, next, "liora", "pebble");
    EXPECT_EQ(1, devtest::take<uint16_t>(reply)) << "logged in";
}

INSTANTIATE_TEST_SUITE_P(Cases, DevServerIdleGame,
                         ::testing::Values(IdleCase{"Silent", Idle::Silent}, IdleCase{"NoLogin", Idle::NoLogin},
                                           IdleCase{"HalfAFrame", Idle::HalfAFrame}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

struct PeerBodyCase {
    const char* name;
    const char* path;
    std::string body;
};

std::ostream& operator<<(std::ostream& out, const PeerBodyCase& c) { return out << c.name; }

class DevServerPeerBody : public DevServerMisbehaving, public ::testing::WithParamInterface<PeerBodyCase> {};

// Bodies that made the JSON reader or a conversion throw: each is refused
// with a 400 and every port goes on serving.
TEST_P(DevServerPeerBody, IsRefusedAndTheServerServesOn) {
    const PeerBodyCase& c = GetParam();
    EXPECT_EQ(400, devtest::post(server.httpPort(), c.path, c.body).status);
    const auto notice = devtest::get(server.httpPort(), "/notice?type=1");
    EXPECT_EQ(200, notice.status);
    EXPECT_EQ("hello notice", notice.json["notice"].asString());
    GameClient game(server.gamePort());
    game.call(10013, 10014);
}

const std::string kDeep(1200, '[');
const std::string kDeepInObject = "{\"products\":" + std::string(1001, '[');

INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerPeerBody,
    ::testing::Values(PeerBodyCase{"TextGatewayDeep", "/sms/send", kDeep},
                      PeerBodyCase{"SinaDeep", "/sina/statuses/update.json", kDeep},
                      PeerBodyCase{"TencentDeep", "/tencent/t/add", kDeep},
                      PeerBodyCase{"StoreDeep", "/store/products", kDeep},
                      PeerBodyCase{"StoreDeepInAnObject", "/store/products", kDeepInObject},
                      PeerBodyCase{"MessagingDeep", "/messaging/send", kDeep},
                      PeerBodyCase{"MessagingTextOnlyAText", "/messaging/send",
                                   R"({"appId":"a","scene":1,"textOnly":"yes"})"},
                      PeerBodyCase{"MessagingTextOnlyAnObject", "/messaging/send",
                                   R"({"appId":"a","scene":1,"textOnly":{},"text":"x"})"}),
    [](const ::testing::TestParamInfo<PeerBodyCase>& info) { return std::string(info.param.name); });

// Whatever a handler throws is answered 500, and the next request is served.
TEST(HttpPeerBounds, AHandlerThatThrowsGets500AndTheServerServesOn) {
    peernet::HttpServer server([](const peernet::HttpRequest& request) -> peernet::HttpReply {
        if (request.path() == "/error") throw std::runtime_error("broken");
        if (request.path() == "/length") throw std::length_error("too long");
        if (request.path() == "/other") throw 7;
        return peernet::HttpReply();
    });
    ASSERT_TRUE(server.listening());
    for (const char* path : {"/error", "/length", "/other"}) {
        EXPECT_EQ(500, devtest::get(server.port(), path).status) << path;
        EXPECT_EQ(200, devtest::get(server.port(), "/fine").status) << path;
    }
}

// The HTTP peer's own bounds, with a short request time.
TEST(HttpPeerBounds, ARequestNotWholeInTimeIsClosedAndABodyBeyondTheCapIs503) {
    peernet::HttpLimits limits;
    limits.requestSeconds = 0.2;
    limits.bodyBytes = 1000;
    peernet::HttpServer server([](const peernet::HttpRequest&) { return peernet::HttpReply(); }, 0, nullptr, limits);
    ASSERT_TRUE(server.listening());

    const int slow = connectTo(server.port());
    ASSERT_TRUE(sendAll(slow, "GET / HTTP/1.1\r\n"));
    bool closed = false;
    EXPECT_EQ("", readToClose(slow, testsupport::kHangBound, &closed));
    EXPECT_TRUE(closed) << "closed unanswered";
    ::close(slow);

    const int large = connectTo(server.port());
    ASSERT_TRUE(sendAll(large, "POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n"));
    EXPECT_EQ(0u, readToClose(large).find("HTTP/1.1 503 "));
    ::close(large);

    const int fits = connectTo(server.port());
    ASSERT_TRUE(sendAll(fits, "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
    EXPECT_EQ(0u, readToClose(fits).find("HTTP/1.1 200 "));
    ::close(fits);
}

// Slow requests holding every place give way, oldest first, to a new one.
// Their request time is far beyond the hang bound, so only giving way can
// answer the new request before the test gives up, however slow the machine.
TEST(HttpPeerBounds, ANormalRequestIsAnsweredWhileSlowOnesHoldEveryPlace) {
    peernet::HttpLimits limits;
    limits.connections = 64;
    limits.requestSeconds = 600;
    peernet::HttpServer server(
            [](const peernet::HttpRequest&) {
                peernet::HttpReply reply;
                reply.body = "fine";
                return reply;
            },
            0, nullptr, limits);
    ASSERT_TRUE(server.listening());
    constexpr int kSlow = 4 * 64;
    std::vector<int> slow;
    slow.reserve(kSlow);
    for (int i = 0; i < kSlow; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0) << "connection " << i;
        slow.push_back(fd);
        // The head never ends.
        ASSERT_TRUE(sendAll(fd, "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\n")) << "connection " << i;
    }
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendAll(fd, "GET /fine HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::string answer = readToClose(fd);
    ::close(fd);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200 ")) << answer;
    EXPECT_NE(std::string::npos, answer.find("fine")) << answer;
    for (int held : slow) ::close(held);
}

struct HolderCase {
    const char* name;
    /// The body budget; 0 for the default.
    size_t budget;
    int holders;
    /// The length each holder's head announces, and the body bytes it sends.
    size_t announced;
    size_t sent;
    /// What a POST beside them gets.
    int status;
    /// That POST's body bytes.
    size_t body = 3;
};

std::ostream& operator<<(std::ostream& out, const HolderCase& c) { return out << c.name; }

class HttpPeerBodyBudget : public ::testing::TestWithParam<HolderCase> {};

/// Reads until the interim "100 Continue" head has come whole: the server has
/// read the holder's head and charged what came with it.
bool awaitContinue(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    std::string answer;
    char buffer[256];
    while (answer.find("\r\n\r\n") == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) return false;
        answer.append(buffer, static_cast<size_t>(got));
    }
    return answer.find("HTTP/1.1 100 ") == 0;
}

// Heads that announce large bodies hold none of the budget; the bytes that
// came do, until a smaller body needs the room.
TEST_P(HttpPeerBodyBudget, IsChargedByTheBytesThatCame) {
    const HolderCase& c = GetParam();
    peernet::HttpLimits limits;
    limits.requestSeconds = 60;
    if (c.budget != 0) limits.bodyBytes = c.budget;
    peernet::HttpServer server([](const peernet::HttpRequest&) { return peernet::HttpReply(); }, 0, nullptr, limits);
    ASSERT_TRUE(server.listening());
    std::vector<int> holders;
    for (int i = 0; i < c.holders; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        holders.push_back(fd);
        ASSERT_TRUE(sendAll(fd, "POST /sms/send HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                                    std::to_string(c.announced) + "\r\n\r\n" + std::string(c.sent, 'x')));
        ASSERT_TRUE(awaitContinue(fd)) << "holder " << i;
    }
    const int fits = connectTo(server.port());
    ASSERT_TRUE(sendAll(fits, "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(c.body) + "\r\n\r\n" +
                                  std::string(c.body, 'b')));
    const std::string answer = readToClose(fits);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer;
    ::close(fits);
    for (int fd : holders) ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpPeerBodyBudget,
    ::testing::Values(HolderCase{"FourHeadsOf16MiB", 0, 4, size_t{16} << 20, 0, 200},
                      HolderCase{"TenHeadsPastTheBudget", 1000, 10, 900, 0, 200},
                      HolderCase{"HeadsWithSomeBytes", 1000, 4, 1000, 100, 200},
                      // A body still coming in gives way to a smaller one
                      // that needs the room, never to a larger one.
                      HolderCase{"BytesThatCameStillCount", 1000, 1, 1000, 999, 503, 1000},
                      HolderCase{"AHolderGivesWayToASmallerBody", 1000, 1, 1000, 999, 200},
                      HolderCase{"FourHoldersGiveWay", 1000, 4, 250, 249, 200, 100},
                      HolderCase{"FourBodiesOf16MiBLessOne", 0, 4, size_t{16} << 20, (size_t{16} << 20) - 1, 200,
                                 100}),
    [](const ::testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

}  // namespace
