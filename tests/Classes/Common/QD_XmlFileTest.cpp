#include "Common/GameLib/UnityXml/QD_XmlFile.h"

#include "Common/GameLib/UnityXml/QD_XmlAttribute.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"

#include "DataFilesFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datafiles::DataFilesTest;
using engine::CCArray;
using engine::CCString;

const char kHomeLand[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<HomeLand version="3" rate="50%" empty="">
  <Machines group="a">
    <Machine id="1" name="mill"/>
  </Machines>
  <Machines group="b">
    <Machine id="2" name="&quot;press&quot; &amp; co"/>
    <Machine id="3" name="oven"/>
  </Machines>
  <Seed id="7" name="first"/>
  <Seed id="8" name="second"/>
</HomeLand>
<!-- trailer -->
)";

// Needs no null check, as an absent attribute reads as an empty string. The cast requires that the
// array holds nothing but nodes.
std::vector<std::string> attributeOf(CCArray* nodes, const char* attr)
{
    std::vector<std::string> out;
    for (engine::CCObject* object : *nodes)
        out.push_back(static_cast<QD_XmlNode*>(object)->queryAttributeByName(attr)->getString());
    return out;
}

class XmlFile : public DataFilesTest {
protected:
    QD_XmlFile* load()
    {
        bundle("xml/homeland.xml", kHomeLand);
        QD_XmlFile* file = QD_XmlFile::create("xml/homeland.xml");
        // A fatal assertion needs a function returning void, so this one only records the failure
        // and each test asserts the pointer again.
        EXPECT_NE(file, nullptr);
        return file;
    }
    // The file's list starts with the root element and goes on with what follows it, so the root
    // is at index 0.
    QD_XmlNode* root(QD_XmlFile* file) { return static_cast<QD_XmlNode*>(file->getChilden()->objectAtIndex(0)); }
};

TEST_F(XmlFile, HoldsTheRootAndEveryTopLevelNodeAfterIt)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getName()->getString(), "xml/homeland.xml");
    // The root and the trailing comment; the line break between them is outside the root and gives
    // no node.
    ASSERT_EQ(file->getChilden()->count(), 2u);
    EXPECT_EQ(root(file)->getName()->getString(), "HomeLand");
    EXPECT_EQ(static_cast<QD_XmlNode*>(file->getChilden()->objectAtIndex(1))->getName()->getString(), "comment");
}

// Whitespace runs alternate with the elements, so the first Machines is child 1 and the first Seed
// child 5. Code that goes by index has to allow for them.
TEST_F(XmlFile, ChildrenIncludeWhitespaceTextNodes)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    CCArray* children = root(file)->getChilden();
    ASSERT_EQ(children->count(), 9u) << "four elements and five whitespace runs";
    auto* first = static_cast<QD_XmlNode*>(children->objectAtIndex(0));
    EXPECT_EQ(first->getName()->getString(), "text");
    EXPECT_EQ(first->getAttributes()->count(), 0u);
    EXPECT_EQ(first->getChilden()->count(), 0u);
}

TEST_F(XmlFile, AttributesKeepTheirTextAndAbsentOnesReadEmpty)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    QD_XmlNode* home = root(file);
    EXPECT_EQ(home->queryAttributeByName("version")->intValue(), 3);
    EXPECT_EQ(home->queryAttributeByName("rate")->getString(), "50%");
    EXPECT_EQ(home->queryAttributeByName("empty")->getString(), "");

    // An absent attribute, like a null name, gives an empty string object, which cannot be told
    // from an attribute that is present but empty.
    CCString* absent = home->queryAttributeByName("absent");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->getString(), "");
    EXPECT_EQ(absent->intValue(), 0);
    EXPECT_NE(home->queryAttributeByName(nullptr), nullptr);

    ASSERT_EQ(home->getAttributes()->count(), 3u);
    auto* second = static_cast<QD_XmlAttribute*>(home->getAttributes()->objectAtIndex(1));
    EXPECT_EQ(second->getAttrName()->getString(), "rate");
    EXPECT_EQ(second->getName()->getString(), "") << "an attribute's inherited name stays empty";
    // An attribute has no child list at all, unlike a text node, whose list exists and is empty.
    EXPECT_EQ(second->getChilden(), nullptr);
}

// A miss returns the node that was asked, not null. A caller who must notice it has to compare the
// result with that node, or its attributes are taken for the child's.
TEST_F(XmlFile, IndexingGivesTheFirstChildOrLogsAndGivesTheNodeItself)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    QD_XmlNode* home = root(file);
    EXPECT_EQ((*home)["Seed"]->queryAttributeByName("name")->getString(), "first");

    // Set up before the failing lookups so that their messages are caught.
    testsupport::LogCapture log;
    EXPECT_EQ((*home)["Nothing"], home);
    EXPECT_TRUE(log.contains("[Error:]no xmlnode named Nothing,return the root instead"));
    EXPECT_EQ((*home)[nullptr], home);
}

