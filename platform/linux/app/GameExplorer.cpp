#include "GameExplorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "CCBReader/CCBSelectorNames.h"
#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "SceneGeometry.h"
#include "UIAlertView.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "label_nodes/CCLabelProtocol.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "sprite_nodes/CCSprite.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace client {

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using scene::centre;
using scene::contains;
using scene::inside;
using scene::intersection;
using scene::isDescendant;
using scene::isTouchable;
using scene::shownNow;
using scene::worldBox;
using scene::worldRect;

/// Seconds (and as many frames' worth) a settle may take before the explorer
/// notes the screen as restless: a safety only, a settle ends on its frames.
constexpr double kSettleSeconds = 30.0;
/// Seconds without traffic before a request still unanswered is given up on
/// (an "unanswered" finding): a safety only, far beyond any answer the dev
/// server gives on a loaded machine; a settle ends on the answer itself.
constexpr double kAnswerSeconds = 20.0;
/// Rounds of going back (close controls, then home) before the explorer calls itself stuck.
constexpr int kBackRounds = 8;
/// Tries of a close control before going home.
constexpr int kCloseTries = 2;
/// Seconds of the game's clock (its frames, WalkClock.h) the explorer
/// watches a screen that plays on by itself (a fight) for a way back it
/// offers later (its skip once it has started, its result's close once it
/// has ended, a close enabled when a sweep has shown its rounds): a safety
/// only, the watch ends as soon as a way back shows or the screen rests
/// with none waiting to be enabled. Counted in frames, the watch is the same
/// on a loaded machine as on an idle one.
constexpr double kPlayingSeconds = 180.0;
/// Settles in a row a watched screen rests through before it is taken to
/// rest for good (a settle is kSettleFrames frames: some four seconds of
/// the game's clock in all, past a fight's pause before its result).
constexpr int kRestingLooks = 16;
/// Seconds of the game's clock an input's settle is drawn out while a window
/// of the screen plays an animation that holds its buttons
/// (ExplorerProbes::animationPlaying): a safety only, the wait ends with the
/// animation.
constexpr double kAnimationSeconds = 20.0;
/// The command bar's home entrance, design points.
constexpr float kHomeX = 53;
constexpr float kHomeY = 70;
/// The SDK windows' top bar return button, design points.
constexpr float kSdkReturnX = 48;
constexpr float kSdkReturnY = 926;

constexpr std::uint64_t kFoldSeed = 14695981039346656037ull;
constexpr std::uint64_t kFoldPrime = 1099511628211ull;

void foldBytes(std::uint64_t& hash, const char* bytes) {
    for (; bytes && *bytes; ++bytes) hash = (hash ^ static_cast<unsigned char>(*bytes)) * kFoldPrime;
    hash = (hash ^ 0xFFu) * kFoldPrime;
}

void foldNumber(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFFu)) * kFoldPrime;
}

