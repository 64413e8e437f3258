#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/base/PortEntries.h"

// The energy shortage dialogue of the fight replies. It offers the refill
// items first (over the current feature window). The role's energy purchase
// (price, daily limit, purchases made, buy, top up) belongs to the role
// record, not to battle playback; it is reached through these hooks, which
// the shell fills with the role's (installGameSeams). Unset hooks answer 0 or
// do nothing. Main thread only.
class FightEnergyOffer : public engine::CCObject {
public:
    struct Hooks {
        /// Diamonds one purchase of 10 energy costs.
        std::function<int()> needGold;
        /// Purchases allowed today.
        std::function<int()> buyLimit;
        /// Purchases made today.
        std::function<int()> buyTimes;
        /// Buys energy (the box's confirm button).
        std::function<void()> buyEnergy;
        /// Opens the top-up (the box's "充值" button).
        std::function<void()> charge;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Hooks) == 5 * sizeof(std::function<void()>), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "needGold", needGold);
            portentries::note(names, "buyLimit", buyLimit);
            portentries::note(names, "buyTimes", buyTimes);
            portentries::note(names, "buyEnergy", buyEnergy);
            portentries::note(names, "charge", charge);
            return names;
        }
    };
    /// The hooks in use; assign to set them.
    static Hooks& hooks();

    /// Runs the dialogue: the refill offer first, else a purchase box while
    /// purchases remain, else the limit toast (VIP above 15) or a top-up box.
    static void show();

    void onBuy(engine::CCObject* sender);
    void onCharge(engine::CCObject* sender);
};
