#include "WalkDriver.h"

#include <algorithm>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "CCBReader/CCBLiveNodes.h"
#include "CCDirector.h"
#include "FocusedTextField.h"
#include "FrameCapture.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "ScriptedInputSurface.h"
#include "UILabel.h"
#include "UIWindow.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "label_nodes/CCLabelProtocol.h"
#include "particle_nodes/CCParticleSystem.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"

namespace client {

namespace {

/// A node shown on screen: it and every ancestor visible.
bool isShown(const engine::CCNode* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

/// Design point (origin bottom left) to surface pixels (origin top left), as
/// the view maps the other way for touches.
void designToPixels(float x, float y, float& px, float& py) {
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    const engine::CCRect& viewport = view->getViewPortRect();
    const float designHeight = view->getDesignResolutionSize().height;
    px = x * view->getScaleX() + viewport.origin.x;
    py = (designHeight - y) * view->getScaleY() + viewport.origin.y;
}

/// Characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

/// FNV-1a, 64 bits: folds bytes or a number into a running hash.
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

void hashBytes(std::uint64_t& hash, const char* bytes) {
    for (; bytes && *bytes; ++bytes) hash = (hash ^ static_cast<unsigned char>(*bytes)) * kHashPrime;
    // The end of a text, so "ab" + "c" differs from "a" + "bc".
    hash = (hash ^ 0xFFu) * kHashPrime;
}

void hashNumber(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFFu)) * kHashPrime;
}

}  // namespace

WalkDriver::WalkDriver(std::vector<WalkStep> steps, ScriptedInputSurface* surface, std::string shotsDir,
                       double settleTimeoutSeconds)
    : m_steps(std::move(steps)),
      m_pSurface(surface),
      m_shotsDir(std::move(shotsDir)),
      m_settleTimeout(settleTimeoutSeconds),
      m_start(std::chrono::steady_clock::now()),
      m_trafficChanged(m_start) {}

void WalkDriver::setTrafficProbe(WalkTrafficProbe probe, double quietSeconds) {
    m_trafficProbe = std::move(probe);
    m_quietSeconds = quietSeconds;
    m_traffic = m_trafficProbe ? m_trafficProbe() : WalkTraffic{};
    m_trafficChanged = std::chrono::steady_clock::now();
    m_awaiting = false;
    m_unanswered = 0;
    m_deliveryMarked = false;
}

void WalkDriver::setDriven(bool saveScreens) {
    m_driven = true;
    m_saveScreens = saveScreens;
}

void WalkDriver::appendSteps(const std::vector<WalkStep>& steps) {
    m_steps.insert(m_steps.end(), steps.begin(), steps.end());
}

std::string WalkDriver::takeFailure() {
    std::string failure;
    failure.swap(m_failure);
    return failure;
}

const WalkStep* WalkDriver::currentStep() const { return m_next < m_steps.size() ? &m_steps[m_next] : nullptr; }

const std::string& WalkDriver::className(const engine::CCNode* node) { return m_check.className(node); }

void WalkDriver::setScreenCheck(ScreenRoles roles, ScreenCheckMode mode) {
    m_check = ScreenCheck(std::move(roles));
    m_checking = true;
    m_checkMode = mode;
}

bool WalkDriver::outlasted(std::chrono::steady_clock::time_point since, unsigned long sinceFrame,
                           double seconds) const {
    if (!m_framesOnly && std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() < seconds) return false;
    const double interval = engine::CCDirector::sharedDirector()->getAnimationInterval();
    return static_cast<double>(m_frame - sinceFrame) * interval >= seconds;
}

double WalkDriver::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void WalkDriver::visit() {
    // A skipped frame drawn again to be saved (drawFrameIfSkipped) is no new frame.
    if (engine::CCDirector::sharedDirector()->isRedrawingFrame()) return;
    ++m_frame;
    if (m_status != Status::Running) return;
    observeTraffic();
    trackScreen();
    if (m_status != Status::Running) return;
    playStep();
}

