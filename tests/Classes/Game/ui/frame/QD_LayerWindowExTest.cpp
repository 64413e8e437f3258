/*
 * Builds small windows on sample layouts and checks when their deferred work runs, what their
 * clipping lets through, how layout members are looked up, and how data events walk the registered
 * windows. ExWindow turns its callbacks into counters and log lines that the tests read back.
 * Refreshes and child-layer swaps wait for a draw, so a test asks for the change, runs frame() and
 * only then looks. The clipping tests probe points of the drawn frame, flipping y because its rows
 * run from the top. The event tests hand windows to a QD_DataManager and compare the calls noted
 * in a shared log.
 */
#include "ui/frame/QD_LayerWindowEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWindowTest.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "ui/frame/QD_CCBUIMemAutoBinding.h"
#include "model/base/QD_DataManager.h"
#include "ui/frame/ScissorClip.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;

/// An extended window on the toast's layout (it has a 1.8 s "Default Timeline").
class ExWindow : public QD_LayerWindowEx {
public:
    // Construction in two steps: the constructor only names the layout, and init() reads it and
    // can fail, in which case the object is deleted and null returned. The result is autoreleased,
    // so it lasts only if something such as the scene retains it.
    static ExWindow* create(const char* layout = "ccbfiles/gui_warning_messagelite.ccbi")
    {
        auto* window = new ExWindow(layout);
        if (!window->init()) {
            delete window;
            return nullptr;
        }
        window->autorelease();
        return window;
    }
    // The layout name has to be set before init() runs, since init() reads the layout by that
    // name.
    explicit ExWindow(const char* layout) { setWndccb(layout); }
    void onResetWnd() override { ++refreshes; }
    void onAnimationComplette() override { ++timelinesEnded; }
    // Writes "name:event" to the shared log, then does what the test has set up: claim the event,
    // which ends the manager's walk, or take another window out while the walk is going on. `log`
    // must be set before any event is sent, and `manager` too if either of those is used.
    void onMessage(unsigned int event, engine::CCObject*) override
    {
        log->push_back(name + ":" + std::to_string(event));
        if (handles) manager->setHandled();
        if (leaveDuringCall) manager->removeWindow(leaveDuringCall);
    }
    void setClip(bool clip) { m_bClip = clip; }

    int refreshes = 0;
    int timelinesEnded = 0;
    std::string name;
    // The log and the manager belong to the test; the window only points at them.
    std::vector<std::string>* log = nullptr;
    QD_DataManager* manager = nullptr;
    bool handles = false;
    // The registered name of a window to remove from within onMessage, or null for none.
    const char* leaveDuringCall = nullptr;
};

class ExtendedWindow : public gametest::GameWindowTest {};

TEST_F(ExtendedWindow, InitReadsTheNamedLayoutAndTheRefreshRunsAtTheNextDraw)
{
    ExWindow* window = ExWindow::create();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getRootNode(), nullptr);
    ASSERT_NE(window->getAnimationManager(), nullptr);
    EXPECT_TRUE(window->isDirty()) << "onInitDidFinish marks it dirty";
    // Being marked dirty does not refresh at once; the count stays 0 until the frame below draws
    // the window.
    EXPECT_EQ(window->refreshes, 0);
    scene->addChild(window);
    frame();
    EXPECT_EQ(window->refreshes, 1);
    window->setVisible(false);
    window->dirty();
    frame();
    EXPECT_EQ(window->refreshes, 2) << "an invisible window still refreshes when drawn";
}

TEST_F(ExtendedWindow, OfTwoChildLayersBeforeADrawOnlyTheFirstIsShown)
{
    ExWindow* window = ExWindow::create();
    scene->addChild(window);
    engine::CCLayer* first = engine::CCLayer::create();
    engine::CCLayer* second = engine::CCLayer::create();
    second->retain();  // the ignored call keeps no reference
    window->replaceChildLayer(first);
    // The first swap is still waiting for its draw, so this second request is dropped and not
    // queued.
    window->replaceChildLayer(second);
    frame();
    EXPECT_EQ(window->getChildLayer(), first);
    EXPECT_EQ(first->getParent(), window);
    EXPECT_EQ(second->getParent(), nullptr);
    // The window is about to let go of this layer. The extra reference keeps it alive so that its
    // parent can still be examined afterwards.
    first->retain();
    // With the first swap carried out by the draw, a new request is accepted again.
    window->replaceChildLayer(second);
    frame();
    EXPECT_EQ(window->getChildLayer(), second);
    EXPECT_EQ(first->getParent(), nullptr) << "the old child layer went with cleanup";
    first->release();
    second->release();
}

