/*
 * Looks up an item's base value for an attribute kind, with 0 for an absent one, and scales it by
 * level and rank. Both lookups end in grown(), so the ItemData form and the plain level and rank
 * form give the same result for equal inputs.
 */
#include "model/player/ItemTemplete.h"

#include "model/player/ItemData.h"

#include <cmath>

namespace {

float grown(float base, int level, int rank)
{
    // Level 1 at rank 0 leaves the base unchanged. Base 100 at level 11 and rank 10 gives 100 x 2
    // x 4 = 800.
    return static_cast<float>(static_cast<double>(base) * (1.0 + 0.1 * (level - 1)) * std::pow(4.0, 0.1 * rank));
}

}  // namespace

float ItemTemplete::getAtrribute(eItem_Attribute_Type kind, ItemData* item) const
{
    auto found = m_attributes.find(kind);
    const float base = found != m_attributes.end() ? static_cast<float>(found->second) : 0.0f;
    return calculateAttribute(kind, item, base);
}

float ItemTemplete::calculateAttribute(eItem_Attribute_Type kind, ItemData* item, float base) const
{
    if ((kind != 1 && kind != 2) || item == nullptr) return base;
    return grown(base, item->getItemLevel(), item->getItemRank());
}

float ItemTemplete::getAtrribute(eItem_Attribute_Type kind, uint8_t level, uint8_t rank) const
{
    auto found = m_attributes.find(kind);
    const float base = found != m_attributes.end() ? static_cast<float>(found->second) : 0.0f;
    if (kind != 1 && kind != 2) return base;
    return grown(base, level, rank);
}
