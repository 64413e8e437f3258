#pragma once

#include <string>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

/// The black, touch-taking layer that stands in for a playing movie. It puts
/// itself over the running scene (on the first frame one runs), counts its
/// duration on the scheduler while not paused, and reports a finished run or
/// a tap to CCVideoPlayer.
class MoviePlayerStandIn : public engine::CCLayerColor {
public:
    /// Highest touch priority the engine hands out: nothing below sees a touch.
    static constexpr int kTouchPriority = -1000000;
    static constexpr int kZOrder = 100000;

    /// Autoreleased; null on failure.
    static MoviePlayerStandIn* create(const std::string& path, double duration);

    const std::string& path() const { return m_path; }
    void setPaused(bool paused) { m_bPaused = paused; }
    bool isPaused() const { return m_bPaused; }
    /// Starts counting; stop() unschedules and leaves the scene.
    void start();
    void stop();

    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    std::string m_path;
    double m_duration = 0;
    double m_elapsed = 0;
    bool m_bPaused = false;
    bool m_bTouch = false;
    bool m_bRunning = false;
};
