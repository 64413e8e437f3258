#pragma once

// Fixture for the start-up road's game classes: the window-frame stage plus
// settings pointing every server at a closed loopback port, the user
// defaults read afresh from the test's writable folder, the login music
// recorded instead of played, and the network singletons torn down before the
// leak check.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ClientSettings.h"
#include "Common/SocketClient.h"
#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "model/battle/QD_ActionData.h"
#include "shell/login/QD_SceneLoading.h"
#include "model/base/LoginMusic.h"
#include "model/player/QD_DestinyManager.h"
#include "network/CCHttpClient.h"
#include "support/CCUserDefault.h"
#include "support/HangBound.h"
#include "features/login/QD_VKManager.h"

namespace gametest {

class StartupFixture : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        client::ClientSettings::resetShared();
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.versionServer = "http://127.0.0.1:1/";
        settings.resourceServer = "http://127.0.0.1:1";
        settings.activationServer = "http://127.0.0.1";
        settings.activationPort = 1;
        engine::CCUserDefault::purgeSharedUserDefault();
        music().clear();
        LoginMusic::Player player;
        player.playBackground = [](const std::string& path, bool loop, bool fade) {
            music().push_back("play " + path + (loop ? " loop" : "") + (fade ? " fade" : ""));
        };
        player.pauseAll = [] { music().push_back("pause"); };
        player.resume = [](bool musicOn, bool effectsOn) {
            music().push_back(std::string("resume") + (musicOn ? " music" : "") + (effectsOn ? " effects" : ""));
        };
        LoginMusic::setPlayer(player);
        SocketClient::setScheduler(director()->getScheduler());
    }
    void TearDown() override
    {
        // The last frame runs first: nothing can make a new client after it.
        if (engine::CCDirector::hasSharedDirector()) {
            if (engine::CCScene* scene = director()->getRunningScene()) scene->removeAllChildrenWithCleanup(true);
            frame();
        }
        // A loading barrier the road reached re-created every per-player store
        // (the generals' store also reads the destiny table).
        QD_SceneLoading::clearData();
        QD_ActionData::destroyInstance();
        QD_DestinyManager::destroyInstance();
        engine::extension::CCHttpClient::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setScheduler(nullptr);
        SocketClient::setHeartbeatFactory(nullptr);
        LoginMusic::setPlayer(LoginMusic::Player());
        // A publisher-channel panel opened the SDK's login screen: it goes.
        QD_VKManager::getInstance()->clearForTests();
        client::ClientSettings::resetShared();
        GameWindowTest::TearDown();
        engine::CCUserDefault::purgeSharedUserDefault();
    }

    /// Frames of `dt` until `done` holds or `maxFrames` ran, letting the
    /// network threads work between frames (a millisecond each); answers
    /// whether it held. For waits measured in frames of game time.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 60)
    {
        return undrawn([&] {
            for (int i = 0; i < maxFrames; ++i) {
                if (done()) return true;
                frame(dt);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        });
    }

    /// Frames of `dt` until `done` holds or `bound` of real time has passed,
    /// a millisecond's pause after each frame; for waits on the network
    /// threads, whose pace is the machine's, not the frames'. The default
    /// bound is a hang detector: the wait ends when `done` holds.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = testsupport::kHangBound,
                   double dt = 1.0 / 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        return undrawn([&] {
            while (!done()) {
                if (std::chrono::steady_clock::now() >= deadline) return false;
                frame(dt);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        });
    }

    engine::CCScene* running() { return director()->getRunningScene(); }

    /// What the login-music seam was asked, oldest first.
    static std::vector<std::string>& music()
    {
        static std::vector<std::string> calls;
        return calls;
    }
};

}  // namespace gametest
