// The Home Land interface against the fake game server: the registry's
// function 401, its requests, the loading requests, the opening level, a
// friend's visit, the handlers that keep the steads, pet marks and log list
// current, replies cut short, and the entrance on the home screen.

#include "features/home/JN_HomeLandInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "Common/SocketClient.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadError.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_NodeHomeLandEntry.h"
#include "model/main/JN_FunctionConfigure.h"
#include "features/main/JN_LayerHome.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"

namespace {

using hometest::Body;
using hometest::ByteVector;
using mainscenetest::deliver;

// Fixture for tests that drive the interface in two ways. `deliver` hands a body to the interface
// itself, while `server.push` sends it through the connection and needs `pumpUntil` before the
// result can be checked. The second way is used where registration, order of receivers or the
// waiting indicator matters. The body builders write wire bytes in field order, so a changed reply
// layout must be changed here too. Generals, role level and function table live in singletons that
// the tests write to directly.
class HomeLandInterfaceTest : public hometest::HomeLandTest {
protected:
    void TearDown() override
    {
        // One test loads its own functions.xml into this singleton. Dropping the instance after
        // each test keeps that table's limit level from reaching the next one.
        JN_FunctionConfigure::destroyInstance();
        HomeLandTest::TearDown();
    }
    // Body of a 20206 reply: the information block followed by the machines, with nothing in
    // front.
    static ByteVector steadBody(const hometest::Information& info, const std::vector<hometest::Machine>& machines)
    {
        Body b;
        hometest::stead(b, info, machines);
        return b.bytes;
    }
    // Body of a 20208 reply: the same stead layout as 20206, but with the role id as a u32 in
    // front. Apart from the name, the information keeps its defaults.
    static ByteVector friendBody(uint32_t roleId, const std::string& name,
                                 const std::vector<hometest::Machine>& machines)
    {
        Body b;
        b.u32(roleId);
        hometest::Information info;
        info.name = name;
        hometest::stead(b, info, machines);
        return b.bytes;
    }
    // Puts a general into the player's list so that a pet uid can find it. The array retains what
    // it is given, so the release gives up the reference from `new` and leaves the array as owner.
    static void ownGeneral(uint64_t uid)
    {
        auto* ger = new GerData();
        ger->setGerID(uid);
        ger->setGerTypeID(10);
        QD_GerManager::getInstance()->getGerDataArray()->addObject(ger);
        ger->release();
    }
    // Reads the mark from the general itself, not from the stead. The lookup's result is
    // dereferenced directly, so the uid must be one added through `ownGeneral`.
    static bool marked(uint64_t uid) { return QD_GerManager::getInstance()->getGerDataByUID(uid)->getIsHomelandGer(); }
};

TEST_F(HomeLandInterfaceTest, TheRegistryHoldsTheRealInterfaceAndLoadingAsksForTheSteadAndTheLogs)
{
    JN_HomeLandInterface* home = homeland();
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(401, home->getFunctionType());
    EXPECT_TRUE(home->allowShow());
    // Comparing whole vectors makes the order and the length of `kReplies` part of the check:
    // adding, dropping or moving an id fails here.
    EXPECT_EQ((std::vector<int>{20206, 20208, 20221, 20222, 20224, 20225, 20227, 20219, 20210, 20217}),
              std::vector<int>(std::begin(JN_HomeLandInterface::kReplies), std::end(JN_HomeLandInterface::kReplies)));

    hometest::Information info;
    info.name = "Me";
    info.energyTimes = 4;
    // Both answers are set up before `onLoadingScene`, so they are ready when the requests reach
    // the server.
    server.answer(20205, 20206, steadBody(info, {{1, 30001, 5000}, {2}}));
    Body logs;
    logs.u16(2);
    hometest::log(logs, {"Ann", 1, 1, "", 3, 1700000000u});
    hometest::log(logs, {"Bo", 2, 0, "Pip", 4, 1700000100u});
    server.answer(20226, 20227, logs.bytes);
    home->onLoadingScene();
    ASSERT_EQ((std::vector<uint16_t>{20205, 20226}), sentIds(2));
    EXPECT_EQ(ByteVector{}, sentBody(20205));
    EXPECT_EQ(ByteVector{}, sentBody(20226));

    // The two replies are separate messages, so the wait needs both counts. Checking after only
    // one had arrived could read a list that is still empty.
    ASSERT_TRUE(pumpUntil([&] { return home->getLogs()->count() == 2 && home->getSelfStead()->m_pMachines->count() == 2; }));
    EXPECT_EQ("Me", home->getSelfHomeLandInfo()->getRoleName());
    EXPECT_EQ(4, home->getSelfHomeLandInfo()->getEnergyTimes());
    // Bo is second on the wire and last in the list, so logs are stored in wire order, oldest
    // first.
    EXPECT_EQ("Bo", static_cast<JN_HomeSteadLog*>(home->getLogs()->lastObject())->getRoleName());
}

TEST_F(HomeLandInterfaceTest, TheRegistrysLoadingAsksForTheSteadThenTheLogs)
{
    ASSERT_NE(nullptr, homeland());
    // Loading goes through the registry here, and other functions may send requests of their own.
    // The test therefore searches for the two ids instead of comparing the whole list.
    JN_FunctionManager::getInstance()->onLoadingScene();
    const std::vector<uint16_t> sent = sentSoFar();
    const auto stead = std::find(sent.begin(), sent.end(), 20205);
    const auto logs = std::find(sent.begin(), sent.end(), 20226);
    ASSERT_NE(sent.end(), stead);
    ASSERT_NE(sent.end(), logs);
    // Adjacent positions show that the log request directly follows the stead request. The two
    // asserts above must come first, because stepping past an end iterator is not allowed.
    EXPECT_EQ(stead + 1, logs);
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 20205));
}

