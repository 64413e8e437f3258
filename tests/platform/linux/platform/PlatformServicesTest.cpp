/*
 * Tests the Linux platform layer that the game asks for settings, identifiers, network state,
 * location, folders and alerts. The fixture places the resource root and the data folder inside a
 * temporary directory and resets the process-wide settings and helper state on both sides of a
 * test, so no test depends on the order they run in. Several tests change ClientSettings::shared()
 * and then read the effect through OCandCppHelper or NSDataExchange, which shows that those
 * services look at the settings when called. The alert test builds a service of its own instead.
 */
#include "ClientSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AlertService.h"
#include "Common/NSDataExchange.h"
#include "LocationHelper.h"
#include "OCandCppHelper.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/CCUserDefault.h"
#include "support/TempDirs.h"

namespace {

using client::ClientSettings;

class PlatformServices : public testing::Test {
protected:
    void SetUp() override
    {
        ClientSettings::resetShared();
        OCandCppHelper::resetForTests();
        NSDataExchange::g_LocationName.clear();
        // Set before the purge below, so a shared CCFileUtils made under earlier roots is dropped
        // and not reused here.
        engine::CCFileUtilsLinux::setResourceRoots(dir.path(), dir.path() + "data/");
        engine::CCFileUtils::purgeFileUtils();
    }
    void TearDown() override
    {
        ClientSettings::resetShared();
        OCandCppHelper::resetForTests();
        NSDataExchange::g_LocationName.clear();
        engine::CCFileUtils::purgeFileUtils();
        // The directory is a member and still exists at this point; the roots let go of it before
        // the fixture destroys it.
        engine::CCFileUtilsLinux::setResourceRoots("", "");
    }

    /// Loads text as a settings file; the error output it printed.
    std::string load(const std::string& text, bool expectOk)
    {
        // The name is the same for each call, so a second load replaces the first file, and it is
        // the name the error line must mention.
        const std::string path = dir.write("settings.json", text);
        testing::internal::CaptureStderr();
        const bool ok = ClientSettings::shared().loadFile(path);
        // Ends the capture before the check, since gtest allows only one stderr capture at a time.
        // The check is not fatal, so the caller gets the text even when the result was unexpected.
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, expectOk) << text;
        return errors;
    }

    testsupport::TempDir dir;
};

TEST_F(PlatformServices, ALaterFileOverridesOnlyTheKeysItNames)
{
    // The empty error output matters here: a key the settings don't know, even one holding an
    // array, is passed over in silence, and a whole number is accepted for introDuration.
    EXPECT_EQ(load(R"({"bundleShortVersion": "2.0.1", "activationPort": 12000, "wifi": false,
                      "introDuration": 0, "locationRegion": "广东省", "unknownKey": [1, 2]})",
                   true),
              "");
    const ClientSettings& settings = ClientSettings::shared();
    EXPECT_EQ(settings.bundleShortVersion, "2.0.1");
    EXPECT_EQ(settings.activationPort, 12000);
    EXPECT_FALSE(settings.wifi);
    EXPECT_TRUE(settings.reachable) << "untouched";
    EXPECT_EQ(settings.introDuration, 0.0);
    EXPECT_EQ(settings.locationRegion, "广东省");
    // From here on the keys are absent from the file, so these are the built-in values.
    EXPECT_EQ(settings.messagingAppId, "wx3b7e19d0a4f2e6c8");
    EXPECT_EQ(settings.systemMajorVersion, 7);
    EXPECT_TRUE(settings.advertisingTrackingAllowed);
}

