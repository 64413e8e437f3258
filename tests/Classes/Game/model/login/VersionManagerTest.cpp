/*
 * Runs the updater against a loopback HTTP server: a test scripts the replies under /jn/chn/,
 * starts a manager, pumps frames until it finishes or fails, then checks the requests that arrived
 * and what lies in a temporary writable folder. MiniVer.xml announces a version, NewVer.xml
 * carries the file list, and a finished update leaves that list behind as Ver.xml. The installed
 * list is Res.xml at version 1 in a temporary bundle, so a served version 2 counts as newer.
 * Replies and folder contents have to be in place before start(), because the manager compares
 * lists and begins its check there.
 */
#include "model/login/VersionManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "cocoa/CCArray.h"
#include "model/login/FileInfo.h"
#include "model/login/VerFileInfo.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDirs.h"

namespace {

using engine::VersionManager;
using testsupport::ScriptedReply;

// One File element of a served list. The size has to match the body served for the name, or the
// download fails. The checksum is a plain marker here: "BBBBBB" is accepted under "b2b2", so it
// only tells one list's entry from another's.
struct Entry {
    std::string name;
    int size;
    int version;
    std::string checksum;
};

// Builds the XML by plain concatenation. Names are not escaped, so an entity such as &#10; in a
// name reaches the parser, while a quote in a name would break the document. With no files the
// result carries just a version, which is the form served as MiniVer.xml.
std::string list(const std::string& version, const std::vector<Entry>& files)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<List>\n  <Signature Version=\"" + version + "\"/>\n";
    for (const Entry& file : files)
        text += "  <File Name=\"" + file.name + "\" Size=\"" + std::to_string(file.size) + "\" Version=\"" +
                std::to_string(file.version) + "\" CheckSum=\"" + file.checksum + "\"/>\n";
    return text + "</List>\n";
}

ScriptedReply ok(const std::string& body)
{
    ScriptedReply reply;
    reply.body = body;
    return reply;
}

// The body matters even for errors: the HTTP 500 case sends one of exactly the listed size, so
// that only the status can make it fail.
ScriptedReply status(int code, const std::string& body = "")
{
    ScriptedReply reply;
    reply.status = code;
    reply.body = body;
    return reply;
}

bool exists(const std::string& path)
{
    // lstat() does not follow a link in the last part of the path, so a link whose target is gone
    // still counts as existing.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Holds the server, the bundle and one retained manager at a time. The writable folder belongs to
// the base fixture, so the bundle's roots are set only after the base has been set up.
class Updater : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        // A bundle of our own: its "Res.xml" is the installed list.
        engine::CCFileUtilsLinux::setResourceRoots(bundle.path(), writable.path());
        // Drops the shared file object, so the next use creates one under the roots just set
        // instead of keeping what was looked up in earlier folders.
        engine::CCFileUtils::purgeFileUtils();
        bundle.write("Res.xml", list("1", kBundled));
    }
    void TearDown() override
    {
        // Null when a test never called start(). The reference is given back before the base
        // fixture takes down what the manager runs on.
        if (manager) manager->release();
        StartupFixture::TearDown();
    }

    /// A new manager on the loopback server, started.
    VersionManager* start()
    {
        // A test may start several times. The earlier manager is let go first, so the next one
        // learns the recorded version from the files on disk alone.
        if (manager) manager->release();
        manager = VersionManager::create(http.url(""));
        // By the engine's convention create() hands out an autoreleased object. Without this
        // reference the frames pumped in settle() could free it.
        manager->retain();
        // The bundle is compared with the downloaded set before init() returns; the test with the
        // newer bundle checks the deletions without pumping a frame.
        manager->init();
        return manager;
    }
    /// Frames until the manager finished or failed, answering a ready
    /// download list with download() as the update window does on Wi-Fi.
    bool settle()
    {
        // The status may still read kListReady on a later frame, and this flag keeps download()
        // from being called a second time.
        bool downloading = false;
        return pumpUntil([&] {
            if (!downloading && manager->getStatus() == VersionManager::kListReady) {
                downloading = true;
                manager->download();
            }
            // A failure counts as settled only when the shared HTTP client has nothing pending.
            // Otherwise a transfer of the failed run could still arrive while the next case of a
            // loop is under way.
            return manager->isFinished() ||
                   (manager->getStatus() == VersionManager::kFailed &&
                    engine::extension::CCHttpClient::getInstance()->getPendingCount() == 0);
        });
    }
    // The name is relative to the update folder on the server. Loops serve the same name again to
    // change its reply between runs.
    void serve(const std::string& name, const ScriptedReply& reply) { http.route("/jn/chn/" + name, reply); }
    // Request targets in the order they arrived. They add up over the whole test, through repeated
    // calls of start(), so exact comparisons suit tests with a single run.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& request : http.requests()) out.push_back(request.target);
        return out;
    }

    // The installed files. The download test lists a.xml again with the same values and b.png with
    // another checksum, which makes the first unchanged and the second due for download.
    const std::vector<Entry> kBundled = {{"Res/xml/a.xml", 4, 1, "aaaa"}, {"Res/images/b.png", 6, 1, "bbbb"}};
    testsupport::TempDir bundle;
    testsupport::LoopbackHttpServer http;
    // Owned through the retain() in start() and null until then.
    VersionManager* manager = nullptr;
};

