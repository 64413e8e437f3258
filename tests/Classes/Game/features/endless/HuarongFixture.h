#pragma once

// What the endless dungeon's window tests share: the raid fixture's server
// clock and fake game server, a lobby built by the dungeon's interface, and
// replies handed first to the boss-event store and then to a window, as the
// socket dispatcher delivers them.

#include <string>
#include <vector>

#include <chrono>
#include <functional>
#include <thread>

#include "Classes/Game/features/raid/RaidWindowFixture.h"
#include "particle_nodes/CCParticleSystem.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/endless/QD_LayerHuarongReward.h"
#include "features/endless/QD_NodeHuaRong.h"
#include "features/endless/QD_NodeHuarongCard.h"

namespace huarongtest {

using bosstest::Bytes;

/// Ids the boss-event store decodes before any window.
inline bool storeReads(uint16_t id)
{
    for (uint16_t known : {11302, 11303, 11305, 11312, 11314, 11322, 11341, 11361, 11371})
        if (known == id) return true;
    return false;
}

/// An audio engine that records the music asked for.
class MusicRecorder : public roletest::SilentAudio {
public:
    void playBackgroundMusic(const char* path, bool loop) override
    {
        played.push_back(std::string(path) + (loop ? " loop" : ""));
    }
    std::vector<std::string> played;
};

/// Whether any particle system under `node` runs.
inline bool effectsOn(engine::CCNode* node)
{
    if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(node))
        if (particles->isActive()) return true;
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        if (effectsOn(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

class HuarongTest : public raidtest::RaidWindowTest {
protected:
    /// Runs frames until `ready` holds (replies from the fake server arrive
    /// on the socket's thread); false when it never does (the hang bound).
    bool pumpUntil(const std::function<bool()>& ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (std::chrono::steady_clock::now() < deadline) {
                frame();
                if (ready()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        });
    }
    /// An 11305 body: a run at `stage` with courage, bonuses, the three
    /// stages offered, the pass-reward flag, lives and the last result.
    static Bytes runBody(uint16_t stage, uint32_t courage = 20, uint16_t reward = 0, uint8_t lives = 3,
                         uint8_t last = 1, uint16_t id1 = 30001, uint16_t id2 = 30002, uint16_t id3 = 30003)
    {
        return Bytes().u16(stage).u16(10).u16(15).u32(courage).u16(id1).u16(id2).u16(id3).u16(reward).u8(lives).u8(
                last);
    }
    /// A rank list body (11312/11314) of star `star` with `names` scoring 20, 19, ...
    static Bytes rankBody(uint8_t star, const std::vector<std::string>& names)
    {
        Bytes body;
        body.u8(star).u16(static_cast<uint16_t>(names.size()));
        uint16_t score = 20;
        for (const std::string& name : names) {
            bosstest::text(body, name).u16(score).u32(1000u + score);
            --score;
        }
        return body;
    }
    /// The dungeon open with `lives` and the player's star.
    void openDungeon(uint8_t lives = 3, uint8_t star = 2)
    {
        bosstest::deliver(manager(), 11302, Bytes().u8(lives).u16(7).u8(star));
    }
    /// A lobby built by the dungeon's interface, on the test scene.
    QD_LayerHuaRong* openLobby()
    {
        auto* abyss = new JN_AbssyInterface();
        auto* lobby = dynamic_cast<QD_LayerHuaRong*>(abyss->createFunctionDialog());
        abyss->release();
        if (lobby) scene->addChild(lobby);
        return lobby;
    }
    QD_NodeHuaRong* openNode()
    {
        QD_NodeHuaRong* node = QD_NodeHuaRong::create();
        if (node) scene->addChild(node);
        return node;
    }
    template <typename Window>
    void toLobby(Window* lobby, uint16_t id, const Bytes& body)
    {
        if (storeReads(id)) bosstest::deliver(manager(), id, body);
        handOver(lobby, &QD_LayerHuaRong::onServerMsgRecv, id, body);
    }
    void toNode(QD_NodeHuaRong* node, uint16_t id, const Bytes& body)
    {
        if (storeReads(id)) bosstest::deliver(manager(), id, body);
        handOver(node, &QD_NodeHuaRong::onServerMsgRecv, id, body);
    }
    void toReward(QD_LayerHuarongReward* layer, const Bytes& body)
    {
        bosstest::deliver(manager(), 11371, body);
        handOver(layer, &QD_LayerHuarongReward::onServerMsgRecv, 11371, body);
    }
    /// The children of the running scene of class T, in child order.
    template <typename T>
    std::vector<T*> onScene()
    {
        std::vector<T*> found;
        engine::CCArray* children = scene->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (auto* node = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                found.push_back(node);
        return found;
    }
    /// The bodies the server received for `id`.
    std::vector<std::vector<uint8_t>> bodiesOf(uint16_t id)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& f : server.received())
            if (f.id == id) bodies.push_back(f.body);
        return bodies;
    }
    static std::string textOf(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

}  // namespace huarongtest
