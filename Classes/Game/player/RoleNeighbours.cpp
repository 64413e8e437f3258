/*
 * Holds a replaceable table of hooks and a log of the calls they received. The default hooks act
 * on nothing: they append their arguments to calls(), count, or answer false, and reset restores
 * both tables.
 */
#include "player/RoleNeighbours.h"

#include "team/QD_DataTeamCompare.h"

namespace roleneighbours {

namespace {

Hooks defaults()
{
    Hooks h;
    h.shopGo2Page = [](int page) { calls().shopPages.push_back(page); };
    h.giftMoneyIsOpen = [] { return false; };
    h.giftMoneyRebateInfo = [] { ++calls().giftMoneyRequests; };
    h.worldKingInfo = [](uint8_t left, int restore) { calls().worldKing.emplace_back(left, restore); };
    h.openTeamCompare = [](QD_DataTeamCompare* compare, bool flag) {
        // The log holds its own reference, which reset gives back.
        if (compare != nullptr) compare->retain();
        calls().teamCompares.emplace_back(compare, flag);
    };
    h.openRoleDetail = [](engine::CCNode*, int zOrder) { calls().roleDetailZOrders.push_back(zOrder); };
    h.suitActivatedByPartCount = [](int, int) { return false; };
    return h;
}

}  // namespace

Hooks& hooks()
{
    static Hooks installed = defaults();
    return installed;
}

Calls& calls()
{
    static Calls seen;
    return seen;
}

void reset()
{
    // Must run before the log is replaced, or the retained pointers would be lost.
    for (auto& entry : calls().teamCompares)
        if (entry.first != nullptr) entry.first->release();
    calls() = Calls();
    hooks() = defaults();
}

}  // namespace roleneighbours
