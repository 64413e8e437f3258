// The document compiler's checks: every mistake an author can make in the
// JSON form is refused by `ccbtool compile` with the JSON path of the mistake
// and no output file; the property reference is current.

#include "CCBClassTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCBJson.h"
#include "CCBToolRun.h"
#include "support/TempDirs.h"

namespace {

/// A document whose root is `root` (a node object).
std::string withRoot(const std::string& root) { return R"({"root": )" + root + "}"; }

/// A CCNode root whose third child is `child`.
std::string thirdChild(const std::string& child) {
    // The first two children only fill places 0 and 1, so a mistake in `child` has to be reported
    // under $.root.children[2]. A compiler that lost count of the index, or named the parent
    // instead, would fail the cases built with this.
    return withRoot(R"({"class": "CCNode", "children": [{}, {"class": "CCSprite"}, )" + child + "]}");
}

// `property` is pasted between the brackets of the array as it stands. It may therefore hold
// several objects separated by commas, or close the array and open another key, as the CCBFile
// document in DocumentsAtTheLimitsCompile does with extraProperties; the final "]}" then closes
// that second array.
std::string oneProperty(const char* className, const std::string& property) {
    return withRoot(std::string(R"({"class": ")") + className + R"(", "properties": [)" + property + "]}");
}

// The innermost {} is a level itself, so both loops run levels - 1 times: nestedNodes(1) is a bare
// root, and nestedNodes(2) gives {"root": {"children": [{}]}}.
std::string nestedNodes(int levels) {
    std::string json = R"({"root": )";
    for (int i = 1; i < levels; ++i) json += R"({"children": [)";
    json += "{}";
    for (int i = 1; i < levels; ++i) json += "]}";
    return json + "}";
}

/// A document with a mistake and what ccbtool's message says of it.
struct Mistake {
    std::string json;
    std::string expected;  ///< the message names the JSON path first
};

/// Each mistake is refused by `ccbtool compile` (exit status 1) with its
/// message, and no output file is left beside the input.
void expectRefused(const std::vector<Mistake>& mistakes) {
    // The captured streams go to a folder of their own, since stdout.txt and stderr.txt in the
    // input's folder would break the listing check below.
    testsupport::TempDir scratch;
    for (const Mistake& c : mistakes) {
        // Each mistake gets a new folder, so a file left by one run cannot show up in the listing
        // of the next.
        testsupport::TempDir work;
        const std::string input = work.write("layout.json", c.json);
        const ccbtest::ToolRun run = ccbtest::runCcbtool({"compile", input, work.path() + "layout.ccbi"}, scratch);
        // Some documents run to 65536 characters and more, so a failure prints only their first
        // 300.
        const std::string shown = c.json.size() > 300 ? c.json.substr(0, 300) + "..." : c.json;
        // The status must be exactly 1: a crash gives -1 in ToolRun and a usage error gives 2, and
        // neither may pass for a refusal.
        EXPECT_EQ(run.status, 1) << shown << "\n" << run.err;
        // The expected text may be any part of standard error, so the tables can leave off the end
        // of a long message.
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << shown << "\ngot: " << run.err.substr(0, 500);
        // Comparing the whole listing catches a stray temporary file as well as a layout.ccbi.
        EXPECT_EQ(ccbtest::folderEntries(work.path()), std::vector<std::string>{"layout.json"}) << shown;
    }
}

// Each mistake starts a ccbtool of its own, so the mistakes come in four
// tables, each a test (and a CTest entry) of its own.

TEST(CCBCompiler, MisspeltAndMissingKeysAreRefusedWithTheirPathAndNoOutput) {
    // A property is addressed by its name once it has one (properties.position) and by its index
    // when the name is what is missing (properties[0]). Nodes without a class are accepted, as
    // nestedNodes shows, so the {} roots here add no second mistake that could be reported in
    // place of the intended one.
    expectRefused({
        {withRoot(R"({"class": "CCNode", "propertes": []})"), "$.root.propertes: unknown key"},
        {thirdChild(R"({"class": "CCNode", "childs": []})"), "$.root.children[2].childs: unknown key"},
        {R"({"root": {}, "timeline": []})", "$.timeline: unknown key"},
        {oneProperty("CCNode", R"({"name": "position", "type": "Position", "vaule": [1, 2]})"),
         "$.root.properties.position.vaule: unknown key"},
        {oneProperty("CCNode", R"({"name": "position", "type": "Position"})"),
         "$.root.properties.position.value: missing"},
        {oneProperty("CCNode", R"({"type": "Position", "value": [1, 2]})"), "$.root.properties[0].name: missing"},
        {R"({"timelines": [{"duration": 1}], "root": {}})", "$.timelines[0].name: missing"},
        {R"({"version": 5})", "$.root: missing"},
    });
}

TEST(CCBCompiler, ClassesAndPropertiesTheirLoadersDoNotTakeAreRefusedWithTheirPathAndNoOutput) {
    // The messages keep apart a property of the wrong type, one the loader does not take and one
    // it drops, so a change in how the class table sorts a property shows here. The QD_Window
    // cases map a custom class to a loader class, and the message names the custom one. An
    // unfamiliar name alone is not what refuses the Flip: under the same mapping,
    // DocumentsAtTheLimitsCompile compiles an Integer called myCustomFlag.
    expectRefused({
        {thirdChild(R"({"class": "CCButton"})"), "$.root.children[2].class: unknown class 'CCButton'"},
        {thirdChild(R"({"class": "CCNode", "properties": [{"name": "position", "type": "Size", "value": [1, 2]}]})"),
         "$.root.children[2].properties.position.type: CCNode takes 'position' as Position, not Size"},
        {oneProperty("CCSprite", R"({"name": "fontSize", "type": "FloatScale", "value": [12, 0]})"),
         "$.root.properties.fontSize: CCSprite's loader does not take a FloatScale property named 'fontSize'"},
        {oneProperty("CCScale9Sprite", R"({"name": "contentSize", "type": "Size", "value": [10, 10]})"),
         "$.root.properties.contentSize: CCScale9Sprite's loader drops"},
        {oneProperty("CCEditBox", R"({"name": "tag", "type": "Integer", "value": 3})"),
         "$.root.properties.tag: CCEditBox's loader drops"},
        {oneProperty("CCScrollView", R"({"name": "direction", "type": "IntegerLabeled", "value": 3})"),
         "$.root.properties.direction.value: 3 is out of range for CCScrollView's direction (-1 to 2)"},
        {R"({"classes": {"QD_Window": "CCLayr"}, "root": {}})", "$.classes.QD_Window: unknown loader class 'CCLayr'"},
        {R"({"classes": {"QD_Window": "CCLayer"}, "root": {"class": "QD_Window", "properties": [
             {"name": "flip", "type": "Flip", "value": [true, false]}]}})",
         "$.root.properties.flip: QD_Window's loader does not take a Flip property named 'flip'"},
        {oneProperty("CCNode", R"({"name": "tag", "type": "Integer", "value": 1}, {"name": "tag", "type": "Integer", "value": 2})"),
         "$.root.properties.tag: property given twice"},
        {R"({"version": 4, "root": {}})", "$.version: the reader reads version 5 only"},
    });
}

