#pragma once

// Plays a walk (WalkScript.h) in the running client. Visited after the scene
// in every frame (the director's notification node, or beside the frame
// capture), it looks at the scene as the frame left it, decides the next
// input and queues it on the scripted-input surface, which hands it to the GL
// view at the start of the next frame, where a window's mouse and keyboard
// events arrive. It reads frames back only to save them:
// - on every change of the screen (the running scene, and the window shown
//   in it, or the topmost screen of a visible SDK window above it: the
//   frontmost view that covers its window, so a toast over a screen is part
//   of it), once the screen has stayed the same, and every SDK window and
//   shown view of theirs in the same place (a window or screen sliding in or
//   out has not settled), for kSettleFrames frames and no burst (a particle
//   system of finite duration) plays in it any more, and its nodes'
//   opacities and label texts have rested for kSettleFrames frames too (or
//   kFadeWaitFrames more have passed: a mark may blink for ever), and its
//   window has opened: no action runs on a shown node of it any more (its
//   opening timeline, a move; held as long as fades are, as a timeline may
//   loop) and no particle system of it that stopped emitting still shows
//   particles (kSparkleWaitFrames more at most), as
//   "NN-<window or SDK screen class>.png" with NN counting from 01;
// - for a shot step, as "<name>.png", once the game connection has answered
//   and the screen has settled: every request that waits for a reply has had
//   it and every reply has been handed to the game, with all received before
//   it (pushes that came after it hold nothing: a server clock may push
//   faster than a slow machine's frames take them; a request still
//   unanswered after kQuietSeconds without traffic is given up on), then the
//   screen's signature (its screen, the shown nodes, their label texts,
//   controls' enabled states, the live particles of bursts, and the SDK
//   windows' shown views with their places) has stayed the same for
//   kSettleFrames frames; one that never does fails the step after the
//   settle time-out, naming what still changes; the shot waits for fades as
//   a new screen does;
// - live parts that the game marks (CCBLiveNodes: a countdown on the
//   server's clock, the scrolling announcements, a pulsing badge, hits
//   pushed every second) and what lies under them are left out of the
//   signature, the fades and the bursts: a screen settles while they go on;
// - when a step times out, as "last-frame.png", after printing the step.
// Each finished step prints its time and frames; a wait also the frames
// run before its class was seen. A typed text is printed only when the
// field that took it keeps no secret (FocusedTextField), else its length.
// With a screen check set, every screen it saves (the numbered screens and
// the shots, not last-frame.png) is checked from the scene graph
// (ScreenCheck.h): each finding is printed as a line starting "screen-check:"
// and written to "screen-check.txt" in the shots folder; in fail mode the
// first screen with a finding fails the walk, naming the nodes.
// When the last step is done (and the last change saved) or a step fails, it
// stops the frame driver. The frames need not be drawn (a headless walk
// steps most of them without drawing, CCDirector::setDrawsFrames): it looks
// at the scene graph, and a frame it saves that was not drawn is drawn
// before it is read back. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "WalkScript.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCScene;
}

namespace client {

class ScriptedInputSurface;

/// The game connection's traffic as a shot waits on it. The counts only grow
/// while one connection client lives; a new client starts again from 0.
struct WalkTraffic {
    /// Requests sent that wait for a reply.
    unsigned long long requests = 0;
    /// Of those, the ones answered (or lost with their connection).
    unsigned long long answered = 0;
    /// Frames received, replies and pushes alike.
    unsigned long long received = 0;
    /// Replies and pushes received and not yet handed to the game.
    unsigned long long undelivered = 0;
    /// Of all received, those handed to the game (or dropped unheard), in
    /// the order they came; only grows, also across connection clients.
    unsigned long long handled = 0;
    /// Requests sent, those that wait for no reply included. A shot waits
    /// on none of them by themselves, so equality leaves this count out.
    unsigned long long sent = 0;
    /// Exchanges outside the game connection whose answer has not come yet
    /// (HTTP transfers, the SDK's server jobs); a shot does not wait on
    /// them, the explorer's frames do (GameExplorer), so equality leaves it out.
    unsigned long long unfinished = 0;

