#include "DataModel/PelkJsonFileStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "support/LogCapture.h"
#include "support/TempDirs.h"

namespace {

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

bool isLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Two clients started at once on one data folder, each saving the account it
// registered: whichever write lands last, the store on disk is enciphered
// with the key beside it, so the next start reads an account instead of
// setting the store aside. Each round starts both writers together on a
// fresh folder (first write: the key is made too).
TEST(PelkJsonFileStoreRace, TwoWritersAtOnceLeaveAStoreItsKeyDeciphers)
{
    testsupport::TempDir root;
    for (int round = 0; round < 20; ++round) {
        const std::string folder = root.path() + "round" + std::to_string(round) + "/";
        std::atomic<int> ready{0};
        bool written[2] = {false, false};
        auto writer = [&](int who) {
            PelkJsonFileStore store(folder, "keychain.json", true);
            store.setObject("password", "guest_" + std::to_string(who));
            ready.fetch_add(1);
            while (ready.load() < 2) std::this_thread::yield();  // both write together
            written[who] = store.synchronize();
        };
        std::thread first(writer, 0);
        std::thread second(writer, 1);
        first.join();
        second.join();
        EXPECT_TRUE(written[0]) << "round " << round;
        EXPECT_TRUE(written[1]) << "round " << round;

        PelkJsonFileStore next(folder, "keychain.json", true);
        const std::string kept = next.objectForKey("password").asString();
        EXPECT_TRUE(kept == "guest_0" || kept == "guest_1") << "round " << round << " read \"" << kept << "\"";
        const std::set<std::string> names = namesIn(folder);
        EXPECT_EQ(names.count("keychain.json"), 1u) << "round " << round;
        EXPECT_EQ(names.count("keychain.json.key"), 1u) << "round " << round;
        for (const std::string& name : names)
            EXPECT_TRUE(name == "keychain.json" || name == "keychain.json.key" || name == "keychain.json.lock")
                << "round " << round << ": " << name << " left behind";
        if (HasFailure()) break;
    }
}

// What lies in a store's or key's place and is not the store's own is never
// read through or adopted: it is set aside and the store starts empty, with
// whatever a link points at untouched.
TEST(PelkJsonFileStoreRead, WhatIsNotTheStoresOwnIsSetAsideUnread)
{
    struct Case {
        const char* what;
        bool privateStore;
        void (*plant)(const std::string& folder, const std::string& outside);
    };
    const Case cases[] = {
        {"a plain store in a private store's place", true,
         [](const std::string& folder, const std::string&) {
             FILE* f = std::fopen((folder + "store.json").c_str(), "wb");
             std::fputs("{\"password\": \"planted\"}", f);
             std::fclose(f);
         }},
        {"a link at the private store", true,
         [](const std::string& folder, const std::string& outside) {
             PelkJsonFileStore real(outside, "store.json", true);
             real.setObject("password", "planted");
             ASSERT_TRUE(real.synchronize());
             ASSERT_EQ(::symlink((outside + "store.json").c_str(), (folder + "store.json").c_str()), 0);
             ASSERT_EQ(::symlink((outside + "store.json.key").c_str(), (folder + "store.json.key").c_str()), 0);
         }},
        {"a link at the key", true,
         [](const std::string& folder, const std::string& outside) {
             PelkJsonFileStore real(folder, "store.json", true);
             real.setObject("password", "planted");
             ASSERT_TRUE(real.synchronize());
             ASSERT_EQ(std::rename((folder + "store.json.key").c_str(), (outside + "moved.key").c_str()), 0);
             ASSERT_EQ(::symlink((outside + "moved.key").c_str(), (folder + "store.json.key").c_str()), 0);
         }},
        {"a link at a plain store", false,
         [](const std::string& folder, const std::string& outside) {
             FILE* f = std::fopen((outside + "other.json").c_str(), "wb");
             std::fputs("{\"password\": \"planted\"}", f);
             std::fclose(f);
             ASSERT_EQ(::symlink((outside + "other.json").c_str(), (folder + "store.json").c_str()), 0);
         }},
        {"a store above a mebibyte", true,
         [](const std::string& folder, const std::string&) {
             PelkJsonFileStore big(folder, "store.json", true);
             big.setObject("password", "planted");
             big.setObject("padding", std::string(1200 * 1024, 'p'));
             ASSERT_TRUE(big.synchronize());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir folder;
        testsupport::TempDir outside;
        c.plant(folder.path(), outside.path());
        if (HasFatalFailure()) return;
        const std::set<std::string> outsideBefore = namesIn(outside.path());
        PelkJsonFileStore store(folder.path(), "store.json", c.privateStore);
        testsupport::LogCapture log;
        EXPECT_TRUE(store.objectForKey("password").isNull());
        EXPECT_TRUE(log.contains("store.json is not readable"));
        struct stat info {};
        EXPECT_EQ(::lstat((folder.path() + "store.json.corrupt").c_str(), &info), 0) << "set aside";
        // The next write makes a store of its own, not through any link.
        store.setObject("password", "own");
        ASSERT_TRUE(store.synchronize());
        EXPECT_FALSE(isLink(folder.path() + "store.json"));
        EXPECT_FALSE(isLink(folder.path() + "store.json.key"));
        EXPECT_EQ(namesIn(outside.path()), outsideBefore);
        PelkJsonFileStore again(folder.path(), "store.json", c.privateStore);
        EXPECT_EQ(again.objectForKey("password").asString(), "own");
    }
}

// A writer killed in the middle of a write leaves its new file beside the
// store (and the key's beside the key): the next client alone on the store
// removes them, and nothing else of the folder.
TEST(PelkJsonFileStoreRead, WhatAWriterKilledMidWriteLeftGoesAtTheNextOpen)
{
    testsupport::TempDir folder;
    {
        PelkJsonFileStore first(folder.path(), "keychain.json", true);
        first.setObject("password", "kept");
        ASSERT_TRUE(first.synchronize());
    }
    const std::set<std::string> before = namesIn(folder.path());
    const char* const left[] = {"keychain.json.Ab12Cd", "keychain.json.key.zz99YY"};
    for (const char* name : left) {
        FILE* f = std::fopen((folder.path() + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("AES half a store", f);
        std::fclose(f);
    }
    // Not a left write: a link, and a name of another length.
    testsupport::TempDir outside;
    ASSERT_EQ(::symlink((outside.path() + "x").c_str(), (folder.path() + "keychain.json.Link00").c_str()), 0);
    FILE* longer = std::fopen((folder.path() + "keychain.json.Ab12Cde").c_str(), "wb");
    ASSERT_NE(longer, nullptr);
    std::fclose(longer);

    PelkJsonFileStore next(folder.path(), "keychain.json", true);
    EXPECT_EQ(next.objectForKey("password").asString(), "kept");
    std::set<std::string> expected = before;
    expected.insert({"keychain.json.Link00", "keychain.json.Ab12Cde"});
    EXPECT_EQ(namesIn(folder.path()), expected);
}

}  // namespace