TEST(CCBCompiler, ValuesOfTheWrongKindOrOutOfRangeAreRefusedWithTheirPathAndNoOutput) {
    // This is one byte more than the message allows. DocumentsAtTheLimitsCompile takes a text of
    // 65535 bytes, so the two tests hold the limit from both sides.
    const std::string longText(65536, 'x');
    // Several numbers sit just past an edge: 256 for a Byte, 3 for a platform of 0 to 2.
    // 4294967297 is 2^32 + 1, which would turn into a harmless 1 if it were cut to 32 bits, and
    // 1e39 is beyond the largest float, about 3.4e38. A bad element is reported with its index
    // (value[0]), a wrong count at the value itself. The last two animations have empty keyframe
    // lists, so only the property's name or type can be what is refused.
    expectRefused({
        {oneProperty("CCNode", R"({"name": "position", "type": "Position", "value": "here"})"),
         "$.root.properties.position.value: expected a number, got a string"},
        {oneProperty("CCNode", R"({"name": "visible", "type": "Check", "value": "yes"})"),
         "$.root.properties.visible.value: expected true or false"},
        {oneProperty("CCNode", R"({"name": "position", "type": "Position", "value": [1, 2, 3, 4]})"),
         "$.root.properties.position.value: too many value fields (4 given, Position takes 3)"},
        {oneProperty("CCParticleSystemQuad", R"({"name": "totalParticles", "type": "Integer", "value": -5})"),
         "$.root.properties.totalParticles.value: -5 is out of range for CCParticleSystemQuad's totalParticles"},
        {oneProperty("CCSprite", R"({"name": "blendFunc", "type": "BlendFunc", "value": [-1, 771]})"),
         "$.root.properties.blendFunc.value[0]: -1 is out of range (0 to 2147483647); it must not be negative"},
        {oneProperty("CCSprite", R"({"name": "opacity", "type": "Byte", "value": 256})"),
         "$.root.properties.opacity.value: 256 is out of range (0 to 255)"},
        {oneProperty("CCNode", R"({"name": "tag", "type": "Integer", "value": 4294967297})"),
         "$.root.properties.tag.value: 4294967297 is out of range"},
        {oneProperty("CCNode", R"({"name": "tag", "type": "Integer", "value": 1.5})"),
         "$.root.properties.tag.value: expected a whole number, got 1.5"},
        {oneProperty("CCNode", R"({"name": "rotation", "type": "Degrees", "value": 1e39})"),
         "$.root.properties.rotation.value: 1e+39 is out of range for a float"},
        {oneProperty("CCLabelTTF", R"({"name": "string", "type": "Text", "value": ")" + longText + R"("})"),
         "$.root.properties.string.value: string of 65536 bytes; a document string holds at most 65535"},
        {oneProperty("CCNode", R"({"name": "position", "type": "Position", "value": [1, 2], "platform": 3})"),
         "$.root.properties.position.platform: 3 is out of range (0 to 2)"},
        {thirdChild(R"({"member": "m_pA", "memberTarget": "none"})"),
         "$.root.children[2].memberTarget: a member needs the target root or owner"},
        {R"({"timelines": [{"name": "a"}, {"name": "a"}], "root": {}})",
         "$.timelines[1].name: a second timeline named 'a'"},
        {R"({"timelines": [{"name": "a"}], "root": {"animations": [{"timeline": "a", "properties": [
             {"name": "rotation", "type": "Degrees", "keyframes": [{"time": 0, "easing": "elasticOut", "value": 1}]}]}]}})",
         "$.root.animations[0].properties.rotation.keyframes[0].opt: missing"},
        {R"({"timelines": [{"name": "a"}], "root": {"animations": [{"timeline": "a", "properties": [
             {"name": "positon", "type": "Position", "keyframes": []}]}]}})",
         "$.root.animations[0].properties.positon: the timeline player does not animate 'positon'"},
        {R"({"timelines": [{"name": "a"}], "root": {"animations": [{"timeline": "a", "properties": [
             {"name": "opacity", "type": "Degrees", "keyframes": []}]}]}})",
         "$.root.animations[0].properties.opacity.type: 'opacity' is animated as Byte, not Degrees"},
    });
}

