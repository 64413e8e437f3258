/*
 * Sells products through a store peer and reports each purchase to observers as transactions.
 * requestProducts() learns titles and prices, which addPayment() uses in the question it puts to
 * the player; alertClicked() then either charges or reports a cancelled purchase. The observer
 * list, the known offers and the open questions are shared state of the one client. Transactions
 * reach observers through deliver(), either all of them or just the one that has newly registered.
 * Callbacks that use this state hold a weak m_generation, so replacing it cuts off exchanges still
 * under way.
 */
#include "StoreClient.h"

#include <json/value.h>

#include <algorithm>
#include <limits>

#include "ClientSettings.h"
#include "PeerRequest.h"
#include "platform/CCCommon.h"

namespace {

const std::string& base() { return client::ClientSettings::shared().storeServer; }

std::string storeTextOf(const Json::Value& value, const char* key)
{
    const Json::Value& field = value[key];
    return field.isString() ? field.asString() : std::string();
}

// A missing field, a text or a number that does not fit an int gives 0.
int intOf(const Json::Value& value, const char* key)
{
    const Json::Value& field = value[key];
    return field.isInt() ? field.asInt() : 0;
}

}  // namespace

StoreClient& StoreClient::shared()
{
    static StoreClient client;
    return client;
}

bool StoreClient::canMakePayments() const { return client::ClientSettings::shared().storePaymentsAllowed; }

// On false `why` names the first check that failed. The transaction may be half filled by then, as
// the identifier is written before the state is checked, so callers discard or reset it.
bool StoreClient::readTransaction(const Json::Value& value, StoreTransaction* transaction, std::string* why)
{
    if (!value.isObject()) {
        *why = "not an object";
        return false;
    }
    transaction->identifier = storeTextOf(value, "id");
    if (transaction->identifier.empty()) {
        *why = "no identifier";
        return false;
    }
    const Json::Value& state = value["state"];
    // A range test, so it relies on Purchasing being the lowest state value and Restored the
    // highest, with no gaps between. It comes before asInt() is stored, so an unknown state never
    // reaches an observer.
    if (!state.isInt() || state.asInt() < StoreTransaction::Purchasing || state.asInt() > StoreTransaction::Restored) {
        *why = "unknown state";
        return false;
    }
    transaction->state = state.asInt();
    transaction->productIdentifier = storeTextOf(value, "product");
    transaction->receipt = storeTextOf(value, "receipt");
    transaction->errorCode = intOf(value, "error");
    transaction->originalProductIdentifier = storeTextOf(value, "originalProduct");
    // Without an original product the transaction's own stands in, so observers can read this
    // field in either case.
    if (transaction->originalProductIdentifier.empty())
        transaction->originalProductIdentifier = transaction->productIdentifier;
    return true;
}

void StoreClient::requestProducts(const std::vector<std::string>& ids, StoreProductsDelegate* delegate)
{
    Json::Value body(Json::objectValue);
    Json::Value& list = body["products"] = Json::Value(Json::arrayValue);
    for (const std::string& id : ids) list.append(id);
    // The generation guards against a reset, not against the delegate's end: the delegate is a
    // plain pointer and has to live until the answer comes.
    std::weak_ptr<int> generation = m_generation;
    peerservice::post(base(), "products", body, [ids, delegate, generation](bool ok, const Json::Value& answer) {
        if (generation.expired() || delegate == nullptr) return;
        const Json::Value& found = answer["products"];
        if (!ok || !found.isArray()) {
            delegate->productsRequestFailed("无法连接到App Store");
            return;
        }
        // Offers are optional and only feed the confirmation text. Whether a product is sold is
        // decided by the "products" list alone.
        const Json::Value& offers = answer["offers"];
        if (offers.isArray()) {
            for (const Json::Value& offer : offers) {
                const std::string id = storeTextOf(offer, "id");
                const auto asked = std::find(ids.begin(), ids.end(), id);
                if (asked == ids.end()) continue;  // only what was asked for is kept
                StoreClient::shared().m_offers[id] = Offer{storeTextOf(offer, "title"), storeTextOf(offer, "price")};
            }
        }
        std::vector<std::string> products;
        std::vector<std::string> invalid;
        // Walks the ids as asked, so both lists keep the caller's order and ids nobody asked for
        // are ignored: asking a, b, c and hearing c, a gives products a, c and invalid b.
        for (const std::string& id : ids) {
            const bool sold = std::any_of(found.begin(), found.end(),
                                          [&](const Json::Value& v) { return v.isString() && v.asString() == id; });
            (sold ? products : invalid).push_back(id);
        }
        delegate->productsReceived(products, invalid);
    });
}

std::string StoreClient::confirmationText(const std::string& product) const
{
    const auto offer = m_offers.find(product);
    // Falls back to the product identifier when no title is known. The price is judged separately,
    // so a title without a price still gives a question, just without the amount.
    const std::string title = offer != m_offers.end() && !offer->second.title.empty() ? offer->second.title : product;
    if (offer == m_offers.end() || offer->second.price.empty()) return "是否购买一份“" + title + "”？";
    return "是否以" + offer->second.price + "购买一份“" + title + "”？";
}

