// The stores' tables that are read at their first lookup rather than when the
// store is made: a table written after the store was made is seen by the first
// lookup, a later change of the file is not (each file is read once), and a
// missing or malformed file gives the lookup's failure value, also after the
// file has been fixed (a failed read counts as read). A store's explicit
// read call reads its file again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "cocoa/CCArray.h"
#include "model/player/ItemManager.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/QD_DataShowPic.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TeamData.h"
#include "model/social/QD_ChatDataManager.h"
#include "ui/tutorial/QD_TutorialManager.h"

namespace {

// One table with everything a test needs to know about it: where its file lies, two versions of
// its rows, how to make the store and how to ask it. The tests loop over these and hold no
// knowledge of a single store.
struct LazyTable {
    const char* name;
    /// Table files under "xml/" the lookup may read (the top-up table has one
    /// name per store kind; both get the same text).
    std::vector<std::string> files;
    // The name of the root element the rows are wrapped in; the malformed file uses it too.
    const char* root;
    const char* rows;
    /// Different rows written after the first lookup.
    const char* changedRows;
    /// Makes the store (which must read nothing yet).
    std::function<void()> make;
    // Returns one number whatever the table holds, a count, an attribute or a yes or no as 1 or 0,
    // so that all tables share the same comparison.
    std::function<long long()> lookup;
    long long expected;
    // What the lookup gives when no table could be read. It must differ from `expected`, or a
    // failed read would go unnoticed.
    long long failure;
    /// The store's explicit read call, for a table that has one, and the
    /// lookup's value once it has read the changed rows.
    std::function<void()> reread = nullptr;
    // Looked at only where `reread` is set.
    long long rereadValue = 0;
};

// A null list gives -1 and an empty one 0, so a failure value of 0 also demands that the store
// still returns a list.
long long count(engine::CCArray* list) { return list != nullptr ? static_cast<long long>(list->count()) : -1; }

// These helpers ask for the instance on each call instead of keeping a pointer, because the tests
// release the stores between cases; a kept pointer would dangle.
ItemManager* items() { return ItemManager::getInstance(); }
QD_GerManager* generals() { return QD_GerManager::getInstance(); }
QD_TeamData* team() { return QD_TeamData::getInstance(); }
QD_RoleData* role() { return QD_RoleData::getInstance(); }
QD_DataShowPic* pictures() { return QD_DataShowPic::getInstance(); }
QD_TreasureScrambleManager* treasure() { return QD_TreasureScrambleManager::getInstance(); }
QD_ChapterManager* chapters() { return QD_ChapterManager::getInstance(); }
QD_ExplorerManager* exploration() { return QD_ExplorerManager::getInstance(); }
QD_ChatDataManager* chat() { return QD_ChatDataManager::getInstance(); }
QD_TutorialManager* tutorial() { return QD_TutorialManager::getInstance(); }

const char* const kReward = "<reward id=\"3\"><values type=\"1\" value=\"20007\" number=\"500\"/></reward>";
// Two rows, so the tables that use it expect a count of 2.
const char* const kLevelReward = "<reward Id=\"3\"/><reward Id=\"4\"/>";
const char* const kChapter = "<chapter id=\"2\" number=\"1\" name=\"Reedbank\"/>";
const char* const kTwoChapters = "<chapter id=\"2\"/><chapter id=\"3\"/>";

// The lambdas capture nothing, so the list stays usable after the stores are released and made
// again.
std::vector<LazyTable> tables()
{
    // The changed rows are chosen so that reading them would give another number: a count goes
    // from 1 to 2 or to 0, an attack from 77 to 88. Fight power 100 gets its 250 from the row for
    // 10, so that lookup needs no exact match. A new table needs this difference too, or the
    // read-once test proves nothing.
    return {
        {"item quality costs", {"item/item_rank.xml"}, "r", "<rank star=\"3\" quality=\"2\" coin=\"60\"/>",
         "<rank star=\"3\"/><rank star=\"4\"/>", [] { items(); },
         [] { return count(items()->getQualityCostArray()); }, 1, 0},
        {"daily rewards", {"item/reward_daily.xml"}, "d", kReward, "", [] { items(); },
         [] { return count(items()->getDailyRewardArray()); }, 1, 0},
        {"level rewards", {"item/reward_level.xml"}, "l", kLevelReward, "", [] { items(); },
         [] { return count(items()->getLevelRewardArray()); }, 2, 0},
        {"title rewards", {"item/reward_title.xml"}, "t", kLevelReward, "", [] { items(); },
         [] { return count(items()->getTitleRewardArray()); }, 2, 0},
        {"treasure experience", {"item/treasure_exp.xml"}, "e", "<level value=\"0\" exp=\"50\" exp5=\"5\"/>",
         "<level value=\"0\" exp=\"70\" exp5=\"7\"/>", [] { items(); },
         [] { return static_cast<long long>(items()->getExpByRank(0, 3)); }, 50, 0},
        {"treasure ranks", {"item/treasure_rank.xml"}, "t", "<CRITIC><rank level=\"2\" value=\"30\"/></CRITIC>",
         "<CRITIC><rank level=\"2\" value=\"40\"/></CRITIC>", [] { items(); },
         [] { return static_cast<long long>(items()->getTresureOtherAttributeValue(4, 2)); }, 30, 0},
        {"general rank costs", {"ger_rank.xml"}, "r", "<rank star=\"3\" quality=\"1\" coin=\"9\"/>",
         "<rank star=\"3\"/><rank star=\"4\"/>", [] { generals(); },
         [] { return count(generals()->getQualityCostArray()); }, 1, 0},
        {"general templates", {"general.xml"}, "g", "<general gertypeid=\"5\" gername=\"Fernling\" gerAttack=\"77\"/>",
         "<general gertypeid=\"5\" gerAttack=\"88\"/>", [] { generals(); },
         [] {
             // An unknown id gives null, which is turned into the failure value 0; a found row
             // gives its attack, 77.
             auto* templete = generals()->getGerTempleteByID(5);
             return templete != nullptr ? static_cast<long long>(templete->getGerAttack()) : 0;
         },
         77, 0},
        {"general experience", {"general_exp.xml"}, "e", "<level value=\"1\" exp=\"100\"/>",
         "<level value=\"1\" exp=\"200\"/>", [] { generals(); },
         [] { return static_cast<long long>(generals()->getExpByLevel(1)); }, 100, 0},
        {"general god costs", {"ger_rank_god.xml"}, "g", "<ger id=\"4\"><item typeid=\"20007\" num=\"5\"/></ger>",
         "<ger id=\"4\"/><ger id=\"5\"/>", [] { generals(); }, [] { return count(generals()->getGodCostArray()); }, 1,
         0},
        {"lieutenant boxes", {"item/LiBoxTemlete.xml"}, "b", "<libox liid=\"5\" type=\"1\" value=\"77\"/>",
         "<libox liid=\"5\" value=\"88\"/>", [] { team(); },
         [] {
             // Same pattern as for the general templates: no box for the id counts as 0.
             auto* box = team()->getLiBoxTemleteByID(5);
             return box != nullptr ? static_cast<long long>(box->getValue()) : 0;
         },
         77, 0},
        {"box lock costs", {"item/ger_assistant_lock.xml"}, "l",
         "<lock pos=\"1\" costtype=\"2\" costnum=\"3\" gold=\"700\"/>",
         "<lock pos=\"1\" gold=\"800\"/>", [] { team(); },
         [] { return static_cast<long long>(team()->getLockCost(1)->gold); }, 700, 0},
        {"fight-power bonus", {"ger_fightNum_to_buff.xml"}, "f", "<battle fightpower=\"10\" toadd=\"250\"/>",
         "<battle fightpower=\"10\" toadd=\"350\"/>", [] { team(); },
         [] { return static_cast<long long>(team()->getFightPowerToAddByFightPower(100)); }, 250, 0},
        {"top-up packages", {"shop/pay.xml", "shop/payApp.xml"}, "p", "<pay id=\"1\" gold=\"60\" price=\"6\"/>",
         "<pay id=\"1\"/><pay id=\"2\"/>", [] { role(); }, [] { return count(role()->getPayTempletes()); }, 1, 0},
        {"VIP rows", {"role_vip_config.xml"}, "vips", "<vip level=\"0\" energybuymax=\"3\"/>",
         "<vip level=\"0\"/><vip level=\"1\"/>", [] { role(); },
         [] { return count(role()->getVipConfigs()); }, 1, 0},
        {"first top-up rewards", {"shop/firstpay.xml"}, "f", "<reward id=\"1\" num=\"2\" rewardtype=\"3\"/>",
         "<reward id=\"1\"/><reward id=\"2\"/>", [] { role(); },
         [] { return count(role()->getFirstPayTempletes()); }, 1, 0},
        {"monster pictures", {"pic/monster.xml"}, "pics", "<pic id=\"5\"/><pic1 id=\"5\"/>", "<pic id=\"5\"/>",
         [] { pictures(); }, [] { return count(pictures()->getGerTempletes()); }, 2, 0},
        {"equipment pictures", {"pic/equip.xml"}, "pics", "<pic id=\"1001\"/>", "", [] { pictures(); },
         [] { return count(pictures()->getEquipTempletes()); }, 1, 0},
        {"treasure pictures", {"pic/treasure.xml"}, "pics", "<pic id=\"4001\"/>", "", [] { pictures(); },
         [] { return count(pictures()->getTreasureTempletes()); }, 1, 0},
        {"protected treasure items", {"item/treasure_protected_item.xml"}, "items", "<item>20031</item>",
         "<item>20031</item><item>20032</item>", [] { treasure(); },
         [] { return static_cast<long long>(treasure()->getProtectedItems().size()); }, 1, 0},
        {"first chapter list", {"chapter/chapterlist.xml"}, "chapters", kChapter, kTwoChapters, [] { chapters(); },
         [] { return count(chapters()->getChaperArray()); }, 1, 0},
        {"second chapter list", {"chapter/chapterlist2.xml"}, "chapters", kChapter, kTwoChapters,
         [] { chapters(); }, [] { return count(chapters()->getChaperArray2()); }, 1, 0},
        {"exploration list", {"chapter/adventurelist.xml"}, "chapters", "<chapter id=\"1001\" type=\"1\"/>",
         "<chapter id=\"1001\"/><chapter id=\"1002\"/>", [] { exploration(); },
         [] { return count(exploration()->getTempleteArray()); }, 1, 0, [] { exploration()->initExplorerTemplete(); },
         2},
        {"chat line templates", {"description/chat_content.xml"}, "chats", "<chat cid=\"2\" des=\"two\"/>",
         "<chat cid=\"3\" des=\"three\"/>", [] { chat(); },
         [] { return chat()->hasTemplete(2) ? 1LL : 0LL; }, 1, 0},
        {"chat cooldown", {"talk_interval.xml"}, "talk", "<talk limit=\"10\"/>", "<talk limit=\"25\"/>",
         [] { chat(); }, [] { return static_cast<long long>(chat()->getLimitSeconds()); }, 10, 0},
        {"tutorial steps", {"tutorial/tutorial.xml"}, "root",
         "<tutorial id=\"3\" part=\"1\" tagid=\"1101\" rolelevel=\"1\"/>",
         "<tutorial id=\"3\" part=\"1\"/><tutorial id=\"4\" part=\"1\"/>", [] { tutorial(); },
         [] { return static_cast<long long>(tutorial()->getMaxTypeID()); }, 3, 0,
         [] { tutorial()->initTemplete(); }, 4},
    };
}

// Starts and ends each test without the stores listed in releaseOthers, so no table read elsewhere
// is still in memory.
class FirstLookupTables : public playertest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        releaseOthers();
    }
    void TearDown() override
    {
        // Done while the base fixture is still up, in the reverse order of SetUp.
        releaseOthers();
        StoreTest::TearDown();
    }
    // A new entry in tables() whose store is released neither here nor by
    // playertest::releaseStores would keep its table in memory from one case to the next.
    static void releaseOthers()
    {
        QD_RoleData::destroyInstance();
        QD_DataShowPic::destroyInstance();
        QD_TreasureScrambleManager::destroyInstance();
        QD_ChapterManager::destroyInstance();
        QD_ExplorerManager::destroyInstance();
        QD_ChatDataManager::destroyInstance();
        QD_TutorialManager::destroyInstance();
    }
    void write(const LazyTable& t, const std::string& rows)
    {
        // The same text goes to each listed name, so the test need not know which one the store
        // picks.
        for (const std::string& file : t.files) table(file, t.root, rows);
    }
    void writeBroken(const LazyTable& t)
    {
        // The root is opened and a second tag breaks off, so the file exists but cannot be parsed
        // as XML.
        for (const std::string& file : t.files) bundle("xml/" + file, "<" + std::string(t.root) + "><not closed");
    }
    /// Releases the stores; the files written so far stay.
    static void fresh()
    {
        releaseOthers();
        playertest::releaseStores();
    }
};

