#pragma once

// The explorer: a mode of the client beside the walk. It logs an account in
// by a walk (the login part of one of resources/devrun), then, breadth-first
// over the screens it reaches, taps every control a finger could hit on each
// (enabled menu items and controls, table cells, and drags a list to its
// end), goes back by the screen's own close controls (or the command bar's
// home), and after every tap, once the walk's settling says the screen has
// settled, no window plays an animation that holds its buttons (a probe of
// the game's: a player waits for it) and the game server has answered, checks:
// - every request sent was answered within the walk's quiet period;
// - the settled screen passes the screen check (ScreenCheck.h);
// - no window of a screen left behind is drawn over the new one: a window
//   drawn above the screen's window that is older than it and not part of it;
// - the control did something: a new screen, a request, a changed text or
//   control, a list moved, a text field took the keyboard;
// - the role header shows the role record's figures (a probe of the game's).
// A crash ends the process; the explorer writes the walk that led to the tap
// it is about to make as "pending.txt" first, so a crash names its path.
//
// What took a tap is heard from the touch dispatcher as the touch is
// claimed: a tap the tutorial takes from the control aimed at (its dialogue
// or pointer holds the screen) is no finding of that control; it is noted in
// the report, the tutorial's guided control (ExplorerProbes::tutorialTap) is
// tapped next, and the control once more later. A control that did nothing
// because another receiver took its tap names that receiver. A platform
// alert (drawn by the view layer above the game) is a screen of its own,
// its buttons its controls; an SDK window is only left, by its top bar's
// return.
//
// Each finding is written as a walk file ("finding-NN-KIND.txt" in the
// report folder) that logs in as the explorer did and replays the taps that
// reached the screen, then the tap at fault: the screens form a tree of
// first discoveries, breadth-first, so a screen's path is the shortest the
// explorer knows. The report ("report.txt") lists the screens reached with
// their PNG and path, the controls tapped and skipped, the findings by kind
// and the feature windows met and missed. A finding's walk replays with the
// explorer's checks (ExplorerOptions::replay, `client --explore-replay`),
// which tells whether the finding came back: scripts/explore.sh drops the
// taps a finding does not need that way. Deterministic: the controls of a
// screen are tapped in an order shuffled by the seed, so the same seed, game
// and world give the same taps; and how fast the machine runs changes
// nothing it does: the game's clock steps one frame interval a frame
// (WalkClock.h), every wait and time-out counts frames, a frame is held
// until every request sent has its answer (and every HTTP transfer and SDK
// job has ended), so an answer reaches the game at the same frame in every
// run, and the game's chances are drawn from the seed. With a dev server
// whose clock moves by the client's heartbeats (devserver --clock-by-beats,
// as scripts/explore.sh runs it) the server's pushes come at the same
// frames too. Only the time bound reads the wall clock: it ends a run, it
// never changes a step. Controls that would leave the game (log out, exit,
// switch account) are skipped and listed.
//
// Main thread only; it drives a WalkDriver (its settling, traffic wait and
// shot saving), visited from the frame hook.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "WalkDriver.h"
#include "WalkScript.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"

namespace engine {
class CCTouchDelegate;
}

namespace client {

/// A role's record as the outcome checks compare it: "field" to value
/// ("level", "coin", "item.TYPE", "general.UID.level", ...).
using RoleRecord = std::map<std::string, long long>;

/// What a window shows before its action (a rank-up's result): the record's
/// fields as they will be once a tap of `action` (or of a box over its
/// window that confirms it) has been answered.
struct ExplorerPreview {
    engine::CCNode* action = nullptr;
    RoleRecord promised;
};

/// What the explorer asks of the game (it knows no game class).
struct ExplorerProbes {
    /// Where the shown role header's figures differ from the role record's,
    /// one text each ("gold: header 120, role 130"); none when no header shows.
    std::function<std::vector<std::string>(engine::CCNode* scene)> headerMismatches;
    /// The feature windows the game's catalog lists: a feature's name and the
    /// class of its main window.
    std::vector<std::pair<std::string, std::string>> featureWindows;
    /// The reply ids the requests still waiting wait for.
    std::function<std::vector<std::uint16_t>()> awaitedReplies;
    /// True for a node of the tutorial (its pointer, its dialogue): a tap it
    /// takes from a control is the tutorial's block, not the control's fault.
    std::function<bool(engine::CCNode*)> isTutorial;
    /// Where the tutorial's step shown now wants the next tap (the control
    /// it points at, or its dialogue), design points; false when none shows.
    std::function<bool(engine::CCNode* scene, engine::CCPoint& where)> tutorialTap;
    /// True for a node a finger taps that is no menu item or control (the
    /// floating chat button's disc, which takes its touches itself).
    std::function<bool(engine::CCNode*)> isTapTarget;
    /// The words a control's picture carries (a close button's picture that
    /// says 关闭), for a control without a text of its own; empty for none.
    std::function<std::string(engine::CCNode*)> pictureText;
    /// True while a window of the scene plays an animation that holds its
    /// buttons (the compose table's): an input's settle lasts until it ends.
    std::function<bool(engine::CCNode* scene)> animationPlaying;
    /// The page a window shows inside itself now (a command window's line-up
    /// page or general page), null when it shows none: each page of a
    /// window is a screen of its own.
    std::function<engine::CCNode*(engine::CCNode* window)> subPage;

