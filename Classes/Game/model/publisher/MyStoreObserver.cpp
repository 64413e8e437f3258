/*
 * Settles every transaction the store hands over according to its state. A purchased one is listed
 * and its receipt goes to the game server; a later call with the same receipt finishes it and
 * takes it off the list, while failed and restored ones are finished on the spot. The receipt text
 * is the only link between the two halves of a purchase, so it has to come back unchanged. Alerts
 * raised here report to the same instance, which clears the pop-ups.
 */
#include "model/publisher/MyStoreObserver.h"

#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"

namespace {
constexpr const char* kFailureMessage = "You can‘t purchase in app store（购买失败，请重新尝试购买～）";
}  // namespace

MyStoreObserver* MyStoreObserver::instance()
{
    static MyStoreObserver* observer = new MyStoreObserver();  // lives as long as the process
    return observer;
}

void MyStoreObserver::updatedTransactions(const std::vector<StoreTransaction>& transactions)
{
    for (const StoreTransaction& transaction : transactions) {
        switch (transaction.state) {
        case StoreTransaction::Purchasing: engine::CCLog("store: purchasing"); break;
        case StoreTransaction::Purchased: completeTransaction(transaction); break;
        case StoreTransaction::Failed: failedTransaction(transaction); break;
        case StoreTransaction::Restored: restoreTransaction(transaction); break;
        default: break;
        }
    }
}

void MyStoreObserver::completeTransaction(const StoreTransaction& transaction)
{
    if (transaction.receipt.empty()) {
        // Nothing the server could check: it stays unfinished with the store.
        engine::CCLog("store: a purchased transaction came without a receipt; not reported");
        return;
    }
    // Listed before the receipt goes out, so that a confirmation finds its entry.
    m_pArray.push_back(transaction);
    putStringToItunes(transaction.receipt);
}

void MyStoreObserver::putStringToItunes(const std::string& receipt)
{
    QD_RoleData::getInstance()->cs_role_pay_ios(receipt, "unkown");
}

void MyStoreObserver::finishTransactionByRec(const std::string& receipt)
{
    for (auto it = m_pArray.begin(); it != m_pArray.end(); ++it) {
        if (it->receipt != receipt) continue;
        // The store is told while the entry still exists: erase destroys it and invalidates the
        // iterator, hence the return right after. Two entries with equal receipts need two calls.
        StoreClient::shared().finishTransaction(*it);
        m_pArray.erase(it);
        return;
    }
}

void MyStoreObserver::failedTransaction(const StoreTransaction& transaction)
{
    StoreClient::shared().finishTransaction(transaction);
    if (transaction.errorCode == 2) {
        QD_Message::sharedQD_Message()->removeALLMessage();
        return;
    }
    showFailureAlert();
}

void MyStoreObserver::restoreTransaction(const StoreTransaction& transaction)
{
    provideContent(transaction.originalProductIdentifier);
    StoreClient::shared().finishTransaction(transaction);
}

bool MyStoreObserver::provideContent(const std::string& productId)
{
    engine::CCArray* items = QD_RoleData::getInstance()->getPayTempletes();
    // A null item list skips the loop and counts as not found. Ids are compared as text, so item 7
    // matches "7" but not "07".
    for (unsigned int i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = dynamic_cast<QD_PayTemplete*>(items->objectAtIndex(i));
        if (item != nullptr && std::to_string(item->getID()) == productId) return true;
    }
    showFailureAlert();
    return false;
}

void MyStoreObserver::showFailureAlert()
{
    client::AlertService::shared().show("Alert", kFailureMessage, {"Close（关闭）"}, kAlertTag, instance());
}

void MyStoreObserver::alertClicked(int tag, int buttonIndex) { dismissAlert(tag, buttonIndex); }

void MyStoreObserver::dismissAlert(int tag, int buttonIndex)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (buttonIndex == 0 && tag == kAlertTag) QD_Message::sharedQD_Message()->removeALLMessage();
}
