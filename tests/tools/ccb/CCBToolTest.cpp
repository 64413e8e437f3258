// ccbtool as a program: careless inputs and outputs (a folder, a device that
// never ends, a full disk, deep nesting) end in one error line and a
// non-zero exit, an existing output survives a failed run, and dumps keep the
// author's key order and text.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "CCBToolRun.h"
#include "support/TempDirs.h"

namespace {

using ccbtest::runCcbtool;
using ccbtest::ToolRun;

// In a raw string the \" and \n reach the tool as JSON escapes, not as a bare quote and line
// break. The text, the key order and the numbers are what DumpKeepsKeyOrderAndWritesTextAsItIs
// looks for, so a change here needs that test changed too.
const char* kWindow = R"({"root": {"class": "CCLayer", "children": [
    {"class": "CCLabelTTF", "member": "m_pTitle", "properties": [
        {"name": "string", "type": "Text", "value": "メール \"受信箱\"\n"},
        {"name": "fontSize", "type": "FloatScale", "value": [28, 1]}]}]}})";

// Every test gets two new folders. The captured streams stay out of `work`, so a test can list
// that folder and find only what it wrote and what the tool made.
class CCBTool : public ::testing::Test {
protected:
    testsupport::TempDir scratch;  ///< the tool's captured output streams
    testsupport::TempDir work;     ///< inputs and outputs

    // Each call overwrites the stream files of the one before, but earlier results stay usable,
    // because a ToolRun holds the text itself.
    ToolRun run(const std::vector<std::string>& args) { return runCcbtool(args, scratch); }

    // Any failure of stat counts as absent, not only a missing name.
    static bool exists(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }
};

TEST_F(CCBTool, CarelessInputsAndOutputsEndInAnErrorNamingTheCause) {
    const std::string json = work.write("window.json", kWindow);
    const std::string folder = work.path() + "folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // /dev/zero never reaches an end, so only a limit on the bytes read can stop the tool:
    // 16777216 is 16 * 1024 * 1024. /dev/full can be opened but refuses every write for lack of
    // space, which tests the output side with a good input. The last case hands dump the JSON
    // source instead of a compiled file.
    const Case cases[] = {
        {{"compile", folder, work.path() + "out.ccbi"}, "folder: is a folder, not a file"},
        {{"dump", folder}, "folder: is a folder, not a file"},
        {{"compile", work.path() + "missing.json", work.path() + "out.ccbi"}, "cannot open: No such file"},
        {{"dump", "/dev/zero"}, "/dev/zero: larger than 16777216 bytes"},
        {{"compile", "/dev/zero", work.path() + "out.ccbi"}, "/dev/zero: larger than 16777216 bytes"},
        {{"compile", json, "/dev/full"}, "/dev/full: cannot write: No space left on device"},
        {{"compile", json, folder}, "folder: is a folder, not a file"},
        {{"compile", json, work.path() + "no/such/folder/out.ccbi"}, "cannot create a temporary file beside it"},
        {{"dump", work.path() + "window.json"}, "bad magic"},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, 1) << c.args[1] << " " << c.args.back() << "\n" << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << "got: " << result.err;
        // No case pairs a good input with this output, so the file must be absent after each of
        // them.
        EXPECT_FALSE(exists(work.path() + "out.ccbi"));
    }
    // An input without its output is a usage error, told apart from a failed file by status 2.
    EXPECT_EQ(run({"compile", json}).status, 2);
}

