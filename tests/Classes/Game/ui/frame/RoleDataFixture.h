#pragma once

// The role and line-up record tests: the compiled sample resources with a
// fresh writable folder whose "Res/" tables replace the sample ones, a
// running scene for the pop-ups, the fake game server for requests, and every
// singleton the records touch released before the leak check.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GameWindowTest.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "model/publisher/MyStoreObserver.h"
#include "support/CCUserDefault.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"

namespace roletest {

using playertest::Bytes;

/// A string field: u16 byte count and the bytes.
inline Bytes& text(Bytes& bytes, const std::string& value)
{
    bytes.u16(value.size());
    return bytes.raw(std::vector<uint8_t>(value.begin(), value.end()));
}

/// An audio engine that plays nothing.
class SilentAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
};

class RoleTest : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        releaseAll();
        engine::CCUserDefault::purgeSharedUserDefault();
        // The role's screens and events record what they are asked.
        rolescreens::reset();
        roleevents::reset();
        MyStoreObserver::instance()->resetForTests();
        QD_Audio::getInstance()->setEngine(&silent);
        // Replies reach the records on the director's frames.
        SocketClient::setScheduler(director()->getScheduler());
    }
    void TearDown() override
    {
        rolescreens::reset();
        roleevents::reset();
        installGameTestSeams();  // the game's own hooks again
        MyStoreObserver::instance()->resetForTests();
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        releaseAll();
        SocketClient::setScheduler(nullptr);
        engine::CCUserDefault::purgeSharedUserDefault();
        GameWindowTest::TearDown();
    }
    static void releaseAll()
    {
        QD_RoleData::destroyInstance();
        QD_TitleManager::destroyInstance();
        QD_Audio::destroyInstance();
        playertest::releaseStores();
    }

    /// Writes "xml/<name>" and its ".xb" twin into the downloaded folder
    /// (read before the sample ones).
    void table(const std::string& name, const std::string& root, const std::string& rows,
               const std::string& rootAttributes = "")
    {
        const std::string plain = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + rootAttributes + ">\n" +
                                  rows + "</" + root + ">\n";
        writable.write("Res/xml/" + name, plain);
        writable.write("Res/xml/" + name.substr(0, name.size() - 4) + ".xb", datafiles::scrambled(plain));
    }
    /// Writes the scrambled ".xb" twin of "xml/<name>" (for tables the sample
    /// resources ship scrambled, which the reader prefers).
    void twinTable(const std::string& name, const std::string& root, const std::string& rows)
    {
        std::string xb = name.substr(0, name.size() - 4) + ".xb";
        writable.write("Res/xml/" + xb, datafiles::scrambled("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
                                                               ">\n" + rows + "</" + root + ">\n"));
    }
    /// Writes a table that cannot be parsed.
    void brokenTable(const std::string& name)
    {
        writable.write("Res/xml/" + name, "<not closed");
        writable.write("Res/xml/" + name.substr(0, name.size() - 4) + ".xb", datafiles::scrambled("<not closed"));
    }

    QD_RoleData* role() { return QD_RoleData::getInstance(); }

    /// Title and text of the one box on the scene; empty strings when none.
    std::pair<std::string, std::string> boxTexts(int tag = popup::kBoxTag)
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(tag));
        if (box == nullptr) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    QD_MessageBox2* box(int tag = popup::kBoxTag) { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(tag)); }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast != nullptr ? toast->getTextLabel()->getString() : "";
    }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
        frame();
    }
    /// Points the socket client at the fake server.
    void connect()
    {
        ASSERT_TRUE(server.listening());
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(testsupport::FakeGameServer::host());
        socket->setServerPort(server.port());
    }
    /// The frames received, waiting for `count` of them.
    std::vector<testsupport::ReceivedFrame> receivedFrames(size_t count)
    {
        EXPECT_TRUE(server.waitForFrames(count));
        return server.received();
    }

    testsupport::FakeGameServer server;
    SilentAudio silent;
};

}  // namespace roletest