TEST_F(FirstLookupTables, TheFirstLookupReadsATableWrittenAfterTheStoreWasMadeAndOnlyOnce)
{
    for (const LazyTable& t : tables()) {
        SCOPED_TRACE(t.name);
        fresh();
        // The order is the point: the store is made while its file does not exist yet. If making
        // it read the table, that read would fail and the lookup below would not give the expected
        // value.
        t.make();
        write(t, t.rows);
        EXPECT_EQ(t.expected, t.lookup());
        // The file now holds other rows, but the answer has to come from memory. For the item
        // quality costs a second read would give 2 instead of 1.
        write(t, t.changedRows);
        EXPECT_EQ(t.expected, t.lookup());
    }
}

TEST_F(FirstLookupTables, AMissingOrMalformedTableGivesTheFailureValueAndIsNotReadAgain)
{
    // Every case has its own files: in the first pass none is written yet.
    for (const bool missing : {true, false}) {
        for (const LazyTable& t : tables()) {
            SCOPED_TRACE(std::string(t.name) + (missing ? ", missing" : ", malformed"));
            // New stores for each case, since a store remembers that it has tried its file.
            fresh();
            // By now the first pass has left good rows in the files, so the second pass has to
            // overwrite them before the store is made.
            if (!missing) writeBroken(t);
            t.make();
            EXPECT_EQ(t.failure, t.lookup());
            // The file is good from here on, and the lookup must still fail: the attempt counts,
            // not its success.
            write(t, t.rows);
            EXPECT_EQ(t.failure, t.lookup());
        }
    }
}

