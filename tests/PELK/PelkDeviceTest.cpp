/*
 * Checks the device values, the JSON file stores that keep them, the image cache, the crash report
 * writer and the comparison of version numbers. A second run of the program is imitated by
 * resetting the stores and the device singleton, after which they read their files again. A change
 * made directly on disk therefore counts only after such a reset. Several tests put a damaged file
 * or a symbolic link in the way and check both what the code returns and what is left in the
 * folder.
 */
#include "Utility/PelkDevice.h"

#include <sys/stat.h>

#include <cstdio>

#include "PelkFixture.h"
#include "platform/CCImage.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"
#include "Utility/PelkRunLoop.h"
#include "Utility/PelkUncaughtExceptionHandler.h"

namespace {

// Adds nothing to its base, which supplies the temporary folders in roots; it only gives these
// tests a suite name.
class PelkDeviceTest : public pelktest::PelkTest {};

TEST_F(PelkDeviceTest, HardwareIdentifiersMapByTheTable)
{
    // Matching is exact: iPad2,5 has a name and its neighbour iPad2,4 has none. An identifier
    // without an entry gives an empty string, as does empty input.
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "Simulator"}, {"i386", "Simulator"}, {"iPad2,4", ""},       {"iPad2,5", "iPad 2"},
        {"iPhone3,2", "iPhone 4"}, {"iPod4,1", "iPod Touch 4G"}, {"aarch64", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PelkDevice::deviceTypeForMachine(c.first), c.second) << c.first;
    PelkDevice* device = PelkDevice::sharedInstance();
    // With the system version at 7.0 the identifiers that cannot be had are empty strings, so
    // callers can post them without a special case.
    EXPECT_EQ(device->networkInfo(), "3");
    EXPECT_EQ(device->sdkVersion(), "V1.0.0");
    EXPECT_EQ(device->systemVersion(), "7.0");
    EXPECT_EQ(device->imsi(), "");
    EXPECT_EQ(device->imei(), "");
    EXPECT_EQ(device->macAddress(), "") << "read only below 5.0";
}

TEST_F(PelkDeviceTest, TheDeviceIdIsKeptInTheSecureStoreAcrossRuns)
{
    const std::string first = PelkDevice::sharedInstance()->deviceID();
    // The length of a UUID in text form: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(PelkUserDefaults::secureStore().objectForKey("com.radudir.sdk.deviceId").asString(), first);
    // A second run: everything read again from the files.
    PelkUserDefaults::resetForTests();
    // Both resets are needed. With only the stores reset, the device object could still answer
    // from memory, and the test would say nothing about the file.
    PelkDevice::resetForTests();
    EXPECT_EQ(PelkDevice::sharedInstance()->deviceID(), first);
    // The vendor id gone, the kept id still wins.
    std::remove((roots.writable.path() + "pelk_vendor.json").c_str());
    // The vendor id has a file of its own, so deleting it leaves the secure store intact. The same
    // id afterwards shows that the stored value takes precedence over a fresh vendor id.
    PelkUserDefaults::resetForTests();
    PelkDevice::resetForTests();
    EXPECT_EQ(PelkDevice::sharedInstance()->deviceID(), first);
}