// The bundle is at version 1 and so is the announcement. The single request shows that the full
// list is not even asked for.
TEST_F(Updater, AnAnnouncedVersionNotAboveTheLocalOneFinishesAtOnce)
{
    serve("MiniVer.xml", ok(list("1", {})));
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(manager->isFinished());
    EXPECT_EQ(paths(), std::vector<std::string>{"/jn/chn/MiniVer.xml"});
}

// Four entries give four outcomes: one is left alone and three are fetched in list order, into an
// existing folder tree or one that has to be made.
TEST_F(Updater, ANewerVersionDownloadsEveryChangedFileAndRecordsTheNewList)
{
    const std::vector<Entry> files = {
        {"Res/xml/a.xml", 4, 1, "aaaa"},     // unchanged
        {"Res/images/b.png", 6, 1, "b2b2"},  // same name, version and size; other checksum
        {"Res/xml/c.xml", 3, 2, "cccc"},     // new, two folders deep
        {"top.bin", 5, 2, "tttt"},           // directly in the writable folder
    };
    const std::string newList = list("2", files);
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(newList));
    serve("Res/images/b.png", ok("BBBBBB"));
    serve("Res/xml/c.xml", ok("ccc"));
    serve("top.bin", ok("ttttt"));
    start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(manager->isFinished()) << "status " << manager->getStatus();
    EXPECT_EQ(paths(), (std::vector<std::string>{"/jn/chn/MiniVer.xml", "/jn/chn/NewVer.xml", "/jn/chn/Res/images/b.png",
                                                 "/jn/chn/Res/xml/c.xml", "/jn/chn/top.bin"}));
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/images/b.png"), "BBBBBB");
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/xml/c.xml"), "ccc");
    EXPECT_EQ(testsupport::readFile(writable.path() + "top.bin"), "ttttt");
    // An unchanged file stays in the bundle and is not copied into the writable folder.
    EXPECT_FALSE(exists(writable.path() + "Res/xml/a.xml"));
    EXPECT_EQ(testsupport::readFile(writable.path() + "Ver.xml"), newList);
    // OldVer.xml and NewVer.xml exist at most while an update runs; one left here would mean that
    // the switch to the new list was not completed.
    EXPECT_FALSE(exists(writable.path() + "OldVer.xml"));
    EXPECT_FALSE(exists(writable.path() + "NewVer.xml"));
    // The unchanged a.xml counts as checked although it is not fetched, hence 4 for both counters.
    EXPECT_EQ(manager->getTotalCount(), 4);
    EXPECT_EQ(manager->getCheckedCount(), 4);
    // Only the files to fetch add to the size: 6 + 3 + 5 = 14. With the unchanged a.xml it would
    // be 18.
    EXPECT_EQ(manager->getTotalSize(), 14u);
    EXPECT_EQ(manager->getCompleteSize(), manager->getTotalSize());

    // The next check finds the recorded list current.
    serve("MiniVer.xml", ok(list("2", {})));
    // Five requests so far, and the second run may add just the one for MiniVer.xml. The new
    // manager can know of version 2 only from the Ver.xml on disk.
    const size_t before = http.requests().size();
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(manager->isFinished());
    EXPECT_EQ(http.requests().size(), before + 1);
}

// There is nothing to download, yet the list still has to be recorded, or the next start would
// compare against version 1 and ask again. The two requests are the two lists.
TEST_F(Updater, ANewerListWithoutFilesBecomesVerAtOnce)
{
    const std::string newList = list("2", {});
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(newList));
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(manager->isFinished());
    EXPECT_EQ(testsupport::readFile(writable.path() + "Ver.xml"), newList);
    EXPECT_EQ(paths().size(), 2u);
}