namespace {

/// Folds the frame of `view` and of every shown view under it into the hash.
void placeView(const uikit::UIView& view, std::uint64_t& hash) {
    if (view.isHidden() || view.alpha() <= 0) return;
    const uikit::UIRect& frame = view.frame();
    for (float value : {frame.x, frame.y, frame.width, frame.height}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hashNumber(hash, bits);
    }
    for (const auto& child : view.subviews()) placeView(*child, hash);
}

/// Whether `view` covers the whole of its window (a screen does; a toast or a
/// hint laid over part of it does not).
bool coversWindow(const uikit::UIView& view, const uikit::UIWindow& window) {
    const uikit::UIRect& f = view.frame();
    const uikit::UIRect& w = window.frame();
    return f.x <= 0 && f.y <= 0 && f.x + f.width >= w.width && f.y + f.height >= w.height;
}

/// The topmost screen of the visible SDK windows: of the frontmost window
/// that covers what lies below, its frontmost shown subview that covers the
/// window (the last subview when none does, as an alert's panel); null when
/// no SDK window shows. `placement` gets a hash of where every visible SDK
/// window and its shown views stand: it changes while one slides.
uikit::UIView* topSdkScreen(std::uint64_t& placement) {
    placement = kHashSeed;
    uikit::UIView* top = nullptr;
    const std::vector<uikit::UIWindow*> windows = uikit::UIWindow::visibleWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        placeView(**window, placement);
        if (top || (*window)->isHidden() || (*window)->passesTouchesThrough()) continue;
        const auto& views = (*window)->subviews();
        for (auto view = views.rbegin(); view != views.rend() && !top; ++view) {
            if (!(*view)->isHidden() && coversWindow(**view, **window)) top = view->get();
        }
        if (!top && !views.empty()) top = views.back().get();
    }
    return top;
}

uikit::UIView* topSdkScreen() {
    std::uint64_t placement = 0;
    return topSdkScreen(placement);
}

/// Folds the shown views under `view` and their label texts into the hash.
void signView(uikit::UIView& view, std::uint64_t& hash, unsigned long& shown) {
    if (view.isHidden() || view.alpha() <= 0) return;
    ++shown;
    if (auto* label = dynamic_cast<uikit::UILabel*>(&view)) hashBytes(hash, label->text().c_str());
    for (const auto& child : view.subviews()) signView(*child, hash, shown);
}

/// One line for `view` and each shown view under it: its class path and a
/// label's text.
void describeView(uikit::UIView& view, const std::string& parent, std::vector<std::string>& out) {
    if (view.isHidden() || view.alpha() <= 0) return;
    const std::string path = parent.empty() ? view.className() : parent + "/" + view.className();
    std::string line = path;
    if (auto* label = dynamic_cast<uikit::UILabel*>(&view)) line += " \"" + label->text() + "\"";
    out.push_back(std::move(line));
    for (const auto& child : view.subviews()) describeView(*child, path, out);
}

bool shownInTree(uikit::UIView& view, const std::string& name) {
    if (view.isHidden() || view.alpha() <= 0) return false;
    if (view.className() == name) return true;
    for (const auto& child : view.subviews()) {
        if (shownInTree(*child, name)) return true;
    }
    return false;
}

/// Whether a visible SDK window shows a view of that class.
bool sdkViewShown(const std::string& name) {
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows()) {
        if (shownInTree(*window, name)) return true;
    }
    return false;
}

/// Whether `test` holds for a shown node under `node` (itself included),
/// leaving out hidden branches and live parts.
template <typename Test>
bool anyShownNode(engine::CCNode* node, const Test& test) {
    if (!node->isVisible() || engine::extension::CCBLiveNodes::find(node)) return false;
    if (test(node)) return true;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (anyShownNode(static_cast<engine::CCNode*>(children->objectAtIndex(i)), test)) return true;
    }
    return false;
}

/// Whether a burst (a particle system of finite duration) still plays among
/// the shown nodes under `node`: it is emitting or has live particles. An
/// endless emitter is part of the still screen.
bool burstPlaying(engine::CCNode* node) {
    return anyShownNode(node, [](engine::CCNode* shown) {
        auto* particles = dynamic_cast<engine::CCParticleSystem*>(shown);
        return particles && particles->getDuration() >= 0 &&
               (particles->isActive() || particles->getParticleCount() > 0);
    });
}