    bool operator==(const WalkTraffic& other) const
    {
        return requests == other.requests && answered == other.answered && received == other.received &&
               undelivered == other.undelivered && handled == other.handled;
    }
    bool operator!=(const WalkTraffic& other) const { return !(*this == other); }
};

/// Reads the game connection's traffic; installed by the program that plays
/// the walk (the walk itself knows no game code).
using WalkTrafficProbe = std::function<WalkTraffic()>;

class WalkDriver : public engine::CCNode {
public:
    /// Frames a screen (or a waited-for node) must stay unchanged to count as
    /// settled (a quarter of a second at 60 fps).
    static constexpr unsigned int kSettleFrames = 15;
    /// Frames a settled screen (or shot) waits at most, beyond kSettleFrames,
    /// for its nodes' opacities and texts to rest: a dialogue fading in and
    /// typing its line is saved once it is whole, while a mark that blinks for
    /// ever costs only this wait.
    static constexpr unsigned int kFadeWaitFrames = 45;
    /// Frames a new screen waits at most, beyond kSettleFrames, for the
    /// sparkles of its window that have stopped emitting to die out (their
    /// particles outlive an opening timeline by their life).
    static constexpr unsigned int kSparkleWaitFrames = 90;
    /// Wall time a shot waits in a row for replies still outstanding before it
    /// stops waiting for them (a request the server does not answer).
    static constexpr double kQuietSeconds = 2.0;

    enum class Status { Running, Succeeded, Failed };

    /// `surface` is not owned and outlives the driver; `shotsDir` may be
    /// empty (nothing is saved) and must exist otherwise. A step held for a
    /// changing screen fails after `settleTimeoutSeconds`.
    WalkDriver(std::vector<WalkStep> steps, ScriptedInputSurface* surface, std::string shotsDir,
               double settleTimeoutSeconds = kDefaultWalkTimeoutSeconds);

    void visit() override;

    enum class ScreenCheckMode { Report, Fail };
    /// Checks every screen saved from now on with `roles`.
    void setScreenCheck(ScreenRoles roles, ScreenCheckMode mode);
    /// Findings of the screen check so far.
    std::size_t screenFindings() const { return m_findings; }

    /// Where shots read the game connection's traffic; without one they wait
    /// on the screen alone. `quietSeconds` replaces kQuietSeconds.
    void setTrafficProbe(WalkTrafficProbe probe, double quietSeconds = kQuietSeconds);

    /// Driven by another (the explorer): the steps added later are played
    /// too, a walk whose steps are all done waits for more (idle) instead of
    /// ending, and a failed step is noted (lastFailure) and drops the steps
    /// left, and the driver goes on. New screens are saved only when
    /// `saveScreens`; a shot step with an empty name settles without saving.
    void setDriven(bool saveScreens);
    /// Whether an input waits for a changed screen to settle first, as a
    /// walk's inputs do (on at first; a screen not saved is waited for all
    /// the same). A driver that settles after each of its inputs itself turns
    /// it off.
    void setHoldsForScreens(bool hold) { m_holdScreens = hold; }
    /// Time-outs (of a wait step, a settle, a shot) count the frames alone,
    /// at the director's frame interval, not the wall clock: a driver whose
    /// frames never run ahead of the game connection's answers (the
    /// explorer's hold them) then times out at the same frame whatever the
    /// machine's load.
    void setFramesOnly(bool framesOnly) { m_framesOnly = framesOnly; }
    /// Adds steps after the last one (a driven walk).
    void appendSteps(const std::vector<WalkStep>& steps);
    /// A driven walk has played every step it was given.
    bool idle() const { return m_status == Status::Running && m_next >= m_steps.size() && !m_screenPending; }
    /// Of a driven walk: why the last step failed since the last call; "" when none did.
    std::string takeFailure();
    /// Requests a shot stopped waiting for (unanswered within the quiet
    /// period), over the whole walk.
    unsigned long long requestsGivenUp() const { return m_givenUp; }