/// Whether `node` or a shown node under it paints something (a sprite or a
/// label that is not fully transparent); a touch shield paints nothing.
bool paintsSomething(CCNode* node) {
    if (!node->isVisible()) return false;
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node);
    if ((dynamic_cast<engine::CCSprite*>(node) || dynamic_cast<engine::CCLabelProtocol*>(node) ||
         dynamic_cast<engine::CCLayerColor*>(node)) &&
        (!rgba || rgba->getDisplayedOpacity() > 0))
        return true;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (paintsSomething(static_cast<CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

/// A tab already chosen: an entry shown selected at rest beside entries of
/// its menu (or controls of its parent) that are not. Tapping it changes
/// nothing; a lone entry shown selected is a switch, and stays a control.
bool chosenTab(CCNode* node) {
    auto* item = dynamic_cast<engine::CCMenuItem*>(node);
    auto* control = dynamic_cast<engine::extension::CCControl*>(node);
    if (!(item && item->isSelected()) && !(control && control->isSelected())) return false;
    engine::CCArray* siblings = node->getParent() ? node->getParent()->getChildren() : nullptr;
    for (unsigned int i = 0; siblings && i < siblings->count(); ++i) {
        auto* other = static_cast<CCNode*>(siblings->objectAtIndex(i));
        if (other == node || !other->isVisible()) continue;
        if (auto* otherItem = dynamic_cast<engine::CCMenuItem*>(other))
            if (item && otherItem->isEnabled() && !otherItem->isSelected()) return true;
        if (auto* otherControl = dynamic_cast<engine::extension::CCControl*>(other))
            if (control && otherControl->isEnabled() && !otherControl->isSelected()) return true;
    }
    return false;
}

/// The first non-blank label text under `node` (itself included), "" when none.
std::string firstTextIn(CCNode* node) {
    if (!node->isVisible()) return "";
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) {
        const char* text = label->getString();
        if (text && *text && std::strspn(text, " \t\r\n") != std::strlen(text)) return text;
    }
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        std::string text = firstTextIn(static_cast<CCNode*>(children->objectAtIndex(i)));
        if (!text.empty()) return text;
    }
    return "";
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

/// How plainly a control goes back: 2 for a close or back button by its
/// callback's name or its word, 1 for a callback that names closing among
/// other words, 0 for none.
int closeRankOf(const std::string& selector, const std::string& text) {
    const std::string name = lowered(selector);
    for (const char* back : {"oncloseclick", "oncloseclicked", "onclosedclicked", "onclose", "onclickclose",
                             "onbackclicked", "onbackclick", "gameback", "onclickback", "onreturnback",
                             "oncancelclicked", "oncancelclick", "oncancel"})
        if (name == back) return 2;
    for (const char* word : {"关闭", "返回", "取消", "关 闭", "返 回", "取 消", "×", "X"})
        if (text == word) return 2;
    if (name.find("close") != std::string::npos && text.find("关闭") == std::string::npos) return 1;
    // A fight's skip ends it at once: its result's close then leads back.
    if (name == "gomainmenu" || text == "跳过") return 1;
    return 0;
}

/// A box's plain answer ("确定", "知道了"): the way out of a box with no close.
bool confirmsBox(const std::string& selector, const std::string& text) {
    for (const char* word : {"确定", "确 定", "知道了", "好的", "确认"})
        if (text == word) return true;
    const std::string name = lowered(selector);
    return name == "onok" || name == "m_onok" || name == "onokclicked" || name == "onokclick";
}

bool leavesGame(const std::string& selector, const std::string& text) {
    const std::string name = lowered(selector);
    for (const char* word : {"logout", "exitgame", "quitgame", "switchaccount", "unregist"})
        if (name.find(word) != std::string::npos) return true;
    for (const char* word : {"注销", "退出游戏", "切换账号", "登出", "退出登录"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

/// The text field holding the keyboard now (a native field over the view,
/// else an engine field), by its address; null when none does.
const void* keyboardHolder() {
    if (engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView())
        if (const void* native = view->getFirstResponderSubview()) return native;
    return engine::CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME();
}

/// `key` without the numbers of its list rows ("CCTableViewCell[2]" reads
/// "CCTableViewCell"): a row's cell is another after the list is built afresh.
std::string withoutRowNumbers(const std::string& key) {
    static const std::string kCell = "CCTableViewCell";
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t cell = key.find(kCell, at);
        if (cell == std::string::npos) break;
        std::size_t end = cell + kCell.size();
        out += key.substr(at, end - at);
        if (end < key.size() && key[end] == '[') {
            const std::size_t close = key.find(']', end);
            if (close != std::string::npos) end = close + 1;
        }
        at = end;
    }
    return out + key.substr(at);
}

/// A file-name form of a screen id.
std::string fileNameOfScreen(const std::string& id) {
    std::string name;
    for (char c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? c : '-';
    }
    if (name.size() > 120) name.resize(120);
    return name;
}

/// The class a replay waits for on screen `id`: its last part (a window's
/// page, when it shows one).
std::string lastClassOf(const std::string& id) {
    const std::size_t at = id.find_last_of("/+>");
    std::string name = at == std::string::npos ? id : id.substr(at + 1);
    if (name.rfind("sdk:", 0) == 0) name = name.substr(4);
    return name;
}

/// A screen's picture in the report when pictures are not saved.
constexpr const char* kNoPicture = "(no picture: pictures not saved)";

/// The line between a finding's login and the explorer's taps.
constexpr const char* kTapsMark = "# The explorer's taps from the home.";
/// The first line of a finding's walk: the kind, then the text.
constexpr const char* kFindingHead = "# explorer finding (";

std::string pointText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

/// A control that opens a record a list row stands for (its opponent's
/// line-up, its fight, its details), by its words or its callback's name.
bool opensRecord(const std::string& label) {
    for (const char* word : {"对比", "回放", "详情"})
        if (label.find(word) != std::string::npos) return true;
    const std::string name = lowered(label);
    for (const char* word : {"compare", "replay", "detail"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

/// "field value" texts of the fields of `a` and `b` that differ, "; " between.
std::string recordDifferences(const RoleRecord& a, const char* aName, const RoleRecord& b, const char* bName) {
    std::set<std::string> names;
    for (const auto& field : a) names.insert(field.first);
    for (const auto& field : b) names.insert(field.first);
    std::string out;
    for (const std::string& name : names) {
        const auto x = a.find(name);
        const auto y = b.find(name);
        const long long first = x == a.end() ? 0 : x->second;
        const long long second = y == b.end() ? 0 : y->second;
        if (first == second) continue;
        out += (out.empty() ? "" : "; ") + name + ": " + aName + " " + std::to_string(first) + ", " + bName + " " +
               std::to_string(second);
    }
    return out;
}

}  // namespace

bool GameExplorer::readSkipList(const std::string& path, std::set<std::string>& skip, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    // One byte past the bound tells a larger file, whatever it is (a pipe,
    // a device), without reading it whole.
    std::string text(kMaxSkipListBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxSkipListBytes) {
        error = path + ": a skip list holds at most " + std::to_string(kMaxSkipListBytes) + " bytes";
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) skip.insert(line);
    return true;
}

bool saysSucceeded(const std::string& text) {
    for (const char* word : {"购买成功", "领取成功", "兑换成功", "使用成功", "招财成功", "成功领取", "征收到金币",
                             "出售成功", "合成成功", "充值成功", "精炼出"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

bool GameExplorer::readFindingWalk(std::string text, const std::string& fileName, ExplorerOptions& options,
                                   std::string& error) {
    const std::size_t headEnd = text.find('\n');
    const std::string head = text.substr(0, headEnd);
    const std::size_t kindEnd = head.find("): ");
    const std::size_t mark = text.find(std::string("\n") + kTapsMark + "\n");
    if (head.rfind(kFindingHead, 0) != 0 || kindEnd == std::string::npos || mark == std::string::npos) {
        error = fileName + ": not a finding's walk file (its first line names the finding, a line \"" +
                kTapsMark + "\" starts the taps)";
        return false;
    }
    options.replay = true;
    options.replayKind = head.substr(std::strlen(kFindingHead), kindEnd - std::strlen(kFindingHead));
    options.replayWhat = head.substr(kindEnd + 3);
    options.loginText = text.substr(headEnd + 1, mark + 1 - (headEnd + 1));
    std::vector<WalkStep> login;
    std::vector<WalkStep> taps;
    if (!parseWalkScript(options.loginText, fileName, login, error) ||
        !parseWalkScript(text.substr(mark + 1), fileName, taps, error))
        return false;
    options.login = std::move(login);
    options.replaySteps.clear();
    for (WalkStep& step : taps)
        if (step.kind == WalkStep::Kind::Tap || step.kind == WalkStep::Kind::Drag)
            options.replaySteps.push_back(std::move(step));
    if (options.replaySteps.empty()) {
        error = fileName + ": the finding's walk has no tap after its login";
        return false;
    }
    return true;
}

GameExplorer::GameExplorer(ExplorerOptions options, ScriptedInputSurface* surface, ScreenRoles roles,
                           WalkTrafficProbe traffic, ExplorerProbes probes)
    : m_options(std::move(options)),
      m_roles(roles),
      m_probes(std::move(probes)),
      m_check(roles),
      m_traffic(traffic) {
    m_start = std::chrono::steady_clock::now();
    m_exploreStart = m_start;
    // The login's shots settle as they do in its launch but save nothing:
    // the report's pictures are of the screens explored.
    std::vector<WalkStep> login = m_options.login;
    for (WalkStep& step : login)
        if (step.kind == WalkStep::Kind::Shot) step.text.clear();
    m_driver = new WalkDriver(std::move(login), surface, m_options.reportDir, kSettleSeconds);
    m_driver->setDriven(false);
    m_driver->setFramesOnly(true);
    m_driver->setTrafficProbe(std::move(traffic), kAnswerSeconds);
    for (const auto& feature : m_probes.featureWindows) m_featureClasses.insert(feature.second);
    if (engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher())
        touches->setClaimObserver([this](engine::CCTouchDelegate* claimer) { heardClaim(claimer); });
}

GameExplorer::~GameExplorer() {
    if (engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher())
        touches->setClaimObserver({});
    m_driver->release();
}

void GameExplorer::heardClaim(engine::CCTouchDelegate* claimer) {
    if (m_aimKey.empty() || m_claim.heard) return;
    m_claim.heard = true;
    auto* node = dynamic_cast<CCNode*>(claimer);
    m_claim.taken = claimer != nullptr;
    if (!node) {
        // A receiver that is no node (none here) cannot be told from the aim.
        m_claim.reachedAim = !claimer;
        return;
    }
    const std::string taker = m_check.pathOf(node);
    m_claim.taker = taker;
    // The control, what holds it (its menu, its list) or a part of it.
    auto prefixOf = [](const std::string& a, const std::string& b) {
        return b.compare(0, a.size(), a) == 0 && (b.size() == a.size() || b[a.size()] == '/' || b[a.size()] == ' ');
    };
    m_claim.reachedAim = prefixOf(taker, m_aimKey) || prefixOf(m_aimKey, taker);
    for (CCNode* n = node; n && !m_claim.tutorial; n = n->getParent())
        m_claim.tutorial = m_probes.isTutorial && m_probes.isTutorial(n);
    // A window opened after the control's own, over it, takes its finger.
    if (m_claim.reachedAim || m_claim.tutorial || !m_roles.isWindow) return;
    for (CCNode* n = node; n; n = n->getParent()) {
        if (!m_roles.isWindow(n)) continue;
        if (n->uniqueId() > m_aimWindow && shownNow(n) && m_aimKey.compare(0, m_check.pathOf(n).size(), m_check.pathOf(n)) != 0)
            m_claim.coveringWindow = m_check.className(n);
        break;
    }
}

unsigned int GameExplorer::windowHolding(const std::string& key) {
    if (!m_roles.isWindow) return 0;
    for (const Drawn& d : drawn()) {
        if (m_check.pathOf(d.node) != key) continue;
        for (CCNode* n = d.node; n; n = n->getParent())
            if (m_roles.isWindow(n)) return n->uniqueId();
        return 0;
    }
    return 0;
}

CCNode* GameExplorer::windowOf(CCNode* node) const {
    if (!m_roles.isWindow) return nullptr;
    for (CCNode* n = node; n; n = n->getParent())
        if (m_roles.isWindow(n)) return n;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> GameExplorer::findingTexts() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Finding& finding : m_findings) out.emplace_back(finding.kind, finding.what);
    return out;
}

void GameExplorer::visit() {
    if (engine::CCDirector::sharedDirector()->isRedrawingFrame()) return;
    if (m_status != Status::Running) return;
    m_driver->visit();
    if (m_status == Status::Running && m_driver->idle()) step();
    holdForAnswers();
}

void GameExplorer::holdForAnswers() {
    if (!m_traffic || m_status != Status::Running) return;
    // Replies come one a frame in the order they arrived, and a request
    // answered by another message in its place is settled only as the game
    // reads that message: so a frame is held while something is on its way
    // and nothing that came is left to hand over; the game then takes the
    // answers' frames one a frame, at the same frames in every run.
    // The game connection's requests: a phone service's answer is counted
    // only as the game takes it (its transfer is an SDK job, held for below).
    auto waitingOf = [this](const WalkTraffic& traffic) -> unsigned long long {
        if (m_probes.awaitedReplies) return m_probes.awaitedReplies().size();
        return traffic.requests > traffic.answered ? traffic.requests - traffic.answered : 0;
    };
    WalkTraffic traffic = m_traffic();
    m_heldInVain = std::min(m_heldInVain, waitingOf(traffic));
    m_unfinishedInVain = std::min(m_unfinishedInVain, traffic.unfinished);
    auto mustHold = [&] {
        return traffic.unfinished > m_unfinishedInVain || (waitingOf(traffic) > m_heldInVain && traffic.undelivered == 0);
    };
    if (!mustHold()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswerSeconds);
    while (mustHold() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        traffic = m_traffic();
    }
    if (!mustHold()) return;
    std::string awaited;
    if (m_probes.awaitedReplies)
        for (std::uint16_t id : m_probes.awaitedReplies()) awaited += " " + std::to_string(id);
    std::printf("explore: still unanswered after %g s: %llu request(s) of the game connection (replies "
                "awaited:%s), %llu HTTP transfers and SDK jobs; frames go on without them\n",
                kAnswerSeconds, waitingOf(traffic) - m_heldInVain,
                awaited.empty() ? " none named" : awaited.c_str(),
                traffic.unfinished - std::min(traffic.unfinished, m_unfinishedInVain));
    std::fflush(stdout);
    m_heldInVain = waitingOf(traffic);
    m_unfinishedInVain = traffic.unfinished;
}

std::string GameExplorer::boundMet() const {
    const auto now = std::chrono::steady_clock::now();
    // A tap is not begun when one as long as the taps so far took on average
    // would end past the bound.
    const double exploring = std::chrono::duration<double>(now - m_exploreStart).count();
    const double perTap = m_phase == Phase::Explore && m_taps > 0 ? exploring / m_taps : 0.0;
    if (exploring + perTap >= m_options.maxSeconds) return "its time bound";
    if (m_taps >= m_options.maxTaps) return "its tap bound";
    return "";
}

void GameExplorer::step() {
    if (m_phase == Phase::Login) {
        const std::string failure = m_driver->takeFailure();
        if (!failure.empty()) {
            std::fprintf(stderr, "explore: the login walk failed: %s\n", failure.c_str());
            m_ended = "the login walk failed";
            finish(Status::Failed);
            return;
        }
        m_home = screenId();
        m_exploreStart = std::chrono::steady_clock::now();
        Screen home;
        home.id = m_home;
        home.png = "screen-01-" + fileNameOfScreen(m_home) + ".png";
        m_screens[m_home] = home;
        m_queue.push_back(m_home);
        m_shots = 1;
        std::printf("explore: logged in as %s; home %s\n", m_options.account.c_str(), m_home.c_str());
        std::fflush(stdout);
        const std::string bound = m_options.replay ? "" : boundMet();
        if (!bound.empty()) {
            // No time to explore: the home is reached, nothing more.
            m_ended = bound + ", met at the home";
            m_screens[m_home].png = "(no picture: not settled)";
            finish(Status::Done);
            return;
        }
        WalkStep shot;
        shot.kind = WalkStep::Kind::Shot;
        shot.text = home.png.substr(0, home.png.size() - 4);
        shot.source = "shot " + shot.text;
        if (!m_options.pictures) {
            shot.text.clear();
            m_screens[m_home].png = kNoPicture;
        }
        m_driver->appendSteps({shot});
        m_phase = m_options.replay ? Phase::Replay : Phase::Explore;
        // The login's inputs each waited for a changed screen to settle, as
        // its launch's do; from here every input is followed by a settle.
        m_driver->setHoldsForScreens(false);
        m_lastTraffic = m_traffic ? m_traffic() : WalkTraffic{};
        return;
    }
    if (m_awaiting) {
        if (holdWhileAnimating()) return;
        m_awaiting = false;
        afterAction();
        return;
    }
    if (m_phase == Phase::Replay) {
        replayNext();
        return;
    }
    decide();
}

void GameExplorer::replayNext() {
    for (const Finding& finding : m_findings)
        if (finding.kind == m_options.replayKind && finding.what == m_options.replayWhat) m_reproduced = true;
    if (m_reproduced || m_replayNext >= m_options.replaySteps.size()) {
        std::printf("explore: replay %s: %s: %s\n", m_reproduced ? "reproduced" : "did not reproduce",
                    m_options.replayKind.c_str(), m_options.replayWhat.c_str());
        std::fflush(stdout);
        m_ended = "the replay's last input";
        finish(Status::Done);
        return;
    }
    const WalkStep& step = m_options.replaySteps[m_replayNext++];
    Control control;
    control.drag = step.kind == WalkStep::Kind::Drag;
    control.x = step.x;
    control.y = step.y;
    control.x2 = step.x2;
    control.y2 = step.y2;
    // The control under the finger names the input, as the explorer named it.
    const std::vector<Control> found = controls();
    for (const Control& c : found) {
        const bool hit = control.drag ? c.drag && contains(CCRect(c.x - 2, c.y - 2, 4, 4), CCPoint(step.x, step.y))
                                      : !c.drag && contains(CCRect(c.left, c.bottom, c.width, c.height),
                                                            CCPoint(step.x, step.y));
        if (hit) {
            control = c;
            control.x = step.x;
            control.y = step.y;
        }
    }
    if (control.key.empty()) control.key = control.label = step.source;
    m_pending = Action{};
    m_pending.control = control;
    if (m_replayNext < m_options.replaySteps.size()) {
        perform(control);
        return;
    }
    beginTest(control, found, {});
}

void GameExplorer::beginTest(const Control& control, const std::vector<Control>& found,
                             const std::vector<Action>& path) {
    m_pending = Action{};
    m_pending.control = control;
    m_testing = true;
    m_beforeSignature = signature();
    m_lastTraffic = m_traffic ? m_traffic() : WalkTraffic{};
    m_beforeRequests = m_lastTraffic.requests;
    m_beforeSent = m_lastTraffic.sent;
    m_beforeGivenUp = m_driver->requestsGivenUp();
    m_beforeControls = controlsHash(found);
    m_beforeKeyboard = keyboardHolder();
    // The outcome checks' state before the input: the server's record, the
    // previews shown, the newest node (what the input makes is newer), and
    // no message left from the way here.
    m_beforeServerRead = false;
    m_beforePreviews.clear();
    m_beforeNewest = 0;
    if (m_probes.takeMessages) m_probes.takeMessages();
    std::uint32_t roleId = 0;
    RoleRecord client;
    if (m_probes.serverRole && m_probes.clientRole && m_probes.clientRole(roleId, client)) {
        std::string error;
        m_beforeServer.clear();
        m_beforeServerRead = m_probes.serverRole(roleId, m_beforeServer, error);
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (m_probes.previews && scene && !dynamic_cast<engine::CCTransitionScene*>(scene))
        for (const ExplorerPreview& preview : m_probes.previews(scene)) {
            if (!preview.action) continue;
            CCNode* window = windowOf(preview.action);
            m_beforePreviews.push_back(
                    {m_check.pathOf(preview.action), window ? m_check.pathOf(window) : "", preview.promised});
        }
    for (const Drawn& d : drawn()) m_beforeNewest = std::max(m_beforeNewest, d.node->uniqueId());
    if (!path.empty()) writePending(path);
    ++m_taps;
    if (control.alert) ++m_alertTaps;
    std::printf("explore: tap %u on %s: %s (%s)\n", m_taps, screenId().c_str(), control.label.c_str(),
                control.key.c_str());
    std::fflush(stdout);
    // An alert's button is taken by the view layer, which no receiver path names.
    m_aimKey = control.alert ? "" : control.key;
    m_aimWindow = m_aimKey.empty() ? 0 : windowHolding(m_aimKey);
    m_claim = Claim{};
    perform(control);
}

void GameExplorer::decide() {
    if (m_status != Status::Running) return;
    const std::string bound = boundMet();
    if (!bound.empty() || m_current >= m_queue.size()) {
        m_ended = bound.empty() ? "every screen reached was explored" : bound;
        finish(Status::Done);
        return;
    }
    Screen& target = m_screens[m_queue[m_current]];
    const std::string current = screenId();
    if (m_followTutorial) {
        // The tutorial took the last tap: the control it guides to is tapped,
        // as a player told "tap here" does; the screen it leads to is explored too.
        m_followTutorial = false;
        CCPoint where;
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        if (scene && m_probes.tutorialTap && m_probes.tutorialTap(scene, where)) {
            Control guided;
            guided.key = "the tutorial's guided control";
            guided.label = "the tutorial's guided control";
            guided.x = where.x;
            guided.y = where.y;
            m_pending = Action{};
            m_pending.control = guided;
            std::printf("explore: following the tutorial: tap %s %s on %s\n", pointText(where.x).c_str(),
                        pointText(where.y).c_str(), current.c_str());
            std::fflush(stdout);
            perform(guided);
            return;
        }
    }
    if (m_goingHome) {
        if (current == m_home) {
            m_goingHome = false;
            m_watching = m_watchLooked = false;
            m_watchRests = 0;
            m_backTried.clear();
            m_backScreens.clear();
            m_replaying = true;
            m_replayAt = 0;
        } else if (backRoundLeft(current) && goBackOnce()) {
            return;
        } else if (watchPlaying()) {
            return;
        } else {
            addFinding("stuck", "no close control or home leads back from " + current, target.path);
            // A later run skips the control that led here.
            if (!m_lastTested.empty()) std::ofstream(m_options.reportDir + "/stuck.txt") << m_lastTested << "\n";
            m_ended = "stuck, with no way back";
            finish(Status::Done);
            return;
        }
    }
    if (m_replaying) {
        std::vector<Action> all = target.path;
        all.insert(all.end(), m_local.begin(), m_local.end());
        // The path's screens must come in order, and each control where it
        // was: a replay that strays ends (a finger on whatever took the
        // control's place, a log-out among them, is no step of the path).
        bool strayed = m_replayAt > 0 && !all[m_replayAt - 1].after.empty() && current != all[m_replayAt - 1].after;
        bool missing = false;
        if (!strayed && m_replayAt < all.size()) {
            Action next = all[m_replayAt];
            if (stillShown(next.control)) {
                ++m_replayAt;
                m_pending = next;
                perform(m_pending.control);
                return;
            }
            std::printf("explore: replaying the way to %s: \"%s\" is not where it was\n", target.id.c_str(),
                        all[m_replayAt].control.label.c_str());
            std::fflush(stdout);
            strayed = missing = true;
        }
        m_replaying = false;
        if (strayed && (missing ? m_replayAt >= target.path.size() : m_replayAt > target.path.size())) {
            // A tab replayed leads elsewhere now (the game moved on): the
            // screen is explored as it comes, without its tabs.
            m_local.clear();
            m_goingHome = current != m_home || !target.path.empty();
            m_backRounds = 0;
            if (m_goingHome || current != target.id) return;
        }
        if (current != target.id || missing) {
            std::printf("explore: %s could not be reached again (at %s)\n", target.id.c_str(), current.c_str());
            std::fflush(stdout);
            target.unreachable = true;
            target.done = true;
            ++m_current;
            m_local.clear();
            m_goingHome = current != m_home;
            m_backRounds = 0;
            return;
        }
    }
    if (current != target.id) {
        // Back from a screen a tap opened: its own close control first.
        if (m_backRounds < kCloseTries) {
            ++m_backRounds;
            if (goBackOnce()) return;
        }
        m_goingHome = true;
        m_backRounds = 0;
        return;
    }
    m_backRounds = 0;
    m_backTried.clear();
    m_backScreens.clear();
    std::vector<Control> found = controls();
    order(found, target.id);
    for (const Control& control : found) {
        const std::string key = target.id + " | " + control.key;
        if (m_tapped.count(key)) continue;
        if (control.leaves) {
            m_skipped.insert(key + " (" + control.label + "): leaves the game");
            continue;
        }
        if (m_options.part > 0 && m_current == 0 && homePartOf(control.key, found) != m_options.part) {
            m_otherParts.insert(key + " (" + control.label + ")");
            continue;
        }
        if (m_options.skip.count(key)) {
            m_skipped.insert(key + " (" + control.label + "): led an earlier run to a screen with no way back");
            continue;
        }
        m_tapped.insert(key);
        m_lastTested = key;
        std::vector<Action> path = target.path;
        path.insert(path.end(), m_local.begin(), m_local.end());
        Action tested;
        tested.control = control;
        path.push_back(tested);
        beginTest(control, found, path);
        return;
    }
    target.done = true;
    ++m_current;
    m_local.clear();
    m_goingHome = m_current < m_queue.size() && m_queue[m_current] != current;
    m_backRounds = 0;
}

bool GameExplorer::backRoundLeft(const std::string& current) {
    // Each screen first met on this way home has rounds of its own: a way
    // home through many screens (a fight's spots, its result, the raid, the
    // world window behind it) goes on while each step leads somewhere new.
    if (m_backScreens.insert(current).second) m_backRounds = 0;
    return m_backRounds++ < kBackRounds;
}

double GameExplorer::gameSecondsSince(unsigned int frame) {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    return (director->getTotalFrames() - frame) * director->getAnimationInterval();
}

bool GameExplorer::holdWhileAnimating() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    const unsigned int clock = engine::CCDirector::sharedDirector()->getTotalFrames();
    const bool playing = scene && !dynamic_cast<engine::CCTransitionScene*>(scene) && m_probes.animationPlaying &&
                         m_probes.animationPlaying(scene);
    if (!playing) {
        m_animating = false;
        return false;
    }
    if (!m_animating) {
        m_animating = true;
        m_animationStart = clock;
    }
    // A player sees it play and waits for its end before the next tap.
    if (gameSecondsSince(m_animationStart) > kAnimationSeconds) {
        m_animating = false;
        return false;
    }
    WalkStep settle;
    settle.kind = WalkStep::Kind::Shot;
    settle.source = "settle";
    m_driver->appendSteps({settle});
    return true;
}

bool GameExplorer::watchPlaying() {
    // A screen without a way back now that goes on changing with no finger
    // on it (a fight playing) is watched: its signature before and after a
    // settle without input; while it changes, the ways back are tried
    // afresh, as a player waits for the skip or the result's close.
    if (!m_watching) {
        m_watching = true;
        m_watchStart = engine::CCDirector::sharedDirector()->getTotalFrames();
    }
    if (gameSecondsSince(m_watchStart) > kPlayingSeconds) {
        m_watching = m_watchLooked = false;
        m_watchRests = 0;
        return false;
    }
    const std::uint64_t now = signature();
    if (!m_watchLooked) {
        m_watchLooked = true;
        m_watchSignature = now;
        WalkStep settle;
        settle.kind = WalkStep::Kind::Shot;
        settle.source = "settle";
        m_driver->appendSteps({settle});
        return true;
    }
    m_watchLooked = false;
    if (now == m_watchSignature) {
        // Resting for a look may be a pause (a fight's last blow before its
        // result): it rests for good after kRestingLooks looks in a row. A
        // way back shown disabled (a result's close enabled a while after
        // it shows) is waited for as long as the watch lasts.
        if (disabledWayBackShown()) return true;
        if (++m_watchRests < kRestingLooks) return true;
        m_watching = false;
        m_watchRests = 0;
        return false;
    }
    m_watchRests = 0;
    m_backTried.clear();
    m_backRounds = 0;
    return true;
}

bool GameExplorer::disabledWayBackShown() {
    for (const Drawn& d : drawn()) {
        CCNode* node = d.node;
        auto* item = dynamic_cast<engine::CCMenuItem*>(node);
        auto* control = dynamic_cast<engine::extension::CCControl*>(node);
        if ((!item || item->isEnabled()) && (!control || control->isEnabled())) continue;
        if (!shownNow(node)) continue;
        const std::string* selector = engine::extension::CCBSelectorNames::find(node);
        std::string text = firstTextIn(node);
        if (text.empty() && m_probes.pictureText) text = m_probes.pictureText(node);
        if (closeRankOf(selector ? *selector : "", text) > 0 || confirmsBox(selector ? *selector : "", text))
            return true;
    }
    return false;
}

bool GameExplorer::stillShown(Control& control) {
    // Inputs that name no control of the scene: a drag, an alert's or an SDK
    // window's button, a spot beside the controls, the tutorial's guide.
    if (control.drag || control.alert || control.key.empty() || control.key.rfind("CCScene", 0) != 0) return true;
    const std::vector<Control> found = controls();
    const Control* moved = nullptr;
    for (const Control& c : found) {
        if (c.drag) continue;
        if (c.key == control.key && contains(CCRect(c.left, c.bottom, c.width, c.height), CCPoint(control.x, control.y)))
            return true;
        // The same control elsewhere: a list opened afresh shows its rows
        // at other places, or in another order of its cells.
        if (!moved && (c.key == control.key ||
                       (withoutRowNumbers(c.key) == withoutRowNumbers(control.key) && c.label == control.label)))
            moved = &c;
    }
    if (!moved) return false;
    control.x = moved->x;
    control.y = moved->y;
    control.left = moved->left;
    control.bottom = moved->bottom;
    control.width = moved->width;
    control.height = moved->height;
    return true;
}

bool GameExplorer::goBackOnce() {
    const std::string here = screenId();
    // An SDK window (the publisher's login or payment screens, whose peers
    // are real services) is not explored: it is left by its top bar's return.
    // An alert shown over it is answered first (below).
    const bool alertShown = here.find("+alert:") != std::string::npos;
    if (!alertShown && here.find("+sdk:") != std::string::npos && !m_backTried.count(here + " | sdk return")) {
        m_backTried.insert(here + " | sdk return");
        Control back;
        back.key = "sdk return";
        back.label = "the SDK window's return";
        back.x = kSdkReturnX;
        back.y = kSdkReturnY;
        m_pending = Action{};
        m_pending.control = back;
        m_beforeBack = signature();
        perform(back);
        return true;
    }
    // An SDK window whose return is elsewhere (a composer's bar) closes by
    // its own button that says so.
    if (!alertShown && here.find("+sdk:") != std::string::npos && !m_backTried.count(here + " | sdk close")) {
        m_backTried.insert(here + " | sdk close");
        Control close;
        if (sdkCloseControl(close)) {
            m_pending = Action{};
            m_pending.control = close;
            m_beforeBack = signature();
            perform(close);
            return true;
        }
    }
    std::vector<Control> found = controls();
    // Each way back is tried once per screen while going back; none leaves the game.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Control& c) { return c.leaves || m_backTried.count(here + " | " + c.key) > 0; }),
                found.end());
    const Control* best = nullptr;
    // An alert met on the way back mostly asks whether to go on ("leave the
    // payment?"): its plain answer goes on.
    for (const Control& control : found)
        if (!best && control.alert && control.confirms) best = &control;
    for (const Control& control : found)
        if (control.closeRank > 0 && (!best || (!best->alert && control.closeRank > best->closeRank))) best = &control;
    // A box with no close is answered by its plain answer.
    for (const Control& control : found)
        if (!best && control.confirms) best = &control;
    // A panel a button toggles goes by the same button.
    for (const Control& control : found)
        if (!best && control.key == m_entry.control.key && here == m_entry.after) best = &control;
    // The command bar's home, when it shows.
    for (const Control& control : found)
        if (!best && std::abs(control.x - kHomeX) < 30 && std::abs(control.y - kHomeY) < 30) best = &control;
    // A panel that closes when a finger taps beside it: a spot no control takes.
    Control beside;
    if (!best) {
        const std::vector<Control> all = controls();
        for (const CCPoint& spot : {CCPoint(315, 600), CCPoint(320, 480), CCPoint(600, 40), CCPoint(40, 500)}) {
            const bool taken = std::any_of(all.begin(), all.end(), [&](const Control& c) {
                return !c.drag && contains(CCRect(c.left, c.bottom, c.width, c.height), spot);
            });
            const std::string key = "a spot beside the controls " + pointText(spot.x) + "," + pointText(spot.y);
            if (taken || m_backTried.count(here + " | " + key)) continue;
            beside.key = key;
            beside.label = key;
            beside.x = spot.x;
            beside.y = spot.y;
            best = &beside;
            break;
        }
    }
    if (!best) return false;
    m_backTried.insert(here + " | " + best->key);
    m_beforeBack = signature();
    m_pending = Action{};
    m_pending.control = *best;
    // Who takes the finger tells a way back that did nothing from one a
    // window over it kept the finger from.
    m_aimKey = best->alert ? "" : best->key;
    m_aimWindow = m_aimKey.empty() ? 0 : windowHolding(m_aimKey);
    m_claim = Claim{};
    perform(*best);
    return true;
}

void GameExplorer::perform(const Control& control) {
    m_beforeAwaited = m_probes.awaitedReplies ? m_probes.awaitedReplies() : std::vector<std::uint16_t>{};
    WalkStep input;
    input.kind = control.drag ? WalkStep::Kind::Drag : WalkStep::Kind::Tap;
    input.x = control.x;
    input.y = control.y;
    input.x2 = control.x2;
    input.y2 = control.y2;
    input.source = (control.drag ? "drag " : "tap ") + pointText(control.x) + " " + pointText(control.y);
    if (control.drag) input.source += " " + pointText(control.x2) + " " + pointText(control.y2);
    WalkStep settle;
    settle.kind = WalkStep::Kind::Shot;
    settle.source = "settle";
    m_driver->appendSteps({input, settle});
    m_awaiting = true;
    m_beforeScreen = screenId();
    // The steps of the way (back, to a target, the tutorial's) in the log too.
    if (!m_testing) {
        std::printf("explore: step on %s: %s (%s)\n", m_beforeScreen.c_str(), control.label.c_str(), input.source.c_str());
        std::fflush(stdout);
    }
}

void GameExplorer::afterAction() {
    const std::string failure = m_driver->takeFailure();
    const std::string current = screenId();
    Action action = m_pending;
    action.after = current;
    const bool changed = current != m_beforeScreen;
    action.waitFor = changed ? lastClassOf(current) : "";
    if (changed) m_entry = action;
    const bool testing = m_testing;
    m_testing = false;
    Screen& target = m_screens[m_queue[std::min(m_current, m_queue.size() - 1)]];
    std::vector<Action> path = target.path;
    path.insert(path.end(), m_local.begin(), m_local.end());
    path.push_back(action);
    if (!failure.empty()) addFinding("unsettled", current + ": " + failure, path);
    const WalkTraffic traffic = m_traffic ? m_traffic() : WalkTraffic{};
    if (m_driver->requestsGivenUp() > m_beforeGivenUp) {
        // The replies waited for now that were not before this input.
        std::vector<std::uint16_t> now = m_probes.awaitedReplies ? m_probes.awaitedReplies() : std::vector<std::uint16_t>{};
        for (std::uint16_t id : m_beforeAwaited) {
            const auto at = std::find(now.begin(), now.end(), id);
            if (at != now.end()) now.erase(at);
        }
        std::string ids;
        for (std::uint16_t id : now) ids += " " + std::to_string(id);
        addFinding("unanswered",
                   "\"" + action.control.label + "\" sent a request never answered (reply awaited:" +
                           (ids.empty() ? std::string(" unknown") : ids) + ")",
                   path, m_beforeScreen);
    }
    m_beforeGivenUp = m_driver->requestsGivenUp();
    if (!m_screens.count(current) && current != "moving") {
        Screen screen;
        screen.id = current;
        screen.path = path;
        char name[160];
        std::snprintf(name, sizeof name, "screen-%02u-%s", ++m_shots, fileNameOfScreen(current).c_str());
        screen.png = m_options.pictures ? std::string(name) + ".png" : kNoPicture;
        m_screens[current] = screen;
        m_queue.push_back(current);
        WalkStep shot;
        shot.kind = WalkStep::Kind::Shot;
        shot.text = m_options.pictures ? name : "";
        shot.source = std::string("shot ") + name;
        m_driver->appendSteps({shot});
        std::printf("explore: new screen %s\n", current.c_str());
        std::fflush(stdout);
    }
    if (std::getenv("CLIENT_EXPLORE_TRACE")) {
        for (const Drawn& d : drawn())
            if (m_roles.isWindow && m_roles.isWindow(d.node))
                std::printf("explore-trace: window %s #%u\n", m_check.pathOf(d.node).c_str(), d.node->uniqueId());
    }
    if (testing) {
        const std::uint64_t after = signature();
        const bool asked = traffic.requests > m_beforeRequests;
        // A field that takes the keyboard (a phone's slides in) waits for typing.
        const void* keyboard = keyboardHolder();
        const bool typing = keyboard != nullptr && keyboard != m_beforeKeyboard;
        // A request that waits for no reply (its answer comes as a push, when
        // the server has it) is something done, however late the answer.
        const bool told = traffic.sent > m_beforeSent;
        // A list already at its end says why its drag moves nothing.
        const bool didSomething =
                changed || asked || told || typing || after != m_beforeSignature || action.control.atEnd;
        // A tab: the screen stays, shows other controls, and asks nothing.
        if (!changed && !asked && controlsHash(controls()) != m_beforeControls && m_phase == Phase::Explore)
            m_local.push_back(action);
        const Claim claim = m_claim;
        m_aimKey.clear();
        std::string takenBy;
        bool covered = false;
        if (!didSomething && claim.heard && claim.taken && !claim.reachedAim) {
            if (claim.tutorial) {
                // The tutorial holds the screen: not the control's fault. Its
                // guided control is tapped next, and this one once more later.
                const std::string key = m_beforeScreen + " | " + action.control.key;
                m_blocks.insert(key + " (" + action.control.label + "): the tutorial took the tap (" + claim.taker +
                                ")");
                std::printf("explore: the tutorial took the tap (%s)\n", claim.taker.c_str());
                std::fflush(stdout);
                if (m_retried.insert(key).second) m_tapped.erase(key);
                m_followTutorial = true;
            } else if (!claim.coveringWindow.empty()) {
                // Covered, not dead: a finger cannot reach it while the window
                // over it stays. Tapped once more after the window's controls.
                const std::string key = m_beforeScreen + " | " + action.control.key;
                m_covered.insert(key + " (" + action.control.label + "): " + claim.coveringWindow +
                                 " over it took the tap (" + claim.taker + ")");
                std::printf("explore: %s over the control took the tap (%s)\n", claim.coveringWindow.c_str(),
                            claim.taker.c_str());
                std::fflush(stdout);
                if (m_retried.insert(key).second) m_tapped.erase(key);
                covered = true;
            } else {
                takenBy = claim.taker;
            }
        }
        check(action, changed, didSomething || m_followTutorial || covered, takenBy, asked);
    } else if (changed) {
        checkLeftBehind(action);
    } else if (action.control.closeRank == 2 && !m_replaying && m_phase == Phase::Explore &&
               signature() == m_beforeBack && !(m_claim.heard && !m_claim.coveringWindow.empty())) {
        addFinding("dead-control", "\"" + action.control.label + "\" (a way back) did nothing (" + action.control.key + ")",
                   path, current);
    }
    m_aimKey.clear();
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene()) noteFeatures(scene);
    m_beforeScreen.clear();
    m_beforeSignature = 0;
}

void GameExplorer::check(const Action& action, bool screenChanged, bool didSomething, const std::string& takenBy,
                         bool asked) {
    Screen& target = m_screens[m_queue[std::min(m_current, m_queue.size() - 1)]];
    std::vector<Action> path = m_phase == Phase::Replay ? std::vector<Action>{} : target.path;
    path.insert(path.end(), m_local.begin(), m_local.end());
    if (m_local.empty() || m_local.back().control.key != action.control.key) path.push_back(action);
    if (!didSomething)
        addFinding("dead-control",
                   "\"" + action.control.label + "\" on " + m_beforeScreen + " did nothing (" + action.control.key +
                           ")" + (takenBy.empty() ? "" : "; " + takenBy + " took the tap"),
                   path);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    if (scene && !dynamic_cast<engine::CCTransitionScene*>(scene)) {
        for (const ScreenFinding& finding : m_check.check(scene, director->getWinSize())) {
            std::string what = std::string(screenRuleName(finding.rule)) + ": " + finding.message + ":";
            for (const std::string& node : finding.paths) what += " " + node;
            addFinding("screen-check", what, path, action.after);
        }
        if (m_probes.headerMismatches)
            for (const std::string& mismatch : m_probes.headerMismatches(scene))
                addFinding("header", mismatch, path, action.after);
    }
    if (screenChanged) checkLeftBehind(action);
    checkOutcome(action, asked, path);
}

void GameExplorer::checkOutcome(const Action& action, bool asked, const std::vector<Action>& path) {
    const std::vector<std::string> messages =
            m_probes.takeMessages ? m_probes.takeMessages() : std::vector<std::string>{};
    std::uint32_t roleId = 0;
    RoleRecord client;
    const bool haveClient = m_probes.clientRole && m_probes.clientRole(roleId, client);
    RoleRecord server;
    bool haveServer = false;
    if (haveClient && m_probes.serverRole) {
        std::string error;
        haveServer = m_probes.serverRole(roleId, server, error);
        if (!haveServer) {
            std::printf("explore: the server's record of role %u could not be read: %s\n", roleId, error.c_str());
            std::fflush(stdout);
        }
    }
    // Each finding once for its control, whichever screen it was on (named as where it was first met).
    const std::string tapped = "\"" + action.control.label + "\"";
    // After the replies to what the input asked, the client holds the role
    // the server does. A field that disagrees is told once while its two
    // values stay as they are.
    if (asked && haveClient && haveServer) {
        std::string news;
        std::set<std::string> names;
        for (const auto& field : client) names.insert(field.first);
        for (const auto& field : server) names.insert(field.first);
        for (const std::string& name : names) {
            const auto c = client.find(name);
            const auto s = server.find(name);
            const std::pair<long long, long long> values(c == client.end() ? 0 : c->second,
                                                         s == server.end() ? 0 : s->second);
            if (values.first == values.second) {
                m_disagreeing.erase(name);
                continue;
            }
            const auto known = m_disagreeing.find(name);
            if (known == m_disagreeing.end() || known->second != values)
                news += (news.empty() ? "" : "; ") + name + ": client " + std::to_string(values.first) + ", server " +
                        std::to_string(values.second);
            m_disagreeing[name] = values;
        }
        if (!news.empty())
            addFinding("disagree", "after " + tapped + " the client's role and the server's differ: " + news, path,
                       m_beforeScreen);
    }
    // A success said is something given or paid: the role on the server changed.
    for (const std::string& message : messages) {
        if (!saysSucceeded(message) || !m_beforeServerRead || !haveServer || server != m_beforeServer) continue;
        addFinding("no-change", tapped + " said \"" + message + "\" but the role on the server did not change", path,
                   m_beforeScreen);
        break;
    }
    // A window's preview of its action is what the action gives: after the
    // action asked the server, or a box over its window that confirms it did
    // (the window's other controls, and the controls of other windows that
    // answer no box, ask other things).
    for (const ShownPreview& preview : m_beforePreviews) {
        auto startsWith = [&](const std::string& prefix) {
            return !prefix.empty() && action.control.key.compare(0, prefix.size(), prefix) == 0;
        };
        const bool confirms = startsWith(preview.action) ||
                              (!preview.window.empty() && !startsWith(preview.window) && action.control.confirms);
        if (!asked || !haveClient || !confirms) continue;
        RoleRecord clientNow;
        RoleRecord serverNow;
        for (const auto& field : preview.promised) {
            const auto c = client.find(field.first);
            clientNow[field.first] = c == client.end() ? 0 : c->second;
            const auto s = server.find(field.first);
            serverNow[field.first] = !haveServer ? clientNow[field.first] : s == server.end() ? 0 : s->second;
        }
        std::string differ = recordDifferences(preview.promised, "shown", clientNow, "client");
        const std::string serverDiffer = recordDifferences(preview.promised, "shown", serverNow, "server");
        if (differ.empty()) differ = serverDiffer;
        else if (!serverDiffer.empty() && haveServer) differ += " (server: " + serverDiffer + ")";
        if (!differ.empty())
            addFinding("preview", tapped + " gave other than its window showed before: " + differ, path, m_beforeScreen);
    }
    // A row's record opened shows someone: no level 0 in what the input made.
    if (opensRecord(action.control.label)) {
        for (const Drawn& d : drawn()) {
            auto* label = dynamic_cast<engine::CCLabelProtocol*>(d.node);
            if (!label || d.node->uniqueId() <= m_beforeNewest || !shownNow(d.node)) continue;
            const char* text = label->getString();
            if (!text || std::strcmp(text, "Lv.0") != 0) continue;
            addFinding("empty-record",
                       tapped + " opened a record shown empty (\"Lv.0\" in " +
                               (windowOf(d.node) ? m_check.className(windowOf(d.node)) : std::string("the scene")) + ")",
                       path, m_beforeScreen);
            break;
        }
    }
}

void GameExplorer::checkLeftBehind(const Action& action) {
    // A window drawn over a window made after it belongs to a screen left
    // behind: a new screen, or a box opened over it, is made after what it covers.
    const std::vector<CCNode*> windows = screenWindows();
    for (std::size_t below = 0; below < windows.size(); ++below) {
        for (std::size_t above = below + 1; above < windows.size(); ++above) {
            if (windows[above]->uniqueId() > windows[below]->uniqueId()) continue;
            const CCRect common = intersection(worldBox(windows[above]), worldBox(windows[below]));
            if (common.size.width <= 1 || common.size.height <= 1) continue;
            std::vector<Action> path = m_screens[m_queue[std::min(m_current, m_queue.size() - 1)]].path;
            path.insert(path.end(), m_local.begin(), m_local.end());
            path.push_back(action);
            addFinding("left-behind",
                       m_check.className(windows[above]) + " of a screen left behind stays drawn over later windows",
                       path, "over " + m_check.className(windows[below]) + " on " + action.after);
            return;
        }
    }
}

void GameExplorer::noteFeatures(CCNode* node) {
    if (!node->isVisible()) return;
    const std::string& name = m_check.className(node);
    if (m_featureClasses.count(name) && m_roles.isWindow && m_roles.isWindow(node)) m_featuresMet.insert(name);
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        noteFeatures(static_cast<CCNode*>(children->objectAtIndex(i)));
}

const std::vector<GameExplorer::Drawn>& GameExplorer::drawn() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    // Read once a frame: the scene changes only between frames.
    const unsigned int serial = scene ? scene->uniqueId() : 0;
    if (m_drawnValid && m_drawnFrame == director->getTotalFrames() && m_drawnScene == serial) return m_drawn;
    m_drawnValid = true;
    m_drawnFrame = director->getTotalFrames();
    m_drawnScene = serial;
    m_drawn.clear();
    if (!scene || dynamic_cast<engine::CCTransitionScene*>(scene)) return m_drawn;
    const engine::CCSize size = director->getWinSize();
    walkDrawn(scene, CCRect(0, 0, size.width, size.height));
    return m_drawn;
}

void GameExplorer::walkDrawn(CCNode* node, const CCRect& clip) {
    if (!node->isVisible()) return;
    // A node drawn fully transparent shows nothing, nor does what it holds,
    // unless it takes taps itself (a clear button over a picture).
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node))
        if (rgba->getDisplayedOpacity() == 0 && !isTouchable(node)) return;
    CCRect inner = clip;
    if (auto* view = dynamic_cast<engine::extension::CCScrollView*>(node)) {
        const engine::CCSize size = view->getViewSize();
        inner = intersection(clip, worldRect(view, CCRect(0, 0, size.width, size.height)));
    }
    engine::CCArray* children = node->getChildren();
    if (children) node->sortAllChildren();
    unsigned int i = 0;
    for (; children && i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) break;
        walkDrawn(child, inner);
    }
    m_drawn.push_back({node, clip});
    for (; children && i < children->count(); ++i) walkDrawn(static_cast<CCNode*>(children->objectAtIndex(i)), inner);
}

std::vector<GameExplorer::Control> GameExplorer::controls() {
    std::vector<Control> found;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    if (!scene || dynamic_cast<engine::CCTransitionScene*>(scene)) return found;
    // A window of the view layer above the scene takes every touch: an
    // alert's buttons are its controls, an SDK window has none the explorer taps.
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
        if (!window->isHidden() && !window->passesTouchesThrough()) return alertControls();
    const engine::CCSize screenSize = director->getWinSize();
    const CCRect screen(0, 0, screenSize.width, screenSize.height);
    // Draw order with each node's clip.
    std::vector<std::pair<CCNode*, CCRect>> drawn;
    for (const Drawn& d : this->drawn()) drawn.emplace_back(d.node, d.clip);
    // Only what lies above the last modal dimming shown takes a finger.
    std::size_t from = 0;
    if (m_roles.isWindow && m_roles.dimmingOf) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            CCNode* node = drawn[i].first;
            if (!m_roles.isWindow(node)) continue;
            CCNode* dimming = m_roles.dimmingOf(node);
            if (!dimming || !shownNow(dimming)) continue;
            const auto at = std::find_if(drawn.begin(), drawn.end(),
                                         [&](const std::pair<CCNode*, CCRect>& d) { return d.first == dimming; });
            if (at != drawn.end()) from = std::max(from, static_cast<std::size_t>(at - drawn.begin()));
        }
    }
    struct Candidate {
        std::size_t index;
        CCRect rect;
        bool cell;
        bool list;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = from; i < drawn.size(); ++i) {
        CCNode* node = drawn[i].first;
        const CCRect& clip = drawn[i].second;
        // A tab already chosen is no tap: a finger on it changes nothing.
        const bool touchable =
                (isTouchable(node) && !dynamic_cast<engine::extension::CCEditBox*>(node) && !chosenTab(node)) ||
                (m_probes.isTapTarget && m_probes.isTapTarget(node));
        // A row takes a finger through its list, while the list takes touches.
        auto* table = dynamic_cast<engine::extension::CCTableView*>(node->getParent() ? node->getParent()->getParent()
                                                                                      : nullptr);
        const bool cell = dynamic_cast<engine::extension::CCTableViewCell*>(node) != nullptr && table &&
                          table->isTouchEnabled();
        auto* view = dynamic_cast<engine::extension::CCScrollView*>(node);
        bool list = false;
        if (view && view->isTouchEnabled() && view->getContainer()) {
            const engine::CCSize content = view->getContentSize();
            const engine::CCSize size = view->getViewSize();
            list = content.height > size.height + 4 || content.width > size.width + 4;
        }
        if (!touchable && !cell && !list) continue;
        CCRect rect = intersection(list ? engine::CCRectApplyAffineTransform(
                                                  CCRect(0, 0, view->getViewSize().width, view->getViewSize().height),
                                                  view->nodeToWorldTransform())
                                        : worldBox(node),
                                   clip);
        rect = intersection(rect, screen);
        if (rect.size.width < 4 || rect.size.height < 4) continue;
        candidates.push_back({i, rect, cell, list});
    }
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const Candidate& candidate = candidates[c];
        CCNode* node = drawn[candidate.index].first;
        const CCPoint middle(candidate.rect.origin.x + candidate.rect.size.width / 2,
                             candidate.rect.origin.y + candidate.rect.size.height / 2);
        // Topmost: no other control drawn later takes its middle, no opaque
        // panel drawn later hides all of it.
        bool covered = false;
        if (!candidate.list) {
            for (std::size_t d = c + 1; d < candidates.size() && !covered; ++d) {
                CCNode* other = drawn[candidates[d].index].first;
                if (candidates[d].list || isDescendant(other, node) || isDescendant(node, other)) continue;
                covered = contains(candidates[d].rect, middle) && !candidate.cell;
            }
            for (std::size_t j = candidate.index + 1; j < drawn.size() && !covered; ++j) {
                CCNode* other = drawn[j].first;
                if (isDescendant(other, node) || isDescendant(node, other)) continue;
                auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(other);
                const bool filler = dynamic_cast<engine::CCSprite*>(other) || dynamic_cast<engine::CCLayerColor*>(other);
                if (!filler || !rgba || rgba->getDisplayedOpacity() < 255) continue;
                const CCRect hiding = intersection(worldBox(other), drawn[j].second);
                // A panel as large as the screen hides what lies under it
                // when it is another window's (a window opened over it).
                CCNode* over = inside(screen, hiding) ? windowOf(other) : nullptr;
                covered = inside(candidate.rect, hiding) &&
                          (!inside(screen, hiding) || (over && over != windowOf(node) && !isDescendant(node, over)));
            }
        }
        if (covered) continue;
        // A control spanning the screen is a touch shield: no one aims at it.
        if (!candidate.list && (inside(screen, candidate.rect) || (!candidate.cell && !paintsSomething(node)))) continue;
        Control control;
        control.key = m_check.pathOf(node);
        const std::string* selector = engine::extension::CCBSelectorNames::find(node);
        std::string text = firstTextIn(node);
        if (text.empty() && m_probes.pictureText) text = m_probes.pictureText(node);
        // A menu item's words often stand beside it, laid over it by its own
        // window; a window below that shows text under the spot names nothing
        // of the window over it.
        CCNode* ownWindow = text.empty() && !candidate.list ? windowOf(node) : nullptr;
        for (std::size_t j = 0; j < drawn.size() && text.empty() && !candidate.list; ++j) {
            auto* label = dynamic_cast<engine::CCLabelProtocol*>(drawn[j].first);
            if (!label || !shownNow(drawn[j].first)) continue;
            const CCRect box = worldBox(drawn[j].first);
            const CCPoint middleOfText(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            if (contains(candidate.rect, middleOfText) && windowOf(drawn[j].first) == ownWindow)
                text = firstTextIn(drawn[j].first);
        }
        if (candidate.list) {
            control.drag = true;
            auto* view = static_cast<engine::extension::CCScrollView*>(node);
            const bool vertical = view->getContentSize().height > view->getViewSize().height + 4;
            // A finger swipes the list towards its end: up for a list read
            // downwards, left for one read rightwards.
            const float h = candidate.rect.size.height;
            const float w = candidate.rect.size.width;
            control.x = vertical ? middle.x : candidate.rect.origin.x + w * 0.85f;
            control.y = vertical ? candidate.rect.origin.y + h * 0.15f : middle.y;
            control.x2 = vertical ? middle.x : candidate.rect.origin.x + w * 0.15f;
            control.y2 = vertical ? candidate.rect.origin.y + h * 0.85f : middle.y;
            control.label = "list dragged to its end";
            control.key += " (drag)";
            // Its container as far as it goes that way (a paged view on its
            // last page): the drag only springs back.
            const engine::CCPoint offset = view->getContentOffset();
            const engine::CCPoint least = view->minContainerOffset();
            control.atEnd = vertical ? offset.y >= -1 : offset.x <= least.x + 1;
        } else {
            control.x = middle.x;
            control.y = middle.y;
            control.left = candidate.rect.origin.x;
            control.bottom = candidate.rect.origin.y;
            control.width = candidate.rect.size.width;
            control.height = candidate.rect.size.height;
            control.label = selector ? *selector : (candidate.cell ? "table cell" : m_check.className(node));
            if (!text.empty()) control.label += " \"" + text + "\"";
            control.closeRank = closeRankOf(selector ? *selector : "", text);
            control.confirms = confirmsBox(selector ? *selector : "", text);
            control.leaves = leavesGame(selector ? *selector : "", text);
        }
        for (CCNode* n = node; n && m_roles.comesAndGoes && !control.comesAndGoes; n = n->getParent())
            control.comesAndGoes = m_roles.comesAndGoes(n);
        found.push_back(control);
    }
    return found;
}

