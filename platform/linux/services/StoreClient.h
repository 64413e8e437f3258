#pragma once

// The Linux twin of the phone's store: product requests, a payment queue and
// its transaction observers, talking to the store peer at the address of the
// setting "storeServer" (a scripted fake in tests, the dev server in the
// README's run). Whether payments are allowed is the setting
// "storePaymentsAllowed". Every result reaches its receiver on the main
// thread. The peer keeps the transactions: one left unfinished comes back to
// the observer registered in the next run. Receipts are never logged.
//
// A payment is charged only once the player confirmed it in the store's own
// purchase alert, which names the product and its price as the store's
// answer to the product request gave them; a cancelled one ends as a failed
// transaction with error 2.
//
// Peer exchanges (JSON objects, POST to base + path):
//   "products"      {"products": [ids]}  -> {"products": [the ids that are products],
//                                            "offers": [{"id", "title", "price"}] (optional)}
//   "payments"      {"product": id}      -> {"transaction": T}
//   "transactions"  {}                   -> {"transactions": [T, ...]} (unfinished)
//   "finish"        {"id": id}           -> {}
// where T = {"id", "state" (1 purchased, 2 failed, 3 restored), "product",
// "receipt" (purchased), "error" (failed; 2 cancelled), "originalProduct"
// (restored)}.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AlertService.h"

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

class StoreClient : private client::AlertDelegate {
public:
    static StoreClient& shared();

    /// The setting "storePaymentsAllowed".
    bool canMakePayments() const;
    /// Asks the store which of `ids` are products. The delegate must outlive the answer.
    void requestProducts(const std::vector<std::string>& ids, StoreProductsDelegate* delegate);
    /// Buys one of `product`: observers hear "purchasing"; the store asks the
    /// player to confirm (title "确认购买", buttons "取消" and "购买") and
    /// charges only on "购买"; observers then hear the outcome.
    void addPayment(const std::string& product);
    /// The store's confirmation text for `product`: its title and price when
    /// a product answer named them.
    std::string confirmationText(const std::string& product) const;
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
    struct Offer {
        std::string title;
        std::string price;
    };

    StoreClient() = default;
    void deliver(const std::vector<StoreTransaction>& transactions, StoreTransactionObserver* only);
    void alertClicked(int tag, int buttonIndex) override;
    /// Charges the confirmed payment.
    void charge(const std::string& product);

    /// The title and price of the products the store named, by id.
    std::map<std::string, Offer> m_offers;
    /// Payments waiting for the player's answer, by their alert's tag.
    std::map<int, std::string> m_confirming;
    int m_nextConfirmation = 1;

    std::vector<StoreTransactionObserver*> m_observers;
    /// Raised by resetForTests; answers of an older generation are dropped.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};
