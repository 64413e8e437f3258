#pragma once

// The settings window's and the invitations' side of the game server: the
// setting kinds every role lists (10125), gift codes (12202: the data's
// valid code once per account, its used code, anything else invalid), the
// invitation state (11802), invite codes checked against the roles of the
// world (11821), and the players who entered an account's code (11831).
// State is kept per account while the server runs.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devserver {

class SocialInvites {
public:
    /// 12202's results.
    static constexpr uint8_t kGiftTaken = 1;
    static constexpr uint8_t kGiftUsed = 2;
    static constexpr uint8_t kGiftInvalid = 3;
    static constexpr uint8_t kGiftAlreadyHad = 4;
    /// 11821's results.
    static constexpr uint8_t kCodeAccepted = 1;
    static constexpr uint8_t kCodeMalformed = 2;
    static constexpr uint8_t kCodeUnknown = 3;
    static constexpr uint8_t kCodeAlreadyEntered = 4;

    SocialInvites(const World& world, LogSink log);

    /// Answers 10124, 12201, 11801, 11820 and 11830 of the logged-in account
    /// (null before login: refusals and empty lists); false for other ids.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// The invite code of a role id: base 36, least significant digit first,
    /// at most six digits, padded with 'z'.
    static std::string inviteCode(uint32_t roleId);

private:
    struct Invitee {
        bool entered = false;
        std::string inviter;
        bool giftTaken = false;
        std::vector<InvitedPlayer> invited;
        bool started = false;
    };
    Invitee& invitee(const AccountEntry* account);
    Invitee& invitee(const std::string& accountName);
    Bytes gift(const Bytes& body, AccountEntry* account, peernet::FrameServer::Replier& replier);
    Bytes enterCode(const Bytes& body, const AccountEntry* account);
    Bytes invitedList(const AccountEntry* account);

    const World& m_world;
    LogSink m_log;
    std::map<std::string, Invitee> m_invitees;
};

}  // namespace devserver
