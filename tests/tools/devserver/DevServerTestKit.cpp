/*
 * Gives the server tests their world data, an HTTP client, a game socket client and readers for
 * reply bodies. Login runs in two stages: httpLogin hashes the credentials with the test salts and
 * fetches a ticket over HTTP, then login presents that ticket on the game socket as message 10001.
 * GameClient turns socket bytes into frames through its reader and leaves each reply positioned at
 * its body. LoggedInGame ties these together by starting a server, connecting and logging in as
 * "ivo" before the test body runs. Failures are mostly recorded as gtest expectations while the
 * helper still returns a value, so a test can go on after one.
 */
#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace devtest {

// The base world that tests extend by text editing, so its layout matters as well as its content:
// worldWith cuts at the last closing brace, and withIvoLineup searches for the exact spelling of
// the start of the generals list. The "liora" account has a null role, the case of an account
// without a character.
const char* const kWorld = R"({
  "version_gate": { "type": "2", "version": "1.0.5", "url": "https://example.invalid/store" },
  "resources": { "version": "3", "files": [ { "name": "Res/a.xml", "version": 2, "text": "<a/>" } ] },
  "notice": "hello notice",
  "lowest_client_version": "1.2",
  "servers": [ { "name": "one", "id": 1, "state": 2 }, { "name": "two", "id": 7, "state": 1 } ],
  "accounts": [
    { "account": "ivo", "password": "spark", "accid": 11, "invite": 0,
      "role": { "name": "Ivo", "sex": 1, "entry": 1, "guide": 3, "level": 12, "exp": 3400, "coin": 5000,
        "reputation": 70, "gold": 300, "gold_bonus": 20, "gold_used": 15, "vip": 2, "gold_pay": 600,
        "energy": 88, "discovery": 9, "pvp": 14, "plunder": 13, "title": 4, "head": 20001001,
        "generals": [ { "uid": 501, "type": 1001, "rank": 2, "level": 5, "attack": 10, "hp": 20, "power": 30, "exp": 40 } ],
        "items": [ { "uid": 701, "id": 20001, "level": 1, "rank": 2, "count": 5, "rank_expiry": 9, "exp": 3 } ],
        "worn": [ { "uid": 702, "id": 30001, "level": 4, "rank": 5, "general": 501, "pos": 2, "rank_expiry": 6, "exp": 7 } ],
        "item_use": [ { "item": 20001, "left": 3 } ],
        "daily": [ { "type": 1, "value": 2, "got": 1 } ] } },
    { "account": "liora", "password": "pebble", "accid": 12, "invite": 2, "role": null }
  ],
  "new_role": { "level": 1, "coin": 1000, "gold": 50, "energy": 60,
    "items": [ { "uid": 801, "id": 20006, "count": 2 } ] },
  "login_notices": { "top": 1, "content": 2,
    "notices": [ { "id": 1, "title": "t1", "text": "top text" }, { "id": 2, "title": "t2", "text": "content text" } ] },
  "broadcasts": { "interval_seconds": 1, "messages": [
    { "text": "hi all" },
    { "template": 4, "params": [ { "u8": 9 }, { "string": "x" }, { "item": { "id": 20001, "level": 1, "rank": 2, "count": 3 } } ] } ] }
})";

// Adds a second general, 502, ahead of 501 and a line-up with 501 in place 1, place 2 empty and
// 502 in place 3. A world text without the expected generals spelling comes back unchanged and
// without an error. expectIvoLineup checks the result of this setup.
std::string withIvoLineup(std::string world) {
    const std::string generals = R"("generals": [ { "uid": 501,)";
    const size_t at = world.find(generals);
    if (at != std::string::npos)
        world.replace(at, generals.size(),
                      R"("lineup": [ 501, 0, 502 ], )"
                      R"("generals": [ { "uid": 502, "type": 1002, "rank": 1, "level": 3 }, { "uid": 501,)");
    return world;
}

// These must stay equal to the pair in defaultsText, since the login helpers compute their hashes
// from this function.
devserver::Salts testSalts() { return devserver::Salts{"0123456789abcde", "fedcba987654"}; }

std::string defaultsText() { return R"({"passwordSalt": "0123456789abcde", "loginSalt": "fedcba987654"})"; }