TEST_F(XmlFile, PathQueriesCollectEveryMatchInDocumentOrder)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    CCArray* out = CCArray::create();
    // A path on a node starts with its children's names. Both Machines groups are searched, giving
    // id 1 from group a, then 2 and 3 from group b.
    EXPECT_TRUE(root(file)->queryNodesByName("Machines|Machine", out));
    EXPECT_EQ(attributeOf(out, "id"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(attributeOf(out, "name")[1], "\"press\" & co");

    CCArray* fromFile = CCArray::create();
    // On the file the first step is the root's own name, since the root is one of the file's
    // children.
    EXPECT_TRUE(file->queryNodesByName("HomeLand|Seed", fromFile));
    EXPECT_EQ(attributeOf(fromFile, "id"), (std::vector<std::string>{"7", "8"}));

    CCArray* rootOnly = CCArray::create();
    EXPECT_TRUE(file->queryNodesByName("HomeLand", rootOnly));
    ASSERT_EQ(rootOnly->count(), 1u);
    EXPECT_EQ(rootOnly->objectAtIndex(0), root(file));
}

// The result tells whether the output array holds anything, not whether this query matched: the
// same failing path gives false on an empty array and true once it contains a node. Pass an empty
// array if the answer matters.
TEST_F(XmlFile, PathQueryKeepsWhatTheOutputHeld)
{
    QD_XmlFile* file = load();
    ASSERT_NE(file, nullptr);
    CCArray* out = CCArray::create();
    EXPECT_FALSE(root(file)->queryNodesByName("Nope|Machine", out));
    out->addObject(root(file));
    EXPECT_TRUE(root(file)->queryNodesByName("Nope|Machine", out));
    EXPECT_EQ(out->count(), 1u);
}

TEST_F(XmlFile, NodesOutliveTheFileWhileRetainedByAResult)
{
    // Made with new, because an array from create() would go with the pool that is purged below.
    // It holds the references that keep the nodes alive, and release() at the end gives them back.
    CCArray* out = new CCArray();
    {
        QD_XmlFile* file = load();
        ASSERT_NE(file, nullptr);
        file->queryNodesByName("HomeLand|Seed", out);
        engine::CCPoolManager::purgePoolManager();  // drops the file's only reference
    }
    EXPECT_EQ(attributeOf(out, "name"), (std::vector<std::string>{"first", "second"}));
    out->release();
}

// At each step only the first match is followed: Seed 7 but not 8, and only the Machine in group
// a. queryNodesByName() would return them all.
TEST_F(XmlFile, RawTreeQueryTakesOnlyTheFirstMatch)
{
    bundle("xml/homeland.xml", kHomeLand);
    CCArray* out = CCArray::create();
    EXPECT_TRUE(QD_XmlFile::readNodesFromFile("xml/homeland.xml", "HomeLand|Seed", out));
    EXPECT_EQ(attributeOf(out, "name"), (std::vector<std::string>{"first"}));

    CCArray* deep = CCArray::create();
    EXPECT_TRUE(QD_XmlFile::readNodesFromFile("xml/homeland.xml", "HomeLand|Machines|Machine", deep));
    EXPECT_EQ(attributeOf(deep, "id"), (std::vector<std::string>{"1"}));

    CCArray* none = CCArray::create();
    // The path has to begin with the root's name. A wrong start, an empty path and a missing file
    // all give false and add nothing.
    EXPECT_FALSE(QD_XmlFile::readNodesFromFile("xml/homeland.xml", "Seed", none));
    EXPECT_FALSE(QD_XmlFile::readNodesFromFile("xml/homeland.xml", "", none));
    EXPECT_FALSE(QD_XmlFile::readNodesFromFile("xml/missing.xml", "HomeLand", none));
    EXPECT_EQ(none->count(), 0u);
}

// The twin is in the downloaded folder and the plain file in the bundle; parseFileName() shows the
// name under which the twin is sought.
TEST_F(XmlFile, ScrambledTwinIsPreferred)
{
    bundle("xml/t.xml", "<t from=\"plain\"/>");
    downloadedTwin("xml/t.xb", "<t from=\"twin\"/>");
    QD_XmlFile* file = QD_XmlFile::create("xml/t.xml");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(static_cast<QD_XmlNode*>(file->getChilden()->objectAtIndex(0))->queryAttributeByName("from")->getString(),
              "twin");
    std::string twin;
    QD_XmlFile::parseFileName("xml/t.xml", twin);
    EXPECT_EQ(twin, "xml/t.xb");
}

TEST_F(XmlFile, MissingFileLogsAndCreatesNothing)
{
    testsupport::LogCapture log;
    EXPECT_EQ(QD_XmlFile::create("xml/missing.xml"), nullptr);
    EXPECT_TRUE(log.contains("[read xml failed:xml/missing.xml]"));
}

TEST_F(XmlFile, PrintDumpsNodesAndAttributes)
{
    // The value "%d" has to come out as it stands, so text from the file must not serve as a
    // printf format. A child follows its parent on its own line, without indentation or closing
    // tags.
    bundle("xml/p.xml", "<a x=\"1\"><b y=\"%d\"/></a>");
    QD_XmlFile* file = QD_XmlFile::create("xml/p.xml");
    ASSERT_NE(file, nullptr);
    // Capturing starts after create(), so the output holds only what print() writes.
    testing::internal::CaptureStdout();
    file->print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<a x=\"1\" />\n<b y=\"%d\" />\n");
}

}  // namespace