    // The outcome checks (each unset one is not made).
    /// The client's record of the role in play, and its id; false before a role is in play.
    std::function<bool(std::uint32_t& roleId, RoleRecord& record)> clientRole;
    /// The game server's record of role `roleId` (the dev server's read);
    /// false, with `error`, when it could not be read.
    std::function<bool(std::uint32_t roleId, RoleRecord& record, std::string& error)> serverRole;
    /// The texts of the toasts and boxes shown since the last call.
    std::function<std::vector<std::string>()> takeMessages;
    /// The results the windows of the scene show before their action.
    std::function<std::vector<ExplorerPreview>(engine::CCNode* scene)> previews;
};

/// The texts that say an action gave the role something or took its price
/// ("购买成功", "领取成功", ...): after one the role has changed.
bool saysSucceeded(const std::string& text);

struct ExplorerOptions {
    /// The name written in the report ("veteran").
    std::string account;
    /// The login walk's text, as read, and its steps: played first, and put
    /// at the head of every finding's walk file.
    std::string loginText;
    std::vector<WalkStep> login;
    unsigned int seed = 1;
    /// Taps (and drags) at most, and wall seconds of exploring at most,
    /// counted from the home reached (the login is not counted: on a loaded
    /// machine it takes what it takes). Reaching either ends the run as done,
    /// no finding: the report says which bound it met and what it reached.
    /// A run cut by its seconds made the first taps of the run that was not.
    /// No tap is begun that would, taking as long as the taps before it did
    /// on average, end past the time bound.
    unsigned int maxTaps = 200;
    double maxSeconds = 120;
    /// A run that meets its time bound with fewer taps than this, not every
    /// screen it reached explored, fails: it could not explore (0: none).
    unsigned int minTaps = 0;
    /// The report folder (exists).
    std::string reportDir;
    /// A PNG of each screen reached in the report folder (a software-drawn
    /// frame: costly in a sanitizer build); without, each settles all the same.
    bool pictures = true;
    /// Controls never tapped ("SCREEN | KEY"): they led an earlier run to a
    /// screen it found no way back from ("stuck.txt" of its report).
    std::set<std::string> skip;
    /// Part `part` of `parts` (1-based; 0 explores all): of the home's
    /// controls only those dealt to this part are tapped, so the parts, each
    /// on a fresh world, together tap what one run would. The home's controls
    /// as first found are dealt in the order of their keys, one to each part
    /// in turn (no part is left without one while there are enough), but for
    /// those of a part of the screen that comes and goes by itself, which
    /// would shift the deal between parts that found it and parts that did
    /// not; one that a tap of the part brought out (a panel a home button toggles) is
    /// that part's; one that shows up later by itself goes to a part by a
    /// hash of its key (partOf).
    unsigned int part = 0;
    unsigned int parts = 1;
    /// Replaying a finding instead of exploring: the inputs after the login
    /// (taps and drags; the last is the one at fault), and the finding as
    /// its walk file's first line names it ("KIND", "WHAT"). The run ends
    /// after the last input; reproduced() tells whether the finding came back.
    bool replay = false;
    std::vector<WalkStep> replaySteps;
    std::string replayKind;
    std::string replayWhat;
};

class GameExplorer : public engine::CCNode {
public:
    /// Reads a finding's walk file (as the explorer writes it) into `options`
    /// for a replay: the login (its text and steps), the inputs after it and
    /// the finding named on its first line. False, with `error`, when the
    /// text is no finding's walk. `text` is a copy: it may be the options'
    /// own loginText, as the client reads it.
    static bool readFindingWalk(std::string text, const std::string& fileName, ExplorerOptions& options,
                                std::string& error);
    /// Reads a skip list ("SCREEN | KEY" a line; empty lines ignored) into
    /// `skip`, reading at most kMaxSkipListBytes of the file. False, with
    /// `error`, for a file that cannot be read or holds more.
    static bool readSkipList(const std::string& path, std::set<std::string>& skip, std::string& error);
    /// A skip list is a few dozen lines a person or a report wrote.
    static constexpr std::size_t kMaxSkipListBytes = 1 << 20;