TEST_F(HomeLandInterfaceTest, RequestsCarryTheirBodies)
{
    // Each byte of this id differs, so the body shows the byte order: 0x01020304 must arrive as 1,
    // 2, 3, 4, the high byte first. The 64-bit uid below does the same with eight bytes.
    JN_HomeLandInterface::cs_homestead_get_friend_info(0x01020304);
    JN_HomeLandInterface::cs_homestead_unlock_machine(3);
    JN_HomeLandInterface::cs_homestead_uproot_seed(4);
    JN_HomeLandInterface::cs_homestead_harvest(5);
    JN_HomeLandInterface::cs_homestead_seeding(6, 30002);
    JN_HomeLandInterface::cs_homestead_change_ger(0x0102030405060708ull);
    JN_HomeLandInterface::cs_homestead_mating(7001);
    JN_HomeLandInterface::cs_homestead_addenergy(7002, 2);
    JN_HomeLandInterface::cs_homestead_get_friend_log(7003);
    ASSERT_EQ((std::vector<uint16_t>{20207, 20209, 20211, 20213, 20215, 20218, 20220, 20223, 20228}), sentIds(9));
    EXPECT_EQ((ByteVector{1, 2, 3, 4}), sentBody(20207));
    EXPECT_EQ((ByteVector{3}), sentBody(20209));
    EXPECT_EQ((ByteVector{4}), sentBody(20211));
    EXPECT_EQ((ByteVector{5}), sentBody(20213));
    // Machine number in one byte, then the seed type in two: 30002 is 0x7532, sent as 0x75, 0x32.
    EXPECT_EQ((ByteVector{6, 0x75, 0x32}), sentBody(20215));
    EXPECT_EQ((ByteVector{1, 2, 3, 4, 5, 6, 7, 8}), sentBody(20218));
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59}), sentBody(20220));
    // Role id in four bytes, 7002 being 0x00001b5a, then the machine number 2 in one byte.
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x5a, 2}), sentBody(20223));
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x5b}), sentBody(20228));
}