std::vector<GameExplorer::Control> GameExplorer::alertControls() {
    std::vector<Control> found;
    uikit::UIWindow* top = nullptr;
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
        if (!window->isHidden() && !window->passesTouchesThrough()) top = window;
    auto* alert = dynamic_cast<uikit::UIAlertView*>(top);
    if (!alert) return found;
    // View points (from the top left) to design points (from the bottom left).
    const engine::CCSize design = engine::CCDirector::sharedDirector()->getWinSize();
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    const float scale = screen.width > 0 ? design.width / screen.width : 1;
    const std::vector<std::shared_ptr<uikit::UIButton>>& buttons = alert->buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const uikit::UIButton& button = *buttons[i];
        if (button.isHidden() || !button.isEnabled()) continue;
        const uikit::UIRect box = button.frameInWindow();
        const uikit::UIRect frame = alert->frame();
        Control control;
        control.alert = true;
        const std::string text = button.currentTitle();
        control.key = "alert \"" + alert->titleLabel().text() + "\" button " + std::to_string(i);
        control.label = "alert button \"" + text + "\"";
        control.left = (frame.x + box.x) * scale;
        control.bottom = design.height - (frame.y + box.y + box.height) * scale;
        control.width = box.width * scale;
        control.height = box.height * scale;
        control.x = control.left + control.width / 2;
        control.y = control.bottom + control.height / 2;
        control.closeRank = closeRankOf("", text);
        control.confirms = confirmsBox("", text) || i + 1 == buttons.size();
        found.push_back(control);
    }
    return found;
}

