/*
 * Tests the lookup of texts by table name, numeric id and attribute name.
 * QD_DescriptionCommonTable is a single registry built from config.xml; each listed table is a
 * QD_DescriptionCommon that reads its file at its first lookup and maps ids to
 * DescriptionCommonUnit objects. QD_GameInfo wraps this chain and turns anything absent into empty
 * text. Because the registry keeps what it has read, files must be in place before the lookup that
 * needs them.
 */
#include "Common/QD_DescriptionCommonTable.h"

#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_DescriptionCommon.h"
#include "Common/QD_GameInfo.h"

#include "DataFilesFixture.h"

#include <gtest/gtest.h>

namespace {

// The registry outlives a single test, so it is destroyed on both sides; otherwise a test would be
// answered from the tables of the one before.
class DescriptionTables : public datafiles::DataFilesTest {
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        // Comes after the base has set up its folders, so the next getInstance() builds from this
        // test's files.
        QD_DescriptionCommonTable::destroyInstance();
    }
    void TearDown() override
    {
        QD_DescriptionCommonTable::destroyInstance();
        DataFilesTest::TearDown();
    }

    void writeStandardTables()
    {
        // Covers the ways a table can be listed: by path, with another attribute in front, twice,
        // without a file behind it, and with no attribute at all.
        bundle("xml/description/config.xml", R"(<config>
  <table path="background_music.xml"/>
  <table name="ignored.xml" path="other.xml"/>
  <!-- a comment -->
  <table path="gameinfo.xml"/>
  <table path="background_music.xml"/>
  <table path="missing.xml"/>
  <table/>
</config>)");
        // Six elements give four entries, with the ids 7, 4464, 0 and 3: the second 7 is dropped
        // and the element without attributes is skipped.
        bundle("xml/description/background_music.xml", R"(<music>
  <entry id="7" filepath="music/login.mp3" loop="1"/>
  <entry id="7" filepath="music/duplicate.mp3"/>
  <entry id="70000" filepath="wrapped"/>
  <entry id="x12" filepath="not a number"/>
  <entry/>
  <entry key="3" filepath="" volume="80"/>
</music>)");
        // Only the scrambled .xb exists, while config.xml and the callers use the .xml name.
        bundleTwin("xml/description/gameinfo.xb", R"(<info>
  <item index="23" 汉语="提示" other="x"/>
</info>)");
        bundle("xml/description/other.xml", R"(<other><e id="1" v="listed by a non-path attribute"/></other>)");
    }
};

TEST_F(DescriptionTables, ConfigValueByKeyIdAndAttribute)
{
    writeStandardTables();
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"), "music/login.mp3");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "loop"), "1");
    // GetDescription() takes no attribute name; the text it returns is that of the 汉语 attribute.
    EXPECT_EQ(QD_GameInfo::GetDescription("gameinfo.xml", 23), "提示") << "read from the scrambled twin";
}

TEST_F(DescriptionTables, AbsentTableEntryOrFieldGivesEmptyText)
{
    writeStandardTables();
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "absent"), "");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 8, "filepath"), "");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("nope.xml", 7, "filepath"), "");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "id"), "") << "the id is the key, not a field";
    // The registry itself answers with a null pointer where QD_GameInfo gives empty text, so
    // direct callers have to check.
    EXPECT_EQ(QD_DescriptionCommonTable::getInstance()->getDesCommon("nope.xml", 7), nullptr);
    EXPECT_EQ(QD_DescriptionCommonTable::getInstance()->getDesCommon("background_music.xml", 8), nullptr);
}

TEST_F(DescriptionTables, IdsFollowTheKeyRule)
{
    writeStandardTables();
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"), "music/login.mp3")
        << "of two entries with one id the first stays";
    // Ids are kept in 16 bits: 70000 - 65536 = 4464. An id above 65535 can therefore collide with
    // a smaller one.
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 4464, "filepath"), "wrapped")
        << "70000 truncated to 16 bits";
    // The id "x12" does not start with a digit and converts to 0.
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath"), "not a number");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 3, "volume"), "80")
        << "the first attribute is the id whatever its name";
    EXPECT_EQ(QD_DescriptionCommonTable::getInstance()->getTable("background_music.xml")->size(), 4u)
        << "an element without attributes is no entry";
}

