// The Home Land configuration read from "xml/homeland.xml": picture names,
// machine, seed, bonus and product rows, the output rule and the opening
// level from function 401's row; missing and malformed files.

#include "model/home/JN_HomeLandConfigure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/Game/features/home/HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "model/home/JN_HomeLandMachineCfg.h"
#include "model/home/JN_HomeLandSeedCfg.h"
#include "model/home/JN_HomelandProduct.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "support/LogCapture.h"

namespace {

// The file carries its edge cases with it: machine 2 appears twice, its first row lacks the
// collecting animations, one price is not a number, and one seed has type 2, which is neither coin
// (1) nor reputation (3). The star values 10 and 77 stand out so that a shifted index is noticed.
const char kSmall[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<HomeLand>
  <Machines resource="images/homeland/homeland.plist" normal="n.png" lock="l.png" productingCoin="pc.png"
            productingReputation="pr.png" matureCoin="mc.png" matureReputation="mr.png">
    <Machine Number="1" needLevel="10" needDiamond="0" normalAni="idle" collectCoinAni="cc" collectReputation="cr"
             AddEnergyRewardCoinAni="rc" addEnergyRewardReputationAni="rr"/>
    <Machine Number="2" needLevel="30" needDiamond="200" normalAni="idle2"/>
    <Machine Number="2" needLevel="99" needDiamond="999"/>
  </Machines>
  <Seeds>
    <Seed typeid="30001" type="1" ripeTime="600" price="0" productIcon="coin.png"/>
    <Seed typeid="30002" type="1" ripeTime="3600" price="50" productIcon="coin.png"/>
    <Seed typeid="30101" type="3" ripeTime="1800" price="x" productIcon="rep.png"/>
    <Seed typeid="30201" type="2" ripeTime="60" price="1" productIcon="odd.png"/>
  </Seeds>
  <MonsterAddPersent s1="1" s2="2" s3="3" s4="10" s5="5" s6="6" s7="77"/>
  <Products>
    <Product level="10" basecoin="50" basereputation="5"/>
    <Product level="20" basecoin="100" basereputation="10"/>
    <Product level="30" basecoin="150" basereputation="15"/>
  </Products>
</HomeLand>
)";

// Tests write their xml with the kit's table function and read it through a new configure object.
// The function table is a cached singleton, so it is destroyed whenever its file changes and again
// at the end, or one test's opening level would reach the next.
class HomeLandConfigureTest : public hometest::HomeLandTest {
protected:
    void TearDown() override
    {
        if (m_configure) m_configure->release();
        JN_FunctionConfigure::destroyInstance();
        HomeLandTest::TearDown();
    }
    JN_HomeLandConfigure* read(const std::string& xml)
    {
        table("homeland.xml", xml);
        // A second read in the same test releases the first configure, so rows and pointers taken
        // from it must not be used afterwards.
        if (m_configure) m_configure->release();
        m_configure = new JN_HomeLandConfigure();
        // The result is kept aside because the configure is returned even when init fails, and the
        // tests go on to check its empty tables.
        m_result = m_configure->init("xml/homeland.xml");
        return m_configure;
    }
    /// The sample function table with function 401 at `level` (or without its row).
    void functionLevel(int level)
    {
        std::ifstream in(std::string(CLIENT_SAMPLE_RESOURCES) + "/xml/functions.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        // The search text stops at the closing quote of the level, so replacing it leaves the
        // row's other attributes as they are. It also ties the helper to the sample's level of 18.
        const std::string from = "<function type=\"401\" level=\"18\"";
        const size_t at = xml.find(from);
        ASSERT_NE(std::string::npos, at);
        if (level < 0) {
            const size_t end = xml.find("/>", at);
            // The row is removed up to and including its "/>", hence the two extra characters.
            xml.erase(at, end + 2 - at);
        } else {
            xml.replace(at, from.size(), "<function type=\"401\" level=\"" + std::to_string(level) + "\"");
        }
        table("functions.xml", xml);
        // The next use of the function table has to load the new file. Call this helper before
        // read, since init takes the opening level from that table.
        JN_FunctionConfigure::destroyInstance();
    }

    JN_HomeLandConfigure* m_configure = nullptr;
    bool m_result = false;
};

TEST_F(HomeLandConfigureTest, ReadsPicturesMachinesAndTheLimitLevel)
{
    // Level 20 differs from the sample's 18, so the check on the limit level proves that the value
    // came from the function row.
    functionLevel(20);
    JN_HomeLandConfigure* c = read(kSmall);
    ASSERT_TRUE(m_result);
    EXPECT_EQ(20, c->getLimitLevel());
    // The picture names are static members of the machine row class, filled by the read and shared
    // by all rows.
    EXPECT_EQ("images/homeland/homeland.plist", JN_HomeLandMachineCfg::m_szResourceList);
    EXPECT_EQ("n.png", JN_HomeLandMachineCfg::m_szNormal);
    EXPECT_EQ("l.png", JN_HomeLandMachineCfg::m_szLock);
    EXPECT_EQ("pc.png", JN_HomeLandMachineCfg::m_szProductingCoin);
    EXPECT_EQ("pr.png", JN_HomeLandMachineCfg::m_szProductingReputation);
    EXPECT_EQ("mc.png", JN_HomeLandMachineCfg::m_szMatureCoin);
    EXPECT_EQ("mr.png", JN_HomeLandMachineCfg::m_szMatureReputation);

    // Both rows with number 2 stay in the array. The duplicate is settled in the lookup, which
    // stops at the first match.
    ASSERT_EQ(3u, c->getMachines()->count());
    JN_HomeLandMachineCfg* row = nullptr;
    ASSERT_TRUE(c->queryMchineByNumber(1, &row));
    EXPECT_EQ(1, row->getNumber());
    EXPECT_EQ(10, row->getUnlockLevel());
    EXPECT_EQ(0u, row->getUnlockDiamond());
    EXPECT_EQ("idle", row->getNormalAni());
    // The xml has no attribute for a busy animation. The getter gives the normal one, as it does
    // for idle2 below.
    EXPECT_EQ("idle", row->getBusyAni());
    EXPECT_EQ("cc", row->getCollectCoinAni());
    EXPECT_EQ("cr", row->getCollectReputation());
    EXPECT_EQ("rc", row->getRewardCoinAni());
    EXPECT_EQ("rr", row->getRewardReputationAni());
    // Two rows of one number: the first counts.
    ASSERT_TRUE(c->queryMchineByNumber(2, &row));
    EXPECT_EQ(30, row->getUnlockLevel());
    EXPECT_EQ(200u, row->getUnlockDiamond());
    EXPECT_EQ("idle2", row->getBusyAni());
    EXPECT_EQ("", row->getCollectCoinAni());
    JN_HomeLandMachineCfg* untouched = row;
    // A failed lookup returns false and leaves the caller's pointer alone, so callers must test
    // the result and not the pointer.
    EXPECT_FALSE(c->queryMchineByNumber(7, &untouched));
    EXPECT_EQ(row, untouched);
}

TEST_F(HomeLandConfigureTest, SeedsProductsAndBonuses)
{
    JN_HomeLandConfigure* c = read(kSmall);
    ASSERT_TRUE(m_result);
    EXPECT_EQ(1, c->getSeedTypeByTID(30001));
    EXPECT_TRUE(c->isCoinSeed(30002));
    EXPECT_EQ(3, c->getSeedTypeByTID(30101));
    EXPECT_FALSE(c->isCoinSeed(30101));
    // An unknown seed has type 0 and, below, ripe time 0, so 0 means "not found" and no coin seed.
    EXPECT_EQ(0, c->getSeedTypeByTID(12345));
    EXPECT_EQ(3600u, c->getSeedRipeTimeByTID(30002));
    EXPECT_EQ(0u, c->getSeedRipeTimeByTID(12345));
    // A non-numeric price reads 0.
    EXPECT_EQ(0u, static_cast<JN_HomeLandSeedCfg*>(c->getSeeds()->objectAtIndex(2))->getPrice());
    EXPECT_EQ("rep.png", static_cast<JN_HomeLandSeedCfg*>(c->getSeeds()->objectAtIndex(2))->getProductIcon());

    // Exact level, else the last row (not the nearest).
    EXPECT_EQ(20, c->getBaseProduct(20)->getLevel());
    EXPECT_EQ(30, c->getBaseProduct(25)->getLevel());
    EXPECT_EQ(30, c->getBaseProduct(99)->getLevel());
    // Level 1 is below the first row and still gets the last one, level 30. The fallback does not
    // depend on which side the level misses.
    EXPECT_EQ(30, c->getBaseProduct(1)->getLevel());

    EXPECT_EQ(30001, JN_HomelandProduct::m_nCoinBaseTid);
    EXPECT_EQ(30101, JN_HomelandProduct::m_nRepulationBaseTid);
    struct Case {
        int level;
        uint16_t seed;
        uint8_t type;
        int product;
    };
    // The output is the row's base times the seed's distance from the base seed plus one. At level
    // 20 a coin base of 100 gives 30002 the value 100 × 2 = 200, and 30103 gives 10 × 3 = 30
    // reputation. A seed below the base is not clamped: 29999 gives 100 × -1 = -100, so the result
    // must stay signed. Type 2 has no base and gives 0.
    const Case cases[] = {
            {20, 30001, 1, 100}, {20, 30002, 1, 200}, {20, 30003, 1, 300}, {20, 30000, 1, 0},
            {20, 29999, 1, -100}, {20, 30101, 3, 10}, {20, 30103, 3, 30}, {20, 30201, 2, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.product, c->getBaseProduct(k.level)->getRealProduct(k.seed, k.type)) << k.seed;

    // Stars run from 1 to 7, so star n reads attribute sn, and 0 and 8 fall outside and give 0.
    EXPECT_EQ(77, c->getMonsterAddPersentByStar(7));
    EXPECT_EQ(1, c->getMonsterAddPersentByStar(1));
    EXPECT_EQ(0, c->getMonsterAddPersentByStar(0));
    EXPECT_EQ(0, c->getMonsterAddPersentByStar(8));
    // General kind 10 of the sample has four stars.
    EXPECT_EQ(10, c->getMonsterAddPersentByTID(10));
    EXPECT_EQ(0, c->getMonsterAddPersentByTID(9999));
    auto* pet = new GerData();
    pet->setGerID(555);
    pet->setGerTypeID(10);
    // The array keeps its own reference, so the test gives up the one from new right after. The
    // lookup then goes from uid 555 to kind 10, to four stars, to the bonus s4 of 10.
    QD_GerManager::getInstance()->getGerDataArray()->addObject(pet);
    pet->release();
    EXPECT_EQ(10, c->getMonsterAddPersentByUID(555));
    EXPECT_EQ(0, c->getMonsterAddPersentByUID(556));
}

// The base seeds are static members and outlive the configure that set them. A later file with
// other ids changes the seed rows but not these two values.
TEST_F(HomeLandConfigureTest, TheFirstReadsBaseSeedsStay)
{
    read(kSmall);
    std::string shifted = kSmall;
    for (const char* id : {"30001", "30101"}) {
        const size_t at = shifted.find(id);
        // The second digit becomes 5, so 30001 turns into 35001 and 30101 into 35101, each at its
        // first occurrence in the text.
        shifted.replace(at, 5, std::string(id).replace(1, 1, "5"));
    }
    JN_HomeLandConfigure* c = read(shifted);
    EXPECT_EQ(1, c->getSeedTypeByTID(35001));
    EXPECT_EQ(30001, JN_HomelandProduct::m_nCoinBaseTid);
    EXPECT_EQ(30101, JN_HomelandProduct::m_nRepulationBaseTid);
}

TEST_F(HomeLandConfigureTest, MissingOrBrokenFilesLeaveEmptyTables)
{
    struct Case {
        const char* name;
        const char* xml;
        bool result;
        unsigned int machines, seeds, products;
        int star7;
    };
    // What decides the result is the HomeLand root: without it init fails, with it missing parts
    // are simply empty tables. A row with unreadable numbers still counts as a row, so the last
    // case has one machine.
    const Case cases[] = {
            {"not xml", "this is not xml", false, 0, 0, 0, 0},
            {"no HomeLand", "<Other><Machines/></Other>", false, 0, 0, 0, 0},
            {"no parts", "<HomeLand/>", true, 0, 0, 0, 0},
            {"only seeds", "<HomeLand><Seeds><Seed typeid=\"1\" type=\"1\"/></Seeds></HomeLand>", true, 0, 1, 0, 0},
            {"non-numeric", "<HomeLand><Machines><Machine Number=\"a\" needLevel=\"-\"/></Machines>"
                            "<MonsterAddPersent s7=\"seven\"/></HomeLand>",
             true, 1, 0, 0, 0},
    };
    for (const Case& k : cases) {
        JN_HomeLandConfigure* c = read(k.xml);
        EXPECT_EQ(k.result, m_result) << k.name;
        EXPECT_EQ(k.machines, c->getMachines()->count()) << k.name;
        EXPECT_EQ(k.seeds, c->getSeeds()->count()) << k.name;
        EXPECT_EQ(k.products, c->getProducts()->count()) << k.name;
        EXPECT_EQ(k.star7, c->getMonsterAddPersentByStar(7)) << k.name;
        // An empty product table has no last row to fall back on, so getBaseProduct gives null and
        // callers have to check for it.
        EXPECT_EQ(nullptr, c->getBaseProduct(10)) << k.name;
        EXPECT_EQ(0, c->getSeedTypeByTID(30001)) << k.name;
    }
    // No file at all.
    auto* none = new JN_HomeLandConfigure();
    EXPECT_FALSE(none->init("xml/no_such_homeland.xml"));
    EXPECT_EQ(0, none->getLimitLevel());
    // With no rows there is no match and nothing is written, so even a null out-pointer is
    // accepted here.
    EXPECT_FALSE(none->queryMchineByNumber(1, nullptr));
    EXPECT_EQ(nullptr, none->getBaseProduct(1));
    none->release();
}

TEST_F(HomeLandConfigureTest, FunctionWithoutARowOpensFromLevelZeroAndSaysSo)
{
    functionLevel(-1);
    // The capture has to exist before the read, because the message about the absent row is logged
    // on the way to the level and would otherwise be missed.
    testsupport::LogCapture capture;
    JN_HomeLandConfigure* c = read(kSmall);
    EXPECT_TRUE(m_result);
    EXPECT_EQ(0, c->getLimitLevel());
    EXPECT_TRUE(capture.contains("function 401 has no row"));
}

TEST_F(HomeLandConfigureTest, TheSampleFileHasSixMachinesAndItsSeeds)
{
    // This test builds its own configure, because the fixture's read would first put another
    // homeland.xml in place of the sample.
    auto* c = new JN_HomeLandConfigure();
    ASSERT_TRUE(c->init("xml/homeland.xml"));
    EXPECT_EQ(18, c->getLimitLevel());
    EXPECT_EQ(6u, c->getMachines()->count());
    unsigned int level = 0, diamonds = 0;
    for (int n = 1; n <= 6; ++n) {
        JN_HomeLandMachineCfg* row = nullptr;
        ASSERT_TRUE(c->queryMchineByNumber(n, &row)) << n;
        // Each machine is compared with the one before it: neither the level nor the diamonds may
        // fall as the number rises, though equal values are allowed.
        EXPECT_GE(row->getUnlockLevel(), level) << n;
        EXPECT_GE(row->getUnlockDiamond(), diamonds) << n;
        level = row->getUnlockLevel();
        diamonds = row->getUnlockDiamond();
    }
    EXPECT_TRUE(c->isCoinSeed(30001));
    EXPECT_TRUE(c->isCoinSeed(30002));
    EXPECT_EQ(3, c->getSeedTypeByTID(30101));
    EXPECT_NE(nullptr, c->getBaseProduct(18));
    EXPECT_GT(c->getMonsterAddPersentByStar(7), 0);
    c->release();
}

}  // namespace