namespace {

/// The first shown, enabled button under `view` whose title says it goes
/// back (closeRankOf), depth first; null when none.
const uikit::UIButton* closingButtonIn(const uikit::UIView& view) {
    if (view.isHidden()) return nullptr;
    if (auto* button = dynamic_cast<const uikit::UIButton*>(&view))
        if (button->isEnabled() && closeRankOf("", button->currentTitle()) > 0) return button;
    for (const std::shared_ptr<uikit::UIView>& child : view.subviews())
        if (const uikit::UIButton* found = closingButtonIn(*child)) return found;
    return nullptr;
}

}  // namespace

bool GameExplorer::sdkCloseControl(Control& control) {
    uikit::UIWindow* top = nullptr;
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
        if (!window->isHidden() && !window->passesTouchesThrough()) top = window;
    const uikit::UIButton* button = top ? closingButtonIn(*top) : nullptr;
    if (!button) return false;
    const engine::CCSize design = engine::CCDirector::sharedDirector()->getWinSize();
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    const float scale = screen.width > 0 ? design.width / screen.width : 1;
    const uikit::UIRect box = button->frameInWindow();
    const uikit::UIRect frame = top->frame();
    control = Control{};
    control.alert = true;
    control.key = "sdk close \"" + button->currentTitle() + "\"";
    control.label = "the SDK window's \"" + button->currentTitle() + "\"";
    control.left = (frame.x + box.x) * scale;
    control.bottom = design.height - (frame.y + box.y + box.height) * scale;
    control.width = box.width * scale;
    control.height = box.height * scale;
    control.x = control.left + control.width / 2;
    control.y = control.bottom + control.height / 2;
    control.closeRank = 2;
    return true;
}

