/*
 * Tests a key-value store kept in UserDefault.xml: lookups with defaults, conversion between
 * types, and what survives on disk. The fixture drops the shared instance before and after each
 * test, and fresh() drops it in between, so a value read after fresh() comes from the file and not
 * from memory. Some tests write the file by hand to feed the reader older or damaged content, and
 * one makes writing fail. Where a message is expected, a LogCapture is set up before the call that
 * logs it.
 */
#include "support/CCUserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/CCFileUtils.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/FileUtilsRoots.h"

using engine::CCFileUtils;
using engine::CCUserDefault;

namespace {

class UserDefault : public ::testing::Test {
protected:
    void SetUp() override {
        // An instance left from earlier would still hold its own values. The roots member is
        // already constructed here, so the next instance starts from this test's folder.
        CCUserDefault::purgeSharedUserDefault();
    }

    void TearDown() override {
        // Runs before roots is destroyed, so the shared instance does not outlast the folder it
        // writes to.
        CCUserDefault::purgeSharedUserDefault();
    }

    /// A new instance that reads the file again.
    static CCUserDefault* fresh() {
        // Pointers to the old instance stay usable after this; ValuesSurviveAFreshInstance reads
        // through one.
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }

    // The name is appended directly, so path() has to end with a separator.
    std::string filePath() const { return roots.writable.path() + "UserDefault.xml"; }

    testsupport::FileUtilsRoots roots;
};

TEST_F(UserDefault, UnsetKeysGiveFalseZeroAndEmptyOrTheGivenDefault) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(store->getBoolForKey("never"));
    EXPECT_TRUE(store->getBoolForKey("never", true));
    EXPECT_EQ(store->getIntegerForKey("never"), 0);
    EXPECT_EQ(store->getIntegerForKey("never", -5), -5);
    EXPECT_EQ(store->getStringForKey("never"), "");
    EXPECT_EQ(store->getStringForKey("never", "fallback"), "fallback");
    EXPECT_EQ(store->getIntegerForKey(nullptr, 3), 3);
    // There is no value to check afterwards; the call only has to be harmless with a null key.
    store->setIntegerForKey(nullptr, 3);
    EXPECT_EQ(CCUserDefault::sharedUserDefault(), store);
}

// The bool and integer views are each taken from the stored value, not from one another. 0.25f is
// true because it is not zero, yet truncates to 0; 1e20f stops at 2147483647; "YES" is true but
// has no leading digits and gives 0.
TEST_F(UserDefault, ValuesConvertBetweenTypesAsThePlatformStoreDoes) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    // All rows write the same key, so each also replaces a value that may have another type. Text
    // comes back only from a value stored as text; the others give the default "d".
    struct {
        void (*set)(CCUserDefault*);
        bool asBool;
        int asInt;
        const char* asString;  // what getStringForKey(k, "d") gives
    } const cases[] = {
        {[](CCUserDefault* s) { s->setBoolForKey("k", true); }, true, 1, "d"},
        {[](CCUserDefault* s) { s->setBoolForKey("k", false); }, false, 0, "d"},
        {[](CCUserDefault* s) { s->setIntegerForKey("k", 7); }, true, 7, "d"},
        {[](CCUserDefault* s) { s->setIntegerForKey("k", 0); }, false, 0, "d"},
        {[](CCUserDefault* s) { s->setFloatForKey("k", 2.75f); }, true, 2, "d"},
        {[](CCUserDefault* s) { s->setFloatForKey("k", -2.75f); }, true, -2, "d"},
        {[](CCUserDefault* s) { s->setFloatForKey("k", 0.25f); }, true, 0, "d"},
        {[](CCUserDefault* s) { s->setFloatForKey("k", 1e20f); }, true, 2147483647, "d"},
        {[](CCUserDefault* s) { s->setStringForKey("k", "42abc"); }, true, 42, "42abc"},
        {[](CCUserDefault* s) { s->setStringForKey("k", "  -0012"); }, true, -12, "  -0012"},
        {[](CCUserDefault* s) { s->setStringForKey("k", "YES"); }, true, 0, "YES"},
        {[](CCUserDefault* s) { s->setStringForKey("k", "no"); }, false, 0, "no"},
        {[](CCUserDefault* s) { s->setStringForKey("k", "000"); }, false, 0, "000"},
        {[](CCUserDefault* s) { s->setStringForKey("k", ""); }, false, 0, ""},
    };
    int row = 0;
    for (const auto& c : cases) {
        c.set(store);
        EXPECT_EQ(store->getBoolForKey("k", false), c.asBool) << "row " << row;
        // No row expects 99, so falling back to the default would show up as a failure.
        EXPECT_EQ(store->getIntegerForKey("k", 99), c.asInt) << "row " << row;
        EXPECT_EQ(store->getStringForKey("k", "d"), c.asString) << "row " << row;
        ++row;
    }
}

