/*
 * Checks what a login or logout reported to QD_VKManager does to the running game. The fixture
 * plants an old role name, an old account, a live socket client and a set isGameInitOver flag, so
 * that a reset can be told from an untouched state. With no delegate registered, a login wipes
 * these and brings up a login background; with one registered, it leaves them alone. The socket
 * client is checked straight after the call, but the scene only after frame() has run, because a
 * scene change needs a frame to take effect.
 */
#include "features/login/QD_VKManager.h"

#include <gtest/gtest.h>

#include "Classes/Game/StartupFixture.h"
#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "model/login/QD_ServerList.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/player/QD_RoleData.h"
#include "features/social/QD_NodeUnitLogout.h"
#include "support/CCUserDefault.h"

namespace {

/// Records the music asked for instead of playing it.
class MusicRecorder : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char* path, bool loop) override
    {
        // The loop flag becomes part of the text, so one comparison checks both: path "a.mp3" with
        // loop true is stored as "a.mp3 loop".
        played.push_back(std::string(path) + (loop ? " loop" : " once"));
    }
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
    std::vector<std::string> played;
};

// Searches the node itself, then its subtree depth first. A null node gives false, so the result
// of getRunningScene() can be passed in without a check.
bool holdsLoginBackground(engine::CCNode* node)
{
    if (!node) return false;
    if (dynamic_cast<QD_SceneLoginBackground*>(node)) return true;
    engine::CCArray* children = node->getChildren();
    // The child array can be null for a node without children, so it is tested before count() is
    // called on it.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (holdsLoginBackground(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

class SdkLogin : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The manager is a singleton that outlives a test. The checks for exactly one logout call
        // hold only when its count starts again from zero.
        QD_VKManager::getInstance()->clearForTests();
        QD_RoleData::getInstance()->setName("old role");
        QD_ServerList::getInstance()->setAccount("old account");
        // Asking for the instance is enough to create it. Without this, isAlive() could be false
        // from the start and the checks for a dropped connection would prove nothing.
        SocketClient::getInstance();
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", true);
    }
    void TearDown() override
    {
        // A test may end with its receiver still registered, as AWaitingReceiverKeepsTheGamesState
        // does, so whichever delegate is set is taken back here.
        QD_VKManager::getInstance()->unregistDelegate(QD_VKManager::getInstance()->getDelegate());
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
    }
};

TEST_F(SdkLogin, WithNoPanelWaitingTheLoginStateIsDroppedAndTheLoginRoadStartsAgain)
{
    QD_VKManager::getInstance()->login("pelk_user");
    EXPECT_FALSE(SocketClient::isAlive()) << "the connection is dropped (the new road makes its own)";
    frame();
    EXPECT_EQ(QD_VKManager::getInstance()->userName(), "pelk_user");
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "") << "a fresh role record";
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "") << "a fresh server list";
    // The default is the opposite of the expected value: a missing key would read as true and
    // fail, so the flag has to be stored as false.
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", true));
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
}

TEST_F(SdkLogin, AWaitingReceiverKeepsTheGamesState)
{
    engine::CCNode* receiver = engine::CCNode::create();
    QD_VKManager::getInstance()->registDelegate(receiver);
    QD_VKManager::getInstance()->login("pelk_user");
    frame();
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "old role");
    EXPECT_TRUE(SocketClient::isAlive());
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", false));
    EXPECT_FALSE(holdsLoginBackground(director()->getRunningScene()));
}

TEST_F(SdkLogin, LogoutBeforeAnySdkLoginStillTakesTheGameBackToANewLoginBackground)
{
    QD_VKManager::getInstance()->goLogout();
    // The call is counted although no login came before it.
    EXPECT_EQ(QD_VKManager::getInstance()->logoutCalls(), 1);
    EXPECT_FALSE(SocketClient::isAlive()) << "the connection is dropped (the new road makes its own)";
    frame();
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "") << "a fresh role record";
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", true));
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
}