unsigned int GameExplorer::homePartOf(const std::string& key, const std::vector<Control>& found) {
    if (m_homeDeal.empty()) {
        // What a finger can tap on the home, in the keys' order (the order a
        // seed gives would deal them otherwise for every seed). A control
        // that comes and goes by itself is left to the hash: were it dealt,
        // a part that met it and one that did not would deal the rest apart.
        std::vector<std::string> keys;
        for (const Control& control : found)
            if (!control.leaves && !control.alert && !control.comesAndGoes) keys.push_back(control.key);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i)
            m_homeDeal[keys[i]] = static_cast<unsigned int>(i % std::max(1u, m_options.parts)) + 1;
    }
    const auto dealt = m_homeDeal.find(key);
    if (dealt != m_homeDeal.end()) return dealt->second;
    // A control one of this part's own taps brought out on the home (a
    // panel a button toggles, a tab's page) is this part's: no other part
    // makes that tap, so none would meet it.
    if (!m_local.empty()) return m_options.part;
    return partOf(key, m_options.parts);
}

unsigned int GameExplorer::partOf(const std::string& key, unsigned int parts) {
    std::uint64_t hash = kFoldSeed;
    foldBytes(hash, key.c_str());
    return parts == 0 ? 1 : static_cast<unsigned int>(hash % parts) + 1;
}

