// The daily purchases of the role record (energy, exploration counts, ladder
// fights, plunders, coins), their result 10106 and the way to the top-up page.

#include <cstdio>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/base/QD_Message.h"
#include "model/base/RechargePort.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

using playermsg::WireReader;

// The texts goBuy shows for one purchase kind. limitTitle and limitText belong to the same box,
// while the diamond shortage text is shared by the five kinds.
struct PurchaseKind {
    const char* shortTitle;  // title when diamonds are short
    const char* limitTitle;  // box when today's limit is used up
    const char* limitText;
};

/// Kinds 1-5 at index 0-4.
constexpr PurchaseKind kKinds[] = {
    {"购买体力", "购买体力",
     "训练师，您今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数。"},
    {"购买探险次数", "购买次数使用完毕",
     "训练师，您今日的探险次数已经购买完毕，重置提升VIP等级，可以增加购买的次数。"},
    {"购买精灵榜次数", "购买次数达到上限",
     "训练师，您今日的精灵榜次数已经达到上限，充值提升VIP等级，可以增加购买的次数。"},
    {"购买夺宝次数", "购买次数使用完毕",
     "训练师，您今日的夺宝次数已经达到上限，充值提升VIP等级，可以增加购买的次数。"},
    {"购买失败", "招财次数达到上限",
     "训练师，您今日的招财次数已经达到上限，充值提升VIP等级，可以增加招财的次数。"},
};

/// Toasts of result 3 above VIP 11, kinds 1-5.
constexpr const char* kLimitToasts[] = {"今日的体力回复次数已经购买完毕", "今日的探险次数已经购买完毕",
                                        "今日的精灵榜次数已经达到上限", "今日的夺宝次数已经达到上限",
                                        "今日的招财次数已经达到上限"};

const char kShortOfDiamonds[] = "您的钻石不足，是否要立即进行充值？";
const char kPvpLimitText[] = "训练师，您今日的精灵榜次数已经达到上限，充值提升VIP等级，可以增加购买的次数。";

}  // namespace

// Takes the first exit that applies: energy already full, a recharge offer shown instead, or a
// confirm box with the price. Nothing is sent from here; confirming calls goBuyEnergy, which does
// the price and limit checks.
void QD_RoleData::buyEenergy()
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    if (m_nEnergy >= m_nEnergyMax) {
        messages->showMessage("购买体力", "体力已满无需购买", "确定");
        return;
    }
    if (RechargePort::showRechargeOffer(1, false)) {
        // With purchases left today the offer stands alone. A limit of 3 with 3 bought leaves 0,
        // so the code goes on and tells the player that the limit is spent.
        if (getNowBuyLimit(kBuyTimes_Energy) - m_nEnergyBuyTimes > 0) return;
        if (m_nVipLevel > 15) {
            messages->showMessage("今日的购买体力次数已经达到上限");
        } else {
            messages->showMessage("购买体力",
                                  "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，"
                                  "可以立马增加回复次数",
                                  "充值", "取消", this, static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge),
                                  nullptr);
        }
        return;
    }
    char text[256];
    // The price is looked up by today's purchase count. The cast gives %d the int it expects, and
    // snprintf cuts a longer text to 255 bytes plus the terminator.
    std::snprintf(text, sizeof(text), "训练师，是否需要花费%d钻石回复%d点体力？", getNeedGoldByTime(kBuyTimes_Energy),
                  static_cast<int>(getEnergyRecoveryTimes()));
    messages->showMessage("购买体力", text, "确定", "取消", this,
                          static_cast<engine::CallFuncOSelector>(&QD_RoleData::goBuyEnergy), nullptr);
}

// These five wrappers fix the kind, because a message box or button callback can pass nothing but
// its sender. goBuy uses that sender for the coin kind alone.
void QD_RoleData::goBuyEnergy(engine::CCObject* sender) { goBuy(kBuyTimes_Energy, sender); }
void QD_RoleData::goBuyDiscoveryTimes(engine::CCObject* sender) { goBuy(kBuyTimes_Discovery, sender); }
void QD_RoleData::goBuyPvpTimes(engine::CCObject* sender) { goBuy(kBuyTimes_Pvp, sender); }
void QD_RoleData::goBuyPlunderTimes(engine::CCObject* sender) { goBuy(kBuyTimes_Plunder, sender); }
void QD_RoleData::goBuyCoin(engine::CCObject* sender) { goBuy(kBuyTimes_Coin, sender); }

