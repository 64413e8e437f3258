/*
 * Starts a purchase in two steps: the product is first looked up at the store, and the payment is
 * added only from the answer to that lookup. Each step that cannot go on ends in an alert whose
 * click returns here and clears the pop-ups.
 */
#include "model/publisher/PaymentViewController.h"

#include "model/publisher/MyStoreObserver.h"

void PaymentViewController::setPayment(const std::string& productId)
{
    if (StoreClient::shared().canMakePayments()) {
        requestProductData(productId);
        return;
    }
    client::AlertService::shared().show("Alert", "You can‘t purchase in app store（你没允许应用程序内购买）",
                                        {"Close（关闭）"}, MyStoreObserver::kAlertTag, this);
}

void PaymentViewController::requestProductData(const std::string& productId)
{
    StoreClient::shared().requestProducts({productId}, this);
}

void PaymentViewController::productsReceived(const std::vector<std::string>& products,
                                             const std::vector<std::string>&)
{
    // Only the list of known products decides; the rejected ids are not looked at, so an unknown
    // product shows up as an empty list.
    if (products.empty()) {
        client::AlertService::shared().show("错误", "无法获取产品信息，购买失败。", {"Close"},
                                            MyStoreObserver::kAlertTag, this);
        return;
    }
    for (const std::string& product : products) StoreClient::shared().addPayment(product);
}

void PaymentViewController::productsRequestFailed(const std::string& description)
{
    client::AlertService::shared().show("Alert", description, {"Close"}, 0, this);
}

void PaymentViewController::alertClicked(int tag, int buttonIndex) { MyStoreObserver::dismissAlert(tag, buttonIndex); }
