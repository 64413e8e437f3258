#pragma once

// The game's engine application: configures the director, starts the intro
// movie over an empty scene, and answers the background and foreground.

#include <ctime>

#include "platform/CCApplication.h"

class AppDelegate : public engine::CCApplication {
public:
    /// Seconds in the background after which the foreground reconnects.
    static constexpr double kReconnectAfterSeconds = 300;

    AppDelegate();
    ~AppDelegate() override;

    /// Director on the shared GL view, design resolution, user defaults, the
    /// intro movie over an empty scene; true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The login music, then a new scene with a new login background.
    static void goLogin();

    /// The design resolution for a frame of width x height pixels.
    static void designSizeForFrame(float width, float height, float& designWidth, float& designHeight);

    /// The wall clock the background time is measured with (tests replace it).
    using Clock = std::time_t (*)();
    static void setClock(Clock clock);
    /// The seed of std::rand (the proposed role names, the battles' chances):
    /// the wall clock mixed with a high-resolution clock and the process id,
    /// so clients started in the same second draw differently.
    static unsigned int randomSeed();
    /// From now on randomSeed() answers `seed` (a run that must play the
    /// same for the same seed: the explorer's).
    static void fixRandomSeed(unsigned int seed);

    std::time_t backgroundTime() const { return m_backgroundTime; }

private:
    std::time_t m_backgroundTime = 0;
};
