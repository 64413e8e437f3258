#pragma once

// The store purchase entry: asks the store for the product of a pay item id
// and, when it is sold, adds a payment for it; the outcome reaches the
// transaction observer. Alerts tell the player when payments are not allowed,
// the product is unknown or the store cannot be reached. Main thread only.

#include <string>
#include <vector>

#include "AlertService.h"
#include "StoreClient.h"

class PaymentViewController : public StoreProductsDelegate, public client::AlertDelegate {
public:
    /// Buys the product `productId` (a pay item's decimal id) when payments are allowed.
    void setPayment(const std::string& productId);
    /// Asks the store for that one product.
    void requestProductData(const std::string& productId);

    void productsReceived(const std::vector<std::string>& products, const std::vector<std::string>& invalid) override;
    void productsRequestFailed(const std::string& description) override;
    void alertClicked(int tag, int buttonIndex) override;
};
