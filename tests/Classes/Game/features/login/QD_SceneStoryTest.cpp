/*
 * Plays the login story part by part and checks where each one leads: part 1 to role creation,
 * part 2 to the starter choice, part 3 through a demo battle to part 4. A part plays its
 * animation, shows its line in a dialog if it has one, and goes on once the dialog is closed. The
 * fixture supplies quiet audio, a fake game server for the demo fight and a temporary folder from
 * which tests can replace the file of story lines. Scene changes take effect on the next frame, so
 * the tests pump frames between a step and its check.
 */
#include "features/login/QD_SceneStory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Game/features/battle/BattleStage.h"
#include "Classes/Game/features/battle/FightBytes.h"
#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "platform/CCFileUtils.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/battle/JN_BattleConfigData.h"
#include "model/battle/QD_ActionData.h"
#include "features/battle/QD_ActionManager.h"
#include "features/battle/QD_SceneGame.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "features/login/JN_LayerSelectMonster.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"
#include "support/TempDirs.h"

namespace {

// A test that changes the lines has to call writeLines before opening the story or calling
// findLine; otherwise the sample file is read.
class Story : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        QD_Audio::getInstance()->setEngine(&audio);
        // The socket client runs on the director's scheduler, so TearDown has to take the pointer
        // away again before the base class cleans up.
        SocketClient::setScheduler(director()->getScheduler());
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(testsupport::FakeGameServer::host());
        socket->setServerPort(server.port());
        std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        // The temporary folder goes in front, so a file written there hides the sample file of the
        // same name. While the folder is empty, the search falls through to the sample.
        paths.insert(paths.begin(), lines.path() + "/");
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
    void TearDown() override
    {
        // The demo battle is pushed on top of the story, so it must be popped before cleanup. The
        // pop takes effect with the next frame; without frame() the loop would look at the same
        // battle scene again.
        while (director()->getRunningScene() && dynamic_cast<QD_SceneGame*>(childOf<QD_SceneGame>(running()))) {
            director()->popScene();
            frame();
        }
        // What the demo battle reads.
        QD_ActionManager::purgeFileCache();
        QD_ActionData::destroyInstance();
        JN_BattleConfigData::destroyInstance();
        JN_CardPropertyMgr::destroyInstance();
        releaseGameSingletons();
        SocketClient::setScheduler(nullptr);
        GameWindowTest::TearDown();
    }
    void writeLines(const std::string& text)
    {
        std::filesystem::create_directories(lines.path() + "/xml/tutorial");
        std::ofstream(lines.path() + "/xml/tutorial/tutorial_init.xml", std::ios::binary) << text;
        // The file utilities remember where a name was found. Without the purge, a name already
        // looked up would still lead to the sample file.
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    static engine::CCScene* running() { return director()->getRunningScene(); }
    template <typename T>
    static T* childOf(engine::CCNode* node)
    {
        engine::CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* c = dynamic_cast<T*>(children->objectAtIndex(i))) return c;
        return nullptr;
    }
    // The new scene becomes the running one only after a frame, so the story is looked up after
    // it. The scene owns the returned layer; null means that the scene holds none.
    QD_SceneStory* open(int part)
    {
        director()->replaceScene(QD_SceneStory::scene(part));
        frame();
        return childOf<QD_SceneStory>(running());
    }
    // Gives up after the stated number of frames, so it also bounds how long an animation may
    // take.
    bool pumpUntil(const std::function<bool()>& done, int frames)
    {
        testsupport::FramePump pump([this](float) { frame(); });
        return undrawn([&] { return pump.runUntil(done, frames); });
    }
    /// Frames until `done`, for waits on the server's replies (the hang bound).
    bool pumpUntil(const std::function<bool()>& done)
    {
        testsupport::FramePump pump([this](float) { frame(); });
        return undrawn([&] { return pump.runUntil(done); });
    }
    /// The 10185 body: result, then the worked fight, reward and score.
    static testsupport::ByteVector demoBody(uint8_t result)
    {
        // The first 8 bytes of the worked frame are left out and the result byte takes their place
        // at the front. Result 1 is the one the story accepts; 0 and 2 serve as bad replies.
        const fighttest::Bytes worked = fighttest::workedFrame();
        testsupport::ByteVector body{result};
        body.insert(body.end(), worked.begin() + 8, worked.end());
        return body;
    }
    battletest::QuietAudio audio;
    testsupport::FakeGameServer server;
    testsupport::TempDir lines;
};

