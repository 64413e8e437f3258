/*
 * Drives the friend manager from both ends: requests are called on it and the frames that reach
 * the test server are compared byte by byte, while replies are built by hand and delivered by
 * message id. The manager is a singleton holding the friend, enemy and add lists plus the energy
 * counters, so each test begins with a fresh instance. Most tests first deliver an 11702 list,
 * because the later gift, deletion and push replies look up friends already stored there.
 * Truncated bodies are delivered as well, and the stored state must then stay as it was.
 */
#include "model/social/QD_FriendManager.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/social/FriendFixture.h"
#include "model/social/QD_DataFriend.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using friendtest::addList;
using friendtest::friendList;
using friendtest::Player;
using testsupport::ByteVector;

class FriendModel : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        // The instance outlives a single test, so it is dropped here; otherwise lists and the time
        // of the last list request would leak from one test into the next.
        QD_FriendManager::destroyInstance();
    }
    void TearDown() override
    {
        // Goes before the base tear-down, the reverse of the order in SetUp, so the manager is
        // gone while the base fixture still stands.
        QD_FriendManager::destroyInstance();
        ChatTest::TearDown();
    }
    QD_FriendManager* friends() { return QD_FriendManager::getInstance(); }
    // Keeps the list's own order, so comparing the result checks sorting as well as membership.
    static std::vector<uint32_t> ids(const QD_FriendManager::List& list)
    {
        std::vector<uint32_t> out;
        for (const QD_DataFriend* f : list) out.push_back(f->getRoleID());
        return out;
    }
};

TEST_F(FriendModel, TheFriendListIsAskedAtMostOnceEveryFiveMinutesOfServerTime)
{
    chattest::serverNow() = 0;
    EXPECT_EQ(friends()->cs_friend_get_list(1), 1) << "the first request goes out even at server time 0";
    // One second short of the 300 needed. The refused call must not restart the interval: if it
    // did, the call at 300 would come one second later and be refused too.
    chattest::serverNow() = 299;
    EXPECT_EQ(friends()->cs_friend_get_list(1), 0);
    chattest::serverNow() = 300;
    EXPECT_EQ(friends()->cs_friend_get_list(1), 1);
    // 200 lies before the last accepted time, 300. The accepted call also makes 200 the new
    // reference, which is why the next call at the same second is refused although it asks for the
    // other type.
    chattest::serverNow() = 200;
    EXPECT_EQ(friends()->cs_friend_get_list(2), 1) << "a clock that went backwards lets it through";
    EXPECT_EQ(friends()->cs_friend_get_list(1), 0) << "either type counts";
    // Of five calls only those made at 0, 300 and 200 reach the server, so the third frame is the
    // one carrying type 2.
    const auto frames = receivedFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].body, (ByteVector{2}));
    EXPECT_EQ(frames[0].id, 11701);
    EXPECT_EQ(frames[0].body, (ByteVector{1}));
}

TEST_F(FriendModel, RequestsCarryTheirRoleIds)
{
    friends()->cs_friend_send_energy(77);
    friends()->cs_friend_give_energy({77});
    friends()->cs_friend_give_all_enargy();
    friends()->cs_friend_delete(1, 77);
    friends()->cs_friend_add(77);
    friends()->cs_friend_explore("Wr");
    friends()->cs_friend_get_add_list();
    const auto frames = receivedFrames(7);
    ASSERT_EQ(frames.size(), 7u);
    using testsupport::FakeGameServer;
    // The leading two bytes give the length of the whole frame, themselves included: 9 here.
    // 0x2DDD is 11741, and role id 77 follows as four bytes, high byte first (0x4D).
    EXPECT_EQ(FakeGameServer::frame(frames[0].id, frames[0].body),
              (ByteVector{0x00, 0x09, 0x00, 0x2D, 0xDD, 0x00, 0x00, 0x00, 0x4D}));
    // The list form puts a 16-bit count before the ids, so one id makes 11 bytes in all; 0x2DE0 is
    // 11744.
    EXPECT_EQ(FakeGameServer::frame(frames[1].id, frames[1].body),
              (ByteVector{0x00, 0x0B, 0x00, 0x2D, 0xE0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x4D}));
    EXPECT_EQ(FakeGameServer::frame(frames[2].id, frames[2].body), (ByteVector{0x00, 0x05, 0x00, 0x2D, 0xE3}));
    EXPECT_EQ(frames[3].id, 11730);
    // The list type takes one byte, ahead of the four-byte role id.
    EXPECT_EQ(frames[3].body, (ByteVector{1, 0, 0, 0, 77}));
    EXPECT_EQ(frames[4].id, 11708);
    EXPECT_EQ(frames[4].body, (ByteVector{0, 0, 0, 77}));
    EXPECT_EQ(frames[5].id, 11720);
    // Text goes out as a 16-bit length followed by its characters.
    EXPECT_EQ(frames[5].body, (ByteVector{0, 2, 'W', 'r'}));
    EXPECT_EQ(frames[6].id, 11706);
    EXPECT_TRUE(frames[6].body.empty());
}