// Bundle version 3 is above the downloaded version 2, so the downloaded files are older than the
// installed ones and would hide them if they stayed.
TEST_F(Updater, ANewerBundleDeletesTheDownloadedSetBeforeAnyRequest)
{
    bundle.write("Res.xml", list("3", {}));
    writable.write("MiniVer.xml", list("2", {}));
    writable.write("Ver.xml", list("2", {}));
    writable.write("Res/xml/old.xml", "old");
    http.route("/jn/chn/MiniVer.xml", [] {
        ScriptedReply reply;
        // The server keeps quiet, so no fresh MiniVer.xml can be written while the checks below
        // look for its absence.
        reply.silent = true;
        return reply;
    }());
    start();
    // No frame has been pumped yet, so the deletion has to happen inside start() itself.
    EXPECT_FALSE(exists(writable.path() + "Res"));
    EXPECT_FALSE(exists(writable.path() + "Ver.xml"));
    EXPECT_FALSE(exists(writable.path() + "MiniVer.xml"));
}

// Parts between dots compare as numbers: 1.10 is above 1.9, which a text comparison would reverse,
// and 007 equals 7. When the shared parts are equal the longer version wins, parts that are not
// numbers compare as text, and an empty version is below 1. The twenty nines do not fit into 64
// bits and must still come out above 1.
TEST_F(Updater, VersionsCompareByNumericParts)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {{"10", "9", 1},     {"9", "10", -1},    {"1.10", "1.9", 1}, {"2", "2", 0},
                          {"1.0", "1.0.1", -1}, {"007", "7", 0},    {"1.a", "1.b", -1}, {"", "1", -1},
                          {"99999999999999999999", "1", 1}};
    for (const Case& c : cases) {
        const int order = VersionManager::compareVersions(c.a, c.b);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
    // The same rule through a whole check. Compared as text, "10" would sort before "9" and the
    // run would end after MiniVer.xml with one request.
    serve("MiniVer.xml", ok(list("10", {})));
    serve("NewVer.xml", ok(list("10", {})));
    bundle.write("Res.xml", list("9", {}));
    start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(paths().size(), 2u) << "10 is newer than 9";
}

// A name is refused when a whole part is "..", even where the path would stay inside as in
// "Res/..", and when it starts with a slash, holds a backslash, is empty or ends in a slash. Dots
// inside a part, as in "a..b/c..d", are fine.
TEST_F(Updater, NamesThatLeaveTheWritableFolderAreRefused)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {{"Res/a.xml", true},  {"a.xml", true},       {"../x", false},  {"Res/../../x", false},
                          {"/etc/x", false},    {"Res\\x", false},     {"", false},      {"Res/", false},
                          {"Res/..", false},    {"a..b/c..d", true}};
    for (const Case& c : cases) EXPECT_EQ(VersionManager::isSafeName(c.name), c.safe) << c.name;

    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(list("2", {{"../escaped.txt", 3, 2, "x"}, {"Res/fine.txt", 2, 2, "y"}})));
    // "../escaped.txt" under /jn/chn/ resolves to this address. It has an answer, so a missing
    // file below cannot be explained by a failed request.
    http.route("/jn/escaped.txt", ok("bad"));
    serve("Res/fine.txt", ok("ok"));
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(manager->isFinished()) << "the name is skipped, the rest arrives; status " << manager->getStatus();
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/fine.txt"), "ok");
    EXPECT_FALSE(exists(writable.path() + "../escaped.txt"));
    // The name has to be dropped before the download begins, not just before the file is stored.
    for (const std::string& path : paths()) EXPECT_EQ(path.find("escaped"), std::string::npos) << path;
}