// queryValue() returns an object even for a field that is not there, reading as 0, so calls can be
// chained. Only the unit itself may be null.
TEST_F(DescriptionTables, EmptyFieldIsStoredAndChainsToZero)
{
    writeStandardTables();
    DescriptionCommonUnit* unit = QD_DescriptionCommonTable::getInstance()->getDesCommon("background_music.xml", 3);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->queryValue("filepath")->toString(), "");
    EXPECT_EQ(unit->queryValue("volume")->toInt(), 80);
    EXPECT_EQ(unit->queryValue("absent")->toInt(), 0);
}

TEST_F(DescriptionTables, ConfigListsOnlyElementsWhoseFirstAttributeIsPath)
{
    writeStandardTables();
    QD_DescriptionCommonTable* registry = QD_DescriptionCommonTable::getInstance();
    // The file other.xml exists, but its element starts with a name attribute, so neither of the
    // two values is registered.
    EXPECT_EQ(registry->getTable("other.xml"), nullptr);
    EXPECT_EQ(registry->getTable("ignored.xml"), nullptr);
    // A null table therefore means that the name is not listed, not that its file could not be
    // read.
    ASSERT_NE(registry->getTable("missing.xml"), nullptr) << "a listed table without a file is registered empty";
    EXPECT_EQ(registry->getTable("missing.xml")->size(), 0u);
}

TEST_F(DescriptionTables, KeyListedTwiceKeepsTheFirstTable)
{
    writeStandardTables();
    QD_DescriptionCommonTable* registry = QD_DescriptionCommonTable::getInstance();
    QD_DescriptionCommon* first = registry->getTable("background_music.xml");
    // The name is already registered, once by config.xml and again by its repeated line. Loading
    // it anew must not replace the object, or pointers handed out before would no longer match the
    // registry.
    registry->loadDesCommon("background_music.xml");
    EXPECT_EQ(registry->getTable("background_music.xml"), first);
}

TEST_F(DescriptionTables, TableLoadsOnlyOnce)
{
    bundle("xml/description/t.xml", R"(<t><e id="1" v="a"/></t>)");
    QD_DescriptionCommon* table = new QD_DescriptionCommon();
    table->load("xml/description/t.xml");
    bundle("xml/description/t2.xml", R"(<t><e id="2" v="b"/></t>)");
    // A table that has been loaded ignores a further load(), even with another path, so id 2 never
    // appears.
    table->load("xml/description/t2.xml");
    EXPECT_NE(table->getDesCommon(1), nullptr);
    EXPECT_EQ(table->getDesCommon(2), nullptr);
    table->release();
}

TEST_F(DescriptionTables, ListedTableIsReadAtItsFirstLookupAndOnlyThen)
{
    bundle("xml/description/config.xml", R"(<config><t path="late.xml"/><t path="never.xml"/></config>)");
    // Building the registry reads config.xml only; late.xml does not exist yet at this point.
    QD_DescriptionCommonTable* registry = QD_DescriptionCommonTable::getInstance();
    // Written after the registry was built: found only if nothing read it yet.
    bundle("xml/description/late.xml", R"(<t><e id="1" v="first"/></t>)");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("late.xml", 1, "v"), "first");
    // Changed after the first lookup: the table read then serves on.
    bundle("xml/description/late.xml", R"(<t><e id="1" v="second"/><e id="2" v="x"/></t>)");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("late.xml", 1, "v"), "first");
    EXPECT_EQ(registry->getDesCommon("late.xml", 2), nullptr);
    EXPECT_EQ(registry->getTable("late.xml")->size(), 1u);
    // A listed table whose file is missing at its first lookup stays empty.
    EXPECT_EQ(registry->getTable("never.xml")->size(), 0u);
    // The size() call above already counted as the first lookup and fixed the table as empty, so
    // this file is not read.
    bundle("xml/description/never.xml", R"(<t><e id="1" v="too late"/></t>)");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("never.xml", 1, "v"), "");
}

// A missing config.xml is no error: the registry is still created, with no tables in it.
TEST_F(DescriptionTables, NoConfigurationMeansAnEmptyRegistry)
{
    EXPECT_EQ(QD_GameInfo::GetDescription("gameinfo.xml", 23), "");
    EXPECT_EQ(QD_DescriptionCommonTable::getInstance()->getTable("gameinfo.xml"), nullptr);
}

TEST_F(DescriptionTables, RegistryIsBuiltOnceAndNotRebuilt)
{
    writeStandardTables();
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"), "music/login.mp3");
    // Overwrites the file after its table was read; the second lookup is answered from memory.
    bundle("xml/description/background_music.xml", R"(<m><e id="7" filepath="changed"/></m>)");
    EXPECT_EQ(QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"), "music/login.mp3");
}

}  // namespace