// A text that does not parse is recorded as a failure with its first error, and whatever was
// filled in so far is still returned.
devserver::World world(const std::string& text) {
    devserver::World out;
    std::vector<std::string> errors;
    EXPECT_TRUE(devserver::parseWorld(text, "world.json", out, errors)) << (errors.empty() ? "" : errors.front());
    return out;
}

namespace {

// libcurl hands over a body in pieces that are not null-terminated, so the length is passed to
// append. Returning anything but the full byte count would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Runs one blocking request against the loopback address. A null form makes it a GET, and a form,
// even an empty one, makes it a POST.
HttpResult perform(int port, const std::string& target, const std::string* form) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    // A hang detector only: a loaded machine may answer slowly.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(testsupport::kHangBound).count()));
    // Stops libcurl from collapsing "/../" and "/./" in the path, so the server receives the
    // target exactly as the test wrote it.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    // libcurl keeps only the pointer here, so the form string has to outlive the transfer; it
    // belongs to the caller and does.
    if (form != nullptr) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form->c_str());
    const CURLcode code = curl_easy_perform(curl);
    EXPECT_EQ(CURLE_OK, code) << url << ": " << curl_easy_strerror(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* location = nullptr;
    // Redirects are not followed, so this gives the address the server pointed to. The string
    // belongs to the curl handle and has to be copied before the cleanup below.
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
        result.location = location;
    curl_easy_cleanup(curl);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The parse result is ignored on purpose of reuse: plain text bodies are fetched through here
    // too, and only tests that read json depend on it.
    reader->parse(result.body.data(), result.body.data() + result.body.size(), &result.json, nullptr);
    return result;
}

}  // namespace

HttpResult get(int port, const std::string& target) { return perform(port, target, nullptr); }
HttpResult post(int port, const std::string& target, const std::string& form) { return perform(port, target, &form); }

// Returns the digest as lower-case hex, two characters per byte and 32 in all. The small buffer
// holds one byte's two digits and the terminating null.
std::string md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    char hex[3];
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof(hex), "%02x", digest[i]);
        out += hex;
    }
    return out;
}

GameClient::GameClient(int port) : GameClient(port, std::string()) {}