/// Whether an action runs on a shown node under `node` (live parts left
/// out): a timeline playing, a move, a fade.
bool actionRunning(engine::CCNode* node) {
    return anyShownNode(node, [](engine::CCNode* shown) {
        engine::CCActionManager* actions = shown->getActionManager();
        return actions && actions->numberOfRunningActionsInTarget(shown) > 0;
    });
}

/// Whether a shown particle system under `node` (live parts left out) has
/// stopped emitting while its particles still show: sparkles dying out.
bool sparklesDying(engine::CCNode* node) {
    return anyShownNode(node, [](engine::CCNode* shown) {
        auto* particles = dynamic_cast<engine::CCParticleSystem*>(shown);
        return particles && !particles->isActive() && particles->getParticleCount() > 0;
    });
}

}  // namespace

engine::CCNode* WalkDriver::sceneWindow(engine::CCScene* scene) {
    engine::CCNode* root = nullptr;
    engine::CCArray* children = scene->getChildren();
    for (unsigned int i = 0; children && i < children->count() && !root; ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (child->isVisible()) root = child;
    }
    if (!root) return scene;
    auto* window = dynamic_cast<QD_LayerWindow*>(root);
    if (!window) return root;
    // Empty windows (content slots waiting for a window) are not screens.
    while (QD_LayerWindow* sub = window->getSubLayer()) {
        if (typeid(*sub) == typeid(QD_LayerWindow) || !isShown(sub)) break;
        window = sub;
    }
    return window;
}

void WalkDriver::trackScreen() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    const bool moving = !scene || dynamic_cast<engine::CCTransitionScene*>(scene) != nullptr;
    engine::CCNode* window = moving ? nullptr : sceneWindow(scene);
    std::uint64_t placement = 0;
    uikit::UIView* sdkScreen = topSdkScreen(placement);
    const bool slid = placement != m_placement;
    m_placement = placement;
    const ScreenKey key{scene ? scene->uniqueId() : 0u, window ? window->uniqueId() : 0u, sdkScreen};
    if (key != m_screen) {
        // This frame is the new screen's first.
        m_screen = key;
        m_screenFrames = 1;
        m_screenPending = (m_saveScreens || m_holdScreens) && !moving && key != m_savedScreen;
        if (m_screenPending) m_screenName = sdkScreen ? sdkScreen->className() : className(window);
    } else if (slid) {
        // An SDK window or screen still sliding in (or out) has not settled:
        // it counts again from the frame it came to rest in.
        m_screenFrames = 1;
    } else {
        ++m_screenFrames;
    }
    if (!m_screenPending) return;
    // What it shows (texts typed letter by letter among them) and how opaque
    // it is must rest too, for a while at least.
    if (!moving) countFades(scene, m_screenFrames == 1, m_screenFades, m_screenFadeFrames);
    noteRestlessFades(m_screenFrames, m_screenFadeFrames, "screen " + m_screenName);
    if (m_screenFrames < kSettleFrames || !restedEnough(m_screenFrames, m_screenFadeFrames)) return;
    // A burst that the new screen plays as it opens is over before it is saved.
    if (scene && burstPlaying(scene)) return;
    // So is its window's opening: its timeline or move (an action that never
    // ends, a glow that loops, holds it as long as a restless fade does), and
    // the sparkles it stopped, until they have died out.
    if (window && m_screenFrames < kSettleFrames + kFadeWaitFrames && actionRunning(window)) return;
    if (window && m_screenFrames < kSettleFrames + kSparkleWaitFrames && sparklesDying(window)) return;
    m_screenPending = false;
    m_savedScreen = key;
    if (!m_saveScreens) return;
    char name[256];
    std::snprintf(name, sizeof name, "%02u-%s.png", ++m_shotNumber, m_screenName.c_str());
    if (saveFrame(name)) checkScreen(name);
}

