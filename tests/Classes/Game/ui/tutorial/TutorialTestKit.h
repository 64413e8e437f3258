#pragma once

// What the tutorial tests share: a fixture whose tutorial reads a step
// file the test writes, with the command layer (tag 107) in the running
// scene, a socket client connected to a fake game server whose replies the
// director's frames deliver, and a window that offers anchors.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "ui/frame/QD_LayerWindow.h"
#include "platform/CCFileUtils.h"
#include "model/player/QD_RoleData.h"
#include "support/FakeGameServer.h"
#include "support/TempDirs.h"

namespace tutorialtest {

using engine::CCNode;
using testsupport::ByteVector;

/// A window that offers its anchors to the base's binding.
class AnchorWindow : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static AnchorWindow* create()
    {
        auto* window = new AnchorWindow();
        window->init();
        window->autorelease();
        return window;
    }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* member, CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, member, node);
    }
    /// A "tutorial" anchor tagged `tag` at `position` (window space).
    CCNode* addAnchor(int tag, engine::CCPoint position = engine::CCPoint(30, 40))
    {
        CCNode* anchor = CCNode::create();
        anchor->setTag(tag);
        anchor->setPosition(position);
        addChild(anchor);
        onAssignCCBMemberVariable(this, "tutorial", anchor);
        return anchor;
    }
};

class TutorialTest : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // Replies are delivered by the director's frames.
        SocketClient::setScheduler(director()->getScheduler());
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(testsupport::FakeGameServer::host());
        socket->setServerPort(server.port());
        // The test's step file is found before the sample one.
        std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        paths.insert(paths.begin(), steps.path() + "/");
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        host = CCNode::create();
        scene->addChild(host, 1, QD_TutorialManager::kHostTag);
    }
    void TearDown() override
    {
        releaseGameSingletons();
        SocketClient::setScheduler(nullptr);
        GameWindowTest::TearDown();
    }

    /// Writes the step file (its rows go inside the root) and makes the
    /// tutorial read it.
    QD_TutorialManager* tutorialWith(const std::string& rows)
    {
        writeFile("xml/tutorial/tutorial.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n" + rows + "</root>\n");
        QD_TutorialManager::destroyInstance();
        return QD_TutorialManager::getInstance();
    }
    void writeFile(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(steps.path() + "/" + name.substr(0, name.rfind('/')));
        std::ofstream(steps.path() + "/" + name, std::ios::binary) << text;
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    /// Feeds a reply frame to the tutorial's handler as the socket client does.
    static void deliver(uint16_t id, const ByteVector& body)
    {
        auto* request = new SocketRequest();
        auto* response = new SocketResponse(request);
        SerBuffer* data = response->getData();
        data->WriteBegin();
        data->WriteUINT8(0);
        data->WriteUINT16(id);
        for (uint8_t byte : body) data->WriteUINT8(byte);
        data->WriteEnd();
        QD_TutorialManager::getInstance()->onServerMsgRecv(nullptr, response);
        response->release();
        request->release();
    }
    static ByteVector u16(uint16_t value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }
    /// The server's guide state: part `part`.
    static void guideState(uint16_t part) { deliver(QD_TutorialManager::kGuideStateReply, u16(part)); }
    /// The frames the server received, as (id, body), after waiting for `count`.
    std::vector<std::pair<uint16_t, ByteVector>> sent(size_t count)
    {
        EXPECT_TRUE(server.waitForFrames(count)) << "expected " << count << " frames";
        std::vector<std::pair<uint16_t, ByteVector>> frames;
        for (const auto& frame : server.received()) frames.emplace_back(frame.id, frame.body);
        return frames;
    }
    /// A window with one anchor tagged `tag`, shown in the scene.
    AnchorWindow* windowWithAnchor(int tag, CCNode** anchor = nullptr)
    {
        AnchorWindow* window = AnchorWindow::create();
        CCNode* made = window->addAnchor(tag);
        if (anchor) *anchor = made;
        scene->addChild(window);
        return window;
    }

    testsupport::FakeGameServer server;
    testsupport::TempDir steps;
    CCNode* host = nullptr;  // the command layer; owned by the scene
};

}  // namespace tutorialtest
