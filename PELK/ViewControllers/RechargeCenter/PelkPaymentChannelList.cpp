/*
 * Turns the server's channel-list reply into the channels the chooser can show. fromReply reads
 * the JSON and returns early, with what it has so far, when a part is missing; filterForAmount
 * then thins that list in place; titleForType and iconForType give a channel's button its look.
 * The type number links these steps: the filter tests it and the table of looks is indexed by it.
 */
#include "ViewControllers/RechargeCenter/PelkPaymentChannelList.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "ViewControllers/RechargeCenter/detail/ReplyText.h"

using pelkrecharge::detail::textOf;

namespace {

constexpr int kUnicomCardChannel = 3;
constexpr int kMobileCardChannel = 4;
constexpr int kTextMessageChannel = 5;

/// Whether a comma-separated list of card values holds `value`.
bool listHolds(const std::string& list, const std::string& value)
{
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item == value) return true;
    }
    return false;
}

struct ChannelLook {
    const char* title;
    const char* icon;
};

// Indexed by channel type, so the order is fixed: type 3 must stay the fourth entry. The lookups
// accept types up to kTextMessageChannel, the last index; a new type needs both an entry here and
// a new limit there.
constexpr ChannelLook kLooks[] = {
    {"支付宝", "pelk_recharge_s_zfb.png"},     {"银联卡", "pelk_recharge_s_yl.png"},
    {"财付通", "pelk_recharge_s_cft.png"},     {"联通充值卡", "pelk_recharge_s_lt.png"},
    {"移动充值卡", "pelk_recharge_s_yd.png"}, {"话费支付", "pelk_recharge_s_sjdx.png"},
};

}  // namespace

PelkPaymentChannelList PelkPaymentChannelList::fromReply(const Json::Value& reply)
{
    PelkPaymentChannelList list;
    if (!reply.isObject()) return list;
    // On a const value a missing member reads as null, so the type checks here also cover absent
    // fields.
    const Json::Value& result = reply["result"];
    if (!result.isArray() || result.empty()) return list;
    const Json::Value& last = result[result.size() - 1];
    list.ok = last.isInt() && last.asInt() == 0;
    if (!list.ok) return list;
    list.payServerDesc = textOf(reply, "payServerDesc");
    list.tel = textOf(reply, "tel");
    const Json::Value& paies = reply["paies"];
    if (!paies.isArray()) return list;
    for (const Json::Value& entry : paies) {
        if (!entry.isObject() || !entry["type"].isInt()) continue;
        list.channels.push_back({entry["type"].asInt(), textOf(entry, "desc")});
    }
    return list;
}

void PelkPaymentChannelList::filterForAmount(int amount)
{
    bool dropMobile = false, dropUnicom = false;
    if (amount > 0) {
        char text[32];
        // The lists are compared as text with two decimals: 10 becomes "10.00", which the mobile
        // list holds and the Unicom list lacks, so for 10 yuan the Unicom card goes and the mobile
        // card stays.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount));
        dropMobile = !listHolds(kMobileCardAmounts, text);
        dropUnicom = !listHolds(kUnicomCardAmounts, text);
    }
    channels.erase(std::remove_if(channels.begin(), channels.end(),
                                  [&](const PelkPaymentChannel& c) {
                                      return c.type == kTextMessageChannel || (dropMobile && c.type == kMobileCardChannel) ||
                                             (dropUnicom && c.type == kUnicomCardChannel);
                                  }),
                   channels.end());
}

std::string PelkPaymentChannelList::titleForType(int type)
{
    return type >= 0 && type <= kTextMessageChannel ? kLooks[type].title : "";
}

std::string PelkPaymentChannelList::iconForType(int type)
{
    return type >= 0 && type <= kTextMessageChannel ? kLooks[type].icon : "";
}