// A non-empty source binds the socket to that local address first, so the server sees the
// connection coming from there. If the address is malformed or binding or connecting fails, m_fd
// ends as -1 and the destructor has nothing to close.
GameClient::GameClient(int port, const std::string& source) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!source.empty()) {
        sockaddr_in local{};
        // The port stays zero, which lets the system pick a free one when binding.
        local.sin_family = AF_INET;
        if (::inet_pton(AF_INET, source.c_str(), &local.sin_addr) != 1 ||
            ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

GameClient::~GameClient() {
    if (m_fd >= 0) ::close(m_fd);
}

// Builds a frame of flag 0, the message id and whatever the writer appends; a null writer leaves
// the body empty. WriteBegin and WriteEnd have to enclose all of it.
void GameClient::send(uint16_t id, const std::function<void(SerBuffer&)>& write) {
    SerBuffer buffer;
    buffer.WriteBegin();
    buffer.WriteUINT8(0);
    buffer.WriteUINT16(id);
    if (write) write(buffer);
    buffer.WriteEnd();
    // The assertion leaves only this function, not the calling test. MSG_NOSIGNAL makes writing to
    // a connection the server has closed an ordinary error; without it SIGPIPE could end the whole
    // test process.
    ASSERT_EQ(static_cast<ssize_t>(buffer.m_vecData.size()),
              ::send(m_fd, buffer.m_vecData.data(), buffer.m_vecData.size(), MSG_NOSIGNAL));
}

// Sends the bytes without any framing, so a test can deliver broken or partial frames.
void GameClient::sendRaw(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

// True when the connection ends or breaks within the timeout. Unread data counts as still open,
// and one byte of it is consumed, so frames should be received before this is called.
bool GameClient::closedByPeer(std::chrono::milliseconds timeout) {
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    uint8_t byte = 0;
    return ::recv(m_fd, &byte, 1, 0) <= 0;
}

bool GameClient::receive(Reply& reply, std::chrono::milliseconds timeout) {
    // One deadline covers the whole wait, so skipped broadcasts cannot prolong it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (receiveFrame(reply, deadline)) {
        // 10301 and 10308 are broadcasts that may arrive between a request and its reply; they are
        // dropped unless the test asked to keep them.
        if (m_keepBroadcasts || (reply.id != 10301 && reply.id != 10308)) return true;
    }
    return false;
}

bool GameClient::receiveFrame(Reply& reply, std::chrono::steady_clock::time_point deadline) {
    while (m_reader.state() == SocketFrameReader::State::Reading) {
        // A frame can arrive in several pieces, so the remaining time is worked out again before
        // each wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{m_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
        uint8_t bytes[SocketFrameReader::kChunkSize];
        // wanted() limits the read to what the reader can take next, and it must not exceed the
        // chunk array above.
        const ssize_t got = ::recv(m_fd, bytes, m_reader.wanted(), 0);
        if (got <= 0) return false;
        m_reader.feed(bytes, static_cast<uint32_t>(got));
    }
    // The reader can also leave its reading state without a complete frame, which counts as
    // nothing received.
    if (m_reader.state() != SocketFrameReader::State::FrameReady) return false;
    // The buffer holds what a reply handler gets: payload length, flag, id, body.
    reply.buffer = SerBuffer();
    reply.buffer.WriteUINT16(static_cast<uint16_t>(m_reader.payloadSize()));
    reply.buffer.m_vecData.insert(reply.buffer.m_vecData.end(), m_reader.payload(),
                                  m_reader.payload() + m_reader.payloadSize());
    // The payload is copied out above before the reader moves on to the next frame.
    m_reader.next();
    reply.buffer.m_nReadPos = 0;
    // Steps over the 2-byte length and the flag and then reads the id, so the caller's first read
    // starts at the body.
    reply.buffer.SkipUINT16();
    reply.buffer.SkipUINT8();
    reply.buffer.ReadUINT16(&reply.id);
    return true;
}

// Strict form: the first frame that is not a dropped broadcast must be the reply. Where the server
// pushes other messages first, exchange is the one to use.
Reply GameClient::call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write) {
    send(id, write);
    Reply reply;
    EXPECT_TRUE(receive(reply)) << "no reply to " << id;
    EXPECT_EQ(replyId, reply.id) << "reply to " << id;
    return reply;
}

int connectSocket(int port, int receiveBuffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The receive buffer has to be set before connecting, because TCP settles its window scaling
    // during the handshake. Zero keeps the system default.
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A partial send counts as failure; the remainder is not retried.
bool sendAll(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void writeString(SerBuffer& buffer, const std::string& text) {
    buffer.Write(text.data(), static_cast<uint32_t>(text.size()));
}

// ReadString hands over a buffer that is released here with free, and a null result becomes an
// empty string.
std::string readString(SerBuffer& buffer) {
    char* text = buffer.ReadString();
    const std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// Lists the positions of rows that mark a fall, in ascending order, so tests can compare them
// regardless of the order of events.
std::vector<int> FightBody::fallen() const {
    std::vector<int> out;
    for (const FightRow& row : rows)
        if (row.falls) out.push_back(row.position);
    std::sort(out.begin(), out.end());
    return out;
}

FightBody readFightBody(Reply& r) {
    FightBody body;
    // Fighters: id, type, position, HP, max HP, SP, rank.
    for (uint16_t n = take<uint16_t>(r); n > 0; --n) {
        FightSeat seat;
        seat.id = take<uint64_t>(r);
        seat.type = take<uint16_t>(r);
        // Positions travel as a byte but are signed: 0xFF is read as -1.
        seat.position = static_cast<int8_t>(take<uint8_t>(r));
        seat.hp = take<uint32_t>(r);
        seat.maxHp = take<uint32_t>(r);
        take<uint32_t>(r);
        seat.rank = take<uint8_t>(r);
        body.seats.push_back(seat);
    }
    // Rows: position, action, targets, SP, HP change, flags (0x10: falls).
    for (uint16_t n = take<uint16_t>(r); n > 0; --n) {
        FightRow row;
        row.position = static_cast<int8_t>(take<uint8_t>(r));
        take<uint8_t>(r);
        // The targets are not kept, but they must be read to reach the fields behind them.
        for (uint16_t targets = take<uint16_t>(r); targets > 0; --targets) take<uint8_t>(r);
        take<uint8_t>(r);
        // The change is signed on the same 32 bits, so 0xFFFFFFFB means a loss of 5.
        row.hp = static_cast<int32_t>(take<uint32_t>(r));
        row.falls = (take<uint8_t>(r) & 0x10) != 0;
        body.rows.push_back(row);
    }
    body.result = take<uint8_t>(r);
    return body;
}

void expectIvoLineup(const std::vector<FightSeat>& seats) {
    // Stops here when fewer than two seats came, since the checks below index both.
    ASSERT_GE(seats.size(), 2u);
    EXPECT_EQ(501u, seats[0].id);
    EXPECT_EQ(1001u, seats[0].type);
    EXPECT_EQ(1, seats[0].position);
    EXPECT_EQ(2u, seats[0].rank);
    EXPECT_EQ(502u, seats[1].id);
    EXPECT_EQ(1002u, seats[1].type);
    EXPECT_EQ(3, seats[1].position) << "the line-up's own position";
    EXPECT_EQ(1u, seats[1].rank);
}

std::string curtimeNow() { return std::to_string(std::time(nullptr)); }

// The login key is the MD5 of account, key, time and login salt, where the key is the MD5 of
// password and password salt. A guest's password is used as the key directly.
HttpResult httpLogin(devserver::DevServer& server, const std::string& account, const std::string& password,
                     bool guest) {
    const std::string key = guest ? password : md5(password + testSalts().password);
    // Taken once, because the time inside the hash and the one in the query must be identical.
    const std::string curtime = curtimeNow();
    const HttpResult http = get(server.httpPort(), "/baseinfo/?account=" + account + "&loginkey=" +
                                                       md5(account + key + curtime + testSalts().login) +
                                                       "&curtime=" + curtime + "&version=1.2");
    EXPECT_EQ(0, http.json["result"].asInt()) << http.body;
    return http;
}

Reply login(devserver::DevServer& server, GameClient& client, const std::string& account, const std::string& password,
            bool guest, std::string* ticketOut) {
    const HttpResult http = httpLogin(server, account, password, guest);
    const uint32_t accid = http.json["accid"].asUInt();
    // valid_time arrives as a JSON string, unlike the numeric accid, and goes back to the server
    // as a 32-bit number.
    const uint32_t valid = static_cast<uint32_t>(std::atoll(http.json["valid_time"].asCString()));
    const std::string ticket = http.json["login_ticket"].asString();
    if (ticketOut != nullptr) *ticketOut = ticket;
    return client.call(10001, 10002, [&](SerBuffer& b) {
        b.WriteUINT32(accid);
        b.WriteUINT32(valid);
        writeString(b, account);
        writeString(b, ticket);
        writeString(b, "0a1b2c3d4e5f");
        b.WriteUINT16(1);
        writeString(b, "device");
        b.WriteUINT16(0);
    });
}

// Drops the base world's final brace, appends the members after a comma and closes the object
// again. The members must be at least one "name": value pair, without outer braces.
std::string worldWith(const std::string& members) {
    std::string text = kWorld;
    text.erase(text.rfind('}'));
    return text + ",\n" + members + "\n}";
}

// Collects the frames up to and including the reply, so pushes that come before it can be checked
// in order. It stops after eight frames, or at the first wait that brings none, which is recorded
// as a failure.
std::vector<Reply> exchange(GameClient& client, uint16_t id, uint16_t replyId,
                            const std::function<void(SerBuffer&)>& write) {
    client.send(id, write);
    std::vector<Reply> frames;
    for (int i = 0; i < 8; ++i) {
        frames.emplace_back();
        if (!client.receive(frames.back())) {
            ADD_FAILURE() << "no reply " << replyId;
            // Removes the slot added for the frame that never came, so the list holds only
            // received frames.
            frames.pop_back();
            break;
        }
        if (frames.back().id == replyId) break;
    }
    return frames;
}

LoggedInGame::LoggedInGame(const std::string& worldText)
    : server(world(worldText), testSalts(), [](const std::string&) {}) {}

void LoggedInGame::SetUp() {
    std::string error;
    // The server has to be running before its game port is used. A failed assertion here makes
    // gtest skip the test body.
    ASSERT_TRUE(server.start(error)) << error;
    client = std::make_unique<GameClient>(server.gamePort());
    ASSERT_TRUE(client->connected());
    login(server, *client, "ivo", "spark", false, &ticket);
}

std::vector<Reply> LoggedInGame::exchange(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write) {
    return devtest::exchange(*client, id, replyId, write);
}

// Unlike GameClient::call, this lets pushed messages come before the reply and discards them. With
// no frames at all it returns an empty Reply.
Reply LoggedInGame::call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write) {
    std::vector<Reply> frames = exchange(id, replyId, write);
    return frames.empty() ? Reply() : std::move(frames.back());
}

}  // namespace devtest
