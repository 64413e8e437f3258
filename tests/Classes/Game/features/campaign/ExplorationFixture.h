#pragma once

// What the exploration tests share: the role-record fixture (sample tables,
// running scene for pop-ups, fake game server) with a server clock the tests
// set, the reminder store emptied around each test and the exploration store
// released before the leak check.

#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Common/SocketClientHeartbeat.h"
#include "model/campaign/QD_ExpDungeonData.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "model/campaign/QD_ExplorerShop.h"
#include "model/campaign/QD_ExplorerShopItemData.h"
#include "cocoa/CCArray.h"
#include "model/main/QD_NotificationData.h"
#include "model/main/QD_NotificationManager.h"
#include "model/shop/QD_ShopManager.h"

namespace exploretest {

using playertest::Bytes;
using playertest::deliver;

/// The server clock the tests set (seconds).
inline unsigned int& serverNow()
{
    static unsigned int now = 0;
    return now;
}

class FixedHeartbeat : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

class ExplorationTest : public roletest::RoleTest {
protected:
    static constexpr unsigned int kNow = 1400000000u;

    void SetUp() override
    {
        RoleTest::SetUp();
        serverNow() = kNow;
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        QD_NotificationManager::purgeData();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_ExplorerManager::destroyInstance();
        QD_ShopManager::destroyInstance();
        QD_NotificationManager::purgeData();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        RoleTest::TearDown();
    }

    QD_ExplorerManager* manager() { return QD_ExplorerManager::getInstance(); }
    /// The role the exploration window is shown with: level 10, 3 of 10
    /// explore times, the next one back in 3725 s.
    void roleForTheWindow()
    {
        QD_RoleData* r = role();
        r->setLevel(10);
        r->setDiscoveryTimes(3);
        r->setDiscoveryTimesMax(10);
        r->setNextDscvTime(kNow + 3725);
    }

    /// One active entry of 10502/10513.
    static Bytes& entry(Bytes& body, uint16_t id, uint32_t close, uint32_t collect = 0, uint8_t collected = 0)
    {
        return body.u16(id).u32(close).u32(collect).u8(collected);
    }
    /// Activates `ids` through 10513, each closing an hour from now.
    void activate(std::initializer_list<uint16_t> ids)
    {
        Bytes body;
        body.u16(ids.size());
        for (uint16_t id : ids) entry(body, id, kNow + 3600);
        deliver(manager(), 10513, body);
    }
    /// Chapter ids of the active list, in order.
    std::vector<int> activeIds()
    {
        std::vector<int> ids;
        engine::CCArray* active = manager()->getExplorerArray();
        for (unsigned int i = 0; i < active->count(); ++i)
            ids.push_back(static_cast<QD_ExplorerData*>(active->objectAtIndex(i))->getID());
        return ids;
    }
    /// The delay of the stored reminder `name`, or -1 when none is stored.
    static int reminderDelay(const std::string& name)
    {
        QD_NotificationData* tip = QD_NotificationManager::getInstence()->findTips(name.c_str());
        return tip ? tip->getTime() : -1;
    }
    /// A frame read from the start of a reply body (for the head readers).
    struct Frame {
        explicit Frame(const Bytes& body)
        {
            for (uint8_t byte : body.data) buffer.WriteUINT8(byte);
            buffer.m_nReadPos = 0;
        }
        SerBuffer buffer;
    };
};

}  // namespace exploretest
