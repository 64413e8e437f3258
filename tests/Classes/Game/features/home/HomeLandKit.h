#pragma once

// What the Home Land data tests share: the main-scene fixture (fake game
// server, running scene, reply feeding) with a server clock the tests set,
// the process's time zone set for the log's date marks, wire bodies of the
// 202xx records, and the Home Land's program-wide values reset per test.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "../../../Common/DataFilesFixture.h"
#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SocketClientHeartbeat.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeLandMachineCfg.h"
#include "model/home/JN_HomelandProduct.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"

#include "model/social/QD_FriendManager.h"

namespace hometest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// The server clock the tests set (seconds).
inline unsigned int& serverNow()
{
    static unsigned int now = 0;
    return now;
}

class SetClock : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

struct Machine {
    Machine(int number = 1, int seed = 0, uint32_t end = 0, uint32_t harvest = 0, uint32_t addEnergy = 0,
            uint32_t stop = 0, int productTimes = 0)
        : number(number), seed(seed), end(end), harvest(harvest), addEnergy(addEnergy), stop(stop),
          productTimes(productTimes)
    {
    }
    int number;
    int seed;
    uint32_t end;
    uint32_t harvest;
    uint32_t addEnergy;
    uint32_t stop;
    int productTimes;
};

struct Information {
    Information(std::string name = "Owner", int energyTimes = 0, int matingTimes = 0, uint32_t matingCool = 0,
                int matingAdd = 0, int monsterType = 0, uint64_t monsterUid = 0, int quality = 0, int level = 0,
                uint32_t lastRefresh = 0)
        : name(std::move(name)), energyTimes(energyTimes), matingTimes(matingTimes), matingCool(matingCool),
          matingAdd(matingAdd), monsterType(monsterType), monsterUid(monsterUid), quality(quality), level(level),
          lastRefresh(lastRefresh)
    {
    }
    std::string name;
    int energyTimes;
    int matingTimes;
    uint32_t matingCool;
    int matingAdd;
    int monsterType;
    uint64_t monsterUid;
    int quality;
    int level;
    uint32_t lastRefresh;
};

struct Log {
    Log(std::string name = "A", int type = 1, int machine = 3, std::string monster = "", int add = 5,
        uint32_t when = 1700000000u)
        : name(std::move(name)), type(type), machine(machine), monster(std::move(monster)), add(add), when(when)
    {
    }
    std::string name;
    int type;
    int machine;
    std::string monster;
    int add;
    uint32_t when;
};

inline Body& machine(Body& b, const Machine& m)
{
    return b.u8(m.number).u16(m.seed).u32(m.end).u32(m.harvest).u32(m.addEnergy).u32(m.stop).u8(m.productTimes);
}

inline Body& information(Body& b, const Information& i)
{
    return b.str(i.name)
            .u8(i.energyTimes)
            .u8(i.matingTimes)
            .u32(i.matingCool)
            .u8(i.matingAdd)
            .u16(i.monsterType)
            .u64(i.monsterUid)
            .u16(i.quality)
            .u16(i.level)
            .u32(i.lastRefresh);
}

inline Body& stead(Body& b, const Information& i, const std::vector<Machine>& machines)
{
    information(b, i).u16(machines.size());
    for (const Machine& m : machines) machine(b, m);
    return b;
}

inline Body& log(Body& b, const Log& l)
{
    return b.str(l.name).u8(l.type).u8(l.machine).str(l.monster).u8(l.add).u32(l.when);
}

/// A body as a SerBuffer standing at its first byte.
inline SerBuffer bufferOf(const ByteVector& body)
{
    SerBuffer buffer;
    buffer.m_vecData = body;
    return buffer;
}

/// Sets TZ for the test's life and restores the one before.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone()
    {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

/// A reply owner registered after the interface: it counts the frames of
/// its id that reached it and runs `seen` on each.
class ReplyProbe : public engine::CCNode {
public:
    ReplyProbe(int id, std::function<void()> seen = nullptr) : m_id(id), m_seen(std::move(seen))
    {
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&ReplyProbe::onReply), this);
    }
    ~ReplyProbe() override
    {
        if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(m_id, this);
    }
    int count() const { return m_count; }

private:
    void onReply(engine::CCNode*, void*)
    {
        ++m_count;
        if (m_seen) m_seen();
    }
    int m_id;
    std::function<void()> m_seen;
    int m_count = 0;
};

class HomeLandTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = 1000000u;
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new SetClock(); });
        resetProgramValues();
        MainSceneTest::SetUp();
    }
    void TearDown() override
    {
        MainSceneTest::TearDown();
        SocketClient::setHeartbeatFactory(nullptr);
        resetProgramValues();
    }
    static void resetProgramValues()
    {
        JN_HomelandProduct::m_nCoinBaseTid = 0;
        JN_HomelandProduct::m_nRepulationBaseTid = 0;
        JN_HomeLandMachineCfg::m_szResourceList.clear();
    }

    /// Writes "xml/<name>" and its scrambled twin into the downloaded folder.
    void table(const std::string& name, const std::string& xml)
    {
        writable.write("Res/xml/" + name, xml);
        writable.write("Res/xml/" + name.substr(0, name.size() - 4) + ".xb", datafiles::scrambled(xml));
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    /// The registry's Home Land interface (the registry made on first use).
    static JN_HomeLandInterface* homeland()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_HomeLandInterface>(401);
    }

    /// Frames until `done` holds (replies arrive on the socket's thread);
    /// false only on a hang.
    template <typename Done>
    bool pumpUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!done() && std::chrono::steady_clock::now() < deadline) frame();
            return done();
        });
    }
    /// Frames that take no game time until `done` holds; false only on a
    /// hang. For waits on a reply while a timer of the game (the waiting
    /// indicator's) must not run out however long the network takes.
    template <typename Done>
    bool pumpStillUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                frame(0.0);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return done();
        });
    }
    bool waiting() const { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    std::string toastText() const
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
};

/// Lists `roleId` as the player's only friend, at `level`, through the
/// friend store's own list reply (11702).
inline void listFriend(uint32_t roleId, uint8_t level)
{
    Body b;
    b.u8(1).u16(1);
    b.u32(roleId).u8(1).u8(level).u8(0).str("Friend").u64(1000).u32(0);
    b.str("").u32(0).u32(0).u32(0).u16(0).u8(0).u8(0).u32(0);
    b.u32(0).u32(0).u32(0).u32(0);
    b.u8(3).u8(5);
    mainscenetest::deliver(QD_FriendManager::getInstance(), 11702, b.bytes);
}

}  // namespace hometest
