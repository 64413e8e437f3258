#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// The role's account id in the test world.
constexpr uint32_t kOwnRole = 11;

/// The test world's role with a second general (power 500) beside its first
/// (power 30), only the first standing; a 3v3 match and a World King ladder
/// that both list the role.
std::string ownCardWorld() {
    std::string text = devtest::worldWith(R"(  "team_match": { "open": true, "closes_in": 7200, "opens_in": 3600,
    "rank": 20, "score": 100, "free_refreshes": 1, "refresh_price": 100,
    "mates": [ { "role_id": 701, "name": "Mira", "level": 30, "power": 3000 },
               { "role_id": 702, "name": "Tov", "male": 1, "level": 31, "power": 3100 } ],
    "rivals": [ { "role_id": 801, "name": "R1", "power": 1 }, { "role_id": 802, "name": "R2", "power": 2 },
                { "role_id": 803, "name": "R3", "power": 3 } ],
    "ladder": [ { "role_id": 901, "name": "Top", "level": 60, "power": 9000, "score": 900 } ],
    "reports": [] },
  "worldking": { "open": true, "ends_in": 7200, "group": 4, "sign_vip": 0, "sign_level": 1, "sign_ends_in": 3600,
    "attempts_total": 10, "attempt_price": 12, "reset_price": 30,
    "ladder": [ { "role_id": 901, "name": "Kest", "level": 50, "power": 9000 } ] })");
    const std::string first = R"("power": 30, "exp": 40 } ])";
    text.replace(text.find(first), first.size(),
                 R"("power": 30, "exp": 40 },
                    { "uid": 502, "type": 1002, "rank": 1, "level": 9, "power": 500 } ], "lineup": [ 501 ])");
    return text;
}

/// Skips one card's head after its role id and answers the power.
struct Card {
    uint32_t roleId = 0;
    uint64_t power = 0;
};

/// The cards of a list: `headSkip` bytes before its u16 count, and per card
/// its role id, power, four fields, name and `tailSkip` bytes after the name.
std::vector<Card> readCards(Reply& r, uint32_t headSkip, uint32_t tailSkip) {
    r.buffer.m_nReadPos += headSkip;
    std::vector<Card> cards;
    const uint16_t count = take<uint16_t>(r);
    for (uint16_t i = 0; i < count; ++i) {
        Card c;
        c.roleId = take<uint32_t>(r);
        c.power = take<uint64_t>(r);
        r.buffer.m_nReadPos += 1 + 1 + 4 + 2;
        devtest::readString(r.buffer);
        r.buffer.m_nReadPos += tailSkip;
        cards.push_back(c);
    }
    return cards;
}

/// The 3v3 window (13502): the own team's cards.
std::vector<Card> teamMatchCards(Reply& r) { return readCards(r, 8 + 4 + 4 + 1 + 1, 0); }

/// The World King battlefield (13602): every ladder card.
std::vector<Card> worldKingCards(Reply& r) { return readCards(r, 1 + 4 + 1 + 1 + 1, 4 + 2 + 1 + 4); }

class DevServerOwnCard : public devtest::LoggedInGame {
protected:
    DevServerOwnCard() : LoggedInGame(ownCardWorld()) {}

    /// The power on the role's own card of the screen `screen`; 0 and a
    /// failure when the screen lists no own card.
    uint64_t ownPower(const std::string& screen) {
        std::vector<Card> cards;
        if (screen == "3v3") {
            Reply r = call(13501, 13502);
            cards = teamMatchCards(r);
        } else {
            Reply r = call(13601, 13602);
            cards = worldKingCards(r);
        }
        for (const Card& c : cards)
            if (c.roleId == kOwnRole) return c.power;
        ADD_FAILURE() << screen << " lists no own card";
        return 0;
    }
};

TEST_F(DevServerOwnCard, EveryLadderShowsTheRoleWithItsStandingGeneralsPowerAndFollowsTheLineUp) {
    call(13621, 13622);  // the World King sign-up
    const std::vector<std::string> screens{"3v3", "worldking"};
    for (const std::string& screen : screens)
        EXPECT_EQ(30u, ownPower(screen)) << screen << ": the general that sits out adds nothing";

    Reply stood = call(10407, 10408, [](SerBuffer& b) {
        b.WriteUINT8(2);
        b.WriteUINT64(502);
    });
    ASSERT_EQ(1, take<uint8_t>(stood));
    for (const std::string& screen : screens)
        EXPECT_EQ(530u, ownPower(screen)) << screen << ": the header's power once both stand";
}

}  // namespace
