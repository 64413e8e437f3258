#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class QD_LayerWindow;
struct SerBuffer;

/// One item of a reward block.
struct p_item_view {
    uint16_t itemTypeID = 0;
    uint8_t itemLevel = 0;
    uint8_t itemRank = 0;
    uint16_t itemNum = 0;
};

/// One general of a reward block.
struct p_ger_view {
    uint16_t gerRank = 0;
    uint16_t gerLevel = 0;
    uint16_t gerTypeID = 0;
};

/// One named reward line.
struct p_items {
    std::string icon;
    std::string name;
    uint32_t num = 0;
    bool isPiece = false;
};

/// A template id with a number.
class PropInfo : public engine::CCObject {
public:
    PropInfo() = default;
    PropInfo(uint16_t id, uint16_t num) : id(id), num(num) {}
    PropInfo(const PropInfo& other) : engine::CCObject(), id(other.id), num(other.num) {}
    PropInfo& operator=(const PropInfo& other)
    {
        id = other.id;
        num = other.num;
        return *this;
    }

    uint16_t id = 0;
    uint16_t num = 0;
};

// The reward block of a server reply: five currency amounts, item views and
// general views. Wire (big-endian): uint32 coin, role exp, general exp, gold,
// reputation; uint16 n and n x {uint16 type, uint8 level, uint8 rank, uint16
// number}; uint16 m and m x {uint16 rank, uint16 level, uint16 type}: 24 + 6n
// + 6m bytes, after which the buffer is left. Currencies show as the items
// 20007 (coin), 21103 (role exp), 21104 (general exp), 20008 (gold) and
// 20006 (reputation).
class QD_RewardData : public engine::CCObject {
public:
    static constexpr uint16_t kCoinItem = 20007;
    static constexpr uint16_t kRoleExpItem = 21103;
    static constexpr uint16_t kGerExpItem = 21104;
    static constexpr uint16_t kGoldItem = 20008;
    static constexpr uint16_t kReputationItem = 20006;

    /// Autoreleased record read from the buffer; null when init fails.
    static QD_RewardData* create(SerBuffer* buf);

    /// Reads a block, appending the views in wire order. Reading stops at the
    /// first field the buffer cannot supply (one line logged): a count that
    /// cannot be read counts as 0, a view is kept only when read whole, and
    /// unread amounts keep their values. True (also for a short block); false
    /// only for a null buffer.
    virtual bool init(SerBuffer* buf);
    /// Clears the amounts and the lists, then init(buf).
    bool reset(SerBuffer* buf);

    /// Appends RewardTempleteValue objects: the non-zero amounts (coin, role
    /// exp, general exp, gold, reputation) as their items, then each item
    /// view (type 1, number itemNum), then each general view (type 2, number 1).
    void convert2TemplateValueArray(engine::CCArray* out) const;
    /// Appends one named line per reward: the non-zero amounts (coin,
    /// general exp, role exp, reputation, gold; icon of their item template
    /// when it exists), the item views and the general views whose templates
    /// exist (a currency without its item template is skipped too). True
    /// when `out` is not empty afterwards.
    bool getAllItemsDetail(std::vector<p_items>& out) const;
    /// Appends (general type, 1) per general view, then (item id, number) per
    /// item view. True when `out` is not empty afterwards.
    bool getAllItemsPropInfo(std::vector<PropInfo>& out) const;
    /// Shows the rewards over the main scene's current window: one general
    /// in the general one-reward pop-up, one item in the plain one-reward
    /// pop-up, more in the several-rewards pop-up. False when there is
    /// nothing to show or the pop-up could not be placed.
    bool showReward() const;
    /// Pushes `window` on the current sub-layer of the main-scene layer (the
    /// running scene's child tagged 101), without replacing it. False (and
    /// nothing shown) for a null window or when there is no such layer.
    static bool pushRewardLayer(QD_LayerWindow* window);

    uint32_t coin = 0;
    uint32_t roleExp = 0;
    uint32_t gerExp = 0;
    uint32_t gold = 0;
    uint32_t reputation = 0;
    std::vector<p_item_view> itemViews;
    std::vector<p_ger_view> gerViews;
};
