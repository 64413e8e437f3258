/*
 * Tests name resolution, reading and zip extraction of the shared file utilities on real files in
 * temporary folders. A name goes through the lookup dictionary and then the search paths, each
 * tried with the resolution folders; a hit is cached under the name asked for. The shared instance
 * takes its roots when it is created, so a test that changes them purges it and asks for a new
 * one. Zip archives are built byte by byte so that headers can disagree with the data. The last
 * tests cover how the data folder is chosen and created.
 */
#include "platform/CCFileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "support/FileUtilsRoots.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDirs.h"

using engine::CCDictionary;
using engine::CCFileUtils;
using engine::CCString;
using Paths = std::vector<std::string>;

namespace {

/// A shared instance over a fresh temporary resource folder ("bundle") and
/// data folder; W is the data folder, so the download root is W + "Res/".
class CCFileUtilsTest : public testing::Test {
protected:
    // The roots member is constructed before SetUp runs, so the folders exist by the time the
    // shared instance is fetched.
    void SetUp() override {
        files = CCFileUtils::sharedFileUtils();
    }

    std::string bundle() const { return roots.bundle.path(); }
    std::string res() const { return roots.writable.path() + "Res/"; }
    std::string resolve(const std::string& name) { return files->fullPathForFilename(name.c_str()); }
    // Reads a whole file as text, with "<null>" standing for a failed read. The length comes from
    // size, so zero bytes inside the data survive. The buffer belongs to the caller and is
    // released with delete[].
    std::string read(const std::string& name) {
        unsigned long size = 0;
        unsigned char* data = files->getFileData(name.c_str(), "rb", &size);
        std::string text = data ? std::string(reinterpret_cast<char*>(data), size) : "<null>";
        delete[] data;
        return text;
    }

