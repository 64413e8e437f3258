/*
 * Checks which file QD_XmlReader::readXml() opens for a name and how it treats damaged content.
 * The name is first turned into that of its scrambled twin; if a twin exists in either folder it
 * is decoded and parsed, otherwise the plain file is. Parsing recovers what it can and logs text
 * that is not well-formed. Nearly all test files carry a "from" attribute in their root that tells
 * which of them was read.
 */
#include "Common/QD_XmlReader.h"

#include "DataFilesFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace {

using datafiles::DataFilesTest;

// readXml() hands the document to the caller, and libxml2 documents must be freed with
// xmlFreeDoc().
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

// The "from" attribute of the document's root element, "" without one.
std::string rootFrom(xmlDoc* doc)
{
    xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
    // A null document and one without a root give the same marker, which differs from the empty
    // text of a missing attribute.
    if (root == nullptr)
        return "(no document)";
    // xmlGetProp() returns a copy that belongs to the caller, so it is freed once the text has
    // been taken from it.
    xmlChar* value = xmlGetProp(root, reinterpret_cast<const xmlChar*>("from"));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string table(const char* from)
{
    return std::string("<table from=\"") + from + "\"><row id=\"1\"/></table>";
}

using XmlReader = DataFilesTest;

// The search order is downloaded twin, bundled twin, downloaded plain file, bundled plain file.
// The third case shows that being scrambled outranks being downloaded: the bundled twin beats a
// downloaded plain file.
TEST_F(XmlReader, TwinAnywhereWinsThenDownloadedFolderBeatsBundle)
{
    enum Where { kNone, kBundle, kDownloaded, kBoth };
    struct Case {
        const char* name;
        Where plain;
        Where twin;
        const char* expected;
    };
    const Case cases[] = {
        {"plain only in the bundle", kBundle, kNone, "bundle plain"},
        {"plain in both", kBoth, kNone, "downloaded plain"},
        {"twin in the bundle, plain downloaded", kDownloaded, kBundle, "bundle twin"},
        {"twins in both", kBoth, kBoth, "downloaded twin"},
        {"twin downloaded, plain in the bundle", kBundle, kDownloaded, "downloaded twin"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A base name of its own for each case keeps the files of earlier cases out of the search.
        const std::string base = "xml/case" + std::to_string(index++);
        if (c.plain == kBundle || c.plain == kBoth)
            bundle(base + ".xml", table("bundle plain"));
        if (c.plain == kDownloaded || c.plain == kBoth)
            downloaded(base + ".xml", table("downloaded plain"));
        if (c.twin == kBundle || c.twin == kBoth)
            bundleTwin(base + ".xb", table("bundle twin"));
        if (c.twin == kDownloaded || c.twin == kBoth)
            downloadedTwin(base + ".xb", table("downloaded twin"));
        Doc doc(QD_XmlReader::readXml((base + ".xml").c_str()));
        EXPECT_EQ(rootFrom(doc.get()), c.expected) << c.name;
    }
}

TEST_F(XmlReader, TwinNameReplacesOnlyTheLastExtension)
{
    EXPECT_EQ(QD_XmlReader::twinName("xml/general.xml"), "xml/general.xb");
    EXPECT_EQ(QD_XmlReader::twinName("xml/a.b.xml"), "xml/a.b.xb");
    EXPECT_EQ(QD_XmlReader::twinName("xml/plain"), "xml/plain");
    // Everything after the last dot is replaced, even if that is nothing; a name without a dot
    // comes back unchanged.
    EXPECT_EQ(QD_XmlReader::twinName("xml/trailing."), "xml/trailing.xb");

    bundleTwin("xml/a.b.xb", table("a.b twin"));
    // A decoy that would be found if the name were cut at its first dot.
    bundleTwin("xml/a.xb", table("wrong twin"));
    Doc doc(QD_XmlReader::readXml("xml/a.b.xml"));
    EXPECT_EQ(rootFrom(doc.get()), "a.b twin");
}

// Without a dot the twin's name is the name itself, so the file is found as a twin and decoded;
// its content has to be scrambled.
TEST_F(XmlReader, NameWithoutDotIsReadAsAScrambledFile)
{
    bundleTwin("xml/nodot", table("scrambled"));
    Doc doc(QD_XmlReader::readXml("xml/nodot"));
    EXPECT_EQ(rootFrom(doc.get()), "scrambled");
}

TEST_F(XmlReader, MissingFileGivesNoDocument)
{
    EXPECT_EQ(QD_XmlReader::readXml("xml/missing.xml"), nullptr);
    EXPECT_EQ(QD_XmlReader::readXml(""), nullptr);
    EXPECT_EQ(QD_XmlReader::readXml(nullptr), nullptr);
}

// The existence of a twin settles the choice, before its content is looked at. The good plain
// files beside both twins are therefore not used.
TEST_F(XmlReader, BrokenOrEmptyTwinNeverFallsBackToThePlainFile)
{
    bundle("xml/broken.xml", table("plain"));
    bundleTwin("xml/broken.xb", "this is not xml");
    bundle("xml/empty.xml", table("plain"));
    // Written raw to get a file of no bytes at all; scrambled text would at least hold the
    // terminator.
    bundle("xml/empty.xb", "");

    testsupport::LogCapture log;
    Doc broken(QD_XmlReader::readXml("xml/broken.xml"));
    EXPECT_EQ(xmlDocGetRootElement(broken.get()), nullptr) << "at most an empty recovered document";
    EXPECT_TRUE(log.contains("not well-formed")) << "a broken data file is logged";
    EXPECT_EQ(Doc(QD_XmlReader::readXml("xml/empty.xml")), nullptr);
}

// The text breaks off inside the second row, after the root's attributes were complete, so "from"
// survives the recovery.
TEST_F(XmlReader, TruncatedTextIsRecoveredAndLogged)
{
    bundle("xml/cut.xml", "<table from=\"partial\"><row id=\"1\"/><row id=");
    testsupport::LogCapture log;
    Doc doc(QD_XmlReader::readXml("xml/cut.xml"));
    EXPECT_EQ(rootFrom(doc.get()), "partial");
    EXPECT_TRUE(log.contains("xml/cut.xml"));
}

// The decoder stops at the first 0xFF, so the parser sees only the complete table before it and
// has nothing to log.
TEST_F(XmlReader, TwinCutByAnFFByteParsesTheTextBeforeIt)
{
    std::string plain = table("before cut");
    plain += '\xff';
    plain += "<garbage";
    bundleTwin("xml/ff.xb", plain);
    testsupport::LogCapture log;
    Doc doc(QD_XmlReader::readXml("xml/ff.xml"));
    EXPECT_EQ(rootFrom(doc.get()), "before cut");
    EXPECT_FALSE(log.contains("not well-formed")) << "nothing after the cut reaches the parser";
}

TEST_F(XmlReader, TwinWithoutTerminatorIsParsedWhole)
{
    std::string twin = datafiles::scrambled(table("open end"));
    // Removes the coded terminator that scrambled() puts at the end; bundle() then stores the
    // bytes as they are.
    twin.pop_back();
    bundle("xml/open.xb", twin);
    Doc doc(QD_XmlReader::readXml("xml/open.xml"));
    EXPECT_EQ(rootFrom(doc.get()), "open end");
}

TEST_F(XmlReader, ExternalEntitiesAreNotFetched)
{
    const std::string secret = bundle("secret.txt", "top secret");
    // The entity points to an existing file by the path bundle() returned, so its text would show
    // up in "from" if the parser loaded it.
    bundle("xml/xxe.xml", "<!DOCTYPE t [<!ENTITY e SYSTEM \"file://" + secret + "\">]><t from=\"&e;\"/>");
    Doc doc(QD_XmlReader::readXml("xml/xxe.xml"));
    EXPECT_EQ(rootFrom(doc.get()).find("top secret"), std::string::npos);
}

}  // namespace