TEST_F(PlatformServices, ABadFileGivesOneErrorLineAndTheSettingsStay)
{
    struct Case {
        const char* text;
        const char* expected;  // in the error line
    };
    // Three texts fail to parse, one parses to something other than an object, and four hold a
    // value the key can't take. A number is no substitute for a boolean, and a negative duration
    // gets the same message as a wrong type.
    const Case cases[] = {
        {"{\"wifi\": false,\n  \"reachable\": tru }", "Line 2, Column"},
        {"not json at all", "Line 1, Column 1"},
        {"[1, 2, 3]", "not a JSON object"},
        {R"({"wifi": false, "activationPort": "11000"})", "\"activationPort\" must be an integer"},
        {R"({"reachable": 1})", "\"reachable\" must be true or false"},
        {R"({"bundleIdentifier": null})", "\"bundleIdentifier\" must be a string"},
        {R"({"introDuration": -1})", "\"introDuration\" must be a number"},
        {"", "Line 1, Column 1"},
    };
    for (const Case& c : cases) {
        // Starts each case from the defaults, so that a value let through by one case can't show
        // up in the next.
        ClientSettings::resetShared();
        const std::string errors = load(c.text, false);
        EXPECT_NE(errors.find("settings.json"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.text << " -> " << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // Two of the cases put a valid "wifi": false ahead of the broken part. Wifi must still be
        // true afterwards: a file is applied as a whole or not at all.
        EXPECT_TRUE(ClientSettings::shared().wifi) << "defaults stay: " << c.text;
        EXPECT_EQ(ClientSettings::shared().activationPort, 11000);
    }
}

TEST_F(PlatformServices, TheShippedSettingsFileHoldsEveryKeyWithItsDefault)
{
    ClientSettings fromFile;
    // Moves one field off its default first. The comparison below then passes only if the file
    // really supplies the key, not because loading left the field alone.
    fromFile.bundleIdentifier = "changed";
    ASSERT_TRUE(fromFile.loadFile(std::string(CLIENT_SAMPLE_RESOURCES) + "/settings.json"));
    const ClientSettings defaults;
    EXPECT_EQ(fromFile.bundleIdentifier, defaults.bundleIdentifier);
    EXPECT_EQ(fromFile.bundleShortVersion, defaults.bundleShortVersion);
    EXPECT_EQ(fromFile.activationPort, 11000);
    EXPECT_EQ(fromFile.messagingAppId, "wx3b7e19d0a4f2e6c8");
    // The dev server takes its salts from this file: they must be the built-in ones.
    EXPECT_EQ(fromFile.passwordSalt, defaults.passwordSalt);
    EXPECT_EQ(fromFile.loginSalt, defaults.loginSalt);
    EXPECT_EQ(fromFile.accountServer, defaults.accountServer);
    EXPECT_EQ(fromFile.pushServer, defaults.pushServer);
    // Here the file and the built-in value differ on purpose: 43 without a file, 0 with the
    // shipped one.
    EXPECT_EQ(defaults.channelType, 43);
    EXPECT_EQ(fromFile.channelType, 0) << "the shipped bundle uses the game's own accounts";
}

TEST_F(PlatformServices, CreateFileWithPathMakesMissingFoldersOnce)
{
    // The result tells whether folders were made: 1 for the first call, 0 once "one/two" exists,
    // and 0 for a path without a slash, which names no folder.
    const std::string path = dir.path() + "one/two/file.bin";
    EXPECT_EQ(OCandCppHelper::createFileWithPath(path.c_str()), 1);
    EXPECT_EQ(OCandCppHelper::createFileWithPath(path.c_str()), 0);
    EXPECT_EQ(OCandCppHelper::createFileWithPath("no-folder-part"), 0);
    struct stat info {};
    EXPECT_EQ(stat((dir.path() + "one/two").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(PlatformServices, IdentifiersFollowTheDeviceProfile)
{
    EXPECT_STREQ(OCandCppHelper::getProjectID(), "0");
    ClientSettings& settings = ClientSettings::shared();
    // With tracking refused the identifier reads "0", and no UUID is given out.
    settings.advertisingTrackingAllowed = false;
    EXPECT_STREQ(OCandCppHelper::getUniString(), "0");
    settings.advertisingTrackingAllowed = true;
    const std::string first = OCandCppHelper::getUniString();
    // A UUID in text form has 32 hex digits and 4 hyphens. Groups of 8 and 4 digits with a hyphen
    // after each fill indexes 0 to 13, so index 14 is the version digit.
    EXPECT_EQ(first.size(), 36u) << first;
    EXPECT_EQ(first[14], '4') << "a random (version 4) UUID";
    EXPECT_EQ(OCandCppHelper::getUniString(), first) << "made once and kept";
    EXPECT_EQ(OCandCppHelper::advertisingIdentifier(), first);
    EXPECT_STREQ(OCandCppHelper::getVervion(), settings.bundleShortVersion.c_str());
    EXPECT_STREQ(OCandCppHelper::getProjectName(), settings.bundleIdentifier.c_str());
    EXPECT_STREQ(OCandCppHelper::getDeviceTocken(), "");
    OCandCppHelper::setDeviceTocken("ab12");
    EXPECT_STREQ(OCandCppHelper::getDeviceTocken(), "ab12");
}

// Every writer of the data folder writes a new file of its own: a link
// planted at its file or at the temporary name it used to write through is
// never followed, and the file it leaves is a regular one for the user only.
TEST_F(PlatformServices, WritersOfTheDataFolderNeverFollowAPlantedLink)
{
    // Pairs a file name in the data folder with a call that causes that file to be written. The
    // lambdas capture nothing, so they convert to plain function pointers.
    struct Writer {
        const char* file;
        bool (*write)();
    };
    const Writer writers[] = {
        {"RecentlyServerList.sl",
         [] {
             QD_ServerList::getInstance()->addRecentlyServerId(7);
             return QD_ServerList::getInstance()->saveRecentlyServerList();
         }},
        {"UserDefault.xml",
         [] {
             engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("planted", 3);
             return engine::CCUserDefault::sharedUserDefault()->flush();
         }},
        {"AdvertisingIdentifier", [] { return OCandCppHelper::advertisingIdentifier().size() == 36; }},
    };
    // Drops an instance an earlier test may have left, along with the values it holds.
    engine::CCUserDefault::purgeSharedUserDefault();
    const std::string data = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    testsupport::TempDir outside;
    for (const Writer& writer : writers) {
        // Each writer runs twice, once with the link at the final name and once at the name with
        // ".tmp", which makes six rounds.
        for (const std::string& planted : {std::string(writer.file), std::string(writer.file) + ".tmp"}) {
            SCOPED_TRACE(planted);
            // The link's target lies outside the data folder, and its text would change if a
            // writer wrote through the link.
            const std::string target = outside.write(planted, "untouched");
            ::unlink((data + writer.file).c_str());
            ::unlink((data + writer.file + ".tmp").c_str());
            // symlink() fails when the name is taken, so the file and any link from the round
            // before have to be unlinked first.
            ASSERT_EQ(::symlink(target.c_str(), (data + planted).c_str()), 0);
            EXPECT_TRUE(writer.write());
            EXPECT_EQ(testsupport::readFile(target), "untouched");
            struct stat info {};
            // lstat() describes the link itself; stat() would follow it and report a regular file
            // even if the link were still there.
            ASSERT_EQ(::lstat((data + writer.file).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
    // The fixture doesn't reset these two singletons, so they are dropped here to keep server id 7
    // and the "planted" key out of later tests.
    QD_ServerList::destroyInstance();
    engine::CCUserDefault::purgeSharedUserDefault();
}

TEST_F(PlatformServices, ReachabilityComesFromTheSettings)
{
    struct Case {
        bool reachable, wifi, any, viaWifi;
    };
    // isconnect3G() is true for any connection, wifi included. In the last case wifi is set but
    // nothing is reachable, so both answers are false.
    const Case cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Case& c : cases) {
        ClientSettings::shared().reachable = c.reachable;
        ClientSettings::shared().wifi = c.wifi;
        EXPECT_EQ(OCandCppHelper::isconnect3G(), c.any);
        EXPECT_EQ(OCandCppHelper::isconnectWIFI(), c.viaWifi);
    }
}

TEST_F(PlatformServices, TheLocationIsTheRegionFollowedByTheCity)
{
    struct Case {
        const char* region;
        const char* city;
        const char* expected;
    };
    const Case cases[] = {{"广东省", "深圳市", "广东省深圳市"}, {"广东省", "", "广东省"}, {"", "", ""}};
    for (const Case& c : cases) {
        // Without this, a case could pass or fail on the text the previous one left.
        NSDataExchange::g_LocationName.clear();
        ClientSettings::shared().locationRegion = c.region;
        ClientSettings::shared().locationCity = c.city;
        // The name is read right after this call, so it has to be filled in before startLocation()
        // returns.
        LocationHelper().startLocation();
        EXPECT_EQ(NSDataExchange::g_LocationName, c.expected);
    }
}

TEST_F(PlatformServices, SmallServicesRecordWhatTheyWereAsked)
{
    OCandCppHelper::goUpdate("https://store.example/app");
    EXPECT_EQ(OCandCppHelper::lastUpdateUrl(), "https://store.example/app");
    // True means the lock screen is kept off, hence the "disabled" query below.
    OCandCppHelper::setLockSceen(true);
    EXPECT_TRUE(OCandCppHelper::isLockSceenDisabled());
    OCandCppHelper::setLockSceen(false);
    EXPECT_FALSE(OCandCppHelper::isLockSceenDisabled());
}

class Answerer : public client::AlertDelegate {
public:
    // Packs both values into one number: button 1 of tag 3 gives 31. This stays unambiguous while
    // button indexes are below 10.
    void alertClicked(int tag, int button) override { answers.push_back(tag * 10 + button); }
    std::vector<int> answers;
};

TEST_F(PlatformServices, AlertsWaitForAPressOrTakeTheLastButtonHeadless)
{
    client::AlertService service;
    Answerer answerer;
    service.show("", "message", {"a", "b"}, 3, &answerer);
    ASSERT_NE(service.waiting(), nullptr);
    // Two buttons have indexes 0 and 1. A refused press leaves the alert waiting, so the next
    // press can still answer it.
    EXPECT_FALSE(service.press(2)) << "no such button";
    EXPECT_TRUE(service.press(1));
    EXPECT_EQ(answerer.answers, std::vector<int>({31}));
    EXPECT_EQ(service.waiting(), nullptr);
    EXPECT_FALSE(service.press(0));

    service.setMode(client::AlertService::Mode::Headless);
    testing::internal::CaptureStdout();
    // Headless, show() answers before it returns: the last of three buttons is index 2, so tag 4
    // gives 42.
    service.show("t", "m", {"x", "y", "z"}, 4, &answerer);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answerer.answers.back(), 42);
    EXPECT_NE(printed.find("taking \"z\""), std::string::npos) << printed;

    // Starts at -1 so that a status of 0 proves the terminator ran.
    int ended = -1;
    service.setTerminator([&](int status) { ended = status; });
    service.terminate(0);
    EXPECT_EQ(ended, 0);
}

}  // namespace
