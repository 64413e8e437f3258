// The modal and achievement dialog queues: order, insertion, the stop at a
// non-window, where a popped window goes with and without a main scene.

#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "GameWindowTest.h"
#include "model/base/LayoutReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "shell/main/QD_SceneMain.h"

namespace {

// Stands in for the sound engine: it notes each effect's path and whether it loops, so a test can
// compare the list, and does nothing for the other calls.
class EffectRecorder : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char* path, bool loop) override
    {
        effects.push_back(std::string(path) + (loop ? " loop" : " once"));
        return 1;
    }
    void stopEffect(unsigned int) override {}
    std::vector<std::string> effects;
};

class ModalQueue : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        QD_Audio::destroyInstance();  // made below, after the leak count starts
        GameWindowTest::SetUp();
        // The engine can be set only after the base SetUp(), which destroys QD_Audio along with
        // the other singletons.
        QD_Audio::getInstance()->setEngine(&audio);
    }
    // The modal queue is not among the singletons the base fixture releases, so it goes here, with
    // any windows still in it, before the leak check. QD_Audio goes too, while the recorder it was
    // given still exists.
    void TearDown() override
    {
        JN_GlobelModalDlgMsgQueue::destroyInstance();
        QD_Audio::destroyInstance();
        GameWindowTest::TearDown();
    }
    static QD_LayerWindow* window() { return createWithInit<QD_LayerWindow>(); }

    EffectRecorder audio;
};

TEST_F(ModalQueue, PopFrontOnAnEmptyQueueDoesNothing)
{
    JN_GlobelModalDlgMsgQueue::getInstance()->popFront();
    JN_GlobelAchievementMsgQueue achievements;
    achievements.popFront();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(audio.effects.empty());
}

TEST_F(ModalQueue, TheModalQueueShowsItsFrontOnTheRunningSceneAboveOrBesideTheMainScene)
{
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    QD_LayerWindow* first = window();
    QD_LayerWindow* second = window();
    queue->addMsgWnd(first);
    // A null window is ignored, which is why the count below is 2.
    queue->addMsgWnd(nullptr);
    queue->addMsgWnd(second);
    ASSERT_EQ(queue->msgCount(), 2);

    queue->popFront();  // no main scene: the pop-up level
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getZOrder(), JN_GlobelModalDlgMsgQueue::kTopZOrder);
    EXPECT_EQ(queue->msgCount(), 1);

    // The main scene is found by its tag on the running scene. Once it is there, the next window
    // still becomes a child of the running scene, only at a different z order.
    scene->addChild(QD_SceneMain::create(), 0, QD_SceneMain::kTag);
    queue->popFront();
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_EQ(second->getZOrder(), JN_GlobelModalDlgMsgQueue::kOverMainSceneZOrder);
    EXPECT_EQ(queue->msgCount(), 0);
}

TEST_F(ModalQueue, TheAchievementQueueWaitsForTheMainSceneThenCentresItWithTheSound)
{
    JN_GlobelAchievementMsgQueue achievements;
    QD_LayerWindow* toast = window();
    achievements.addMsgWnd(toast);
    // Unlike the modal queue, this one keeps its front when there is no main scene to show it on.
    achievements.popFront();  // e.g. while a battle runs
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(achievements.msgCount(), 1) << "the window stays queued";

    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    achievements.popFront();
    EXPECT_EQ(toast->getParent(), main);
    EXPECT_EQ(toast->getZOrder(), JN_GlobelAchievementMsgQueue::kMainSceneZOrder);
    const engine::CCSize size = director()->getWinSize();
    EXPECT_FLOAT_EQ(toast->getPosition().x, size.width / 2);
    EXPECT_FLOAT_EQ(toast->getPosition().y, size.height / 2);
    // Exactly one entry: the sound played for the pop that showed the window, and the earlier pop
    // that had to wait stayed silent.
    EXPECT_EQ(audio.effects, std::vector<std::string>{"sounds/achievement.wav once"});
    EXPECT_EQ(achievements.msgCount(), 0);
}

TEST_F(ModalQueue, InsertAtIndexAppendsAtTheCountAndIgnoresLargerIndices)
{
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    QD_LayerWindow* a = window();
    QD_LayerWindow* b = window();
    QD_LayerWindow* c = window();
    queue->addMsgWnd(a);
    // The count is 1 here, so the index is just past the last window and still valid.
    queue->insertAtIndex(b, queue->msgCount());      // appends
    queue->insertAtIndex(c, queue->msgCount() + 1);  // past the end: nothing
    queue->insertAtIndex(c, -1);                     // nothing
    queue->insertAtIndex(nullptr, 0);                // nothing
    ASSERT_EQ(queue->msgCount(), 2);
    queue->insertAtIndex(c, 0);  // a new front
    ASSERT_EQ(queue->msgCount(), 3);
    // The queue held a, b before c went in at 0, so the windows must come out as c, a, b.
    for (QD_LayerWindow* expected : {c, a, b}) {
        queue->popFront();
        EXPECT_EQ(expected->getParent(), scene);
    }
}

TEST_F(ModalQueue, AddMsgWndQueueStopsAtTheFirstElementThatIsNotAWindow)
{
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    queue->addMsgWndQueue(nullptr);
    engine::CCArray* items = engine::CCArray::create();
    items->addObject(window());
    items->addObject(window());
    // A label is a node but not a window. Reading ends here, so the window after it is never
    // queued and the count stays at 2.
    items->addObject(engine::CCLabelTTF::create("x", "Helvetica", 12));
    items->addObject(window());
    queue->addMsgWndQueue(items);
    EXPECT_EQ(queue->msgCount(), 2);
}

TEST_F(ModalQueue, ClearMsgAndDestroyReleaseEveryQueuedWindow)
{
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    QD_LayerWindow* kept = window();
    // Our own reference keeps the window alive through both removals, so its count can still be
    // read afterwards.
    kept->retain();
    queue->addMsgWnd(kept);
    // No frame runs in this test, so the pool still holds its reference and the counts stay exact.
    EXPECT_EQ(kept->retainCount(), 3u);  // ours, the pool's, the queue's
    queue->clearMsg();
    EXPECT_EQ(queue->msgCount(), 0);
    EXPECT_EQ(kept->retainCount(), 2u);

    queue->addMsgWnd(kept);
    // Destroying the queue must drop its reference just as clearMsg() did, taking the count from 3
    // back to 2.
    JN_GlobelModalDlgMsgQueue::destroyInstance();
    EXPECT_FALSE(JN_GlobelModalDlgMsgQueue::hasInstance());
    EXPECT_EQ(kept->retainCount(), 2u) << "windows still queued go with the queue";
    // Balances the retain() above; otherwise the window would outlive the test and show up in the
    // leak check.
    kept->release();
}

}  // namespace