    testsupport::FileUtilsRoots roots;
    CCFileUtils* files = nullptr;
};

TEST_F(CCFileUtilsTest, InitSearchesTheDownloadRootThenTheResourceRoot) {
    EXPECT_EQ(files->getWritablePath(), roots.writable.path());
    // The empty entry is the resource root and comes second, which is what lets a downloaded file
    // win over a shipped one of the same name.
    EXPECT_EQ(files->getSearchPaths(), (Paths{res(), ""}));
    EXPECT_EQ(files->getSearchResolutionsOrder(), (Paths{""}));
}

TEST_F(CCFileUtilsTest, DownloadedFileShadowsTheShippedCopy) {
    roots.bundle.write("ui/a.png", "shipped");
    roots.bundle.write("ui/b.png", "shipped b");
    roots.writable.write("Res/ui/a.png", "downloaded");
    EXPECT_EQ(resolve("ui/a.png"), res() + "ui/a.png");
    EXPECT_EQ(read("ui/a.png"), "downloaded");
    EXPECT_EQ(resolve("ui/b.png"), bundle() + "ui/b.png");
    EXPECT_EQ(read("ui/b.png"), "shipped b");
}

TEST_F(CCFileUtilsTest, HitStaysCachedUntilPurgedAndMissesAreNotCached) {
    const std::string shipped = roots.bundle.write("a.png", "x");
    EXPECT_EQ(resolve("a.png"), shipped);
    roots.writable.write("Res/a.png", "newer");
    std::remove(shipped.c_str());
    // A cached hit is returned without looking at the disk: the shipped file is gone and a newer
    // download exists, yet the old path comes back until the purge.
    EXPECT_EQ(resolve("a.png"), shipped);
    files->purgeCachedEntries();
    EXPECT_EQ(resolve("a.png"), res() + "a.png");

    // A miss returns the name unchanged. It is not remembered, so the file is found as soon as it
    // exists, without a purge.
    EXPECT_EQ(resolve("later.png"), "later.png");
    roots.writable.write("Res/later.png", "x");
    EXPECT_EQ(resolve("later.png"), res() + "later.png");
}

TEST_F(CCFileUtilsTest, AbsoluteNamesAreReturnedUnchecked) {
    // No such file exists; an absolute name is not looked up. Names that climb out of the known
    // folders are a separate case, tested further down.
    EXPECT_EQ(resolve("/nowhere/a.png"), "/nowhere/a.png");
    EXPECT_TRUE(files->isAbsolutePath("/a"));
    EXPECT_FALSE(files->isAbsolutePath("a/b"));
    EXPECT_FALSE(files->isAbsolutePath(""));
}

TEST_F(CCFileUtilsTest, AddSearchPathAppendsUnderBothRoots) {
    files->addSearchPath("x");
    files->addSearchPath("/abs");
    files->addSearchPath("y/");
    // Each call appends two entries and adds a missing slash. A relative path goes in under the
    // download root and then under the resource root: "x" gives res() + "x/" and "x/". An absolute
    // path has no second root, so "/abs" gives the same entry twice.
    EXPECT_EQ(files->getSearchPaths(),
              (Paths{res(), "", res() + "x/", "x/", "/abs/", "/abs/", res() + "y/", "y/"}));
}

TEST_F(CCFileUtilsTest, SetSearchPathsKeepsTheResourceRootLast) {
    // The list replaces the old one, download root included. The empty entry is appended if the
    // given list lacks it, as for "a" and "/b/"; where it is given, as before "c", it keeps its
    // place and is not added again.
    const struct {
        Paths given;
        Paths expected;
    } cases[] = {
        {{"a", "/b/"}, {"a/", "/b/", ""}},
        {{""}, {""}},
        {{}, {""}},
        {{"", "c"}, {"", "c/"}},
    };
    for (const auto& c : cases) {
        files->setSearchPaths(c.given);
        EXPECT_EQ(files->getSearchPaths(), c.expected);
    }
}

TEST_F(CCFileUtilsTest, ResolutionDirectoriesAreTriedWithinEachSearchPath) {
    files->setSearchResolutionsOrder({"hd", ""});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (Paths{"hd/", ""}));
    // Setting the order adds the slash and, if it is absent, the empty entry, so files outside a
    // resolution folder can still be found. Adding one, as below, puts the name at the end as it
    // was given.
    files->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (Paths{"hd/", ""}));
    files->addSearchResolutionsOrder("sd");
    EXPECT_EQ(files->getSearchResolutionsOrder(), (Paths{"hd/", "", "sd"}));

    roots.bundle.write("ui/a.png", "sd");
    // The resolution folder goes between the name's own folder and the file: "ui/a.png" is tried
    // as "ui/hd/a.png".
    roots.bundle.write("ui/hd/a.png", "hd");
    EXPECT_EQ(resolve("ui/a.png"), bundle() + "ui/hd/a.png");
    // The outer loop is the search path: a download without the resolution
    // folder still wins over the shipped high-resolution copy.
    roots.writable.write("Res/ui/a.png", "downloaded");
    files->purgeCachedEntries();
    EXPECT_EQ(resolve("ui/a.png"), res() + "ui/a.png");
}

TEST_F(CCFileUtilsTest, GameSearchPathFindsFilesInItsFolderAfterTheRoots) {
    // The order is now download root, resource root, then this folder under each of them. The
    // three files below are written from the last place to an earlier one, so each takes over from
    // the one before. The purges are needed because the previous hit is cached.
    files->addSearchPath("resources-iphonehd");
    roots.bundle.write("resources-iphonehd/ui/a.png", "hd shipped");
    EXPECT_EQ(resolve("ui/a.png"), bundle() + "resources-iphonehd/ui/a.png");
    roots.writable.write("Res/resources-iphonehd/ui/a.png", "hd downloaded");
    files->purgeCachedEntries();
    EXPECT_EQ(resolve("ui/a.png"), res() + "resources-iphonehd/ui/a.png");
    roots.bundle.write("ui/a.png", "root shipped");
    files->purgeCachedEntries();
    EXPECT_EQ(resolve("ui/a.png"), bundle() + "ui/a.png");
}

/// The way up from a folder to the file-system root: "../" once per level.
std::string upToTheRoot(const std::string& folder) {
    // Counting starts at 1 to leave out the leading slash, so the folder must be absolute and end
    // in a slash. For "/tmp/ab/" the slashes at 4 and 7 count, giving "../../".
    std::string up;
    for (size_t i = 1; i < folder.size(); ++i) {
        if (folder[i] == '/') up += "../";
    }
    return up;
}