TEST(CCBCompiler, TooDeepNestingAndBrokenJsonAreRefusedWithTheirPlaceAndNoOutput) {
    // Two depth limits are tried. The node case goes one level past kMaxNodeDepth, while the
    // expected text spells out 256, so a change of the constant needs the text changed too. The
    // 100000 open brackets never form a node, so the JSON limit has to answer, before the missing
    // closing brackets matter. In the syntax cases lines and columns count from 1: in {"root": {},
    // "root": {}} the opening quote of the second key is the 14th character.
    expectRefused({
        {nestedNodes(ccb::kMaxNodeDepth + 1), "nodes nested deeper than 256 levels, the most the reader reads"},
        {std::string(100000, '['), "$: JSON nested deeper than 1000 levels"},
        {R"({"root": {}, "root": {}})", "$: Line 1, Column 14: Duplicate key: 'root'"},
        {"{\"root\": {}} trailing", "$: Line 1, Column 14: Extra non-whitespace after JSON value."},
        {"{\"root\": {},}", "$: Line 1, Column 13: Missing '}' or object member name"},
        {"{\"root\": {\"children\": [{},\n]}}", "$: Line 2, Column 1: Syntax error: value, object or array expected."},
    });
}

TEST(CCBCompiler, DocumentsAtTheLimitsCompile) {
    // These documents are the accepted side of the refusals above: 256 levels, 65535 bytes, the
    // smallest 32-bit integer, a particle count of 0 and a float close to the largest. If a check
    // is tightened by one, a document here stops compiling.
    const std::string longText(65535, 'x');
    const std::string documents[] = {
        nestedNodes(256),
        oneProperty("CCLabelTTF", R"({"name": "string", "type": "Text", "value": ")" + longText + R"("})"),
        R"({"classes": {"QD_Window": "CCLayer"}, "root": {"class": "QD_Window", "properties": [
            {"name": "isTouchEnabled", "type": "Check", "value": true},
            {"name": "contentSize", "type": "Size", "value": [640, 960]},
            {"name": "myCustomFlag", "type": "Integer", "value": -2147483648}]}})",
        oneProperty("CCParticleSystemQuad", R"({"name": "totalParticles", "type": "Integer", "value": 0},
            {"name": "startColor", "type": "Color4FVar", "value": [[1, 1, 1, 1], [0, 0, 0, 3.4e38]]})"),
        oneProperty("CCBFile", R"({"name": "ccbFile", "type": "CCBFile", "value": "cells/cell.ccbi"}],
            "extraProperties": [{"name": "anyName", "type": "Flip", "value": [true, true]})"),
    };
    // compileJson is called directly, so no process or output file takes part, and the reason for
    // a refusal comes back in `error`.
    for (const std::string& json : documents) {
        ccb::Document document;
        std::string error;
        EXPECT_TRUE(ccb::compileJson(json, document, &error)) << error << "\n" << json.substr(0, 300);
    }
}

