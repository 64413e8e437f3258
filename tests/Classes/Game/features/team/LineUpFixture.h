#pragma once

// Fixture of the line-up screens' tests: the sample layouts and tables, the
// fake game server, owned generals and items delivered as the store replies
// carry them, the line-up filled by its list reply, and every store, table
// and seam released before the leak check.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "support/FramesUntil.h"
#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_TeamData.h"
#include "support/HangBound.h"

namespace lineuptest {

using playertest::Bytes;
using playertest::deliver;

class LineUpTest : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        JN_CardPropertyMgr::destroyInstance();
        QD_TutorialManager::destroyInstance();
        QD_DestinyManager::destroyInstance();
        RoleTest::TearDown();
    }

    struct Ger {
        uint64_t uid;
        uint16_t type, rank, level;
        uint32_t attack = 100, hp = 1000;
        uint64_t power = 0;
    };
    /// Owned generals (sample kinds: 3 experience card, 10 and 11 of star 4,
    /// 12 of star 3, 20 of star 5; 999 has no template).
    static void own(const std::vector<Ger>& generals)
    {
        Bytes body;
        body.u16(generals.size());
        for (const Ger& g : generals)
            playertest::gerRecord(body, g.uid, g.type, g.rank, g.level, g.attack, g.hp, g.power);
        deliver(QD_GerManager::getInstance(), 10402, body);
    }
    /// The line-up: (general uid, position 1..6, worn item uids).
    struct Entry {
        uint64_t uid;
        uint8_t pos;
        std::vector<uint64_t> items;
    };
    static void lineUp(const std::vector<Entry>& entries)
    {
        Bytes list;
        list.u16(entries.size());
        for (const Entry& e : entries) {
            list.u64(e.uid).u8(e.pos).u16(e.items.size());
            for (uint64_t item : e.items) list.u64(item);
        }
        deliver(QD_TeamData::getInstance(), 10412, list);
    }
    /// Equipment items: (uid, item id, wearer uid or 0, slot or 0).
    struct Worn {
        uint64_t uid;
        uint16_t id;
        uint64_t wearer;
        uint8_t slot;
    };
    static void wear(const std::vector<Worn>& worn)
    {
        Bytes body;
        body.u16(worn.size());
        for (const Worn& w : worn) playertest::wornRecord(body, w.uid, w.id, w.wearer, w.slot);
        deliver(ItemManager::getInstance(), 10605, body);
    }
    QD_TeamData* team() { return QD_TeamData::getInstance(); }

    /// Frames until `done` holds, letting the network threads work between
    /// frames; whether it held (false only on a hang).
    bool pumpUntil(const std::function<bool()>& done)
    {
        return undrawn([&] { return testsupport::framesUntil(done, [this] { frame(); }); });
    }
    /// The same for at most `maxFrames` frames, for waits measured in frames.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames)
    {
        return undrawn([&] {
            for (int i = 0; i < maxFrames; ++i) {
                if (done()) return true;
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        });
    }
    static bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
};

}  // namespace lineuptest
