#pragma once

// The Linux twin of the phone's store: product requests, a payment queue and
// its transaction observers, talking to the store peer at the address of the
// setting "storeServer" (a scripted fake in tests, the dev server in the
// README's run). Whether payments are allowed is the setting
// "storePaymentsAllowed". Every result reaches its receiver on the main
// thread. The peer keeps the transactions: one left unfinished comes back to
// the observer registered in the next run. Receipts are never logged.
//
// Peer exchanges (JSON objects, POST to base + path):
//   "products"      {"products": [ids]}  -> {"products": [the ids that are products]}
//   "payments"      {"product": id}      -> {"transaction": T}
//   "transactions"  {}                   -> {"transactions": [T, ...]} (unfinished)
//   "finish"        {"id": id}           -> {}
// where T = {"id", "state" (1 purchased, 2 failed, 3 restored), "product",
// "receipt" (purchased), "error" (failed; 2 cancelled), "originalProduct"
// (restored)}.

#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}

struct StoreTransaction {
    enum State { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3 };
    std::string identifier;
    int state = Purchasing;
    std::string productIdentifier;
    /// The receipt data as text (purchased ones); never logged.
    std::string receipt;
    /// The store's error code (failed ones); 2 means the player cancelled.
    int errorCode = 0;
    /// The product of the earlier purchase (restored ones).
    std::string originalProductIdentifier;
};

class StoreTransactionObserver {
public:
    virtual ~StoreTransactionObserver() = default;
    virtual void updatedTransactions(const std::vector<StoreTransaction>& transactions) = 0;
};

class StoreProductsDelegate {
public:
    virtual ~StoreProductsDelegate() = default;
    /// `products` the ids the store sells, `invalid` the others asked for.
    virtual void productsReceived(const std::vector<std::string>& products,
                                  const std::vector<std::string>& invalid) = 0;
    /// The request failed; `description` says why, for the player.
    virtual void productsRequestFailed(const std::string& description) = 0;
};

class StoreClient {
public:
    static StoreClient& shared();

    /// The setting "storePaymentsAllowed".
    bool canMakePayments() const;
    /// Asks the store which of `ids` are products. The delegate must outlive the answer.
    void requestProducts(const std::vector<std::string>& ids, StoreProductsDelegate* delegate);
    /// Buys one of `product`: observers hear "purchasing", then the outcome.
    void addPayment(const std::string& product);
    /// Adds an observer (not owned; it must outlive the client's answers)
    /// and hands it the store's unfinished transactions.
    void addObserver(StoreTransactionObserver* observer);
    void removeObserver(StoreTransactionObserver* observer);
    bool isObserving(const StoreTransactionObserver* observer) const;
    /// Tells the store the transaction is done; it is not handed over again.
    void finishTransaction(const StoreTransaction& transaction);

    /// Reads a transaction of the peer; false (with the reason) when it has
    /// no identifier or an unknown state.
    static bool readTransaction(const Json::Value& value, StoreTransaction* transaction, std::string* why);

    /// Forgets the observers and drops answers still on their way (tests).
    void resetForTests();

private:
    StoreClient() = default;
    void deliver(const std::vector<StoreTransaction>& transactions, StoreTransactionObserver* only);

    std::vector<StoreTransactionObserver*> m_observers;
    /// Raised by resetForTests; answers of an older generation are dropped.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};
