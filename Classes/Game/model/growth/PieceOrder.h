#pragma once

#include <vector>

class ItemData;

namespace engine {
class CCArray;
}

// The order the piece lists show: a stack that can be united at least once
// comes first; among those the smaller result id; among the others the
// larger stack, then the result of higher star, then the smaller result id.
namespace pieceorder {

/// Whether `a` goes before `b` (general pieces rate their results as
/// generals, other pieces as items).
bool before(ItemData* a, ItemData* b, bool generalPieces);
/// The general piece stacks with a count above 0, best first; ties keep the
/// store's order.
void generalPieces(std::vector<ItemData*>& out);
/// Orders the store's equipment-piece list in place: for each position the
/// best remaining entry is swapped into it.
void sortEquipPieces(engine::CCArray* pieces);

}  // namespace pieceorder
