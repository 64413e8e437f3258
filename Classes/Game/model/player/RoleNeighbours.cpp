#include "player/RoleNeighbours.h"

#include "base_nodes/CCNode.h"
#include "social/QD_LayerRoleDetail.h"
#include "team/QD_DataTeamCompare.h"

namespace roleneighbours {

namespace {

constexpr std::size_t kKeptCompares = 8;

Hooks defaults()
{
    Hooks h;
    h.worldKingInfo = [](uint8_t left, int restore) { calls().worldKing.emplace_back(left, restore); };
    h.openTeamCompare = [](QD_DataTeamCompare* compare, bool flag) {
        auto& opened = calls().teamCompares;
        // Only the latest few are kept: the records are not wanted once seen.
        if (opened.size() >= kKeptCompares) {
            if (opened.front().first != nullptr) opened.front().first->release();
            opened.erase(opened.begin());
        }
        if (compare != nullptr) compare->retain();
        opened.emplace_back(compare, flag);
    };
    h.openRoleDetail = [](engine::CCNode* scene, int zOrder) {
        calls().roleDetailZOrders.push_back(zOrder);
        if (scene == nullptr) return;
        if (QD_LayerRoleDetail* window = QD_LayerRoleDetail::create()) scene->addChild(window, zOrder);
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
    for (auto& entry : calls().teamCompares)
        if (entry.first != nullptr) entry.first->release();
    calls() = Calls();
    hooks() = defaults();
}

}  // namespace roleneighbours
