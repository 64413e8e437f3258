#pragma once

#include <string>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

/// The black, touch-taking layer that stands in for a playing movie. It puts
/// itself over the running scene (on the first frame one runs), counts its
/// duration on the scheduler while not paused, and reports a finished run or
/// a tap to CCVideoPlayer. While a tap may skip the movie, a line near the
/// bottom says so.
namespace engine {
class CCLabelTTF;
}

class MoviePlayerStandIn : public engine::CCLayerColor {
public:
    /// The line that tells the player a tap skips the movie.
    static constexpr const char* kSkipHint = "点击屏幕跳过";
    /// Highest touch priority the engine hands out: nothing below sees a touch.
    static constexpr int kTouchPriority = -1000000;
    static constexpr int kZOrder = 100000;

    /// Autoreleased; null on failure.
    static MoviePlayerStandIn* create(const std::string& path, double duration);

    const std::string& path() const { return m_path; }
    void setPaused(bool paused) { m_bPaused = paused; }
    /// The skip line (a child of the layer), shown while a tap may skip.
    engine::CCLabelTTF* skipHint() const { return m_pSkipHint; }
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
    engine::CCLabelTTF* m_pSkipHint = nullptr;  // child
    double m_duration = 0;
    double m_elapsed = 0;
    bool m_bPaused = false;
    bool m_bTouch = false;
    bool m_bRunning = false;
};