TEST_F(HomeLandInterfaceTest, TheLimitLevelDecidesWhetherTheEntranceOpens)
{
    // Function 401 at level 20 in the downloaded function table.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<functions resource=\"images/function/function.plist\">\n"
                      "  <function type=\"401\" level=\"20\" name=\"家园\" enable=\"fn_401_on.png\" disable=\"fn_401_off.png\""
                      " activateccbi=\"\" openlable=\"fn_401_name_on.png\" closelable=\"fn_401_name_off.png\" des=\"家园\"/>\n"
                      "</functions>\n";
    // The table must be in place and the old configuration destroyed before `homeland()` is asked
    // for its limit level; a configuration already loaded would keep the earlier level.
    table("functions.xml", xml);
    JN_FunctionConfigure::destroyInstance();
    JN_HomeLandInterface* home = homeland();
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(20, home->getConfigure()->getLimitLevel());

    // 19 and 20 are the two sides of the limit: one level below is refused, and the limit level
    // itself already opens.
    QD_RoleData::getInstance()->setLevel(19);
    EXPECT_FALSE(home->isOpened());
    home->onEntryClicked(nullptr);
    EXPECT_EQ("20级开启", toastText());

    // The refusal's toast is taken away first. Otherwise the empty text expected at the end could
    // not show that the second click raised no toast.
    if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    QD_RoleData::getInstance()->setLevel(20);
    EXPECT_TRUE(home->isOpened());
    home->onEntryClicked(nullptr);
    EXPECT_EQ("", toastText());
}

TEST_F(HomeLandInterfaceTest, AVisitWaitsForTheFriendsSteadAndEachVisitOverwritesIt)
{
    JN_HomeLandInterface* home = homeland();
    // The visit sends 20207 and raises the waiting indicator at once; the friend's stead is filled
    // only when 20208 arrives.
    home->goFriendStead(7001);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20207}), sentIds(1));
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59}), sentBody(20207));

    ASSERT_TRUE(server.push(20208, friendBody(7001, "Pal", {{1, 30001, 900}, {2}})));
    ASSERT_TRUE(pumpUntil([&] { return home->getFriendStead()->getRoleID() == 7001; }));
    EXPECT_FALSE(waiting());
    EXPECT_EQ("Pal", home->getFriendStead()->m_pInformation->getRoleName());
    EXPECT_EQ(2u, home->getFriendStead()->m_pMachines->count());

    // Between visits the registration is dropped: a pushed 20208 goes unread.
    {
        // The probe counts the message as it is dispatched. Without it, the role id could still be
        // 7001 merely because the push had not arrived yet.
        hometest::ReplyProbe probe(20208);
        ASSERT_TRUE(server.push(20208, friendBody(7998, "Stray", {})));
        ASSERT_TRUE(pumpUntil([&] { return probe.count() == 1; }));
        EXPECT_EQ(7001u, home->getFriendStead()->getRoleID());
    }

    home->goFriendStead(7002);
    home->goFriendStead(7002);  // registering twice is harmless
    ASSERT_TRUE(server.push(20208, friendBody(7002, "Second", {{3}})));
    ASSERT_TRUE(pumpUntil([&] { return home->getFriendStead()->getRoleID() == 7002; }));
    EXPECT_EQ("Second", home->getFriendStead()->m_pInformation->getRoleName());
    // One machine, not three: a new visit replaces the earlier friend's two machines. The highest
    // unlocked number is then 3 although the list holds a single machine, so it comes from the
    // machine's number and not from the count.
    ASSERT_EQ(1u, home->getFriendStead()->m_pMachines->count());
    EXPECT_EQ(3, home->getFriendStead()->getMaxMunberUnlocked());
}

TEST_F(HomeLandInterfaceTest, ARefusedVisitClosesTheIndicatorAndSaysWhyAtOnce)
{
    JN_HomeLandInterface* home = homeland();
    // No main window is open: the interface alone answers the refusal.
    size_t sent = 0;
    // The second round also shows that a refused visit leaves the interface able to start another.
    // `sent` grows with each round because `sentIds` counts from the start of the test.
    for (uint8_t code : {uint8_t{3}, uint8_t{4}}) {
        home->goFriendStead(7001);
        ASSERT_TRUE(waiting());
        ASSERT_EQ(20207, sentIds(++sent).back());
        const std::vector<uint16_t> asked = SocketClient::getInstance()->awaitedReplyIds();
        // While the visit is open, 20208 is awaited exactly once. This is the state that the
        // refusal has to undo, checked again at the end of the round.
        ASSERT_EQ(1, std::count(asked.begin(), asked.end(), 20208));
        ASSERT_TRUE(server.push(20204, {code}));
        // No game time passes while the refusal travels: only the refusal
        // can close the indicator (its own time-out cannot).
        ASSERT_TRUE(pumpStillUntil([&] { return !waiting(); })) << int(code);
        EXPECT_EQ(getHomeSteadError(code), toastText());
        const std::vector<uint16_t> awaited = SocketClient::getInstance()->awaitedReplyIds();
        EXPECT_EQ(0, std::count(awaited.begin(), awaited.end(), 20208)) << "the refusal answers the visit";
    }

    // After a refusal neither a late stead nor a later refusal is the visit's.
    {
        hometest::ReplyProbe probe(20208);
        ASSERT_TRUE(server.push(20208, friendBody(7001, "Late", {})));
        ASSERT_TRUE(pumpUntil([&] { return probe.count() == 1; }));
        // No stead was ever accepted in this test, so 7001 could only come from the late push.
        EXPECT_NE(7001u, home->getFriendStead()->getRoleID());
    }
    {
        // With no visit open, code 8 must not be turned into a toast. The probe makes sure the
        // refusal has been dispatched before the text is read.
        hometest::ReplyProbe probe(20204);
        ASSERT_TRUE(server.push(20204, {8}));
        ASSERT_TRUE(pumpUntil([&] { return probe.count() == 1; }));
        EXPECT_NE(getHomeSteadError(8), toastText());
    }
}