TEST_F(CCFileUtilsTest, NamesLeadingOutOfTheResourceAndDataFoldersAreNotFound) {
    testsupport::TempDir elsewhere;
    const std::string secret = elsewhere.write("secret.txt", "not a resource");
    // Put after enough "../" steps, this leads to a file that really exists. A refusal below
    // therefore cannot be mistaken for a plain miss.
    const std::string secretBelowRoot = secret.substr(1);  // without the leading '/'
    roots.bundle.write("ui/a.png", "shipped");
    roots.writable.write("Res/lookup.plist",
                         "<plist version=\"1.0\"><dict>"
                         "<key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
                         "<key>filenames</key><dict>"
                         "<key>up.png</key><string>" + upToTheRoot(bundle()) + secretBelowRoot +
                             "</string>"
                         "<key>abs.png</key><string>" + secret + "</string>"
                         "</dict></dict></plist>");
    files->loadFilenameLookupDictionaryFromFile("lookup.plist");

    // The names cover relative and absolute climbing, renaming through the lookup dictionary, and
    // bare folders. The entry starting with "ui/" needs one more "../" because it begins one level
    // deeper.
    const std::string refused[] = {
        upToTheRoot(bundle()) + secretBelowRoot,         // out of the resource folder
        "ui/" + upToTheRoot(bundle()) + "../" + secretBelowRoot,
        upToTheRoot(res()) + secretBelowRoot,            // out of the download folder
        bundle() + upToTheRoot(bundle()) + secretBelowRoot,  // absolute, climbing out
        "up.png",                                        // renamed by the lookup file
        "abs.png",                                       // renamed to an absolute path
        "..",
        "ui/..",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a line logged for an earlier one cannot satisfy the
        // check.
        testsupport::LogCapture log;
        EXPECT_EQ(resolve(name), name);
        EXPECT_EQ(read(name), "<null>");
        EXPECT_TRUE(log.contains("CCFileUtils: refusing")) << "no log line";
    }
    // The sound player asks for the folder and the file of a name directly.
    const std::string up = upToTheRoot(bundle()) + secretBelowRoot;
    // Cuts after the last slash, so the folder keeps its slash and the file name can be passed
    // separately. This call answers a refusal with an empty string, where resolving a name gives
    // the name back.
    const std::string upFolder = up.substr(0, up.rfind('/') + 1);
    EXPECT_FALSE(files->isFileExist(up));
    EXPECT_EQ(files->getFullPathForDirectoryAndFilename(upFolder, "secret.txt"), "");
    EXPECT_EQ(files->getFullPathForDirectoryAndFilename("", up), "");
}

TEST_F(CCFileUtilsTest, AbsolutePathsTheEngineBuildsAndNamesWithMereDotsStillResolve) {
    testsupport::TempDir extra;
    files->addSearchPath(extra.path().c_str());
    roots.bundle.write("ui/a.png", "a");
    roots.bundle.write("..dots/d..e.png", "d");
    roots.writable.write("Res/ui/b.png", "b");
    roots.writable.write("UserDefault.xml", "u");
    extra.write("c.png", "c");
    // What counts is a whole ".." component, not dots in a name, so "..dots" and "d..e.png" pass.
    // Names are not normalised either: "./" and "//" remain in the result. Absolute names may lie
    // in the resource folder, the data folder or an added search path.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {bundle() + "ui/a.png", bundle() + "ui/a.png"},
        {res() + "ui/b.png", res() + "ui/b.png"},
        {roots.writable.path() + "UserDefault.xml", roots.writable.path() + "UserDefault.xml"},
        {extra.path() + "c.png", extra.path() + "c.png"},
        {"c.png", extra.path() + "c.png"},
        {"..dots/d..e.png", bundle() + "..dots/d..e.png"},
        {"./ui/a.png", bundle() + "./ui/a.png"},
        {bundle() + "ui//a.png", bundle() + "ui//a.png"},
    };
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve(c.name), c.expected);
        EXPECT_NE(read(c.name), "<null>");
    }
    EXPECT_FALSE(log.contains("refusing"));
}

