// Feeds arbitrary bytes to the game's readers of the store's and the
// sharing rewards' answers, on a headless stage over the sample resources.
// The first byte picks the reader (modulo 4): 0, the rest is the store
// peer's unfinished-transactions answer, read by the store client and handed
// to the game's transaction observer, whose reported receipts the game
// server then confirms one by one (10191, "illegal receipt"); 1, the rest is
// a purchase confirmation (10191) read by the role record after a purchase
// of receipt "receipt-1" was reported; 2, the rest is the microblog
// binding reward's answer (11811); 3, the share reward's answer (11813) read
// by the share window. No read may pass the body, and once every reported
// receipt is confirmed none of them waits any more.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <json/value.h>

#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "PeerRequest.h"
#include "StoreClient.h"
#include "model/base/QD_Message.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/QD_RoleData.h"
#include "model/publisher/MyStoreObserver.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboManager.h"

namespace {

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

/// Serves `body` as reply `id` to `read`; no read may pass the body.
template <typename Read>
void serve(uint16_t id, const uint8_t* body, size_t size, Read read)
{
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    read(response);
    require(response->getData()->m_nReadPos <= response->getData()->m_vecData.size());
    response->release();
}

/// A 10191 body refusing `receipt` as illegal.
std::vector<uint8_t> refusal(const std::string& receipt)
{
    std::vector<uint8_t> body{2, static_cast<uint8_t>(receipt.size() >> 8), static_cast<uint8_t>(receipt.size())};
    body.insert(body.end(), receipt.begin(), receipt.end());
    return body;
}

void toRole(SocketResponse* response) { QD_RoleData::getInstance()->onServerMsgRecv(nullptr, response); }

void transactions(const uint8_t* data, size_t size)
{
    Json::Value answer;
    if (!peerservice::readAnswer(std::string(reinterpret_cast<const char*>(data), size), &answer)) return;
    const Json::Value& list = answer["transactions"];
    if (!list.isArray()) return;
    std::vector<StoreTransaction> read;
    for (const Json::Value& item : list) {
        StoreTransaction transaction;
        std::string why;
        if (StoreClient::readTransaction(item, &transaction, &why)) read.push_back(transaction);
    }
    MyStoreObserver* observer = MyStoreObserver::instance();
    observer->updatedTransactions(read);
    // Each confirmation finishes the first transaction of its receipt. (A
    // receipt travels as C text: one holding a zero byte, which no store
    // issues, is not followed here.)
    const std::vector<StoreTransaction> pending = observer->pendingTransactions();
    for (const StoreTransaction& transaction : pending) {
        const std::vector<uint8_t> body = refusal(transaction.receipt.substr(0, 0xFFFF));
        serve(10191, body.data(), body.size(), toRole);
    }
    for (const StoreTransaction& left : observer->pendingTransactions())
        require(left.receipt.find('\0') != std::string::npos || left.receipt.size() > 0xFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("store-share-reply-fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    engine::CCPoolManager::sharedPoolManager()->push();
    MyStoreObserver::instance()->resetForTests();
    switch (data[0] % 4) {
    case 0: transactions(body, length); break;
    case 1: {
        StoreTransaction bought;
        bought.identifier = "t1";
        bought.state = StoreTransaction::Purchased;
        bought.productIdentifier = "1";
        bought.receipt = "receipt-1";
        MyStoreObserver::instance()->updatedTransactions({bought});
        serve(10191, body, length, toRole);
        break;
    }
    case 2:
        serve(WeiboManager::kBindRewardReply, body, length,
              [](SocketResponse* response) { WeiboManager::getInstance()->onBindRewardMailed(response); });
        break;
    default: {
        QD_LayerWeiboShare* window = QD_LayerWeiboShare::create();
        require(window != nullptr);
        g_root->addChild(window);
        fuzz::stepStage();
        serve(QD_LayerWeiboShare::kRewardReply, body, length,
              [window](SocketResponse* response) { window->onServerMsgRecv(nullptr, response); });
        break;
    }
    }
    fuzz::stepStage();
    g_root->removeAllChildrenWithCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    MyStoreObserver::instance()->resetForTests();
    fuzz::stepStage();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
