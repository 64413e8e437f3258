/*
 * Checks that the SAX parser reports a document to its delegator as start, text and end callbacks
 * in document order. EventRecorder is that delegator and turns callbacks into lines that can be
 * compared with a list. It has to be set before parse(), which takes either a buffer with its
 * length or the name of a file found through the file utilities. Malformed input makes parse()
 * answer false before a single event has been delivered.
 */
#include "platform/CCSAXParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CCFileUtils.h"
#include "support/FileUtilsRoots.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using engine::CCFileUtils;
using engine::CCSAXDelegator;
using engine::CCSAXParser;

namespace {

/// Writes each event as one line: "start a x=1 y=2", "text hi/2", "end a".
class EventRecorder : public CCSAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        contexts.push_back(ctx);
        std::string line = std::string("start ") + name;
        // The array alternates names and values and ends with a null name, hence the step of two.
        // An element without attributes must pass an array holding just that null, since atts
        // itself is not tested.
        for (int i = 0; atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line);
    }
    void endElement(void* ctx, const char* name) override {
        contexts.push_back(ctx);
        events.push_back(std::string("end ") + name);
    }
    void textHandler(void* ctx, const char* text, int len) override {
        contexts.push_back(ctx);
        // The text is taken by its length and not up to a terminator. Writing the length as well
        // makes blanks at the ends visible in a failure.
        events.push_back("text " + std::string(text, static_cast<size_t>(len)) + "/" +
                         std::to_string(len));
    }

    std::vector<std::string> events;
    // The first argument of the callbacks, kept so that a test can check that it is the parser
    // itself.
    std::vector<void*> contexts;
};

bool parseText(CCSAXParser& parser, const std::string& xml) {
    return parser.parse(xml.data(), static_cast<unsigned int>(xml.size()));
}

struct WellFormedCase {
    const char* xml;
    std::vector<std::string> events;
};

class CCSAXParserEvents : public testing::TestWithParam<WellFormedCase> {};

TEST_P(CCSAXParserEvents, ReportsStartTextAndEndInDocumentOrder) {
    EventRecorder recorder;
    CCSAXParser parser;
    // The other tests parse without calling init(), so it is accepted but not required.
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parseText(parser, GetParam().xml));
    EXPECT_EQ(recorder.events, GetParam().events);
    for (void* ctx : recorder.contexts) EXPECT_EQ(ctx, &parser);
}

// Whitespace around the root, the XML declaration and comments give no events, but blanks inside
// an element are kept: "  x  " has length 5. Entities are resolved and joined with their
// surroundings into one text event, so "fish & chips <A>" arrives whole with length 16.
INSTANTIATE_TEST_SUITE_P(
    Documents, CCSAXParserEvents,
    testing::Values(
        WellFormedCase{"<a x=\"1\" y=\"2\">hi</a>", {"start a x=1 y=2", "text hi/2", "end a"}},
        WellFormedCase{"<a/>", {"start a", "end a"}},
        WellFormedCase{"\n <a/>\r\n", {"start a", "end a"}},
        WellFormedCase{"<a>fish &amp; chips &lt;&#65;&gt;</a>",
                       {"start a", "text fish & chips <A>/16", "end a"}},
        WellFormedCase{"<a>one<b k='v'/>two</a>",
                       {"start a", "text one/3", "start b k=v", "end b", "text two/3", "end a"}},
        WellFormedCase{"<a><![CDATA[<raw>]]></a>", {"start a", "text <raw>/5", "end a"}},
        WellFormedCase{"<?xml version=\"1.0\"?><!-- note --><a>  x  </a>",
                       {"start a", "text   x  /5", "end a"}}));

TEST(CCSAXParser, MalformedXmlAnswersFalseWithALogLineAndNoEvents) {
    const char* documents[] = {"<a><b></a>", "<a>", "text only", "<a x=1/>", "<a x='1' x='2'/>",
                               "<a><!-- open </a>", "<a/><b/>", "junk<a/>", "<!-- no root -->"};
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        testsupport::LogCapture log;
        EventRecorder recorder;
        CCSAXParser parser;
        parser.setDelegator(&recorder);
        EXPECT_FALSE(parseText(parser, xml));
        // Several documents begin correctly, such as <a/><b/>, and even that part must not reach
        // the delegator.
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_TRUE(log.contains("malformed XML"));
    }
}

TEST(CCSAXParser, ParsesExactlyTheGivenLength) {
    EventRecorder recorder;
    CCSAXParser parser;
    parser.setDelegator(&recorder);
    const char buffer[] = "<a/><unclosed>";
    // Four bytes cover just <a/>. Reading on into <unclosed> would make the document malformed, so
    // the length must be respected; a length of 0 is refused.
    EXPECT_TRUE(parser.parse(buffer, 4));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start a", "end a"}));
    EXPECT_FALSE(parser.parse(buffer, 0));
}

class CCSAXParserFile : public testing::Test {
protected:
    testsupport::FileUtilsRoots roots;
};

TEST_F(CCSAXParserFile, ParsesAFileFoundThroughTheFileUtilities) {
    roots.bundle.write("data/version.xml", "<list><file name=\"a.png\"/></list>");
    EventRecorder recorder;
    CCSAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse("data/version.xml"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start list", "start file name=a.png",
                                                         "end file", "end list"}));
}

TEST_F(CCSAXParserFile, MissingOrEmptyFileAnswersFalse) {
    roots.bundle.write("empty.xml", "");
    CCSAXParser parser;
    EXPECT_FALSE(parser.parse("missing.xml"));
    EXPECT_FALSE(parser.parse("empty.xml"));
    // The cast gives the null a type, so that the call goes to the overload taking a file name.
    EXPECT_FALSE(parser.parse(static_cast<const char*>(nullptr)));
}

}  // namespace