TEST_F(FriendModel, TheListReplyReplacesAListInWireOrderOnlyWhenReadWhole)
{
    Player a, b;
    a.roleId = 1;
    b.roleId = 2;
    b.logout = 500;
    // The last two arguments are the remaining energy collections and their limit, read back below
    // as 3 and 5.
    deliver(friends(), 11702, friendList(1, {a, b}, 3, 5));
    EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(friends()->getGetEnergyLastTimes(), 3);
    EXPECT_EQ(friends()->getLimitGetEnergyTimes(), 5);
    const QD_DataFriend* first = friends()->queryFriendDataByRoleID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Wren");
    EXPECT_EQ(first->getLocation(), "Dock");
    EXPECT_TRUE(first->getIsMale());
    EXPECT_EQ(first->getMonsterTID(), 7) << "the low 16 bits";
    EXPECT_EQ(first->getRank(), 12);
    EXPECT_TRUE(first->getCanGiveEnergy());
    EXPECT_EQ(first->getSendTime(), 99u);
    EXPECT_TRUE(first->isGoldOpenAt(15));
    EXPECT_FALSE(first->isGoldOpenAt(20));
    EXPECT_TRUE(first->isBadgeOpenAt(35));
    EXPECT_EQ(friends()->getFriendLevel(1), 30);
    // Role 9 is not in the list, and the level lookup then falls back to 1.
    EXPECT_EQ(friends()->getFriendLevel(9), 1);

    deliver(friends(), 11702, friendList(2, {b}));
    EXPECT_EQ(ids(friends()->getEnemyList()), (std::vector<uint32_t>{2}));
    EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{1, 2})) << "the enemies' reply";

    // Sets a baseline that differs from the reply cut below in every checked value: one friend
    // against two, 4 against 1, 6 against 2. Any partly applied reply therefore shows.
    deliver(friends(), 11702, friendList(1, {a}, 4, 6));
    const Bytes whole = friendList(1, {a, b}, 1, 2);
    // Tries every proper prefix, from an empty body to one that lacks only its last byte.
    for (size_t keep = 0; keep < whole.data.size(); ++keep) {
        Bytes cut = whole;
        cut.data.resize(keep);
        deliver(friends(), 11702, cut);
        EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{1})) << "cut at " << keep;
        EXPECT_EQ(friends()->getGetEnergyLastTimes(), 4) << keep;
        EXPECT_EQ(friends()->getLimitGetEnergyTimes(), 6) << keep;
    }
    deliver(friends(), 11702, Bytes().u8(1).u16(65535));
    EXPECT_EQ(friends()->getFriendList().size(), 1u) << "a count beyond the body changes nothing";
    // A complete reply with no players is valid and clears the list, unlike the broken ones above.
    deliver(friends(), 11702, friendList(1, {}, 0, 7));
    EXPECT_TRUE(friends()->getFriendList().empty());
    EXPECT_EQ(friends()->getGetEnergyLastTimes(), 0);
    EXPECT_EQ(friends()->getLimitGetEnergyTimes(), 7);
}

