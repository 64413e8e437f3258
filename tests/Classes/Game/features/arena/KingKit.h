#pragma once

// What the king tournament's window tests share: the ladder's main-scene
// fixture with the server clock set, reply bodies of the state, the live
// pushes, reports and ranks, and the king page opened through the hub.

#include <cstdint>
#include <string>
#include <vector>

#include "LadderKit.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKing.h"
#include "features/arena/QD_LayerKingAddBuffer.h"
#include "features/arena/QD_LayerKingHelp.h"
#include "features/arena/QD_LayerKingRank.h"
#include "features/arena/QD_LayerKingRankUnit.h"
#include "features/arena/QD_LayerKingReport.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/arena/QD_LayerRpUnit.h"
#include "label_nodes/CCLabelTTF.h"

namespace kingtest {

using mainscenetest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

/// 2027-01-15 14:00:00 UTC.
constexpr uint32_t kNow = 1800021600u;

struct State {
    int32_t beginTime = static_cast<int32_t>(kNow) + 3661;
    uint8_t state = 1;
    uint8_t round = 1;
    uint16_t score = 0;
    uint32_t lastPeriod = 6;
    std::string champion = "Ash";
    uint16_t lastRank = 0;
    uint8_t buffer = 0;
    uint8_t joined = 0;
    uint16_t curRank = 0;
};

inline ByteVector stateBody(const State& s)
{
    return Body()
            .u32(static_cast<uint32_t>(s.beginTime))
            .u8(s.state)
            .u8(s.round)
            .u16(s.score)
            .u32(s.lastPeriod)
            .str(s.champion)
            .u16(s.lastRank)
            .u8(s.buffer)
            .u8(s.joined)
            .u16(s.curRank)
            .bytes;
}

struct Fight {
    std::string a;
    std::string b;
    uint8_t type;
    uint64_t uid;
};

inline ByteVector pushBody(const Fight& f) { return Body().str(f.a).str(f.b).u8(f.type).u64(f.uid).bytes; }

inline ByteVector historyBody(const std::vector<Fight>& fights)
{
    Body body;
    body.u16(fights.size());
    for (const Fight& f : fights) body.str(f.a).str(f.b).u8(f.type).u64(f.uid);
    return body.bytes;
}

struct RankRow {
    uint32_t total;
    std::vector<uint16_t> scores;
    std::string name;
};

inline ByteVector rankBody(const std::vector<RankRow>& rows)
{
    Body body;
    body.u8(0).u16(rows.size());
    for (const RankRow& r : rows) {
        body.u32(r.total).u16(r.scores.size());
        for (uint16_t s : r.scores) body.u16(s);
        body.str(r.name);
    }
    return body.bytes;
}

/// `n` fights of stage 6 named "P<i>" against "Q<i>".
inline std::vector<Fight> fights(int n, uint8_t type = 6)
{
    std::vector<Fight> list;
    for (int i = 0; i < n; ++i) list.push_back({"P" + std::to_string(i), "Q" + std::to_string(i), type, 100u + i});
    return list;
}

/// `n` rank rows named "R<i>".
inline std::vector<RankRow> rankRows(int n)
{
    std::vector<RankRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({static_cast<uint32_t>(1000 - i), {10, 20, 30}, "R" + std::to_string(i)});
    return rows;
}

class KingTest : public laddertest::ClockedLadderTest<kNow> {
protected:
    void TearDown() override
    {
        QD_KingDataManager::destroyInstance();
        ClockedLadderTest::TearDown();
    }
    static QD_KingDataManager* king() { return QD_KingDataManager::getInstance(); }

    /// The manager reads a reply first, then the page (as the socket hands them).
    void reply(uint16_t id, const ByteVector& body)
    {
        if (id == QD_KingDataManager::kStateReply || id == QD_KingDataManager::kNotOpenPush
            || id == QD_KingDataManager::kSignReply || id == QD_KingDataManager::kBuffReply)
            deliver(king(), id, body);
        if (page) deliver(page, id, body);
    }
    /// The state reply to the manager and the page, then a frame for the refresh.
    void state(const State& s)
    {
        reply(QD_KingDataManager::kStateReply, stateBody(s));
        frame();
    }
    void push(const Fight& f)
    {
        reply(QD_KingDataManager::kNewFightPush, pushBody(f));
        frame();
    }

    /// The hub of type 18 in the main scene's place, showing `s`; its king page.
    QD_LayerKing* openPage(const State& s = State())
    {
        deliver(king(), QD_KingDataManager::kStateReply, stateBody(s));
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        main->enterPvpHub(QD_LayerPVP::kKing);
        frame();
        hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        page = hub ? dynamic_cast<QD_LayerKing*>(hub->getSubLayer()) : nullptr;
        return page;
    }

    std::string text(const char* member) const
    {
        auto* label = page ? dynamic_cast<engine::CCLabelTTF*>(page->member(member)) : nullptr;
        return label ? label->getString() : "<unbound>";
    }
    bool shown(const char* member) const
    {
        engine::CCNode* node = page ? page->member(member) : nullptr;
        return node && node->isVisible();
    }

    /// The window on top of the hub's stack (the page or what covers it).
    QD_LayerWindow* top() const { return hub ? hub->getSubLayer() : nullptr; }

    QD_LayerPVP* hub = nullptr;
    QD_LayerKing* page = nullptr;
};

}  // namespace kingtest