TEST_F(PelkDeviceTest, BelowFiveTheLinkAddressIsTheIdAndNothingIsStored)
{
    // Set before the device object is first asked for, so that its answers follow the rules for a
    // version below 5.0.
    client::ClientSettings::shared().sdkSystemVersion = "4.3";
    PelkDevice* device = PelkDevice::sharedInstance();
    const std::string mac = device->macAddress();
    // Whether a link address can be read depends on the machine running the test, so both outcomes
    // are accepted. Without an address the vendor id takes its place.
    if (mac.empty()) {
        EXPECT_EQ(device->deviceID(), device->IDFV());
    } else {
        // Six address bytes written as two upper-case digits each, without separators.
        EXPECT_EQ(mac.size(), 12u);
        EXPECT_EQ(mac.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(device->deviceID(), mac);
    }
    // Holds for both branches: below 5.0 the id is worked out again when needed and not kept.
    EXPECT_TRUE(PelkUserDefaults::secureStore().objectForKey("com.radudir.sdk.deviceId").isNull());
}

TEST_F(PelkDeviceTest, CorruptStoresAreSetAsideAndTheDeviceIdIsMadeAnew)
{
    const std::string first = PelkDevice::sharedInstance()->deviceID();
    // Gives the defaults file real content, whose absence after the damage can then be checked.
    // Setting a value is not enough, as synchronize is what writes it out.
    PelkUserDefaults::standardUserDefaults().setObject("userNameList", Json::Value(Json::arrayValue));
    ASSERT_TRUE(PelkUserDefaults::standardUserDefaults().synchronize());
    const std::string secure = roots.writable.path() + "pelk_secure/keychain.json";
    const std::string defaults = roots.writable.path() + "pelk_defaults.json";
    // Two kinds of damage: this one is JSON cut off in the middle, the next is valid JSON whose
    // top level is a list where the store needs an object.
    roots.writable.write("pelk_secure/keychain.json", "{\"com.radudir.sdk.deviceId\": ");
    roots.writable.write("pelk_defaults.json", "[1,2]");
    // With the vendor file gone as well, nothing on disk can give the old id back, so the new id
    // has to differ.
    std::remove((roots.writable.path() + "pelk_vendor.json").c_str());
    PelkUserDefaults::resetForTests();
    PelkDevice::resetForTests();
    // Started after the damage is done, so the messages found below come from reading the bad
    // files.
    testsupport::LogCapture log;
    const std::string second = PelkDevice::sharedInstance()->deviceID();
    EXPECT_EQ(second.size(), 36u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(PelkUserDefaults::standardUserDefaults().objectForKey("userNameList").isNull());
    // The unreadable file is renamed and not deleted, and its bytes stay as they were for later
    // inspection.
    EXPECT_EQ(testsupport::readFile(secure + ".corrupt"), "{\"com.radudir.sdk.deviceId\": ");
    EXPECT_EQ(testsupport::readFile(defaults + ".corrupt"), "[1,2]");
    EXPECT_TRUE(log.contains("pelk_secure/keychain.json is not readable"));
    EXPECT_TRUE(log.contains("pelk_defaults.json is not readable"));
}

TEST_F(PelkDeviceTest, APlainSecureStoreIsSetAsideAndAnAlteredOneToo)
{
    const std::string secure = roots.writable.path() + "pelk_secure/keychain.json";
    // A plain file in the store's place is not the store's own: never adopted.
    roots.writable.write("pelk_secure/keychain.json", "{\"passwordList\": [\"planted1\"]}");
    // Makes the store forget what it holds, so that the next access reads the file just written.
    PelkUserDefaults::resetForTests();
    {
        testsupport::LogCapture log;
        EXPECT_TRUE(PelkUserDefaults::secureStore().objectForKey("passwordList").isNull());
        EXPECT_EQ(testsupport::readFile(secure + ".corrupt"), "{\"passwordList\": [\"planted1\"]}");
        EXPECT_TRUE(log.contains("pelk_secure/keychain.json is not readable (not enciphered)"));
    }
    // After a file has been set aside the store starts empty and can be used again at once.
    PelkUserDefaults::secureStore().setObject("passwordList", Json::Value("old_secret1"));
    ASSERT_TRUE(PelkUserDefaults::secureStore().synchronize());
    std::string bytes = testsupport::readFile(secure);
    // The file begins with the plain marker AES, and the stored value does not appear in it as
    // readable text.
    EXPECT_EQ(bytes.compare(0, 3, "AES"), 0);
    EXPECT_EQ(bytes.find("old_secret1"), std::string::npos);
    // Without this reset the value would come from memory and the round trip through the file
    // would go unchecked.
    PelkUserDefaults::resetForTests();
    EXPECT_EQ(PelkUserDefaults::secureStore().objectForKey("passwordList").asString(), "old_secret1");

    // An enciphered store whose bytes were changed does not decipher: set aside, started empty.
    bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] ^ 1);
    // A single bit differs, forty bytes from the end. Length and marker are unchanged, so the
    // damage only shows when the contents are deciphered.
    roots.writable.write("pelk_secure/keychain.json", bytes);
    PelkUserDefaults::resetForTests();
    testsupport::LogCapture log;
    EXPECT_TRUE(PelkUserDefaults::secureStore().objectForKey("passwordList").isNull());
    // The name ending in .corrupt is already taken by the plain file from the first half, so this
    // one gets a number and the earlier file is not overwritten.
    EXPECT_EQ(testsupport::readFile(secure + ".corrupt1"), bytes);
    EXPECT_TRUE(log.contains("pelk_secure/keychain.json is not readable"));
}

