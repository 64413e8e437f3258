#pragma once

#include <cstdint>
#include <string>

class QD_DataFriend;

// What the friend windows and their rows share: the texts of a player's row
// and the friend limit of the player's VIP level.
namespace friendrows {

/// The name, followed by "[location]" when the location is not empty.
std::string nameWithLocation(const QD_DataFriend& player);
/// The friend limit of the role's VIP level: the last VIP row of that level;
/// 0 without one.
int friendLimit();
/// "当前在线" for logout time 0, else the relative time since the logout on
/// the server clock.
std::string sinceLogout(const QD_DataFriend& player);
/// The line-up comparison of `roleId`: "不能对比自己" for the player's own.
void compareLineUp(uint32_t roleId);
/// Whether the role's energy is below its maximum; else the toast
/// "体力已满,无法领取".
bool canTakeEnergy();
/// The Home Land visit of a friend: only while the Home Land is open for the
/// player and the friend's level reaches its limit level.
void visitHomeLand(uint32_t roleId);
/// Whether the Home Land is open for the player and `level` reaches its limit.
bool homeLandShown(int level);
/// A toast of the pop-up service.
void toast(const char* text);
/// The waiting indicator for `seconds`.
void wait(float seconds);

}  // namespace friendrows