TEST_F(CCBTool, SeveralPairsCompileEachAndABadOneFailsOnlyItself) {
    const std::string first = work.write("first.json", kWindow);
    const std::string bad = work.write("bad.json", R"({"root": {"class": "CCLayer", "childs": []}})");
    const std::string last = work.write("last.json", kWindow);
    // The bad pair stands between two good ones, so last.ccbi proves that the tool went on after
    // the failure, while that one failure still decides the exit status.
    const ToolRun result = run({"compile", first, work.path() + "first.ccbi", bad, work.path() + "bad.ccbi",
                                last, work.path() + "last.ccbi"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("bad.json"), std::string::npos) << result.err;
    // A pair that compiled must not be named among the errors, or an author could not tell which
    // file to mend.
    EXPECT_EQ(result.err.find("first.json"), std::string::npos) << result.err;
    EXPECT_FALSE(exists(work.path() + "bad.ccbi"));
    for (const char* name : {"first.ccbi", "last.ccbi"}) {
        // A compiled file starts with these four bytes, so an empty or foreign file would not
        // pass.
        EXPECT_EQ(testsupport::readFile(work.path() + name).substr(0, 4), "ibcc") << name;
    }
    // A pair cut short is a usage error, and nothing is compiled.
    EXPECT_EQ(run({"compile", first, work.path() + "again.ccbi", last}).status, 2);
    EXPECT_FALSE(exists(work.path() + "again.ccbi"));
}

TEST_F(CCBTool, DumpToAFullDiskFails) {
    const std::string json = work.write("window.json", kWindow);
    ASSERT_EQ(run({"compile", json, work.path() + "window.ccbi"}).status, 0);
    // The compiled input comes from a run that succeeded, which leaves the write as the only thing
    // that can fail.
    const ToolRun toFile = run({"dump", work.path() + "window.ccbi", "/dev/full"});
    EXPECT_EQ(toFile.status, 1);
    EXPECT_NE(toFile.err.find("No space left on device"), std::string::npos) << toFile.err;
}

TEST_F(CCBTool, DeepNestingIsRefusedNotCrashedOn) {
    // The 300 wrappers and the empty node make 301 node levels, past the limit of 256. Each
    // wrapper nests an object and an array, so the JSON is 1 + 2 * 300 + 1 = 602 deep, under its
    // own limit of 1000, and the node limit must be the one to answer.
    std::string deepNodes = R"({"root": )";
    for (int i = 0; i < 300; ++i) deepNodes += R"({"children": [)";
    deepNodes += "{}";
    for (int i = 0; i < 300; ++i) deepNodes += "]}";
    deepNodes += "}";
    // The brackets are balanced, so depth is the fault to report and not a syntax error.
    const std::string deepJson = "{\"root\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    const struct {
        std::string json, expected;
    } cases[] = {
        {deepNodes, "nodes nested deeper than 256 levels"},
        {deepJson, "JSON nested deeper than 1000 levels"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run({"compile", work.write("deep.json", c.json), work.path() + "deep.ccbi"});
        EXPECT_EQ(result.status, 1) << result.err.substr(0, 300);
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err.substr(0, 300);
        EXPECT_FALSE(exists(work.path() + "deep.ccbi"));
    }
}

TEST_F(CCBTool, AFailedRunLeavesTheExistingOutputAndNoTemporaryFile) {
    // The output exists beforehand with text that no compile would write, so any touch by the
    // failed run shows.
    const std::string output = work.write("window.ccbi", "previous bytes");
    const std::string bad = work.write("bad.json", R"({"root": {"class": "CCLayer", "childs": []}})");
    EXPECT_EQ(run({"compile", bad, output}).status, 1);
    EXPECT_EQ(testsupport::readFile(output), "previous bytes");

    // 0640 differs from the 0644 that a new file commonly gets, so a replacement made without
    // copying the mode would be noticed.
    ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
    const ToolRun good = run({"compile", work.write("window.json", kWindow), output});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(testsupport::readFile(output).substr(0, 4), "ibcc");
    struct stat info {};
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file keeps its mode
    const ToolRun listing = run({"dump", output, work.path() + "window.dump.json"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    // Nothing but the inputs and outputs: no temporary file is left behind.
    EXPECT_EQ(ccbtest::folderEntries(work.path()),
              (std::vector<std::string>{"bad.json", "window.ccbi", "window.dump.json", "window.json"}));
}

TEST_F(CCBTool, DumpKeepsKeyOrderAndWritesTextAsItIs) {
    const std::string ccbi = work.path() + "window.ccbi";
    ASSERT_EQ(run({"compile", work.write("window.json", kWindow), ccbi}).status, 0);
    const ToolRun dumped = run({"dump", ccbi});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const std::string& text = dumped.out;
    // UTF-8 as it is; only the quote and the line break are escaped.
    EXPECT_NE(text.find(R"("value": "メール \"受信箱\"\n")"), std::string::npos) << text;
    EXPECT_EQ(text.find("\\u"), std::string::npos) << text;
    // A node's class comes first and its children last; a property reads name, type, value.
    const std::size_t layerClass = text.find(R"("class": "CCLayer")");
    // find gives the first match, and in kWindow the layer has no member or properties of its own,
    // so those two keys can only be the label's.
    const std::size_t children = text.find(R"("children")");
    const std::size_t labelClass = text.find(R"("class": "CCLabelTTF")");
    const std::size_t member = text.find(R"("member": "m_pTitle")");
    const std::size_t properties = text.find(R"("properties")");
    EXPECT_LT(layerClass, children);
    EXPECT_LT(children, labelClass);
    EXPECT_LT(labelClass, member);
    EXPECT_LT(member, properties);
    // Matching the whole property fixes its spacing and its place on one line, besides the order
    // of its keys.
    EXPECT_NE(text.find(R"({"name": "fontSize", "type": "FloatScale", "value": [28, 1]})"), std::string::npos);

    // The dump compiles back to the same bytes.
    const std::string again = work.path() + "again.ccbi";
    ASSERT_EQ(run({"compile", work.write("dumped.json", text), again}).status, 0);
    // Comparing the compiled bytes instead of the JSON lets the dump differ from kWindow in layout
    // but not in content.
    EXPECT_EQ(testsupport::readFile(again), testsupport::readFile(ccbi));
}

}  // namespace