bool WalkDriver::holdForScreen() {
    if (!m_screenPending) {
        m_holding = false;
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!m_holding) {
        m_holding = true;
        m_holdStart = now;
        m_holdFirstFrame = m_frame;
    }
    // A screen that never settles must not stall the walk for ever.
    return !outlasted(m_holdStart, m_holdFirstFrame, m_settleTimeout);
}

void WalkDriver::playStep() {
    if (m_next >= m_steps.size()) {
        // The last change of screen is saved before the walk ends.
        if (holdForScreen()) return;
        if (m_screenPending) std::printf("walk: the last screen did not settle; it is not saved\n");
        m_screenPending = false;
        // A driven walk waits for the steps its driver adds.
        if (!m_driven) finish(Status::Succeeded);
        return;
    }
    const WalkStep& step = m_steps[m_next];
    if (!m_stepStarted) {
        // Inputs and shots wait for a changed screen to settle and be saved first.
        if (step.kind != WalkStep::Kind::Wait && step.kind != WalkStep::Kind::WaitGone) {
            if (holdForScreen()) return;
            if (m_screenPending) {
                char why[64];
                std::snprintf(why, sizeof why, "the screen did not settle within %g s", m_settleTimeout);
                fail(why);
                return;
            }
        }
        m_stepStarted = true;
        m_stepStart = std::chrono::steady_clock::now();
        m_stepFirstFrame = m_frame;
        m_stepFrames = 0;
        m_tapPhase = 0;
        m_restlessNoted = false;
        m_deliveryMarked = false;
        m_typedShown = false;
        m_clearedFrom = std::string::npos;
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    switch (step.kind) {
        case WalkStep::Kind::Wait:
        case WalkStep::Kind::WaitGone: {
            const bool seen = (scene && isShown(scene) && findVisible(scene, step.text)) || sdkViewShown(step.text);
            const bool met = step.kind == WalkStep::Kind::Wait ? seen : !seen;
            m_stepFrames = met ? m_stepFrames + 1 : 0;
            if (m_stepFrames == 1) m_stepMetFrame = m_frame;
            const unsigned int needed = step.kind == WalkStep::Kind::Wait ? kSettleFrames : 1;
            if (m_stepFrames >= needed) {
                finishStep();
                return;
            }
            if (outlasted(m_stepStart, m_stepFirstFrame, step.timeoutSeconds)) {
                char why[64];
                std::snprintf(why, sizeof why, "timed out after %g s", step.timeoutSeconds);
                fail(why);
            }
            return;
        }
        case WalkStep::Kind::Tap: {
            // Down in one frame, up in the next, as a finger does.
            if (m_pSurface->hasQueuedInput()) return;
            using engine::platform::PointerPhase;
            float px = 0;
            float py = 0;
            designToPixels(step.x, step.y, px, py);
            if (m_tapPhase == 0) {
                m_pSurface->queuePointer(PointerPhase::Began, px, py);
            } else if (m_tapPhase == 1) {
                m_pSurface->queuePointer(PointerPhase::Ended, px, py);
            } else {
                finishStep();
                return;
            }
            ++m_tapPhase;
            return;
        }
        case WalkStep::Kind::Drag: {
            // Down, then kDragMoves moves one frame apart, the last kDragHolds
            // of them resting on the end point (the finger stops before it
            // lifts, so a list does not glide on), then up there.
            constexpr int kDragMoves = 10;
            constexpr int kDragHolds = 2;
            if (m_pSurface->hasQueuedInput()) return;
            using engine::platform::PointerPhase;
            if (m_tapPhase > kDragMoves + 1) {
                finishStep();
                return;
            }
            const float t =
                    static_cast<float>(std::min(m_tapPhase, kDragMoves - kDragHolds)) / (kDragMoves - kDragHolds);
            float px = 0;
            float py = 0;
            designToPixels(step.x + (step.x2 - step.x) * t, step.y + (step.y2 - step.y) * t, px, py);
            const PointerPhase phase = m_tapPhase == 0              ? PointerPhase::Began
                                       : m_tapPhase <= kDragMoves ? PointerPhase::Moved
                                                                  : PointerPhase::Ended;
            m_pSurface->queuePointer(phase, px, py);
            ++m_tapPhase;
            return;
        }
        case WalkStep::Kind::Clear: {
            // One backspace a frame until the field is empty; the field's
            // text is read once the last one has reached it.
            if (m_pSurface->hasQueuedInput()) return;
            const FocusedTextField field = FocusedTextField::current();
            if (!m_pSurface->textInputActive() || !field.exists()) {
                fail("no text field holds the keyboard");
                return;
            }
            if (!field.tellsText()) {
                fail("the field holding the keyboard does not tell its text");
                return;
            }
            const std::size_t left = characterCount(field.text());
            if (left == 0) {
                finishStep();
                return;
            }
            if (left >= m_clearedFrom) {
                fail("the field keeps its text against a backspace");
                return;
            }
            m_clearedFrom = left;
            m_pSurface->queueDeleteBackward();
            return;
        }
        case WalkStep::Kind::Type:
            if (m_tapPhase == 0) {
                if (!m_pSurface->textInputActive()) {
                    fail("no text field holds the keyboard");
                    return;
                }
                // The text shows in the trace only when the field holding the
                // keyboard is known and keeps no secret.
                const FocusedTextField field = FocusedTextField::current();
                m_typedShown = field.exists() && !field.holdsSecret();
                m_pSurface->queueText(step.text);
                m_tapPhase = 1;
            } else if (!m_pSurface->hasQueuedInput()) {
                finishStep();
            }
            return;
        case WalkStep::Kind::Shot:
            playShot(step);
            return;
    }
}

void WalkDriver::observeTraffic() {
    if (!m_trafficProbe) return;
    m_traffic = m_trafficProbe();
}

bool WalkDriver::trafficSettled(const WalkStep& step) {
    if (!m_trafficProbe) return true;
    const unsigned long long waiting =
            m_traffic.requests > m_traffic.answered ? m_traffic.requests - m_traffic.answered : 0;
    // Given-up requests answered late (or a new client) lower the count.
    m_unanswered = std::min(m_unanswered, waiting);
    if (waiting <= m_unanswered) {
        m_awaiting = false;
        // Everything received by the time no request waited any more is
        // handed over (replies received but never handed over hold the shot
        // until it fails); pushes received since do not hold it.
        const unsigned long long received = m_traffic.handled + m_traffic.undelivered;
        if (!m_deliveryMarked || received < m_deliveryMark) {
            m_deliveryMarked = true;
            m_deliveryMark = received;
        }
        return m_traffic.undelivered == 0 || m_traffic.handled >= m_deliveryMark;
    }
    m_deliveryMarked = false;
    // More requests wait than were given up on. A live connection keeps
    // asking and being answered (the heartbeat), so the count alone may never
    // fall back: the shot waits for it at most m_quietSeconds in a row.
    const auto now = std::chrono::steady_clock::now();
    if (!m_awaiting) {
        m_awaiting = true;
        m_trafficChanged = now;
    }
    if (std::chrono::duration<double>(now - m_trafficChanged).count() < m_quietSeconds) return false;
    std::printf("walk: line %d: %llu request(s) still unanswered after %g s; not waited for\n", step.line,
                waiting - m_unanswered, m_quietSeconds);
    std::fflush(stdout);
    m_givenUp += waiting - m_unanswered;
    m_unanswered = waiting;
    m_awaiting = false;
    // The next frame waits for what came before, as when no request waits.
    return false;
}

void WalkDriver::playShot(const WalkStep& step) {
    if (!trafficSettled(step)) {
        m_stepFrames = 0;
    } else {
        const std::uint64_t signature = screenSignature();
        m_stepFrames = m_stepFrames > 0 && signature == m_signature ? m_stepFrames + 1 : 1;
        m_signature = signature;
        countFades(engine::CCDirector::sharedDirector()->getRunningScene(), m_stepFrames == 1, m_stepFades,
                   m_stepFadeFrames);
        noteRestlessFades(m_stepFrames, m_stepFadeFrames, "line " + std::to_string(step.line));
        if (m_stepFrames >= kSettleFrames && restedEnough(m_stepFrames, m_stepFadeFrames)) {
            if (step.text.empty())
                finishStep();
            else if (!saveFrame(step.text + ".png"))
                fail("the frame could not be saved");
            else if (checkScreen(step.text + ".png"))
                finishStep();
            return;
        }
    }
    if (!outlasted(m_stepStart, m_stepFirstFrame, m_settleTimeout)) return;
    char why[160];
    if (m_stepFrames == 0) {
        const unsigned long long waiting =
                m_traffic.requests > m_traffic.answered ? m_traffic.requests - m_traffic.answered : 0;
        std::snprintf(why, sizeof why,
                      "the game connection did not settle within %g s (%llu request(s) unanswered, %llu "
                      "reply(ies) not handed over)",
                      m_settleTimeout, waiting, m_traffic.undelivered);
        fail(why);
        return;
    }
    // The screen keeps changing: what changes between the frame the time ran
    // out in and the next different one is named (it may still settle first).
    if (!m_restlessNoted) {
        m_restlessNoted = true;
        m_restlessSignature = m_signature;
        m_restless = describeSignature();
        return;
    }
    if (m_signature == m_restlessSignature) return;
    std::snprintf(why, sizeof why, "the screen did not settle within %g s", m_settleTimeout);
    fail(std::string(why) + "; still changing:" + describeChange(m_restless, describeSignature(), 12));
}

std::vector<std::string> WalkDriver::describeSignature() {
    std::vector<std::string> out;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (scene) describeNode(scene, out);
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows()) describeView(*window, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

void WalkDriver::describeNode(engine::CCNode* node, std::vector<std::string>& out) {
    if (!node->isVisible() || engine::extension::CCBLiveNodes::find(node)) return;
    std::string line = m_check.pathOf(node);
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node))
        line += control->isEnabled() ? " (enabled)" : " (disabled)";
    if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(node)) {
        if (particles->getDuration() >= 0)
            line += " (" + std::to_string(particles->getParticleCount()) + " particles" +
                    (particles->isActive() ? ", emitting)" : ")");
    }
    out.push_back(std::move(line));
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        describeNode(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

std::string WalkDriver::describeChange(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                       std::size_t limit) {
    std::vector<std::string> gone;
    std::vector<std::string> came;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
    std::string out;
    std::size_t shown = 0;
    for (const auto* lines : {&gone, &came}) {
        for (const std::string& line : *lines) {
            if (shown == limit) break;
            ++shown;
            out += "\n  " + std::string(lines == &gone ? "- " : "+ ") + line;
        }
    }
    if (gone.size() + came.size() > limit)
        out += "\n  (" + std::to_string(gone.size() + came.size() - limit) + " more)";
    if (out.empty()) out = " where the SDK windows stand";
    return out;
}

std::uint64_t WalkDriver::screenSignature() {
    std::uint64_t hash = kHashSeed;
    hashNumber(hash, m_screen.scene);
    hashNumber(hash, m_screen.window);
    hashNumber(hash, reinterpret_cast<std::uintptr_t>(m_screen.sdkScreen));
    unsigned long shown = 0;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (scene) signNode(scene, hash, shown);
    hashNumber(hash, shown);
    // The SDK's windows above the scene: their shown views and label texts,
    // and where they stand (a sliding window or screen changes it).
    shown = 0;
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows()) signView(*window, hash, shown);
    hashNumber(hash, shown);
    hashNumber(hash, m_placement);
    return hash;
}

