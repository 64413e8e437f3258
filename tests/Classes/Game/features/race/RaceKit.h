#pragma once

// What the perfect-race tests share: the main-scene fixture (fake game
// server, running scene, reply feeding) with a server clock the tests set,
// the registry's race interface, and the wire bodies of the 134xx records.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClientHeartbeat.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"

namespace racetest {

using mainscenetest::Body;
using mainscenetest::deliver;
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

/// One final position's player.
struct Pos {
    uint32_t roleId = 100;
    std::string name = "Finalist";
    int male = 1;
    int title = 0;
    uint32_t head = 0;
    int pos = 1;
};

inline Body& pos(Body& b, const Pos& p)
{
    return b.u32(p.roleId).str(p.name).u8(p.male).u8(p.title).u32(p.head).u8(p.pos);
}

/// Finalists 1..n, role id 100 + position, named "选手<position>".
inline std::vector<Pos> finalists(int n)
{
    std::vector<Pos> list;
    for (int p = 1; p <= n; ++p) {
        Pos f;
        f.roleId = 100 + p;
        f.name = "选手" + std::to_string(p);
        f.pos = p;
        list.push_back(f);
    }
    return list;
}

/// The race info (13413).
struct Info {
    int step = 2;
    uint32_t end = 0;
    int session = 7;
    int sign = 0;
    std::vector<Pos> players;
    std::string king;
    int group = 0;
    int autoSign = 0;
};

inline ByteVector infoBody(const Info& i)
{
    Body b;
    b.u8(i.step).u32(i.end).u16(i.session).u8(i.sign).u16(i.players.size());
    for (const Pos& p : i.players) pos(b, p);
    b.str(i.king).u8(i.group).u8(i.autoSign);
    return b.bytes;
}

/// One match record in wire order.
struct Match {
    std::string atk = "P";
    std::string def = "Q";
    std::vector<uint64_t> replays = {11, 12, 13};
    uint32_t atkId = 201;
    uint32_t defId = 202;
    uint64_t atkPower = 5000;
    uint64_t defPower = 4000;
    int step = 3;
    int group = 2;
    int atkMale = 1;
    int defMale = 0;
    int atkTitle = 1;
    int defTitle = 2;
    uint32_t atkHead = 0;
    uint32_t defHead = 0;
    std::vector<int> flags = {1, 1, 0};
};

inline Body& match(Body& b, const Match& m)
{
    b.str(m.atk).str(m.def).u16(m.replays.size());
    for (uint64_t id : m.replays) b.u64(id);
    b.u32(m.atkId).u32(m.defId).u64(m.atkPower).u64(m.defPower).u8(m.step).u8(m.group);
    b.u8(m.atkMale).u8(m.defMale).u8(m.atkTitle).u8(m.defTitle).u32(m.atkHead).u32(m.defHead);
    b.u16(m.flags.size());
    for (int f : m.flags) b.u8(f);
    return b;
}

/// A body as a SerBuffer standing at its first byte.
inline SerBuffer bufferOf(const ByteVector& body)
{
    SerBuffer buffer;
    buffer.m_vecData = body;
    return buffer;
}

class RaceTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = 1000000u;
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new SetClock(); });
        MainSceneTest::SetUp();
        QD_RoleData::getInstance()->setName("石岳");
        QD_RoleData::getInstance()->setLevel(40);
        QD_RoleData::getInstance()->setUID(9001);
    }
    void TearDown() override
    {
        // Made on first use also without the registry, which would drop it.
        if (!JN_FunctionManager::hasInstance()) JN_FunctionConfigure::destroyInstance();
        MainSceneTest::TearDown();
        JN_FunctionConfigure::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
    }

    /// The registry's race interface (the registry made on first use).
    static JN_PerfectRaceInterface* race()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_PerfectRaceInterface>(205);
    }

    void dropToast()
    {
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
    void dropWaiting()
    {
        if (engine::CCNode* box = scene->getChildByTag(popup::kBoxTag)) box->removeFromParentAndCleanup(true);
    }
};

}  // namespace racetest
