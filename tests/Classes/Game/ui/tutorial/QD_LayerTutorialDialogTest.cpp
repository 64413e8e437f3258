#include "ui/tutorial/QD_LayerTutorialDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "TutorialTestKit.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "menu_nodes/CCMenu.h"

namespace {

using namespace tutorialtest;

/// Counts the story box's final action.
class Listener : public engine::CCObject {
public:
    void done() { ++calls; }
    int calls = 0;
};

const char* kSteps =
    "<tutorial id=\"1\" part=\"1\" tagid=\"2001\" rolelevel=\"0\" text=\"你好吗\"/>\n"
    "<tutorial id=\"2\" part=\"1\" tagid=\"1101\" rolelevel=\"0\" comp=\"1\"/>\n"
    "<tutorial id=\"3\" part=\"2\" tagid=\"1102\" rolelevel=\"0\"/>\n";

class DialogTest : public TutorialTest {
protected:
    /// A story box in the scene, typing started (the frame after scheduling
    /// only starts the timers).
    QD_LayerTutorialDialog* storyBox(const std::string& text, bool left = true)
    {
        QD_LayerTutorialDialog* box = QD_LayerTutorialDialog::create(text.c_str(), left);
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        scene->addChild(box);
        frame();
        return box;
    }
    static std::string shown(QD_LayerTutorialDialog* box) { return box->getLabel()->getString(); }
};

TEST_F(DialogTest, TypesOneCodePointPerFrameAndNeverSplitsACharacter)
{
    QD_LayerTutorialDialog* box = storyBox("你好吗");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(shown(box), "");
    frame();
    EXPECT_EQ(shown(box), "你");
    frame();
    frame();
    EXPECT_EQ(shown(box), "你好吗");
    EXPECT_EQ(box->getShownBytes(), 9u);

    struct Case {
        std::string text;
        std::vector<std::string> frames;
    } cases[] = {
        {"a\xF0\x9F\x98\x80" "b", {"a", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b"}},
        // A stray continuation byte and a cut-off sequence type one byte each.
        {"\x80x\xE4\xBD", {"\x80", "\x80x", "\x80x\xE4", "\x80x\xE4\xBD"}},
    };
    for (const Case& c : cases) {
        QD_LayerTutorialDialog* typed = storyBox(c.text);
        ASSERT_NE(typed, nullptr);
        for (const std::string& expected : c.frames) {
            frame();
            EXPECT_EQ(shown(typed), expected);
        }
        typed->removeFromParentAndCleanup(true);
    }
}

TEST_F(DialogTest, ALongTextIsCutAtTheLastWholeCharacterWithinTheBuffer)
{
    // 341 three-byte characters are 1023 bytes; one more would be 1026.
    std::string text;
    for (int i = 0; i < 342; ++i) text += "字";
    QD_LayerTutorialDialog* box = storyBox(text);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText().size(), 1023u);
    EXPECT_EQ(box->getText(), text.substr(0, 1023));
    std::string ascii(1030, 'x');
    box = storyBox(ascii, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText().size(), 1023u);
    EXPECT_FALSE(box->getLeft()->isVisible());
    EXPECT_TRUE(box->getRight()->isVisible()) << "exactly one speaker";
}

TEST_F(DialogTest, TheFirstTapShowsEverythingAndTheNextCompletesTheStep)
{
    QD_TutorialManager* tutorial = tutorialWith(kSteps);
    guideState(0);
    windowWithAnchor(2001);
    auto* box = dynamic_cast<QD_LayerTutorialDialog*>(host->getChildByTag(2001));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "你好吗");
    EXPECT_EQ(box->getMenu()->getTouchPriority(), -129);
    EXPECT_TRUE(box->getLeft()->isVisible());
    EXPECT_FALSE(box->getRight()->isVisible());
    frame();
    frame();
    EXPECT_EQ(shown(box), "你");
    tap(320, 254);  // the box's tap area (the box itself)
    EXPECT_EQ(shown(box), "你好吗");
    frames(1.0);
    EXPECT_EQ(host->getChildByTag(2001), box) << "the box stays after the first tap";
    EXPECT_TRUE(tutorial->getIsOpen());
    tap(320, 254);
    EXPECT_EQ(host->getChildByTag(2001), nullptr);
    EXPECT_TRUE(tutorial->isPassed(1));
    EXPECT_EQ(tutorial->getCurTypeID(), 2);
}

TEST_F(DialogTest, ABoxWithoutATemplateShowsAnEmptyTextAndATapWithoutAnOpenStepDoesNothing)
{
    tutorialWith(kSteps);
    QD_TutorialManager::getInstance()->setCurTypeID(40);
    QD_LayerTutorialDialog* box = QD_LayerTutorialDialog::create();
    ASSERT_NE(box, nullptr);
    host->addChild(box, 4, 2001);
    frames(0.1);
    EXPECT_EQ(box->getText(), "");
    box->onCloseClicked(nullptr);
    EXPECT_EQ(host->getChildByTag(2001), box);
}

TEST_F(DialogTest, AStoryBoxCallsItsCallbackOnceOnTheFinalTapOrFiveSecondsAfterItsAnimation)
{
    Listener* listener = new Listener();
    QD_LayerTutorialDialog* tapped = storyBox("ab");
    ASSERT_NE(tapped, nullptr);
    tapped->retain();
    tapped->setCallBack(listener, static_cast<engine::CallFuncSelector>(&Listener::done));
    tapped->onCloseClicked(nullptr);  // shows the rest
    EXPECT_EQ(listener->calls, 0);
    tapped->onCloseClicked(nullptr);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(tapped->getParent(), nullptr) << "removed";
    tapped->release();

    QD_LayerTutorialDialog* waiting = storyBox("ab");
    ASSERT_NE(waiting, nullptr);
    waiting->retain();
    waiting->setCallBack(listener, static_cast<engine::CallFuncSelector>(&Listener::done));
    frames(0.3 + 4.8);  // opening animation (0.3 s), then almost five seconds
    EXPECT_EQ(listener->calls, 1);
    EXPECT_NE(waiting->getParent(), nullptr);
    frames(0.4);
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(waiting->getParent(), nullptr);
    frames(6);
    EXPECT_EQ(listener->calls, 2) << "once";
    waiting->release();

    // A tap while typing stops the box's timers: no automatic advance follows.
    QD_LayerTutorialDialog* stopped = storyBox("abcdef");
    ASSERT_NE(stopped, nullptr);
    stopped->setCallBack(listener, static_cast<engine::CallFuncSelector>(&Listener::done));
    stopped->onCloseClicked(nullptr);
    frames(8);
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(stopped->getParent(), scene);
    listener->release();
}

TEST_F(DialogTest, TheOverlayPinsItsSkipBoxToTheTopLeftWhereverTheAnchorIs)
{
    const engine::CCSize screen = director()->getVisibleSize();
    for (engine::CCPoint at : {engine::CCPoint(30, 40), engine::CCPoint(500, 700)}) {
        tutorialWith(kSteps);
        CCNode* anchor = CCNode::create();
        anchor->setPosition(at);
        scene->addChild(anchor);
        QD_LayerTutorial* overlay = QD_LayerTutorial::create(anchor);
        ASSERT_NE(overlay, nullptr);
        overlay->setPosition(at);
        EXPECT_EQ(overlay->getMenu()->getTouchPriority(), -129);
        EXPECT_EQ(overlay->getSkipButton()->getTouchPriority(), -129);
        EXPECT_FALSE(overlay->getSkip()->isVisible());
        host->addChild(overlay, 4, 1101);
        frame();
        frame();
        ASSERT_TRUE(overlay->getSkip()->isVisible());
        const engine::CCPoint corner =
            overlay->getSkip()->getParent()->convertToWorldSpace(overlay->getSkip()->getPosition());
        EXPECT_NEAR(corner.x, 10, 0.01) << at.x;
        EXPECT_NEAR(corner.y, screen.height - 10, 0.01) << at.y;
        host->removeAllChildrenWithCleanup(true);
        anchor->removeFromParentAndCleanup(true);
    }
}

TEST_F(DialogTest, SkipWhileOpenReportsTheEndAndRemovesTheOverlay)
{
    QD_TutorialManager* tutorial = tutorialWith(kSteps);
    guideState(0);
    tutorial->setCurTypeID(1);
    tutorial->triggerComplete(false);
    windowWithAnchor(1101);
    auto* overlay = dynamic_cast<QD_LayerTutorial*>(host->getChildByTag(1101));
    ASSERT_NE(overlay, nullptr);
    frame();
    frame();
    engine::extension::CCControlButton* skip = overlay->getSkipButton();
    const engine::CCSize size = skip->getContentSize();
    const engine::CCPoint centre = skip->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    EXPECT_EQ(host->getChildByTag(1101), nullptr);
    EXPECT_TRUE(tutorial->getSkipTutorial());
    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(tutorial->isPassed(id)) << id;
    tutorial->setIsOpen(false);
    tutorial->setHasTutorialDilog(false);
    windowWithAnchor(1102);
    frames(0.1);
    EXPECT_EQ(host->getChildByTag(1102), nullptr) << "nothing triggers after a skip";
    const auto frames = sent(3);
    const std::vector<std::pair<uint16_t, ByteVector>> expected{{10136, u16(1)}, {10155, u16(2)}, {10136, u16(3)}};
    EXPECT_EQ(frames, expected);
}

TEST_F(DialogTest, SkipWithoutAnOpenStepOnlyRemovesTheOverlay)
{
    QD_TutorialManager* tutorial = tutorialWith(kSteps);
    guideState(0);
    QD_LayerTutorial* overlay = QD_LayerTutorial::create(nullptr);
    ASSERT_NE(overlay, nullptr);
    host->addChild(overlay, 4, 1101);
    overlay->onSkipClicked(nullptr, 0);
    EXPECT_EQ(host->getChildByTag(1101), nullptr);
    EXPECT_FALSE(tutorial->getSkipTutorial());
    EXPECT_FALSE(tutorial->isPassed(1));
}

/// Plays nothing; writes down the effects started.
class VoiceLog : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char* path, bool) override
    {
        played.push_back(path);
        return 1;
    }
    void stopEffect(unsigned int) override {}
    std::vector<std::string> played;
};

TEST_F(DialogTest, AStepWithASoundPlaysThatRoleVoiceAndOneWithoutPlaysNothing)
{
    VoiceLog voices;
    QD_Audio::getInstance()->setEngine(&voices);
    QD_TutorialManager* tutorial = tutorialWith(
        "<tutorial id=\"1\" part=\"1\" tagid=\"2001\" text=\"a\" sound=\"20\"/>\n"
        "<tutorial id=\"2\" part=\"1\" tagid=\"2002\" text=\"b\" sound=\"\"/>\n");
    for (int id : {1, 2}) {
        tutorial->setCurTypeID(id);
        QD_LayerTutorialDialog* box = QD_LayerTutorialDialog::create();
        ASSERT_NE(box, nullptr);
        host->addChild(box, 4, 2000 + id);
    }
    EXPECT_EQ(voices.played, std::vector<std::string>{"sounds/voice_guide.wav"});
    host->removeAllChildrenWithCleanup(true);
    JN_RoleSoundSystem::destroyInstance();
    QD_Audio::destroyInstance();
}

}  // namespace