void WalkDriver::signNode(engine::CCNode* node, std::uint64_t& hash, unsigned long& shown) {
    // A live part (a countdown, a scrolling strip) changes while the screen rests.
    if (!node->isVisible() || engine::extension::CCBLiveNodes::find(node)) return;
    ++shown;
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) hashBytes(hash, label->getString());
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) hashNumber(hash, control->isEnabled());
    // A burst plays until its last particle is gone; an endless emitter is
    // part of the still screen.
    if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(node)) {
        if (particles->getDuration() >= 0) {
            hashNumber(hash, particles->getParticleCount());
            hashNumber(hash, particles->isActive());
        }
    }
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        signNode(static_cast<engine::CCNode*>(children->objectAtIndex(i)), hash, shown);
}

void WalkDriver::signFades(engine::CCNode* node, std::uint64_t& hash) {
    if (!node->isVisible() || engine::extension::CCBLiveNodes::find(node)) return;
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node)) hashNumber(hash, rgba->getDisplayedOpacity());
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) hashBytes(hash, label->getString());
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        signFades(static_cast<engine::CCNode*>(children->objectAtIndex(i)), hash);
}

void WalkDriver::countFades(engine::CCNode* scene, bool restart, std::uint64_t& last, unsigned int& frames) {
    std::uint64_t hash = kHashSeed;
    if (scene) signFades(scene, hash);
    frames = !restart && frames > 0 && hash == last ? frames + 1 : 1;
    last = hash;
}