TEST_F(HomeLandInterfaceTest, ThePetMarkFollowsTheOwnSteadAndThePetChange)
{
    JN_HomeLandInterface* home = homeland();
    // All three generals are owned from the start, so a mark that stays on the old pet can be told
    // apart from one that moved.
    for (uint64_t uid : {11u, 12u, 13u}) ownGeneral(uid);
    hometest::Information info;
    info.monsterUid = 11;
    info.monsterType = 10;
    // The first stead sets the mark on 11. Later steads are compared with the uid stored here,
    // which is how the old pet's mark gets removed.
    deliver(home, 20206, steadBody(info, {{1}}));
    EXPECT_TRUE(marked(11));

    info.monsterUid = 12;
    deliver(home, 20206, steadBody(info, {{1}}));
    EXPECT_FALSE(marked(11));
    EXPECT_TRUE(marked(12));

    // The same uid changes no mark.
    QD_GerManager::getInstance()->setGerInHomeLand(12, false);
    deliver(home, 20206, steadBody(info, {{1}}));
    EXPECT_FALSE(marked(12));
    // Puts the mark back so that the next stead, with uid 0 for no pet, has something to clear.
    QD_GerManager::getInstance()->setGerInHomeLand(12, true);

    info.monsterUid = 0;
    deliver(home, 20206, steadBody(info, {{1}}));
    EXPECT_FALSE(marked(12));
    EXPECT_FALSE(marked(11));

    // 20219 moves the mark and stores only the uid.
    deliver(home, 20219, Body().u64(13).bytes);
    EXPECT_TRUE(marked(13));
    EXPECT_EQ(13u, home->getSelfHomeLandInfo()->getMonsterUID());
    // The pet is now 13, but the type is still the 10 that came with the last stead, since 20219
    // carries no type.
    EXPECT_EQ(10, home->getSelfHomeLandInfo()->getMonsterTypeId());
    deliver(home, 20219, Body().u64(11).bytes);
    EXPECT_FALSE(marked(13));
    EXPECT_TRUE(marked(11));
    deliver(home, 20219, Body().u64(0).bytes);
    EXPECT_FALSE(marked(11));
    EXPECT_EQ(0u, home->getSelfHomeLandInfo()->getMonsterUID());
    // A uid naming no owned general marks nothing and is stored.
    deliver(home, 20219, Body().u64(99).bytes);
    // Only the stored uid can be checked, because no general 99 exists to ask for its mark.
    EXPECT_EQ(99u, home->getSelfHomeLandInfo()->getMonsterUID());
}

