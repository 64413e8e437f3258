// Feeds arbitrary bytes to the client's readers of the phone-service peers'
// answers: the exchange reader itself, then what the store, the messaging
// app, the text-message gateway and the two microblogs make of the answer.
// The first byte picks the exchange (modulo 10): the store's products,
// payment, unfinished transactions and finish; a share to the messaging app
// (whose answer's address is then opened and decoded as the app's reply); a
// text message; a Sina and a Tencent authorisation; a Sina and a Tencent
// post. The rest is the peer's answer, handed over by a transport in place
// of the socket. Nothing may crash or hang, and every exchange ends in
// exactly one answer.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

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
std::string g_answer;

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
    peerservice::setTransport([](const std::string&, const std::string&, std::string* answer) {
        std::lock_guard<std::mutex> lock(g_answerMutex);
        *answer = g_answer;
        return true;
    });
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
        std::lock_guard<std::mutex> lock(g_answerMutex);
        g_answer.assign(reinterpret_cast<const char*>(data + 1), size - 1);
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
            store.addPayment("gem.60");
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