// These names hold no ".." part, so their text alone does not show where they lead; the folders on
// disk have to be looked at.
TEST_F(Updater, NothingIsWrittenThroughALinkedFolderInTheDataFolder)
{
    // A link inside the data folder to the SDK's secure store, and one to a
    // folder outside: names through either are skipped, the rest arrives.
    writable.write("pelk_secure/keychain.json", "mine");
    writable.write("pelk_secure/keychain.json.key", "my key");
    testsupport::TempDir outside;
    ASSERT_EQ(::symlink((writable.path() + "pelk_secure").c_str(), (writable.path() + "lnk").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), (writable.path() + "out").c_str()), 0);
    const std::vector<Entry> files = {{"lnk/keychain.json", 4, 2, "e"},
                                      {"lnk/keychain.json.key", 4, 2, "e"},
                                      {"out/planted.txt", 4, 2, "e"},
                                      {"out/new/deeper.txt", 4, 2, "e"},
                                      {"Res/fine.txt", 2, 2, "y"}};
    // "evil" has the listed 4 bytes and "ok" the listed 2, so a size check cannot be what keeps
    // the linked names out.
    for (const Entry& file : files) serve(file.name, ok(file.name == "Res/fine.txt" ? "ok" : "evil"));
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(list("2", files)));
    testsupport::LogCapture log;
    start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(manager->isFinished()) << "status " << manager->getStatus();
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/fine.txt"), "ok");
    EXPECT_EQ(testsupport::readFile(writable.path() + "pelk_secure/keychain.json"), "mine");
    EXPECT_EQ(testsupport::readFile(writable.path() + "pelk_secure/keychain.json.key"), "my key");
    EXPECT_FALSE(exists(outside.path() + "planted.txt"));
    // Not even the folder on the way to deeper.txt may be created behind the link.
    EXPECT_FALSE(exists(outside.path() + "new"));
    EXPECT_TRUE(log.contains("skipping \"lnk/keychain.json\""));
    EXPECT_TRUE(log.contains("skipping \"out/new/deeper.txt\""));
}

// Each entry but the last fails for a different kind of reason: the path length, a file in place
// of a folder, the leaf length, a way out of the folder, or characters an address cannot hold.
// None of them may fail the update as a whole.
TEST_F(Updater, AnUnstorableNameIsSkippedReportedOnOneLineAndLeavesNoFolders)
{
    std::string deep;
    // 2100 times "d/" is 4200 characters, above the 4096 Linux allows for a path, while each
    // single part stays short.
    for (int i = 0; i < 2100; ++i) deep += "d/";
    deep += "x.bin";
    writable.write("Res/plain", "a file where a folder would go");
    // 250 characters fit the 255 Linux allows for a file name and leave five for whatever a
    // temporary name adds. New1 and New2 can be made, so this entry also shows that they are taken
    // away again.
    const std::string longLeaf = "New1/New2/" + std::string(250, 'n');  // no room for a temporary name beside it
    const std::vector<Entry> files = {{deep, 4, 2, "e"},
                                      {"Res/plain/inner.txt", 4, 2, "e"},
                                      {longLeaf, 4, 2, "e"},
                                      {"../x&#10;VersionManager: forged line", 4, 2, "e"},
                                      {"Res/a b.png", 4, 2, "e"},
                                      {"Res/what?.png", 4, 2, "e"},
                                      {"Res/50%.png", 4, 2, "e"},
                                      {"Res/fine.txt", 2, 2, "y"}};
    for (const Entry& file : files) serve(file.name, ok(file.name == "Res/fine.txt" ? "ok" : "evil"));
    const std::string newList = list("2", files);
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(newList));
    testsupport::LogCapture log;
    start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(manager->isFinished()) << "status " << manager->getStatus();
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/fine.txt"), "ok");
    // The list is recorded exactly as served, skipped names included. The next check then finds
    // version 2 in place instead of trying the same names again.
    EXPECT_EQ(testsupport::readFile(writable.path() + "Ver.xml"), newList);
    EXPECT_FALSE(exists(writable.path() + "d")) << "no folder is made for a name that is never stored";
    EXPECT_FALSE(exists(writable.path() + "New1")) << "the folders made for a skipped name go again";
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/plain"), "a file where a folder would go");
    for (const std::string& path : paths()) EXPECT_EQ(path.find("/d/d/"), std::string::npos) << "never fetched";
    // The XML parser turns &#10; into a real line break. The log has to write it as a backslash
    // and an n, or the rest of the name would look like a message of its own.
    EXPECT_TRUE(log.contains("skipping \"../x\\nVersionManager: forged line\": it leaves the data folder"));
    EXPECT_TRUE(log.contains("skipping \"Res/plain/inner.txt\""));
    for (const char* name : {"Res/a b.png", "Res/what?.png", "Res/50%.png"})
        EXPECT_TRUE(log.contains("skipping \"" + std::string(name) + "\": its name cannot stand in an address"))
                << name;
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// A list beyond what an update fetches, in files or in bytes, is refused
// whole: the update fails and nothing of it is fetched.
TEST_F(Updater, AListOfMoreFilesOrBytesThanAnUpdateFetchesIsRefusedWhole)
{
    // The loop runs up to and including the limit, which gives kMaxListedFiles + 1 entries, one
    // too many, at 2 bytes each.
    std::vector<Entry> many;
    for (unsigned int i = 0; i <= VersionManager::kMaxListedFiles; ++i)
        many.push_back({"Res/f" + std::to_string(i) + ".txt", 2, 2, "y"});
    // Neither file is above the byte limit alone; together they exceed it by 2, so the sum has to
    // be checked. The limit must fit into an int, as that is the type of Entry's size.
    const std::vector<Entry> large = {{"Res/small.txt", 2, 2, "y"},
                                      {"Res/huge.bin", static_cast<int>(VersionManager::kMaxUpdateBytes), 2, "y"}};
    for (const auto& files : {many, large}) {
        SCOPED_TRACE(files.size());
        serve("MiniVer.xml", ok(list("2", {})));
        serve("NewVer.xml", ok(list("2", files)));
        testsupport::LogCapture log;
        start();
        ASSERT_TRUE(settle());
        EXPECT_EQ(manager->getStatus(), VersionManager::kFailed);
        EXPECT_FALSE(manager->isFinished());
        EXPECT_TRUE(log.contains("refused"));
        // The small file comes first in its list, so this also fails if fetching starts before the
        // whole list has been added up.
        for (const std::string& path : paths()) EXPECT_EQ(path.find("/Res/"), std::string::npos) << "fetched " << path;
    }
}

