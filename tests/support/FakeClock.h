#pragma once

namespace testsupport {

/// A clock that moves only when told, for deterministic frame and timer tests.
class FakeClock {
public:
    /// Current time in seconds.
    double now() const { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0.0;
};

}  // namespace testsupport
