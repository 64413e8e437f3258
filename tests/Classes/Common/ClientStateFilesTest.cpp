/*
 * Pins down which names ClientStateFiles counts as the client's own state, and how the event rank
 * cache file is named. The first test runs a table of names through isOwnName(), and the second
 * checks that names built by eventRankCacheName() are recognised too.
 */
#include "Common/ClientStateFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientStateFiles, EveryFileTheClientOrTheSdkWritesIsItsOwnAndNothingElse)
{
    struct Case {
        const char* name;
        bool own;
    };
    // The false rows are near misses: a known name inside "Res/", a rank file without its server
    // or event number, and a longer name that merely contains a known one. "./" and doubled
    // slashes make no difference.
    const Case cases[] = {
        {"info.xa", true},
        {"UserDefault.xml", true},
        {"RecentlyServerList.sl", true},
        {"AdvertisingIdentifier", true},
        {"local_notifications.json", true},
        {"MiniVer.xml", true},
        {"NewVer.xml", true},
        {"Ver.xml", true},
        {"OldVer.xml", true},
        {"Res.xml", true},
        {"webchat.png", true},
        {"pelk_defaults.json", true},
        {"pelk_vendor.json", true},
        {"pelk_secure", true},
        {"pelk_secure/keychain.json", true},
        {"./pelk_secure//keychain.json", true},
        {"pelk_secure/keychain.json.corrupt", true},
        {"PelkException.txt", true},
        {"PelkException.txt.tmp", true},
        {"12servereventrank5.xml", true},
        {"12servereventrank5.xb", true},
        {"12servereventrank5.xb.part", true},
        {"-1servereventrank5.xml", true},
        {"./0servereventrank0.xb", true},
        {"Res/12servereventrank5.xml", false},
        {"servereventrank5.xml", false},
        {"12servereventrank.xml", false},
        {"12servereventrank5x.xml", false},
        {"pelk_securex/keychain.json", false},
        {"Res/pelk_defaults.json", false},
        {"Res/webchat.png", false},
        {"MyPelkException.txt", false},
        {"Res/fine.txt", false},
        {"", false},
    };
    // The name is printed on failure, as all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(ClientStateFiles::isOwnName(c.name), c.own) << c.name;
}

TEST(ClientStateFiles, TheRankCacheNameCarriesTheServerAndTheEvent)
{
    EXPECT_EQ(ClientStateFiles::eventRankCacheName(12, 5), "12servereventrank5.xml");
    EXPECT_EQ(ClientStateFiles::eventRankCacheName(-1, 2147483647), "-1servereventrank2147483647.xml");
    // Negative numbers at the edge of 32 bits must still give a name that isOwnName() accepts.
    EXPECT_TRUE(ClientStateFiles::isOwnName(ClientStateFiles::eventRankCacheName(-2147483648LL, -3)));
}

}  // namespace