bool WalkDriver::restedEnough(unsigned int stable, unsigned int fadeFrames) {
    return fadeFrames >= kSettleFrames || stable >= kSettleFrames + kFadeWaitFrames;
}

void WalkDriver::noteRestlessFades(unsigned int stable, unsigned int fadeFrames, const std::string& what) {
    if (stable < kSettleFrames || fadeFrames >= kSettleFrames) {
        m_fadesBefore.clear();
        m_fadesChanged.clear();
        return;
    }
    std::vector<std::string> now;
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene()) describeFades(scene, now);
    std::sort(now.begin(), now.end());
    if (stable > kSettleFrames && !m_fadesBefore.empty()) {
        std::vector<std::string> changed;
        std::set_symmetric_difference(m_fadesBefore.begin(), m_fadesBefore.end(), now.begin(), now.end(),
                                      std::back_inserter(changed));
        for (std::string& line : changed) {
            line.erase(line.find('\t'));
            if (std::find(m_fadesChanged.begin(), m_fadesChanged.end(), line) == m_fadesChanged.end())
                m_fadesChanged.push_back(std::move(line));
        }
    }
    m_fadesBefore = std::move(now);
    if (!restedEnough(stable, fadeFrames)) return;
    // The wait is over and the fades never rested: name what kept them moving.
    std::string parts;
    for (const std::string& path : m_fadesChanged) parts += "\n  " + path;
    if (parts.empty()) parts = " (no shown node's opacity or text differs between frames)";
    std::printf("walk: %s: waited %u frames for fades that never rested; changing:%s\n", what.c_str(), kFadeWaitFrames,
                parts.c_str());
    std::fflush(stdout);
    m_fadesBefore.clear();
    m_fadesChanged.clear();
}

