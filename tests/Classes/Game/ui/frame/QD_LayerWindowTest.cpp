/*
 * Runs game windows inside a test scene and checks how they bind tutorial anchors, put off their
 * refreshes, and stack over one another. A test builds windows, hangs them in the scene or pushes
 * them onto each other, then calls frame() so that scheduled work happens before the outcome is
 * read. Tutorial results pass through a shared manager, which matches steps to anchors by tag and
 * shows layers on a host node found in the scene. Windows are autoreleased, so parents, covering
 * windows and explicit retains decide how long they live, and a list of names filled by their
 * destructors shows when they go.
 */
#include "ui/frame/QD_LayerWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "GameWindowTest.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "cocoa/CCArray.h"

namespace {

using engine::CCNode;

/// A window as game windows are made: it binds through the base first and
/// counts its refreshes and destruction.
class TestWindow : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    // The window comes back autoreleased: unless a parent, a covering window or a retain takes
    // hold of it, it goes when the pool drains. The list is kept as a pointer and written to from
    // the destructor, so its order is the order of destruction. Leaving it null records nothing.
    static TestWindow* create(const char* name, std::vector<std::string>* destroyed = nullptr)
    {
        auto* window = new TestWindow();
        window->init();
        window->name = name;
        window->destroyed = destroyed;
        window->autorelease();
        return window;
    }
    ~TestWindow() override
    {
        if (destroyed) destroyed->push_back(name);
    }
    // Returns the base's answer unchanged: true means the base took the node as a tutorial anchor,
    // false leaves it unbound. The tests call this directly, with no layout file behind it.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* member, CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, member, node);
    }
    // Counts instead of rebuilding anything, so a test can tell one refresh from several within
    // the same frame.
    void onResetWnd() override { ++refreshes; }
    void cleanup() override
    {
        // Counted before the base does its work. A window can be cleaned up and still be alive, so
        // this counter and the destruction list answer different questions.
        ++cleanups;
        QD_LayerWindow::cleanup();
    }

    std::string name;
    int refreshes = 0;
    int cleanups = 0;
    std::vector<std::string>* destroyed = nullptr;
};

/// An anchor node in `window` offered to its binding under `name`.
CCNode* offerAnchor(TestWindow* window, const char* name, int tag, bool* taken = nullptr)
{
    CCNode* holder = CCNode::create();
    // The holder is offset so that the anchor's local position (30, 40) differs from its world
    // position (130, 240). A layer placed by the local position would then be caught.
    holder->setPosition(engine::CCPoint(100, 200));
    window->addChild(holder);
    CCNode* anchor = CCNode::create();
    // The tag has to be set before the node is offered, because the binding decides by tag as well
    // as by name.
    anchor->setTag(tag);
    anchor->setPosition(engine::CCPoint(30, 40));
    holder->addChild(anchor);
    // The window is also passed as the target, since a binding made for another target is refused.
    const bool took = window->onAssignCCBMemberVariable(window, name, anchor);
    if (taken) *taken = took;
    return anchor;
}

// Keeps a pointer to the current tutorial manager. A test that destroys the instance has to fetch
// it again before using this pointer.
class WindowBase : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        tutorial = QD_TutorialManager::getInstance();
    }
    /// The command bar that hosts tutorial layers.
    CCNode* addHost()
    {
        CCNode* host = CCNode::create();
        // The tag is what makes this node the host. Without a node under it, a step can still be
        // offered but no layer is shown.
        scene->addChild(host, 1, QD_TutorialManager::kHostTag);
        return host;
    }
    QD_TutorialManager* tutorial = nullptr;
};