TEST_F(ExtendedWindow, TheTimelineEndReachesTheWindowAndAnEmptyNameDoesNothing)
{
    ExWindow* window = ExWindow::create();
    scene->addChild(window);
    frame();
    window->playCcbAnimation("");
    frames(0.5);
    EXPECT_EQ(window->timelinesEnded, 0);
    window->playCcbAnimation("Default Timeline");
    // Longer than the 1.8 s of the timeline, so its end falls within these frames and is reported
    // exactly once.
    frames(2.0);
    EXPECT_EQ(window->timelinesEnded, 1);
}

TEST_F(ExtendedWindow, AMissingLayoutMakesNoWindow)
{
    testsupport::LogCapture log;
    // Reading the layout fails, so init() returns false and create() hands back null instead of a
    // window without content.
    EXPECT_EQ(ExWindow::create("ccbfiles/no_such_layout.ccbi"), nullptr);
}

/// A full-window colour layer clipped by a window of `size` at `origin`.
ExWindow* clippedWindow(engine::CCPoint origin, engine::CCSize size, engine::ccColor4B colour)
{
    ExWindow* window = ExWindow::create();
    // The layout's own nodes are hidden so that only the colour layer shows. That layer is far
    // larger than the window, so wherever its colour ends, the clip has ended it.
    window->getRootNode()->setVisible(false);
    window->setPosition(origin);
    window->setContentSize(size);
    window->setClip(true);
    window->addChild(engine::CCLayerColor::create(colour, 640, 960), -1);
    return window;
}

TEST_F(ExtendedWindow, ClippingKeepsChildrenInsideAndANestedClipLeavesTheOuterOneInForce)
{
    // The outer window covers 100 to 400 on both axes of the scene.
    ExWindow* outer = clippedWindow(engine::CCPoint(100, 100), engine::CCSize(300, 300), {255, 0, 0, 255});
    // The inner window reaches beyond the outer one; a sibling drawn after it
    // must still be clipped by the outer window.
    ExWindow* inner = clippedWindow(engine::CCPoint(-50, -50), engine::CCSize(200, 200), {0, 0, 255, 255});
    // At (-50, -50) within the outer window, the inner one covers 50 to 250 of the scene, so only
    // 100 to 250 lies in both.
    outer->addChild(inner, 1);
    engine::CCLayerColor* after = engine::CCLayerColor::create({0, 255, 0, 255}, 640, 40);
    // In scene terms the strip covers x 0 to 640 and y 350 to 390. The outer clip leaves x 100 to
    // 400 of it, so 380 shows green and 500 stays black.
    after->setPosition(engine::CCPoint(-100, 250));
    outer->addChild(after, 2);
    scene->addChild(outer);
    frame();
    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    // Frame rows run from the top; points here are from the bottom.
    auto pixel = [&](int x, int y, testsupport::Rgba8 colour) { return testsupport::pixelIs(pixels, x, 959 - y, colour, 2); };
    EXPECT_TRUE(pixel(50, 50, {0, 0, 0, 255})) << "outside every clip";
    EXPECT_TRUE(pixel(120, 120, {0, 0, 255, 255})) << "inside both";
    EXPECT_TRUE(pixel(300, 300, {255, 0, 0, 255})) << "outer only";
    EXPECT_TRUE(pixel(380, 370, {0, 255, 0, 255})) << "the sibling inside the outer clip";
    EXPECT_TRUE(pixel(500, 370, {0, 0, 0, 255})) << "the sibling beyond the outer clip";
}

