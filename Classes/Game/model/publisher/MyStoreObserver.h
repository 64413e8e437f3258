#pragma once

// The store's transaction observer. Every purchased transaction's receipt is
// reported to the game server (10190); the transaction waits, unfinished, in
// the pending list until the server's confirmation (10191) hands the receipt
// back, and only then is it finished with the store. One never confirmed
// stays unfinished, so the store hands it over again in the next run and the
// receipt is reported again. Failed and restored transactions are finished at
// once. Nothing is written to disk here, and no receipt is ever logged.
// Main thread only; one instance for the process.

#include <string>
#include <vector>

#include "AlertService.h"
#include "StoreClient.h"

class MyStoreObserver : public StoreTransactionObserver, public client::AlertDelegate {
public:
    /// The observer, created on first call.
    static MyStoreObserver* instance();

    void updatedTransactions(const std::vector<StoreTransaction>& transactions) override;
    /// Keeps the transaction pending and reports its receipt.
    void completeTransaction(const StoreTransaction& transaction);
    /// Finishes it; a cancel (error 2) only clears the pop-ups, any other
    /// error shows the purchase failure alert.
    void failedTransaction(const StoreTransaction& transaction);
    /// Checks the earlier purchase's product and finishes it.
    void restoreTransaction(const StoreTransaction& transaction);
    /// Whether `productId` is the decimal id of one of the role's pay items;
    /// shows the purchase failure alert when it is not.
    static bool provideContent(const std::string& productId);
    /// Finishes the first pending transaction with this receipt and drops
    /// it from the list; no match does nothing.
    void finishTransactionByRec(const std::string& receipt);
    /// Sends the receipt to the game server (10190).
    static void putStringToItunes(const std::string& receipt);

    /// The transactions whose receipts were reported and await confirmation, in arrival order.
    const std::vector<StoreTransaction>& pendingTransactions() const { return m_pArray; }

    /// Any alert of the store glue: the pop-ups go when it closes, and once
    /// more after button 0 of one with the store's tag.
    void alertClicked(int tag, int buttonIndex) override;
    static void dismissAlert(int tag, int buttonIndex);

    /// The tag of the store's alerts.
    static constexpr int kAlertTag = 100;
    static void showFailureAlert();

    /// Forgets the pending list (tests; a new run starts with an empty one).
    void resetForTests() { m_pArray.clear(); }

private:
    MyStoreObserver() = default;
    std::vector<StoreTransaction> m_pArray;
};