// The name must match exactly, case included, and 1100 is the lowest tag accepted: 1099 is refused
// under the right name, and 1200 is refused under each wrong one.
TEST_F(WindowBase, OnlyMembersNamedTutorialWithATagFrom1100BecomeAnchorsAtZOrder100)
{
    struct Case {
        const char* name;
        int tag;
        bool anchor;
    } cases[] = {
        {"tutorial", 1100, true}, {"tutorial", 2500, true}, {"tutorial", 1099, false},
        {"Tutorial", 1200, false}, {"tutorial2", 1200, false}, {"m_pTutorial", 1200, false},
    };
    for (const Case& c : cases) {
        TestWindow* window = TestWindow::create("w");
        bool taken = false;
        CCNode* anchor = offerAnchor(window, c.name, c.tag, &taken);
        EXPECT_EQ(taken, c.anchor) << c.name << " " << c.tag;
        // The returned flag and the anchor list must agree, so a refused node may not slip into
        // the list.
        EXPECT_EQ(window->getTutorialAnchors()->count(), c.anchor ? 1u : 0u) << c.name << " " << c.tag;
        if (c.anchor) {
            // No frame has run yet, so the z-order is set while binding and not by a later tick.
            EXPECT_EQ(anchor->getZOrder(), QD_LayerWindow::kAnchorZOrder);
        }
    }
    // Bound for another target: not this window's anchor.
    TestWindow* window = TestWindow::create("w");
    CCNode* anchor = CCNode::create();
    anchor->setTag(1200);
    EXPECT_FALSE(window->onAssignCCBMemberVariable(scene, "tutorial", anchor));
}

TEST_F(WindowBase, AnAnchorGetsAPointerBelowTag2000AndASpeechDialogFrom2000)
{
    CCNode* host = addHost();
    // One tag from each side of 2000: 1500 leads to a pointer layer, 2500 to a speech dialog.
    for (int tag : {1500, 2500}) {
        // A fresh manager for each pass, so the step opened for 1500 cannot affect the pass for
        // 2500. The fixture's pointer is fetched again because the old instance is gone.
        QD_TutorialManager::destroyInstance();
        tutorial = QD_TutorialManager::getInstance();
        // Step 7 carries the same tag as the anchor, which is how the two are matched. It is
        // registered before the frame in which the window asks.
        tutorial->addTemplete(QD_TutorialTemplete::create(7, tag));
        TestWindow* window = TestWindow::create("w");
        CCNode* anchor = offerAnchor(window, "tutorial", tag);
        scene->addChild(window);
        frame();
        // The layer hangs on the host and not on the window, and carries the anchor's tag, so it
        // can be found again by that tag.
        CCNode* layer = host->getChildByTag(tag);
        ASSERT_NE(layer, nullptr) << tag;
        EXPECT_EQ(layer->getZOrder(), QD_LayerWindow::kTutorialZOrder);
        if (tag < 2000) {
            auto* pointer = dynamic_cast<QD_LayerTutorial*>(layer);
            ASSERT_NE(pointer, nullptr);
            EXPECT_EQ(pointer->getAnchor(), anchor);
            // The anchor's position in world space: holder (100, 200) + (30, 40).
            EXPECT_FLOAT_EQ(layer->getPositionX(), 130);
            EXPECT_FLOAT_EQ(layer->getPositionY(), 240);
        } else {
            EXPECT_NE(dynamic_cast<QD_LayerTutorialDialog*>(layer), nullptr);
        }
        EXPECT_TRUE(tutorial->getIsOpen());
        // True for the pointer as well as for the speech dialog, so this flag does not tell the
        // two kinds apart.
        EXPECT_TRUE(tutorial->getHasTutorialDilog());
        EXPECT_EQ(tutorial->getCurTypeID(), 7);
        // The host serves both passes. The window goes first and then the layers, so the second
        // pass starts with an empty host and no old anchor.
        window->removeFromParentAndCleanup(true);
        host->removeAllChildrenWithCleanup(true);
    }
}

