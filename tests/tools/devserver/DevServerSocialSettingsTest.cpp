/*
 * Sends settings, gift code and invite requests to a development server and compares the replies
 * with the data in settingsWorld. That world has a second role, Mara, whose invite code Ivo can
 * enter. The fixture logs in as Ivo, and withText sends the requests whose body is a single
 * string. A code Ivo has used stays used for the rest of the test, so the accepted and refused
 * cases depend on their order.
 */
#include "DevServer.h"
#include "SocialInvites.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// The test world with a second role (accid 13, "Mara") and the settings data.
std::string settingsWorld() {
    std::string text = devtest::worldWith(R"(  "social_settings": {
    "setting_kinds": [9, 6, 1],
    "gift_codes": { "valid": "SPRING", "used": "OLD", "coin": 100, "gold": 5, "items": [[20001, 3]], "generals": [1001] },
    "invited": { "ivo": [ { "role": 41, "name": "Fern", "male": false, "level": 23, "title": 1, "paid": true } ] },
    "code_entered": [ "mara" ]
  })");
    // The new account goes in front of liora's, so this text must match the test world's exactly;
    // if it isn't found, insert gets npos and throws std::out_of_range.
    const std::string at = R"({ "account": "liora")";
    text.insert(text.find(at), R"({ "account": "mara", "password": "reed", "accid": 13, "invite": 0,
      "role": { "name": "Mara", "sex": 2, "level": 7 } },
    )");
    return text;
}

class DevServerSocialSettings : public devtest::LoggedInGame {
protected:
    DevServerSocialSettings() : LoggedInGame(settingsWorld()) {}

    Reply withText(uint16_t id, uint16_t reply, const std::string& text) {
        return call(id, reply, [&](SerBuffer& b) { devtest::writeString(b, text); });
    }
};

TEST_F(DevServerSocialSettings, TheSettingKindsComeFromTheData) {
    Reply r = call(10124, 10125);
    // The kinds keep the order of the data, 9, 6, 1, and aren't sorted.
    EXPECT_EQ(3, u16(r));
    EXPECT_EQ(9, u8(r));
    EXPECT_EQ(6, u8(r));
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerSocialSettings, TheValidGiftCodeGivesItsRewardsOnceTheUsedOneAndOthersAreRefused) {
    Reply taken = withText(12201, 12202, "SPRING");
    EXPECT_EQ(1, u8(taken));
    EXPECT_EQ(0, u16(taken));
    // The five amounts have fixed places: coins are the first and diamonds the fourth, and those
    // the code doesn't give go out as 0.
    EXPECT_EQ(100u, u32(taken));
    EXPECT_EQ(0u, u32(taken));
    EXPECT_EQ(0u, u32(taken));
    EXPECT_EQ(5u, u32(taken));
    EXPECT_EQ(0u, u32(taken));
    EXPECT_EQ(1, u16(taken));
    EXPECT_EQ(20001, u16(taken));
    u8(taken);
    u8(taken);
    EXPECT_EQ(3, u16(taken));
    EXPECT_EQ(1, u16(taken));
    EXPECT_EQ(1001, u16(taken));
    u16(taken);
    u16(taken);
    EXPECT_EQ(0u, taken.buffer.remaining());

    // SPRING now gives 4 because it was taken just above. Lower-case spring counts as unknown, so
    // codes are compared with their case.
    const std::pair<std::string, uint8_t> cases[] = {{"SPRING", 4}, {"OLD", 2}, {"spring", 3}, {"", 3}};
    for (const auto& [code, result] : cases) {
        Reply r = withText(12201, 12202, code);
        EXPECT_EQ(result, u8(r)) << code;
        EXPECT_EQ(0u, r.buffer.remaining()) << code;
    }
    Reply shortBody = call(12201, 12202, [](SerBuffer& b) { b.WriteUINT8(0); });
    EXPECT_EQ(3, u8(shortBody));
}

