#pragma once

// The order being paid: the server's order number ("tarnOrderNum") and the
// amount text of the order. One record lives with the configuration.

#include <string>

class PelkRechargeOrder {
public:
    std::string pelkRechargeOrderId;
    std::string pelkRechargeOrderMoney;
};
