/*
 * Delivers hand-built 13208 replies straight to a JN_ComposeInterface and checks the end time,
 * text and lucky stars it answers with afterwards. Whether a star is lucky depends on both the
 * stored reply and the server clock, so the fixture puts in a heartbeat that reads `serverNow()`
 * and the tests move that value. The rest covers the request sent on loading, replies under
 * another id and the entrance dialog.
 */
#include "features/compose/JN_ComposeInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Common/SocketClient.h"
#include "FixedServerClock.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/QD_NotificationManager.h"
#include "features/compose/JN_NodeComposeEntry.h"
#include "features/shop/JN_NormalShopInterface.h"

namespace {

using playertest::Bytes;
using playertest::deliver;

using composetest::FixedHeartbeat;
using composetest::serverNow;

class ComposeInterface : public roletest::RoleTest {
protected:
    static constexpr unsigned int kNow = 1500000000u;

    void SetUp() override
    {
        RoleTest::SetUp();
        serverNow() = kNow;
        // The old client goes before the factory changes, so no test runs on a client built with
        // another heartbeat.
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        compose = new JN_ComposeInterface();
    }
    void TearDown() override
    {
        frame();
        compose->release();
        // What the entrance reads: the function table and the badges.
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        SocketClient::destroyInstance();
        // Reset only after the client is gone, so FixedHeartbeat does not reach the tests of other
        // fixtures.
        SocketClient::setHeartbeatFactory(nullptr);
        RoleTest::TearDown();
    }

    /// A 13208 body: end time, content, general stars, equipment stars.
    static Bytes info(uint32_t end, const std::string& content, const std::vector<uint8_t>& gers,
                      const std::vector<uint8_t>& items)
    {
        // Each list is a u16 count followed by one byte per star. With content "ab" and one star
        // in each list the body is 4 + 2 + 2 + 2 + 1 + 2 + 1 = 14 bytes.
        Bytes body;
        body.u32(end);
        roletest::text(body, content).u16(gers.size()).raw(gers).u16(items.size()).raw(items);
        return body;
    }

    JN_ComposeInterface* compose = nullptr;
};

TEST_F(ComposeInterface, TheLoadingHookAsksForTheLuckyEvent)
{
    connect();
    compose->onLoadingScene();
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 13207);
    EXPECT_TRUE(frames[0].body.empty());
}

TEST_F(ComposeInterface, LuckyStarsHoldFromOneToSevenWhileTheEventRuns)
{
    EXPECT_FALSE(compose->isLuckyGerStar(3)) << "no event before the reply";
    deliver(compose, 13208, info(kNow + 3600, "幸运合成", {3, 7, 8}, {2}));
    EXPECT_EQ(compose->getStopTime(), kNow + 3600);
    EXPECT_EQ(compose->getContent(), "幸运合成");
    EXPECT_TRUE(compose->isLuckyGerStar(3));
    EXPECT_TRUE(compose->isLuckyGerStar(7));
    EXPECT_FALSE(compose->isLuckyGerStar(8)) << "listed but above seven";
    EXPECT_FALSE(compose->isLuckyGerStar(0));
    EXPECT_FALSE(compose->isLuckyGerStar(2)) << "only an equipment star";
    EXPECT_TRUE(compose->isLuckyItemStar(2));
    EXPECT_FALSE(compose->isLuckyItemStar(3));

    // The end is exclusive: one second before it the star still counts, at the end second it does
    // not.
    serverNow() = kNow + 3599;
    EXPECT_TRUE(compose->isLuckyItemStar(2));
    serverNow() = kNow + 3600;
    EXPECT_FALSE(compose->isLuckyItemStar(2)) << "the event has ended";
    EXPECT_FALSE(compose->isLuckyGerStar(3));
}

// In the first case the 6 is the eighth star and is dropped; in the second it is the seventh of
// nine and stays. The equipment stars are found only if the reader steps over the whole general
// list, dropped stars included. One interface takes the three replies in turn, so the last case
// also shows that the 6 stored before it is replaced.
TEST_F(ComposeInterface, LongStarListsKeepTheirFirstSevenAndTheEquipmentListInPlace)
{
    struct Case {
        std::vector<uint8_t> gers;
        bool sixLucky;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 6}, false},
        {{1, 1, 1, 1, 1, 1, 6, 1, 1}, true},
        {std::vector<uint8_t>(255, 2), false},
    };
    for (const Case& c : cases) {
        deliver(compose, 13208, info(kNow + 60, "", c.gers, {5, 4}));
        EXPECT_EQ(compose->isLuckyGerStar(6), c.sixLucky) << c.gers.size();
        EXPECT_TRUE(compose->isLuckyItemStar(5)) << c.gers.size();
        EXPECT_TRUE(compose->isLuckyItemStar(4)) << c.gers.size();
    }
}

TEST_F(ComposeInterface, AReplyCutShortKeepsTheFieldsReadBeforeTheCut)
{
    const Bytes whole = info(kNow + 100, "ab", {3}, {4});
    // Every field boundary: end time, content length, content, counts and stars.
    for (std::size_t keep = 0; keep < whole.data.size(); ++keep) {
        // A new interface for each length, so that no field can come from an earlier reply.
        auto* fresh = new JN_ComposeInterface();
        Bytes body;
        body.raw(std::vector<uint8_t>(whole.data.begin(), whole.data.begin() + keep));
        deliver(fresh, 13208, body);
        EXPECT_EQ(fresh->getStopTime(), keep >= 4 ? kNow + 100 : 0u) << keep;
        EXPECT_EQ(fresh->getContent(), keep >= 8 ? "ab" : "") << keep;
        // With 10 bytes the count has arrived but its star has not; the eleventh byte is the 3.
        EXPECT_EQ(fresh->isLuckyGerStar(3), keep >= 11) << keep;
        // The equipment star is the last of the 14 bytes, and the loop stops at 13.
        EXPECT_FALSE(fresh->isLuckyItemStar(4)) << keep;
        fresh->release();
    }
}

TEST_F(ComposeInterface, TheEntranceIsTheComposeEntryAndTakesOnlyTheComposeInterface)
{
    EXPECT_EQ(compose->getFunctionType(), 103);
    QD_LayerWindow* entrance = compose->createEntryDialog();
    ASSERT_NE(dynamic_cast<JN_NodeComposeEntry*>(entrance), nullptr);

    auto* other = new JN_NodeComposeEntry();
    auto* shop = new JN_NormalShopInterface();
    EXPECT_FALSE(other->setDataSource(shop)) << "another feature's interface is refused";
    EXPECT_FALSE(other->setDataSource(nullptr));
    EXPECT_TRUE(other->setDataSource(compose));
    shop->release();
    other->release();
}

TEST_F(ComposeInterface, OtherRepliesAreIgnored)
{
    // The body would be a valid running event under 13208, so only the id can keep it out.
    deliver(compose, 13202, info(kNow + 100, "x", {3}, {3}));
    EXPECT_EQ(compose->getStopTime(), 0u);
    EXPECT_FALSE(compose->isLuckyGerStar(3));
}

}  // namespace
