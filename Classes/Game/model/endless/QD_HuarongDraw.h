#pragma once

#include <array>
#include <cstdint>

struct SerBuffer;

// The pass-reward draw reply 11371, laid out on the three card slots. The won
// entry goes to the tapped slot (each won entry overwrites it: the last one
// wins); the others fill the remaining slots in order, skipping the tapped
// one, and entries beyond the free slots are dropped. A type id keeps its low
// 16 bits.
class QD_HuarongDraw {
public:
    static constexpr int kSlots = 3;

    struct Card {
        uint16_t type = 0;
        uint16_t typeId = 0;
        uint16_t num = 0;
        bool isGet = false;
        /// Whether an entry of the reply landed in this slot.
        bool filled = false;
        /// How many won entries turned this slot (the tapped one only).
        int turns = 0;
    };

    /// Reads the body for the tapped slot `clickIndex`. False when the
    /// result is missing; a count larger than the entries the body holds
    /// keeps the entries read before the cut.
    bool read(SerBuffer* body, uint8_t clickIndex);

    /// 0 on success.
    uint8_t result() const { return m_result; }
    bool succeeded() const { return m_read && m_result == 0; }
    const Card& card(int slot) const { return m_cards[static_cast<std::size_t>(slot)]; }

    /// The item template shown for a reward: the currency kinds 3, 4 and 5
    /// stand for items 20008, 20007 and 20006; other kinds keep their id.
    static uint16_t shownItemId(uint16_t type, uint16_t typeId);

private:
    bool m_read = false;
    uint8_t m_result = 0;
    std::array<Card, kSlots> m_cards{};
};