    /// `surface` as for WalkDriver; `roles` name the windows, strips and
    /// dimmings; `traffic` reads the game connection.
    GameExplorer(ExplorerOptions options, ScriptedInputSurface* surface, ScreenRoles roles,
                 WalkTrafficProbe traffic, ExplorerProbes probes);
    ~GameExplorer() override;

    void visit() override;

    enum class Status { Running, Done, Failed };
    Status status() const { return m_status; }
    std::size_t findings() const { return m_findings.size(); }
    /// Of a replay: the finding it replays came back.
    bool reproduced() const { return m_reproduced; }
    /// Taps the tutorial took from the control aimed at (each noted once in
    /// the report, none a finding); alert buttons tapped.
    std::size_t tutorialBlocks() const { return m_blocks.size(); }
    std::size_t alertTaps() const { return m_alertTaps; }
    /// The findings' kinds and texts, in the order met.
    std::vector<std::pair<std::string, std::string>> findingTexts() const;

    /// A touchable thing of a screen.
    struct Control {
        /// Its path from the scene (ScreenCheck::pathOf), which names it.
        std::string key;
        /// What it says: the layout's callback name and the first text in it.
        std::string label;
        bool drag = false;
        /// A list shown at its end already: dragged towards it, nothing can move.
        bool atEnd = false;
        /// Where the finger goes (design points), and, for a drag, where it ends.
        float x = 0;
        float y = 0;
        float x2 = 0;
        float y2 = 0;
        /// Where it takes a finger (a tap's), design points.
        float left = 0;
        float bottom = 0;
        float width = 0;
        float height = 0;
        /// Goes back (a close, back or cancel control): 2 plainly, 1 by a
        /// callback that names closing among other words, 0 not.
        int closeRank = 0;
        /// A box's plain answer (OK).
        bool confirms = false;
        /// Would leave the game (log out, exit): never tapped.
        bool leaves = false;
        /// A button of a platform alert (drawn by the view layer above the game).
        bool alert = false;
        /// In a part of the screen that comes and goes by itself
        /// (ScreenRoles::comesAndGoes).
        bool comesAndGoes = false;
    };

private:
    /// One input and the screen it led to.
    struct Action {
        Control control;
        std::string after;
        /// The class a replay waits for after it ("" when the screen stayed).
        std::string waitFor;
    };
    struct Screen {
        std::string id;
        /// From the home: the actions that first reached it.
        std::vector<Action> path;
        std::string png;
        bool done = false;
        bool unreachable = false;
    };
    struct Finding {
        std::string kind;
        std::string screen;
        std::string what;
        std::vector<Action> path;
        std::string file;
    };
    /// What the explorer is doing.
    enum class Phase { Login, Explore, Replay, Finished };
    /// A node as drawn, with the clips around it (the screen at most).
    struct Drawn {
        engine::CCNode* node;
        engine::CCRect clip;
    };
    /// Who took the last tap aimed at a control (heard from the touch
    /// dispatcher as it was claimed).
    struct Claim {
        bool heard = false;
        /// A receiver took it (else none did).
        bool taken = false;
        /// The receiver is the control, holds it (its menu, its list) or lies in it.
        bool reachedAim = false;
        /// The receiver is part of the tutorial.
        bool tutorial = false;
        /// The receiver lies in a window shown over the control's own (one
        /// made after it, the control in neither it nor below it in the
        /// tree): the control is covered for as long as that window stays.
        std::string coveringWindow;
        std::string taker;
    };

