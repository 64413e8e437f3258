/*
 * Keeps the replaceable hooks, the log their defaults write to, and two callbacks installed
 * separately. A caller goes through hooks(); the default role detail hook logs the z-order and
 * then forwards to the installed opener. The rebate refresh is no hook and runs through
 * refreshRebate. Because both callbacks live outside Hooks, reset leaves them installed.
 */
#include "model/player/RoleNeighbours.h"

#include <utility>

#include "base_nodes/CCNode.h"
#include "model/player/QD_DataTeamCompare.h"

namespace roleneighbours {

namespace {

constexpr std::size_t kKeptCompares = 8;

std::function<void(engine::CCNode*, int)>& roleDetailOpener()
{
    static std::function<void(engine::CCNode*, int)> opener;
    return opener;
}

std::function<void()>& rebateRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

Hooks defaults()
{
    Hooks h;
    h.worldKingInfo = [](uint8_t left, int restore) { calls().worldKing.emplace_back(left, restore); };
    h.openTeamCompare = [](QD_DataTeamCompare* compare, bool flag) {
        auto& opened = calls().teamCompares;
        // Only the latest few are kept: the records are not wanted once seen.
        if (opened.size() >= kKeptCompares) {
            // Gives back the reference taken below when this entry was added; a ninth record
            // pushes out the first, so eight remain.
            if (opened.front().first != nullptr) opened.front().first->release();
            opened.erase(opened.begin());
        }
        if (compare != nullptr) compare->retain();
        opened.emplace_back(compare, flag);
    };
    h.openRoleDetail = [](engine::CCNode* scene, int zOrder) {
        calls().roleDetailZOrders.push_back(zOrder);
        // The opener is looked up at each call, so one installed after the hooks were built still
        // takes effect.
        if (scene != nullptr && roleDetailOpener()) roleDetailOpener()(scene, zOrder);
    };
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
    // The log holds plain pointers, so their references must be given back before the assignment
    // below forgets them.
    for (auto& entry : calls().teamCompares)
        if (entry.first != nullptr) entry.first->release();
    calls() = Calls();
    hooks() = defaults();
}

void installRoleDetailOpener(std::function<void(engine::CCNode* scene, int zOrder)> opener)
{
    roleDetailOpener() = std::move(opener);
}

void installRebateRefresh(std::function<void()> refresh) { rebateRefresh() = std::move(refresh); }

void refreshRebate()
{
    if (rebateRefresh()) rebateRefresh()();
}

}  // namespace roleneighbours
