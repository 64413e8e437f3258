// Feeds arbitrary bytes to the client's exchange with the phone-service
// peers, through the real HTTP transfer, and to what the store, the
// messaging app, the text-message gateway and the two microblogs make of the
// answer. The peer is an in-process server on 127.0.0.1 that every client
// base points at; it reads each request whole and answers it with the input.
// The first byte picks the exchange (modulo 10): the store's products,
// payment, unfinished transactions and finish; a share to the messaging app
// (whose answer's address is then opened and decoded as the app's reply); a
// text message; a Sina and a Tencent authorisation; a Sina and a Tencent
// post. Its tens digit (first byte / 10, modulo 2) picks how the rest goes
// out: 0 as the body of a well-formed 200 answer, 1 as the whole answer as it
// stands (status line, headers and body: what the transfer reads of a peer
// that misbehaves). Nothing may crash or hang, and every exchange ends in
// exactly one answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AlertService.h"
#include "ClientSettings.h"
#include "FuzzSupport.h"
#include "MessagingAppClient.h"
#include "MicroblogAuthorizeView.h"
#include "MicroblogSession.h"
#include "PeerRequest.h"
#include "StoreClient.h"
#include "TextMessageGateway.h"
#include "Utility/PelkDispatch.h"

namespace {

std::mutex g_answerMutex;
/// The bytes every connection is answered with, as they go on the wire.
std::string g_answer;

/// Waits up to `milliseconds` for `fd` to be readable.
bool readable(int fd, int milliseconds)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, milliseconds) > 0;
}

/// Reads a request head and as much body as its Content-Length announces
/// (within a second), so the answer never meets unread request bytes.
void readRequest(int fd)
{
    std::string data;
    char buffer[4096];
    size_t want = std::string::npos;
    while (data.size() < want && readable(fd, 1000)) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        data.append(buffer, static_cast<size_t>(got));
        const size_t end = data.find("\r\n\r\n");
        if (want == std::string::npos && end != std::string::npos) {
            size_t length = 0;
            const size_t at = data.find("Content-Length: ");
            if (at != std::string::npos && at < end) length = std::strtoul(data.c_str() + at + 16, nullptr, 10);
            want = end + 4 + length;
        }
    }
}

/// The loopback peer: one thread, one connection at a time, each answered
/// with g_answer and closed.
class LoopbackPeer {
public:
    LoopbackPeer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 64) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        for (;;) {
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            readRequest(client);
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(g_answerMutex);
                answer = g_answer;
            }
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(client, SHUT_WR);
            // Lets the client read to the end before the socket goes.
            char rest[512];
            while (readable(client, 1000) && ::recv(client, rest, sizeof rest, 0) > 0) {
            }
            ::close(client);
        }
    }

    int m_fd = -1;
    int m_port = 0;
};

struct Products : StoreProductsDelegate {
    void productsReceived(const std::vector<std::string>& products, const std::vector<std::string>& invalid) override
    {
        if (products.size() + invalid.size() != 3) std::abort();
    }
    void productsRequestFailed(const std::string&) override {}
};

struct Observer : StoreTransactionObserver {
    void updatedTransactions(const std::vector<StoreTransaction>& transactions) override
    {
        for (const StoreTransaction& t : transactions)
            if (t.state < StoreTransaction::Purchasing || t.state > StoreTransaction::Restored) std::abort();
    }
};

struct Replies : MessagingAppDelegate {
    void onReq(const MessagingAppMessage&) override {}
    void onResp(const MessagingAppMessage&) override {}
};

void setUp()
{
    fuzz::silenceEngineLog();
    // Lives as long as the process: its thread serves every input.
    static LoopbackPeer* peer = new LoopbackPeer();
    const std::string base = "http://127.0.0.1:" + std::to_string(peer->port()) + "/";
    client::ClientSettings& settings = client::ClientSettings::shared();
    settings.storeServer = base + "store/";
    settings.messagingServer = base + "messaging/";
    settings.sinaServer = base + "sina/";
    settings.tencentServer = base + "tencent/";
    settings.textMessageServer = base + "sms/";
    MessagingAppClient::registerApp("wxfuzz", "");
    static Replies replies;
    MessagingAppClient::setUrlOpener([](const std::string& url) { MessagingAppClient::handleOpenURL(url, &replies); });
}

/// Runs the main queue until `exchanges` answers were handed over.
void awaitAnswers(int exchanges)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int heard = 0;
    while (heard < exchanges) {
        if (std::chrono::steady_clock::now() > deadline) std::abort();  // an exchange never ended
        heard += PelkMainQueue::shared().waitAndDrain(std::chrono::seconds(1));
    }
}

MicroblogSession& sina()
{
    static MicroblogSession session("sina", "uid", &client::ClientSettings::sinaServer, "key", "secret", "https://x/");
    return session;
}

MicroblogSession& tencent()
{
    static MicroblogSession session("tencent", "openid", &client::ClientSettings::tencentServer, "key", "secret",
                                    "https://x/");
    return session;
}

void logIn(MicroblogSession& session)
{
    session.logIn([](MicroblogSession::LogIn) {});
    session.authorizeView()->answer(true);
}

void post(MicroblogSession& session, const char* path)
{
    MicroblogAuthorization held;
    held.accessToken = "token";
    held.userId = "7";
    held.expirationDate = 4e9;
    session.setAuthorization(held);
    Json::Value fields(Json::objectValue);
    fields["status"] = "hello";
    session.request(path, fields, [](MicroblogSession::Outcome, const Json::Value&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (setUp(), true);
    (void)ready;
    if (size < 1 || size > peerservice::kMaxAnswerBytes) return 0;
    {
        const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
        std::lock_guard<std::mutex> lock(g_answerMutex);
        if ((data[0] / 10) % 2 == 1)
            g_answer = rest;
        else
            g_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                       std::to_string(rest.size()) + "\r\nConnection: close\r\n\r\n" + rest;
    }
    static Products products;
    static Observer observer;
    StoreClient& store = StoreClient::shared();
    store.resetForTests();
    switch (data[0] % 10) {
        case 0: store.requestProducts({"gem.60", "gem.300", "unknown"}, &products); break;
        case 1:
            store.addObserver(&observer);
            awaitAnswers(1);  // the unfinished transactions
            // A payment is charged once the player confirms it ("购买").
            store.addPayment("gem.60");
            if (!client::AlertService::shared().press(1)) std::abort();
            client::AlertService::shared().clear();
            break;
        case 2: store.addObserver(&observer); break;
        case 3: {
            StoreTransaction done;
            done.identifier = "t1";
            store.finishTransaction(done);
            break;
        }
        case 4: {
            MessagingAppRequest share;
            share.text = "come and play";
            share.scene = 1;
            if (!MessagingAppClient::sendRequest(share)) std::abort();
            break;
        }
        case 5: TextMessageGateway::send({"10086"}, "hello", [](bool) {}); break;
        case 6: logIn(sina()); break;
        case 7: logIn(tencent()); break;
        case 8: post(sina(), "statuses/update.json"); break;
        default: post(tencent(), "t/add"); break;
    }
    awaitAnswers(1);
    return 0;
}