// Two separate conditions are checked: an anchor with nowhere to show its layer, then a host with
// no anchor to ask for a step. The current step tells them apart: 1 after the first, 0 after the
// second.
TEST_F(WindowBase, WithoutAHostNothingIsAddedAndAWindowWithoutAnchorsNeverAsks)
{
    tutorial->addTemplete(QD_TutorialTemplete::create(1, 1300));
    TestWindow* window = TestWindow::create("w");
    offerAnchor(window, "tutorial", 1300);
    scene->addChild(window);
    frame();
    EXPECT_FALSE(tutorial->getIsOpen()) << "nothing shown, so no step is waiting";
    EXPECT_EQ(tutorial->getCurTypeID(), 1) << "the step was offered";

    // Starting over clears the current step left at 1 above. Otherwise the later check for 0 could
    // not show that nothing was asked.
    QD_TutorialManager::destroyInstance();
    tutorial = QD_TutorialManager::getInstance();
    tutorial->addTemplete(QD_TutorialTemplete::create(3, 1400));
    CCNode* host = addHost();
    TestWindow* plain = TestWindow::create("plain");
    scene->addChild(plain);
    frame();
    EXPECT_EQ(tutorial->getCurTypeID(), 0) << "no anchor, no question";
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(WindowBase, ARefusedAnchorLosesItsChildrenAndSkippedStepsAreCompleted)
{
    CCNode* host = addHost();
    TestWindow* window = TestWindow::create("w");
    CCNode* anchor = offerAnchor(window, "tutorial", 1200);
    anchor->addChild(CCNode::create());
    // Paused before the window enters the scene, so its first question already meets a paused
    // manager.
    tutorial->setIsPause(true);
    scene->addChild(window);
    frame();
    EXPECT_EQ(anchor->getChildrenCount(), 0u) << "a paused tutorial answers 0";
    EXPECT_EQ(host->getChildrenCount(), 0u);

    // Three steps on one tag chain; skipping two completes 1 and 2.
    tutorial->setIsPause(false);
    // The anchor's tag 1200 matches step 1. With a skip of two, steps 1 and 2 are marked as passed
    // and step 3 becomes the current one, though its own tag is 1300.
    tutorial->addTemplete(QD_TutorialTemplete::create(1, 1200));
    tutorial->addTemplete(QD_TutorialTemplete::create(2, 1250));
    tutorial->addTemplete(QD_TutorialTemplete::create(3, 1300));
    tutorial->setOpenSkip(2);
    // The first refusal emptied the anchor, so it needs a new child for the second one to be
    // visible.
    anchor->addChild(CCNode::create());
    // The window was neither removed nor added again: it asks for its anchor anew in a later
    // frame, which is how a resumed tutorial reaches a window already open.
    frame();
    EXPECT_TRUE(tutorial->isPassed(1));
    EXPECT_TRUE(tutorial->isPassed(2));
    EXPECT_FALSE(tutorial->isPassed(3));
    EXPECT_EQ(tutorial->getCurTypeID(), 3);
    EXPECT_EQ(tutorial->getStatusID(), 2) << "the last passed step";
    EXPECT_EQ(anchor->getChildrenCount(), 0u);
    EXPECT_EQ(host->getChildrenCount(), 0u) << "skipped steps show nothing";
}

TEST_F(WindowBase, APopUpFlagTakesTheShownDialogOffTheHost)
{
    CCNode* host = addHost();
    tutorial->addTemplete(QD_TutorialTemplete::create(5, 2100));
    TestWindow* window = TestWindow::create("w");
    offerAnchor(window, "tutorial", 2100);
    scene->addChild(window);
    frame();
    // Confirms that the dialog is really up. Without this, its absence further down would prove
    // nothing.
    ASSERT_NE(host->getChildByTag(2100), nullptr);
    // Raised while the dialog is showing. The window reacts in its next tick, taking the layer off
    // the host and clearing both the open and the dialog flag.
    tutorial->setPopupFlag("levelup", true);
    frame();
    EXPECT_EQ(host->getChildByTag(2100), nullptr);
    EXPECT_FALSE(tutorial->getIsOpen());
    EXPECT_FALSE(tutorial->getHasTutorialDilog());
}

TEST_F(WindowBase, DirtyManyTimesInOneFrameRefreshesOnceInTheNextTick)
{
    TestWindow* window = TestWindow::create("w");
    scene->addChild(window);
    // Lets the window enter and tick once. The count is still 0 afterwards, so entering the scene
    // does not by itself cause a refresh.
    frame();
    window->dirty();
    window->dirty();
    window->dirty();
    EXPECT_EQ(window->refreshes, 0) << "deferred";
    frame();
    EXPECT_EQ(window->refreshes, 1);
    // A second frame without a new call to dirty() shows that the mark was used up by the refresh
    // before it.
    frame();
    EXPECT_EQ(window->refreshes, 1);
}

TEST_F(WindowBase, PushOverThenPopPutsTheCoveredWindowBackInPlaceAndRefreshesIt)
{
    TestWindow* holder = TestWindow::create("holder");
    scene->addChild(holder);
    // B is placed between two siblings so that its position carries information: putting it back
    // at the end of the child list would change its index and fail the test.
    TestWindow* left = TestWindow::create("left");
    TestWindow* b = TestWindow::create("B");
    TestWindow* right = TestWindow::create("right");
    holder->addChild(left);
    // With false, B fills the holder's slot and the holder stays in the scene. With true, as for A
    // below, the new window takes the caller's own place.
    holder->pushLayer(b, false);
    holder->addChild(right);
    frame();
    ASSERT_EQ(holder->getSubLayer(), b);
    const unsigned int index = holder->getChildren()->indexOfObject(b);

    TestWindow* a = TestWindow::create("A");
    // A takes B's place in the holder's slot. B loses its node parent but stays alive as A's logic
    // parent, which is the link popLayer follows to bring it back.
    b->pushLayer(a, true);
    EXPECT_EQ(b->getParent(), nullptr) << "covered windows leave the scene graph";
    EXPECT_EQ(holder->getSubLayer(), a);
    EXPECT_EQ(a->getLogicParent(), b);
    // The mark is set while B is outside the scene graph. It has to wait, because B gets no ticks
    // there.
    b->dirty();
    frame();
    EXPECT_EQ(b->refreshes, 0) << "a covered window does not tick";

    a->popLayer(true);
    EXPECT_EQ(holder->getSubLayer(), b);
    EXPECT_EQ(b->getParent(), holder);
    frame();
    EXPECT_EQ(holder->getChildren()->indexOfObject(b), index) << "B stands where A stood";
    // The mark made while covered and the refresh asked for by the pop end in one refresh, not
    // two.
    EXPECT_EQ(b->refreshes, 1);
}

TEST_F(WindowBase, ContentHiddenWhileOverlaidComesBackAsTheOverlayLeaves)
{
    TestWindow* window = TestWindow::create("window");
    scene->addChild(window);
    CCNode* layout = CCNode::create();
    window->addChild(layout);
    // However the overlay leaves: popped, taken off, or all children cleared.
    const std::function<void(TestWindow*)> leaves[] = {
        [](TestWindow* overlay) { overlay->popLayer(false); },
        [](TestWindow* overlay) { overlay->removeFromParentAndCleanup(true); },
        [window](TestWindow*) { window->removeAllChildrenWithCleanup(true); },
    };
    for (const auto& leave : leaves) {
        if (!layout->getParent()) {
            layout = CCNode::create();
            window->addChild(layout);
        }
        TestWindow* overlay = TestWindow::create("overlay");
        window->pushLayer(overlay, false);
        // Called after the push, because hiding takes effect only when both the content and the
        // overlay are already children of the window.
        window->hideWhileOverlaid(layout, overlay);
        EXPECT_FALSE(layout->isVisible());
        // Another child leaving changes nothing.
        CCNode* other = CCNode::create();
        // The window has to look at which child leaves. If it showed the content again on just any
        // removal, this unrelated node would uncover it too early.
        window->addChild(other);
        other->removeFromParentAndCleanup(true);
        EXPECT_FALSE(layout->isVisible());
        const bool layoutStays = layout->getParent() != nullptr;
        // Clearing all children also drops the window's hold on the layout. This retain keeps the
        // node valid for the parent check after the overlay has left.
        layout->retain();
        leave(overlay);
        // When the layout itself was cleared away there is nothing to show again, so its
        // visibility is checked only if it still has its parent.
        if (layoutStays && layout->getParent()) {
            EXPECT_TRUE(layout->isVisible());
        }
        layout->release();
    }
    // A window that takes the overlay's place (pushed over it, or replacing
    // it) keeps the content hidden until it leaves in turn.
    layout = CCNode::create();
    window->addChild(layout);
    TestWindow* first = TestWindow::create("first");
    window->pushLayer(first, false);
    window->hideWhileOverlaid(layout, first);
    TestWindow* second = TestWindow::create("second");
    // The duty to keep the content hidden passes along with the place: from first to second here,
    // from second to third by the push, and back to second by the pop. It ends when second leaves
    // with nothing below it.
    first->replaceLayer(second, false);
    EXPECT_FALSE(layout->isVisible()) << "replaced";
    TestWindow* third = TestWindow::create("third");
    second->pushLayer(third, true);
    EXPECT_FALSE(layout->isVisible()) << "pushed over";
    third->popLayer(false);
    EXPECT_FALSE(layout->isVisible()) << "the window below back in its place";
    second->popLayer(false);
    EXPECT_TRUE(layout->isVisible());
    // Content or overlay not among the window's children: nothing hidden.
    CCNode* stray = CCNode::create();
    TestWindow* overlay = TestWindow::create("overlay");
    window->pushLayer(overlay, false);
    window->hideWhileOverlaid(stray, overlay);
    EXPECT_TRUE(stray->isVisible());
    // No expectation follows these two calls. With a null content or a null overlay they simply
    // have to return.
    window->hideWhileOverlaid(nullptr, overlay);
    window->hideWhileOverlaid(layout, nullptr);
}

TEST_F(WindowBase, ReplaceKeepsOrDropsTheStackBelow)
{
    std::vector<std::string> destroyed;
    TestWindow* holder = TestWindow::create("holder");
    scene->addChild(holder);
    TestWindow* b = TestWindow::create("B", &destroyed);
    holder->pushLayer(b, false);
    TestWindow* a = TestWindow::create("A", &destroyed);
    // Each covering push puts one more window on the chain. After C is pushed, C stands in the
    // holder's slot with A and then B below it, and only C has a node parent.
    b->pushLayer(a, true);
    TestWindow* c = TestWindow::create("C", &destroyed);
    a->pushLayer(c, true);

    // Keeping the stack: D covers A, which covers B; popping D shows A.
    TestWindow* d = TestWindow::create("D", &destroyed);
    // With false the replacement inherits the chain: D points to A where C did, and C alone is
    // freed.
    c->replaceLayer(d, false);
    frame();
    EXPECT_EQ(d->getLogicParent(), a);
    EXPECT_EQ(a->getLogicParent(), b);
    EXPECT_EQ(holder->getSubLayer(), d);
    EXPECT_EQ(destroyed, std::vector<std::string>{"C"});
    d->popLayer(false);
    frame();
    EXPECT_EQ(holder->getSubLayer(), a);
    EXPECT_EQ(a->getParent(), holder);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "D"}));

    // Dropping it: E stands alone; A and B are cleaned up and freed with A's replacement.
    TestWindow* e = TestWindow::create("E", &destroyed);
    // With true the chain is dropped as well. A goes first and then B, the window it covered,
    // which gives the order in the list below.
    a->replaceLayer(e, true);
    frame();
    EXPECT_EQ(e->getLogicParent(), holder) << "no covered window: the node parent";
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "D", "A", "B"}));

    // Popping the lone window with refresh marks its parent dirty and empties the slot.
    holder->refreshes = 0;
    e->popLayer(true);
    EXPECT_EQ(holder->getSubLayer(), nullptr);
    frame();
    EXPECT_EQ(holder->refreshes, 1);
}