// The first real part of the path decides, after "." and empty parts are dropped: "./info.xa" and
// "UserDefault.xml/x" belong to the client, "Res/info.xa" does not. A ".tmp" ending counts as the
// client's too, but a longer name such as "info.xab" does not.
TEST_F(Updater, TheClientsOwnFilesAreLeftOutAndTheRestIsFetched)
{
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {{"info.xa", true},          {"UserDefault.xml", true},   {"RecentlyServerList.sl", true},
                          {"AdvertisingIdentifier", true}, {"MiniVer.xml", true},  {"NewVer.xml", true},
                          {"Ver.xml", true},          {"OldVer.xml", true},        {"Res.xml", true},
                          {"./info.xa", true},        {".//Ver.xml", true},        {"info.xa.tmp", true},
                          {"UserDefault.xml/x", true}, {"Res/info.xa", false},     {"info.xab", false},
                          {"Res/Ver.xml", false},     {"MyVer.xml", false}};
    for (const Case& c : cases) EXPECT_EQ(VersionManager::isClientStateName(c.name), c.own) << c.name;

    // Whatever the client keeps there stays as it was; the rest arrives.
    const char* const own[] = {"info.xa", "UserDefault.xml", "RecentlyServerList.sl", "AdvertisingIdentifier",
                               "Ver.xml"};
    std::vector<Entry> files;
    // Ver.xml is filled with "mine" as well, which is no list. The manager therefore starts with
    // an unreadable record and still has to take the update.
    for (const char* name : own) {
        writable.write(name, "mine");
        serve(name, ok("evil"));
        files.push_back({name, 4, 2, "e"});
    }
    files.push_back({"./MiniVer.xml", 4, 2, "e"});
    files.push_back({"Res/fine.txt", 2, 2, "y"});
    const std::string newList = list("2", files);
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(newList));
    serve("Res/fine.txt", ok("ok"));
    start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(manager->isFinished()) << "status " << manager->getStatus();
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/fine.txt"), "ok");
    // Ver.xml is missing from this loop because the updater replaces it with the new list at the
    // end.
    for (const char* name : {"info.xa", "UserDefault.xml", "RecentlyServerList.sl", "AdvertisingIdentifier"})
        EXPECT_EQ(testsupport::readFile(writable.path() + name), "mine") << name;
    EXPECT_EQ(testsupport::readFile(writable.path() + "Ver.xml"), newList) << "only the updater writes its lists";
    EXPECT_EQ(paths(), (std::vector<std::string>{"/jn/chn/MiniVer.xml", "/jn/chn/NewVer.xml", "/jn/chn/Res/fine.txt"}));
}

