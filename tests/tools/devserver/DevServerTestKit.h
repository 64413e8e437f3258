#pragma once

// What the dev server's tests share: a small world, the salts, an HTTP GET
// through libcurl, and a game-server client built on the client's own message
// buffer and frame reader.

#include "Common/SerBuffer.h"
#include "Common/SocketFrameReader.h"
#include "DevServer.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devtest {

/// A world with a role account, a role-less account, a created role's start, three servers and
/// two broadcasts.
extern const char* const kWorld;
/// The salts of the test defaults.
devserver::Salts testSalts();
/// The defaults file text holding them.
std::string defaultsText();

/// kWorld with `members` (JSON members, "\"key\": value, ...") added at the end of its root object.
std::string worldWith(const std::string& members);

/// `world` (built on kWorld) with Ivo's role fielding a line-up: general 501
/// (type 1001, rank 2) at position 1 and general 502 (type 1002, rank 1) at
/// position 3.
std::string withIvoLineup(std::string world);

/// Parses `text` as the world (the test fails when it does not parse).
devserver::World world(const std::string& text = kWorld);

struct HttpResult {
    long status = 0;
    std::string body;
    Json::Value json;
    /// Where a redirect points (not followed); "" for none.
    std::string location;
};
/// GET (or POST with `form`) 127.0.0.1:port + target through libcurl.
HttpResult get(int port, const std::string& target);
HttpResult post(int port, const std::string& target, const std::string& form);

/// MD5 hex, as the client digests.
std::string md5(const std::string& text);
/// The "curtime" a client sends now: the wall clock's seconds, as text.
std::string curtimeNow();

/// One received reply: id and a buffer positioned at the body.
struct Reply {
    uint16_t id = 0;
    SerBuffer buffer;
};

/// A blocking game-server client on 127.0.0.1.
class GameClient {
public:
    explicit GameClient(int port);
    /// Connects from `source`, an address of the loopback range ("127.0.0.2"),
    /// as a client on another machine would from its own.
    GameClient(int port, const std::string& source);
    ~GameClient();
    bool connected() const { return m_fd >= 0; }
    /// Sends one request whose body `write` appends.
    void send(uint16_t id, const std::function<void(SerBuffer&)>& write = nullptr);
    /// The next frame within the time-out; false when none came. The
    /// default time-out is a hang detector: the wait ends on the frame.
    /// The world's timed broadcasts (10301, 10308) come every
    /// `interval_seconds` between any two frames once the role is in the
    /// game, so they are passed over unless keepBroadcasts() was called.
    bool receive(Reply& reply, std::chrono::milliseconds timeout = testsupport::kHangBound);
    /// From now on receive() hands the timed broadcasts over too.
    void keepBroadcasts() { m_keepBroadcasts = true; }
    /// Sends bytes as they are.
    void sendRaw(const std::vector<uint8_t>& bytes);
    /// Whether the server has closed the connection, within the time-out.
    bool closedByPeer(std::chrono::milliseconds timeout = testsupport::kHangBound);
    /// Sends a request and reads its reply; the test fails when the id differs.
    Reply call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr);

private:
    /// The next frame as it came, broadcast or not.
    bool receiveFrame(Reply& reply, std::chrono::steady_clock::time_point deadline);

    int m_fd = -1;
    SocketFrameReader m_reader;
    bool m_keepBroadcasts = false;
};

/// A blocking plain socket to 127.0.0.1:port (`receiveBuffer` above 0 sets
/// its receive buffer first); -1 when it cannot connect.
int connectSocket(int port, int receiveBuffer = 0);
/// Sends the bytes in one write; false when they did not all go.
bool sendAll(int fd, const std::string& bytes);

/// Writes a string field as the client does.
void writeString(SerBuffer& buffer, const std::string& text);
/// Reads a string field; "" for an empty or short one.
std::string readString(SerBuffer& buffer);
/// Reads the next big-endian number of T's width from the reply; the test
/// fails when it is missing.
template <typename T>
T take(Reply& r) {
    T value{};
    bool read = false;
    if constexpr (sizeof(T) == 1) read = r.buffer.ReadUINT8(&value);
    else if constexpr (sizeof(T) == 2) read = r.buffer.ReadUINT16(&value);
    else if constexpr (sizeof(T) == 4) read = r.buffer.ReadUINT32(&value);
    else read = r.buffer.ReadUINT64(&value);
    EXPECT_TRUE(read);
    return value;
}

/// One fighter of a fight body.
struct FightSeat {
    uint64_t id = 0;
    uint16_t type = 0;
    /// 1 to 6 on the first side, -1 to -6 on the second.
    int position = 0;
    uint32_t hp = 0;
    uint32_t maxHp = 0;
    uint8_t rank = 0;
};
/// One row of a fight body: who acts, the HP change it carries and whether it falls.
struct FightRow {
    int position = 0;
    int32_t hp = 0;
    bool falls = false;
};
/// A fight body: the fighters, the rows in wire order and the result byte.
struct FightBody {
    std::vector<FightSeat> seats;
    std::vector<FightRow> rows;
    uint8_t result = 0;
    /// The positions of the rows that fall, sorted.
    std::vector<int> fallen() const;
};
/// Reads the fight body at the reply's read position (the test fails on a
/// missing field).
FightBody readFightBody(Reply& r);
/// Checks that the first side of `seats` is Ivo's line-up of withIvoLineup,
/// general by general at its own position.
void expectIvoLineup(const std::vector<FightSeat>& seats);

/// Logs in over HTTP only: the reply (its "login_ticket" names the session).
HttpResult httpLogin(devserver::DevServer& server, const std::string& account, const std::string& password,
                     bool guest = false);
/// Logs in over HTTP and on the socket; returns the 10002 reply. `ticket`,
/// when given, receives the login ticket: the game session's name.
Reply login(devserver::DevServer& server, GameClient& client, const std::string& account, const std::string& password,
            bool guest = false, std::string* ticket = nullptr);

/// Sends `id` and collects the frames up to and including the reply `replyId`
/// (pushes come first; at most 8 frames); the test fails when the reply does not come.
std::vector<Reply> exchange(GameClient& client, uint16_t id, uint16_t replyId,
                            const std::function<void(SerBuffer&)>& write = nullptr);

/// A dev server started on a given world with Ivo ("ivo"/"spark") logged in on
/// the game socket.
class LoggedInGame : public ::testing::Test {
protected:
    explicit LoggedInGame(const std::string& worldText);
    void SetUp() override;

    /// devtest::exchange on this client.
    std::vector<Reply> exchange(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr);
    /// The reply `replyId` alone (pushes before it dropped); empty when it does not come.
    Reply call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr);

    /// The next field of a reply's body; a field the body lacks fails the test and reads 0.
    template <typename T, bool (SerBuffer::*Read)(void*)>
    static T read(Reply& r) {
        T v{};
        EXPECT_TRUE((r.buffer.*Read)(&v));
        return v;
    }
    static uint8_t u8(Reply& r) { return read<uint8_t, &SerBuffer::ReadUINT8>(r); }
    static uint16_t u16(Reply& r) { return read<uint16_t, &SerBuffer::ReadUINT16>(r); }
    static uint32_t u32(Reply& r) { return read<uint32_t, &SerBuffer::ReadUINT32>(r); }
    static uint64_t u64(Reply& r) { return read<uint64_t, &SerBuffer::ReadUINT64>(r); }

    devserver::DevServer server;
    std::unique_ptr<GameClient> client;
    /// Ivo's game session (its login ticket).
    std::string ticket;
};

}  // namespace devtest