TEST_F(FriendModel, TheAddListIsSortedOfflineFirstThenPowerLevelAndRoleIdDescending)
{
    Player online, offlineStrong, offlineWeak, sameA, sameB;
    online.roleId = 1;
    offlineStrong.roleId = 2;
    offlineStrong.logout = 9;
    offlineStrong.power = 9000;
    offlineWeak.roleId = 3;
    offlineWeak.logout = 9;
    offlineWeak.power = 100;
    sameA.roleId = 4;
    sameA.logout = 9;
    sameA.power = 9000;
    sameA.level = 10;
    sameB = sameA;
    sameB.roleId = 5;
    // Traced: the four with logout 9 precede role 1. Among them power 100 (role 3) comes before
    // 9000, so lower power leads. Of the 9000s, level 10 (roles 4 and 5) comes before role 2,
    // which keeps the fixture's default level. Roles 4 and 5 tie on both, and the higher id goes
    // first.
    deliver(friends(), 11707, addList({online, offlineStrong, offlineWeak, sameA, sameB}));
    EXPECT_EQ(ids(friends()->getAddList()), (std::vector<uint32_t>{3, 5, 4, 2, 1}));
    // The reply to an explore request fills the same add list and replaces what 11707 put there.
    deliver(friends(), 11721, addList({online}));
    EXPECT_EQ(ids(friends()->getAddList()), (std::vector<uint32_t>{1}));
    EXPECT_EQ(friends()->getAddList()[0]->getCanAdd(), 1);
}

TEST_F(FriendModel, InvitationDeletionAndGiftRepliesShowTheirTextsAndChangeTheRightFriend)
{
    Player a, b;
    a.roleId = 1;
    b.roleId = 2;
    deliver(friends(), 11702, friendList(1, {a, b}));
    const std::vector<std::pair<uint8_t, std::string>> adds = {
        {1, "成功发送邀请."}, {2, "已经是您的好友."}, {3, "邀请失败,未知原因."}, {4, "你的好友已满."},
        {5, "已经发送过邀请了."}, {6, ""}};
    for (const auto& c : adds) {
        // Clearing before each code keeps the previous code's text from satisfying the next
        // comparison.
        clearPopups();
        deliver(friends(), 11709, Bytes().u8(c.first));
        EXPECT_EQ(toastText(), c.second) << int(c.first);
    }
    clearPopups();
    // Success carries the role id after the code; only that friend's send state moves to 2, while
    // friend 1 stays at 1. The failure below has no id at all.
    deliver(friends(), 11742, Bytes().u8(1).u32(2));
    EXPECT_EQ(toastText(), "赠送体力成功");
    EXPECT_EQ(friends()->queryFriendDataByRoleID(2)->getCanSendEnergy(), 2);
    EXPECT_EQ(friends()->queryFriendDataByRoleID(1)->getCanSendEnergy(), 1);
    clearPopups();
    deliver(friends(), 11742, Bytes().u8(2));
    EXPECT_EQ(toastText(), "对方已经不是你的好友");

    clearPopups();
    // Layout: result 0, a 16-bit count, that many role ids, then the collections left today. With
    // a single id a toast is shown, while the two ids further down bring up a box with total and
    // remainder.
    deliver(friends(), 11745, Bytes().u8(0).u16(1).u32(1).u8(2));
    EXPECT_EQ(toastText(), "获得1点体力并回赠好友1点体力");
    EXPECT_FALSE(friends()->queryFriendDataByRoleID(1)->getCanGiveEnergy());
    EXPECT_TRUE(friends()->queryFriendDataByRoleID(2)->getCanGiveEnergy());
    EXPECT_EQ(friends()->getGetEnergyLastTimes(), 2);
    clearPopups();
    deliver(friends(), 11745, Bytes().u8(0).u16(2).u32(1).u32(2).u8(1));
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"领取成功", "总共领取了2点体力,今天剩余领取次数1"}));
    clearPopups();
    deliver(friends(), 11745, Bytes().u8(3));
    EXPECT_EQ(toastText(), "没有可领取的体力");

    // Marks friend 2 as having energy to collect again, after the two-friend reply above listed
    // that friend.
    deliver(friends(), 11743, Bytes().u32(2));
    EXPECT_TRUE(friends()->queryFriendDataByRoleID(2)->getCanGiveEnergy());
    deliver(friends(), 11746, Bytes().u32(2).u8(0));
    EXPECT_EQ(friends()->queryFriendDataByRoleID(2)->getCanSendEnergy(), 0);
    deliver(friends(), 20230, Bytes().u32(2).u32(777));
    // Only the low 16 bits of the monster value are kept: 0x30009 reads back as 9.
    deliver(friends(), 20231, Bytes().u32(2).u32(0x30009).u16(4));
    deliver(friends(), 20232, Bytes().u32(2).u32(1).u32(2).u32(3).u32(4));
    deliver(friends(), 20232, Bytes().u32(9).u32(1).u32(2).u32(3).u32(4));  // not a friend: ignored
    const QD_DataFriend* two = friends()->queryFriendDataByRoleID(2);
    EXPECT_EQ(two->getMatingCoolSecond(), 777u);
    EXPECT_EQ(two->getMonsterTID(), 9);
    EXPECT_EQ(two->getRank(), 4);
    EXPECT_EQ(two->getEndBadge(), 4u);

    clearPopups();
    // Result, list type and role id, in that order. The 11732 message further down has no result
    // byte and starts with the list type.
    deliver(friends(), 11731, Bytes().u8(1).u8(1).u32(1));
    EXPECT_EQ(toastText(), "删除成功.");
    EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{2}));
    clearPopups();
    deliver(friends(), 11731, Bytes().u8(0));
    EXPECT_EQ(toastText(), "删除失败,未知原因.");
    deliver(friends(), 11732, Bytes().u8(2).u32(2));
    EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{2})) << "only list type 1 acts";
    deliver(friends(), 11732, Bytes().u8(1).u32(2));
    EXPECT_TRUE(friends()->getFriendList().empty());
}