TEST(CCBCompiler, TheReadmeExamplesCompile) {
    const std::string readme = testsupport::readFile(std::string(CCB_SOURCE_DIR) + "/README.md");
    int examples = 0;
    // The loop header has no step of its own being added to `at`: the body moves `at` behind the
    // example just read, and the next search starts there.
    for (std::size_t at = readme.find("```json\n"); at != std::string::npos; at = readme.find("```json\n", at)) {
        // Eight is the length of the opening fence, three backticks, "json" and the line break, so
        // `at` now stands on the first character of the JSON.
        at += 8;
        const std::size_t end = readme.find("```", at);
        // This has to stop the test: with `end` at npos, end + 3 would wrap round to 2, and the
        // search would begin again near the top of the README and find the same examples without
        // end.
        ASSERT_NE(end, std::string::npos);
        ccb::Document document;
        std::string error;
        EXPECT_TRUE(ccb::compileJson(readme.substr(at, end - at), document, &error)) << error;
        ++examples;
        at = end + 3;
    }
    // Without a minimum, a README whose fences were written differently would pass with nothing
    // compiled.
    EXPECT_GE(examples, 2);
}

TEST(CCBClassTable, ReferenceIsCurrent) {
    // The comparison is exact, down to spaces and line ends, so a change to the class table that
    // alters the generated text has to come with a regenerated PROPERTIES.md.
    const std::string checkedIn = testsupport::readFile(std::string(CCB_SOURCE_DIR) + "/PROPERTIES.md");
    EXPECT_EQ(checkedIn, ccb::classTableMarkdown())
        << "tools/ccb/PROPERTIES.md is stale; regenerate it with "
           "cmake --build --preset ci --target ccb_properties_doc";
}

}  // namespace