TEST_F(WindowBase, AReplacedWindowKeptAliveNamesNoStackItHandedOver)
{
    std::vector<std::string> destroyed;
    TestWindow* below = TestWindow::create("below", &destroyed);
    scene->addChild(below);
    TestWindow* old = TestWindow::create("old", &destroyed);
    below->pushLayer(old, true);
    // The extra reference keeps the replaced window alive after its stack has moved on, so the
    // links it still holds can be examined.
    old->retain();
    TestWindow* replacement = TestWindow::create("new", &destroyed);
    old->replaceLayer(replacement, false);
    EXPECT_EQ(replacement->getLogicParent(), below);
    EXPECT_EQ(old->getLogicParent(), nullptr) << "the stack is the replacement's";
    // The replacement owns the stack now, so its removal frees the covered window too. The
    // replaced one survives through the retain and is missing from the list until its release.
    replacement->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"new", "below"}));
    old->release();  // must not reach the freed stack
    EXPECT_EQ(destroyed, (std::vector<std::string>{"new", "below", "old"}));
}

TEST_F(WindowBase, ACoveredStackGoesWithTheWindowOverItHoweverThatWindowLeaves)
{
    // The top goes without popping: its holder, a scene change, or its whole
    // parent. The windows it covers (and what they cover in their own slots)
    // stop and are freed with it.
    struct Case {
        const char* name;
        std::function<void(TestWindow* holder, TestWindow* top)> leave;
    };
    const Case cases[] = {
        {"removed with cleanup", [](TestWindow*, TestWindow* top) { top->removeFromParentAndCleanup(true); }},
        {"parent emptied", [](TestWindow* holder, TestWindow*) { holder->removeAllChildrenWithCleanup(true); }},
        {"scene replaced", [this](TestWindow*, TestWindow*) { director()->replaceScene(engine::CCScene::create()); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> destroyed;
        TestWindow* holder = TestWindow::create("holder", &destroyed);
        director()->getRunningScene()->addChild(holder);
        TestWindow* b = TestWindow::create("B", &destroyed);
        holder->pushLayer(b, false);
        // B has a window in its own slot that covers another.
        TestWindow* inner = TestWindow::create("inner", &destroyed);
        // This makes the structure branch: A and top cover B in the holder's slot, while B has a
        // slot of its own in which over-inner covers inner. Freeing must follow both the covered
        // chain and the slots of the windows on it.
        b->pushLayer(inner, false);
        inner->pushLayer(TestWindow::create("over-inner", &destroyed), true);
        TestWindow* a = TestWindow::create("A", &destroyed);
        b->pushLayer(a, true);
        TestWindow* top = TestWindow::create("top", &destroyed);
        a->pushLayer(top, true);
        frame();
        ASSERT_EQ(holder->getSubLayer(), top) << c.name;

        c.leave(holder, top);
        // A replaced scene is swapped in by the director's loop and not at the call itself, and
        // autoreleased objects go when the pool drains, so two frames pass before the list is
        // read.
        frame();
        frame();
        // Membership alone is checked here, since the order of destruction may differ with the way
        // the top window left.
        for (const char* name : {"top", "A", "B", "inner", "over-inner"})
            EXPECT_TRUE(std::find(destroyed.begin(), destroyed.end(), name) != destroyed.end()) << c.name << ": " << name;
    }
}

TEST_F(WindowBase, AStackKeptThroughAReplaceStillRunsWhenItComesBack)
{
    TestWindow* holder = TestWindow::create("holder");
    scene->addChild(holder);
    TestWindow* b = TestWindow::create("B");
    holder->pushLayer(b, false);
    frame();
    TestWindow* a = TestWindow::create("A");
    b->pushLayer(a, true);
    TestWindow* replacement = TestWindow::create("A2");
    // A leaves for good here while B, which it covered, passes to the replacement. Cleaning up B
    // along with A would stop its scheduled ticks, and it would come back on screen without
    // refreshing.
    a->replaceLayer(replacement, false);
    frame();
    replacement->popLayer(true);
    ASSERT_EQ(holder->getSubLayer(), b);
    frame();
    EXPECT_EQ(b->refreshes, 1) << "B ticks again: the replaced window's leaving did not stop it";
    // The refresh shows that B ticks again; this shows that it was not stopped in between.
    EXPECT_EQ(b->cleanups, 0);
}

// Pushing, replacing and popping act on the slot in the parent. Without a parent there is no such
// slot, so the calls return and leave both windows unlinked. Replacing a sub-layer, even with
// null, also leaves the slot empty.
TEST_F(WindowBase, StackOperationsOnAWindowWithoutAParentDoNothing)
{
    TestWindow* alone = TestWindow::create("alone");
    TestWindow* other = TestWindow::create("other");
    alone->pushLayer(other, true);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(other->getLogicParent(), nullptr);
    alone->replaceLayer(other, false);
    EXPECT_EQ(other->getParent(), nullptr);
    alone->popLayer(true);
    alone->replaceSubLayer(other);
    alone->replaceSubLayer(nullptr);
    EXPECT_EQ(alone->getSubLayer(), nullptr);
}

TEST_F(WindowBase, ALongDiscardedStackIsCleanedUpWithoutRecursion)
{
    // releaseLogicParentAndSubLayer walks the chains iteratively.
    TestWindow* holder = TestWindow::create("holder");
    scene->addChild(holder);
    TestWindow* bottom = TestWindow::create("bottom");
    holder->pushLayer(bottom, false);
    std::vector<TestWindow*> stack{bottom};
    // Each new window covers the one before it, giving a chain of 401 counting the bottom one.
    // Just the last stands in the holder; the other 400 are reachable through logic parents alone.
    for (int i = 0; i < 400; ++i) {
        TestWindow* next = TestWindow::create("w");
        stack.back()->pushLayer(next, true);
        stack.push_back(next);
    }
    // No frame has run since the windows were made, so the autorelease pool still holds them and
    // their counters can be read after the chain is dropped.
    QD_LayerWindow::releaseLogicParentAndSubLayer(stack.back());
    // The bound leaves out the last entry, which is the window passed in. Exactly 1 is expected
    // for the others, so a window reached twice would fail as well as one that was missed.
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) EXPECT_EQ(stack[i]->cleanups, 1) << i;
    EXPECT_EQ(stack.back()->cleanups, 0) << "the window itself is not cleaned up";
}

}  // namespace