std::uint64_t GameExplorer::controlsHash(const std::vector<Control>& controls) {
    std::vector<std::string> keys;
    for (const Control& control : controls) keys.push_back(control.key);
    std::sort(keys.begin(), keys.end());
    std::uint64_t hash = kFoldSeed;
    for (const std::string& key : keys) foldBytes(hash, key.c_str());
    return hash;
}

void GameExplorer::order(std::vector<Control>& controls, const std::string& id) const {
    // Each control's place comes from the seed, the screen and its own key
    // alone: a control that shows up late (a strip's button, a list's row)
    // does not shuffle the others.
    auto rank = [&](const Control& control) {
        std::uint64_t hash = kFoldSeed;
        foldNumber(hash, m_options.seed);
        foldBytes(hash, id.c_str());
        foldBytes(hash, control.key.c_str());
        return hash;
    };
    std::sort(controls.begin(), controls.end(), [&](const Control& a, const Control& b) {
        const std::uint64_t ra = rank(a);
        const std::uint64_t rb = rank(b);
        return ra != rb ? ra < rb : a.key < b.key;
    });
    // A screen's way back is tried last, so the rest of it is seen first.
    std::stable_partition(controls.begin(), controls.end(), [](const Control& c) { return c.closeRank == 0; });
}

std::vector<CCNode*> GameExplorer::screenWindows() {
    std::vector<CCNode*> windows;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || dynamic_cast<engine::CCTransitionScene*>(scene) || !m_roles.isWindow) return windows;
    // The scene's own window (the main scene's frame) holds the others.
    CCNode* root = nullptr;
    engine::CCArray* children = scene->getChildren();
    for (unsigned int i = 0; children && i < children->count() && !root; ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->isVisible()) root = child;
    }
    for (const Drawn& d : drawn()) {
        CCNode* node = d.node;
        if (!m_roles.isWindow(node)) continue;
        bool part = false;
        for (CCNode* n = node; n && !part; n = n->getParent())
            part = (m_roles.isStrip && m_roles.isStrip(n)) || (m_roles.isFloating && m_roles.isFloating(n));
        if (part) continue;
        CCNode* holder = node->getParent();
        while (holder && holder != scene && !m_roles.isWindow(holder)) holder = holder->getParent();
        // A window of the screen's: held by the scene or its frame, not by another window.
        if (node != root && (holder == root || holder == scene || !holder)) windows.push_back(node);
    }
    if (windows.empty() && root) windows.push_back(root);
    return windows;
}