TEST_F(UserDefault, ValuesSurviveAFreshInstance) {
    // Mixes characters that XML reserves with a line break, a tab and multi-byte UTF-8, all of
    // which must come back byte for byte.
    const std::string odd = "line one\nline two\ttab <&> \"quoted\" 'single' \xC3\xBC \xE6\xBC\xA2";
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setBoolForKey("isGameInitOver", true);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // plain int literal.
    store->setIntegerForKey("serverId", -2147483647 - 1);
    store->setFloatForKey("volume", 0.1f);
    store->setStringForKey("account", odd);
    store->setStringForKey("key with <odd> & \"chars\"", "v");
    store->setStringForKey("empty", "");
    // The explicit length of 10 keeps the zero byte and the "d" after it. XML 1.0 cannot hold a
    // zero byte or \x01, and its parsers turn \r\n into \n, so raw text would not survive.
    store->setStringForKey("controls", std::string("a\r\nb\rc\x01\x7f\0d", 10));

    CCUserDefault* again = fresh();
    ASSERT_NE(again, store);
    EXPECT_TRUE(again->getBoolForKey("isGameInitOver"));
    EXPECT_EQ(again->getIntegerForKey("serverId"), -2147483647 - 1);
    // 0.1 truncates to 0. Getting 0 and not 5 shows that the key was found.
    EXPECT_EQ(again->getIntegerForKey("volume", 5), 0);
    EXPECT_EQ(again->getStringForKey("account"), odd);
    EXPECT_EQ(again->getStringForKey("key with <odd> & \"chars\""), "v");
    // An empty string is a stored value, different from an unset key, so the default must not
    // appear.
    EXPECT_EQ(again->getStringForKey("empty", "d"), "");
    EXPECT_EQ(again->getStringForKey("controls"), std::string("a\r\nb\rc\x01\x7f\0d", 10));
    // The forgotten instance still answers.
    EXPECT_TRUE(store->getBoolForKey("isGameInitOver"));
}

TEST_F(UserDefault, ValuesMadeOnlyOfBlanksSurviveAFreshInstance) {
    const std::string values[] = {" ", "   ", "\t", "\n", " \t\n ", "\r\n", " x ", "\nx\n"};
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    for (size_t i = 0; i < std::size(values); ++i)
        store->setStringForKey(("blank" + std::to_string(i)).c_str(), values[i]);

    // An XML reader may drop or trim text made only of whitespace. The default "lost" tells a
    // missing entry from one that came back empty.
    CCUserDefault* again = fresh();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again->getStringForKey(("blank" + std::to_string(i)).c_str(), "lost"), values[i])
            << "value \"" << values[i] << "\"";
}

TEST_F(UserDefault, KeysWithLineBreaksOrControlCharactersSurviveAFreshInstance) {
    // Written raw in an XML attribute, line breaks and tabs are read back as spaces, and \x07 is
    // not allowed at all. Such keys would no longer match what the caller asks for.
    const std::string keys[] = {
        "line\nbreak", "carriage\rreturn", "crlf\r\nkey", "tab\tkey", std::string("bell\x07", 5),
        "del\x7f", " padded ", "plain",
    };
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    int value = 0;
    // Each key gets its own number, 1 to 8, so two keys that collapse into one are noticed. The
    // second loop counts again in the same order.
    for (const std::string& key : keys) store->setIntegerForKey(key.c_str(), ++value);

    CCUserDefault* again = fresh();
    value = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(again->getIntegerForKey(key.c_str(), -1), ++value) << "key \"" << key << "\"";
    }
    // Only the keys XML would change are stored encoded.
    const std::string file = testsupport::readFile(filePath());
    EXPECT_NE(file.find("key=\"plain\""), std::string::npos) << file;
    EXPECT_NE(file.find("key=\" padded \""), std::string::npos) << file;
}

TEST_F(UserDefault, FilesWrittenBeforeKeyEncodingStillRead) {
    // Only the keyEncoding attribute marks a key as hex. "6869" has none and stays as written,
    // "0a" is marked and becomes a line break, and "0g" is marked but is not hex, so its entry is
    // dropped.
    roots.writable.write("UserDefault.xml",
                         "<?xml version=\"1.0\"?><userDefaultRoot>"
                         "<integer key=\"serverId\">7</integer>"
                         "<string key=\"6869\">raw key that looks like hex</string>"
                         "<integer key=\"0a\" keyEncoding=\"hex\">9</integer>"
                         "<integer key=\"0g\" keyEncoding=\"hex\">10</integer>"
                         "</userDefaultRoot>");
    testsupport::LogCapture log;
    CCUserDefault* store = fresh();
    EXPECT_EQ(store->getIntegerForKey("serverId"), 7);
    EXPECT_EQ(store->getStringForKey("6869"), "raw key that looks like hex");
    // "hi" is what 6869 would give if it were decoded without the marker.
    EXPECT_EQ(store->getStringForKey("hi", "d"), "d");
    EXPECT_EQ(store->getIntegerForKey("\n", -1), 9);
    EXPECT_EQ(store->getIntegerForKey("0g", -1), -1);
    EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(UserDefault, FloatsKeepEveryBit) {
    // 16777215 uses all 24 bits of a float's precision. Saved with six digits it would come back
    // as 16777200.
    CCUserDefault::sharedUserDefault()->setFloatForKey("f", 16777215.0f);
    CCUserDefault::sharedUserDefault()->setFloatForKey("g", -3.0e38f);
    EXPECT_EQ(fresh()->getIntegerForKey("f"), 16777215);
    // Far below the int range, so the result stops at the lowest int.
    EXPECT_EQ(fresh()->getIntegerForKey("g"), -2147483647 - 1);
}

TEST_F(UserDefault, ValuesSurviveASecondProcess) {
    // No flush follows, so the setter itself must have put the value in the file before the child
    // looks for it.
    CCUserDefault::sharedUserDefault()->setIntegerForKey("fromParent", 11);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits the parent's instance through fork; without a fresh one it would find
        // the value in memory and prove nothing.
        CCUserDefault* store = fresh();
        const bool sawParent = store->getIntegerForKey("fromParent") == 11;
        store->setStringForKey("fromChild", "hello");
        // _exit ends the child without running the rest of the test program or the fixture's
        // cleanup a second time. The exit code carries the result, since a failed check in the
        // child would not reach the parent.
        _exit(sawParent ? 0 : 1);
    }
    int status = 0;
    // Waiting also ensures that the child's write is finished before the parent reads the file
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not see the parent's value";
    CCUserDefault* store = fresh();
    EXPECT_EQ(store->getStringForKey("fromChild"), "hello");
    EXPECT_EQ(store->getIntegerForKey("fromParent"), 11);
}

