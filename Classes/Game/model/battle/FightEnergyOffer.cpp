/*
 * Answers a lack of energy with one of four outcomes: the refill offer, a purchase box, a limit
 * message or a top-up box. The figures come from the hooks at the moment show runs, while the
 * boxes' buttons come back later through onBuy and onCharge.
 */
#include "model/battle/FightEnergyOffer.h"

#include <cstdio>

#include "model/base/QD_Message.h"
#include "model/base/RechargePort.h"
#include "model/player/QD_RoleData.h"

FightEnergyOffer::Hooks& FightEnergyOffer::hooks()
{
    static Hooks hooks;
    return hooks;
}

void FightEnergyOffer::show()
{
    const Hooks& h = hooks();
    // An offer on screen ends the call, so no message box opens as well.
    if (RechargePort::showRechargeOffer(1, false)) return;
    const int price = h.needGold ? h.needGold() : 0;
    const int limit = h.buyLimit ? h.buyLimit() : 0;
    const int made = h.buyTimes ? h.buyTimes() : 0;
    // Widened before subtracting so that extreme hook values cannot overflow int. Limit 3 with 5
    // made gives -2, which counts as none left.
    const long long remaining = static_cast<long long>(limit) - made;
    QD_Message* message = QD_Message::sharedQD_Message();

    auto* target = new FightEnergyOffer();
    target->autorelease();
    if (remaining >= 1) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "训练师，您的体力不足了，您可以消耗%d钻石，来补充10点体力,您今天还可以购买 %lld次。", price,
                      remaining);
        message->showMessage("提示", text, "确定", "取消", target,
                             static_cast<engine::CallFuncOSelector>(&FightEnergyOffer::onBuy), nullptr);
    } else if (QD_RoleData::getInstance()->getVipLevel() > 15) {
        message->showMessage("今日的购买体力次数已经达到上限");
    } else {
        message->showMessage(
            "提示",
            "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数",
            "充值", "取消", target, static_cast<engine::CallFuncOSelector>(&FightEnergyOffer::onCharge), nullptr);
    }
}

void FightEnergyOffer::onBuy(engine::CCObject*)
{
    // The hook is looked up when the button is pressed, so one replaced while the box was open
    // takes effect.
    if (hooks().buyEnergy) hooks().buyEnergy();
}

void FightEnergyOffer::onCharge(engine::CCObject*)
{
    if (hooks().charge) hooks().charge();
}
