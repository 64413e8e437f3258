/*
 * Decodes a draw reply and deals its entries onto the card slots, steering the won entry to the
 * tapped slot. Each read starts from blank cards, and entries read before a cut stay in place.
 */
#include "model/endless/QD_HuarongDraw.h"

#include "Common/SerBuffer.h"
#include "model/player/detail/WireReader.h"

bool QD_HuarongDraw::read(SerBuffer* body, uint8_t clickIndex)
{
    m_cards = {};
    // The old m_result survives a null body, so succeeded() needs this flag as well to avoid
    // reporting the previous reply's success.
    m_read = false;
    if (!body) return false;
    playermsg::WireReader in(body);
    if (!in.u8(m_result)) return false;
    m_read = true;
    if (m_result != 0) return true;
    uint16_t count = 0;
    if (!in.u16(count)) return true;
    // The last slot given to an entry that was not won. With slot 1 tapped, such entries land in
    // slots 0 and 2, and a third finds none.
    int cursor = -1;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t type = 0, num = 0;
        uint32_t typeId = 0;
        uint8_t isGet = 0;
        if (!in.u16(type) || !in.u32(typeId) || !in.u16(num) || !in.u8(isGet)) break;
        int slot = -1;
        if (isGet != 0) {
            if (clickIndex < kSlots) slot = clickIndex;
        } else {
            for (int next = cursor + 1; next < kSlots; ++next) {
                if (next == clickIndex) continue;
                slot = next;
                break;
            }
            if (slot >= 0) cursor = slot;
        }
        // Skips instead of stopping, because a later won entry can still claim the tapped slot.
        if (slot < 0) continue;  // no slot left for it
        Card& card = m_cards[static_cast<std::size_t>(slot)];
        card.type = type;
        card.typeId = static_cast<uint16_t>(typeId & 0xFFFFu);
        card.num = num;
        card.isGet = isGet != 0;
        card.filled = true;
        if (card.isGet) ++card.turns;
    }
    return true;
}

uint16_t QD_HuarongDraw::shownItemId(uint16_t type, uint16_t typeId)
{
    switch (type) {
    case 3: return 20008;
    case 4: return 20007;
    case 5: return 20006;
    default: return typeId;
    }
}