TEST_F(FriendModel, ANewFriendIsSortedIntoTheListAndAnEnemyKeepsItsShortRecord)
{
    Player a, b;
    a.roleId = 1;
    a.power = 100;
    b.roleId = 2;
    b.power = 50;
    deliver(friends(), 11702, friendList(1, {a}));
    Bytes push;
    push.u8(1);
    b.full(push);
    deliver(friends(), 11740, push);
    // Appending would give {1, 2}. Power 50 goes ahead of power 100, so the pushed friend lands in
    // front, in line with the add list's order.
    EXPECT_EQ(ids(friends()->getFriendList()), (std::vector<uint32_t>{2, 1}));
    Bytes enemy;
    enemy.u8(2);
    // An enemy push carries a shorter record than a friend push, so the leading type byte decides
    // how much is read.
    a.head6(enemy);
    deliver(friends(), 11740, enemy);
    EXPECT_EQ(ids(friends()->getEnemyList()), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(friends()->isListed(QD_FriendManager::kEnemyList, 1));
    Bytes cut;
    cut.u8(1).u32(5);
    deliver(friends(), 11740, cut);
    EXPECT_EQ(friends()->getFriendList().size(), 2u) << "a record cut short is not kept";
}

TEST_F(FriendModel, RepliesCutShortChangeNothing)
{
    Player a, b;
    a.roleId = 1;
    b.roleId = 2;
    deliver(friends(), 11702, friendList(1, {a, b}, 3, 5));
    deliver(friends(), 11707, addList({a}));
    const Bytes adds = addList({a, b});
    for (size_t keep = 0; keep < adds.data.size(); ++keep) {
        Bytes cut = adds;
        cut.data.resize(keep);
        deliver(friends(), 11721, cut);
        EXPECT_EQ(ids(friends()->getAddList()), (std::vector<uint32_t>{1})) << keep;
    }
    // Twelve bytes when whole. A body of 11 lacks only the remaining count yet already names both
    // friends, so the flags may change only after everything has been read.
    const Bytes take = Bytes().u8(0).u16(2).u32(1).u32(2).u8(0);
    for (size_t keep = 1; keep < take.data.size(); ++keep) {
        Bytes cut = take;
        cut.data.resize(keep);
        clearPopups();
        deliver(friends(), 11745, cut);
        EXPECT_TRUE(friends()->queryFriendDataByRoleID(1)->getCanGiveEnergy()) << keep;
        EXPECT_EQ(friends()->getGetEnergyLastTimes(), 3) << keep;
        EXPECT_EQ(toastText(), "") << keep;
    }
    clearPopups();
    // Announces a successful deletion from list 1 but lacks the role id: no text appears and both
    // friends stay.
    deliver(friends(), 11731, Bytes().u8(1).u8(1));
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(friends()->getFriendList().size(), 2u);
}

}  // namespace
