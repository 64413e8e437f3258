/*
 * Gives the process one clock in whole seconds: the wall clock plus an offset, or a fixed value
 * while held. The offset, the held flag and the held time are separate atomics that the functions
 * here share.
 */
#include "SystemClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace devserver {
namespace {

std::atomic<int64_t> g_worldOffset{0};
std::atomic<bool> g_held{false};
std::atomic<int64_t> g_heldAt{0};

int64_t wallNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace

uint32_t systemNow() {
    if (g_held.load()) return static_cast<uint32_t>(g_heldAt.load());
    return static_cast<uint32_t>(wallNow() + g_worldOffset.load(std::memory_order_relaxed));
}

void holdWorldClock(bool hold) {
    // The held time is stored before the flag, so a reader that sees the flag also finds the time.
    // Holding twice keeps the first moment.
    if (hold && !g_held.load()) g_heldAt.store(wallNow() + g_worldOffset.load());
    g_held.store(hold);
}

void advanceWorldClock(uint32_t seconds) {
    if (g_held.load()) g_heldAt.fetch_add(seconds);
}

int64_t worldClockOffset(int64_t wallNow, uint32_t secondsOfDay) {
    const std::time_t time = static_cast<std::time_t>(wallNow);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = static_cast<int>(secondsOfDay % 86400 / 3600);
    local.tm_min = static_cast<int>(secondsOfDay % 3600 / 60);
    local.tm_sec = static_cast<int>(secondsOfDay % 60);
    // Minus one lets mktime work out daylight saving for the new hour.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local)) - wallNow;
}

void startWorldClock(uint32_t secondsOfDay) {
    g_worldOffset.store(worldClockOffset(wallNow(), secondsOfDay), std::memory_order_relaxed);
}

}  // namespace devserver