// kind must be 1 to 5, because kind - 1 indexes both kKinds and counts. Diamonds are tested before
// the daily count, so a player who lacks both sees the diamond box.
void QD_RoleData::goBuy(int kind, engine::CCObject* sender)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    const PurchaseKind& look = kKinds[kind - 1];
    const auto charge = static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge);
    const int price = getNeedGoldByTime(kind);
    // Both diamond balances count toward the price. They are added in 64 bits, where two large
    // balances cannot wrap.
    if (static_cast<long long>(m_nGold) + m_nGoldBoune < price) {
        messages->showMessage(look.shortTitle, kShortOfDiamonds, "充值", "取消", this, charge, nullptr);
        return;
    }
    // Must stay in the order of kinds 1-5, the same order getNeedGoldByTime uses for its counts.
    const uint16_t counts[] = {m_nEnergyBuyTimes, m_nDiscoveryBuyTimes, m_nPvpBuyTimes, m_nPlunderBuyTimes,
                               m_nCoinBuyTimes};
    // With a limit of 5, a count of 4 still sends the request and a count of 5 falls through to
    // the limit box.
    if (counts[kind - 1] < getNowBuyLimit(kind)) {
        messages->showMessage("", 600.0f);
        if (kind == kBuyTimes_Coin) {
            // A null sender, or one that is not a control button, makes the cast null and disables
            // nothing. A real button is switched off so that a second tap cannot send the purchase
            // again.
            if (auto* button = dynamic_cast<engine::extension::CCControlButton*>(sender)) button->setEnabled(false);
        }
        cs_role_buy_energy(static_cast<uint8_t>(kind));
        return;
    }
    messages->showMessage(look.limitTitle, look.limitText, "充值", "取消", this, charge, nullptr);
}

// The request body is the kind alone, one byte. Price and count are not sent; the reply brings the
// new count.
void QD_RoleData::cs_role_buy_energy(uint8_t kind)
{
    QD_Message::sharedQD_Message()->showMessage("", 2000.0f);
    playermsg::send(10105, 10106, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
}

// Result and kind come first in the reply. Only result 1 carries two more 16-bit values and
// changes the record; 2, 3 and 4 lead to messages, and any other result just clears the messages
// on screen.
void QD_RoleData::sc_role_buy_energy(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    uint8_t kind = 0;
    // A reply too short for these two bytes leaves the record and the messages on screen as they
    // were.
    if (!in.u8(result) || !in.u8(kind)) return;
    QD_Message* messages = QD_Message::sharedQD_Message();
    // Has to run before the result's own message is shown, or it would remove that one as well.
    messages->removeALLMessage();
    const auto charge = static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge);
    if (result == 1) {
        uint16_t a = 0;
        uint16_t b = 0;
        // Both counts or neither: a purchase is never half applied.
        if (!in.u16(a) || !in.u16(b)) return;
        switch (kind) {
        case kBuyTimes_Energy:
            setEnergy(a);
            setEnergyBuyTimes(b);
            messages->showMessage("训练师，您的体力回复了。");
            break;
        case kBuyTimes_Discovery:
            setDiscoveryTimes(static_cast<uint8_t>(a));
            setDiscoveryBuyTimes(b);
            messages->showMessage("购买成功。");
            break;
        case kBuyTimes_Pvp:
            setPVPTimes(static_cast<uint8_t>(a));
            setPvpBuyTimes(b);
            messages->showMessage("购买成功。");
            break;
        case kBuyTimes_Plunder:
            setPlunderTimes(static_cast<uint8_t>(a));
            setPlunderBuyTimes(b);
            messages->showMessage("购买成功。");
            break;
        // Coins take only the purchase count from the reply and show no message; the first value
        // is still read because the count follows it.
        case kBuyTimes_Coin: setCoinBuyTimes(b); break;
        default: break;
        }
        return;
    }
    if (result == 4) {
        messages->showMessage("未知错误.");
    } else if (result == 3) {
        // Protects the kLimitToasts lookup below, where a kind of 0 would read index -1.
        if (kind < 1 || kind > 5) return;
        if (m_nVipLevel > 11) {
            messages->showMessage(kLimitToasts[kind - 1]);
            return;
        }
        switch (kind) {
        case kBuyTimes_Energy:
            messages->showMessage("购买失败",
                                  "训练师，您今日的的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数。",
                                  "充值", "取消", this, charge, nullptr);
            break;
        case kBuyTimes_Discovery:
            messages->showMessage("购买次数使用完毕",
                                  "训练师，您今日的探险次数已经购买完毕，充值提升VIP等级，可以增加购买的次数。", "充值",
                                  "取消", this, charge, nullptr);
            break;
        case kBuyTimes_Coin:
            messages->showMessage("招财次数达到上限",
                                  "训练师，您今日的招财次数已经达到上限，充值提升VIP等级，可以增加招财的次数。", "充值",
                                  "取消", this, charge, nullptr);
            break;
        default:
            messages->showMessage("购买次数达到上限", kPvpLimitText, "充值", "取消", this, charge, nullptr);
            break;
        }
    } else if (result == 2) {
        messages->showMessage("购买失败", kShortOfDiamonds, "充值", "取消", this, charge, nullptr);
    }
}

void QD_RoleData::goCharge()
{
    RechargePort::openTopUp();
}

// Gives goCharge the callback signature the message boxes need; the sender is not used.
void QD_RoleData::onGoCharge(engine::CCObject*) { goCharge(); }