TEST_F(Updater, AServedListCannotReplaceTheSdksStoresTheCrashReportTheShareCardOrTheRankCaches)
{
    // Each is a file the client or the SDK writes itself; a list naming it
    // leaves it as it was and the rest of the update goes on.
    const char* const own[] = {"pelk_secure/keychain.json", "pelk_defaults.json",     "pelk_vendor.json",
                               "PelkException.txt",         "webchat.png",            "local_notifications.json",
                               "7servereventrank3.xml",     "7servereventrank3.xb"};
    std::vector<Entry> files;
    for (const char* name : own) {
        writable.write(name, "mine");
        serve(name, ok("evil"));
        files.push_back({name, 4, 2, "e"});
    }
    // The folder itself, listed as if it were a file. A request for it would break the exact
    // comparison of paths below.
    files.push_back({"pelk_secure", 4, 2, "e"});
    files.push_back({"Res/fine.txt", 2, 2, "y"});
    serve("MiniVer.xml", ok(list("2", {})));
    serve("NewVer.xml", ok(list("2", files)));
    serve("Res/fine.txt", ok("ok"));
    start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(manager->isFinished()) << "status " << manager->getStatus();
    EXPECT_EQ(testsupport::readFile(writable.path() + "Res/fine.txt"), "ok");
    for (const char* name : own) EXPECT_EQ(testsupport::readFile(writable.path() + name), "mine") << name;
    EXPECT_EQ(paths(), (std::vector<std::string>{"/jn/chn/MiniVer.xml", "/jn/chn/NewVer.xml", "/jn/chn/Res/fine.txt"}));
}

// The list promises 10 bytes for d.bin, and a reply with fewer or more fails the update. A 304 is
// a success only when a copy is already there to keep. After a failure no partial file may remain.
TEST_F(Updater, BadDownloadsFailAndKeepWhatWasThere)
{
    struct Case {
        const char* what;
        ScriptedReply reply;
        bool keptCopy;  // a copy of the file is in place beforehand
        bool fails;
    };
    // Announces ten bytes and closes the connection after four, unlike the short body, which is
    // complete but too small for the list.
    ScriptedReply truncated = ok("0123456789");
    truncated.closeAfterBodyBytes = 4;
    const Case cases[] = {
        {"HTTP 500", status(500, "0123456789"), false, true},
        {"short body", ok("01234"), false, true},
        {"long body", ok("0123456789AB"), false, true},
        {"truncated", truncated, false, true},
        {"304 without a copy", status(304), false, true},
        {"304 with a copy", status(304), true, false},
        {"whole", ok("0123456789"), false, false},
    };
    // Ver.xml is removed before each case, because a case that succeeds records version 2 and the
    // next would then finish without asking for d.bin. The file itself goes too, so that no case
    // sees another's copy.
    for (const Case& c : cases) {
        ::unlink((writable.path() + "Ver.xml").c_str());
        ::unlink((writable.path() + "Res/d.bin").c_str());
        // Ten bytes, the listed size, but different from the served text, so the check can tell a
        // kept copy from a downloaded one.
        if (c.keptCopy) writable.write("Res/d.bin", "previous!!");
        serve("MiniVer.xml", ok(list("2", {})));
        serve("NewVer.xml", ok(list("2", {{"Res/d.bin", 10, 2, "d"}})));
        serve("Res/d.bin", c.reply);
        start();
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(manager->getStatus() == VersionManager::kFailed, c.fails) << c.what;
        EXPECT_EQ(manager->isFinished(), !c.fails) << c.what;
        const std::string expected = c.keptCopy ? "previous!!" : (c.fails ? "" : "0123456789");
        EXPECT_EQ(exists(writable.path() + "Res/d.bin") ? testsupport::readFile(writable.path() + "Res/d.bin") : "",
                  expected)
            << c.what;
    }
}

// Trouble with either list ends the check as failed. A 304 for MiniVer.xml without a stored copy
// leaves no version to read, and a list cut off inside a tag must not pass as an empty one.
TEST_F(Updater, ListsThatCannotBeFetchedOrReadFailTheCheck)
{
    struct Case {
        const char* what;
        ScriptedReply mini;
        ScriptedReply full;
    };
    const Case cases[] = {
        {"MiniVer 500", status(500), ok(list("2", {}))},
        {"MiniVer 304 without a copy", status(304), ok(list("2", {}))},
        {"NewVer 404", ok(list("2", {})), status(404)},
        {"NewVer not XML", ok(list("2", {})), ok("<List><Signature")},
    };
    // Both lists are removed so that a 304 finds no copy from the case before.
    for (const Case& c : cases) {
        ::unlink((writable.path() + "MiniVer.xml").c_str());
        ::unlink((writable.path() + "NewVer.xml").c_str());
        serve("MiniVer.xml", c.mini);
        serve("NewVer.xml", c.full);
        start();
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(manager->getStatus(), VersionManager::kFailed) << c.what;
        EXPECT_FALSE(manager->isFinished()) << c.what;
    }
}