TEST_F(PelkDeviceTest, TheSecureStoresKeyIsMadeForItsFolderAndTheStoreDoesNotDecipherWithoutIt)
{
    const std::string secure = roots.writable.path() + "pelk_secure/keychain.json";
    PelkUserDefaults::secureStore().setObject("passwordList", Json::Value("kept_secret7"));
    ASSERT_TRUE(PelkUserDefaults::secureStore().synchronize());
    const std::string key = testsupport::readFile(secure + ".key");
    // 64 lower-case hexadecimal digits stand for 32 bytes, a key of 256 bits.
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((secure + ".key").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: the owner may read and write,
    // nobody else may do either.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string bytes = testsupport::readFile(secure);
    EXPECT_EQ(bytes.find(key), std::string::npos);

    // Written again, the store keeps its key.
    PelkUserDefaults::resetForTests();
    // A changed store is written again after a reload. Had this made a new key, the comparison
    // below would fail.
    PelkUserDefaults::secureStore().setObject("other", Json::Value(1));
    ASSERT_TRUE(PelkUserDefaults::secureStore().synchronize());
    EXPECT_EQ(testsupport::readFile(secure + ".key"), key);

    // The store without its key (copied elsewhere, the key lost) is set aside;
    // the next write makes a new key.
    ASSERT_EQ(std::remove((secure + ".key").c_str()), 0);
    // Forces a fresh read with the key file gone, as after copying only the store to another
    // place.
    PelkUserDefaults::resetForTests();
    testsupport::LogCapture log;
    EXPECT_TRUE(PelkUserDefaults::secureStore().objectForKey("passwordList").isNull());
    EXPECT_TRUE(log.contains("pelk_secure/keychain.json is not readable"));
    // Nothing was set since the failed read, yet synchronize still writes the empty store and so
    // makes the key it needs.
    ASSERT_TRUE(PelkUserDefaults::secureStore().synchronize());
    EXPECT_NE(testsupport::readFile(secure + ".key"), key);
}

TEST_F(PelkDeviceTest, AStoreDoesNotWriteThroughALinkPlantedAtItsTemporaryFile)
{
    PelkJsonFileStore& store = PelkUserDefaults::secureStore();
    store.setObject("passwordList", Json::Value(Json::arrayValue));
    // The first write also leaves the folder in place, without which the link below could not be
    // made.
    ASSERT_TRUE(store.synchronize());
    const std::string target = roots.writable.write("elsewhere.txt", "untouched");
    // The link sits at the name the store uses for its temporary file. Opening that name in the
    // ordinary way would follow it and overwrite elsewhere.txt.
    ASSERT_EQ(::symlink(target.c_str(), (roots.writable.path() + "pelk_secure/keychain.json.tmp").c_str()), 0);
    EXPECT_TRUE(store.synchronize()) << "the stale link is removed, not followed";
    EXPECT_EQ(testsupport::readFile(target), "untouched");
}

TEST_F(PelkDeviceTest, TheImageCacheKeysByNameRetriesMissesAndEmptiesOnTheMemoryWarning)
{
    // The size is the only thing that tells the pictures apart later, so each source file gets its
    // own.
    auto makePng = [](unsigned w, unsigned h) {
        return testsupport::toString(testsupport::encodeTestPngRgba(w, h, testsupport::solidRgba(w, h, 9, 9, 9, 255)));
    };
    const std::string png = makePng(4, 3);
    roots.bundle.write("RadudirRes.bundle/pelk_logo.png", png);
    // The same file name in a second folder, with a picture of 8 by 8 instead of 4 by 3.
    roots.bundle.write("other/pelk_logo.png", makePng(8, 8));
    PelkLocalImageCache* cache = PelkLocalImageCache::sharedInstance();
    engine::CCImage* first = cache->imageWithName("pelk_logo.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 4);
    // The folder is ignored once a name is cached: asking for the 8 by 8 file returns the very
    // object loaded from the bundle.
    EXPECT_EQ(cache->imageForPath(roots.bundle.path() + "other", "pelk_logo.png"), first);

    EXPECT_EQ(cache->imageWithName("pelk_toast.png"), nullptr);
    EXPECT_EQ(cache->size(), 1u) << "a miss is not kept";
    roots.bundle.write("RadudirRes.bundle/pelk_toast.png", png);
    // Found without clearing anything, because the earlier miss left no entry behind.
    EXPECT_NE(cache->imageWithName("pelk_toast.png"), nullptr);

    // A file that exists but cannot be decoded gives null, just like a missing one.
    roots.bundle.write("RadudirRes.bundle/broken.png", "not a picture");
    EXPECT_EQ(cache->imageWithName("broken.png"), nullptr);

    PelkConfig::sharedInstance()->clearMemory();
    EXPECT_EQ(cache->size(), 0u);
    // With the cache empty, the first folder asked for decides which picture the name stands for,
    // so this time it is the 8 by 8 one.
    EXPECT_EQ(cache->imageForPath(roots.bundle.path() + "other", "pelk_logo.png")->getWidth(), 8);
}

}  // namespace

namespace {

TEST_F(PelkDeviceTest, TheMemoryWarningEmptiesTheImageCacheWhileTheRunLoopRuns)
{
    const auto pixels = testsupport::solidRgba(2, 2, 1, 2, 3, 255);
    roots.bundle.write("RadudirRes.bundle/pelk_logo.png",
                       testsupport::toString(testsupport::encodeTestPngRgba(2, 2, pixels)));
    ASSERT_NE(PelkLocalImageCache::sharedInstance()->imageWithName("pelk_logo.png"), nullptr);
    PelkRunLoop* loop = PelkRunLoop::start();
    PelkConfig::postMemoryWarningForTests();
    // Read straight after the post with no turn of the queue between them, so the cache has to be
    // emptied during the post itself.
    EXPECT_EQ(PelkLocalImageCache::sharedInstance()->size(), 0u);
    loop->stop();
    loop->release();
}

TEST_F(PelkDeviceTest, TheCrashReportHasItsTitleLineNameReasonAndStack)
{
    const std::string text = PelkUncaughtExceptionHandler::reportText("std::runtime_error", "boom", {"#0 a", "#1 b"});
    // The stack lines are joined by line breaks with none after the last. The comparison is exact,
    // down to the space after "reason:".
    EXPECT_EQ(text, "=============异常崩溃报告=============\nname:\nstd::runtime_error\nreason: \nboom\n"
                    "callStackSymbols:\n#0 a\n#1 b");
    ASSERT_TRUE(PelkUncaughtExceptionHandler::writeReport(text));
    EXPECT_EQ(testsupport::readFile(roots.writable.path() + "PelkException.txt"), text);
    EXPECT_FALSE(PelkUncaughtExceptionHandler::isInstalled()) << "nothing installs it unless the host asks";
}

TEST_F(PelkDeviceTest, TheCrashReportIsANewFileOfItsOwnerOnlyNeverWrittenThroughALink)
{
    const std::string report = roots.writable.path() + "PelkException.txt";
    const std::string target = roots.writable.write("elsewhere.txt", "untouched");
    ASSERT_EQ(::symlink(target.c_str(), (report + ".tmp").c_str()), 0);
    // With no mask in force, the file's permissions are those the writer asks for. A strict mask
    // could turn a wider mode into 0600 and hide the difference.
    const mode_t previous = ::umask(0);
    const bool written = PelkUncaughtExceptionHandler::writeReport("the report");
    ::umask(previous);
    // Checked only after the mask is restored: a failing ASSERT leaves the test at once and would
    // otherwise leave the whole process with an empty mask.
    ASSERT_TRUE(written);
    EXPECT_EQ(testsupport::readFile(target), "untouched");
    EXPECT_EQ(testsupport::readFile(report), "the report");
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link and report on its target, making
    // the check for a regular file meaningless.
    ASSERT_EQ(::lstat(report.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the report is a file, not the planted link";
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The secure store removes such a link, while the report writer leaves it and still succeeds,
    // so its bytes cannot have gone through this name.
    ASSERT_EQ(::lstat((report + ".tmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the planted link is left as it was, never written through";
}

TEST(PelkDeviceVersions, DottedVersionsCompareNumberByNumber)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Missing parts count as zero, so 6 equals 6.0.0 and 5.0 is below 5.0.1. Parts compare as
    // numbers, which puts 10.0 above 6.0 although it sorts lower as text. A part without digits
    // counts as zero, as in 7.x and abc, and twenty nines, too large for 64 bits, still compare as
    // greater than 1.
    const Case cases[] = {{"5.1", "6.0", -1}, {"6.0", "6.0", 0}, {"6", "6.0.0", 0},       {"6.0.1", "6.0", 1},
                          {"10.0", "6.0", 1}, {"4.3", "5.0", -1}, {"", "5.0", -1},         {"7.x", "7.0", 0},
                          {"abc", "0", 0},    {"5.0", "5.0.1", -1}, {"99999999999999999999", "1", 1}};
    for (const Case& c : cases) EXPECT_EQ(PelkDevice::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

}  // namespace
