/*
 * Builds friend replies as bytes, so tests can feed them to the code under test without a server.
 * A test changes the fields it cares about in a Player, and the list builders write a 16-bit count
 * followed by each player in turn. Field order is the reply's layout, so reordering a write shifts
 * everything after it.
 */
#pragma once

// What the friend tests share: one player as the friend replies carry him,
// and the list replies 11702, 11707 and 11721 built from players.

#include <string>
#include <vector>

#include "ChatFixture.h"

namespace friendtest {

using chattest::Bytes;

/// One player as the friend replies carry them.
struct Player {
    uint32_t roleId = 77;
    uint8_t sex = 1;
    uint8_t level = 30;
    uint8_t title = 1;
    std::string name = "Wren";
    uint64_t power = 5000;
    uint32_t logout = 0;
    std::string location = "Dock";
    uint32_t head = 10000005;
    uint32_t cool = 0;
    uint32_t monster = 0x10007;
    uint16_t rank = 12;
    uint8_t canGive = 1;
    uint8_t canSend = 1;
    uint8_t canAdd = 1;
    uint32_t sendTime = 99;
    uint32_t goldBegin = 10, goldEnd = 20, badgeBegin = 30, badgeEnd = 40;

    // The opening fields shared by both forms; full() and brief() must call it first.
    void head6(Bytes& out) const
    {
        out.u32(roleId).u8(sex).u8(level).u8(title);
        roletest::text(out, name);
        out.u64(power).u32(logout);
    }
    void full(Bytes& out) const
    {
        head6(out);
        roletest::text(out, location);
        out.u32(head).u32(cool).u32(monster).u16(rank).u8(canGive).u8(canSend).u32(sendTime);
        out.u32(goldBegin).u32(goldEnd).u32(badgeBegin).u32(badgeEnd);
    }
    // Ends in canAdd, which full() never writes.
    void brief(Bytes& out) const
    {
        head6(out);
        roletest::text(out, location);
        out.u32(head).u8(canAdd);
    }
};

inline Bytes friendList(uint8_t kind, const std::vector<Player>& players, uint8_t left = 3, uint8_t limit = 5)
{
    Bytes out;
    out.u8(kind).u16(players.size());
    for (const Player& p : players) p.full(out);
    // The two counters follow the last player, even when the list is empty.
    return out.u8(left).u8(limit);
}

inline Bytes addList(const std::vector<Player>& players)
{
    Bytes out;
    out.u16(players.size());
    for (const Player& p : players) p.brief(out);
    return out;
}

}  // namespace friendtest
