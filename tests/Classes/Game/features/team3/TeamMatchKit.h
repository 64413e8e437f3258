#pragma once

// What the 3v3 match tests share: the wire bodies of the 135xx records, a
// small fight record of either outcome, and the main-scene fixture with a
// server clock the tests set.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/battle/FightBytes.h"
#include "Classes/Game/features/main/MainSceneKit.h"
#include "Classes/Game/features/worldking/WorldKingKit.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "model/player/QD_RoleData.h"
#include "features/team3/JN_3v3MatchInterface.h"

namespace teammatchtest {

using mainscenetest::Body;
using testsupport::ByteVector;

// The server clock the tests set, as the World King tests set it.
using worldkingtest::bufferOf;
using worldkingtest::serverNow;
using worldkingtest::SetClock;

/// One member's seven fields.
struct Member {
    uint32_t roleId = 1;
    uint64_t power = 1000;
    int male = 1;
    int title = 0;
    uint32_t head = 0;
    int level = 40;
    std::string name = "Brisk";
    int dead = 0;  // written only for the fought lists
};

inline Body& member(Body& b, const Member& m) { return b.u32(m.roleId).u64(m.power).u8(m.male).u8(m.title).u32(m.head).u16(m.level).str(m.name); }

inline Body& team(Body& b, const std::vector<Member>& list, bool withDead = false)
{
    b.u16(list.size());
    for (const Member& m : list) {
        member(b, m);
        if (withDead) b.u8(m.dead);
    }
    return b;
}

/// Three members named `prefix` 1 to 3, role ids from `firstId`.
inline std::vector<Member> three(const std::string& prefix, uint32_t firstId, uint64_t power = 1000)
{
    std::vector<Member> list;
    for (uint32_t i = 0; i < 3; ++i) {
        Member m;
        m.roleId = firstId + i;
        m.power = power;
        m.name = prefix + std::to_string(i + 1);
        list.push_back(m);
    }
    return list;
}

/// A fight body: one fighter a side, one attack, the result byte.
inline ByteVector fightBody(int result)
{
    fighttest::BodyWriter body;
    body.u16(2).fighter(1, 1, 1, 500, 500, 0, 1).fighter(2, 1, -1, 400, 400, 0, 1).u16(1);
    body.action(1, 2, 1, {-1}, 0, -100, 0).u8(static_cast<uint8_t>(result));
    return body.bytes;
}

inline Body& fights(Body& b, const std::vector<int>& results)
{
    b.u16(results.size());
    for (int r : results) {
        const ByteVector bytes = fightBody(r);
        b.bytes.insert(b.bytes.end(), bytes.begin(), bytes.end());
    }
    return b;
}

/// The open match (13502).
struct Open {
    uint64_t power = 9000;
    uint32_t rank = 12;
    uint32_t score = 340;
    int refreshSelf = 2;
    int refreshOther = 1;
    std::vector<Member> own = three("Own", 100);
    std::vector<Member> other = three("Foe", 200);
    uint32_t closeAt = 0;
};

inline ByteVector openBody(const Open& o)
{
    Body b;
    b.u64(o.power).u32(o.rank).u32(o.score).u8(o.refreshSelf).u8(o.refreshOther);
    team(b, o.own);
    team(b, o.other);
    b.u32(o.closeAt);
    return b.bytes;
}

/// A fight result (13508): outcome, fought teams (opposing first), fights,
/// then the new own and opposing teams.
struct Result {
    int won = 1;
    uint32_t coin = 300, exp = 12, score = 5, oldRank = 12, newRank = 9;
    int refreshSelf = 1, refreshOther = 0;
    std::vector<Member> top = three("Foe", 200);
    std::vector<Member> bottom = three("Own", 100);
    std::vector<int> results = {1, 0, 0};
    std::vector<Member> newOwn = three("New", 300);
    std::vector<Member> newOther = three("Next", 400);
};

inline ByteVector resultBody(const Result& r)
{
    Body b;
    b.u8(r.won).u32(r.coin).u32(r.exp).u32(r.score).u32(r.oldRank).u32(r.newRank).u8(r.refreshSelf).u8(r.refreshOther);
    team(b, r.top, true);
    team(b, r.bottom, true);
    fights(b, r.results);
    team(b, r.newOwn);
    team(b, r.newOther);
    return b.bytes;
}

class TeamMatchTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = 1000000u;
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new SetClock(); });
        MainSceneTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setName("Own1");
        role->setUID(100);
        role->setLevel(40);
        role->setEnergy(10);
    }
    void TearDown() override
    {
        while (engine::CCDirector::hasSharedDirector() && director()->getRunningScene()
               && director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
        MainSceneTest::TearDown();
        JN_FunctionConfigure::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
    }

    /// Writes "xml/<name>" into the downloaded folder.
    void table(const std::string& name, const std::string& xml)
    {
        writable.write("Res/xml/" + name, xml);
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    /// The registry's 3v3 interface (the registry made on first use).
    static JN_3v3MatchInterface* match()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_3v3MatchInterface>(206);
    }

    void dropToast()
    {
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
};

}  // namespace teammatchtest
