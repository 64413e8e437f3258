#pragma once

// Plays a walk (WalkScript.h) in the running client. Visited after the scene
// in every frame (the director's notification node, or beside the frame
// capture), it looks at the scene as just drawn, decides the next input and
// queues it on the scripted-input surface, which hands it to the GL view at
// the start of the next frame, where a window's mouse and keyboard events
// arrive. It reads frames back only to save them:
// - on every change of the screen (the running scene, and the window shown
//   in it, or the topmost screen of a visible SDK window above it), once the
//   screen has stayed the same for kSettleFrames frames, as
//   "NN-<window or SDK screen class>.png" with NN counting from 01;
// - for a shot step, as "<name>.png";
// - when a step times out, as "last-frame.png", after printing the step.
// Each finished step prints its time and frames; a wait also the frames
// drawn before its class was seen. A typed text is printed only when the
// field that took it keeps no secret (FocusedTextField), else its length.
// When the last step is done (and the last change saved) or a step fails, it
// stops the frame driver. Main thread only.

#include <chrono>
#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "WalkScript.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCScene;
}

namespace client {

class ScriptedInputSurface;

class WalkDriver : public engine::CCNode {
public:
    /// Frames a screen (or a waited-for node) must stay unchanged to count as
    /// settled (a quarter of a second at 60 fps).
    static constexpr unsigned int kSettleFrames = 15;

    enum class Status { Running, Succeeded, Failed };

    /// `surface` is not owned and outlives the driver; `shotsDir` may be
    /// empty (nothing is saved) and must exist otherwise. A step held for a
    /// changing screen fails after `settleTimeoutSeconds`.
    WalkDriver(std::vector<WalkStep> steps, ScriptedInputSurface* surface, std::string shotsDir,
               double settleTimeoutSeconds = kDefaultWalkTimeoutSeconds);

    void visit() override;

    Status status() const { return m_status; }
    /// The step being played, or the one that failed; null when all are done.
    const WalkStep* currentStep() const;
    /// Of the last finished wait step: the frames drawn from its start before
    /// the frame in which its class was first seen (for good), 0 when it was
    /// there at once. Also printed with the step.
    unsigned long framesUntilSeen() const { return m_framesUntilSeen; }
    /// The current step (or the one that failed) as every message shows it:
    /// a typed text as written only once a field that keeps no secret took
    /// it, else its length ("type (10 characters)"); other steps as written.
    std::string traced(const WalkStep& step) const;
    /// Files saved so far, in order (names only).
    const std::vector<std::string>& savedShots() const { return m_saved; }

    /// The demangled class name of `node`'s dynamic type ("" for null).
    /// Names are demangled once per class.
    const std::string& className(const engine::CCNode* node);

private:
    /// A screen by the serial numbers (CCObject::uniqueId) of its scene and
    /// window, 0 for none. A serial is never reused, so a new window made at
    /// the address a freed one left is a new screen.
    struct ScreenKey {
        unsigned int scene = 0;
        unsigned int window = 0;
        /// The topmost SDK screen's view while an SDK window shows; null otherwise.
        const void* sdkScreen = nullptr;
        bool operator==(const ScreenKey& other) const
        {
            return scene == other.scene && window == other.window && sdkScreen == other.sdkScreen;
        }
        bool operator!=(const ScreenKey& other) const { return !(*this == other); }
    };

    /// Notes screen changes and saves a settled new screen.
    void trackScreen();
    /// Plays the current step as far as this frame allows.
    void playStep();
    /// True while a changed screen is still settling and has had less than
    /// the settle time-out to do so.
    bool holdForScreen();
    void finishStep();
    void fail(const std::string& why);
    void finish(Status status);
    /// The window the running scene shows: its first visible child, followed
    /// down the window stack's shown content slots.
    engine::CCNode* sceneWindow(engine::CCScene* scene);
    /// True when a visible node of class `name` is in the tree under `node`
    /// (invisible subtrees are skipped).
    bool findVisible(engine::CCNode* node, const std::string& name);
    /// Reads the frame just drawn and saves it as `fileName` in the shots folder.
    bool saveFrame(const std::string& fileName);
    double elapsedSeconds() const;

    std::vector<WalkStep> m_steps;
    ScriptedInputSurface* m_pSurface;  // not owned
    std::string m_shotsDir;
    double m_settleTimeout;
    Status m_status = Status::Running;
    std::size_t m_next = 0;
    /// Per step: frames in the step's condition, the tap's phase, the step's start.
    unsigned int m_stepFrames = 0;
    int m_tapPhase = 0;
    /// Type: the field that takes the text keeps no secret.
    bool m_typedShown = false;
    /// Clear: the characters left before the last backspace (npos before the first).
    std::size_t m_clearedFrom = std::string::npos;
    bool m_stepStarted = false;
    std::chrono::steady_clock::time_point m_stepStart;
    unsigned long m_stepFirstFrame = 0;
    /// Wait: the first frame of the current unbroken run in which the class is seen.
    unsigned long m_stepMetFrame = 0;
    unsigned long m_framesUntilSeen = 0;
    std::chrono::steady_clock::time_point m_start;

    ScreenKey m_screen;
    ScreenKey m_savedScreen;
    std::string m_screenName;
    unsigned int m_screenFrames = 0;
    bool m_screenPending = false;
    bool m_holding = false;
    std::chrono::steady_clock::time_point m_holdStart;
    unsigned int m_shotNumber = 0;
    unsigned long m_frame = 0;

    std::unordered_map<std::type_index, std::string> m_classNames;
    std::vector<std::uint8_t> m_pixels;
    std::vector<std::string> m_saved;
};

}  // namespace client
