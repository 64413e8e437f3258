#pragma once

// The two frames of the socket login, shared by the server list window (the
// first login) and the loading barrier (the login again after a reconnect):
// the client version (12301, reply 12302) and the account login (10001,
// reply 10002) with the ticket the account server issued.

#include <cstdint>

namespace socketlogin {

constexpr uint16_t kVersionRequest = 12301;
constexpr uint16_t kVersionReply = 12302;
constexpr uint16_t kAccountLoginRequest = 10001;
constexpr uint16_t kAccountLoginReply = 10002;

/// Sends 12301 carrying the client's version text.
void sendVersion();
/// Sends 10001: account id, ticket validity, account, ticket, device
/// address, the chosen server, the device id and the source type.
void sendAccountLogin();
/// The toast for a refused account login (10002 result other than 1).
const char* accountLoginFailureText(int result);

}  // namespace socketlogin
