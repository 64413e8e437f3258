/*
 * Ranks stacks of pieces by turning each one into a small record of sort keys and comparing those
 * records. The two list functions rate every stack once up front, so the manager and template
 * lookups are not repeated for each comparison. One fills a separate vector and leaves the store
 * alone, the other reorders the given array itself. Both pick the best remaining entry again and
 * again, so comparisons grow with the square of the list length.
 */
#include "model/growth/PieceOrder.h"

#include "cocoa/CCArray.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"

namespace pieceorder {

namespace {

// The sort keys of one stack. A stack without a template keeps target 0 and star 0 but still has
// its real count.
struct Rating {
    bool can = false;
    unsigned int target = 0;
    unsigned int count = 0;
    int star = 0;
};

Rating rate(ItemData* piece, bool generalPieces)
{
    ItemManager* items = ItemManager::getInstance();
    Rating r;
    r.count = piece->getItemNumber();
    // Only "at least once" is kept: how many times a stack can be united plays no part in the
    // order.
    r.can = (generalPieces ? items->getCanComposGerNumByType(piece) : items->getCanComposItemNumByType(piece)) > 0;
    ItemTemplete* templ = items->getItemTempleteByID(piece->getItemID());
    if (templ == nullptr) return r;
    r.target = templ->getComposeItemID();
    if (generalPieces) {
        // The lookup takes a 16-bit id, while r.target keeps the full value for comparing.
        GerTemplete* result = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(r.target));
        r.star = result ? result->getGerStar() : 0;
    } else {
        ItemTemplete* result = items->getItemTempleteByID(static_cast<uint16_t>(r.target));
        r.star = result ? result->getItemStar() : 0;
    }
    return r;
}

bool better(const Rating& a, const Rating& b)
{
    if (a.can != b.can) return a.can;
    // With both able to unite, targets 12 and 30 put 12 first, however large the other stack or
    // high its star.
    if (a.can) return a.target < b.target;
    // Neither can unite here: 8 pieces go before 5, and at 8 each a star 5 result goes before a
    // star 4 one.
    if (a.count != b.count) return a.count > b.count;
    if (a.star != b.star) return a.star > b.star;
    return a.target < b.target;
}

}  // namespace

bool before(ItemData* a, ItemData* b, bool generalPieces)
{
    return better(rate(a, generalPieces), rate(b, generalPieces));
}

void generalPieces(std::vector<ItemData*>& out)
{
    out.clear();
    engine::CCArray* pieces = ItemManager::getInstance()->m_pGerPieceArray;
    if (pieces == nullptr) return;
    std::vector<std::pair<Rating, ItemData*>> candidates;
    for (engine::CCObject* object : *pieces) {
        auto* piece = static_cast<ItemData*>(object);
        if (piece->getItemNumber() != 0) candidates.emplace_back(rate(piece, true), piece);
    }
    // Take the best remaining each time; a candidate that does not win
    // leaves the current best, so ties keep the store's order.
    while (!candidates.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < candidates.size(); ++i)
            if (better(candidates[i].first, candidates[best].first)) best = i;
        out.push_back(candidates[best].second);
        // erase keeps the remaining candidates in their order, which the tie rule depends on.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

void sortEquipPieces(engine::CCArray* pieces)
{
    if (pieces == nullptr) return;
    const unsigned int count = pieces->count();
    std::vector<Rating> ratings;
    ratings.reserve(count);
    for (unsigned int i = 0; i < count; ++i) ratings.push_back(rate(static_cast<ItemData*>(pieces->objectAtIndex(i)), false));
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int best = i;
        for (unsigned int k = i + 1; k < count; ++k)
            if (better(ratings[k], ratings[best])) best = k;
        if (best == i) continue;
        pieces->exchangeObjectAtIndex(i, best);
        // Ratings move together with the array, so index i means the same stack in both. A swap
        // can carry an entry past its equal: equal stacks P and Q before a better R end as R, Q,
        // P.
        std::swap(ratings[i], ratings[best]);
    }
}

}  // namespace pieceorder