TEST_F(UserDefault, DamagedFileGivesDefaultsAndIsRewritten) {
    // The second and third contents do hold a true "a", but under a foreign root or an unclosed
    // one. Nothing is salvaged from them, so "a" must read as false.
    const char* const damaged[] = {
        "this is not xml",
        "<?xml version=\"1.0\"?><otherRoot><bool key=\"a\">1</bool></otherRoot>",
        "<userDefaultRoot><bool key=\"a\">1</bool>",
        "",
    };
    for (const char* contents : damaged) {
        roots.writable.write("UserDefault.xml", contents);
        testsupport::LogCapture log;
        CCUserDefault* store = fresh();
        EXPECT_FALSE(store->getBoolForKey("a")) << contents;
        EXPECT_TRUE(log.contains("UserDefault")) << contents;
        // Read before any setter runs, so loading alone has to replace the damaged file.
        const std::string rewritten = testsupport::readFile(filePath());
        EXPECT_NE(rewritten.find("<userDefaultRoot"), std::string::npos) << contents;
        store->setBoolForKey("a", true);
        EXPECT_TRUE(fresh()->getBoolForKey("a"));
    }
}

TEST_F(UserDefault, DamagedEntriesAreSkippedAndTheRestKept) {
    // Each entry after the first has one defect: text for a number, trailing characters, a bool
    // that is 2, an unknown type, no key, a bad hex digit. "1.5x" must not pass as 1.5, which
    // would read as 1 below.
    roots.writable.write("UserDefault.xml",
                         "<?xml version=\"1.0\"?><userDefaultRoot>"
                         "<integer key=\"good\">5</integer>"
                         "<integer key=\"bad\">five</integer>"
                         "<float key=\"worse\">1.5x</float>"
                         "<bool key=\"odd\">2</bool>"
                         "<colour key=\"unknown\">red</colour>"
                         "<string>no key</string>"
                         "<string key=\"badhex\" encoding=\"hex\">4g</string>"
                         "</userDefaultRoot>");
    testsupport::LogCapture log;
    CCUserDefault* store = fresh();
    EXPECT_EQ(store->getIntegerForKey("good"), 5);
    EXPECT_EQ(store->getIntegerForKey("bad", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("worse", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("odd", -1), -1);
    EXPECT_EQ(store->getStringForKey("unknown"), "");
    EXPECT_EQ(store->getStringForKey("badhex", "d"), "d");
    EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(UserDefault, FailedWriteLeavesThePreviousFileIntact) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setIntegerForKey("kept", 1);
    const std::string before = testsupport::readFile(filePath());
    ASSERT_NE(before.find("kept"), std::string::npos);

    {
        // A full disk makes every write fail.
        testsupport::FileSizeLimit full(0);
        testsupport::LogCapture log;
        // The setter tries to write at once. It has no result to report the failure with, so that
        // shows only in the log and in what flush returns.
        store->setIntegerForKey("lost", 2);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(log.contains("cannot write"));
    }
    // Opening the real file for writing would already have emptied it, so equal content shows that
    // a failed save never touched it.
    EXPECT_EQ(testsupport::readFile(filePath()), before);
    EXPECT_EQ(store->getIntegerForKey("lost"), 2) << "the value stays visible in this run";

    // The limit ended with the block. The value was not set again, so flush has to write it from
    // memory.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(fresh()->getIntegerForKey("lost"), 2);
}

TEST_F(UserDefault, FlushWritesNowAndChangesNothingVisible) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("s", "x");
    // With the file gone, flush must write everything again even though no value has changed since
    // the last save.
    std::remove(filePath().c_str());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getStringForKey("s"), "x");
    EXPECT_EQ(fresh()->getStringForKey("s"), "x");
}

}  // namespace
