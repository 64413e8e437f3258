#pragma once

// What one source (see peernet::peerSource) may create on the dev server:
// game accounts (a guest, a created account) and the publisher SDK's guests
// and registered accounts. Each source has a budget that refills with time,
// so a player who starts the client again and again goes on being served
// while a flood from one source is held to the refill's pace, and a total
// per kind, so no source uses up what the server takes for everyone: a new
// player from another source is never refused for what one source made.
// Thread-safe.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace devserver {

class CreationBudget {
public:
    enum class Kind { GameAccount = 0, SdkGuest = 1, SdkAccount = 2 };

    /// Accounts one source may make at once, and the seconds that give it one more.
    static constexpr double kBurst = 100;
    static constexpr double kRefillSeconds = 2;
    /// Accounts of one kind one source may make in a run.
    static constexpr size_t kMaxPerSource = 10000;
    /// Sources counted at once; beyond them those whose budget is whole again go.
    static constexpr size_t kMaxSources = 4096;

    using Clock = std::chrono::steady_clock;

    /// Takes one of `source`'s budget for an account of `kind`; false (nothing
    /// taken) when its budget is spent or it made its total of that kind.
    bool take(const std::string& source, Kind kind);
    /// take() at a given time (tests).
    bool take(const std::string& source, Kind kind, Clock::time_point now);

private:
    struct Source {
        double tokens = kBurst;
        Clock::time_point updated;
        size_t made[3] = {};
    };
    /// With kMaxSources counted: forgets those whose budget is whole again
    /// (their totals with them: sources are this machine's users, far fewer).
    void forgetIdle(Clock::time_point now);

    std::mutex m_mutex;
    std::map<std::string, Source> m_sources;
};

}  // namespace devserver
