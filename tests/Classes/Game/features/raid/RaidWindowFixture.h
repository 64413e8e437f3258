#pragma once

// What the raid window tests share: the boss-event fixture with a server
// clock the tests set, and replies handed to a raid window as the socket
// dispatcher delivers them.

#include "Classes/Game/model/raid/BossEventsFixture.h"
#include "Classes/Game/features/campaign/ExplorationFixture.h"
#include "Common/SocketClientHeartbeat.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/raid/QD_NodeNanMan.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"

namespace raidtest {

using bosstest::Bytes;
using boss_detail::RaidWindow;

// The server clock the tests set, as the exploration tests keep it.
using exploretest::FixedHeartbeat;
using exploretest::serverNow;

class RaidWindowTest : public bosstest::BossEventsTest {
protected:
    static constexpr unsigned int kNow = 1400000000u;

    void SetUp() override
    {
        BossEventsTest::SetUp();
        serverNow() = kNow;
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        SocketClient::setScheduler(director()->getScheduler());
        connect();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_EventManager::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        BossEventsTest::TearDown();
    }

    /// The tower raid described by 11202 (and 11203 when open).
    void describe(QD_EventData* raid, bool open, uint64_t maxHp, uint64_t hp, int reborn = 0, uint64_t harm = 0,
                  uint16_t rank = 0)
    {
        const uint16_t base = raid == tower() ? 11200 : 12400;
        bosstest::deliver(manager(), base + 2,
                          Bytes().u8(open).u64(maxHp).u16(30).u8(0).u16(15).u8(0).u32(kNow + 3725));
        if (open) bosstest::deliver(manager(), base + 3, Bytes().u64(hp).u64(harm).u32(rank).u32(reborn));
    }
    /// Hands a reply to a raid window (the manager first, as registered).
    template <typename Window>
    void reply(Window* window, uint16_t id, const Bytes& body)
    {
        if (!(id == 11225 || id == 12425 || id == 11232 || id == 12432)) bosstest::deliver(manager(), id, body);
        handOver(window, &Window::onRaidReply, id, body);
    }
    /// One frame to `handler` of `owner`, as the dispatcher delivers it.
    template <typename Owner, typename Handler>
    static void handOver(Owner* owner, Handler handler, uint16_t id, const Bytes& body)
    {
        auto* routing = new SocketRequest();
        auto* response = new SocketResponse(routing);
        routing->release();
        SerBuffer* data = response->getData();
        data->WriteUINT16(static_cast<uint16_t>(body.data.size() + 3));
        data->WriteUINT8(0);
        data->WriteUINT16(id);
        for (uint8_t byte : body.data) data->WriteUINT8(byte);
        (owner->*handler)(nullptr, response);
        response->release();
    }
    static std::string text(RaidWindow& raid, RaidWindow::Member m)
    {
        engine::CCLabelTTF* label = raid.label(m);
        return label ? label->getString() : "<none>";
    }
    static bool visible(RaidWindow& raid, RaidWindow::Member m)
    {
        return raid.member(m) && raid.member(m)->isVisible();
    }
    QD_NodeHuLao* openTower()
    {
        QD_NodeHuLao* window = QD_NodeHuLao::create();
        if (window) scene->addChild(window);
        return window;
    }
    /// Ids the server received so far.
    std::vector<uint16_t> sentIds()
    {
        std::vector<uint16_t> ids;
        for (const auto& f : server.received()) ids.push_back(f.id);
        return ids;
    }
    /// Waits until the server has received `count` frames `id`; each wait
    /// ends on the next frame, false only on a hang.
    bool waitForId(uint16_t id, size_t count = 1)
    {
        for (;;) {
            const auto frames = server.received();
            size_t n = 0;
            for (const auto& f : frames) n += f.id == id;
            if (n >= count) return true;
            if (!server.waitForFrames(frames.size() + 1)) return false;
        }
    }
    size_t countOf(uint16_t id)
    {
        size_t n = 0;
        for (const auto& f : server.received()) n += f.id == id;
        return n;
    }
};

}  // namespace raidtest
