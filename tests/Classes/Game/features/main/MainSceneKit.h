#pragma once

// What the main-scene tests share: the real main scene built by scene() and
// running, a socket client connected to a fake game server whose requests the
// tests read, and feeding reply frames straight into a handler.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/FramesUntil.h"
#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketClient.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/CCUserDefault.h"
#include "SimpleAudioEngine.h"
#include "model/base/QD_Audio.h"
#include "shell/main/QD_SceneMain.h"
#include "support/FakeGameServer.h"
#include "support/HangBound.h"
#include "model/activities/QD_FireCrackerManager.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "model/activities/QD_LevelMatchManager.h"

namespace mainscenetest {

using testsupport::ByteVector;

/// Big-endian message bytes, field by field.
struct Body {
    ByteVector bytes;
    Body& u8(uint64_t v) { return put(v, 1); }
    Body& u16(uint64_t v) { return put(v, 2); }
    Body& u32(uint64_t v) { return put(v, 4); }
    Body& u64(uint64_t v) { return put(v, 8); }
    Body& str(const std::string& text)
    {
        u16(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Body& put(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

/// Feeds frame `id` with `body` to `owner`'s reply handler as the socket
/// client's dispatcher does.
template <typename Owner>
void deliver(Owner* owner, uint16_t id, const ByteVector& body)
{
    auto* request = new SocketRequest();
    auto* response = new SocketResponse(request);
    SerBuffer* data = response->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    for (uint8_t byte : body) data->WriteUINT8(byte);
    data->WriteEnd();
    owner->onServerMsgRecv(nullptr, response);
    response->release();
    request->release();
}

class MainSceneTest : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        QD_SceneMain::setLocationSent(false);
        // Windows that speak find their voice; nothing is played.
        QD_Audio::getInstance()->setEffectsoundOpen(false);
        SocketClient::setScheduler(director()->getScheduler());
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(testsupport::FakeGameServer::host());
        socket->setServerPort(server.port());
    }
    void TearDown() override
    {
        QD_SceneMain::setServerClock(nullptr);
        QD_SceneMain::setLocationSent(false);
        // The treasure-house and firecracker stores the events screen makes.
        QD_KingTreasuresEventManager::destroyInstance();
        QD_FireCrackerManager::destroyInstance();
        // And the level-race and gift-money stores its first opening makes.
        QD_LevelMatchManager::destroy();
        QD_GiftMoneyManager::destroyInstance();
        releaseGameSingletons();
        // The audio service's voices read the settings and reach the engine.
        engine::CCUserDefault::purgeSharedUserDefault();
        audio::SimpleAudioEngine::end();
        SocketClient::setScheduler(nullptr);
        GameWindowTest::TearDown();
    }

    /// Runs the main scene's scene; the main scene in it.
    QD_SceneMain* runMainScene()
    {
        engine::CCScene* built = QD_SceneMain::scene();
        director()->replaceScene(built);
        frame();
        scene = built;
        return dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag));
    }

    /// The ids of the frames the server received, after waiting for `count`
    /// (or the time-out).
    std::vector<uint16_t> sentIds(size_t count)
    {
        server.waitForFrames(count);
        std::vector<uint16_t> ids;
        for (const auto& frame : server.received()) ids.push_back(frame.id);
        return ids;
    }
    /// Every frame id the client has sent so far: a marker request goes out
    /// last and the ids before it are answered (requests go out in order).
    std::vector<uint16_t> sentSoFar()
    {
        constexpr uint16_t kMarker = 1;
        auto* request = new SocketRequest();
        SerBuffer* data = request->getData();
        data->WriteBegin();
        data->WriteUINT8(0);
        data->WriteUINT16(kMarker);
        data->WriteEnd();
        SocketClient::getInstance()->Send(request);
        request->release();
        ++m_markers;
        const int markers = m_markers;
        std::vector<testsupport::ReceivedFrame> frames = server.received();
        // Each wait ends on the next frame; only a hang ends it otherwise.
        for (;;) {
            int seen = 0;
            for (const auto& frame : frames) seen += frame.id == kMarker;
            if (seen >= markers || !server.waitForFrames(frames.size() + 1)) break;
            frames = server.received();
        }
        std::vector<uint16_t> ids;
        for (const auto& frame : frames)
            if (frame.id != kMarker) ids.push_back(frame.id);
        return ids;
    }
    /// Runs frames until `done` holds, giving the socket's threads a moment
    /// between frames; false only when it never comes (testsupport::kHangBound).
    /// Only the frame it ends on is drawn (undrawn()).
    bool framesUntil(const std::function<bool()>& done)
    {
        return undrawn([&] { return testsupport::framesUntil(done, [this] { frame(); }); });
    }
    /// The body of the first received frame `id` (empty when none).
    ByteVector sentBody(uint16_t id)
    {
        for (const auto& frame : server.received())
            if (frame.id == id) return frame.body;
        return {};
    }

    /// The waiting indicator stands on the test's scene.
    bool waitingShown() const
    {
        return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr;
    }
    /// The text of the toast on the test's scene; "" without one.
    std::string shownToast() const
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }

    testsupport::FakeGameServer server;
    int m_markers = 0;
};

}  // namespace mainscenetest