// Parsing is lenient about values and strict about structure. A File inside a Group counts, a
// repeated name stays a separate entry, and the last Signature wins, hence version 5 and three
// files.
TEST_F(Updater, ListsSurviveOddEntries)
{
    const std::string text =
        "<List><Group><File Name=\"x\" Size=\"-5\" Version=\"1\"/></Group>"
        "<File Name=\"y\" Size=\"99999999999999\" Version=\"abc\"/><File Name=\"x\" Size=\"3\"/>"
        "<Signature Version=\"4\"/><Signature Version=\"5\"/>text<!-- c --></List>";
    VerFileInfo* info = VerFileInfo::formatWithText(text.data(), static_cast<unsigned int>(text.size()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getVersion(), "5");
    ASSERT_EQ(info->getFileInfo()->count(), 3u);
    auto* first = static_cast<FileInfo*>(info->getFileInfo()->objectAtIndex(0));
    auto* second = static_cast<FileInfo*>(info->getFileInfo()->objectAtIndex(1));
    EXPECT_EQ(first->size, -5);
    // 99999999999999 does not fit and is held at the largest 32-bit value, 2147483647, instead of
    // wrapping. "abc" reads as 0 and a missing checksum as empty text.
    EXPECT_EQ(second->size, INT32_MAX);
    EXPECT_EQ(second->version, 0);
    EXPECT_EQ(second->checksum, "");
    const std::string noSignature = "<List><File Name=\"a\"/></List>";
    VerFileInfo* bare = VerFileInfo::formatWithText(noSignature.data(), static_cast<unsigned int>(noSignature.size()));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getVersion(), "");
    // An unclosed List gives null rather than a half-filled object, and so does a file that does
    // not exist, so callers have to test the result.
    EXPECT_EQ(VerFileInfo::formatWithText("<List>", 6), nullptr);
    EXPECT_EQ(VerFileInfo::formatWithVerFile("Missing.xml"), nullptr);
}

TEST_F(Updater, RemovingAFolderUnlinksLinksWithoutFollowingThem)
{
    testsupport::TempDir outside;
    outside.write("keep/precious.txt", "mine");
    const std::string root = writable.path() + "Res";
    writable.write("Res/a/b.txt", "b");
    // A link to a folder with content: following it would delete precious.txt, while unlinking
    // removes just the link and lets the root go.
    ASSERT_EQ(symlink((outside.path() + "keep").c_str(), (root + "/link").c_str()), 0);
    EXPECT_EQ(VersionManager::remove_directory(root.c_str()), 0);
    EXPECT_FALSE(exists(root));
    EXPECT_EQ(testsupport::readFile(outside.path() + "keep/precious.txt"), "mine");

    // The root was removed above, so this builds it anew. A hidden file is left in place and the
    // result is still 0, so 0 does not prove that the folder is gone.
    writable.write("Res/.hidden", "h");
    writable.write("Res/x.txt", "x");
    EXPECT_EQ(VersionManager::remove_directory(root.c_str()), 0);
    EXPECT_TRUE(exists(root + "/.hidden")) << "hidden files and their folder stay";
    EXPECT_FALSE(exists(root + "/x.txt"));
    EXPECT_EQ(VersionManager::remove_directory((writable.path() + "none").c_str()), -1);
}

TEST_F(Updater, TheBaseAddressGetsASlashOnlyWhenItHasNone)
{
    // Not started, so nothing is requested. create() appends jn/chn/ to the host, whereas setURL()
    // replaces the whole address as given, and the slash before the file name is added when the
    // two are joined.
    VersionManager* made = VersionManager::create("http://host:1");
    EXPECT_EQ(made->getURL(), "http://host:1/jn/chn/");
    EXPECT_EQ(made->getFullURLFileName("a.xml"), "http://host:1/jn/chn/a.xml");
    made->setURL("base");
    EXPECT_EQ(made->getFullURLFileName("a.xml"), "base/a.xml");
}

}  // namespace
