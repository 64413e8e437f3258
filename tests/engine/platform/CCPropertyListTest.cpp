/*
 * Reads XML property lists into trees of dictionaries, arrays and strings, and writes such a tree
 * back. Most tests wrap a fragment with plist(), parse it through readDict() and compare the
 * one-line text that describe() makes of the tree. A log capture opened before the parse tells
 * quiet acceptance from refusal, because a refused document gives an empty dictionary and a log
 * line, not null. The create functions hand over one reference, which the caller has to release
 * once it is done with the tree.
 */
#include "platform/CCPropertyList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "support/FileUtilsRoots.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCDictElement;
using engine::CCFileUtils;
using engine::CCObject;
using engine::CCPropertyList;
using engine::CCString;

namespace {

/// Compact text of a tree: {key=value,...}, [item,...], strings bare; any
/// other object as "?". Keys in iteration order.
std::string describe(CCObject* object) {
    // The casts are tried in turn, and whatever matches none of them ends as "?". A null object
    // does too, since dynamic_cast of null gives null.
    if (auto* string = dynamic_cast<CCString*>(object)) return string->getString();
    if (auto* array = dynamic_cast<CCArray*>(object)) {
        std::string text = "[";
        // A size above 1 means something already follows the opening bracket, so the comma goes
        // between items and not before the first.
        for (CCObject* item : *array) text += (text.size() > 1 ? "," : "") + describe(item);
        return text + "]";
    }
    if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        std::string text = "{";
        // The expected texts list keys in document order, for instance i, h, big, r, s, t, so they
        // depend on the dictionary iterating in insertion order.
        for (CCDictElement* element : *dict) {
            text += (text.size() > 1 ? "," : "") + std::string(element->getStrKey()) + "=" +
                    describe(element->getObject());
        }
        return text + "}";
    }
    return "?";
}

// The body is pasted in unchecked, which lets the tests pass broken fragments or two root values.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

std::string readDict(const std::string& xml) {
    CCDictionary* dict = CCPropertyList::createDictionaryWithData(xml.data(), xml.size(), "test");
    EXPECT_NE(dict, nullptr);
    // EXPECT_NE does not end the function, so null is caught here and turned into a text that none
    // of the expected trees equals.
    if (!dict) return "<null>";
    // The caller must be the sole owner, otherwise the release below would not free the tree.
    EXPECT_EQ(dict->retainCount(), 1u);
    std::string text = describe(dict);
    dict->release();
    return text;
}

struct ReadCase {
    const char* body;
    // Scalars show in normalised form: " -0042 " becomes -42, 0x1F becomes 31, 2.0 becomes 2 and
    // -1.25e2 becomes -125. True and false read as 1 and 0.
    const char* expected;
};

class CCPropertyListRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CCPropertyListRead, GivesTheTreeWithScalarsAsText) {
    testsupport::LogCapture log;
    EXPECT_EQ(readDict(plist(GetParam().body)), GetParam().expected);
    // The message is built only when the check fails, which means there is a line for front() to
    // return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Date, data and unknown elements are dropped together with their keys and without a log line, and
// the entries after them still arrive. A repeated key keeps the last value. The integer
// 18446744073709551615 is the largest unsigned 64-bit value and must come out exact, which a
// signed 64-bit integer or a double could not manage.
INSTANTIATE_TEST_SUITE_P(
    Documents, CCPropertyListRead,
    testing::Values(
        ReadCase{"<dict><key>a</key><integer>5</integer><key>b</key><true/>"
                 "<key>c</key><real>0.5</real><key>d</key><date>2013-01-01T00:00:00Z</date>"
                 "<key>e</key><false/></dict>",
                 "{a=5,b=1,c=0.5,e=0}"},
        ReadCase{"<dict><key>i</key><integer> -0042 </integer><key>h</key><integer>0x1F</integer>"
                 "<key>big</key><integer>18446744073709551615</integer>"
                 "<key>r</key><real>2.0</real><key>s</key><real>-1.25e2</real>"
                 "<key>t</key><real>0.1</real></dict>",
                 "{i=-42,h=31,big=18446744073709551615,r=2,s=-125,t=0.1}"},
        ReadCase{"<dict><key>frames</key><array><dict><key>x</key><string>{1,2}</string></dict>"
                 "<dict/></array></dict>",
                 "{frames=[{x={1,2}},{}]}"},
        ReadCase{"<dict><key>text</key><string>fish &amp; chips\n &lt;ok&gt;</string>"
                 "<key>empty</key><string/><key>cdata</key><string><![CDATA[<a>]]></string>"
                 "<key>data</key><data>AAEC</data><key>after</key><string>x</string></dict>",
                 "{text=fish & chips\n <ok>,empty=,cdata=<a>,after=x}"},
        ReadCase{"<dict><key>k</key><string>old</string><key>k</key><string>new</string></dict>",
                 "{k=new}"},
        ReadCase{"<dict><key>skip</key><unknown><string>deep</string></unknown>"
                 "<key>kept</key><string>y</string></dict>",
                 "{kept=y}"}));

TEST(CCPropertyList, NestedValuesAreOwnedOnlyByTheirContainers) {
    const std::string xml = plist(
        "<dict><key>list</key><array><dict><key>a</key><string>1</string></dict>"
        "<dict/></array></dict>");
    CCDictionary* dict = CCPropertyList::createDictionaryWithData(xml.data(), xml.size(), "t");
    // A missing key or a value of another type both end as null here, so one assertion covers the
    // two.
    auto* list = dynamic_cast<CCArray*>(dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    // A count of 1 is the container's own reference; a higher one would mean the parser had kept
    // its creation reference, and the object would outlive the tree.
    EXPECT_EQ(list->retainCount(), 1u);
    auto* first = dynamic_cast<CCDictionary*>(list->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->objectForKey("a")->retainCount(), 1u);
    // Taken while the tree is whole, so that the drop measures the release alone. Five objects go:
    // the root dictionary, the array, its two dictionaries and the string "1". The list and first
    // pointers dangle after that release.
    const unsigned int before = CCObject::liveObjectCount();
    dict->release();
    EXPECT_EQ(CCObject::liveObjectCount(), before - 5);
}

TEST(CCPropertyList, RootArrayIsReadAsAnArrayAndAsAnEmptyDictionary) {
    const std::string xml = plist("<array><string>a</string><integer>3</integer></array>");
    CCArray* array = CCPropertyList::createArrayWithData(xml.data(), xml.size(), "t");
    EXPECT_EQ(describe(array), "[a,3]");
    array->release();

    // Opened after the array has been read, so the captured line can only come from reading the
    // same document as a dictionary.
    testsupport::LogCapture log;
    EXPECT_EQ(readDict(xml), "{}");
    EXPECT_TRUE(log.contains("not a dictionary"));
}

TEST(CCPropertyList, MalformedDocumentsGiveAnEmptyDictionaryAndALogLine) {
    const std::string whole = plist("<dict><key>a</key><string>b</string></dict>");
    // One bad spot costs the whole document: the "stray" case holds a complete entry a=b and must
    // still give {}. Numbers have to be used up to their last character, so 12x is refused, and
    // 99999999999999999999 is refused for exceeding 64 bits. The rest break the structure, such as
    // a key without a value, a value without a key, two roots or a nested plist.
    const std::string documents[] = {
        "",
        whole.substr(0, whole.size() / 2),
        "<html><body/></html>",
        plist("<dict><key>a</key></dict>"),
        plist("<dict><string>no key</string></dict>"),
        plist("<dict><key>a</key><key>b</key><string>c</string></dict>"),
        plist("<dict><key>a</key><integer>12x</integer></dict>"),
        plist("<dict><key>a</key><integer>99999999999999999999</integer></dict>"),
        plist("<dict><key>a</key><real>half</real></dict>"),
        plist("<dict><key>a</key><string>x<b/></string></dict>"),
        plist("<dict>stray<key>a</key><string>b</string></dict>"),
        plist("<dict><key>a</key><true>yes</true></dict>"),
        plist("<dict/><dict/>"),
        plist("<dict><plist/></dict>"),
    };
    for (const std::string& xml : documents) {
        SCOPED_TRACE(xml);
        // A fresh capture per document, so a line logged for one cannot satisfy the check for the
        // next.
        testsupport::LogCapture log;
        EXPECT_EQ(readDict(xml), "{}");
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST(CCPropertyList, NestingBeyondTheLimitIsRefused) {
    std::string body;
    // Opening and closing tags match in number, so the XML is well formed and depth is the one
    // reason left to refuse it. The arrays alone exceed the limit by one, whether or not the
    // dictionary around them counts.
    for (int i = 0; i < CCPropertyList::kMaxDepth + 1; ++i) body += "<array>";
    for (int i = 0; i < CCPropertyList::kMaxDepth + 1; ++i) body += "</array>";
    const std::string xml = plist("<dict><key>deep</key>" + body + "</dict>");
    testsupport::LogCapture log;
    EXPECT_EQ(readDict(xml), "{}");
    EXPECT_TRUE(log.contains("nested too deeply"));
}

/// Whitespace-only text of strings and keys, as it appears in the file and as
/// the value must read.
struct BlankTextCase {
    const char* name;
    // Besides the blank text, the body holds an entry after=x, which shows that parsing went on
    // correctly past the blank part.
    const char* body;
    // The key to look up, which in some cases is itself nothing but whitespace.
    const char* key;
    const char* value;
};

class CCPropertyListBlankText : public testing::TestWithParam<BlankTextCase> {};

void PrintTo(const BlankTextCase& c, std::ostream* os) { *os << c.name; }

TEST_P(CCPropertyListBlankText, IsKeptExactly) {
    const BlankTextCase& c = GetParam();
    testsupport::LogCapture log;
    const std::string xml = plist(c.body);
    CCDictionary* dict = CCPropertyList::createDictionaryWithData(xml.data(), xml.size(), "test");
    // Exactly the entry under test and "after": whitespace between elements must not add anything.
    ASSERT_EQ(dict->count(), 2u) << describe(dict);
    auto* value = dynamic_cast<CCString*>(dict->objectForKey(c.key));
    ASSERT_NE(value, nullptr) << describe(dict);
    EXPECT_EQ(value->getString(), c.value);
    auto* after = dynamic_cast<CCString*>(dict->objectForKey("after"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getString(), "x");
    EXPECT_TRUE(log.lines().empty());
    dict->release();
}

// Line ends follow XML rules: a carriage return with its line feed becomes one line feed and a
// lone carriage return another, so \r\n\r reads as \n\n. Markup that merely looks like a blank
// string, inside a comment or CDATA, must not be altered. Blank text between elements is ignored,
// while the same characters inside a key or string count.
INSTANTIATE_TEST_SUITE_P(
    Documents, CCPropertyListBlankText,
    testing::Values(
        BlankTextCase{"SpacesString", "<dict><key>s</key><string>   </string><key>after</key><string>x</string></dict>",
                      "s", "   "},
        BlankTextCase{"TabsAndLineFeedsString",
                      "<dict><key>s</key><string>\t\n \t</string><key>after</key><string>x</string></dict>",
                      "s", "\t\n \t"},
        BlankTextCase{"CarriageReturnsReadAsLineFeeds",
                      "<dict><key>s</key><string>\r\n\r</string><key>after</key><string>x</string></dict>",
                      "s", "\n\n"},
        BlankTextCase{"SpaceKey", "<dict><key> </key><string>v</string><key>after</key><string>x</string></dict>",
                      " ", "v"},
        BlankTextCase{"BlankKeyAndBlankString",
                      "<dict><key>\t\t</key><string>  </string>\n  <key>after</key>\n  <string>x</string></dict>",
                      "\t\t", "  "},
        BlankTextCase{"SpacesBeforeCdataKept",
                      "<dict><key>s</key><string>  <![CDATA[a]]></string><key>after</key><string>x</string></dict>",
                      "s", "  a"},
        BlankTextCase{"CommentAndCdataLeftAlone",
                      "<dict><!-- <string> </string> --><key>s</key><string><![CDATA[<string> </string>]]></string>"
                      "<key>after</key><string>x</string></dict>",
                      "s", "<string> </string>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CCPropertyList, EntryWithAnEmptyKeyIsLeftOut) {
    testsupport::LogCapture log;
    // An empty key costs just its own entry: b is still read, unlike with a malformed document,
    // where nothing is kept.
    EXPECT_EQ(readDict(plist("<dict><key></key><string>x</string><key>b</key><string>y</string>"
                             "</dict>")),
              "{b=y}");
    EXPECT_TRUE(log.contains("empty key"));
}

TEST(CCPropertyList, WrittenTreeReadsBackUnchanged) {
    testsupport::TempDir dir;
    // The values are chosen to be easily lost in writing: markup characters in a key and a string,
    // spaces at both ends, a line break with a tab, nested containers and an empty array.
    const std::string source = plist(
        "<dict><key>a &amp; b</key><string> &lt;x&gt; \r\n\ty </string>"
        "<key>list</key><array><string>1</string><dict><key>in</key><array/></dict></array>"
        "<key>n</key><integer>7</integer></dict>");
    CCDictionary* dict = CCPropertyList::createDictionaryWithData(source.data(), source.size(), "t");
    // The text is taken before the release, as the tree no longer exists when the file is read
    // back. Comparing texts checks the content and leaves the writer free in its XML layout.
    const std::string expected = describe(dict);
    ASSERT_TRUE(CCPropertyList::writeToFile(dict, dir.path() + "out.plist"));
    dict->release();

    const std::string written = testsupport::readFile(dir.path() + "out.plist");
    EXPECT_EQ(readDict(written), expected);
    EXPECT_FALSE(CCPropertyList::writeToFile(nullptr, dir.path() + "null.plist"));
    CCDictionary* empty = new CCDictionary();
    // The folder "no/such" does not exist in the new temporary directory, so this expects the
    // writer to fail and not to create it.
    EXPECT_FALSE(CCPropertyList::writeToFile(empty, dir.path() + "no/such/dir.plist"));
    empty->release();
}

class CCPropertyListFile : public testing::Test {
protected:
    // Built anew for each test, since GoogleTest makes a new fixture object per test; files
    // written to its bundle are then found by relative name.
    testsupport::FileUtilsRoots roots;
};

TEST_F(CCPropertyListFile, DictionaryFromAFileFoundThroughTheSearchPaths) {
    roots.bundle.write("sheets/ui.plist", plist("<dict><key>a</key><integer>5</integer></dict>"));
    CCDictionary* dict =
        CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile("sheets/ui.plist");
    EXPECT_EQ(describe(dict), "{a=5}");
    EXPECT_EQ(dict->retainCount(), 1u);
    dict->release();
}

TEST_F(CCPropertyListFile, MissingFileGivesEmptyContainersWithoutALogLine) {
    // A missing file is no error here: the result is an empty container with nothing logged,
    // whereas malformed content must leave a line.
    testsupport::LogCapture log;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    CCDictionary* dict = files->createCCDictionaryWithContentsOfFile("missing.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 0u);
    dict->release();
    CCArray* array = files->createCCArrayWithContentsOfFile("missing.plist");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 0u);
    array->release();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
