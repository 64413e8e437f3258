#include "publisher/PayMentViewBridge.h"

#include "StoreClient.h"
#include "publisher/MyStoreObserver.h"
#include "publisher/PaymentViewController.h"

// Hands out the single purchase bridge, checking on each request that the transaction observer is
// registered with the store, and passes confirmed receipts on to that observer, which finishes the
// matching transaction.
PayMentViewBridge::PayMentViewBridge() : m_pController(new PaymentViewController()) {}

PayMentViewBridge* PayMentViewBridge::sharedPayMentView()
{
    static PayMentViewBridge* bridge = new PayMentViewBridge();  // lives as long as the process
    StoreClient& store = StoreClient::shared();
    if (!store.isObserving(MyStoreObserver::instance())) store.addObserver(MyStoreObserver::instance());
    return bridge;
}

void PayMentViewBridge::removeCoord(const char* receipt)
{
    if (receipt != nullptr) MyStoreObserver::instance()->finishTransactionByRec(receipt);
}