    void step();
    void decide();
    /// After an input settled: the checks, and where it led.
    void afterAction();
    /// Queues an input and a settle.
    void perform(const Control& control);
    /// Enumerates the controls a finger could hit now, in draw order: a
    /// platform alert's buttons while one shows.
    std::vector<Control> controls();
    std::vector<Control> alertControls();
    /// The top SDK window's own button that goes back (its title says so),
    /// as a control; false when it has none.
    bool sdkCloseControl(Control& control);
    /// The scene in draw order, walked once a frame.
    const std::vector<Drawn>& drawn();
    void walkDrawn(engine::CCNode* node, const engine::CCRect& clip);
    /// Notes who claimed a tap aimed at `m_aimKey`.
    void heardClaim(engine::CCTouchDelegate* claimer);
    /// The unique id of the window holding the control of `key` (0: none).
    unsigned int windowHolding(const std::string& key);
    /// The nearest window holding `node` (itself included); null when none does.
    engine::CCNode* windowOf(engine::CCNode* node) const;
    /// Replay: the next input, the last one tested.
    void replayNext();
    /// Starts testing `control` on screen `screen`: the state before it, then the input.
    void beginTest(const Control& control, const std::vector<Control>& found, const std::vector<Action>& path);
    /// The screen's identity: the scene, its window and every modal window
    /// shown over it, each with the page it shows ("A>B"), by class.
    std::string screenId();
    /// The windows of the screen in draw order: those the scene or its frame
    /// (the main scene) holds, strips and floating buttons left out.
    std::vector<engine::CCNode*> screenWindows();
    /// The top window: the last of screenWindows.
    engine::CCNode* topWindow();
    /// A hash of what the screen shows (texts, enabled states, list offsets).
    std::uint64_t signature();
    void signNode(engine::CCNode* node, std::uint64_t& hash);
    /// Checks after a settled input; `moved` says the screen changed.
    /// `takenBy`: what took the tap from the control (a shield), "" when
    /// the control itself or nothing did.
    void check(const Action& action, bool screenChanged, bool didSomething, const std::string& takenBy,
               bool asked);
    void checkLeftBehind(const Action& action);
    void noteFeatures(engine::CCNode* node);
    /// Notes a finding once per kind and text; `where` names the screen it was first met on.
    void addFinding(const std::string& kind, const std::string& what, const std::vector<Action>& path,
                    const std::string& where = "");
    std::string walkText(const std::vector<Action>& path, bool endWithShot) const;
    void writePending(const std::vector<Action>& path) const;
    void writeReport() const;
    void finish(Status status);
    /// The bound met ("its time bound", "its tap bound"); "" while within both.
    std::string boundMet() const;
    /// A hash of the controls' keys, in any order.
    static std::uint64_t controlsHash(const std::vector<Control>& controls);
    /// The part (1..parts) a home control of key `key` belongs to, when it
    /// was not among the home's controls as first found.
    static unsigned int partOf(const std::string& key, unsigned int parts);
    /// The part the home control `key` is dealt to; `found` are the home's
    /// controls now, dealt in their keys' order the first time.
    unsigned int homePartOf(const std::string& key, const std::vector<Control>& found);
    /// The order to try `controls` in on screen `id`: seeded.
    void order(std::vector<Control>& controls, const std::string& id) const;
    /// Whether a control of a path replayed is still shown, by its key (a
    /// list's row by its key without the row numbers and its label): where
    /// it was, or elsewhere, where `control` is then moved to (inputs that
    /// name no control of the scene always are).
    bool stillShown(Control& control);
    /// Going home: a close control of this screen, else the command bar's
    /// home; false when neither is there.
    bool goBackOnce();
    /// Going home from a screen with no way back now: true (a settle queued)
    /// while it goes on changing by itself, as a fight plays on; false once
    /// it has rested through several settles in a row, or it has played on
    /// past the watch's bound.
    bool watchPlaying();
    /// Going home: whether a round of going back is left on screen
    /// `current` (each screen first met on the way home has kBackRounds).
    bool backRoundLeft(const std::string& current);
    /// After an input's settle: true (another settle queued) while a window
    /// plays an animation that holds its buttons, within a bound.
    bool holdWhileAnimating();
    /// Whether a way back (a close, back or cancel, a box's plain answer)
    /// shows disabled: it is enabled later, and waited for.
    bool disabledWayBackShown();
    /// Holds the frame (the game's clock stands) while a request waits for
    /// its reply and no frame received is left to hand to the game, or an
    /// HTTP transfer or an SDK job runs: each answer reaches the game at the
    /// same frame however loaded the machine is. Up to kAnswerSeconds of
    /// wall time, after which what then waits holds no frame any more (the
    /// walk's quiet period names a request unanswered).
    void holdForAnswers();
    /// Seconds of the game's clock since the director's frame `frame`.
    static double gameSecondsSince(unsigned int frame);

    ExplorerOptions m_options;
    ScreenRoles m_roles;
    ExplorerProbes m_probes;
    WalkDriver* m_driver = nullptr;
    ScreenCheck m_check;
    Status m_status = Status::Running;
    Phase m_phase = Phase::Login;
    /// The explorer's start (the time bound counts from it) and the end of the login.
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_exploreStart;
    /// Why the run ended ("every screen reached was explored", a bound, ...).
    std::string m_ended;
    /// The home's controls as first found, by key: the part each is dealt to.
    std::map<std::string, unsigned int> m_homeDeal;