TEST_F(FirstLookupTables, AnExplicitReadReadsTheFileAgain)
{
    for (const LazyTable& t : tables()) {
        // Of the tables above, the exploration list and the tutorial steps have such a call.
        if (!t.reread) continue;
        SCOPED_TRACE(t.name);
        fresh();
        t.make();
        write(t, t.rows);
        EXPECT_EQ(t.expected, t.lookup());
        write(t, t.changedRows);
        // Without this call the first rows would stay. With it the exploration list goes from 1
        // row to 2, and the highest tutorial step from 3 to 4.
        t.reread();
        EXPECT_EQ(t.rereadValue, t.lookup());
    }
}

TEST_F(FirstLookupTables, TheVipTablesRecoveryCountsAreReadWithItsRowsAndASetCountIsKept)
{
    // Writes the whole file itself because the recovery counts are attributes of the root element,
    // which the rows alone cannot carry.
    const auto vipTable = [this](int energy, const char* rows) {
        bundle("xml/role_vip_config.xml", "<vips energyrecovery=\"" + std::to_string(energy) +
                                              "\" pvprecovery=\"3\">" + rows + "</vips>");
    };
    // Makes the store before the file is there, so the count below can only come from a read at
    // first use.
    role();
    vipTable(60, "<vip level=\"0\"/>");
    EXPECT_EQ(60, role()->getEnergyRecoveryTimes()) << "the first use reads the table";
    vipTable(70, "<vip level=\"0\"/><vip level=\"1\"/>");
    EXPECT_EQ(60, role()->getEnergyRecoveryTimes());
    // The file has two rows by now; a count of 1 shows that the rows were taken in the same read
    // as the 60.
    EXPECT_EQ(1, count(role()->getVipConfigs())) << "the rows came with the counts";

    // Setting a count first reads the table too, and the set value stays.
    fresh();
    // The table says 3 for this count. If it were read after the setter had stored 5, the 3 would
    // overwrite it, so the read has to come first.
    role()->setPvpRecoveryTimes(5);
    EXPECT_EQ(5, role()->getPvpRecoveryTimes());
    // The new store sees the second version of the file, which fresh() left in place: 70 and two
    // rows.
    EXPECT_EQ(70, role()->getEnergyRecoveryTimes());
    EXPECT_EQ(2, count(role()->getVipConfigs()));
}

}  // namespace