TEST_F(Story, PartTwoShowsItsLineOnTheLeftThenTheStarterChoice)
{
    QD_SceneStory* story = open(2);
    ASSERT_NE(story, nullptr);
    // The dialog comes only after the opening animation, hence the wait of up to 120 frames.
    ASSERT_TRUE(pumpUntil([&] { return childOf<QD_LayerTutorialDialog>(running()) != nullptr; }, 120));
    auto* box = childOf<QD_LayerTutorialDialog>(running());
    EXPECT_EQ(box->getZOrder(), 4);
    EXPECT_EQ(box->getText(), "欢迎来到精灵的世界！");
    EXPECT_TRUE(box->getLeft()->isVisible());
    box->onCloseClicked(nullptr);  // shows the whole line
    box->onCloseClicked(nullptr);  // goes on
    ASSERT_TRUE(pumpUntil([&] { return childOf<JN_LayerSelectMonster>(running()) != nullptr; }, 30));
}

TEST_F(Story, WithoutALineTheFollowUpComesRightAfterTheAnimation)
{
    struct Case {
        const char* file;
        const char* name;
    };
    // Part 1's only line has no text; an unreadable file has none either.
    const Case cases[] = {{nullptr, "sample file"}, {"not xml at all", "unreadable file"}};
    // The order matters: the sample case writes no file, and the file written for the second case
    // would stay in place for any case after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) writeLines(c.file);
        ASSERT_NE(open(1), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return childOf<QD_SceneRoleCreate>(running()) != nullptr; }, 90));
        // Checked once role creation is there. Together with the 90-frame limit it shows that no
        // empty dialog held the story up.
        EXPECT_EQ(childOf<QD_LayerTutorialDialog>(running()), nullptr);
    }
}

TEST_F(Story, LinesAreTheFirstOfThePartWithATextCutTo1023Bytes)
{
    // The text is 1021 bytes, and the next character takes three in UTF-8, which makes 1024. That
    // is over the limit of 1023, so the whole character is dropped and 1021 bytes remain.
    const std::string longLine(1021, 'a');
    // For part 5 the first entry is passed over because id is not its first attribute, the second
    // because it has no text. The third is taken, and the fourth must not replace it.
    writeLines("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n"
               "<tutorial isleft=\"1\" id=\"5\" text=\"id not first\"/>\n"
               "<tutorial id=\"5\" isleft=\"1\"/>\n"
               "<tutorial id=\"5\" isleft=\"2\" text=\"" + longLine + "你好\"/>\n"
               "<tutorial id=\"5\" isleft=\"1\" text=\"later\"/>\n"
               "<tutorial id=\"6\" isleft=\"1\" text=\"six\"/>\n</r>\n");
    std::string text;
    // Starts opposite to the expected result, so the false below must come from the line's isleft
    // value of 2.
    bool left = true;
    ASSERT_TRUE(QD_SceneStory::findLine(5, text, left));
    EXPECT_FALSE(left);
    EXPECT_EQ(text, longLine) << "the cut falls before the character that crosses 1023 bytes";
    ASSERT_TRUE(QD_SceneStory::findLine(6, text, left));
    EXPECT_EQ(text, "six");
    EXPECT_TRUE(left);
    EXPECT_FALSE(QD_SceneStory::findLine(7, text, left));
}

