/*
 * Keeps the replaceable screen hooks and the log their recording versions fill. The compare hook
 * retains what it logs, so a record outlives its caller until eight newer ones push it out or
 * reset releases it.
 */
#include "model/player/RoleScreensPort.h"

#include "model/player/QD_DataTeamCompare.h"

namespace rolescreens {

namespace {

constexpr std::size_t kKeptCompares = 8;

Hooks recording()
{
    Hooks h;
    h.openTeamCompare = [](QD_DataTeamCompare* compare, bool flag) {
        auto& opened = calls().teamCompares;
        // Only the latest few are kept: the records are not wanted once seen.
        if (opened.size() >= kKeptCompares) {
            if (opened.front().first != nullptr) opened.front().first->release();
            opened.erase(opened.begin());
        }
        if (compare != nullptr) compare->retain();
        // A null record is logged too, which is why both release paths test the pointer.
        opened.emplace_back(compare, flag);
    };
    h.openRoleDetail = [](engine::CCNode*, int zOrder) { calls().roleDetailZOrders.push_back(zOrder); };
    return h;
}

}  // namespace

Hooks& hooks()
{
    static Hooks installed = recording();
    return installed;
}

Calls& calls()
{
    static Calls seen;
    return seen;
}

void reset()
{
    for (auto& entry : calls().teamCompares)
        if (entry.first != nullptr) entry.first->release();
    calls() = Calls();
    hooks() = recording();
}

}  // namespace rolescreens
