#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

class ItemData;

/// Attribute kind of an item (the entry ids of "itematrribute.xml"); kinds 1
/// and 2 grow with the item's level and rank.
using eItem_Attribute_Type = int;

// One row of "xml/item/item.xml": the static template of an item.
class ItemTemplete : public engine::CCObject {
public:
    const std::map<eItem_Attribute_Type, int>& getAtrributeMap() const { return m_attributes; }
    /// Inserts the value, or overwrites the kind's existing one.
    void setAttribute(eItem_Attribute_Type kind, int value) { m_attributes[kind] = value; }
    bool containsAtrribute(eItem_Attribute_Type kind) const { return m_attributes.count(kind) != 0; }
    /// The template's value of the kind (0 when absent) grown for the item.
    float getAtrribute(eItem_Attribute_Type kind, ItemData* item) const;
    /// `base` unless the kind is 1 or 2 and there is an item; then, in double
    /// precision, base x (1 + 0.1 (level - 1)) x 4^(0.1 rank).
    float calculateAttribute(eItem_Attribute_Type kind, ItemData* item, float base) const;
    /// The formula with a given level and rank (kinds 1 and 2; others: base).
    float getAtrribute(eItem_Attribute_Type kind, uint8_t level, uint8_t rank) const;

    const std::string& getName() const { return m_name; }
    const std::string& getDesc() const { return m_desc; }
    /// A sprite-frame name.
    const std::string& getIcon() const { return m_icon; }
    /// A card image name.
    const std::string& getCard() const { return m_card; }
    void setName(const std::string& text) { m_name = text; }
    void setDesc(const std::string& text) { m_desc = text; }
    void setIcon(const std::string& text) { m_icon = text; }
    void setCard(const std::string& text) { m_card = text; }

private:
    std::map<eItem_Attribute_Type, int> m_attributes;
    std::string m_name;
    std::string m_desc;
    std::string m_icon;
    std::string m_card;

    QD_RECORD_PROPERTY(uint16_t, m_nItemID, ItemID)
    QD_RECORD_PROPERTY(uint8_t, m_nItemType, ItemType)
    QD_RECORD_PROPERTY(bool, m_bItemStack, ItemStack)
    QD_RECORD_PROPERTY(uint16_t, m_nItemCost, ItemCost)
    QD_RECORD_PROPERTY(uint8_t, m_nItemStar, ItemStar)
    QD_RECORD_PROPERTY(uint8_t, m_nItemRankMax, ItemRankMax)
    QD_RECORD_PROPERTY(uint16_t, m_nComposeItemID, ComposeItemID)
    QD_RECORD_PROPERTY(uint16_t, m_nComposeNum, ComposeNum)
    QD_RECORD_PROPERTY(uint16_t, m_nComposeCommonMaxNum, ComposeCommonMaxNum)
    QD_RECORD_PROPERTY(uint16_t, m_nSuitID, SuitID)
};