TEST_F(Story, PartThreeAsksForTheDemoFightAndPartFourFollowsIt)
{
    server.answer(QD_SceneStory::kDemoFightRequest, QD_SceneStory::kDemoFightReply, demoBody(1));
    QD_SceneStory* story = open(3);
    ASSERT_NE(story, nullptr);
    // Kept for comparison, since an early step to the next part would replace the running scene.
    engine::CCScene* storyScene = running();
    // Entering again before the fight was pushed does not skip ahead.
    story->onEnterTransitionDidFinish();
    frame();
    EXPECT_EQ(running(), storyScene);
    ASSERT_TRUE(pumpUntil([&] { return childOf<QD_LayerTutorialDialog>(running()) != nullptr; }, 120));
    auto* box = childOf<QD_LayerTutorialDialog>(running());
    EXPECT_FALSE(box->getLeft()->isVisible());
    box->onCloseClicked(nullptr);
    box->onCloseClicked(nullptr);
    frame();
    // The layer hides but stays in the scene, because it still has to receive the server's reply.
    EXPECT_FALSE(story->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return childOf<QD_SceneGame>(running()) != nullptr; }));
    ASSERT_TRUE(server.waitForFrames(1));
    const auto frames = server.received();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].id, QD_SceneStory::kDemoFightRequest);
    // The request carries a single byte with the value 1.
    EXPECT_EQ(frames[0].body, testsupport::ByteVector{1});

    auto* battle = childOf<QD_SceneGame>(running());
    EXPECT_EQ(battle->getFight()->kind, 1u);
    const p_reward* reward = battle->getReward();
    EXPECT_EQ(reward->score, 0);
    // The demo reply brings no earlier values, so these fields keep markers for "not known": -1,
    // or all bits set in the unsigned 64-bit experience.
    EXPECT_EQ(reward->bestScoreBefore, -1);
    EXPECT_EQ(reward->coin, 0u);
    EXPECT_EQ(reward->reserved, 0u);
    EXPECT_EQ(reward->levelBefore, -1);
    EXPECT_EQ(reward->expBefore, ~0ULL);
    EXPECT_EQ(reward->energyBefore, -1);
    EXPECT_FALSE(battle->getFirstFailed());
    // This flag is what makes the next entry count. Entering again earlier changed nothing, but
    // now that the battle has been pushed, coming back to the story leads on to part 4.
    EXPECT_TRUE(story->isDemoDone());
    // Uncovers the story scene, which enters again and replaces itself with part 4 within the 30
    // frames allowed below.
    director()->popScene();
    ASSERT_TRUE(pumpUntil([&] {
        auto* next = childOf<QD_SceneStory>(running());
        return next && next->getPart() == 4;
    }, 30));
}

TEST_F(Story, ABadDemoReplyLeavesTheHiddenLayerWaiting)
{
    QD_SceneStory* story = open(3);
    ASSERT_NE(story, nullptr);
    engine::CCScene* storyScene = running();
    // The valid reply serves as the source for the cut ones: the result byte alone, the first 20
    // bytes, and all but the last byte.
    const testsupport::ByteVector good = demoBody(1);
    const testsupport::ByteVector cases[] = {
        {}, demoBody(0), demoBody(2), testsupport::ByteVector(good.begin(), good.begin() + 1),
        testsupport::ByteVector(good.begin(), good.begin() + 20), testsupport::ByteVector(good.begin(), good.end() - 1),
    };
    // The replies go straight to the handler, one after another on the same layer, so each has to
    // leave it fit to receive the next.
    for (const testsupport::ByteVector& bytes : cases) {
        SerBuffer buffer;
        buffer.m_vecData.assign(bytes.begin(), bytes.end());
        buffer.m_nReadPos = 0;
        story->sc_role_demo_fight(&buffer);
        frame();
        // An accepted reply would have pushed the battle by now, so the unchanged scene shows that
        // the reply was refused as a whole, even with a single byte lacking.
        EXPECT_EQ(running(), storyScene) << bytes.size() << " bytes";
        EXPECT_FALSE(story->isDemoDone());
    }
}

}  // namespace