TEST_F(CCFileUtilsTest, GetFileDataOfAnEmptyFileIsAZeroByteBuffer) {
    roots.bundle.write("empty.txt", "");
    // Starts at 99 to prove that the call writes the size. A non-null buffer of size 0 tells an
    // empty file apart from a failed read, and it still has to be deleted.
    unsigned long size = 99;
    unsigned char* data = files->getFileData("empty.txt", "rb", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

TEST_F(CCFileUtilsTest, GetFileDataFailsWithSizeZeroForWhatIsNotAReadableFile) {
    roots.bundle.write("folder/inside.txt", "x");
    // The length is given because building a string from the literal alone would stop at the zero
    // byte.
    const std::string absolute = roots.bundle.write("data.bin", std::string("a\0b", 3));
    EXPECT_EQ(read(absolute), std::string("a\0b", 3));
    for (const char* name : {"missing.txt", "folder", "/nowhere/x"}) {
        SCOPED_TRACE(name);
        unsigned long size = 99;
        EXPECT_EQ(files->getFileData(name, "rb", &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
    unsigned long size = 99;
    // A write mode must be turned down before the file is opened, since "wb" would empty it; the
    // read below shows the contents are intact.
    EXPECT_EQ(files->getFileData("data.bin", "wb", &size), nullptr);
    EXPECT_EQ(read("data.bin"), std::string("a\0b", 3));
}

TEST_F(CCFileUtilsTest, UnresolvedNameIsNeverOpenedFromTheCurrentFolder) {
    testsupport::TempDir elsewhere;
    elsewhere.write("stray.txt", "not a resource");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    // An unresolved name comes back as a relative path, and opening that would find the stray file
    // here. The results are collected first and checked after the old folder is restored, because
    // the current folder belongs to the whole process.
    const std::string got = read("stray.txt");
    const bool exists = files->isFileExist("stray.txt");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(got, "<null>");
    EXPECT_FALSE(exists);
}

TEST_F(CCFileUtilsTest, IsFileExistLooksOnDiskOrInTheResourceRoot) {
    roots.bundle.write("top.txt", "x");
    roots.bundle.write("ui/a.png", "x");
    EXPECT_TRUE(files->isFileExist(bundle() + "top.txt"));
    EXPECT_TRUE(files->isFileExist("ui/a.png"));
    EXPECT_TRUE(files->isFileExist("top.txt"));
    EXPECT_FALSE(files->isFileExist("ui/b.png"));
    EXPECT_FALSE(files->isFileExist(""));
}

TEST_F(CCFileUtilsTest, FullPathFromRelativeFileTakesTheFolderOfTheRelativeFile) {
    // Everything up to the last slash of the second path is kept and the name is put behind it.
    // Without a slash there is no folder, and the name stands alone.
    EXPECT_STREQ(files->fullPathFromRelativeFile("t.png", "/x/y/s.plist"), "/x/y/t.png");
    EXPECT_STREQ(files->fullPathFromRelativeFile("t.png", "s.plist"), "t.png");
}

TEST_F(CCFileUtilsTest, AbsoluteNameInASheetStaysInsideTheSheetsFolder) {
    const struct {
        const char* name;
        const char* relativeTo;
        const char* expected;
    } cases[] = {
        {"/etc/passwd", "s.plist", "etc/passwd"},
        {"//etc/passwd", "ui/s.plist", "ui/etc/passwd"},
        {"/t.png", "/x/y/s.plist", "/x/y/t.png"},
    };
    // All leading slashes are dropped before the sheet's folder is put in front: "//etc/passwd"
    // with "ui/s.plist" becomes "ui/etc/passwd". Each such name must also leave a log line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_STREQ(files->fullPathFromRelativeFile(c.name, c.relativeTo), c.expected);
        EXPECT_TRUE(log.contains("taken relative to"));
    }
}

const char kLookupPlist[] =
    "<plist version=\"1.0\"><dict>"
    "<key>metadata</key><dict><key>version</key><integer>%d</integer></dict>"
    "<key>filenames</key><dict><key>logo.png</key><string>logo_v2.png</string></dict>"
    "</dict></plist>";

std::string lookupPlist(int version) {
    // The filled-in text is well under 512 bytes. A longer template would be cut off by snprintf
    // and no longer parse.
    char text[512];
    std::snprintf(text, sizeof(text), kLookupPlist, version);
    return text;
}

TEST_F(CCFileUtilsTest, LookupDictionaryRenamesAndCachesUnderTheRequestedName) {
    roots.bundle.write("lookup.plist", lookupPlist(1));
    roots.bundle.write("logo.png", "old");
    roots.bundle.write("logo_v2.png", "new");
    files->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(resolve("logo.png"), bundle() + "logo_v2.png");
    EXPECT_EQ(files->getNewFilename("other.png"), "other.png");
    // Taking the dictionary away does not touch the path cache, so the renamed file is still
    // returned for "logo.png" until the purge.
    files->setFilenameLookupDictionary(nullptr);
    // Still cached under the requested name.
    EXPECT_EQ(resolve("logo.png"), bundle() + "logo_v2.png");
    files->purgeCachedEntries();
    EXPECT_EQ(resolve("logo.png"), bundle() + "logo.png");
}

TEST_F(CCFileUtilsTest, LookupFileOfAnotherVersionOrMissingChangesNothing) {
    // Version 1 is accepted in the test above; version 2 is passed over, and so is a file that
    // cannot be found.
    roots.bundle.write("lookup2.plist", lookupPlist(2));
    files->loadFilenameLookupDictionaryFromFile("lookup2.plist");
    files->loadFilenameLookupDictionaryFromFile("missing.plist");
    EXPECT_EQ(files->getNewFilename("logo.png"), "logo.png");
}

TEST_F(CCFileUtilsTest, PurgeFileUtilsMakesAFreshInstance) {
    files->addSearchPath("extra");
    // This ends the old instance, so the fixture's files pointer must not be used from here on.
    CCFileUtils::purgeFileUtils();
    CCFileUtils* fresh = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(fresh->getSearchPaths(), (Paths{res(), ""}));
    EXPECT_TRUE(fresh->isPopupNotify());
}

// ---- zip members -------------------------------------------------------

/// One member of a hand-built archive; the header fields can lie.
struct ZipMember {
    std::string name;
    std::string data;            ///< stored bytes (raw deflate when deflated)
    // Written to both headers as it stands, while the stored size is taken from data. Changing
    // this field or the checksum after a helper has filled them in makes a damaged member.
    uint32_t uncompressedSize;   ///< as written in the headers
    uint32_t crc;
    bool deflated = false;
};

// Low byte first, as zip requires: 0x1234 is written as 34 12. Bits above the lower 16 are
// dropped.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    // The low half goes first, so 0x12345678 is written as 78 56 34 12.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t crcOf(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

ZipMember stored(const std::string& name, const std::string& text) {
    return {name, text, static_cast<uint32_t>(text.size()), crcOf(text)};
}

ZipMember deflated(const std::string& name, const std::string& text) {
    z_stream stream{};
    // Negative window bits give raw deflate without a zlib header, the form that zip method 8
    // holds. The buffer is sized by deflateBound, so a single deflate call with Z_FINISH can
    // complete, and it is then cut to the bytes produced.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return {name, out, static_cast<uint32_t>(text.size()), crcOf(text), true};
}

std::string zipArchive(const std::vector<ZipMember>& members) {
    std::string archive;
    std::string directory;
    for (const ZipMember& m : members) {
        // Taken before the header is appended, because the directory must point at the start of
        // the local header. With "a.txt" holding "hello" first, the next member starts at 30 + 5 +
        // 5 = 40.
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        const uint16_t method = m.deflated ? 8 : 0;
        archive += "PK\x03\x04";
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, method);
        put32(archive, 0);
        put32(archive, m.crc);
        put32(archive, static_cast<uint32_t>(m.data.size()));
        put32(archive, m.uncompressedSize);
        put16(archive, static_cast<uint32_t>(m.name.size()));
        put16(archive, 0);
        archive += m.name + m.data;

        // The directory grows alongside in its own string and repeats the same checksum and sizes,
        // so a false claim is the same in both places.
        directory += "PK\x01\x02";
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, method);
        put32(directory, 0);
        put32(directory, m.crc);
        put32(directory, static_cast<uint32_t>(m.data.size()));
        put32(directory, m.uncompressedSize);
        put16(directory, static_cast<uint32_t>(m.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += m.name;
    }
    // Must be read before the directory is appended, since the end record gives the place where
    // the directory starts.
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    archive += "PK\x05\x06";
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<uint32_t>(members.size()));
    put16(archive, static_cast<uint32_t>(members.size()));
    put32(archive, static_cast<uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

std::string readMember(CCFileUtils* files, const std::string& zip, const char* member) {
    // Failure has to set the size to 0 as well as return null; a size left at 99 gives a different
    // text and fails the comparison.
    unsigned long size = 99;
    unsigned char* data = files->getFileDataFromZip(zip.c_str(), member, &size);
    if (!data) return size == 0 ? "<null>" : "<null with size>";
    std::string text(reinterpret_cast<char*>(data), size);
    delete[] data;
    return text;
}

TEST_F(CCFileUtilsTest, ReadsStoredAndDeflatedZipMembersByExactName) {
    // 5000 equal letters shrink to a small fraction, so this member really has to be inflated to
    // its claimed size.
    const std::string text(5000, 'z');
    const std::string zip = roots.writable.write(
        "pack.zip", zipArchive({stored("a.txt", "hello"), deflated("dir/b.txt", text),
                                stored("empty", "")}));
    EXPECT_EQ(readMember(files, zip, "a.txt"), "hello");
    EXPECT_EQ(readMember(files, zip, "dir/b.txt"), text);
    EXPECT_EQ(readMember(files, zip, "empty"), "");
    EXPECT_EQ(readMember(files, zip, "A.TXT"), "<null>");
    EXPECT_EQ(readMember(files, zip, "missing"), "<null>");
    EXPECT_EQ(readMember(files, "", "a.txt"), "<null>");
    EXPECT_EQ(readMember(files, roots.writable.path() + "none.zip", "a.txt"), "<null>");
    EXPECT_EQ(readMember(files, zip, nullptr), "<null>");
}

TEST_F(CCFileUtilsTest, ZipMemberWhoseHeaderDisagreesWithItsDataIsRefusedAndLogged) {
    const std::string text(5000, 'q');
    // Each member starts out correct and gets one false field. "more" claims 1000 bytes but has 3,
    // "less" claims 10 but inflates to 5000, "crc" differs in one checksum bit, and "huge" claims
    // almost 4 GiB for 3 bytes, a size that must not simply be believed.
    ZipMember claimsMore = stored("more", "abc");
    claimsMore.uncompressedSize = 1000;
    ZipMember claimsLess = deflated("less", text);
    claimsLess.uncompressedSize = 10;
    ZipMember badCrc = stored("crc", "abc");
    badCrc.crc ^= 1;
    ZipMember hugeClaim = stored("huge", "abc");
    hugeClaim.uncompressedSize = 0xFFFFFFF0u;
    const std::string zip =
        roots.writable.write("bad.zip", zipArchive({claimsMore, claimsLess, badCrc, hugeClaim}));
    for (const char* member : {"more", "less", "crc", "huge"}) {
        SCOPED_TRACE(member);
        testsupport::LogCapture log;
        EXPECT_EQ(readMember(files, zip, member), "<null>");
        EXPECT_TRUE(log.contains("damaged member"));
    }
}

TEST_F(CCFileUtilsTest, TruncatedZipGivesNull) {
    const std::string whole = zipArchive({stored("a.txt", "hello world")});
    // The archive has 119 bytes: 46 for the member, 51 for the directory and 22 for the end
    // record. The cuts leave nothing, part of the local header, part of the directory (59 bytes),
    // and an end record short of its last 12 bytes.
    for (size_t cut : {size_t{0}, size_t{10}, whole.size() / 2, whole.size() - 12}) {
        SCOPED_TRACE(cut);
        const std::string zip = roots.writable.write("cut.zip", whole.substr(0, cut));
        EXPECT_EQ(readMember(files, zip, "a.txt"), "<null>");
    }
}

// The data folder holds the saved account and the SDK's keys.
TEST(CCFileUtilsDataFolder, AMissingDataFolderIsMadeForTheUserOnlyWhateverTheUmask) {
    testsupport::TempDir parent;
    const std::string chosen = parent.path() + "made/deeper/";
    engine::CCFileUtilsLinux::setResourceRoots(parent.path(), chosen);
    CCFileUtils::purgeFileUtils();
    // With 022 a folder made with the usual 0777 would come out as 0755, readable by others. The
    // test expects 0700, so the mode must not depend on the mask. The mask is process-wide and is
    // put back right after the folder is made.
    const mode_t previous = ::umask(022);
    const std::string used = CCFileUtils::sharedFileUtils()->getWritablePath();
    ::umask(previous);
    CCFileUtils::purgeFileUtils();
    engine::CCFileUtilsLinux::setResourceRoots("", "");
    EXPECT_EQ(used, chosen);
    struct stat info {};
    ASSERT_EQ(::stat(chosen.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Without a home folder the data folder is one per user under /tmp, where
// anyone may have made it first: one that is not the user's own is refused
// and the run gets a private folder instead, the same one run after run.
TEST(CCFileUtilsDataFolder, WithoutAHomeAFolderUnderTmpThatIsNotTheUsersOwnIsRefused) {
    // With all three variables gone, none of them can name a data folder and the one under /tmp is
    // chosen.
    testsupport::ScopedEnv noDataDir("CLIENT_DATA_DIR", nullptr);
    testsupport::ScopedEnv noDataHome("XDG_DATA_HOME", nullptr);
    testsupport::ScopedEnv noHome("HOME", nullptr);
    engine::CCFileUtilsLinux::setResourceRoots("", "");
    const std::string fallback = "/tmp/monster-client-" + std::to_string(::geteuid());
    struct stat info {};
    // The cases create and delete this path, so the test stays away if something is already there.
    // lstat also notices a link whose target is missing.
    if (::lstat(fallback.c_str(), &info) == 0) GTEST_SKIP() << "a data folder of this user is at " << fallback;
    testsupport::TempDir elsewhere;  // the user's own, 0700: still not taken through a link
    struct Case {
        const char* what;
        bool refused;
    };
    const Case cases[] = {{"missing", false}, {"others may write", true}, {"a link", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "others may write") {
            ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
            // mkdir's mode is reduced by the umask, so the wide permissions are set in a second
            // step.
            ASSERT_EQ(::chmod(fallback.c_str(), 0777), 0);
        } else if (std::string(c.what) == "a link") {
            ASSERT_EQ(::symlink(elsewhere.path().c_str(), fallback.c_str()), 0);
        }
        CCFileUtils::purgeFileUtils();
        // In place before the shared instance is created, since choosing the folder is what writes
        // the log line.
        testsupport::LogCapture log;
        const std::string used = CCFileUtils::sharedFileUtils()->getWritablePath();
        CCFileUtils::purgeFileUtils();
        if (c.refused) {
            EXPECT_NE(used, fallback + "/");
            EXPECT_TRUE(log.contains("the data folder " + fallback + "/ is refused"));
            // A new instance stands for the next run. The refused folder is still in place, so
            // this takes the same way out and must end at the same path.
            const std::string again = CCFileUtils::sharedFileUtils()->getWritablePath();
            CCFileUtils::purgeFileUtils();
            EXPECT_EQ(again, used) << "the next run finds what this one saved, and no folder is left per run";
        } else {
            EXPECT_EQ(used, fallback + "/");
        }
        struct stat made {};
        // lstat does not follow links, so a link returned as the data folder would fail the
        // directory check.
        ASSERT_EQ(::lstat(used.c_str(), &made), 0) << used;
        EXPECT_TRUE(S_ISDIR(made.st_mode)) << used;
        EXPECT_EQ(made.st_uid, ::geteuid()) << used;
        EXPECT_EQ(made.st_mode & 0777, 0700u) << used;
        if (used != fallback + "/") ::rmdir(used.c_str());
        // Clears the path for the next case. unlink removes a link without touching its target and
        // fails on a folder, which rmdir then removes; rmdir needs the folder to be empty.
        if (::unlink(fallback.c_str()) != 0) ::rmdir(fallback.c_str());
    }
}

}  // namespace
