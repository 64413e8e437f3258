#pragma once

// What the World King tests share: the main-scene fixture (fake game server,
// running scene, reply feeding) with a server clock the tests set, the wire
// bodies of the 136xx records, and reading a record straight from bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "../../../Common/DataFilesFixture.h"
#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SocketClientHeartbeat.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "features/team/JN_SceneTeamCompare.h"
#include "model/worldking/JN_WorldKingConfigure.h"
#include "features/worldking/JN_WorldKingInterface.h"

namespace worldkingtest {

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

/// One ladder fighter's fields in wire order (the head, then HP and time).
struct Fighter {
    uint32_t roleId = 1;
    uint64_t power = 1000;
    int sex = 1;
    int title = 2;
    uint32_t head = 3;
    int level = 40;
    std::string name = "Rival";
    uint32_t rank = 5;
    int server = 1;
    int hp = 100;
    uint32_t canBeAttacked = 0;
};

inline Body& head(Body& b, const Fighter& f)
{
    return b.u32(f.roleId).u64(f.power).u8(f.sex).u8(f.title).u32(f.head).u16(f.level).str(f.name).u32(f.rank).u16(
            f.server);
}

inline Body& fighter(Body& b, const Fighter& f) { return head(b, f).u8(f.hp).u32(f.canBeAttacked); }

inline Body& fighters(Body& b, const std::vector<Fighter>& list)
{
    b.u16(list.size());
    for (const Fighter& f : list) fighter(b, f);
    return b;
}

/// The battlefield info (13602) around a ladder page.
struct Info {
    int open = 1;
    uint32_t end = 0;
    int group = 3;
    int sign = 1;
    int left = 5;
    std::vector<Fighter> ladder;
    uint32_t resetTime = 0;
    int resetPrice = 20;
    int total = 10;
    int price = 8;
};

inline ByteVector infoBody(const Info& i)
{
    Body b;
    b.u8(i.open).u32(i.end).u8(i.group).u8(i.sign).u8(i.left);
    fighters(b, i.ladder);
    b.u32(i.resetTime).u16(i.resetPrice).u8(i.total).u8(i.price);
    return b.bytes;
}

/// The sign-up info (13603).
inline ByteVector signInfoBody(int vip, int level, int sign, uint32_t end)
{
    return Body().u8(vip).u16(level).u8(sign).u32(end).bytes;
}

/// A team-compare record: role id, name, level, power, generals {rank, level, type}.
inline Body& team(Body& b, uint32_t roleId, const std::string& name, int generals)
{
    b.u32(roleId).str(name).u16(40).u64(5000).u16(generals);
    for (int i = 0; i < generals; ++i) b.u16(3).u16(30).u16(10 + i);
    return b;
}

/// A body as a SerBuffer standing at its first byte.
inline SerBuffer bufferOf(const ByteVector& body)
{
    SerBuffer buffer;
    buffer.m_vecData = body;
    return buffer;
}

class WorldKingTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = 1000000u;
        // The game's own hooks, no calls recorded, and the test's clock.
        rolescreens::reset();
        roleevents::reset();
        installGameTestSeams();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new SetClock(); });
        JN_WorldKingConfigure::destroyInstance();
        MainSceneTest::SetUp();
        QD_RoleData::getInstance()->setName("石岳");
        QD_RoleData::getInstance()->setLevel(40);
    }
    void TearDown() override
    {
        // Made on first use also without the registry, which drops it.
        JN_WorldKingConfigure::destroyInstance();
        MainSceneTest::TearDown();
        JN_FunctionConfigure::destroyInstance();
        rolescreens::reset();
        roleevents::reset();
        installGameTestSeams();
        SocketClient::setHeartbeatFactory(nullptr);
    }

    /// Writes "xml/<name>" into the downloaded folder.
    void table(const std::string& name, const std::string& xml)
    {
        writable.write("Res/xml/" + name, xml);
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    /// The registry's World King interface (the registry made on first use).
    static JN_WorldKingInterface* king()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_WorldKingInterface>(207);
    }

    void dropToast()
    {
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
};

}  // namespace worldkingtest
