#pragma once

// The fight player's runner: decodes one reply frame as the server sends it
// (uint16 length, flag, uint16 id, body), pushes its battle on the running
// director and steps it frame by frame to a chosen phase, writing one trace
// line per playback event. The caller owns the director and its clock and
// passes the step that advances one 1/60 s frame, so a run with the same
// record, seed and options repeats exactly.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fightplay {

struct Options {
    /// Fight kind of a bare fight body (ids other than 10207, 10508, 10185).
    uint32_t kind = 7;
    int uid = 1;
    int level = 30;
    int vip = 0;
    /// Sets "speedup<uid>" before the battle starts.
    bool speedup = false;
    unsigned seed = 20260101u;
    /// Stop at this phase ("over", "result", "delay-over"), or after
    /// `untilSeconds` of frames when that is 0 or more.
    std::string untilPhase = "delay-over";
    double untilSeconds = -1;
    /// Skip (as the skip button) once this many seconds have been stepped; negative: never.
    double skipAt = -1;
    /// Most frames stepped before the run counts as stalled.
    int frameBudget = 60 * 600;
};

/// Bytes of a record file: binary when its first two bytes give its length,
/// else hexadecimal text in which whitespace and "#" comments are ignored.
/// False with a message for anything else.
bool readRecord(const std::vector<uint8_t>& file, std::vector<uint8_t>& frame, std::string& error);

class Runner {
public:
    /// `step` advances the director by one frame; `drawn(frame number)` is
    /// called after each step (may be empty).
    Runner(Options options, std::function<void()> step, std::function<void(int)> drawn);

    /// Plays `frame`; 0 when the stop phase was reached, else 1 with `error`
    /// (unreadable or refused record, no battle, stall).
    int run(const std::vector<uint8_t>& frame, std::string& error);

    const std::vector<std::string>& trace() const { return m_trace; }
    int frames() const { return m_frame; }

private:
    Options m_options;
    std::function<void()> m_step;
    std::function<void(int)> m_drawn;
    std::vector<std::string> m_trace;
    int m_frame = 0;
};

}  // namespace fightplay