void WalkDriver::describeFades(engine::CCNode* node, std::vector<std::string>& out) {
    if (!node->isVisible() || engine::extension::CCBLiveNodes::find(node)) return;
    std::string line = m_check.pathOf(node) + '\t';
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node))
        line += "opacity " + std::to_string(rgba->getDisplayedOpacity());
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) line += " \"" + std::string(label->getString()) + "\"";
    out.push_back(std::move(line));
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        describeFades(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

void WalkDriver::finishStep() {
    const WalkStep& step = m_steps[m_next];
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_stepStart).count();
    if (step.kind == WalkStep::Kind::Wait) {
        m_framesUntilSeen = m_stepMetFrame - m_stepFirstFrame;
        std::printf("walk: line %d: %s (%.2f s, %lu frames, seen after %lu)\n", step.line, step.source.c_str(), took,
                    m_frame - m_stepFirstFrame + 1, m_framesUntilSeen);
    } else {
        std::printf("walk: line %d: %s (%.2f s, %lu frames)\n", step.line, traced(step).c_str(), took,
                    m_frame - m_stepFirstFrame + 1);
    }
    std::fflush(stdout);
    ++m_next;
    m_stepStarted = false;
}

void WalkDriver::fail(const std::string& why) {
    const WalkStep& step = m_steps[m_next];
    std::fprintf(stderr, "walk: line %d: \"%s\" failed: %s\n", step.line, traced(step).c_str(), why.c_str());
    std::fflush(stderr);
    saveFrame("last-frame.png");
    if (m_driven) {
        // The driver hears of it and goes on from the screen as it is.
        m_failure = why;
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_next), m_steps.end());
        m_stepStarted = false;
        m_holding = false;
        m_screenPending = false;
        return;
    }
    finish(Status::Failed);
}