engine::CCNode* GameExplorer::topWindow() {
    std::vector<CCNode*> windows = screenWindows();
    return windows.empty() ? nullptr : windows.back();
}

std::string GameExplorer::screenId() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || dynamic_cast<engine::CCTransitionScene*>(scene)) return "moving";
    std::string id = m_check.className(scene);
    const char* separator = "/";
    for (CCNode* window : screenWindows()) {
        id += separator + m_check.className(window);
        separator = "+";
        // The page it shows, and the page's own page: a screen each.
        int depth = 0;
        for (CCNode* page = m_probes.subPage ? m_probes.subPage(window) : nullptr; page && depth < 8;
             page = m_probes.subPage(page), ++depth)
            id += ">" + m_check.className(page);
    }
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows()) {
        if (window->isHidden() || window->passesTouchesThrough() || window->subviews().empty()) continue;
        if (auto* alert = dynamic_cast<uikit::UIAlertView*>(window))
            id += "+alert:" + alert->titleLabel().text();
        else
            id += "+sdk:" + window->subviews().back()->className();
    }
    return id;
}

std::uint64_t GameExplorer::signature() {
    std::uint64_t hash = kFoldSeed;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (scene) signNode(scene, hash);
    return hash == 0 ? 1 : hash;
}

void GameExplorer::signNode(CCNode* node, std::uint64_t& hash) {
    if (!node->isVisible()) return;
    foldNumber(hash, node->uniqueId());
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) foldBytes(hash, label->getString());
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) foldNumber(hash, item->isEnabled() + 2 * item->isSelected());
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node))
        foldNumber(hash, control->isEnabled() + 2 * control->isSelected() + 4 * control->isHighlighted());
    if (auto* view = dynamic_cast<engine::extension::CCScrollView*>(node)) {
        const CCPoint offset = view->getContentOffset();
        foldNumber(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(offset.x)));
        foldNumber(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(offset.y)));
    }
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) {
        foldNumber(hash, reinterpret_cast<std::uintptr_t>(sprite->getTexture()));
        // A picture of an atlas changes by its place in the shared texture (a
        // switch's on and off frames).
        const CCRect& rect = sprite->getTextureRect();
        foldNumber(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(rect.origin.x)));
        foldNumber(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(rect.origin.y)));
    }
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        signNode(static_cast<CCNode*>(children->objectAtIndex(i)), hash);
}

