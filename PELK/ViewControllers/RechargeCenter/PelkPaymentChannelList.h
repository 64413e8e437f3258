#pragma once

// The payment channels the recharge chooser offers, read from the SDK
// server's channel-list reply ("gpl.do"): the help text, the hot-line and the
// channel entries in button order. A channel's type decides its button's
// title and icon and the form it opens:
//   0 Alipay web page, 1 bank card (plug-in), 2 Tenpay web page,
//   3 China Unicom prepaid card, 4 China Mobile prepaid card,
//   5 text message charged to the phone bill.
// The recharge screens count a reply as a success when its last result
// code is 0.

#include <string>
#include <vector>

#include <json/value.h>

struct PelkPaymentChannel {
    int type = 0;
    /// HTML description handed to the channel's form.
    std::string desc;
};

class PelkPaymentChannelList {
public:
    /// The card values each prepaid card comes in, as the server lists them.
    static constexpr const char* kMobileCardAmounts = "10.00,20.00,30.00,50.00,100.00,300.00,500.00";
    static constexpr const char* kUnicomCardAmounts = "20.00,30.00,50.00,100.00,300.00,500.00";

    /// Reads a reply. `ok` when "result" holds codes and the last is 0; then
    /// "payServerDesc", "tel" and the "paies" entries are kept (a value that
    /// is not text reads as ""; "paies" that is not a list reads as empty;
    /// an entry without an integer "type" is left out: no form can pay it).
    static PelkPaymentChannelList fromReply(const Json::Value& reply);

    /// Keeps what can pay `amount` yuan: above 0, a prepaid card whose card
    /// values do not hold the amount goes; the text-message channel always
    /// goes (the chooser never offers it).
    void filterForAmount(int amount);

    /// The button's title and icon of a channel type; "" outside 0 to 5.
    static std::string titleForType(int type);
    static std::string iconForType(int type);

    bool ok = false;
    std::string payServerDesc;
    std::string tel;
    std::vector<PelkPaymentChannel> channels;
};
