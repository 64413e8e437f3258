// Strings and dictionaries read through the file utilities.

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "support/FileUtilsRoots.h"
#include "support/ObjectLeakCheck.h"
#include "support/TempDirs.h"

using engine::CCDictionary;
using engine::CCFileUtils;
using engine::CCString;

namespace {

class FileContentsTest : public testsupport::ObjectLeakTest {
protected:
    // Each test gets its own roots. Files written under the bundle root are then found by their
    // relative names.
    testsupport::FileUtilsRoots roots;
};

}  // namespace

TEST_F(FileContentsTest, StringFromFileStopsAtFirstZeroByte) {
    // The explicit length of 10 counts five letters, the zero byte and "rest"; without it the
    // literal would end at the zero byte and the test would prove nothing.
    roots.bundle.write("text/hello.txt", std::string("hello\0rest", 10));
    roots.bundle.write("text/empty.txt", "");
    CCString* hello = CCString::createWithContentsOfFile("text/hello.txt");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->getString(), "hello");
    EXPECT_EQ(hello->autoreleaseCount(), 1u);
    // An empty file gives an empty string, while a missing file or a null path gives null, so
    // callers can tell them apart.
    CCString* empty = CCString::createWithContentsOfFile("text/empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_EQ(CCString::createWithContentsOfFile("text/missing.txt"), nullptr);
    EXPECT_EQ(CCString::createWithContentsOfFile(nullptr), nullptr);
}

TEST_F(FileContentsTest, DictionaryFromPropertyListOrEmptyWhenUnreadable) {
    roots.bundle.write("a.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                       "<dict><key>n</key><integer>5</integer></dict></plist>\n");
    // This variant returns a reference owned by the caller and puts nothing in a pool, so the
    // release below is required.
    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe("a.plist");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    EXPECT_EQ(owned->valueForKey("n")->intValue(), 5);
    owned->release();

    // Unlike the string factory, this one answers a missing file or a null path with an empty
    // dictionary, autoreleased and never null here.
    CCDictionary* missing = CCDictionary::createWithContentsOfFile("missing.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 0u);
    EXPECT_EQ(missing->autoreleaseCount(), 1u);
    ASSERT_NE(CCDictionary::createWithContentsOfFile(nullptr), nullptr);
}
