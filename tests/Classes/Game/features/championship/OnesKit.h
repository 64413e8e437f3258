#pragma once

// What the cross-server championship's tests share: the ladder fixture with
// the server clock pinned and two more servers in the server list, fight
// record and state reply bodies, a data file placed before the bundle's, and
// finding a window anywhere under the running scene.

#include <string>
#include <vector>

#include "Classes/Game/features/arena/LadderKit.h"
#include "model/championship/QD_OnesData.h"
#include "json/json.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCFileUtils.h"

namespace onestest {

using laddertest::ByteVector;
using mainscenetest::Body;
using mainscenetest::deliver;

/// Sunday 2026-12-13 12:00:00 UTC.
constexpr uint32_t kNow = 1797163200u;
/// The servers of the fixture's list: 7 "北岭", 8 "南湾"; 99 is unknown.
constexpr uint16_t kNorth = 7, kSouth = 8, kUnknown = 99;

struct Fight {
    std::string nameA = "Alda";
    std::string nameB = "Brin";
    std::vector<uint64_t> ids = {11, 12, 13};
    uint32_t idA = 501, idB = 502;
    uint64_t powerA = 9000, powerB = 8000;
    uint8_t round = 4;
    uint8_t maleA = 1, maleB = 0;
    uint8_t titleA = 1, titleB = 2;
    uint16_t serverA = kNorth, serverB = kSouth;
    std::vector<uint8_t> results = {1, 1, 1};
};

/// A fight whose game bytes make `winsA` : `winsB` with `roleA` attacking
/// first (round `round`, players `idA` and `idB`).
inline Fight series(uint32_t idA, uint32_t idB, uint8_t round, int winsA, int winsB)
{
    Fight f;
    f.idA = idA;
    f.idB = idB;
    f.nameA = "P" + std::to_string(idA);
    f.nameB = "P" + std::to_string(idB);
    f.round = round;
    f.ids.clear();
    f.results.clear();
    for (int i = 0; i < winsA + winsB; ++i) {
        const bool aWins = i < winsA;
        // Game i: roleA attacks when i is even; byte 1 is the attacker's win.
        f.results.push_back(static_cast<uint8_t>((i % 2 == 0) == aWins ? 1 : 0));
        f.ids.push_back(1000u * idA + i);
    }
    return f;
}

inline Body& put(Body& body, const Fight& f)
{
    body.str(f.nameA).str(f.nameB).u16(f.ids.size());
    for (uint64_t id : f.ids) body.u64(id);
    body.u32(f.idA).u32(f.idB).u64(f.powerA).u64(f.powerB).u8(f.round).u8(f.maleA).u8(f.maleB).u8(f.titleA).u8(
            f.titleB);
    body.u16(f.serverA).u16(f.serverB).u16(f.results.size());
    for (uint8_t r : f.results) body.u8(r);
    return body;
}

inline ByteVector fightBytes(const Fight& f)
{
    Body body;
    return put(body, f).bytes;
}

struct State {
    uint8_t status = 2;
    uint32_t end = 0;
    uint16_t session = 3;
    uint8_t isSign = 0;
    std::vector<Fight> fights;
    std::string supportName;
    uint32_t supportPrice = 0;
    uint32_t supportServer = 0;
    uint8_t lastType = 0;
    uint8_t preOver = 0;
    uint8_t allOk = 1;
    std::vector<std::string> sky;
    std::vector<std::string> earth;
};

inline ByteVector stateBody(const State& s)
{
    Body body;
    body.u8(s.status).u32(s.end).u16(s.session).u8(s.isSign).u16(s.fights.size());
    for (const Fight& f : s.fights) put(body, f);
    body.str(s.supportName).u32(s.supportPrice).u32(s.supportServer).u8(s.lastType).u8(s.preOver).u8(s.allOk);
    body.u16(s.sky.size());
    for (const auto& n : s.sky) body.str(n);
    body.u16(s.earth.size());
    for (const auto& n : s.earth) body.str(n);
    return body.bytes;
}

/// A support candidate's bytes.
inline Body& putCandidate(Body& body, uint32_t roleId, const std::string& name, uint64_t price,
                          uint16_t server = kNorth)
{
    return body.u32(roleId).str(name).u8(1).u16(60).u64(123456).u64(price).u8(1).u16(server);
}

/// The ladder fixture with the server clock at kNow and servers 7 and 8 known.
class OnesTest : public laddertest::ClockedLadderTest<kNow> {
protected:
    void SetUp() override
    {
        ClockedLadderTest::SetUp();
        Json::Value reply;
        reply["server_list"] = "1,北岭,7,127.0.0.1,9000\n1,南湾,8,127.0.0.1,9001";
        reply["login_ticket"] = "ticket";
        QD_ServerList::getInstance()->initList(reply);
    }
    void TearDown() override
    {
        QD_OnesData::destroyInstance();
        QD_ServerList::destroyInstance();
        ClockedLadderTest::TearDown();
    }
    static QD_OnesData* ones() { return QD_OnesData::getInstance(); }

    /// The state `s` as the store reads it.
    static void sendState(const State& s) { deliver(ones(), QD_OnesData::kInfoReply, stateBody(s)); }

    /// Places a data file at `path` in front of the bundle's.
    void placeFile(const std::string& path, const std::string& text)
    {
        writable.write(path, text);
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        const std::string root = std::string(writable.path()) + "/";
        if (paths.empty() || paths.front() != root) paths.insert(paths.begin(), root);
        files->setSearchPaths(paths);
        files->purgeCachedEntries();
    }

    /// The first node of class T under `root` (depth first), or null.
    template <typename T>
    static T* find(engine::CCNode* root)
    {
        if (!root) return nullptr;
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        engine::CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* hit = find<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return hit;
        return nullptr;
    }
    template <typename T>
    T* shown() const
    {
        return find<T>(director()->getRunningScene());
    }
    static void clearToast()
    {
        while (engine::CCNode* toast = director()->getRunningScene()->getChildByTag(popup::kToastTag))
            toast->removeFromParentAndCleanup(true);
    }
    static bool visible(const engine::CCNode* node) { return node && node->isVisible(); }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

}  // namespace onestest