TEST_F(ExtendedWindow, ClipsNestWithAListsClipBothWays)
{
    // A clipped window inside a list, and a list inside a clipped window: the
    // inner one draws within both, and the outer one still clips the sibling
    // drawn after the inner one.
    for (bool windowInList : {true, false}) {
        // Takes away the nodes of the previous pass, which would otherwise be drawn along with the
        // new ones.
        scene->removeAllChildrenWithCleanup(true);
        engine::CCNode* outer = nullptr;
        engine::CCNode* outerContent = nullptr;
        if (windowInList) {
            // The list clips to its 300 x 300 view at (100, 100), the same area as the clipped
            // window of the other pass, so one set of points serves both.
            auto* list = engine::extension::CCScrollView::create(engine::CCSize(300, 300), nullptr);
            list->setContentSize(engine::CCSize(300, 300));
            list->setPosition(engine::CCPoint(100, 100));
            list->addChild(engine::CCLayerColor::create({255, 0, 0, 255}, 640, 960));
            outer = outerContent = list;
        } else {
            outer = outerContent = clippedWindow(engine::CCPoint(100, 100), engine::CCSize(300, 300), {255, 0, 0, 255});
        }
        engine::CCNode* inner = nullptr;
        if (windowInList) {
            inner = clippedWindow(engine::CCPoint(-50, -50), engine::CCSize(200, 200), {0, 0, 255, 255});
        } else {
            auto* list = engine::extension::CCScrollView::create(engine::CCSize(200, 200), nullptr);
            list->setPosition(engine::CCPoint(-50, -50));
            list->addChild(engine::CCLayerColor::create({0, 0, 255, 255}, 640, 960));
            inner = list;
        }
        outerContent->addChild(inner, 1);
        engine::CCLayerColor* after = engine::CCLayerColor::create({0, 255, 0, 255}, 640, 40);
        after->setPosition(engine::CCPoint(-100, 250));
        outerContent->addChild(after, 2);
        scene->addChild(outer);
        frame();
        testsupport::Frame pixels;
        ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
        // The points are given from the bottom and the frame's rows run from the top, so y 120 is
        // row 839.
        auto pixel = [&](int x, int y, testsupport::Rgba8 colour) {
            return testsupport::pixelIs(pixels, x, 959 - y, colour, 2);
        };
        const char* nesting = windowInList ? "window in a list" : "list in a window";
        EXPECT_TRUE(pixel(120, 120, {0, 0, 255, 255})) << nesting << ": inside both";
        // 70 lies inside the inner area, 50 to 250, but before the outer one begins at 100. Blue
        // here would mean that the inner clip had replaced the outer one instead of being cut by
        // it.
        EXPECT_TRUE(pixel(70, 70, {0, 0, 0, 255})) << nesting << ": inside the inner clip only";
        EXPECT_TRUE(pixel(300, 300, {255, 0, 0, 255})) << nesting << ": outer only";
        EXPECT_TRUE(pixel(380, 370, {0, 255, 0, 255})) << nesting << ": the sibling inside the outer clip";
        EXPECT_TRUE(pixel(500, 370, {0, 0, 0, 255})) << nesting << ": the sibling beyond the outer clip";
        // Every clip opened during the frame has been closed again; one left open would go on
        // cutting what is drawn later.
        EXPECT_EQ(ScissorClip::depth(), 0) << nesting;
    }
}

TEST_F(ExtendedWindow, MembersAreFoundByExactNameTheFirstOfTwoWins)
{
    JN_CcbAutoMemberWnd* window = JN_CcbAutoMemberWnd::create("ccbfiles/gui_warning_messagebox.ccbi");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<engine::CCLabelTTF*>((*window)["m_title"]), nullptr);
    // Names are compared with case and in full: neither a different capital nor a shortened name
    // finds the member.
    EXPECT_EQ((*window)["M_title"], nullptr);
    EXPECT_EQ((*window)["m_titl"], nullptr);
    CCNode* first = (*window)["m_onOk"];
    // A second node under a known name is accepted with true, yet the lookup keeps returning the
    // first.
    EXPECT_TRUE(window->onAssignCCBMemberVariable(window, "m_onOk", CCNode::create()));
    EXPECT_EQ((*window)["m_onOk"], first);
    // The target is the scene and not the window itself, so the binding is refused.
    EXPECT_FALSE(window->onAssignCCBMemberVariable(scene, "other", CCNode::create()));
    EXPECT_EQ(window->getTutorialAnchors()->count(), 0u);
    EXPECT_EQ(JN_CcbAutoMemberWnd::create("ccbfiles/missing.ccbi"), nullptr);
}

// Made without a layout, so the only members it holds are those a test binds by hand.
class NumberedWindow : public QD_CCBUIMemAutoBinding {
public:
    static NumberedWindow* create()
    {
        auto* window = new NumberedWindow();
        window->init();
        window->autorelease();
        return window;
    }
};