TEST_F(HomeLandInterfaceTest, UnlockAppendsAndThePushUpdatesOnlyAnOwnMachine)
{
    JN_HomeLandInterface* home = homeland();
    deliver(home, 20206, steadBody({}, {{1}, {2}}));

    // A window registered after the interface sees the machine appended.
    JN_HomeLandInterface::cs_homestead_unlock_machine(3);
    ASSERT_EQ((std::vector<uint16_t>{20209}), sentIds(1));
    unsigned int seen = 0;
    {
        // The count is taken inside the probe's callback, at the moment a later receiver runs.
        // Read after pumping, it would be 3 whichever of the two had run first.
        hometest::ReplyProbe probe(20210, [&] { seen = home->getSelfStead()->m_pMachines->count(); });
        Body unlocked;
        hometest::machine(unlocked, {3});
        ASSERT_TRUE(server.push(20210, unlocked.bytes));
        ASSERT_TRUE(pumpUntil([&] { return probe.count() == 1; }));
    }
    EXPECT_EQ(3u, seen);
    EXPECT_EQ(3, home->getSelfStead()->getMaxMunberUnlocked());
    // An empty unlock reply appends nothing.
    deliver(home, 20210, {});
    EXPECT_EQ(3u, home->getSelfStead()->m_pMachines->count());

    // Order on the wire: machine number, seed type, four 32-bit values, then the mature flag.
    // Harvest is the second of the four, and 480 stands alone among zeros so that a shifted read
    // is noticed.
    deliver(home, 20217, Body().u8(2).u16(30002).u32(0).u32(480).u32(0).u32(0).u8(1).bytes);
    JN_HomeSteadMachine* two = home->getSelfStead()->queryHomeSteadMachineByNumber(2);
    EXPECT_TRUE(two->isMature());
    EXPECT_EQ(480u, two->getHarvest());
    // Number 6 is not in the stead. Unlike 20210, this push never appends, so the list stays at
    // three and the lookup gives null.
    deliver(home, 20217, Body().u8(6).u16(30002).u32(0).u32(480).u32(0).u32(0).u8(1).bytes);
    EXPECT_EQ(3u, home->getSelfStead()->m_pMachines->count());
    EXPECT_EQ(nullptr, home->getSelfStead()->queryHomeSteadMachineByNumber(6));
}

TEST_F(HomeLandInterfaceTest, FusionRepliesFillTheOwnAndTheFriendsInformation)
{
    JN_HomeLandInterface* home = homeland();
    deliver(home, 20206, steadBody({}, {{1}}));
    // Own times 2, two rewards skipped, a role id not compared, the friend's cool second and add.
    deliver(home, 20221, Body().u8(2).u16(2).u8(1).u32(100).u8(3).u32(5).u32(424242).u32(5000).u8(7).bytes);
    EXPECT_EQ(2, home->getSelfHomeLandInfo()->getMatingTimes());
    EXPECT_EQ(5000u, home->getFriendStead()->m_pInformation->getMatingCoolSecond());
    EXPECT_EQ(7, home->getFriendStead()->m_pInformation->getMatingAdd());
    // The own cool second stays 0, because 20221 writes that value to the friend's information.
    // The 20222 push below writes it to the player's own.
    EXPECT_EQ(0u, home->getSelfHomeLandInfo()->getMatingCoolSecond());

    Body push;
    hometest::log(push, {"Bo", 2, 0, "Pip", 4, 1700000000u});
    push.u32(6000).u8(9);
    deliver(home, 20222, push.bytes);
    ASSERT_EQ(1u, home->getLogs()->count());
    EXPECT_EQ("Pip", static_cast<JN_HomeSteadLog*>(home->getLogs()->objectAtIndex(0))->getMonsterName());
    EXPECT_EQ(6000u, home->getSelfHomeLandInfo()->getMatingCoolSecond());
    EXPECT_EQ(9, home->getSelfHomeLandInfo()->getMatingAdd());
}