TEST_F(DevServerSocialSettings, TheGiftCodesCoinsDiamondsAndItemsReachTheRoleAndArePushedBeforeTheRewards) {
    std::vector<Reply> frames = exchange(12201, 12202, [](SerBuffer& b) { devtest::writeString(b, "SPRING"); });
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    // The push carries the new total, while the rewards in the 12202 reply carry the amounts
    // given.
    EXPECT_EQ(5100u, u32(frames[0])) << "Ivo's 5000 coins and the code's 100";
    EXPECT_EQ(10111, frames[1].id);
    EXPECT_EQ(305u, u32(frames[1])) << "Ivo's 300 diamonds and the code's 5";
    EXPECT_EQ(10613, frames[2].id) << "the code's items go into the bag";
    EXPECT_EQ(1, u16(frames[2]));
    EXPECT_EQ(703u, u64(frames[2])) << "the next unique id after the worn item's";
    EXPECT_EQ(20001, u16(frames[2]));
    u8(frames[2]);
    u8(frames[2]);
    EXPECT_EQ(3, u16(frames[2]));
    EXPECT_EQ(1, u8(frames[3]));

    // A second use is refused and pays nothing.
    std::vector<Reply> again = exchange(12201, 12202, [](SerBuffer& b) { devtest::writeString(b, "SPRING"); });
    ASSERT_EQ(1u, again.size());
    EXPECT_EQ(4, u8(again.back()));
    // The counts stay: the role record carries them.
    Reply role = call(10101, 10102);
    // The fields before the coins are read only to move past them; their order and widths must
    // match the role record, or the sums below come from the wrong bytes.
    u32(role);
    EXPECT_EQ("Ivo", devtest::readString(role.buffer));
    u8(role);
    devtest::readString(role.buffer);
    u32(role);
    u16(role);
    u64(role);
    EXPECT_EQ(5100u, u32(role)) << "coins";
    EXPECT_EQ(70u, u32(role)) << "reputation";
    EXPECT_EQ(305u, u32(role)) << "diamonds";
}

TEST_F(DevServerSocialSettings, AnInviteCodeIsCheckedAgainstTheRolesOfTheWorld) {
    EXPECT_EQ("dzzzzz", devserver::SocialInvites::inviteCode(13));
    // Result 2 is for text that doesn't have the form of a code, by its length or its capitals; 3
    // is for a well-formed code that can't be accepted, such as the one made for 11.
    const std::pair<std::string, uint8_t> refused[] = {
        {"FRIEND1", 2}, {"ABC", 2}, {"DZZZZZ", 2}, {"", 2}, {devserver::SocialInvites::inviteCode(11), 3}, {"zzzz0z", 3}};
    for (const auto& [code, result] : refused) {
        Reply r = withText(11820, 11821, code);
        EXPECT_EQ(result, u8(r)) << code;
        EXPECT_EQ(0u, r.buffer.remaining()) << code;
    }
    Reply accepted = withText(11820, 11821, "dzzzzz");
    EXPECT_EQ(1, u8(accepted));
    EXPECT_EQ("Mara", devtest::readString(accepted.buffer));
    Reply again = withText(11820, 11821, "dzzzzz");
    EXPECT_EQ(4, u8(again));

    Reply info = call(11801, 11802);
    EXPECT_EQ(0, u8(info));
    EXPECT_EQ(1, u8(info)) << "a code was entered";
    EXPECT_EQ(1, u16(info)) << "Fern entered Ivo's code";
    EXPECT_EQ("Mara", devtest::readString(info.buffer));
    EXPECT_EQ(0, u16(info));
    EXPECT_EQ(0u, info.buffer.remaining());

    // Ivo has already entered a code, yet this gives 2 and not 4, so the body is checked before
    // the earlier entry.
    Reply shortBody = call(11820, 11821, [](SerBuffer& b) { b.WriteUINT8(0); });
    EXPECT_EQ(2, u8(shortBody));
}

TEST_F(DevServerSocialSettings, TheInvitedListCarriesThePlayersWhoEnteredTheCode) {
    Reply r = call(11830, 11831);
    EXPECT_EQ(1, u16(r));
    EXPECT_EQ(41u, u32(r));
    // Fern's "male": false goes out as 2, the same value Mara's record has for sex.
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(23, u8(r));
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ("Fern", devtest::readString(r.buffer));
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(0u, r.buffer.remaining());
}

}  // namespace