std::string WalkDriver::traced(const WalkStep& step) const {
    if (step.kind != WalkStep::Kind::Type || m_typedShown) return step.source;
    return "type (" + std::to_string(characterCount(step.text)) + " characters)";
}

bool WalkDriver::checkScreen(const std::string& fileName) {
    // An SDK screen above the scene hides it.
    if (!m_checking || m_status != Status::Running || topSdkScreen()) return true;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const std::vector<ScreenFinding> findings = m_check.check(director->getRunningScene(), director->getWinSize());
    ++m_checkedScreens;
    // The walk's first check starts the file afresh, so an empty file says
    // the walk found nothing.
    std::FILE* file = nullptr;
    if (!m_shotsDir.empty() && (!m_checkFileStarted || !findings.empty())) {
        file = std::fopen((m_shotsDir + "/screen-check.txt").c_str(), m_checkFileStarted ? "a" : "w");
        m_checkFileStarted = file != nullptr;
    }
    if (findings.empty()) {
        if (file) std::fclose(file);
        return true;
    }
    ++m_faultyScreens;
    m_findings += findings.size();
    std::string named;
    for (const ScreenFinding& finding : findings) {
        std::string line = fileName + ": " + screenRuleName(finding.rule) + ": " + finding.message + ":";
        for (std::size_t i = 0; i < finding.paths.size(); ++i) line += (i ? " | " : " ") + finding.paths[i];
        std::printf("screen-check: %s\n", line.c_str());
        if (file) std::fprintf(file, "%s\n", line.c_str());
        if (named.size() < 2000) named += "\n  " + line;
    }
    if (file) std::fclose(file);
    std::fflush(stdout);
    if (m_checkMode == ScreenCheckMode::Report) return true;
    std::fprintf(stderr, "walk: the screen check failed on %s with %zu finding(s):%s\n", fileName.c_str(),
                 findings.size(), named.c_str());
    std::fflush(stderr);
    finish(Status::Failed);
    return false;
}

void WalkDriver::finish(Status status) {
    m_status = status;
    if (m_checking) {
        std::printf("screen-check: %zu screen(s) checked, %zu with findings, %zu finding(s) in all\n", m_checkedScreens,
                    m_faultyScreens, m_findings);
        std::fflush(stdout);
    }
    if (status == Status::Succeeded) {
        std::printf("walk: done after %.2f s, %lu frames\n", elapsedSeconds(), m_frame);
        std::fflush(stdout);
    }
    engine::CCDirectorCaller::sharedDirectorCaller()->stop();
}

bool WalkDriver::findVisible(engine::CCNode* node, const std::string& name) {
    if (!node->isVisible()) return false;
    if (className(node) == name) return true;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (findVisible(static_cast<engine::CCNode*>(children->objectAtIndex(i)), name)) return true;
    return false;
}

bool WalkDriver::saveFrame(const std::string& fileName) {
    if (m_shotsDir.empty()) return true;
    engine::platform::GLSurface* surface = m_pSurface;
    // A frame stepped without drawing is drawn now, as it stands.
    engine::CCDirector::sharedDirector()->drawFrameIfSkipped();
    if (!surface->readPixels(m_pixels)) return false;
    const std::string path = m_shotsDir + "/" + fileName;
    if (!saveFramePng(path, surface->width(), surface->height(), m_pixels)) return false;
    m_saved.push_back(fileName);
    std::printf("walk: saved %s (frame %lu, %.2f s)\n", path.c_str(), m_frame, elapsedSeconds());
    std::fflush(stdout);
    return true;
}

}  // namespace client