TEST_F(HomeLandInterfaceTest, ChargesReadEnergyAndStopTimeInTheirOwnOrders)
{
    JN_HomeLandInterface* home = homeland();
    // Both steads hold machines 1 and 2, so a charge written to the wrong stead would show up
    // under the same number.
    deliver(home, 20206, steadBody({"Me", 5}, {{1, 30001, 9000}, {2}}));
    home->goFriendStead(7001);
    deliver(home, 20208, friendBody(7001, "Pal", {{1, 30001, 9000}, {2, 30002, 9000}}));

    // Another friend's charge answer changes nothing.
    deliver(home, 20224, Body().u32(7002).u8(2).u8(1).u32(10).u32(2000).u16(0).bytes);
    EXPECT_EQ(5, home->getSelfHomeLandInfo()->getEnergyTimes());
    EXPECT_EQ(0u, home->getFriendStead()->queryHomeSteadMachineByNumber(2)->getAddEnergy());

    // The visited friend's: energy first, then the stop time.
    deliver(home, 20224, Body().u32(7001).u8(2).u8(4).u32(10).u32(2000).u16(0).bytes);
    // Two owners change in one reply: the remaining energy times belong to the player, the energy
    // and stop time to the friend's machine.
    EXPECT_EQ(4, home->getSelfHomeLandInfo()->getEnergyTimes());
    EXPECT_EQ(10u, home->getFriendStead()->queryHomeSteadMachineByNumber(2)->getAddEnergy());
    EXPECT_EQ(2000u, home->getFriendStead()->queryHomeSteadMachineByNumber(2)->getAddEnergyStopTime());
    EXPECT_EQ(0u, home->getSelfStead()->queryHomeSteadMachineByNumber(2)->getAddEnergy());

    // The owner's push: the log, then the stop time before the energy.
    Body push;
    push.u8(1);
    hometest::log(push, {"Pal", 1, 1, "", 6, 1700000000u});
    // Stop time 3000 and energy 6 are far apart on purpose: read in the order of 20224, they would
    // land in each other's fields.
    push.u32(3000).u32(6);
    deliver(home, 20225, push.bytes);
    JN_HomeSteadMachine* one = home->getSelfStead()->queryHomeSteadMachineByNumber(1);
    EXPECT_EQ(3000u, one->getAddEnergyStopTime());
    EXPECT_EQ(6u, one->getAddEnergy());
    ASSERT_EQ(1u, home->getLogs()->count());
    EXPECT_EQ("Pal", static_cast<JN_HomeSteadLog*>(home->getLogs()->objectAtIndex(0))->getRoleName());

    // A machine the stead lacks: the log is still added, no machine changes.
    Body lacking;
    lacking.u8(5);
    hometest::log(lacking, {"Pal", 1, 5, "", 6, 1700000000u});
    lacking.u32(4000).u32(8);
    deliver(home, 20225, lacking.bytes);
    // The log is added before the machine is looked up or regardless of the result, so the list
    // grows to two while machine 1 keeps its stop time of 3000.
    EXPECT_EQ(2u, home->getLogs()->count());
    EXPECT_EQ(3000u, one->getAddEnergyStopTime());
}

TEST_F(HomeLandInterfaceTest, TheLogListAppendsAndKeepsTheLastNineteen)
{
    JN_HomeLandInterface* home = homeland();
    Body first;
    first.u16(5);
    for (int i = 0; i < 5; ++i) hometest::log(first, {"L" + std::to_string(i), 1, 1, "", 1, 1700000000u});
    deliver(home, 20227, first.bytes);
    ASSERT_EQ(5u, home->getLogs()->count());
    Body second;
    second.u16(20);
    for (int i = 5; i < 25; ++i) hometest::log(second, {"L" + std::to_string(i), 1, 1, "", 1, 1700000000u});
    deliver(home, 20227, second.bytes);
    // 5 and 20 logs make 25. The six oldest, L0 to L5, are dropped, which leaves L6 to L24.
    ASSERT_EQ(19u, home->getLogs()->count());
    EXPECT_EQ("L6", static_cast<JN_HomeSteadLog*>(home->getLogs()->objectAtIndex(0))->getRoleName());
    EXPECT_EQ("L24", static_cast<JN_HomeSteadLog*>(home->getLogs()->lastObject())->getRoleName());

    // A count of 65535 over two logs and a cut third adds two.
    Body big;
    big.u16(65535);
    hometest::log(big, {"X1"});
    hometest::log(big, {"X2"});
    // The third log announces a name of 9 bytes and supplies one. Reading must stop there instead
    // of following the count of 65535.
    big.u16(9).u8('x');
    deliver(home, 20227, big.bytes);
    // 19 and 2 make 21, so the two oldest go and the size is 19 again. X1 is then at index 17 and
    // X2 at 18.
    EXPECT_EQ(19u, home->getLogs()->count());
    EXPECT_EQ("X2", static_cast<JN_HomeSteadLog*>(home->getLogs()->lastObject())->getRoleName());
    EXPECT_EQ("X1", static_cast<JN_HomeSteadLog*>(home->getLogs()->objectAtIndex(17))->getRoleName());
}

