// The stores' requests as the fake game server receives them, and replies
// delivered back through the socket client's dispatcher.

#include <gtest/gtest.h>

#include <vector>

#include "CCScheduler.h"
#include "ItemStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"

namespace {

using playertest::Bytes;
using testsupport::ByteVector;
using testsupport::FakeGameServer;
using testsupport::FramePump;

// Runs the stores against a fake server on a real socket. Requests are checked as the frames that
// server received; replies reach the stores only while the pump runs the scheduler that the socket
// client was given.
class StoreRequests : public playertest::ItemStoreTest {
protected:
    void SetUp() override
    {
        ItemStoreTest::SetUp();
        // Without a listening server there is no port to hand to the client, so the set-up stops
        // here.
        ASSERT_TRUE(server.listening());
        scheduler = new engine::CCScheduler();
        pump = FramePump::forScheduler(scheduler);
        SocketClient::setScheduler(scheduler);
        SocketClient* socket = SocketClient::getInstance();
        socket->setServerIP(FakeGameServer::host());
        socket->setServerPort(server.port());
    }
    void TearDown() override
    {
        // The stores go first, then the client lets go of the scheduler, and only then is the
        // reference from new dropped, so the client is not left pointing at a freed scheduler.
        playertest::releaseStores();
        SocketClient::setScheduler(nullptr);
        scheduler->release();
        ItemStoreTest::TearDown();
    }

    /// The frames received, waiting for `count` of them.
    std::vector<testsupport::ReceivedFrame> frames(size_t count)
    {
        // ASSERT macros cannot be used in a function that returns a value. A timeout is only
        // recorded here, so callers must check the size before indexing.
        EXPECT_TRUE(server.waitForFrames(count));
        return server.received();
    }

    FakeGameServer server;
    engine::CCScheduler* scheduler = nullptr;
    // A placeholder until SetUp, since the scheduler does not exist when the members are built.
    FramePump pump = FramePump::forScheduler(nullptr);
};

GerData* general(uint64_t uid)
{
    auto* ger = new GerData();
    ger->setGerID(uid);
    ger->autorelease();
    return ger;
}

TEST_F(StoreRequests, GeneralRequestBodies)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    gers->cs_ger_info();
    // Each byte of this uid differs, so a truncated or reordered field would show in the body. The
    // list follows as a 16-bit count and the uids in array order.
    gers->cs_ger_eat(0x0102030405060708ull, engine::CCArray::create(general(9), general(10)));
    // A zero second uid is still written as a full eight-byte field.
    gers->cs_ger_up_rank(1, 0);
    const auto got = frames(3);
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(10401, got[0].id);
    EXPECT_TRUE(got[0].body.empty());
    EXPECT_EQ(10422, got[1].id);
    EXPECT_EQ(Bytes().u64(0x0102030405060708ull).u16(2).u64(9).u64(10).data, got[1].body);
    EXPECT_EQ(10424, got[2].id);
    EXPECT_EQ(Bytes().u64(1).u64(0).data, got[2].body);
}

TEST_F(StoreRequests, ItemRequestBodies)
{
    ItemManager* items = ItemManager::getInstance();
    // No item marked: nothing goes out for the sale.
    items->cs_item_sell();
    items->cs_item_bag();
    items->cs_item_equip();
    // The bag is handed straight to the store, so both items exist before they are marked for
    // sale, with no need to pump the socket.
    playertest::deliver(items, 10602, [] {
        Bytes bag;
        playertest::itemRecord(playertest::itemRecord(bag.u16(2), 5, 1001), 6, 4001);
        return bag;
    }());
    items->getItemDataByUID(5)->setReadyForSell(true);
    items->getItemDataByUID(6)->setReadyForSell(true);
    items->cs_item_sell();
    items->cs_item_up_equip(1, 2, 3, 4);
    items->cs_item_use(5, 6);
    items->cs_item_reinforce(7, 8);
    items->cs_item_max_reinforce(9, 10);
    items->cs_item_up_rank(1, 2, 3, 4);
    // The eat request carries the target's wearer as its second field: 6, then 77, then one
    // material, 5.
    items->getItemDataByUID(6)->setItemGerID(77);
    items->cs_item_eat(6, engine::CCArray::create(items->getItemDataByUID(5)));
    items->cs_item_use_info();
    items->cs_daily_get_list();
    items->cs_daily_draw(3);

    // Frames are compared by index, so the order of the calls above matters. Had the sale with
    // nothing marked sent a frame, it would stand first and shift every entry.
    const std::vector<std::pair<uint16_t, ByteVector>> expected = {
        {10601, {}},
        {10604, {}},
        {10607, Bytes().u16(2).u64(6).u64(5).data},  // bag order: the star-5 treasure first
        {10611, Bytes().u64(1).u8(2).u64(3).u64(4).data},
        {10617, Bytes().u64(5).u8(6).data},
        {10620, Bytes().u64(7).u64(8).data},
        {10622, Bytes().u64(9).u64(10).data},
        {10625, Bytes().u64(1).u64(2).u64(3).u64(4).data},
        {10633, Bytes().u64(6).u64(77).u16(1).u64(5).data},
        {10637, {}},
        {11001, {}},
        {11005, Bytes().u8(3).data},
    };
    const auto got = frames(expected.size());
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, got[i].id) << i;
        EXPECT_EQ(expected[i].second, got[i].body) << got[i].id;
    }
    // The one material given to the eat request stays pending after the request has gone out.
    EXPECT_EQ(1u, items->m_pPendingMaterials->count());
}

TEST_F(StoreRequests, RepliesArriveThroughTheSocketClient)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    Bytes owned;
    playertest::gerRecord(playertest::gerRecord(owned.u16(2), 1, 10, 0, 1, 5, 5), 2, 11, 0, 1, 5, 5);
    // Replies are registered before the requests are made, so that the server has them ready when
    // the frames arrive.
    server.answer(10401, 10402, owned.data);
    Bytes bag;
    playertest::itemRecord(bag.u16(1), 8, 1001);
    server.answer(10601, 10602, bag.data);
    gers->cs_ger_info();
    items->cs_item_bag();
    // Waiting for both lists in one condition leaves the order of the two replies open.
    ASSERT_TRUE(pump.runUntil([&] { return gers->getGerDataArray()->count() == 2 && items->m_pItemArray->count() == 1; }));
    // This frame answers no request. It lists one uid, 2, and the store must drop that general and
    // keep general 1.
    ASSERT_TRUE(server.push(10430, Bytes().u16(1).u64(2).data));
    ASSERT_TRUE(pump.runUntil([&] { return gers->getGerDataArray()->count() == 1; }));
    EXPECT_NE(nullptr, gers->getGerDataByUID(1));
}

}  // namespace