void GameExplorer::addFinding(const std::string& kind, const std::string& what, const std::vector<Action>& path,
                              const std::string& where) {
    const std::string key = kind + "|" + what;
    if (!m_seenFindings.insert(key).second) return;
    Finding finding;
    finding.kind = kind;
    finding.what = where.empty() ? what : what + " (first on " + where + ")";
    finding.path = path;
    char name[96];
    std::snprintf(name, sizeof name, "finding-%02zu-%s.txt", m_findings.size() + 1, kind.c_str());
    finding.file = name;
    std::ofstream(m_options.reportDir + "/" + finding.file)
            << "# explorer finding (" << kind << "): " << finding.what << "\n" << walkText(path, true);
    std::printf("explore: finding %s: %s (%s)\n", kind.c_str(), finding.what.c_str(), finding.file.c_str());
    std::fflush(stdout);
    m_findings.push_back(std::move(finding));
}

std::string GameExplorer::walkText(const std::vector<Action>& path, bool endWithShot) const {
    std::ostringstream out;
    out << m_options.loginText;
    if (!m_options.loginText.empty() && m_options.loginText.back() != '\n') out << "\n";
    out << "#\n" << kTapsMark << "\n";
    for (const Action& action : path) {
        out << "# " << action.control.label << "\n";
        if (action.control.drag)
            out << "drag " << pointText(action.control.x) << " " << pointText(action.control.y) << " "
                << pointText(action.control.x2) << " " << pointText(action.control.y2) << "\n";
        else
            out << "tap " << pointText(action.control.x) << " " << pointText(action.control.y) << "\n";
        if (!action.waitFor.empty() && action.waitFor != "moving") out << "wait " << action.waitFor << " 30\n";
    }
    if (endWithShot) out << "shot finding\n";
    return out.str();
}

void GameExplorer::writePending(const std::vector<Action>& path) const {
    std::ofstream(m_options.reportDir + "/pending.txt")
            << "# the explorer's last tap: a crash after it replays with this walk\n" << walkText(path, true);
}

void GameExplorer::writeReport() const {
    std::ofstream out(m_options.reportDir + "/report.txt");
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const double login = std::chrono::duration<double>(m_exploreStart - m_start).count();
    out << "explorer report: account " << m_options.account << ", seed " << m_options.seed;
    if (m_options.part > 0) out << ", part " << m_options.part << " of " << m_options.parts;
    out << "\n";
    out << "taps " << m_taps << " (bound " << m_options.maxTaps << "), " << seconds - login
        << " s exploring (bound " << m_options.maxSeconds << " s) after the login's " << login << " s\n";
    out << "ended: " << m_ended << "\n";
    std::size_t done = 0;
    for (const auto& screen : m_screens) done += screen.second.done && !screen.second.unreachable;
    out << "\nscreens reached: " << m_screens.size() << " (" << done << " with every control tapped)\n";
    for (const std::string& id : m_queue) {
        const Screen& screen = m_screens.at(id);
        out << "  " << id << "  " << screen.png << (screen.done ? "" : "  (not finished)")
            << (screen.unreachable ? "  (not reached again)" : "") << "\n    path:";
        for (const Action& action : screen.path) out << " [" << action.control.label << "]";
        out << "\n";
    }
    out << "\ncontrols tapped: " << m_tapped.size() << "\n";
    for (const std::string& key : m_tapped) out << "  " << key << "\n";
    out << "\ncontrols skipped: " << m_skipped.size() << "\n";
    for (const std::string& key : m_skipped) out << "  " << key << "\n";
    if (m_options.part > 0) {
        out << "\nhome controls of the other parts: " << m_otherParts.size() << "\n";
        for (const std::string& key : m_otherParts) out << "  " << key << "\n";
    }
    out << "\nalert buttons tapped: " << m_alertTaps << "\n";
    out << "\ntaps the tutorial took (its guided control tapped next, none a finding): " << m_blocks.size() << "\n";
    for (const std::string& block : m_blocks) out << "  " << block << "\n";
    out << "\ntaps a window over the control took (tapped again once it went, none a finding): " << m_covered.size()
        << "\n";
    for (const std::string& cover : m_covered) out << "  " << cover << "\n";
    std::map<std::string, std::vector<const Finding*>> byKind;
    for (const Finding& finding : m_findings) byKind[finding.kind].push_back(&finding);
    out << "\nfindings: " << m_findings.size() << "\n";
    for (const auto& kind : byKind) {
        out << "  " << kind.first << ": " << kind.second.size() << "\n";
        for (const Finding* finding : kind.second) out << "    " << finding->file << ": " << finding->what << "\n";
    }
    std::size_t met = 0;
    std::string missed;
    for (const auto& feature : m_probes.featureWindows) {
        if (m_featuresMet.count(feature.second))
            ++met;
        else
            missed += "  " + feature.first + " (" + feature.second + ")\n";
    }
    out << "\nfeature windows reached: " << met << " of " << m_probes.featureWindows.size() << "\n";
    out << "missed:\n" << missed;
    out << "met:\n";
    for (const auto& feature : m_probes.featureWindows)
        if (m_featuresMet.count(feature.second)) out << "  " << feature.first << " (" << feature.second << ")\n";
}

void GameExplorer::finish(Status status) {
    // A run cut short by its time bound before it could tap enough, with
    // screens it reached left unexplored, proves nothing: it fails.
    if (status == Status::Done && !m_options.replay && m_taps < m_options.minTaps &&
        m_ended.rfind("its time bound", 0) == 0) {
        std::size_t open = 0;
        for (const auto& screen : m_screens) open += !screen.second.done;
        if (open > 0) {
            m_ended += "; cut short: " + std::to_string(m_taps) + " tap(s), fewer than " +
                       std::to_string(m_options.minTaps) + ", with " + std::to_string(open) +
                       " screen(s) reached not explored";
            std::fprintf(stderr, "explore: %s\n", m_ended.c_str());
            status = Status::Failed;
        }
    }
    m_status = status;
    m_phase = Phase::Finished;
    writeReport();
    std::map<std::string, int> byKind;
    for (const Finding& finding : m_findings) ++byKind[finding.kind];
    std::string kinds;
    for (const auto& kind : byKind) kinds += " " + kind.first + "=" + std::to_string(kind.second);
    std::printf("explore: done: %zu screen(s), %zu control(s) tapped, %zu skipped, %u tap(s), %zu finding(s)%s; "
                "ended: %s\n",
                m_screens.size(), m_tapped.size(), m_skipped.size(), m_taps, m_findings.size(), kinds.c_str(),
                m_ended.c_str());
    std::fflush(stdout);
    engine::CCDirectorCaller::sharedDirectorCaller()->stop();
}

}  // namespace client