TEST_F(HomeLandInterfaceTest, RepliesCutAtEveryByteNeverBuildFromMissingBytes)
{
    JN_HomeLandInterface* home = homeland();
    Body log;
    hometest::log(log, {"Ann", 1, 1, "", 1, 1700000000u});
    Body logs;
    logs.u16(3);
    for (int i = 0; i < 3; ++i) hometest::log(logs, {"Ann"});
    // One complete body for each id; the loop cuts them. Where a count comes first, as in 20227, a
    // cut leaves it promising more entries than the bytes hold.
    const std::pair<uint16_t, ByteVector> replies[] = {
            {20206, steadBody({"Me"}, {{1}, {2}, {3}})},
            {20208, friendBody(7001, "Pal", {{1}, {2}})},
            {20210, Body().u8(4).u16(1).u32(2).u32(3).u32(4).u32(5).u8(6).bytes},
            {20217, Body().u8(1).u16(1).u32(2).u32(3).u32(4).u32(5).u8(6).bytes},
            {20219, Body().u64(0).bytes},
            {20221, Body().u8(1).u16(1).u8(1).u32(5).u32(7001).u32(9).u8(1).bytes},
            {20222, Body(log).u32(1).u8(1).bytes},
            {20224, Body().u32(7001).u8(1).u8(1).u32(1).u32(1).u16(0).bytes},
            {20225, Body().u8(1).bytes},
            {20227, logs.bytes},
    };
    for (const auto& [id, body] : replies) {
        // `<=` lets the last round deliver the whole body, so cuts of 0 bytes up to the full size
        // are covered.
        for (size_t cut = 0; cut <= body.size(); ++cut) {
            // Each round starts again from two own machines, so results do not pile up. The limit
            // of three below allows for one machine appended by 20210 or the three of a full
            // 20206.
            deliver(home, 20206, steadBody({"Me"}, {{1}, {2}}));
            // The friend's stead is set straight: each 20208 opens a base window.
            SerBuffer visit = hometest::bufferOf(friendBody(7001, "Pal", {{1}, {2}}));
            home->getFriendStead()->read(&visit);
            deliver(home, id, ByteVector(body.begin(), body.begin() + cut));
            EXPECT_LE(home->getSelfStead()->m_pMachines->count(), 3u) << id << " cut " << cut;
            EXPECT_LE(home->getFriendStead()->m_pMachines->count(), 2u) << id << " cut " << cut;
            // The log list is not reset between rounds, so it keeps growing over the cuts and the
            // cap of 19 is what bounds it.
            EXPECT_LE(home->getLogs()->count(), 19u) << id << " cut " << cut;
            if (id == 20208) frame();  // the base windows the cut 20208s opened go
        }
    }
}

TEST_F(HomeLandInterfaceTest, TheEntranceTakesOnlyTheHomeLandAndStandsOnTheHomeScreen)
{
    JN_HomeLandInterface* home = homeland();
    auto* entry = dynamic_cast<JN_NodeHomeLandEntry*>(home->createEntryDialog());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(home, entry->getFunction());
    EXPECT_FALSE(entry->setDataSource(JN_FunctionManager::getInstance()->queryFunctionByType<
                                      NSGameFunction::CCFunctionInterface>(303)));
    // A refused source also clears the one set before, so the entrance does not keep pointing at
    // the Home Land after a failed call.
    EXPECT_EQ(nullptr, entry->getFunction());
    EXPECT_TRUE(entry->setDataSource(home));
    EXPECT_EQ(home, entry->getFunction());

    // The level is set before the main scene is built. At 18 the entrance has to be enabled, while
    // the table written by the limit level test asks for 20.
    QD_RoleData::getInstance()->setLevel(18);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    auto* page = dynamic_cast<JN_LayerHome*>(main->getMainLayer());
    ASSERT_NE(nullptr, page);
    engine::CCNode* slot = page->getSlot("node_homeland");
    ASSERT_NE(nullptr, slot);
    // Exactly one child means the entrance was put into its slot once, and it makes the access to
    // index 0 below valid.
    ASSERT_EQ(1u, slot->getChildrenCount());
    auto* shown = dynamic_cast<JN_NodeHomeLandEntry*>(static_cast<engine::CCNode*>(slot->getChildren()->objectAtIndex(0)));
    ASSERT_NE(nullptr, shown);
    EXPECT_TRUE(shown->isEnabled());
}

}  // namespace