    Status status() const { return m_status; }
    /// The step being played, or the one that failed; null when all are done.
    const WalkStep* currentStep() const;
    /// Of the last finished wait step: the frames run from its start before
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
    /// Reads the traffic (every frame, so a quiet period counts from the
    /// last traffic seen).
    void observeTraffic();
    /// True once nothing a shot waits for is on its way: every reply waited
    /// for has come and been handed over, or the traffic has been quiet for
    /// the quiet period (the requests still waiting are then given up on).
    /// Pushes that came after the last reply do not hold it: on a machine so
    /// slow that the server's clock pushes faster than the game takes them,
    /// some always wait.
    bool trafficSettled(const WalkStep& step);
    /// The shot step: waits for the traffic, then for the signature to stay.
    void playShot(const WalkStep& step);
    /// A hash of what the screen shows that changes when its content does
    /// (see the class comment); no allocation.
    std::uint64_t screenSignature();
    void signNode(engine::CCNode* node, std::uint64_t& hash, unsigned long& shown);
    /// What the signature takes from the screen, one line a shown node (its
    /// path, a label's text, a control's state, a burst's particles) and SDK
    /// view; sorted. Allocates: read only when a shot has run out of time.
    std::vector<std::string> describeSignature();
    void describeNode(engine::CCNode* node, std::vector<std::string>& out);
    /// The lines that differ between two descriptions ("- before", "+ after"),
    /// at most `limit` of them, joined for a message.
    static std::string describeChange(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                      std::size_t limit);
    /// A hash of the displayed opacities and label texts of the shown nodes
    /// under `node`, which a fade or a text typed letter by letter changes in
    /// every frame; no allocation.
    static void signFades(engine::CCNode* node, std::uint64_t& hash);
    /// Counts the frames the fades have rested (`frames` from 1, again at
    /// every change); `restart` starts the count afresh.
    static void countFades(engine::CCNode* scene, bool restart, std::uint64_t& last, unsigned int& frames);
    /// True once a screen stable for `stable` frames may be saved: its fades
    /// have rested for kSettleFrames frames, or it waited kFadeWaitFrames more.
    static bool restedEnough(unsigned int stable, unsigned int fadeFrames);
    /// While a screen stable for `stable` frames waits for its fades (see
    /// restedEnough), notes the paths of the shown nodes whose opacity or
    /// text changed since the last frame; once the wait ends without the
    /// fades resting, prints them for `what` (a part that changes while the
    /// screen rests and is not declared live, CCBLiveNodes). Allocates only
    /// during such a wait.
    void noteRestlessFades(unsigned int stable, unsigned int fadeFrames, const std::string& what);
    void describeFades(engine::CCNode* node, std::vector<std::string>& out);
    /// Reads the current frame (drawing it first when it was skipped) and
    /// saves it as `fileName` in the shots folder.
    bool saveFrame(const std::string& fileName);
    /// Checks the screen just saved as `fileName` when a check is set; false
    /// when it fails the walk.
    bool checkScreen(const std::string& fileName);
    /// True once `seconds` have passed both on the wall clock since `since`
    /// and in frames since `sinceFrame` (at the director's frame interval): a
    /// time-out gives the game its seconds even on a machine so loaded that
    /// the game runs slower than the wall clock, and gives a peer its seconds
    /// when frames come faster than the wall clock.
    /// With frames only (setFramesOnly), the frames alone count.
    bool outlasted(std::chrono::steady_clock::time_point since, unsigned long sinceFrame, double seconds) const;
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
    /// The fades of the pending screen and of a shot's screen: their last
    /// hash and the frames it has stayed.
    std::uint64_t m_screenFades = 0;
    unsigned int m_screenFadeFrames = 0;
    std::uint64_t m_stepFades = 0;
    unsigned int m_stepFadeFrames = 0;
    /// A hash of where the visible SDK windows and their shown views stand,
    /// as the last frame left them.
    std::uint64_t m_placement = 0;
    bool m_screenPending = false;
    bool m_holding = false;
    std::chrono::steady_clock::time_point m_holdStart;
    unsigned long m_holdFirstFrame = 0;
    unsigned int m_shotNumber = 0;
    unsigned long m_frame = 0;

    /// Also names the classes (className).
    ScreenCheck m_check;
    bool m_checking = false;
    ScreenCheckMode m_checkMode = ScreenCheckMode::Report;
    std::size_t m_findings = 0;
    std::size_t m_checkedScreens = 0;
    std::size_t m_faultyScreens = 0;
    /// The findings file was started in this walk.
    bool m_checkFileStarted = false;
    WalkTrafficProbe m_trafficProbe;
    double m_quietSeconds = kQuietSeconds;
    WalkTraffic m_traffic;
    /// Since when more requests have waited than were given up on.
    std::chrono::steady_clock::time_point m_trafficChanged;
    bool m_awaiting = false;
    /// Requests given up on (unanswered after a quiet period); they hold no
    /// later shot.
    unsigned long long m_unanswered = 0;
    /// Shot: once no request waits, the handled count that covers every
    /// response received by then (handled + undelivered at that frame).
    bool m_deliveryMarked = false;
    unsigned long long m_deliveryMark = 0;
    unsigned long long m_givenUp = 0;
    bool m_driven = false;
    bool m_framesOnly = false;
    bool m_saveScreens = true;
    bool m_holdScreens = true;
    std::string m_failure;
    /// Shot: the signature of the last frame.
    std::uint64_t m_signature = 0;
    /// Shot out of time: the screen as it stood then, to name what changes.
    bool m_restlessNoted = false;
    std::uint64_t m_restlessSignature = 0;
    std::vector<std::string> m_restless;
    /// The fades of the last frame of a wait for them, and the paths that
    /// changed during it (noteRestlessFades).
    std::vector<std::string> m_fadesBefore;
    std::vector<std::string> m_fadesChanged;

    std::vector<std::uint8_t> m_pixels;
    std::vector<std::string> m_saved;
};

}  // namespace client