TEST_F(ExtendedWindow, NumberedMembersAreKeptByNumberAndWordsAreDropped)
{
    NumberedWindow* window = NumberedWindow::create();
    engine::CCLabelTTF* three = engine::CCLabelTTF::create("3", "Helvetica", 12);
    CCNode* twelve = CCNode::create();
    // The member name is read as a number, and that number is the key for getItem, setItemText and
    // the other calls below.
    EXPECT_TRUE(window->onAssignCCBMemberVariable(window, "3", three));
    EXPECT_TRUE(window->onAssignCCBMemberVariable(window, "12", twelve));
    EXPECT_TRUE(window->onAssignCCBMemberVariable(window, "title", CCNode::create())) << "accepted, not kept";
    EXPECT_EQ(window->getItem<engine::CCLabelTTF>(3), three);
    EXPECT_EQ(window->getItem<CCNode>(12), twelve);
    EXPECT_EQ(window->getItem<CCNode>(0), nullptr);

    window->setItemText(3, "three");
    EXPECT_STREQ(three->getString(), "three");
    // Item 12 is a plain node without text, and no item 99 exists; both calls have to pass without
    // effect.
    window->setItemText(12, "not a label");  // nothing
    window->setItemText(99, "absent");       // nothing
    window->visiableItem(12, false);
    EXPECT_FALSE(twelve->isVisible());
    // The last argument becomes the child's tag, by which it is found on the next line.
    window->itemAddChild(12, CCNode::create(), 5);
    EXPECT_NE(twelve->getChildByTag(5), nullptr);

    // The window holds one reference to each node it keeps. Binding another node to number 3 must
    // give that one back, so the count falls by exactly one.
    const unsigned int before = three->retainCount();
    engine::CCLabelTTF* replacement = engine::CCLabelTTF::create("7", "Helvetica", 12);
    window->onAssignCCBMemberVariable(window, "3", replacement);
    EXPECT_EQ(three->retainCount(), before - 1) << "the old node is released";
    EXPECT_EQ(window->getItem<engine::CCLabelTTF>(3), replacement);
}

TEST_F(ExtendedWindow, DataEventsGoInNameOrderUntilOneWindowTakesThem)
{
    QD_DataManager* manager = new QD_DataManager();
    std::vector<std::string> log;
    // The same name serves as the key in the manager and as the prefix in the log, so the log
    // shows the order in which the windows were reached.
    auto make = [&](const char* name) {
        ExWindow* window = ExWindow::create();
        window->name = name;
        window->log = &log;
        window->manager = manager;
        manager->addWindow(name, window);
        return window;
    };
    // Registered as b, a, c, so the logged order a, b, c can only come from sorting by name.
    ExWindow* b = make("b");
    make("a");
    ExWindow* c = make("c");
    manager->callUi(10618, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:10618", "b:10618", "c:10618"}));

    log.clear();
    // b claims the event after a has seen it, so the walk stops there and c is not asked.
    b->handles = true;
    manager->callUi(1, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));

    // A window that takes another out during the walk: the walk goes on safely.
    log.clear();
    b->handles = false;
    // c comes after b in the walk and is taken out while b handles the event. It must no longer be
    // called, and the walk must end without touching its entry.
    b->leaveDuringCall = "c";
    manager->callUi(2, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
    (void)c;
    manager->release();
}

TEST_F(ExtendedWindow, ADestroyedWindowHasLeftItsRegistries)
{
    QD_DataManager* manager = new QD_DataManager();
    std::vector<std::string> log;
    {
        ExWindow* window = ExWindow::create();
        // The frame below may empty the autorelease pool. This reference keeps the window alive
        // until the explicit release, so the moment of its destruction is known.
        window->retain();
        window->log = &log;
        window->manager = manager;
        manager->addWindow("gone", window);
        // One window under two names: its destruction has to clear both entries, not just the
        // first one found.
        manager->addWindow("also", window);
        frame();
        window->release();  // destroyed now
    }
    EXPECT_EQ(manager->windowCount(), 0u);
    // With both entries gone the event reaches nobody. An entry left behind would be a call into a
    // destroyed window.
    manager->callUi(3, nullptr);
    EXPECT_TRUE(log.empty());
    manager->release();
}

}  // namespace