void StoreClient::addPayment(const std::string& product)
{
    // Observers hear of the purchase before the player is asked. The identifier is a local
    // placeholder, not one given by the store.
    StoreTransaction purchasing;
    purchasing.identifier = "pending";
    purchasing.productIdentifier = product;
    deliver({purchasing}, nullptr);
    // Tags wrap within the positive range; one alert at a time waits in practice.
    const int tag = m_nextConfirmation;
    // Goes back to 1 after the largest int, because adding one to that would overflow, which is
    // undefined for a signed number.
    m_nextConfirmation = m_nextConfirmation == std::numeric_limits<int>::max() ? 1 : m_nextConfirmation + 1;
    // Recorded before the alert is shown, so a click finds its product however soon it comes.
    m_confirming[tag] = product;
    client::AlertService::shared().show("确认购买", confirmationText(product), {"取消", "购买"}, tag, this);
}

void StoreClient::alertClicked(int tag, int buttonIndex)
{
    const auto found = m_confirming.find(tag);
    // An unknown tag is a question already answered or cleared by a reset. Ignoring it keeps one
    // question from charging twice.
    if (found == m_confirming.end()) return;
    // Copied, because the erase below destroys the entry it comes from.
    const std::string product = found->second;
    m_confirming.erase(found);
    // The index follows the button order given to show(): 0 is "取消" and 1 is "购买". Anything but 1
    // counts as a cancel.
    if (buttonIndex == 1) {
        charge(product);
        return;
    }
    // The player cancelled: nothing is charged, nothing is left to finish.
    StoreTransaction cancelled;
    cancelled.state = StoreTransaction::Failed;
    cancelled.errorCode = 2;
    cancelled.productIdentifier = product;
    deliver({cancelled}, nullptr);
}

// Called only after the player has agreed. Unless a reset comes first, the exchange ends in one
// delivered transaction, the store's own or a failed one made here.
void StoreClient::charge(const std::string& product)
{
    Json::Value body(Json::objectValue);
    body["product"] = product;
    std::weak_ptr<int> generation = m_generation;
    peerservice::post(base(), "payments", body, [this, product, generation](bool ok, const Json::Value& answer) {
        if (generation.expired()) return;
        StoreTransaction transaction;
        std::string why;
        if (!ok || !readTransaction(answer["transaction"], &transaction, &why)) {
            // Logged only for an answer that arrived but could not be read; post() has already
            // logged a broken exchange.
            if (ok) engine::CCLog("store: payment answer dropped: %s", why.c_str());
            // The store could not take the payment: a failed transaction of its own.
            transaction = StoreTransaction();
            // finishTransaction() returns early on an empty identifier, so an observer may finish
            // this one like any other without the store being asked.
            transaction.identifier.clear();  // nothing for the store to finish
            transaction.state = StoreTransaction::Failed;
            transaction.productIdentifier = product;
        }
        deliver({transaction}, nullptr);
    });
}

void StoreClient::addObserver(StoreTransactionObserver* observer)
{
    if (observer == nullptr) return;
    // A second registration does not add the observer again, which would tell it everything twice,
    // but the store is still asked for unfinished transactions.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
    std::weak_ptr<int> generation = m_generation;
    peerservice::post(base(), "transactions", Json::Value(Json::objectValue),
                      [this, observer, generation](bool ok, const Json::Value& answer) {
                          if (generation.expired() || !ok) return;
                          const Json::Value& list = answer["transactions"];
                          if (!list.isArray()) return;
                          std::vector<StoreTransaction> transactions;
                          for (const Json::Value& item : list) {
                              StoreTransaction transaction;
                              std::string why;
                              // A bad entry drops only itself; the rest of the list is still
                              // delivered.
                              if (readTransaction(item, &transaction, &why))
                                  transactions.push_back(transaction);
                              else
                                  engine::CCLog("store: unfinished transaction dropped: %s", why.c_str());
                          }
                          // Goes to the new observer alone, as the others asked for theirs when
                          // they registered.
                          if (!transactions.empty()) deliver(transactions, observer);
                      });
}

void StoreClient::removeObserver(StoreTransactionObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool StoreClient::isObserving(const StoreTransactionObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void StoreClient::finishTransaction(const StoreTransaction& transaction)
{
    if (transaction.identifier.empty()) return;
    Json::Value body(Json::objectValue);
    body["id"] = transaction.identifier;
    // Captures nothing and touches no state of the client, so it needs no generation check.
    peerservice::post(base(), "finish", body, [](bool ok, const Json::Value&) {
        if (!ok) engine::CCLog("store: the store did not confirm a finished transaction");
    });
}

void StoreClient::deliver(const std::vector<StoreTransaction>& transactions, StoreTransactionObserver* only)
{
    // The observer may have been removed while the answer was on its way. Its pointer is only
    // compared until it is found in the list, so a stale one is not called.
    if (only != nullptr) {
        if (std::find(m_observers.begin(), m_observers.end(), only) != m_observers.end())
            only->updatedTransactions(transactions);
        return;
    }
    // A copy: an observer may add or remove observers while it is told.
    const std::vector<StoreTransactionObserver*> observers = m_observers;
    // An observer removed by an earlier one in this round is still told from the copy, so it has
    // to stay alive until the loop ends; one added meanwhile waits for the next delivery.
    for (StoreTransactionObserver* observer : observers) observer->updatedTransactions(transactions);
}

void StoreClient::resetForTests()
{
    m_observers.clear();
    m_offers.clear();
    m_confirming.clear();
    // The old value had its only owner here, so each weak copy held by a pending callback expires.
    // m_nextConfirmation keeps counting, so a late click on an alert from before the reset does
    // not match a new question.
    m_generation = std::make_shared<int>(0);
}