    std::string m_home;
    std::map<std::string, Screen> m_screens;
    std::vector<std::string> m_queue;
    std::size_t m_current = 0;
    /// The taps made on the current target since reaching it that changed
    /// its controls without leaving it (a tab), replayed when coming back.
    std::vector<Action> m_local;
    std::set<std::string> m_tapped;
    std::set<std::string> m_skipped;
    /// The home's controls left to the other parts.
    std::set<std::string> m_otherParts;
    std::set<std::string> m_seenFindings;
    std::set<std::string> m_featureClasses;
    std::set<std::string> m_featuresMet;
    std::vector<Finding> m_findings;
    unsigned int m_taps = 0;
    unsigned int m_shots = 0;
    /// The input in flight and the state before it.
    bool m_awaiting = false;
    /// The input in flight tests a control (not a step of the way).
    bool m_testing = false;
    Action m_pending;
    std::string m_beforeScreen;
    std::uint64_t m_beforeSignature = 0;
    unsigned long long m_beforeRequests = 0;
    unsigned long long m_beforeSent = 0;
    unsigned long long m_beforeGivenUp = 0;
    std::uint64_t m_beforeControls = 0;
    /// The text field holding the keyboard before the input (null: none).
    const void* m_beforeKeyboard = nullptr;
    /// The screen's signature before a way back was tried.
    std::uint64_t m_beforeBack = 0;
    std::vector<std::uint16_t> m_beforeAwaited;
    /// The last control tested ("SCREEN | KEY").
    std::string m_lastTested;
    /// The input that led to the screen shown (a toggle goes back by it).
    Action m_entry;
    /// Going back: the screens and controls tried.
    std::set<std::string> m_backTried;
    /// Going back to the target: the rounds tried (on the screen shown, going home).
    int m_backRounds = 0;
    /// Going home: the screens met on the way.
    std::set<std::string> m_backScreens;
    /// An input's settle drawn out while an animation plays: since which frame.
    bool m_animating = false;
    unsigned int m_animationStart = 0;
    bool m_goingHome = false;
    /// Watching a screen that plays on (watchPlaying): since which frame, and its
    /// signature before the settle under way (m_watchLooked).
    bool m_watching = false;
    bool m_watchLooked = false;
    /// Looks in a row the watched screen rested through.
    int m_watchRests = 0;
    unsigned int m_watchStart = 0;
    std::uint64_t m_watchSignature = 0;
    /// Replaying a target's path: the next action.
    std::size_t m_replayAt = 0;
    bool m_replaying = false;
    WalkTrafficProbe m_traffic;
    /// Exchanges waiting when a hold ran out of time: they hold no frame.
    unsigned long long m_heldInVain = 0;
    unsigned long long m_unfinishedInVain = 0;
    WalkTraffic m_lastTraffic;
    std::vector<Drawn> m_drawn;
    bool m_drawnValid = false;
    unsigned int m_drawnFrame = 0;
    unsigned int m_drawnScene = 0;
    /// The tap being tested, by its key, and who took it.
    std::string m_aimKey;
    /// The unique id of the window holding the tapped control (0: none).
    unsigned int m_aimWindow = 0;
    Claim m_claim;
    /// The tutorial took a tap: its guided control is tapped next.
    bool m_followTutorial = false;
    /// Taps the tutorial took ("SCREEN | KEY: ..."), and the controls tried
    /// again after one.
    std::set<std::string> m_blocks;
    std::set<std::string> m_retried;
    /// Taps a window over the control took ("SCREEN | KEY: ..."): the
    /// control is tapped again once that window has gone.
    std::set<std::string> m_covered;
    std::size_t m_alertTaps = 0;
    /// The outcome checks: the server's record before the input under test
    /// (read: it was read), the previews shown then, the newest node then,
    /// and the fields found to disagree so far (each reported once, while
    /// its values stay the same).
    bool m_beforeServerRead = false;
    RoleRecord m_beforeServer;
    struct ShownPreview {
        std::string action;
        std::string window;
        RoleRecord promised;
    };
    std::vector<ShownPreview> m_beforePreviews;
    unsigned int m_beforeNewest = 0;
    std::map<std::string, std::pair<long long, long long>> m_disagreeing;
    /// After an input under test: the outcome checks.
    void checkOutcome(const Action& action, bool asked, const std::vector<Action>& path);
    std::size_t m_replayNext = 0;
    bool m_reproduced = false;
};

}  // namespace client