TEST_F(SdkLogin, TheSettingsLogoutRowCoversTheScreenAndLogsOut)
{
    QD_NodeUnitLogout* row = QD_NodeUnitLogout::create();
    ASSERT_NE(row, nullptr);
    director()->getRunningScene()->addChild(row);
    // The click handler is called directly, with no sender, so the test needs no touch event.
    row->onUNRegistClick(nullptr, 0);
    EXPECT_EQ(QD_VKManager::getInstance()->logoutCalls(), 1);
    frame();
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
}

TEST_F(SdkLogin, LogoutAfterAnSdkLoginDropsTheGamesLoginAndPlaysTheLoginMusic)
{
    engine::CCNode* receiver = engine::CCNode::create();
    QD_VKManager* bridge = QD_VKManager::getInstance();
    // The registered receiver keeps login() from resetting the game. The old role, account and
    // connection are therefore still there when goLogout() runs, and the checks after it measure
    // the logout alone.
    bridge->registDelegate(receiver);
    bridge->login("pelk_user");
    EXPECT_EQ(bridge->userName(), "pelk_user") << "the name is stored";
    bridge->unregistDelegate(receiver);

    MusicRecorder music;
    QD_Audio::getInstance()->setEngine(&music);
    bridge->goLogout();
    EXPECT_FALSE(SocketClient::isAlive()) << "the connection is dropped";
    frame();
    EXPECT_EQ(bridge->userName(), "");
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "") << "a fresh role record";
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "") << "a fresh server list";
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", true));
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
    const std::string path = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    ASSERT_FALSE(path.empty());
    // The whole list is compared, so a second request, another track or a play without looping
    // would fail.
    EXPECT_EQ(music.played, std::vector<std::string>{path + " loop"});
    // The recorder is a local whose address the audio object was given, so that object is
    // destroyed while the recorder still exists.
    QD_Audio::destroyInstance();

    // A second logout takes the game back to the login road again.
    QD_RoleData::getInstance()->setName("next role");
    bridge->goLogout();
    EXPECT_EQ(bridge->logoutCalls(), 2);
    // No frame() comes between the logout and this check, so the role record must be replaced
    // inside goLogout() itself.
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "");
}

TEST_F(SdkLogin, AnEmptyNameIsStillALogin)
{
    // This first name gives the later check its meaning: the null login has to overwrite "earlier"
    // with an empty string, not leave it standing.
    QD_VKManager::getInstance()->login("earlier");
    QD_VKManager::getInstance()->login(nullptr);
    frame();
    EXPECT_EQ(QD_VKManager::getInstance()->userName(), "");
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
}

TEST_F(SdkLogin, ALoginOverAPushedBattleGoesBackToTheRootSceneBeforeTheReset)
{
    engine::CCScene* root = director()->getRunningScene();
    ASSERT_NE(root, nullptr);
    // Keeps the root readable after the director has let go of it; otherwise retainCount() below
    // could be called on a freed scene.
    root->retain();
    engine::CCScene* battle = engine::CCScene::create();
    // pushScene() only names the next scene. The following frame makes it the running one, with
    // the root left beneath it on the stack.
    director()->pushScene(battle);
    frame();
    ASSERT_EQ(director()->getRunningScene(), battle);

    QD_VKManager::getInstance()->login("pelk_user");
    frame();
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene()));
    // Popped to the root, which the login background then replaced: the
    // stack no longer holds the root: only this test does.
    EXPECT_EQ(root->retainCount(), 1u);
    root->release();
}

TEST_F(SdkLogin, ALoginWhileNoSceneRunsStartsTheLoginBackground)
{
    // A director that runs no scene yet, as before the game's first scene.
    director()->end();
    // end() only marks the director for shutdown and the next mainLoop() carries it out. The view
    // goes with it, so it has to be set again before another frame can run.
    director()->mainLoop();
    director()->setOpenGLView(view());
    ASSERT_EQ(director()->getRunningScene(), nullptr);

    QD_VKManager::getInstance()->login("pelk_user");
    frame();
    EXPECT_TRUE(holdsLoginBackground(director()->getRunningScene())) << "the login road starts";
    EXPECT_EQ(QD_VKManager::getInstance()->userName(), "pelk_user");
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", true));
}

}  // namespace
